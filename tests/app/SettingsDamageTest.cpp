// A settings file damaged or written with intent: no byte may take lines out of
// the file, no number reaches a control outside its range, and long custom items
// come up with captions the window can lay out at once.
#include "ui/Settings.h"
#include "audio/AudioEngine.h"
#include "player/SelectionList.h"
#include "settings/IniFile.h"
#include "widgets/CheckGroup.h"
#include "ui/FormMain.h"
#include "widgets/ItemCaption.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ditmora;
using namespace ditmora::app;
using ditmora::settings::IniFile;

namespace {

// A literal with NUL bytes in it, whole.
template <std::size_t N>
std::string bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

// Each damaged line sits between the user's settings and the custom pick: the
// lines after it must read, and a save must write them back.
TEST(IniFileBytes, NoByteTakesTheLinesAfterItOutOfTheFile)
{
    const std::string before = "[Settings]\nSpeed=25\n";
    const std::string after = "\n\n[Data]\nsel0=QRL\nsel-h0=Busy?\n";
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, char(b));
        for (const std::string& damaged : {byte, "Pitch=" + byte + "7", "[Se" + byte + "x]", "[" + byte, " [ " + byte}) {
            IniFile ini;
            ini.loadData(before + damaged + after);
            IniFile saved;
            saved.loadData(ini.text());
            for (const IniFile* file : {&ini, &saved}) {
                EXPECT_EQ(file->value("Settings", "Speed"), "25") << "byte " << b;
                EXPECT_EQ(file->value("Data", "sel0"), "QRL") << "byte " << b;
                EXPECT_EQ(file->value("Data", "sel-h0"), "Busy?") << "byte " << b;
            }
        }
    }
}

TEST(IniFileBytes, ALoneBracketAfterTheByteOrderMarkHidesNoSection)
{
    IniFile ini;
    ini.loadData("\xEF\xBB\xBF[\n[Data]\nsel0=QRL\n");
    EXPECT_EQ(ini.value("Data", "sel0"), "QRL");
}

TEST(IniFileBytes, ANulByteReadsAsAReplacementCharacterInItsOwnLine)
{
    IniFile ini;
    ini.loadData(bytes("[Settings]\nSpeed=2\0" "5\nMine=a\0b\n"));
    EXPECT_EQ(ini.value("Settings", "Speed"), "2\xEF\xBF\xBD" "5");
    EXPECT_EQ(ini.value("Settings", "Mine"), "a\xEF\xBF\xBD" "b");
}

class SettingsDamageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("ditmora.ini");
        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
    }

    void write(const QByteArray& content)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    QTemporaryDir dir;
    QString path;
    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;
};

// The user's pick after a NUL byte used to vanish at the next save.
TEST_F(SettingsDamageTest, ThePickAfterANulByteSurvivesALoadAndASave)
{
    write(QByteArray::fromStdString(bytes("[Settings]\nSpeed=30\nJunk=\0\0\0\n[Data]\nsel0=QRL\nsel-h0=Busy?\nsel1=7\n")));
    LoadSettings(*form, path);
    EXPECT_EQ(form->SpinEditSpeed->value(), 30);
    ASSERT_EQ(form->selection->size(), 2);
    ASSERT_TRUE(SaveSettings(*form, path));

    IniFile saved;
    saved.load(path);
    EXPECT_EQ(saved.value("Data", "sel0"), "QRL");
    EXPECT_EQ(saved.value("Data", "sel1"), "7");
    EXPECT_EQ(saved.value("Settings", "Junk"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(SettingsDamageTest, EveryNumberIsLimitedToItsControlsRange)
{
    write("[Settings]\nVolume=2147483647\nPitch=-2147483648\nSpeed=2147483647\nRpt=-2147483648\n"
          "Separation=2147483647\nGlen=-2147483648\nTstWt=2147483647\nCFont=-2147483648\nCBackG=2147483647\n");
    LoadSettings(*form, path);
    EXPECT_EQ(form->TrackBarVolume->value(), form->TrackBarVolume->maximum());
    EXPECT_EQ(form->TrackBarPitch->value(), form->TrackBarPitch->minimum());
    EXPECT_EQ(form->SpinEditSpeed->value(), 45);
    EXPECT_EQ(form->SpinEditRpt->value(), form->SpinEditRpt->minimum());
    EXPECT_EQ(form->SpinEditSeparation->value(), form->SpinEditSeparation->maximum());
    EXPECT_EQ(form->SpinEditGroupLen->value(), form->SpinEditGroupLen->minimum());
    EXPECT_EQ(form->SpinEditTestWait->value(), 99);
    // A colour is its low 24 bits, whatever the number.
    EXPECT_EQ(form->ColorBtnFont->color(), 0u);
    EXPECT_EQ(form->ColorBtnBackG->color(), 0xFFFFFFu);
}

// 50 items of 100 KB each once held the window for about 25 s while the group
// fitted its font to captions of that length. The items stay whole (played and
// saved as they are); only what their boxes show is cut.
TEST_F(SettingsDamageTest, LongCustomItemsShowShortCaptionsAndStayWhole)
{
    QByteArray file = "[Data]\n";
    for (int n = 0; n < player::SelectionList::kMaxEntries; ++n) {
        const QByteArray item = QByteArray::number(n) + QByteArray(100 * 1024, char('A' + n % 26));
        file += "sel" + QByteArray::number(n) + "=" + item + "\nsel-h" + QByteArray::number(n) + "=" + item + "\n";
    }
    write(file);
    LoadSettings(*form, path);

    ui::CheckGroup& view = *form->CheckGroupSelected;
    ASSERT_EQ(view.count(), player::SelectionList::kMaxEntries);
    ASSERT_EQ(form->selection->size(), player::SelectionList::kMaxEntries);
    for (int i = 0; i < view.count(); ++i) {
        EXPECT_LE(view.item(i)->text().size(), ui::kMaxItemCaptionChars + 1) << i;
        EXPECT_LE(view.item(i)->toolTip().size(), 1025) << i;
        EXPECT_EQ(form->selection->at(i).text.size(), QByteArray::number(i).size() + 100 * 1024u) << i;
    }
    ASSERT_TRUE(SaveSettings(*form, path));
    IniFile saved;
    saved.load(path);
    EXPECT_EQ(saved.value("Data", "sel49").size(), 2u + 100 * 1024);
}

}  // namespace
