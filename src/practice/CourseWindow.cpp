/*
 * Builds the Koch course window and runs a session from start to judgement. Settings are read from
 * the settings file into the controls, and every control change is taken back into the settings
 * and saved. Start plans the lesson's text and hands it to the session player. The copy field
 * opens for typing only after the introduction has been heard. When the sound completes, a grace
 * period keeps the copy open and is extended by typing, until the timer, Enter, Check or Escape
 * judges it. Judging compares the heard groups with the copy, shows the accuracy, the most-missed
 * characters and the next-lesson offer, and emits the result. The showing_ flag keeps control
 * updates made by the code itself from being taken back as the learner's edits.
 */
#include "practice/CourseWindow.h"

#include "widgets/WindowPlacement.h"
#include "audio/AudioEngine.h"
#include "course/JudgedText.h"
#include "course/LessonIntro.h"
#include "course/SessionPlayer.h"
#include "practice/SpeedControls.h"
#include "player/SpokenSentence.h"
#include "settings/SettingsFile.h"
#include "widgets/AccessibleResult.h"
#include "widgets/Contrast.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace ditmora::course {

namespace {

// Puts one space between characters, so "KMU" becomes "K M U"; an empty string stays empty. Each
// byte is taken as a Latin-1 character.
QString spaced(const std::string& characters)
{
    QString out;
    for (const char ch : characters) {
        if (!out.isEmpty())
            out += ' ';
        out += QChar::fromLatin1(ch);
    }
    return out;
}

// Rounds to the nearest whole second and shows minutes with two-digit seconds: 89.6 s rounds to 90
// and is shown as "1:30".
QString minutesText(double seconds)
{
    const int s = static_cast<int>(seconds + 0.5);
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Alt+N is kept in one place because it must be given to the next-lesson button again after every
// caption change.
QKeySequence nextLessonKey()
{
    return QKeySequence(Qt::ALT | Qt::Key_N);
}

}  // namespace

CourseWindow::CourseWindow(Environment environment, QWidget* parent)
    : QWidget(parent, Qt::Window), env_(std::move(environment))
{
    setObjectName("CourseWindow");
    setWindowTitle(tr("Koch course"));
    setAccessibleName(tr("Koch course"));
    // The first session's groups are seeded from the steady clock; setSeed replaces this seed.
    seed_ = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());

    settings_ = readCourseSettings(settings::SettingsFile(env_.settingsFile).read());

    player_ = new SessionPlayer(*env_.engine, this);
    progressTimer_ = new QTimer(this);
    // While the player runs, the progress label is refreshed four times a second.
    progressTimer_->setInterval(250);
    connect(progressTimer_, &QTimer::timeout, this, &CourseWindow::showProgress);
    connect(player_, &SessionPlayer::finished, this, &CourseWindow::sessionEnded);
    connect(player_, &SessionPlayer::copyOpened, this, &CourseWindow::copyOpened);
    graceTimer_ = new QTimer(this);
    graceTimer_->setSingleShot(true);
    // Typing in the copy moves graceEnds_ later while this single-shot timer runs. So on timeout
    // the remaining time is checked first and the timer restarted for it, and the copy is judged
    // only once the end has passed. The extra millisecond stops a restart from firing just short
    // of the end.
    connect(graceTimer_, &QTimer::timeout, this, [this] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(graceEnds_ -
                                                                                std::chrono::steady_clock::now());
        if (left.count() > 0)
            graceTimer_->start(int(left.count()) + 1);
        else
            checkCopy();
    });

    buildControls();
    showSettings();
    // The window opens idle: Start is enabled, Stop and Check are disabled, and the copy field is
    // read-only.
    setRunning(false);
    // orderProblem is filled when reading the settings file, if the own order stored there could
    // not be used.
    if (!settings_.orderProblem.empty())
        showNotice(tr("Your own order in the settings file was not used: %1 The course uses LCWO's order.")
                       .arg(QString::fromStdString(settings_.orderProblem)));
    app::fitToScreen(*this, sizeHint());
}

CourseWindow::~CourseWindow() = default;

void CourseWindow::buildControls()
{
    auto* root = new QVBoxLayout(this);
    auto* settingsRow = new QHBoxLayout;
    root->addLayout(settingsRow);
    settingsRow->addWidget(buildLessonBox(), 1);
    // The notice goes into the root layout under the settings row; the sound box still joins that
    // row, beside the lesson box.
    LabelCourseNotice = new QLabel(this);
    LabelCourseNotice->setObjectName("LabelCourseNotice");
    ui::markResultArea(LabelCourseNotice, tr("Course notice"));
    LabelCourseNotice->setTextFormat(Qt::PlainText);  // quotes the settings file
    LabelCourseNotice->setWordWrap(true);
    LabelCourseNotice->hide();
    root->addWidget(LabelCourseNotice);
    settingsRow->addWidget(buildSoundBox(), 1);
    buildSessionControls(*root);
    // connectControls refers to every control, so it runs only after all of them have been built.
    connectControls();
}

QGroupBox* CourseWindow::buildLessonBox()
{
    auto* lessonBox = new QGroupBox(tr("Lesson"), this);
    auto* lessonForm = new QFormLayout(lessonBox);
    // Its range is set from the lesson count in showSettings and takeControls.
    SpinLesson = new QSpinBox(lessonBox);
    SpinLesson->setObjectName("SpinLesson");
    SpinLesson->setAccessibleName(tr("Lesson number"));
    LabelLessonCharacters = new QLabel(lessonBox);
    LabelLessonCharacters->setObjectName("LabelLessonCharacters");
    ui::markResultArea(LabelLessonCharacters, tr("Characters of the lesson"));
    LabelLessonCharacters->setTextFormat(Qt::PlainText);
    LabelLessonCharacters->setWordWrap(true);
    auto* lessonRow = new QHBoxLayout;
    lessonRow->addWidget(SpinLesson);
    lessonRow->addWidget(LabelLessonCharacters, 1);
    // A row that holds a layout gets no buddy of its own: the label is made here.
    auto* lessonLabel = new QLabel(tr("&Lesson:"), lessonBox);
    lessonLabel->setBuddy(SpinLesson);
    lessonForm->addRow(lessonLabel, lessonRow);

    ComboOrder = new QComboBox(lessonBox);
    ComboOrder->setObjectName("ComboOrder");
    ComboOrder->setAccessibleName(tr("Order of the characters"));
    // The item indexes match OrderKind, because showSettings and takeControls cast between the
    // two; showLesson tests index 2 as the own order.
    ComboOrder->addItem(tr("LCWO (K M U R E S ...)"));
    ComboOrder->addItem(tr("Second (K M R S U A ...)"));
    ComboOrder->addItem(tr("My own"));
    lessonForm->addRow(tr("&Order:"), ComboOrder);
    EditOwnOrder = new QLineEdit(lessonBox);
    EditOwnOrder->setObjectName("EditOwnOrder");
    EditOwnOrder->setAccessibleName(tr("Own order of the characters"));
    EditOwnOrder->setPlaceholderText(tr("e.g. K M R S U A P T L O"));
    lessonForm->addRow(tr("O&wn order:"), EditOwnOrder);
    return lessonBox;
}

QGroupBox* CourseWindow::buildSoundBox()
{
    auto* speedBox = new QGroupBox(tr("Sound"), this);
    auto* speedForm = new QFormLayout(speedBox);
    SpinCharacterWpm = new QSpinBox(speedBox);
    SpinCharacterWpm->setObjectName("SpinCharacterWpm");
    SpinCharacterWpm->setAccessibleName(tr("Character speed in words per minute"));
    SpinCharacterWpm->setRange(int(morse::kStandardMinWpm), int(morse::kStandardMaxWpm));
    SpinCharacterWpm->setSuffix(tr(" WPM"));
    speedForm->addRow(tr("&Character speed:"), SpinCharacterWpm);
    SpinEffectiveWpm = new QSpinBox(speedBox);
    SpinEffectiveWpm->setObjectName("SpinEffectiveWpm");
    SpinEffectiveWpm->setAccessibleName(tr("Effective speed in words per minute"));
    // showSettings and takeControls lower this maximum to the character speed, so the effective
    // speed cannot exceed the character speed.
    SpinEffectiveWpm->setRange(int(morse::kStandardMinWpm), int(morse::kStandardMaxWpm));
    SpinEffectiveWpm->setSuffix(tr(" WPM"));
    speedForm->addRow(tr("&Effective speed:"), SpinEffectiveWpm);
    ComboSpacing = makeSpacingCombo(speedBox);
    speedForm->addRow(tr("S&pacing:"), ComboSpacing);
    SpinRiseMs = makeRiseSpin(speedBox);
    speedForm->addRow(tr("&Rise time:"), SpinRiseMs);
    SpinMinutes = new QDoubleSpinBox(speedBox);
    SpinMinutes->setObjectName("SpinMinutes");
    SpinMinutes->setAccessibleName(tr("Session length in minutes"));
    SpinMinutes->setRange(CourseSettings::kMinMinutes, CourseSettings::kMaxMinutes);
    SpinMinutes->setDecimals(1);
    SpinMinutes->setSingleStep(0.5);
    SpinMinutes->setSuffix(tr(" min"));
    speedForm->addRow(tr("Sess&ion length:"), SpinMinutes);
    ComboGroupLength = new QComboBox(speedBox);
    ComboGroupLength->setObjectName("ComboGroupLength");
    ComboGroupLength->setAccessibleName(tr("Characters per group"));
    // The item data carry the group length. The random entry holds GroupLength::kRandom, which
    // takeControls stores in groups.fixed just as it stores a fixed length.
    ComboGroupLength->addItem(tr("Random (2 to 7)"), GroupLength::kRandom);
    for (int n = GroupLength::kMinFixed; n <= GroupLength::kMaxFixed; ++n)
        ComboGroupLength->addItem(QString::number(n), n);
    speedForm->addRow(tr("&Group length:"), ComboGroupLength);
    ChkVoice = new QCheckBox(tr("&Voice: say the new character's name"), speedBox);
    ChkVoice->setObjectName("ChkVoice");
    ChkVoice->setAccessibleName(tr("Say the new character's name"));
    speedForm->addRow(ChkVoice);
    ChkAutoAdvance = new QCheckBox(tr("&Advance automatically at 90 %"), speedBox);
    ChkAutoAdvance->setObjectName("ChkAutoAdvance");
    ChkAutoAdvance->setAccessibleName(tr("Go to the next lesson automatically at 90 percent"));
    speedForm->addRow(ChkAutoAdvance);
    return speedBox;
}

void CourseWindow::buildSessionControls(QVBoxLayout& root)
{
    auto* buttons = new QHBoxLayout;
    BtnStart = new QPushButton(tr("&Start"), this);
    BtnStart->setObjectName("BtnStart");
    BtnStart->setAccessibleName(tr("Start a session"));
    BtnStop = new QPushButton(tr("S&top"), this);
    BtnStop->setObjectName("BtnStop");
    BtnStop->setAccessibleName(tr("Stop the session and judge the copy"));
    BtnCheck = new QPushButton(tr("Chec&k"), this);
    BtnCheck->setObjectName("BtnCheck");
    BtnCheck->setAccessibleName(tr("Judge the copy now"));
    BtnCheck->setToolTip(tr("After the last sound: judge the copy now (Enter in the copy field does the same)"));
    LabelProgress = new QLabel(this);
    LabelProgress->setObjectName("LabelProgress");
    ui::markResultArea(LabelProgress, tr("Session progress"));
    LabelProgress->setTextFormat(Qt::PlainText);
    LabelProgress->setWordWrap(true);
    buttons->addWidget(BtnStart);
    buttons->addWidget(BtnStop);
    buttons->addWidget(BtnCheck);
    buttons->addWidget(LabelProgress, 1);
    root.addLayout(buttons);

    auto* copyLabel = new QLabel(tr("Cop&y what you hear:"), this);
    EditCopy = new QPlainTextEdit(this);
    EditCopy->setObjectName("EditCopy");
    EditCopy->setAccessibleName(tr("Copy of what is heard"));
    // Tab moves the focus instead of typing a tab into the copy.
    EditCopy->setTabChangesFocus(true);
    QFont mono = EditCopy->font();
    mono.setFamily("monospace");
    mono.setStyleHint(QFont::TypeWriter);
    EditCopy->setFont(mono);
    EditCopy->setMinimumHeight(70);
    // The filter catches Enter while the copy is being finished (see eventFilter).
    EditCopy->installEventFilter(this);
    copyLabel->setBuddy(EditCopy);
    root.addWidget(copyLabel);
    root.addWidget(EditCopy, 1);

    TextResult = new QTextEdit(this);
    TextResult->setObjectName("TextResult");
    TextResult->setAccessibleName(tr("Sent text over the copy, mistakes underlined"));
    TextResult->setReadOnly(true);
    TextResult->setFont(mono);
    TextResult->setMinimumHeight(70);
    // Lines are broken between groups here, so that the typed row stays under
    // the sent row; the editor must not break them again.
    TextResult->setLineWrapMode(QTextEdit::NoWrap);
    // A resize of the viewport breaks the judged text again to the new width, through eventFilter.
    TextResult->viewport()->installEventFilter(this);
    root.addWidget(TextResult, 1);
    LabelAccuracy = new QLabel(this);
    LabelAccuracy->setObjectName("LabelAccuracy");
    ui::markResultArea(LabelAccuracy, tr("Accuracy of the copy"));
    LabelAccuracy->setTextFormat(Qt::PlainText);
    LabelTrouble = new QLabel(this);
    LabelTrouble->setObjectName("LabelTrouble");
    ui::markResultArea(LabelTrouble, tr("Characters missed most"));
    LabelTrouble->setTextFormat(Qt::PlainText);
    BtnNextLesson = new QPushButton(this);
    BtnNextLesson->setObjectName("BtnNextLesson");
    BtnNextLesson->setAccessibleName(tr("Go to the next lesson"));
    BtnNextLesson->setShortcut(nextLessonKey());
    // The button stays hidden until a judged session earns the next lesson.
    BtnNextLesson->hide();
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(LabelAccuracy);
    resultRow->addWidget(LabelTrouble, 1);
    resultRow->addWidget(BtnNextLesson);
    root.addLayout(resultRow);
}

void CourseWindow::connectControls()
{
    // Every settings control feeds takeControls, which reads all of the controls at once; the
    // signals caused by showSettings are ignored there through showing_.
    for (QSpinBox* spin : {SpinLesson, SpinCharacterWpm, SpinEffectiveWpm})
        connect(spin, &QSpinBox::valueChanged, this, &CourseWindow::takeControls);
    for (QDoubleSpinBox* spin : {SpinRiseMs, SpinMinutes})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &CourseWindow::takeControls);
    for (QComboBox* combo : {ComboOrder, ComboSpacing, ComboGroupLength})
        connect(combo, &QComboBox::currentIndexChanged, this, &CourseWindow::takeControls);
    for (QCheckBox* check : {ChkVoice, ChkAutoAdvance})
        connect(check, &QCheckBox::toggled, this, &CourseWindow::takeControls);
    // The own order is taken when editing finishes (Enter, or the focus leaving the field), not on
    // each keystroke.
    connect(EditOwnOrder, &QLineEdit::editingFinished, this, &CourseWindow::takeOwnOrder);
    connect(BtnStart, &QPushButton::clicked, this, &CourseWindow::startSession);
    // Escape stops a running session, as it stops what the main window plays.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        // In the grace period the player has stopped sounding, but the session is still open:
        // Escape then judges the copy through stopSession.
        if (player_->playing() || finishing_)
            stopSession();
    });
    connect(BtnStop, &QPushButton::clicked, this, &CourseWindow::stopSession);
    connect(BtnCheck, &QPushButton::clicked, this, &CourseWindow::checkCopy);
    connect(EditCopy, &QPlainTextEdit::textChanged, this, [this] {
        // The learner is still writing: the copy stays open a while longer.
        if (finishing_)
            graceEnds_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFinishGraceMs);
    });
    connect(BtnNextLesson, &QPushButton::clicked, this, [this] {
        // Raising the lesson fires takeControls through valueChanged, which takes the new lesson
        // and saves it.
        SpinLesson->setValue(SpinLesson->value() + 1);
        BtnNextLesson->hide();
    });
}

void CourseWindow::showSettings()
{
    // While showing_ is set, the valueChanged signals caused here do not run takeControls on
    // controls that are only partly filled.
    showing_ = true;
    const CourseSettings& s = settings_;
    ComboOrder->setCurrentIndex(static_cast<int>(s.order));
    EditOwnOrder->setText(QString::fromStdString(s.ownOrder));
    // The range covers at least one lesson, so it stays valid even for an order that yields no
    // lessons.
    SpinLesson->setRange(1, std::max(s.koch().lessonCount(), 1));
    SpinLesson->setValue(s.lesson);
    SpinCharacterWpm->setValue(int(s.speed.characterWpm));
    // The maximum is set before the value, so the effective speed is clamped to at most the
    // character speed.
    SpinEffectiveWpm->setMaximum(int(s.speed.characterWpm));
    SpinEffectiveWpm->setValue(int(s.speed.effectiveWpm));
    ComboSpacing->setCurrentIndex(s.speed.spacing == morse::Spacing::Wordsworth ? 1 : 0);
    SpinRiseMs->setValue(s.riseMs);
    SpinMinutes->setValue(s.minutes);
    // findData returns -1 for a length that is not in the list, and max then falls back to the
    // first item, Random.
    ComboGroupLength->setCurrentIndex(std::max(ComboGroupLength->findData(s.groups.fixed), 0));
    ChkVoice->setChecked(s.voice);
    ChkAutoAdvance->setChecked(s.autoAdvance);
    showing_ = false;
    showLesson();
}

void CourseWindow::showLesson()
{
    const KochOrder koch = settings_.koch();
    LabelLessonCharacters->setText(tr("%1 of %2: %3")
                                       .arg(settings_.lesson)
                                       .arg(koch.lessonCount())
                                       .arg(spaced(koch.lessonCharacters(settings_.lesson))));
    // The own-order field is enabled when the own order is in use or only chosen in the combo, so
    // it can be filled in before the order is accepted.
    EditOwnOrder->setEnabled(settings_.order == OrderKind::Own || ComboOrder->currentIndex() == 2);
}

void CourseWindow::takeControls()
{
    // Signals fired while showSettings fills the controls end here.
    if (showing_)
        return;
    CourseSettings& s = settings_;
    const auto chosen = static_cast<OrderKind>(ComboOrder->currentIndex());
    // When the own order is chosen but cannot be parsed, s.order keeps its old value, while all
    // the other controls are still taken.
    if (chosen == OrderKind::Own && !parseOwnOrder(EditOwnOrder->text().toStdString()).error.empty()) {
        // Not taken until the own order is usable; the field says what is wrong.
        EditOwnOrder->setEnabled(true);
        EditOwnOrder->setFocus();
    } else {
        s.order = chosen;
    }
    s.speed.characterWpm = SpinCharacterWpm->value();
    SpinEffectiveWpm->setMaximum(SpinCharacterWpm->value());
    // min keeps the stored effective speed at or below the character speed, even if the spin box
    // still holds a higher value.
    s.speed.effectiveWpm = std::min(SpinEffectiveWpm->value(), SpinCharacterWpm->value());
    s.speed.spacing = ComboSpacing->currentIndex() == 1 ? morse::Spacing::Wordsworth : morse::Spacing::Farnsworth;
    s.riseMs = SpinRiseMs->value();
    s.minutes = SpinMinutes->value();
    s.groups.fixed = ComboGroupLength->currentData().toInt();
    s.voice = ChkVoice->isChecked();
    s.autoAdvance = ChkAutoAdvance->isChecked();
    // The lesson count depends on the order just taken. The range is set under showing_, so that
    // clamping the spin box does not run takeControls again, and the stored lesson is clamped here
    // instead: a lesson of 12 under an order of 8 lessons becomes 8.
    const int lessons = std::max(s.koch().lessonCount(), 1);
    showing_ = true;
    SpinLesson->setRange(1, lessons);
    showing_ = false;
    s.lesson = std::clamp(SpinLesson->value(), 1, lessons);
    showLesson();
    // Each taken change is written to the settings file at once.
    save();
}

void CourseWindow::takeOwnOrder()
{
    const std::string typed = EditOwnOrder->text().toStdString();
    // Nothing has changed, so there is nothing to parse or save.
    if (typed == settings_.ownOrder && settings_.order == OrderKind::Own)
        return;
    const ParsedOrder parsed = parseOwnOrder(typed);
    if (!parsed.error.empty()) {
        // The warning appears only when the own order is chosen or something was typed; an empty
        // field with another order chosen gives no message.
        if (ComboOrder->currentIndex() == static_cast<int>(OrderKind::Own) || !typed.empty()) {
            QMessageBox box(QMessageBox::Warning, tr("Own order"), QString::fromStdString(parsed.error),
                            QMessageBox::Ok, this);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
        return;
    }
    // The text is stored before takeControls, which parses the field again and can now switch the
    // order to the own one.
    settings_.ownOrder = typed;
    takeControls();
}

void CourseWindow::save()
{
    settings::SettingsFile(env_.settingsFile).update(
        [this](settings::IniFile& ini) { writeCourseSettings(ini, settings_); });
}

void CourseWindow::setRunning(bool running)
{
    BtnStart->setEnabled(!running);
    BtnStop->setEnabled(running);
    // Check is enabled only in the grace period after the last sound.
    BtnCheck->setEnabled(running && finishing_);
    for (QWidget* w : std::initializer_list<QWidget*>{SpinLesson, ComboOrder, EditOwnOrder, SpinCharacterWpm,
                                                       SpinEffectiveWpm, ComboSpacing, SpinRiseMs, SpinMinutes,
                                                       ComboGroupLength, ChkVoice, ChkAutoAdvance})
        w->setEnabled(!running);
    // The lesson label and the own-order field's enabled state follow the settings again once the
    // controls are unlocked.
    if (!running)
        showLesson();
    // startSession makes the field read-only again right after this call, until the introduction
    // has been heard.
    EditCopy->setReadOnly(!running);
}

void CourseWindow::startSession()
{
    // A second Start while a session plays is ignored.
    if (player_->playing())
        return;
    // The main window plays on the same sound; without a mainPlaying function this check is
    // skipped.
    if (env_.mainPlaying && env_.mainPlaying()) {
        QMessageBox box(QMessageBox::Information, tr("Koch course"),
                        tr("The main window is playing. Stop it first, then start the session."),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    SessionPlan plan;
    plan.speed = morse::clampSpeed(settings_.speed);
    // Without a pitch source, the tone is 600 Hz.
    plan.synth.frequency = env_.pitch ? env_.pitch() : 600;
    plan.synth.riseMs = settings_.riseMs;
    plan.synth.sampleRate = audio::kSampleRate;
    LessonChoice choice;
    choice.lesson = settings_.lesson;
    choice.length = settings_.groups;
    // The post-increment gives every session a new seed; a value from setSeed is used by the next
    // session.
    choice.seed = seed_++;
    choice.sayNames = settings_.voice;
    // The session length counts the groups; the introduction comes on top.
    choice.seconds = sessionSeconds_ > 0.0 ? sessionSeconds_ : settings_.minutes * 60.0;
    const LessonText text =
        planLesson(settings_.koch(), choice, plan.speed, [this](GroupGenerator& generator, const std::string& chars) {
            if (env_.weakWeights)
                if (const auto factor = env_.weakWeights(chars))
                    generator.weightBy(factor);
        });
    plan.intro = text.intro;
    plan.spokenName = text.spokenName;
    plan.groups = text.groups;
    plannedGroups_ = plan.groups;

    EditCopy->clear();
    TextResult->clear();
    shownHtml_.clear();
    LabelAccuracy->clear();
    LabelTrouble->clear();
    BtnNextLesson->hide();
    // The start time uses the system clock, because it goes into the result, unlike the steady
    // clock used for the grace timing.
    started_ = std::chrono::system_clock::now();
    setRunning(true);
    // The introduction is for listening: the field takes the copy once it has
    // been heard (copyOpened).
    EditCopy->setReadOnly(true);
    EditCopy->setFocus();
    player_->start(plan);
    // The timer also runs showProgress, which ends the session if the main window starts playing.
    progressTimer_->start();
    showProgress();
}

void CourseWindow::stopSession()
{
    // In the grace period the sound has already ended, so stopping means judging the copy now;
    // otherwise the player is stopped.
    if (finishing_)
        checkCopy();
    else
        player_->stop();
}

void CourseWindow::copyOpened()
{
    // If the session has already ended, a late signal does not open the copy.
    if (player_->playing())
        EditCopy->setReadOnly(false);
    showProgress();
}

void CourseWindow::checkCopy()
{
    // It acts only in the grace period, so a second call from the timer, Enter, Check, Escape or
    // closing the window does nothing.
    if (!finishing_)
        return;
    // finishing_ is cleared before setRunning, so Check is disabled along with the rest of the
    // running state.
    finishing_ = false;
    graceTimer_->stop();
    progressTimer_->stop();
    setRunning(false);
    LabelProgress->clear();
    // The copy is judged on the groups actually heard, and the session counts as completed.
    judgeAndShow(player_->heardGroups(), EditCopy->toPlainText(), true);
}

void CourseWindow::showNotice(const QString& text)
{
    LabelCourseNotice->setText(text);
    LabelCourseNotice->setVisible(!text.isEmpty());
}

void CourseWindow::showProgress()
{
    if (player_->playing() && env_.mainPlaying && env_.mainPlaying()) {
        // The main window started a playback on the same sound: the session ends
        // and is judged on what was heard, leaving the main window's sound alone.
        player_->yieldToOther();
        LabelProgress->setText(tr("The session ended: the main window started playing."));
        return;
    }
    if (finishing_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(graceEnds_ -
                                                                                std::chrono::steady_clock::now());
        // The time left is rounded up to whole seconds and never goes below 0: 4001 ms shows 5,
        // and 0 ms or less shows 0.
        const int seconds = int(std::max<std::int64_t>(0, (left.count() + 999) / 1000));
        LabelProgress->setText(tr("Sound ended: finish your copy, then Enter or Check (judged in %1 s).").arg(seconds));
        return;
    }
    if (!player_->playing()) {
        LabelProgress->clear();
        return;
    }
    // For example "0:12 of 2:00", with both times rounded to whole seconds.
    const QString times = tr("%1 of %2").arg(minutesText(player_->heardSeconds()), minutesText(player_->totalSeconds()));
    // Until the copy opens, the introduction plays the lesson's new characters; the message
    // switches to the singular for a single character.
    if (!player_->copyOpen()) {
        const std::string fresh = settings_.koch().newCharacters(settings_.lesson);
        const QString listen = fresh.size() == 1
            ? tr("Listen only: the new character %1, five times. Copy the groups that follow.")
            : tr("Listen only: the new characters %1, five times each. Copy the groups that follow.");
        LabelProgress->setText(times + QStringLiteral(". ") + listen.arg(spaced(fresh)));
        return;
    }
    LabelProgress->setText(times);
}

void CourseWindow::sessionEnded(bool completed)
{
    if (completed) {
        // The last sound has just stopped; the learner is still writing it.
        finishing_ = true;
        graceEnds_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFinishGraceMs);
        graceTimer_->start(kFinishGraceMs);
        // The window stays in the running state, so Stop and Check work and the settings stay
        // locked; with finishing_ now set, Check is enabled.
        setRunning(true);
        EditCopy->setReadOnly(false);
        showProgress();
        return;
    }
    // A session stopped or ended early is judged at once on what was heard and marked as not
    // completed.
    progressTimer_->stop();
    setRunning(false);
    LabelProgress->clear();
    judgeAndShow(player_->heardGroups(), EditCopy->toPlainText(), completed);
}

void CourseWindow::showJudgedText()
{
    if (!lastResult_)
        return;
    // Whole columns of the monospace font that fit the field's width.
    const QFontMetrics metrics(TextResult->font());
    // The document margin counts on both sides, plus 2 px.
    const int margin = 2 * int(TextResult->document()->documentMargin()) + 2;
    // Measured over many characters: one character's advance is rounded.
    const double advance = std::max(metrics.horizontalAdvance(QString(100, QLatin1Char('M'))) / 100.0, 1.0);
    // For example, a viewport of 410 px with a margin of 10 px and an advance of 8 px gives 50
    // columns; the width is never fewer than 8 columns.
    const int width = std::max(int((TextResult->viewport()->width() - margin) / advance), 8);
    // With a high-contrast desktop, the fault colours come from the desktop.
    const FaultColours colours = ui::highContrastDesktop() ? FaultColours::Desktop : FaultColours::Own;
    const QString html = judgedTextHtml(lastResult_->judgement, std::size_t(width), colours);
    // setHtml runs only when the broken text has actually changed, so a resize that leaves the
    // columns the same does nothing.
    if (html != shownHtml_) {
        shownHtml_ = html;
        TextResult->setHtml(html);
    }
}

void CourseWindow::judgeAndShow(const std::string& sent, const QString& copy, bool completed)
{
    CourseResult result;
    result.started = started_;
    result.ended = std::chrono::system_clock::now();
    result.lesson = settings_.lesson;
    const KochOrder koch = settings_.koch();
    result.lessonCharacters = koch.lessonCharacters(settings_.lesson);
    result.newCharacters = koch.newCharacters(settings_.lesson);
    result.speed = morse::clampSpeed(settings_.speed);
    result.sent = sent;
    // The copy is compared in code points, so a character outside the BMP counts as a single
    // character.
    const QList<uint> ucs = copy.toUcs4();
    result.copy.assign(ucs.begin(), ucs.end());
    result.completed = completed;
    // Each byte of the sent text becomes one code point.
    std::u32string sent32(sent.begin(), sent.end());
    result.judgement = judgeCopy(sent32, result.copy);
    const Judgement& j = result.judgement;

    // With nothing sent, the accuracy line says so and no next lesson is offered.
    if (j.characters.empty()) {
        LabelAccuracy->setText(tr("Nothing was sent yet to judge."));
    } else {
        LabelAccuracy->setText(tr("%1 %: %2 of %3 copied%4")
                                   .arg(QString::number(j.accuracy, 'f', 1))
                                   .arg(j.copied)
                                   .arg(j.characters.size())
                                   .arg(j.extra ? tr(", %1 extra").arg(j.extra) : QString()));
    }
    QStringList trouble;
    // Up to five characters, each shown as "K (3 of 10)": missed 3 times out of 10 sent.
    for (const Trouble& t : mostMissed(j, 5))
        trouble << tr("%1 (%2 of %3)").arg(QString::fromUcs4(&t.character, 1)).arg(t.misses).arg(t.sent);
    LabelTrouble->setText(trouble.isEmpty() ? QString() : tr("Missed most: %1").arg(trouble.join(", ")));

    const int next = settings_.lesson + 1;
    BtnNextLesson->hide();
    // The next lesson is offered only when something was sent, the accuracy earns it and a next
    // lesson exists.
    if (!j.characters.empty() && advanceEarned(j.accuracy) && next <= koch.lessonCount()) {
        const QString adds = spaced(koch.newCharacters(next));
        if (settings_.autoAdvance) {
            // Setting the spin box runs takeControls, which saves the new lesson; the trouble line
            // is then replaced by the advance message.
            SpinLesson->setValue(next);
            LabelTrouble->setText(tr("Lesson %1 adds %2: it is chosen for the next session.").arg(next).arg(adds));
        } else {
            BtnNextLesson->setText(tr("Lesson %1 adds %2").arg(next).arg(adds));
            // setText replaces a button's shortcut with the caption's mnemonic
            // (none here): Alt+N is given back each time.
            BtnNextLesson->setShortcut(nextLessonKey());
            BtnNextLesson->show();
        }
    }
    // The result is stored before drawing, because showJudgedText reads lastResult_; this also
    // happens before the signal, so listeners that read lastResult() see this session.
    lastResult_ = result;
    showJudgedText();
    emit sessionJudged(result);
}

bool CourseWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter judges the copy only in the grace period; at other times it types a new line into the
    // copy.
    if (watched == EditCopy && event->type() == QEvent::KeyPress && finishing_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            checkCopy();
            // The key is consumed, so no line break is added to the copy that was just judged.
            return true;
        }
    }
    // Resizes matter only once a judged text is shown.
    if (watched == TextResult->viewport() && event->type() == QEvent::Resize && !shownHtml_.isEmpty())
        showJudgedText();
    return QWidget::eventFilter(watched, event);
}

void CourseWindow::closeEvent(QCloseEvent* event)
{
    // A copy being finished is judged and kept, not thrown away.
    checkCopy();
    // Any session still playing is stopped when the window closes.
    player_->stop();
    // The settings are saved once more on close.
    save();
    QWidget::closeEvent(event);
}

}  // namespace ditmora::course
