// The download behind the version check and the installer, against a loopback
// server of the test's own: a good body lands whole under its name, and every
// kind of bad server ends within the time limits with nothing left behind.
#include "update/Download.h"
#include "update/UpdateFixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace ditmora;
using namespace ditmora::test;

namespace {

// Each test gets an emptied program folder and a loopback server of its own, and every download
// lands in the one target named "file" in that folder.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override { folder = freshProgramFolder(); }

    // Plain http is used here only because the host is the loopback server, the one case the
    // download accepts without https.
    QUrl url(const QString& path) const { return QUrl("http://" + server.host() + path); }
    // The three limits are the byte cap (4096 unless a test asks for more), then the stall and
    // total time limits in milliseconds.
    bool download(const QString& path, qint64 maxBytes = 4096)
    {
        return update::DownloadUrlToFile(url(path), target(), {maxBytes, 2000, 5000});
    }
    QString target() const { return folder + "file"; }

    LoopbackServer server;
    QString folder;
};

TEST_F(DownloadTest, AWholeBodyLandsUnderItsNameWithProgress)
{
    // The cap is set to exactly the body's size, so a body that reaches the limit must still pass.
    const QByteArray body(100'000, 'x');
    server.serve("/f", {Reply::Kind::Body, body});
    qint64 lastReceived = -1;
    qint64 lastTotal = -1;
    // The server announces the length, so the last progress call must report 100,000 both as
    // received and as total.
    ASSERT_TRUE(update::DownloadUrlToFile(url("/f"), target(), {body.size(), 2000, 5000},
                                          [&](qint64 received, qint64 total) {
                                              lastReceived = received;
                                              lastTotal = total;
                                          }));
    EXPECT_EQ(readFile(target()), body);
    EXPECT_EQ(lastReceived, body.size());
    EXPECT_EQ(lastTotal, body.size());
    // Only the target is left, with no partial or temporary file beside it.
    EXPECT_EQ(filesIn(folder), QStringList{"file"});
}

TEST_F(DownloadTest, AnExistingFileIsReplacedOnlyByACompleteDownload)
{
    writeFile(target(), "old");
    // The server announces 10,000 bytes and sends 5,000; the cap of 100,000 means only the short
    // body can cause the failure, and the old content must survive it.
    server.serve("/cut", {Reply::Kind::CutShort, QByteArray(10'000, 'n')});
    EXPECT_FALSE(download("/cut", 100'000));
    EXPECT_EQ(readFile(target()), "old");

    server.serve("/new", {Reply::Kind::Body, "new"});
    EXPECT_TRUE(download("/new"));
    EXPECT_EQ(readFile(target()), "new");
}

struct BadServer {
    const char* name;
    Reply reply;
};

// Lets gtest print the case by its name instead of the struct's raw bytes.
void PrintTo(const BadServer& c, std::ostream* os)
{
    *os << c.name;
}

class BadServerTest : public DownloadTest, public ::testing::WithParamInterface<BadServer> {};

TEST_P(BadServerTest, FailsWithinTheTimeLimitsAndLeavesNoFile)
{
    server.serve("/f", GetParam().reply);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(download("/f"));
    // Stall limit 2 s, total limit 5 s: a generous bound that still tells a
    // time-out from a hang.
    EXPECT_LT(clock.elapsed(), 20'000);
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(", ").toStdString();
}

// Drip needs 200 s for its 1000 bytes, so a time limit must end it; Endless and AnnouncesTooMuch
// go past the 4096 cap; RedirectLoop sends /f back to itself.
INSTANTIATE_TEST_SUITE_P(
    Servers, BadServerTest,
    ::testing::Values(BadServer{"NeverAnswers", {Reply::Kind::NeverAnswer}},
                      BadServer{"DripsByteByByte", {Reply::Kind::Drip, QByteArray(1000, 'd')}},
                      BadServer{"EndlessBody", {Reply::Kind::Endless}},
                      BadServer{"Garbage", {Reply::Kind::Garbage}},
                      BadServer{"CutShort", {Reply::Kind::CutShort, QByteArray(3000, 'c')}},
                      BadServer{"AnnouncesTooMuch", {Reply::Kind::Body, QByteArray(10 * 1024 * 1024, 'b')}},
                      BadServer{"NotFound", {Reply::Kind::Body, "missing", 404}},
                      BadServer{"RedirectToPlainHttp",
                                {Reply::Kind::Redirect, {}, 302, "http://127.0.0.1:1/elsewhere"}},
                      BadServer{"RedirectLoop", {Reply::Kind::Redirect, {}, 302, "/f"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, ARedirectToPlainHttpIsNotFollowed)
{
    // The redirect target is served and would succeed, so only the request log shows that /g was
    // never asked for.
    server.serve("/f", {Reply::Kind::Redirect, {}, 302, QByteArray("http://" + server.host().toLatin1() + "/g")});
    server.serve("/g", {Reply::Kind::Body, "unprotected"});
    EXPECT_FALSE(download("/f"));
    EXPECT_EQ(server.requests(), QStringList{"/f"});
}

TEST_F(DownloadTest, ANoServerAtAllFailsAtOnce)
{
    const quint16 closedPort = 1;  // nothing listens there: the connection is refused
    EXPECT_FALSE(update::DownloadUrlToFile(QUrl(QString("http://127.0.0.1:%1/f").arg(closedPort)), target(),
                                           {4096, 2000, 5000}));
    EXPECT_TRUE(filesIn(folder).isEmpty());
}

TEST_F(DownloadTest, OnlyHttpsOrLoopbackHttpIsFetched)
{
    // Refused before any connection: nothing would answer on these anyway, so a
    // quick false with no request is what shows the refusal.
    server.serve("/f", {Reply::Kind::Body, "x"});
    // An ftp address to the loopback server, a local file and plain http to a host that is not
    // loopback are all refused.
    for (const QString& address : {QString("ftp://" + server.host() + "/f"), QString("file://" + target()),
                                   QString("http://example.org/f")})
        EXPECT_FALSE(update::DownloadUrlToFile(QUrl(address), target(), {4096, 2000, 5000})) << address.toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
}

}  // namespace
