#pragma once

// parec through a private sound server: what the server played, sample by sample.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace ditmora::bench {

// A mark of a recorded tone: from the first sample at or above `threshold` after
// at least `quietFrames` below it, to one past the last loud sample before such
// a stretch of quiet.
struct Mark {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

inline std::vector<Mark> marksIn(const std::vector<std::int16_t>& pcm, int threshold, int quietFrames)
{
    std::vector<Mark> out;
    std::int64_t quiet = quietFrames;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        if (std::abs(int(pcm[i])) >= threshold) {
            if (quiet >= quietFrames)
                out.push_back({std::int64_t(i), std::int64_t(i) + 1});
            out.back().end = std::int64_t(i) + 1;
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return out;
}

using SteadyClock = std::chrono::steady_clock;
using SteadyTime = SteadyClock::time_point;

// parec on the server's default monitor: what the sound server played, with the
// time each piece of it was read.
class ServerRecording {
public:
    // latencyMs: how small the pieces parec asks for are. Small pieces keep the
    // server's sink running at low latency, as a sound card does; 0 leaves parec's
    // default, which lets an idle null sink behave as it would without it.
    bool start(int latencyMs = 2)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string latency = "--latency-msec=" + std::to_string(latencyMs);
        std::vector<const char*> argv = {"parec", "--raw", "--rate=22050", "--channels=1", "--format=s16le",
                                         "-d", "@DEFAULT_MONITOR@"};
        if (latencyMs > 0)
            argv.push_back(latency.c_str());
        argv.push_back(nullptr);
        const int rc = posix_spawnp(&pid_, "parec", &actions, nullptr, const_cast<char**>(argv.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            return false;
        }
        fd_ = fds[0];
        reader_ = std::thread([this] { read(); });
        return true;
    }

    ~ServerRecording()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable())
            reader_.join();
        if (fd_ >= 0)
            close(fd_);
    }

    std::vector<std::int16_t> samples() const
    {
        std::lock_guard lock(mutex_);
        return samples_;
    }

    // When sample `index` reached the recorder: a few milliseconds after the
    // server played it (parec asks for 2 ms pieces), never before.
    SteadyTime timeOf(std::int64_t index) const
    {
        std::lock_guard lock(mutex_);
        const auto it = std::upper_bound(reads_.begin(), reads_.end(), index,
                                         [](std::int64_t i, const auto& read) { return i < read.first; });
        return it == reads_.end() ? SteadyTime{} : it->second;
    }

    // When sample `index` was played: the time the piece holding it arrived, less
    // the samples after it in that piece (for recordings in large pieces).
    SteadyTime playedAt(std::int64_t index) const
    {
        std::lock_guard lock(mutex_);
        const auto it = std::upper_bound(reads_.begin(), reads_.end(), index,
                                         [](std::int64_t i, const auto& read) { return i < read.first; });
        if (it == reads_.end())
            return SteadyTime{};
        const auto after = std::chrono::nanoseconds((it->first - index) * 1'000'000'000LL / 22050);
        return it->second - after;
    }

private:
    void read()
    {
        std::int16_t buffer[64];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                return;
            const SteadyTime now = SteadyClock::now();
            std::lock_guard lock(mutex_);
            samples_.insert(samples_.end(), buffer, buffer + n / 2);
            reads_.emplace_back(std::int64_t(samples_.size()), now);
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    std::vector<std::pair<std::int64_t, SteadyTime>> reads_;  // samples read so far, when
};

}  // namespace ditmora::bench
