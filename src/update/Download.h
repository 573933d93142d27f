#pragma once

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

// Bytes received so far, and the announced size (-1 when the server gives none).
using DownloadProgress = std::function<void(qint64 received, qint64 total)>;

// Fetches url into the file at path, always from the network (no cache), and
// returns true only when the whole body has arrived and is in place. The body is
// written to a temporary file next to path that replaces path only when it is
// complete; a failed download leaves nothing new behind.
//
// It blocks until the download ends, but keeps the event loop running without
// user input: windows keep painting and timers keep ticking, while clicks and
// keys wait. Only HTTPS is fetched (plain HTTP from a loopback host only), with
// certificate checks, and redirects are followed to HTTPS addresses only.
bool DownloadUrlToFile(const QUrl& url, const QString& path, const DownloadLimits& limits,
                       const DownloadProgress& progress = {});

// Lets `ms` milliseconds pass as the download does: painting and timers on, no
// user input.
void pauseWithoutInput(int ms);

}  // namespace ditmora::update
