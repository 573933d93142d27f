#include "update/Download.h"

#include "update/UrlPolicy.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

namespace ditmora::update {

namespace {

constexpr int kMaxRedirects = 5;

QNetworkRequest freshRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    // Always from the network, and nothing kept: a stale copy must never be taken
    // for the latest release. The headers ask proxies on the way for the same.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // Uncompressed, so the announced length is the length of what is written and
    // the size cap counts the bytes that land on disk.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    return request;
}

int statusOf(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// One download in flight: the reply's signals drive it, the two timers end it.
class Transfer {
public:
    Transfer(QNetworkReply* reply, QSaveFile& out, const DownloadLimits& limits, const DownloadProgress& progress,
             DownloadCancel* cancel)
        : reply_(reply), out_(out), limits_(limits), progress_(progress), cancel_(cancel)
    {
        stall_.setSingleShot(true);
        stall_.setInterval(limits.stallMs);
        total_.setSingleShot(true);
        total_.setInterval(limits.totalMs);
        // The loop is the context of every connection: they end with the transfer.
        QObject::connect(&stall_, &QTimer::timeout, &loop_, [this] { fail(); });
        QObject::connect(&total_, &QTimer::timeout, &loop_, [this] { fail(); });
        QObject::connect(reply, &QNetworkReply::redirected, &loop_, [this](const QUrl& target) { onRedirect(target); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop_, [this] { onHeaders(); });
        QObject::connect(reply, &QNetworkReply::readyRead, &loop_, [this] { onData(); });
        QObject::connect(reply, &QNetworkReply::finished, &loop_, &QEventLoop::quit);
        if (cancel)
            QObject::connect(cancel, &DownloadCancel::cancelled, &loop_, [this] { fail(); });
    }

    // True when the whole body is in the temporary file.
    bool run()
    {
        stall_.start();
        total_.start();
        if (!reply_->isFinished())
            loop_.exec(cancel_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        stall_.stop();
        total_.stop();
        // The loop also ends when the application quits: that is no download.
        if (!reply_->isFinished())
            fail();
        const bool cancelled = cancel_ && cancel_->isCancelled();
        if (failed_ || cancelled || reply_->error() != QNetworkReply::NoError || statusOf(reply_) != 200)
            return false;
        onData();  // whatever arrived with the end of the reply
        if (failed_)
            return false;
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        return !length.isValid() || length.toLongLong() == received_;
    }

private:
    void fail()
    {
        failed_ = true;
        if (!reply_->isFinished())
            reply_->abort();
        loop_.quit();
    }

    void onRedirect(const QUrl& target)
    {
        if (!isAllowedRedirect(target)) {
            fail();
            return;
        }
        stall_.start();
        emit reply_->redirectAllowed();
    }

    void onHeaders()
    {
        stall_.start();
        if (statusOf(reply_) != 200)
            return;  // a redirect on its way, or an error the end will report
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits_.maxBytes)
            fail();
        else if (progress_)
            progress_(received_, length.isValid() ? length.toLongLong() : -1);
    }

    void onData()
    {
        if (failed_)
            return;
        const QByteArray chunk = reply_->readAll();
        if (chunk.isEmpty())
            return;
        stall_.start();
        if (statusOf(reply_) != 200)
            return;  // the body of a redirect or an error page is not the file
        received_ += chunk.size();
        if (received_ > limits_.maxBytes || out_.write(chunk) != chunk.size()) {
            fail();
            return;
        }
        if (progress_) {
            const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
            progress_(received_, length.isValid() ? length.toLongLong() : -1);
        }
    }

    QNetworkReply* reply_;
    QSaveFile& out_;
    const DownloadLimits& limits_;
    const DownloadProgress& progress_;
    DownloadCancel* cancel_;
    QEventLoop loop_;
    QTimer stall_;
    QTimer total_;
    qint64 received_ = 0;
    bool failed_ = false;
};

}  // namespace

void DownloadCancel::cancel()
{
    if (cancelled_)
        return;
    cancelled_ = true;
    emit cancelled();
}

bool DownloadUrlToFile(const QUrl& url, const QString& path, const DownloadLimits& limits,
                       const DownloadProgress& progress, DownloadCancel* cancel)
{
    if (!isAllowedDownloadUrl(url) || path.isEmpty() || (cancel && cancel->isCancelled()))
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;

    // A manager of its own: no cache, no cookies, nothing shared between downloads.
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(freshRequest(url));
    bool complete = false;
    {
        Transfer transfer(reply, out, limits, progress, cancel);
        complete = transfer.run();
    }
    delete reply;
    if (!complete) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

void pauseWithoutInput(int ms, DownloadCancel* cancel)
{
    if (cancel && cancel->isCancelled())
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (cancel)
        QObject::connect(cancel, &DownloadCancel::cancelled, &loop, &QEventLoop::quit);
    loop.exec(cancel ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

}  // namespace ditmora::update
