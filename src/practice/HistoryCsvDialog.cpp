/*
 * Runs a CSV export or import of the answer history on a detached thread, while a window-modal
 * progress dialog shows how far it has got and offers Cancel. runWithProgress creates the Progress
 * block that the work's thread writes and the dialog's timer reads. It posts the work's outcome
 * back to the application's thread, where the dialog is deleted and `done` is called, unless the
 * dialog is already gone. exportCsvWithProgress and importCsvWithProgress supply the work itself
 * and turn its outcome counts into the sentence handed to `done`.
 */
#include "practice/HistoryCsvDialog.h"

#include "stats/HistoryCsvExport.h"
#include "stats/HistoryStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <memory>
#include <thread>

namespace ditmora::stats {

namespace {

// The progress window of one transfer; the work's thread reports to it
// through the shared progress, read four times a second.
void runWithProgress(QWidget* parent, const QString& label, bool inBytes,
                     std::function<bool(HistoryStore::Progress&, QString*)> work, CsvDone done)
{
    // Shared because the dialog's timer and slots and the detached thread each hold a copy, and
    // either side may end first.
    auto progress = std::make_shared<HistoryStore::Progress>();
    // The range 0..1000 gives steps of a tenth of a percent; the timer scales done/total onto it.
    auto* dialog = new QProgressDialog(label, QObject::tr("Cancel"), 0, 1000, parent);
    dialog->setObjectName("ProgressHistoryCsv");
    dialog->setAccessibleName(label);
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog only appears if the work is still running after 300 ms, so a short transfer shows
    // no window at all.
    dialog->setMinimumDuration(300);
    // Reaching 1000 neither closes nor resets the dialog, and closing it does not delete it: only
    // the queued finish below deletes it, so the QPointer stays valid until the outcome is
    // handled.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* timer = new QTimer(dialog);
    QObject::connect(timer, &QTimer::timeout, dialog, [dialog, progress, inBytes] {
        const qint64 total = progress->total.load();
        const qint64 doneSoFar = progress->done.load();
        // With no total yet, the bar is left alone; this also avoids dividing by zero. Example: 3
        // of 8 done gives 3*1000/8 = 375. The min keeps a done count above the total at 1000.
        if (total > 0)
            dialog->setValue(int(std::min<qint64>(1000, doneSoFar * 1000 / total)));
        // In bytes the label keeps its first wording; only a count of answers is shown in words.
        if (!inBytes && total > 0)
            dialog->setLabelText(QObject::tr("%1 of %2 answers").arg(doneSoFar).arg(total));
    });
    timer->start(250);
    // Cancel only sets the shared flag; the work receives the flag through the Progress it is
    // handed, and the dialog stays until the work returns.
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [progress] { progress->cancel = true; });
    // Closing the window cancels the work; its answer then goes nowhere.
    QObject::connect(dialog, &QObject::destroyed, [progress] { progress->cancel = true; });
    // The guard becomes null once the dialog is deleted, which the queued call below checks before
    // doing anything.
    QPointer<QProgressDialog> guard(dialog);
    // The thread is detached and owns its copies of the progress, the work and `done`, so nothing
    // it uses is freed with the dialog.
    std::thread([progress, work = std::move(work), done = std::move(done), guard] {
        QString message;
        const bool ok = work(*progress, &message);
        // The dialog may be gone: the answer is judged on the window's thread.
        QMetaObject::invokeMethod(
            qApp,
            [guard, ok, message, done] {
                // The dialog was destroyed before the work ended, so `done` is never called for
                // this transfer.
                if (!guard)
                    return;
                guard->deleteLater();
                done(ok, message);
            },
            Qt::QueuedConnection);
    }).detach();
}

}  // namespace

// Clamps each count to INT_MAX because tr()'s %n takes an int. With alreadyKept 0, only the first
// sentence is returned.
QString importSummary(qint64 added, qint64 alreadyKept)
{
    QString text = QObject::tr("%n answer(s) imported.", nullptr, int(std::min<qint64>(added, INT_MAX)));
    if (alreadyKept > 0)
        text += QLatin1Char(' ')
            + QObject::tr("%n answer(s) of the file were in the history already and were left out.", nullptr,
                          int(std::min<qint64>(alreadyKept, INT_MAX)));
    return text;
}

void exportCsvWithProgress(QWidget* parent, HistoryStore& store, const QString& csvPath, CsvDone done)
{
    // The path is read here, on the caller's thread; the work then reads the file at that path
    // rather than the store.
    const QString historyPath = store.path();
    HistoryStore* s = &store;
    runWithProgress(
        parent, QObject::tr("Exporting the answers..."), false,
        [s, historyPath, csvPath](HistoryStore::Progress& progress, QString* error) {
            s->flush(5000);  // what was recorded until now goes into the export
            ExportOutcome outcome;
            // On failure, `error` keeps exportHistoryCsv's own message. On success, the same
            // out-parameter is reused to carry the summary sentence.
            if (!exportHistoryCsv(historyPath, csvPath, error, &outcome, &progress))
                return false;
            *error = QObject::tr("%n answer(s) exported.", nullptr, int(std::min<qint64>(outcome.written, INT_MAX)));
            if (outcome.leftOut > 0)
                *error += QLatin1Char(' ')
                    + QObject::tr("%n answer(s) with impossible times or speeds (from a damaged or edited file) "
                                  "were left out.",
                                  nullptr, int(std::min<qint64>(outcome.leftOut, INT_MAX)));
            return true;
        },
        std::move(done));
}

void importCsvWithProgress(QWidget* parent, HistoryStore& store, const QString& csvPath, CsvDone done)
{
    HistoryStore* s = &store;
    runWithProgress(
        parent, QObject::tr("Importing answers..."), true,
        [s, csvPath](HistoryStore::Progress& progress, QString* error) {
            HistoryStore::ImportOutcome outcome;
            // A failed import's message is wrapped with the file's name; a successful one is
            // replaced by importSummary's sentence.
            if (!s->importCsv(csvPath, error, &outcome, &progress)) {
                *error = QObject::tr("Nothing was imported from %1.\n%2").arg(csvPath, *error);
                return false;
            }
            *error = importSummary(outcome.added, outcome.alreadyKept);
            return true;
        },
        std::move(done));
}

}  // namespace ditmora::stats
