/*
 * Renders either the main window's text or its chosen set to an audio file, in a dialog that also
 * holds the format, the set length and the spoken-answer choices. planNow_ supplies an ExportPlan
 * with the text, the set and the render settings; it is asked on construction, on each show while
 * idle, and again at the start of every export. Choices are read from the settings file once and
 * written back on hide and before each export. The rendering runs on worker_: it reports progress
 * and its result back to this object with queued calls, is given cancel_ to stop on, and is joined
 * in onFinished or in the destructor.
 */
#include "practice/ExportAudioWindow.h"

#include "widgets/WindowPlacement.h"
#include "morse/Timing.h"
#include "settings/SettingsFile.h"
#include "widgets/AccessibleResult.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace ditmora::ui {

namespace {

// Anything quicker than this shows no progress bar at all.
constexpr int kProgressDelayMs = 500;

// Creates a widget from the given constructor arguments and sets its object name and its
// accessible name in one step.
template <typename W, typename... Args>
W* named(const char* name, const QString& accessible, Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    w->setAccessibleName(accessible);
    return w;
}

// Whole minutes and seconds of `frames` samples, with the seconds cut off and zero-padded: 125 s
// gives "2:05", and 59.9 s gives "0:59".
QString durationText(std::int64_t frames)
{
    const std::int64_t s = frames / morse::kSampleRateHz;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

ExportAudioWindow::ExportAudioWindow(std::function<ExportPlan()> planNow, const QString& settingsFile,
                                     QWidget* parent)
    : QDialog(parent), planNow_(std::move(planNow)), settingsFile_(settingsFile), showProgress_(new QTimer(this))
{
    setObjectName("ExportAudioWindow");
    setWindowTitle(tr("Export audio"));
    setAccessibleName(tr("Export audio"));

    auto* what = new QGroupBox(tr("What to export"), this);
    RadioExportText = named<QRadioButton>("RadioExportText", tr("Export the text"), tr("The &text"));
    RadioExportSet = named<QRadioButton>("RadioExportSet", tr("Export the set"), tr("The &set"));
    labelText_ = new QLabel(this);
    labelSet_ = new QLabel(this);
    for (QLabel* label : {labelText_, labelSet_}) {
        label->setTextFormat(Qt::PlainText);  // the text is the user's
        label->setWordWrap(true);
        label->setIndent(24);
    }
    SpinExportMinutes = named<QDoubleSpinBox>("SpinExportMinutes", tr("Length of the set in minutes"));
    SpinExportMinutes->setRange(ExportChoices::kMinMinutes, ExportChoices::kMaxMinutes);
    SpinExportMinutes->setDecimals(1);
    SpinExportMinutes->setValue(10);
    SpinExportMinutes->setSuffix(tr(" min"));
    auto* minutesLabel = new QLabel(tr("&Length of an endless set:"), this);
    minutesLabel->setBuddy(SpinExportMinutes);
    auto* whatLayout = new QGridLayout(what);
    whatLayout->addWidget(RadioExportText, 0, 0, 1, 2);
    whatLayout->addWidget(labelText_, 1, 0, 1, 2);
    whatLayout->addWidget(RadioExportSet, 2, 0, 1, 2);
    whatLayout->addWidget(labelSet_, 3, 0, 1, 2);
    whatLayout->addWidget(minutesLabel, 4, 0);
    whatLayout->addWidget(SpinExportMinutes, 4, 1);

    auto* answers = new QGroupBox(tr("Spoken answers"), this);
    ChkSpeakAnswers = named<QCheckBox>("ChkSpeakAnswers", tr("Say each item after it is played"),
                                       tr("Say each &item after it"));
    SpinAnswerPause = named<QDoubleSpinBox>("SpinAnswerPause", tr("Pause before the spoken answer in seconds"));
    SpinAnswerPause->setRange(0, ExportChoices::kMaxAnswerPause);
    SpinAnswerPause->setDecimals(1);
    SpinAnswerPause->setValue(1.0);
    SpinAnswerPause->setSuffix(tr(" s"));
    auto* answersLayout = new QFormLayout(answers);
    answersLayout->addRow(ChkSpeakAnswers);
    answersLayout->addRow(tr("&Pause before it:"), SpinAnswerPause);

    ComboExportFormat = named<QComboBox>("ComboExportFormat", tr("Audio file format"));
    for (render::AudioFormat f : render::availableFormats())
        ComboExportFormat->addItem(render::descriptionOf(f), int(f));
    auto* formatLabel = new QLabel(tr("&Format:"), this);
    formatLabel->setBuddy(ComboExportFormat);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(formatLabel);
    formatRow->addWidget(ComboExportFormat, 1);

    ProgressExport = named<QProgressBar>("ProgressExport", tr("Export progress"));
    ProgressExport->setRange(0, 1000);
    BtnCancelExport = named<QPushButton>("BtnCancelExport", tr("Cancel the export"), tr("&Cancel"));
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(ProgressExport, 1);
    progressRow->addWidget(BtnCancelExport);

    LabelExportStatus = named<QLabel>("LabelExportStatus", tr("Export status"));
    markResultArea(LabelExportStatus, tr("Export status"));
    LabelExportStatus->setTextFormat(Qt::PlainText);
    LabelExportStatus->setWordWrap(true);

    BtnExport = named<QPushButton>("BtnExport", tr("Choose a file and export"), tr("&Export..."));
    BtnExport->setDefault(true);
    BtnCloseExport = named<QPushButton>("BtnCloseExport", tr("Close the window"), tr("Cl&ose"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(BtnExport, QDialogButtonBox::AcceptRole);
    buttons->addButton(BtnCloseExport, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addWidget(answers);
    layout->addLayout(formatRow);
    layout->addLayout(progressRow);
    layout->addWidget(LabelExportStatus);
    layout->addWidget(buttons);

    // The row keeps its room while hidden, so the window does not jump when it shows.
    for (QWidget* w : {static_cast<QWidget*>(ProgressExport), static_cast<QWidget*>(BtnCancelExport)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        w->hide();
    }
    // Single-shot, started by exportTo. Its handler shows the bar only if the export is still busy
    // after the delay, so a quick export never shows it.
    showProgress_->setSingleShot(true);

    // Loaded before the signals are connected, so setting the check box does not call
    // updateControls before refreshPlan has filled plan_.
    loadChoices();

    connect(RadioExportText, &QRadioButton::toggled, this, &ExportAudioWindow::updateControls);
    connect(ChkSpeakAnswers, &QCheckBox::toggled, this, &ExportAudioWindow::updateControls);
    connect(BtnExport, &QPushButton::clicked, this, &ExportAudioWindow::chooseFileAndExport);
    connect(BtnCancelExport, &QPushButton::clicked, this, &ExportAudioWindow::cancel);
    connect(BtnCloseExport, &QPushButton::clicked, this, &QDialog::close);
    connect(showProgress_, &QTimer::timeout, this, [this] {
        if (!busy())
            return;
        ProgressExport->show();
        BtnCancelExport->show();
    });
    refreshPlan();
    app::fitToScreen(*this, sizeHint());
}

// Asks a running render to stop and then waits for it, so that the worker does not run past this
// object.
ExportAudioWindow::~ExportAudioWindow()
{
    cancel_ = true;
    joinWorker();
}

void ExportAudioWindow::showEvent(QShowEvent* event)
{
    // The main window's settings as they are when the window is opened again.
    if (!busy())
        refreshPlan();
    QDialog::showEvent(event);
}

// The worker is not joined here; onFinished joins it when its result arrives.
void ExportAudioWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window while it exports is a Cancel.
    cancel();
    QDialog::closeEvent(event);
}

// Choices are saved whenever the window hides, whether through Close or otherwise.
void ExportAudioWindow::hideEvent(QHideEvent* event)
{
    saveChoices();
    QDialog::hideEvent(event);
}

// A stored format that is not in the list leaves the combo at its current entry.
void ExportAudioWindow::loadChoices()
{
    choices_ = readExportChoices(settings::SettingsFile(settingsFile_).read());
    if (const int at = ComboExportFormat->findData(int(choices_.format)); at >= 0)
        ComboExportFormat->setCurrentIndex(at);
    SpinExportMinutes->setValue(choices_.minutes);
    ChkSpeakAnswers->setChecked(choices_.speakAnswers);
    SpinAnswerPause->setValue(choices_.answerPauseSeconds);
}

// With no formats listed, currentData would name no format, so the stored format is kept.
void ExportAudioWindow::saveChoices()
{
    if (ComboExportFormat->count() > 0)
        choices_.format = render::AudioFormat(ComboExportFormat->currentData().toInt());
    choices_.minutes = SpinExportMinutes->value();
    choices_.speakAnswers = ChkSpeakAnswers->isChecked();
    choices_.answerPauseSeconds = SpinAnswerPause->value();
    settings::SettingsFile(settingsFile_).update([this](settings::IniFile& ini) { writeExportChoices(ini, choices_); });
}

// Radio choice: the text when there is text and either there is no set or the set is not picked;
// otherwise the set, if there is one. With neither, nothing is checked, and updateControls
// disables Export.
void ExportAudioWindow::refreshPlan()
{
    plan_ = planNow_();
    labelText_->setText(plan_.hasText ? plan_.text.text : tr("(the text box is empty)"));
    labelSet_->setText(plan_.hasSet ? plan_.setName : tr("(no set chosen)"));
    RadioExportText->setEnabled(plan_.hasText);
    RadioExportSet->setEnabled(plan_.hasSet);
    if (plan_.hasText && (!plan_.hasSet || !RadioExportSet->isChecked()))
        RadioExportText->setChecked(true);
    else if (plan_.hasSet)
        RadioExportSet->setChecked(true);
    updateControls();
}

// The minutes matter only for an endless set. Every choice is locked while busy(), and each radio
// button also needs its source.
void ExportAudioWindow::updateControls()
{
    const bool running = busy();
    const bool setChosen = RadioExportSet->isChecked();
    SpinExportMinutes->setEnabled(!running && setChosen && plan_.set.endless());
    SpinAnswerPause->setEnabled(!running && ChkSpeakAnswers->isChecked());
    BtnExport->setEnabled(!running && (plan_.hasText || plan_.hasSet) && ComboExportFormat->count() > 0);
    for (QWidget* w : std::initializer_list<QWidget*>{RadioExportText, RadioExportSet, ChkSpeakAnswers,
                                                      ComboExportFormat})
        w->setEnabled(!running && (w != RadioExportText || plan_.hasText) && (w != RadioExportSet || plan_.hasSet));
}

// The suggested path uses the last export's folder if it still exists, otherwise the user's music
// folder, and the last name or "morse", with the chosen format's extension. That format's filter
// is listed first, so the dialog starts on it.
void ExportAudioWindow::chooseFileAndExport()
{
    if (busy())
        return;
    const auto chosen = render::AudioFormat(ComboExportFormat->currentData().toInt());
    const QString folder = !choices_.folder.isEmpty() && QFileInfo(choices_.folder).isDir()
                               ? choices_.folder
                               : QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    const QString name = choices_.fileName.isEmpty() ? QStringLiteral("morse") : choices_.fileName;
    const QString suggested = QDir(folder).filePath(name + QLatin1Char('.') + render::extensionOf(chosen));
    QStringList filters;
    filters << QStringLiteral("%1 (*.%2)").arg(render::descriptionOf(chosen), render::extensionOf(chosen));
    for (render::AudioFormat f : render::availableFormats())
        if (f != chosen)
            filters << QStringLiteral("%1 (*.%2)").arg(render::descriptionOf(f), render::extensionOf(f));
    QString path = QFileDialog::getSaveFileName(this, tr("Export audio"), suggested, filters.join(";;"));
    if (path.isEmpty())
        return;
    // A name without a known extension gets the chosen format's.
    if (!render::formatForPath(path))
        path += QLatin1Char('.') + render::extensionOf(chosen);
    exportTo(path);
}

void ExportAudioWindow::exportTo(const QString& path)
{
    // Checks the path itself, so an unknown or unavailable extension is reported in the status
    // label and nothing is exported.
    if (busy())
        return;
    const std::optional<render::AudioFormat> format = render::formatForPath(path);
    if (!format || !render::formatAvailable(*format)) {
        LabelExportStatus->setText(tr("%1: the file name must end in one of the offered formats' extensions").arg(path));
        return;
    }
    // The next export starts from this one's folder, name and format.
    const QFileInfo target(path);
    choices_.folder = target.absolutePath();
    choices_.fileName = target.completeBaseName();
    // The format follows the file's extension, even when it differs from the combo.
    if (const int at = ComboExportFormat->findData(int(*format)); at >= 0)
        ComboExportFormat->setCurrentIndex(at);
    saveChoices();

    // The plan is read again so the export uses the main window's state at this moment; this can
    // also change which radio button is checked.
    refreshPlan();
    render::RenderSource source = RadioExportSet->isChecked() ? plan_.set : plan_.text;
    source.asSet = RadioExportSet->isChecked();
    // Minutes to seconds: 2.5 becomes 150. The value is set for a text too, but updateControls
    // keeps the box disabled unless an endless set is chosen.
    source.seconds = SpinExportMinutes->value() * 60.0;
    render::RenderSettings settings = plan_.settings;
    settings.speakAnswers = ChkSpeakAnswers->isChecked();
    // Seconds to whole milliseconds, truncated: 1.5 s gives 1500.
    settings.answerPauseMs = int(SpinAnswerPause->value() * 1000);
    // Spoken answers for a text force word-by-word rendering of it.
    if (settings.speakAnswers && source.kind == render::RenderSource::Kind::Text)
        source.wordByWord = true;

    cancel_ = false;
    ProgressExport->setValue(0);
    LabelExportStatus->setText(tr("Exporting to %1 ...").arg(QDir::toNativeSeparators(path)));
    // Source, settings and path are captured by value, so the thread does not read the widgets.
    // Progress and the result reach the widgets only through queued calls that run on this
    // object's thread.
    worker_ = std::thread([this, source, settings, path, format = *format] {
        const render::RenderResult result = render::renderToFile(
            source, settings, path, format, &cancel_, [this](double fraction, std::int64_t) {
                QMetaObject::invokeMethod(this, [this, fraction] { onProgress(fraction); }, Qt::QueuedConnection);
            });
        QMetaObject::invokeMethod(this, [this, result, path] { onFinished(result, path); }, Qt::QueuedConnection);
    });
    showProgress_->start(kProgressDelayMs);
    updateControls();
}

void ExportAudioWindow::cancel()
{
    // Only sets the flag the render was given; the dialog is updated when onFinished arrives.
    if (busy())
        cancel_ = true;
}

void ExportAudioWindow::onProgress(double fraction)
{
    // Runs on the GUI thread through the queued call; a fraction of 0.25 becomes 250 on the 0 to
    // 1000 range.
    ProgressExport->setValue(int(fraction * 1000));
}

void ExportAudioWindow::joinWorker()
{
    if (worker_.joinable())
        worker_.join();
}

void ExportAudioWindow::onFinished(const render::RenderResult& result, const QString& path)
{
    // Joined first so that worker_ is no longer joinable, because assigning a new std::thread to a
    // joinable one calls std::terminate.
    joinWorker();
    showProgress_->stop();
    ProgressExport->hide();
    BtnCancelExport->hide();
    switch (result.status) {
    case render::RenderResult::Status::Done:
        LabelExportStatus->setText(
            tr("Wrote %1 (%2).").arg(QDir::toNativeSeparators(path), durationText(result.frames)));
        break;
    case render::RenderResult::Status::Cancelled:
        LabelExportStatus->setText(tr("Cancelled; no file was written."));
        break;
    case render::RenderResult::Status::Failed:
        LabelExportStatus->setText(tr("Not exported: %1").arg(result.error));
        break;
    }
    updateControls();
    emit exportFinished(result, path);
}

}  // namespace ditmora::ui
