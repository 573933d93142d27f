#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace ditmora::update {

// Where the program finds its web server and how it recognises its own updates.
// The program takes these from the build (fromBuild); tests make their own,
// pointing at a server of theirs.
struct UpdateSettings {
    // Host name of the web and update server, optionally with ":port". Empty means
    // this build has no server: no version check and no links to server pages.
    QString host;
    // "https" for every real server. Plain "http" is accepted by the download for
    // a loopback host only, which is what a local test server is.
    QString scheme = QStringLiteral("https");
    QString chatLink;
    QString contactAddress;
    // The publisher's Ed25519 public key, 32 bytes; anything else verifies nothing.
    QByteArray publicKey;
    QString setupFileName;

    // Download limits. A server that sends nothing for stallMs is given up, and
    // so is a download still running after its total time.
    int stallMs = 10'000;
    int versionTotalMs = 30'000;
    int setupTotalMs = 15 * 60'000;
    // How long "Download successful" stays before the signature is checked.
    int successPauseMs = 4000;

    static UpdateSettings fromBuild();

    bool hasServer() const { return !host.isEmpty(); }

    QUrl versionFileUrl() const;
    QUrl setupProgramUrl() const;
    // The web site's address, as its link's tool tip shows it.
    QUrl webSiteUrl() const;
    QUrl webSitePageUrl() const;
    QUrl donationPageUrl() const;
    // The page that offers a manual download, told which version asks.
    QUrl manualUpdatePageUrl(const QString& version) const;
    QUrl chatUrl() const;
    QUrl contactUrl() const;

private:
    QUrl serverUrl(const QString& path) const;
};

// A name that can only mean a file in the folder it is joined to: not empty, not
// "." or "..", no "/" and no control character (NUL included).
bool isPlainFileName(const QString& name);

// 64 hex digits to the 32 key bytes; anything else gives an empty key.
QByteArray publicKeyFromHex(const QString& hex);

}  // namespace ditmora::update
