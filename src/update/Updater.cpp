/*
 * Runs the version check and the offer to update for a host window. The check downloads a small
 * version file into the program's folder and reads it into LatestVersion. Later, askToUpdate
 * offers that release and opens the installer when the user accepts.
 */
#include "update/Updater.h"

#include "settings/DataFolder.h"
#include "audio/Beep.h"
#include "update/Download.h"
#include "update/UpdateHost.h"
#include "update/VersionFile.h"

#include <QFile>

namespace ditmora::update {

Updater::Updater(UpdateHost& host, UpdateSettings settings, QObject* parent)
    : QObject(parent), host_(host), settings_(std::move(settings))
{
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
    // At most kVersionFileMaxBytes are read, the same bound the download was given.
    const QByteArray bytes = file.read(qint64(kVersionFileMaxBytes));
    LatestVersion = joinVersionLines(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    // The comparison is by bytes, not by version order: "1.3" against "1.2" differs, and so does
    // "1.2 " with a trailing space.
    return LatestVersion != own;
}

void Updater::askToUpdate()
{
    const QString latest = QString::fromUtf8(LatestVersion.data(), qsizetype(LatestVersion.size()));
    if (host_.offerUpdate(latest))
        host_.installUpdate(latest);
}

}  // namespace ditmora::update
