/*
 * Provides the shared helpers of the update tests: a libsodium Ed25519 key pair that signs as the
 * publisher, settings that point the update code at the loopback server over http with short
 * limits, program-folder and file helpers, an environment change that makes the config home
 * unusable for its lifetime, and a timer that answers modal dialogs. The dialog tests build their
 * settings with settingsFor, sign with KeyPair, and check what is left behind with filesIn.
 */
#include "update/UpdateFixture.h"

#include "settings/DataFolder.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <sodium.h>

namespace ditmora::test {

KeyPair::KeyPair()
{
    // If libsodium cannot be set up, both keys are left empty.
    if (sodium_init() < 0)
        return;
    publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                        reinterpret_cast<unsigned char*>(secretKey.data()));
}

QByteArray KeyPair::sign(const QByteArray& message) const
{
    QByteArray signature(crypto_sign_BYTES, '\0');
    // A detached signature: crypto_sign_BYTES bytes on their own, without the message.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.constData()),
                         static_cast<unsigned long long>(message.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return signature;
}

update::UpdateSettings settingsFor(const LoopbackServer& server, const QByteArray& publicKey)
{
    update::UpdateSettings settings;
    settings.host = server.host();
    // Plain http works here only because the host is the loopback server.
    settings.scheme = "http";
    settings.publicKey = publicKey;
    settings.setupFileName = "ditmorasetup.run";
    settings.chatLink = "https://chat.example.org/join/ditmora";
    settings.contactAddress = "author@example.org";
    // Generous against a loaded machine, short enough to keep the suite quick.
    settings.stallMs = 2000;
    settings.versionTotalMs = 5000;
    settings.setupTotalMs = 5000;
    // There is no pause after a successful download, so the tests end quickly; the cancel tests
    // raise it.
    settings.successPauseMs = 0;
    return settings;
}

QString freshProgramFolder()
{
    // The test's config home starts out missing, as on a fresh account.
    QDir().mkpath(app::UserDataFolder());
    // An empty result means the folder could not be made, and qFatal ends the whole run.
    const QString folder = app::ProgramFolder();
    if (folder.isEmpty())
        qFatal("the test's program folder cannot be made");
    QDir dir(folder);
    // Removes every file, hidden and system ones too, but leaves any subfolders.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
    return folder;
}

QStringList filesIn(const QString& folder)
{
    // Sorted by name, so comparing the result with a QStringList gives the same answer every time.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing file gives an empty array, so comparing its contents simply fails.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

// A plain file is written where the config folder should be, so nothing can be created under that
// path until the destructor restores the saved value.
UnusableConfigHome::UnusableConfigHome() : saved_(qgetenv("XDG_CONFIG_HOME"))
{
    const QString notAFolder = dir_.filePath("config");
    writeFile(notAFolder, "a file where the config folder should be");
    qputenv("XDG_CONFIG_HOME", notAFolder.toLocal8Bit());
}

UnusableConfigHome::~UnusableConfigHome()
{
    qputenv("XDG_CONFIG_HOME", saved_);
}

ModalAnswerer::ModalAnswerer(std::function<void(QWidget*)> answer)
    : answer_(std::move(answer)), timer_(new QTimer(this))
{
    connect(timer_, &QTimer::timeout, this, &ModalAnswerer::check);
    timer_->start(20);
}

void ModalAnswerer::check()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    titles << modal->windowTitle();
    auto* box = qobject_cast<QMessageBox*>(modal);
    // An empty text is added for dialogs that are not message boxes, so the titles and texts lists
    // stay the same length.
    texts << (box ? box->text() : QString());
    // Rejecting the dialog ends its exec, which lets the code that opened it carry on.
    if (answer_)
        answer_(modal);
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
}

}  // namespace ditmora::test
