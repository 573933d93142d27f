#include "stats/HistoryReaderThread.h"

#include "stats/HistoryReader.h"

#include <QMetaObject>

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ditmora::stats {

FiguresReading::FiguresReading(Done done, QObject* parent) : QObject(parent), done_(std::move(done)) {}

FiguresReading::~FiguresReading()
{
    for (Job& job : jobs_)
        job.cancel->store(true);
    for (Job& job : jobs_)
        job.thread.join();
}

void FiguresReading::joinFinished()
{
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (it->finished->load()) {
            it->thread.join();
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
}

void FiguresReading::start(const QString& path, const HistoryFilter& filter, std::function<void()> first)
{
    joinFinished();
    for (Job& job : jobs_)
        job.cancel->store(true);
    const int generation = ++generation_;
    busy_ = true;
    Job job;
    job.cancel = std::make_shared<std::atomic<bool>>(false);
    job.finished = std::make_shared<std::atomic<bool>>(false);
    job.thread = std::thread([this, path, filter, first = std::move(first), cancel = job.cancel,
                              finished = job.finished, generation] {
        if (first)
            first();
        auto result = std::make_shared<Result>();
        QString error;
        result->ok = readFigures(path, filter, &result->figures, &error, 250, cancel.get());
        result->problem = error;
        const bool cancelled = cancel->load();
        if (!cancelled) {
            // Delivered through the event loop; dropped if the reading (and its
            // window) is gone by then. The destructor joins this thread, so
            // `this` outlives every use here.
            QMetaObject::invokeMethod(this, [this, result, generation] {
                if (generation != generation_)
                    return;
                busy_ = false;
                done_(*result);
            }, Qt::QueuedConnection);
        }
#ifdef __GLIBC__
        // What a large history took while it was read goes back to the system
        // now, not when the heap happens to shrink (after the figures are on
        // their way: the window need not wait for it).
        malloc_trim(0);
#endif
        finished->store(true);
    });
    jobs_.push_back(std::move(job));
}

}  // namespace ditmora::stats
