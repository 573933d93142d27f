// The pure rules of the updater: how a version file reads, which addresses a
// download may use, the server's addresses and the key a build names.
#include "update/UpdateSettings.h"
#include "update/UrlPolicy.h"
#include "update/VersionFile.h"

#include <gtest/gtest.h>

using namespace ditmora::update;

namespace {

TEST(VersionFile, LinesAreJoinedWithoutTheirEnds)
{
    // file is a string_view and latest a std::string, so the last case can carry an embedded NUL
    // with an explicit length of 4; a plain literal would stop at the NUL.
    const struct {
        std::string_view file;
        std::string latest;
    } cases[] = {
        {"v1.0.0.1b\n", "v1.0.0.1b"},
        {"v1.0.0.1b\r\n", "v1.0.0.1b"},
        {"v1.0.0.1b", "v1.0.0.1b"},
        {"v1.0.0.1b \n", "v1.0.0.1b "},  // a trailing space is kept: it is another version
        {"v1.0.\n0.1b\n", "v1.0.0.1b"},
        {"v1.0.\r0.1b\r", "v1.0.0.1b"},  // a lone CR ends a line too
        {"\n\nv2\n\n", "v2"},
        {"", ""},
        {"\r\n", ""},
        {std::string_view("v\0x\xff", 4), std::string("v\0x\xff", 4)},  // other bytes pass as they are
    };
    // The input file goes into the failure message, so a failing case shows which bytes it was.
    for (const auto& c : cases)
        EXPECT_EQ(joinVersionLines(c.file), c.latest) << "file: " << c.file;
}

// Each address is checked against two rules. A download accepts https on any host, and plain http
// only on a loopback host (127.x.x.x, ::1, localhost). A redirect accepts https only. The scheme's
// case does not matter. A host that merely begins with "localhost" is not loopback, and an empty
// or hostless address fails both rules.
TEST(UrlPolicy, HttpsAnywherePlainHttpOnlyOnLoopback)
{
    const struct {
        const char* url;
        bool download;
        bool redirect;
    } cases[] = {
        {"https://example.org/ditmora/sw/ver", true, true},
        {"HTTPS://example.org/x", true, true},
        {"https://127.0.0.1:8443/x", true, true},
        {"http://127.0.0.1:8080/x", true, false},
        {"http://127.5.6.7/x", true, false},
        {"http://[::1]:8080/x", true, false},
        {"http://localhost/x", true, false},
        {"http://example.org/x", false, false},
        {"http://10.0.0.1/x", false, false},
        {"http://localhost.example.org/x", false, false},
        {"ftp://127.0.0.1/x", false, false},
        {"file:///etc/passwd", false, false},
        {"https:///nohost", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAllowedDownloadUrl(QUrl(c.url)), c.download) << c.url;
        EXPECT_EQ(isAllowedRedirect(QUrl(c.url)), c.redirect) << c.url;
    }
}

TEST(UpdateSettings, ServerAddresses)
{
    UpdateSettings s;
    s.host = "ditmora.example.org";
    s.setupFileName = "ditmorasetup.run";
    s.contactAddress = "author@example.org";
    s.chatLink = "https://chat.example.org/join/abc";
    EXPECT_EQ(s.versionFileUrl().toString(), "https://ditmora.example.org/ditmora/sw/ver");
    EXPECT_EQ(s.setupProgramUrl().toString(), "https://ditmora.example.org/ditmora/sw/ditmorasetup.run");
    EXPECT_EQ(s.webSiteUrl().toString(), "https://ditmora.example.org/ditmora");
    EXPECT_EQ(s.webSitePageUrl().toString(), "https://ditmora.example.org/ditmora/index.php");
    EXPECT_EQ(s.donationPageUrl().toString(), "https://ditmora.example.org/ditmora/donate.php");
    EXPECT_EQ(s.manualUpdatePageUrl("v1.0.0.1b").toString(),
              "https://ditmora.example.org/ditmora/update.php?ver=v1.0.0.1b");
    EXPECT_EQ(s.contactUrl().toString(), "mailto:author@example.org");
    EXPECT_EQ(s.chatUrl().toString(), "https://chat.example.org/join/abc");
}

// setupFileName is set, so the empty setup address comes from the empty host alone.
TEST(UpdateSettings, WithoutAServerThereIsNoServerAddress)
{
    UpdateSettings s;
    s.setupFileName = "ditmorasetup.run";
    EXPECT_FALSE(s.hasServer());
    for (const QUrl& url : {s.versionFileUrl(), s.setupProgramUrl(), s.webSiteUrl(), s.webSitePageUrl(),
                            s.donationPageUrl(), s.manualUpdatePageUrl("v1"), s.contactUrl(), s.chatUrl()})
        EXPECT_TRUE(url.isEmpty()) << url.toString().toStdString();
}

// A setup file name is refused when it is empty, is "." or "..", or holds a slash or a line break;
// setupProgramUrl is then empty even though a host is set. A name that only begins with dots, like
// "..run", or that holds a space is accepted.
TEST(UpdateSettings, ASetupFileNameThatLeavesItsFolderIsRefused)
{
    UpdateSettings s;
    s.host = "ditmora.example.org";
    for (const char* name : {"", "../ditmora.ini", "a/b", ".", "..", "x\n.run", "/x.run"}) {
        s.setupFileName = name;
        EXPECT_TRUE(s.setupProgramUrl().isEmpty()) << name;
        EXPECT_FALSE(isPlainFileName(name)) << name;
    }
    for (const char* name : {"ditmorasetup.run", "..run", "setup v2.run"})
        EXPECT_TRUE(isPlainFileName(name)) << name;
}

// A key is exactly 64 hex digits of either case, giving 32 bytes ("aa" pairs give 0xaa each), and
// surrounding whitespace is trimmed. A key that is too short or too long, has a non-hex letter or
// has a non-ASCII digit such as U+0661 gives an empty array.
TEST(UpdateSettings, OnlyAFullHexKeyIsAKey)
{
    const QString good(64, 'a');
    EXPECT_EQ(publicKeyFromHex(good), QByteArray(32, '\xaa'));
    EXPECT_EQ(publicKeyFromHex(" " + good.toUpper() + "\n").size(), 32);
    for (const QString& bad : {QString(), QString(62, 'a'), QString(66, 'a'), QString(63, 'a') + "g",
                               QString(63, 'a') + QChar(0x0661)})
        EXPECT_TRUE(publicKeyFromHex(bad).isEmpty()) << bad.toStdString();
}

}  // namespace
