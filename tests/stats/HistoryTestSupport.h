#pragma once

// Histories built by hand for the store's and the figures' tests.
#include "stats/HistoryTypes.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ditmora::test {

inline stats::JudgedItem judged(const QString& sent, const QString& received, int answerMs = 800, bool retry = false)
{
    stats::JudgedItem item;
    item.atMs = 1'700'000'000'000 + answerMs;
    item.sent = sent;
    item.received = received;
    item.verdict = received.isEmpty() ? stats::Verdict::Timeout
        : received == sent            ? stats::Verdict::Correct
                                      : stats::Verdict::Wrong;
    item.answerMs = answerMs;
    item.retry = retry;
    return item;
}

inline stats::SittingInfo sitting(stats::SittingKind kind = stats::SittingKind::SelfTest, qint64 startMs = 1'700'000'000'000)
{
    stats::SittingInfo info;
    info.kind = kind;
    info.startMs = startMs;
    info.endMs = startMs + 60'000;
    info.wpm = 20;
    info.set = QStringLiteral("Random: Letters");
    return info;
}

// Rows of one sitting from (sent, received) pairs.
inline std::vector<stats::HistoryRow> rowsOf(std::initializer_list<std::pair<const char*, const char*>> answers,
                                             qint64 sittingId = 1, stats::SittingInfo info = sitting())
{
    std::vector<stats::HistoryRow> rows;
    for (const auto& [sent, received] : answers)
        rows.push_back({sittingId, info, judged(QString::fromUtf8(sent), QString::fromUtf8(received))});
    return rows;
}

// Runs `work` on a connection of the test's own to `path` (SQLite's defaults:
// a rollback journal unless the file says otherwise).
inline void withConnection(const QString& path, const std::function<void(QSqlDatabase&)>& work,
                           const QString& options = {})
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test-own-connection");
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        if (db.open())
            work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase("test-own-connection");
}

// While it lives, the calling thread (and every thread it starts) works
// without the capabilities that let root ignore a file's mode: as root, a 0444
// file is then as read-only as it is for any user, and a file the program makes
// gets the mode it would get for them. Without root there is nothing to drop.
class WithoutFileRights {
public:
    WithoutFileRights()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutFileRights()
    {
        if (dropped_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    WithoutFileRights(const WithoutFileRights&) = delete;
    WithoutFileRights& operator=(const WithoutFileRights&) = delete;

    // False only when the capabilities could not even be read.
    bool active() const { return dropped_ || ::geteuid() != 0; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

}  // namespace ditmora::test
