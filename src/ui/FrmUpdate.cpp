/*
 * Builds and runs the update dialog. btnInstallClick ignores a second run, marks the dialog busy
 * with cancel_ pointing at a local DownloadCancel, and calls install. install downloads the setup
 * program and its signature, checks the signature and starts the program, reporting failures and
 * success in the status bar with a beep on each failure. While cancel_ is set, Cancel, Escape and
 * the close button only trigger that cancel through cancelInstall; once install returns, a
 * cancelled run resets the bar and rejects the dialog. showProgress turns the download's byte
 * counts into the bar's percentage.
 */
#include "ui/FrmUpdate.h"

#include "settings/DataFolder.h"
#include "audio/Beep.h"
#include "common/VersionString.h"
#include "widgets/WinQColor.h"
#include "ui/Desktop.h"
#include "widgets/Messages.h"
#include "update/Download.h"
#include "update/SetupStart.h"
#include "update/Signature.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace ditmora::ui {

namespace {

constexpr WinColor kCream = 0xF0FBFF;
constexpr WinColor kGreen = 0x008000;
constexpr WinColor kMaroon = 0x000080;

// A setup program larger than this is not ours.
constexpr qint64 kSetupMaxBytes = 256LL * 1024 * 1024;

// Bold caption in the given colour beside a standard style icon; the colour is set on ButtonText
// in the button's own palette.
QPushButton* boldButton(const char* name, const QString& text, WinColor colour, QStyle::StandardPixmap icon,
                        QStyle* style)
{
    auto* button = new QPushButton(style->standardIcon(icon), text);
    button->setObjectName(QString::fromLatin1(name));
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, toQColor(colour));
    button->setPalette(palette);
    return button;
}

}  // namespace

FrmUpdate::FrmUpdate(update::UpdateSettings settings, audio::AudioEngine& audio, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      settings_(std::move(settings)),
      audio_(audio),
      // FormCreate: the dialog's own copy of the version string.
      versionString_(QString::fromStdString(versionString()))
{
    setObjectName("frmUpdate");
    setWindowTitle(tr("New version installation"));
    setAutoFillBackground(true);
    // A cream page with black text, and light buttons for the green and maroon
    // captions, whatever the desktop's colours: a dark desktop's light text and
    // dark buttons would swallow them.
    QPalette cream = palette();
    cream.setColor(QPalette::Window, toQColor(kCream));
    cream.setColor(QPalette::WindowText, Qt::black);
    cream.setColor(QPalette::Button, QColor(0xEE, 0xEE, 0xEE));
    cream.setColor(QPalette::ButtonText, Qt::black);
    setPalette(cream);

    StaticText1 = new QLabel(tr("Pressing [Install] the new version will\n"
                                "be downloaded and the application \n"
                                "subsequently closed.\n"
                                "You will be able restart it from the setup utility.\n"
                                "Just press [Cancel] if you want to\n"
                                "postpone the updating. "));
    StaticText1->setObjectName("StaticText1");
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->setAlignment(Qt::AlignCenter);
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);

    btnInstall = boldButton("btnInstall", tr("Install"), kGreen, QStyle::SP_DialogApplyButton, style());
    btnCancel = boldButton("btnCancel", tr("Cancel"), kMaroon, QStyle::SP_DialogCancelButton, style());
    connect(btnInstall, &QPushButton::clicked, this, &FrmUpdate::btnInstallClick);
    connect(btnCancel, &QPushButton::clicked, this, &FrmUpdate::btnCancelClick);

    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName(tr("Download progress"));
    StatusBar1 = new QStatusBar;
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnInstall);
    buttons->addSpacing(24);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 0);
    layout->addWidget(StaticText1);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->addSpacing(8);
    layout->addWidget(ProgressBar1);
    layout->addWidget(StatusBar1);
    // Height comes from the layout's size hint and width is at least 380: a hint of 350 by 220
    // gives 380 by 220, while one of 420 by 220 stays as it is.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

void FrmUpdate::FormActivate()
{
    StatusBar1->showMessage(tr("Press Install to get the new version"));
}

void FrmUpdate::showEvent(QShowEvent* event)
{
    FormActivate();
    centreOnScreen(*this);
    QDialog::showEvent(event);
}

void FrmUpdate::closeEvent(QCloseEvent* event)
{
    // The close button during a download cancels it; the dialog closes once the
    // download has let go of its files.
    if (cancelInstall())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void FrmUpdate::reject()
{
    // Escape, as the close button.
    if (!cancelInstall())
        QDialog::reject();
}

bool FrmUpdate::cancelInstall()
{
    // There is nothing to cancel when idle or when no DownloadCancel is registered; the caller
    // then goes on to close normally.
    if (!busy_ || !cancel_)
        return false;
    // Only raises the flag and returns true; the dialog stays open, and btnInstallClick rejects it
    // after install returns.
    cancel_->cancel();
    return true;
}

void FrmUpdate::btnCancelClick()
{
    if (!cancelInstall())
        close();
}

void FrmUpdate::btnInstallClick()
{
    // A second click while install is running is ignored.
    if (busy_)
        return;
    const QString folder = app::ProgramFolder();
    // With no usable program folder there is nowhere to download to, so the user is sent to the
    // manual update page instead.
    if (folder.isEmpty()) {
        showMessage(this, tr("Automatic update not avalaible, please download from website"));
        openQuietly(settings_.manualUpdatePageUrl(versionString_));
        close();
        return;
    }
    // Lives on this stack frame for the whole install; cancel_ points at it only until just after
    // install returns, so the pointer is cleared before the object dies.
    update::DownloadCancel cancel;
    busy_ = true;
    cancel_ = &cancel;
    btnInstall->setEnabled(false);
    install(folder, cancel);
    btnInstall->setEnabled(true);
    cancel_ = nullptr;
    busy_ = false;
    // Calls QDialog::reject directly; with busy_ already false, the override would end there too.
    if (cancel.isCancelled()) {
        StatusBar1->showMessage(tr("Download cancelled"));
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(0);
        QDialog::reject();
    }
}

void FrmUpdate::install(const QString& folder, update::DownloadCancel& cancel)
{
    // The name comes from the build; one that is not a plain file name (such as
    // "../x.run") could name a file outside the folder, so nothing is touched.
    if (!update::isPlainFileName(settings_.setupFileName)) {
        StatusBar1->showMessage(tr("Download failed"));
        audio::beep(audio_);
        return;
    }
    const QUrl setupUrl = settings_.setupProgramUrl();
    const QString setupPath = folder + settings_.setupFileName;
    // The signature sits beside the setup program with .sig appended, for example setup.run and
    // setup.run.sig.
    const QString signaturePath = setupPath + ".sig";
    const auto removeBoth = [&] {
        QFile::remove(setupPath);
        QFile::remove(signaturePath);
    };
    // Copies left by an earlier run are removed first, so a failed download cannot leave an older
    // file to be checked or started.
    removeBoth();

    StatusBar1->showMessage(tr("Downloading Ditmora"));
    ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName(tr("Download progress"));
    // An empty URL skips the download and counts as a failure.
    const bool downloaded =
        !setupUrl.isEmpty() &&
        update::DownloadUrlToFile(setupUrl, setupPath, {kSetupMaxBytes, settings_.stallMs, settings_.setupTotalMs},
                                  [this](qint64 received, qint64 total) { showProgress(received, total); }, &cancel);
    // Restores a percentage range in case showProgress switched the bar to busy.
    ProgressBar1->setRange(0, 100);
    if (cancel.isCancelled())
        return;  // the download has removed its partial file
    if (!downloaded) {
        StatusBar1->showMessage(tr("Download failed"));
        ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName(tr("Download progress"));
        audio::beep(audio_);
        return;
    }
    StatusBar1->showMessage(tr("Download successful"));
    ProgressBar1->setValue(100);
    update::pauseWithoutInput(settings_.successPauseMs, &cancel);

    // Nothing runs unless the publisher's key signed exactly these bytes.
    const QUrl signatureUrl(setupUrl.toString(QUrl::FullyEncoded) + ".sig");
    // The check runs only when the signature has downloaded; that download reports no progress and
    // uses the version-check time limit.
    const bool signedByPublisher =
        update::DownloadUrlToFile(signatureUrl, signaturePath,
                                  {update::kSignatureFileMaxBytes, settings_.stallMs, settings_.versionTotalMs}, {},
                                  &cancel) &&
        update::hasValidSignature(setupPath, signaturePath, settings_.publicKey);
    if (cancel.isCancelled()) {
        removeBoth();
        return;
    }
    if (!signedByPublisher) {
        removeBoth();
        installFailed();
        return;
    }
    // A setup program that fails to start keeps both files, unlike one with a bad signature.
    if (!update::startSetupProgram(setupPath)) {
        installFailed();
        return;
    }
    // The signal goes out before accept closes the dialog.
    emit setupStarted();
    accept();
}

void FrmUpdate::installFailed()
{
    StatusBar1->showMessage(tr("Installation failed"));
    audio::beep(audio_);
}

void FrmUpdate::showProgress(qint64 received, qint64 total)
{
    if (total > 0) {
        ProgressBar1->setRange(0, 100);
        // Integer percent: 512 of 2048 bytes gives 25, and more bytes than the announced total
        // still show 100.
        ProgressBar1->setValue(int(std::min<qint64>(100, received * 100 / total)));
    } else {
        ProgressBar1->setRange(0, 0);  // size unknown: a busy bar
    }
}

}  // namespace ditmora::ui
