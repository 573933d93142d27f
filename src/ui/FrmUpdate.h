#pragma once

#include "update/UpdateSettings.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::update {
class DownloadCancel;
}

namespace ditmora::ui {

// The update installer: downloads the setup program with its detached signature
// into the program's folder, checks the signature against the publisher's key,
// and only then starts the setup program and reports setupStarted, upon which
// the program is expected to end at once. While a download runs, Cancel, Escape
// and the window's close button end it at once, remove whatever it had fetched
// and close the dialog; Install does nothing until it is over.
class FrmUpdate : public QDialog {
    Q_OBJECT
public:
    FrmUpdate(update::UpdateSettings settings, audio::AudioEngine& audio, QWidget* parent = nullptr);

    QLabel* StaticText1 = nullptr;
    QPushButton* btnInstall = nullptr;
    QPushButton* btnCancel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    void FormActivate();
    void btnInstallClick();
    void btnCancelClick();

    // True while Install is at work (downloading, pausing, checking).
    bool busy() const { return busy_; }

    // Escape: as Cancel.
    void reject() override;

signals:
    // The verified setup program has been started.
    void setupStarted();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void install(const QString& folder, update::DownloadCancel& cancel);
    // Ends a running download; true when one was running.
    bool cancelInstall();
    void installFailed();
    void showProgress(qint64 received, qint64 total);

    update::UpdateSettings settings_;
    audio::AudioEngine& audio_;
    // The version this copy of the program is, as the manual update page is told.
    QString versionString_;
    bool busy_ = false;
    update::DownloadCancel* cancel_ = nullptr;  // the running install's, else null
};

}  // namespace ditmora::ui
