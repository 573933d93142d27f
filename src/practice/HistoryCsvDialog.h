#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ditmora::stats {

class HistoryStore;

// Export and import of the history as CSV from a window: the work runs on a
// thread of its own (an import on the store's writer), the window shows its
// progress with a Cancel button and stays responsive, and `done` is called on
// the window's thread with the outcome in plain words. Nothing is called if
// `parent` is closed first (the work is then cancelled).
using CsvDone = std::function<void(bool ok, const QString& message)>;
void exportCsvWithProgress(QWidget* parent, HistoryStore& store, const QString& csvPath, CsvDone done);
void importCsvWithProgress(QWidget* parent, HistoryStore& store, const QString& csvPath, CsvDone done);

// The words of a finished import, shown to the user.
QString importSummary(qint64 added, qint64 alreadyKept);

}  // namespace ditmora::stats
