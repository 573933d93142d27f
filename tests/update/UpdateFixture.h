#pragma once

#include "update/UpdateSettings.h"
#include "update/LoopbackServer.h"

#include <QByteArray>
#include <QDir>
#include <QObject>
#include <QTemporaryDir>
#include <QStringList>

#include <functional>
#include <ostream>

class QTimer;
class QWidget;

// Readable strings in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace ditmora::test {

// An Ed25519 key pair made for one test.
struct KeyPair {
    KeyPair();
    QByteArray publicKey;
    QByteArray secretKey;
    // The 64-byte detached signature of `message`.
    QByteArray sign(const QByteArray& message) const;
};

// Settings that point at a test's loopback server, with short time limits and no
// pause after a download, so the bad servers end quickly.
update::UpdateSettings settingsFor(const LoopbackServer& server, const QByteArray& publicKey = {});

// The program's own folder under the test's config home, emptied.
QString freshProgramFolder();

// The names of the files in `folder`, sorted.
QStringList filesIn(const QString& folder);

QByteArray readFile(const QString& path);

// While it lives, the config home is a plain file, so the program has no usable
// folder: nothing can be created in it.
class UnusableConfigHome {
public:
    UnusableConfigHome();
    ~UnusableConfigHome();

private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

// While it lives, hands every modal window that opens to `answer`, which must
// close it (by default: rejected), after noting its title. The program's modal loops keep timers
// running, so this answers dialogs opened deep inside the start-up.
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer = {});
    QStringList titles;
    QStringList texts;  // the message of each message box, "" for other windows

private:
    void check();

    std::function<void(QWidget*)> answer_;
    QTimer* timer_;
};

void writeFile(const QString& path, const QByteArray& content);

}  // namespace ditmora::test
