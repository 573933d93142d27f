/*
 * Builds the update settings from the build's constants and turns them into server addresses.
 * Every page and file URL is the scheme, the host and a fixed path. Any of them is empty when the
 * build has no server or the host does not make a valid URL. The two free helpers check a setup
 * file name and turn the hex key into bytes.
 */
#include "update/UpdateSettings.h"

#include "BuildSettings.h"

#include <QUrlQuery>

#include <cctype>

namespace ditmora::update {

UpdateSettings UpdateSettings::fromBuild()
{
    UpdateSettings s;
    s.host = QString::fromUtf8(build::kServerHost).trimmed();
    s.chatLink = QString::fromUtf8(build::kChatLink).trimmed();
    s.contactAddress = QString::fromUtf8(build::kContactAddress).trimmed();
    s.publicKey = publicKeyFromHex(QString::fromUtf8(build::kUpdatePublicKey));
    s.setupFileName = QString::fromUtf8(build::kSetupFile).trimmed();
    return s;
}

QUrl UpdateSettings::serverUrl(const QString& path) const
{
    if (!hasServer())
        return {};
    // In StrictMode a host with stray characters gives an invalid URL, which is returned as empty
    // rather than used.
    QUrl url(scheme + "://" + host, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    url.setPath(path);
    return url;
}

QUrl UpdateSettings::versionFileUrl() const
{
    return serverUrl("/ditmora/sw/ver");
}

QUrl UpdateSettings::setupProgramUrl() const
{
    // A file name is one path segment: anything that could step elsewhere on the
    // server (or, as the local file name, out of the program's folder) is refused.
    if (!isPlainFileName(setupFileName))
        return {};
    return serverUrl("/ditmora/sw/" + setupFileName);
}

QUrl UpdateSettings::webSiteUrl() const
{
    return serverUrl("/ditmora");
}

QUrl UpdateSettings::webSitePageUrl() const
{
    return serverUrl("/ditmora/index.php");
}

QUrl UpdateSettings::donationPageUrl() const
{
    return serverUrl("/ditmora/donate.php");
}

QUrl UpdateSettings::manualUpdatePageUrl(const QString& version) const
{
    QUrl url = serverUrl("/ditmora/update.php");
    // An empty URL (no server) stays empty rather than gaining a query on its own.
    if (url.isEmpty())
        return url;
    QUrlQuery query;
    query.addQueryItem("ver", version);
    url.setQuery(query);
    return url;
}

QUrl UpdateSettings::chatUrl() const
{
    return chatLink.isEmpty() ? QUrl() : QUrl(chatLink, QUrl::StrictMode);
}

QUrl UpdateSettings::contactUrl() const
{
    if (contactAddress.isEmpty())
        return {};
    return QUrl("mailto:" + contactAddress, QUrl::StrictMode);
}

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    for (QChar c : name)
        if (c == '/' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

QByteArray publicKeyFromHex(const QString& hex)
{
    const QString digits = hex.trimmed();
    if (digits.size() != 64)
        return {};
    for (QChar c : digits)
        if (c.unicode() > 0x7F || !std::isxdigit(c.unicode()))
            return {};
    return QByteArray::fromHex(digits.toLatin1());
}

}  // namespace ditmora::update
