/*
 * Decides which URLs the download and its redirects may use. HTTPS with a host is always allowed,
 * and plain HTTP only for localhost or a loopback address.
 */
#include "update/UrlPolicy.h"

#include <QHostAddress>

namespace ditmora::update {

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare("localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isHttpsWithHost(const QUrl& url)
{
    return url.isValid() && url.scheme().compare("https", Qt::CaseInsensitive) == 0 && !url.host().isEmpty();
}

}  // namespace

bool isAllowedDownloadUrl(const QUrl& url)
{
    if (isHttpsWithHost(url))
        return true;
    return url.isValid() && url.scheme().compare("http", Qt::CaseInsensitive) == 0 && isLoopbackHost(url.host());
}

bool isAllowedRedirect(const QUrl& target)
{
    return isHttpsWithHost(target);
}

}  // namespace ditmora::update
