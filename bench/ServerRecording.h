#pragma once

// parec on the sound server's default monitor, for the benchmarks that judge
// timing by what a private PulseAudio server really played
// (scripts/bench-pulse.sh).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace ditmora::bench {

// parec on the server's default monitor: what the sound server played, with the
// time each piece of it was read.
class ServerRecording {
public:
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const char* argv[] = {"parec", "--raw", "--rate=22050", "--channels=1", "--format=s16le",
                              "--latency-msec=2", "-d", "@DEFAULT_MONITOR@", nullptr};
        const int rc = posix_spawnp(&pid_, "parec", &actions, nullptr, const_cast<char**>(argv), environ);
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
    std::chrono::steady_clock::time_point timeOf(std::int64_t index) const
    {
        std::lock_guard lock(mutex_);
        const auto it = std::upper_bound(reads_.begin(), reads_.end(), index,
                                         [](std::int64_t i, const auto& read) { return i < read.first; });
        return it == reads_.end() ? std::chrono::steady_clock::time_point{} : it->second;
    }

private:
    void read()
    {
        std::int16_t buffer[64];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                return;
            const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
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
    std::vector<std::pair<std::int64_t, std::chrono::steady_clock::time_point>> reads_;  // samples read so far, when
};

}  // namespace ditmora::bench
