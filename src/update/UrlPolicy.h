#pragma once

#include <QUrl>

namespace ditmora::update {

// What the download may fetch: HTTPS from any host; plain HTTP only from this
// machine's own loopback address, where nothing travels over a network.
bool isAllowedDownloadUrl(const QUrl& url);

// Where a redirect may lead: HTTPS only, so a server (or someone between it and
// us) cannot move a download onto an unprotected connection.
bool isAllowedRedirect(const QUrl& target);

}  // namespace ditmora::update
