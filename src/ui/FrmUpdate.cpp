#include "ui/FrmUpdate.h"

#include "app/DataFolder.h"
#include "audio/Beep.h"
#include "common/VersionString.h"
#include "common/WinColor.h"
#include "ui/Desktop.h"
#include "ui/Messages.h"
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
    setWindowTitle("New version installation");
    setAutoFillBackground(true);
    QPalette cream = palette();
    cream.setColor(QPalette::Window, toQColor(kCream));
    setPalette(cream);

    StaticText1 = new QLabel("Pressing [Install] the new version will\n"
                             "be downloaded and the application \n"
                             "subsequently closed.\n"
                             "You will be able restart it from the setup utility.\n"
                             "Just press [Cancel] if you want to\n"
                             "postpone the updating. ");
    StaticText1->setObjectName("StaticText1");
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->setAlignment(Qt::AlignCenter);
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);

    btnInstall = boldButton("btnInstall", "Install", kGreen, QStyle::SP_DialogApplyButton, style());
    btnCancel = boldButton("btnCancel", "Cancel", kMaroon, QStyle::SP_DialogCancelButton, style());
    connect(btnInstall, &QPushButton::clicked, this, &FrmUpdate::btnInstallClick);
    connect(btnCancel, &QPushButton::clicked, this, &FrmUpdate::btnCancelClick);

    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName("Download progress");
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
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

void FrmUpdate::FormActivate()
{
    StatusBar1->showMessage("Press Install to get the new version");
}

void FrmUpdate::showEvent(QShowEvent* event)
{
    FormActivate();
    centreOnScreen(*this);
    QDialog::showEvent(event);
}

void FrmUpdate::closeEvent(QCloseEvent* event)
{
    // A download in progress cannot be walked away from, as clicks and keys
    // cannot interrupt it either; it ends by itself within its time limits.
    if (busy_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void FrmUpdate::btnCancelClick()
{
    close();
}

void FrmUpdate::btnInstallClick()
{
    if (busy_)
        return;
    const QString folder = app::ProgramFolder();
    if (folder.isEmpty()) {
        showMessage(this, "Automatic update not avalaible, please download from website");
        openQuietly(settings_.manualUpdatePageUrl(versionString_));
        close();
        return;
    }
    busy_ = true;
    install(folder);
    busy_ = false;
}

void FrmUpdate::install(const QString& folder)
{
    const QUrl setupUrl = settings_.setupProgramUrl();
    const QString setupPath = folder + settings_.setupFileName;
    const QString signaturePath = setupPath + ".sig";
    QFile::remove(setupPath);
    QFile::remove(signaturePath);

    StatusBar1->showMessage("Downloading Ditmora");
    ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName("Download progress");
    const bool downloaded =
        !setupUrl.isEmpty() &&
        update::DownloadUrlToFile(setupUrl, setupPath, {kSetupMaxBytes, settings_.stallMs, settings_.setupTotalMs},
                                  [this](qint64 received, qint64 total) { showProgress(received, total); });
    ProgressBar1->setRange(0, 100);
    if (!downloaded) {
        StatusBar1->showMessage("Download failed");
        ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName("Download progress");
        audio::beep(audio_);
        return;
    }
    StatusBar1->showMessage("Download successful");
    ProgressBar1->setValue(100);
    update::pauseWithoutInput(settings_.successPauseMs);

    // Nothing runs unless the publisher's key signed exactly these bytes.
    const QUrl signatureUrl(setupUrl.toString(QUrl::FullyEncoded) + ".sig");
    const bool signedByPublisher =
        update::DownloadUrlToFile(signatureUrl, signaturePath,
                                  {update::kSignatureFileMaxBytes, settings_.stallMs, settings_.versionTotalMs}) &&
        update::hasValidSignature(setupPath, signaturePath, settings_.publicKey);
    if (!signedByPublisher) {
        QFile::remove(setupPath);
        QFile::remove(signaturePath);
        installFailed();
        return;
    }
    if (!update::startSetupProgram(setupPath)) {
        installFailed();
        return;
    }
    emit setupStarted();
    accept();
}

void FrmUpdate::installFailed()
{
    StatusBar1->showMessage("Installation failed");
    audio::beep(audio_);
}

void FrmUpdate::showProgress(qint64 received, qint64 total)
{
    if (total > 0) {
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(int(std::min<qint64>(100, received * 100 / total)));
    } else {
        ProgressBar1->setRange(0, 0);  // size unknown: a busy bar
    }
}

}  // namespace ditmora::ui
