#include "update/Updater.h"

#include "settings/DataFolder.h"
#include "audio/Beep.h"
#include "ui/FrmUpdate.h"
#include "update/Download.h"
#include "update/UpdateHost.h"
#include "update/VersionFile.h"

#include <QFile>
#include <QMessageBox>

namespace ditmora::update {

Updater::Updater(UpdateHost& host, UpdateSettings settings)
    : QObject(host.dialogParent()), host_(host), settings_(std::move(settings))
{
    frmUpdate = new ui::FrmUpdate(settings_, host.audio(), host.dialogParent());
}

bool Updater::CheckForNewVersion(const std::string& own)
{
    if (!settings_.hasServer())
        return false;
    const QString folder = app::ProgramFolder();
    if (folder.isEmpty())
        return false;

    const QString path = folder + "version";
    QFile::remove(path);
    const DownloadLimits limits{qint64(kVersionFileMaxBytes), settings_.stallMs, settings_.versionTotalMs};
    QFile file(path);
    // A version file that cannot be read back counts as a failed download.
    if (!DownloadUrlToFile(settings_.versionFileUrl(), path, limits) || !file.open(QIODevice::ReadOnly)) {
        audio::beep(host_.audio());
        return false;
    }
    const QByteArray bytes = file.read(qint64(kVersionFileMaxBytes));
    LatestVersion = joinVersionLines(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return LatestVersion != own;
}

void Updater::askToUpdate()
{
    // The server's text goes into captions only, which never read markup.
    const QString latest = QString::fromUtf8(LatestVersion.data(), qsizetype(LatestVersion.size()));
    QMessageBox box(QMessageBox::Question, "New version " + latest + " avalaible", "Do you wish to download it now?",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ignore, host_.dialogParent());
    box.setObjectName("MessageBox");
    box.setTextFormat(Qt::PlainText);
    if (box.exec() == QMessageBox::Yes) {
        frmUpdate->setWindowTitle("Version " + latest + " install");
        frmUpdate->exec();
    }
}

}  // namespace ditmora::update
