// Qt's file dialog keeps its state in the program's folder, or nowhere.
#include "app/ToolkitSettings.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ditmora::app;

namespace {

// Opens and closes Qt's own file dialog, which saves its state as it goes.
void useFileDialog(const QString& folder)
{
    QFileDialog dialog(nullptr, "Choose a text file", folder, "Text (*.txt)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    dialog.reject();
}

class ToolkitSettingsTest : public ::testing::Test {
protected:
    // Earlier tests of this program may have used the toolkit without the
    // program's redirection (a window made on its own); only what this test's
    // dialog writes counts.
    void SetUp() override { QFile::remove(defaultFile); }
    void TearDown() override { keepToolkitSettingsIn(configHome); }

    // Where Qt would put it by itself: the user's configuration folder.
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString defaultFile = configHome + "/QtProject.conf";
};

TEST_F(ToolkitSettingsTest, FileDialogStateGoesToTheProgramFolder)
{
    QTemporaryDir folder;
    keepToolkitSettingsIn(folder.path());
    useFileDialog(folder.path());
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("QtProject.conf")));
    EXPECT_FALSE(QFileInfo::exists(defaultFile));
}

TEST_F(ToolkitSettingsTest, WithoutAProgramFolderTheStateIsNotKept)
{
    QTemporaryDir folder;
    keepToolkitSettingsIn(QString());
    useFileDialog(folder.path());
    EXPECT_FALSE(QFileInfo::exists(defaultFile));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

}  // namespace
