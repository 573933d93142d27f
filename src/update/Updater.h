#pragma once

#include "update/UpdateSettings.h"

#include <QObject>
#include <string>

namespace ditmora::update {

class UpdateHost;

// The version check at start and the offer to update: asks the server for the
// latest release once, and lets the housekeeping tick offer it once.
class Updater : public QObject {
    Q_OBJECT
public:
    // The host shows the prompt and the installer; without a parent the caller owns it.
    Updater(UpdateHost& host, UpdateSettings settings, QObject* parent = nullptr);

    // The release the server names; the program's own version until a version
    // file has been read.
    std::string LatestVersion;
    // Set by the start-up from the check's result; the prompt clears it.
    bool NewVersionAvailable = false;

    // Fetches the version file into the program's folder and reads it into
    // LatestVersion. True when it names anything but `own`, byte for byte. A
    // failed download beeps; a build without a server returns false at once.
    bool CheckForNewVersion(const std::string& own);

    // The prompt of the housekeeping tick: "Yes" opens the installer.
    void askToUpdate();

private:
    UpdateHost& host_;
    UpdateSettings settings_;
};

}  // namespace ditmora::update
