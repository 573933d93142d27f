#include "keying/SerialKey.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

using namespace ditmora::keying;

namespace {

// Modem lines a test sets by hand; safe to set from the test while the key
// polls them on its own thread.
class FakeLines : public ModemLines {
public:
    struct Shared {
        std::mutex mutex;
        LineState state;
        bool present = true;
        std::string openError;
        int reads = 0;
    };

    explicit FakeLines(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    std::string open(const std::string&) override
    {
        std::lock_guard lock(shared_->mutex);
        open_ = shared_->openError.empty();
        return shared_->openError;
    }
    std::optional<LineState> read() override
    {
        std::lock_guard lock(shared_->mutex);
        ++shared_->reads;
        if (!open_ || !shared_->present)
            return std::nullopt;
        return shared_->state;
    }
    std::string error() const override { return "The serial port ttyFAKE0 stopped answering."; }
    void close() override { open_ = false; }

private:
    std::shared_ptr<Shared> shared_;
    bool open_ = false;
};

// Waits (with the event loop running) until `done` holds or a generous
// deadline passes: polling on a loaded machine may be late, never wrong.
template <class F>
bool waitFor(F done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct Received {
    std::mutex mutex;
    std::vector<ContactChange> changes;

    std::size_t size()
    {
        std::lock_guard lock(mutex);
        return changes.size();
    }
    ContactChange at(std::size_t i)
    {
        std::lock_guard lock(mutex);
        return changes.at(i);
    }
};

}  // namespace

// Dit on DSR, dah on CTS, stamped with the clock; a port that stops answering
// opens every contact.
TEST(SerialKey, LinesBecomeContactChanges)
{
    auto shared = std::make_shared<FakeLines::Shared>();
    FakeLines lines(shared);
    ASSERT_EQ(lines.open("ttyFAKE0"), "");
    std::int64_t clock = 100;
    LinePoller poller(lines, [&] { return clock; });
    struct Step {
        LineState lines;
        std::vector<std::pair<Contact, bool>> expected;
    };
    const Step steps[] = {
        {{false, false}, {}},
        {{true, false}, {{Contact::Dit, true}}},
        {{true, false, true, true}, {}},  // DCD and RI are not wired
        {{true, true}, {{Contact::Dah, true}}},
        {{false, false}, {{Contact::Dit, false}, {Contact::Dah, false}}},
        {{false, true}, {{Contact::Dah, true}}},
    };
    for (const Step& s : steps) {
        shared->state = s.lines;
        std::vector<ContactChange> changes;
        EXPECT_TRUE(poller.poll(changes));
        ASSERT_EQ(changes.size(), s.expected.size());
        for (std::size_t i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].contact, s.expected[i].first);
            EXPECT_EQ(changes[i].closed, s.expected[i].second);
            EXPECT_EQ(changes[i].frame, clock);
        }
        clock += 22;
    }
    shared->present = false;
    std::vector<ContactChange> changes;
    EXPECT_FALSE(poller.poll(changes));
    EXPECT_NE(poller.error().find("stopped answering"), std::string::npos);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].contact, Contact::Dah);
    EXPECT_FALSE(changes[0].closed);
}

// Polled every millisecond, the key reads the clock (the mixer's, under its
// lock) only when a contact changes.
TEST(SerialKey, TheClockIsReadOnlyForAChange)
{
    auto shared = std::make_shared<FakeLines::Shared>();
    FakeLines lines(shared);
    ASSERT_EQ(lines.open("ttyFAKE0"), "");
    int reads = 0;
    LinePoller poller(lines, [&] { return std::int64_t(++reads); });
    std::vector<ContactChange> changes;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(poller.poll(changes));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(reads, 0);
    shared->state = {true, true};
    ASSERT_TRUE(poller.poll(changes));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(reads, 1) << "one reading for both contacts";
    EXPECT_EQ(changes[0].frame, changes[1].frame);
}

// Polled on its own thread: a closure reaches the sink; the port vanishing
// mid-sitting ends polling with a message and lets the key up.
TEST(SerialKey, PortThatVanishesEndsPollingWithAMessage)
{
    auto shared = std::make_shared<FakeLines::Shared>();
    Received received;
    std::atomic<std::int64_t> clock{0};
    SerialKey key(std::make_unique<FakeLines>(shared), [&] { return clock.load(); },
                  [&](const ContactChange& c) {
                      std::lock_guard lock(received.mutex);
                      received.changes.push_back(c);
                  });
    QSignalSpy lost(&key, &SerialKey::lost);
    ASSERT_EQ(key.start("ttyFAKE0"), "");
    EXPECT_TRUE(key.running());
    clock = 5000;
    {
        std::lock_guard lock(shared->mutex);
        shared->state.dsr = true;
    }
    ASSERT_TRUE(waitFor([&] { return received.size() >= 1; }));
    EXPECT_EQ(received.at(0).contact, Contact::Dit);
    EXPECT_TRUE(received.at(0).closed);
    EXPECT_EQ(received.at(0).frame, 5000);
    {
        std::lock_guard lock(shared->mutex);
        shared->present = false;
    }
    ASSERT_TRUE(waitFor([&] { return lost.count() == 1; }));
    EXPECT_NE(lost.at(0).at(0).toString().indexOf("stopped answering"), -1);
    EXPECT_FALSE(key.running());
    ASSERT_EQ(received.size(), 2u);
    EXPECT_FALSE(received.at(1).closed);
    // No more reads once it has gone.
    int reads = 0;
    {
        std::lock_guard lock(shared->mutex);
        reads = shared->reads;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    QCoreApplication::processEvents();
    std::lock_guard lock(shared->mutex);
    EXPECT_EQ(shared->reads, reads);
}

TEST(SerialKey, OpenFailureIsReportedAndNothingPolls)
{
    auto shared = std::make_shared<FakeLines::Shared>();
    shared->openError = "The serial port ttyFAKE0 is in use by another program.";
    SerialKey key(std::make_unique<FakeLines>(shared), [] { return 0; }, nullptr);
    EXPECT_EQ(key.start("ttyFAKE0").toStdString(), shared->openError);
    EXPECT_FALSE(key.running());
}

// The real port: a missing device says so; no permission names the group the
// user must join, read from the device itself.
TEST(SerialKey, OpenFailuresSayWhy)
{
    const std::string missing = makeSerialLines()->open("ttyNoSuchPort9");
    EXPECT_NE(missing.find("not present"), std::string::npos) << missing;

    QTemporaryDir dir;
    const std::string device = dir.filePath("ttyUSB7").toStdString();
    std::ofstream(device).put('x');
    struct group* dialout = ::getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    ASSERT_EQ(::chown(device.c_str(), static_cast<uid_t>(-1), dialout->gr_gid), 0);
    EXPECT_EQ(deviceGroup(device), "dialout");
    const std::string denied = openFailureText(OpenFailure::NoPermission, "ttyUSB7", device);
    EXPECT_NE(denied.find("\"dialout\""), std::string::npos) << denied;
    EXPECT_NE(denied.find("usermod -aG dialout"), std::string::npos) << denied;
    EXPECT_EQ(deviceGroup(dir.filePath("nothing").toStdString()), "");
    EXPECT_NE(openFailureText(OpenFailure::Busy, "ttyUSB7", device).find("in use"), std::string::npos);
    // Listing the ports present works with none at all.
    for (const PortInfo& p : availablePorts())
        EXPECT_FALSE(p.name.empty());
}

// A pseudo-terminal opens like a serial port but has no modem lines: it is
// refused at the start and says why, instead of seeming to vanish at once.
TEST(SerialKey, DeviceWithoutModemLinesSaysSo)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string device = ::ptsname(master);
    SerialKey key(makeSerialLines(), [] { return 0; }, nullptr);
    QSignalSpy lost(&key, &SerialKey::lost);
    const std::string error = key.start(QString::fromStdString(device)).toStdString();
    EXPECT_NE(error.find("has no modem lines"), std::string::npos) << error;
    EXPECT_NE(error.find(device), std::string::npos) << error;
    EXPECT_EQ(error.find("unplugged"), std::string::npos) << error;
    EXPECT_FALSE(key.running());
    QCoreApplication::processEvents();
    EXPECT_EQ(lost.count(), 0);
    ::close(master);
}
