#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <functional>

namespace ditmora::update {

struct DownloadLimits {
    // A larger body fails the download as soon as it is announced or exceeded.
    qint64 maxBytes = 0;
    // Nothing received (not even a connection) for this long fails the download.
    int stallMs = 10'000;
    // The whole download, however steadily it trickles in, ends after this long.
    int totalMs = 60'000;
};

// Lets the user end a download (or the pause after it) at once. cancel() may be
// called from any handler that runs while the download waits.
class DownloadCancel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void cancel();
    bool isCancelled() const { return cancelled_; }

signals:
    void cancelled();

private:
    bool cancelled_ = false;
};

// Bytes received so far, and the announced size (-1 when the server gives none).
using DownloadProgress = std::function<void(qint64 received, qint64 total)>;

// Fetches url into the file at path, always from the network (no cache), and
// returns true only when the whole body has arrived and is in place. The body is
// written to a temporary file next to path that replaces path only when it is
// complete; a failed download leaves nothing new behind.
//
// It blocks until the download ends, but keeps the event loop running without
// user input: windows keep painting and timers keep ticking, while clicks and
// keys wait. Given a `cancel`, user input is handled too (the caller keeps its
// window from starting anything else meanwhile), so that a Cancel button, Escape
// or the window's close button can reach it; a cancel ends the download at once,
// with nothing left behind, and returns false. Only HTTPS is fetched (plain HTTP from a loopback host only), with
// certificate checks, and redirects are followed to HTTPS addresses only.
bool DownloadUrlToFile(const QUrl& url, const QString& path, const DownloadLimits& limits,
                       const DownloadProgress& progress = {}, DownloadCancel* cancel = nullptr);

// Lets `ms` milliseconds pass as the download does: painting and timers on, no
// user input; with a `cancel`, input is handled and a cancel ends the pause.
void pauseWithoutInput(int ms, DownloadCancel* cancel = nullptr);

}  // namespace ditmora::update
