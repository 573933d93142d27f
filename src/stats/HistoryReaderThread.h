#pragma once

#include "stats/HistoryFigures.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace ditmora::stats {

// Reads the statistics' figures on a thread of its own, so the window never
// waits on a large or locked history. A newer read cancels an older one; the
// figures arrive on the GUI thread, and only those of the newest read.
class FiguresReading : public QObject {
public:
    struct Result {
        bool ok = false;
        HistoryFigures figures;
        QString problem;  // why nothing (or not everything) could be read
    };
    using Done = std::function<void(Result&)>;

    FiguresReading(Done done, QObject* parent = nullptr);
    // Cancels what is under way and waits for it.
    ~FiguresReading() override;

    // `first` runs on the reading thread before the file is read (writing out
    // the answers still queued).
    void start(const QString& path, const HistoryFilter& filter, std::function<void()> first = {});
    bool busy() const { return busy_; }

private:
    struct Job {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> cancel;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void joinFinished();

    Done done_;
    std::vector<Job> jobs_;
    int generation_ = 0;
    bool busy_ = false;
};

}  // namespace ditmora::stats
