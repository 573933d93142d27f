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

namespace ditmora::ui {

// The update installer: downloads the setup program with its detached signature
// into the program's folder, checks the signature against the publisher's key,
// and only then starts the setup program and reports setupStarted, upon which
// the program is expected to end at once. While a download runs the dialog keeps
// painting its progress but takes no input.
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

signals:
    // The verified setup program has been started.
    void setupStarted();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void install(const QString& folder);
    void installFailed();
    void showProgress(qint64 received, qint64 total);

    update::UpdateSettings settings_;
    audio::AudioEngine& audio_;
    // The version this copy of the program is, as the manual update page is told.
    QString versionString_;
    bool busy_ = false;
};

}  // namespace ditmora::ui
