#pragma once

#include "render/AudioFormat.h"
#include "render/RenderJob.h"
#include "render/ExportAudioWindowSettings.h"
#include "practice/ExportPlan.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <thread>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace ditmora::ui {

// "Export audio...": renders what "Play text" or "Play set" would play, with the
// main window's settings at the moment of the export, into an audio file. The
// render runs on a thread of its own; the window stays responsive, shows a
// progress bar with Cancel for anything that takes longer than half a second,
// and a cancelled or failed export leaves no file behind.
class ExportAudioWindow : public QDialog {
    Q_OBJECT
public:
    // planNow: reads what the main window would play, each time it is asked.
    // settingsFile: where the window keeps its choices (empty: nowhere).
    explicit ExportAudioWindow(std::function<ExportPlan()> planNow, const QString& settingsFile = QString(),
                               QWidget* parent = nullptr);
    ~ExportAudioWindow() override;

    // Asks for a file name, then exports.
    void chooseFileAndExport();
    // Exports to `path`, the format chosen by its extension. Returns at once;
    // exportFinished() tells the outcome.
    void exportTo(const QString& path);
    void cancel();
    bool busy() const { return worker_.joinable(); }
    // What the main window had to play at the last look (an export looks again first).
    const ExportPlan& plan() const { return plan_; }
    // What the window keeps between runs.
    const ExportChoices& choices() const { return choices_; }

    QRadioButton* RadioExportText = nullptr;
    QRadioButton* RadioExportSet = nullptr;
    QDoubleSpinBox* SpinExportMinutes = nullptr;
    QCheckBox* ChkSpeakAnswers = nullptr;
    QDoubleSpinBox* SpinAnswerPause = nullptr;
    QComboBox* ComboExportFormat = nullptr;
    QPushButton* BtnExport = nullptr;
    QProgressBar* ProgressExport = nullptr;
    QPushButton* BtnCancelExport = nullptr;
    QLabel* LabelExportStatus = nullptr;
    QPushButton* BtnCloseExport = nullptr;

signals:
    void exportFinished(const render::RenderResult& result, const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refreshPlan();
    void updateControls();
    void onProgress(double fraction);
    void onFinished(const render::RenderResult& result, const QString& path);
    void joinWorker();
    void loadChoices();
    void saveChoices();

    std::function<ExportPlan()> planNow_;
    QString settingsFile_;
    ExportChoices choices_;  // the folder and file name; the rest lives in the controls
    ExportPlan plan_;
    QLabel* labelText_ = nullptr;
    QLabel* labelSet_ = nullptr;
    QTimer* showProgress_ = nullptr;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
};

}  // namespace ditmora::ui
