#pragma once

#include "update/UpdateSettings.h"

#include <QObject>
#include <string>

namespace ditmora::ui {
class FrmUpdate;
}

namespace ditmora::update {

class UpdateHost;

// The version check at start and the offer to update: asks the server for the
// latest release once, and lets the housekeeping tick offer it once.
class Updater : public QObject {
    Q_OBJECT
public:
    // Creates the update dialog, owned by the window like every dialog.
    Updater(UpdateHost& host, UpdateSettings settings);

    // The release the server names; the program's own version until a version
    // file has been read.
    std::string LatestVersion;
    // Set by the start-up from the check's result; the prompt clears it.
    bool NewVersionAvailable = false;

    ui::FrmUpdate* frmUpdate = nullptr;

    // Fetches the version file into the program's folder and reads it into
    // LatestVersion. True when it names anything but `own`, byte for byte. A
    // failed download beeps; a build without a server returns false at once.
    bool CheckForNewVersion(const std::string& own);

    // The prompt of the housekeeping tick: "Yes" opens the update dialog.
    void askToUpdate();

private:
    UpdateHost& host_;
    UpdateSettings settings_;
};

}  // namespace ditmora::update
