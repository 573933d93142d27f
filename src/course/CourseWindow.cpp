/*
 * Runs Koch-course sessions in a window. The course settings are loaded into the controls, and
 * each edit goes back into settings_ and the settings file. A session plays random groups built
 * from the chosen lesson. While it plays, the controls are locked and the copy field takes typing.
 * When the player reports the end, the heard groups are judged against the copy. The result is
 * shown as a sent row over a typed row with faults marked, and may lead to the next lesson. The
 * showing_ flag stops control updates made by code from being read back as edits.
 */
#include "course/CourseWindow.h"

#include "app/IniFile.h"
#include "app/WindowPlacement.h"
#include "audio/AudioEngine.h"
#include "course/LessonIntro.h"
#include "course/SessionPlayer.h"
#include "course/SpeedControls.h"
#include "player/SpokenSentence.h"
#include "ui/AccessibleResult.h"
#include "ui/Contrast.h"

#include <QCheckBox>
#include <QCloseEvent>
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

// Puts one space between characters so a lesson reads as separate letters: "KMU" becomes "K M U",
// and an empty string stays empty. Each byte is taken as Latin-1.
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

// Rounds to the nearest whole second and prints minutes and two-digit seconds: 89.6 s becomes 90
// s, shown as "1:30".
QString minutesText(double seconds)
{
    const int s = static_cast<int>(seconds + 0.5);
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Text colours that read on light and dark palettes alike. Each kind of fault
// also has a mark of its own, so that colour is never the only sign: a mistake
// is underlined, a missed character shows "_" in the copy, an extra one is
// struck through.
struct FaultLook {
    const char* colour;
    const char* decoration;
};
constexpr FaultLook kMistake{"#e0463c", "underline"};
constexpr FaultLook kMiss{"#d08a00", "none"};
constexpr FaultLook kExtra{"#8a6fd0", "line-through"};

// Wraps one already-escaped cell in a span that carries the look's decoration and, unless the
// desktop is high-contrast, its colour.
QString marked(const FaultLook& look, const QString& cell)
{
    // A high-contrast desktop keeps its own text colour; the mark stays.
    const QString colour = ui::highContrastDesktop() ? QString() : QStringLiteral("color:%1;").arg(look.colour);
    return QStringLiteral("<span style=\"%1text-decoration:%2\">%3</span>").arg(colour, look.decoration, cell);
}

}  // namespace

// Reads the settings, builds and fills the controls, then leaves the window idle with the copy
// field read-only.
CourseWindow::CourseWindow(Environment environment, QWidget* parent)
    : QWidget(parent, Qt::Window), env_(std::move(environment))
{
    setObjectName("CourseWindow");
    setWindowTitle(tr("Koch course"));
    setAccessibleName(tr("Koch course"));
    // Seeded from the clock so that each window starts a different run of groups; startSession
    // moves it on after each use.
    seed_ = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());

    // Without a settings file the ini stays empty, so every value falls back to its default.
    app::IniFile ini;
    if (!env_.settingsFile.isEmpty())
        ini.load(env_.settingsFile);
    settings_ = readCourseSettings(ini);

    // The player and the timer are children of the window and are deleted with it.
    player_ = new SessionPlayer(*env_.engine, this);
    progressTimer_ = new QTimer(this);
    // The progress label is refreshed four times a second while a session plays.
    progressTimer_->setInterval(250);
    connect(progressTimer_, &QTimer::timeout, this, &CourseWindow::showProgress);
    connect(player_, &SessionPlayer::finished, this, &CourseWindow::sessionEnded);

    // The controls must exist before showSettings fills them. buildControls already connects their
    // change signals, which is why showSettings raises showing_ while it writes them.
    buildControls();
    showSettings();
    setRunning(false);
    app::fitToScreen(*this, sizeHint());
}

CourseWindow::~CourseWindow() = default;

void CourseWindow::buildControls()
{
    auto* root = new QVBoxLayout(this);

    auto* lessonBox = new QGroupBox(tr("Lesson"), this);
    auto* lessonForm = new QFormLayout(lessonBox);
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
    ComboOrder->addItem(tr("LCWO (K M U R E S ...)"));
    ComboOrder->addItem(tr("Second (K M R S U A ...)"));
    ComboOrder->addItem(tr("My own"));
    lessonForm->addRow(tr("&Order:"), ComboOrder);
    EditOwnOrder = new QLineEdit(lessonBox);
    EditOwnOrder->setObjectName("EditOwnOrder");
    EditOwnOrder->setAccessibleName(tr("Own order of the characters"));
    EditOwnOrder->setPlaceholderText(tr("e.g. K M R S U A P T L O"));
    lessonForm->addRow(tr("O&wn order:"), EditOwnOrder);
    auto* settingsRow = new QHBoxLayout;
    settingsRow->addWidget(lessonBox, 1);
    root->addLayout(settingsRow);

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
    // Each item carries its length as data: 0 for random, then 1 to 10. takeControls stores that
    // data, not the index.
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
    settingsRow->addWidget(speedBox, 1);

    auto* buttons = new QHBoxLayout;
    BtnStart = new QPushButton(tr("&Start"), this);
    BtnStart->setObjectName("BtnStart");
    BtnStart->setAccessibleName(tr("Start a session"));
    BtnStop = new QPushButton(tr("S&top"), this);
    BtnStop->setObjectName("BtnStop");
    BtnStop->setAccessibleName(tr("Stop the session and judge the copy"));
    LabelProgress = new QLabel(this);
    LabelProgress->setObjectName("LabelProgress");
    ui::markResultArea(LabelProgress, tr("Session progress"));
    buttons->addWidget(BtnStart);
    buttons->addWidget(BtnStop);
    buttons->addWidget(LabelProgress, 1);
    root->addLayout(buttons);

    auto* copyLabel = new QLabel(tr("Cop&y what you hear:"), this);
    EditCopy = new QPlainTextEdit(this);
    EditCopy->setObjectName("EditCopy");
    EditCopy->setAccessibleName(tr("Copy of what is heard"));
    EditCopy->setTabChangesFocus(true);
    QFont mono = EditCopy->font();
    mono.setFamily("monospace");
    mono.setStyleHint(QFont::TypeWriter);
    EditCopy->setFont(mono);
    EditCopy->setMinimumHeight(70);
    copyLabel->setBuddy(EditCopy);
    root->addWidget(copyLabel);
    root->addWidget(EditCopy, 1);

    TextResult = new QTextEdit(this);
    TextResult->setObjectName("TextResult");
    TextResult->setAccessibleName(tr("Sent text over the copy, mistakes underlined"));
    TextResult->setReadOnly(true);
    TextResult->setFont(mono);
    TextResult->setMinimumHeight(70);
    root->addWidget(TextResult, 1);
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
    BtnNextLesson->setShortcut(QKeySequence(Qt::ALT | Qt::Key_N));
    BtnNextLesson->hide();
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(LabelAccuracy);
    resultRow->addWidget(LabelTrouble, 1);
    resultRow->addWidget(BtnNextLesson);
    root->addLayout(resultRow);

    // Every setting control writes back into settings_ and the file through takeControls. The
    // own-order field does so only when its editing is finished.
    for (QSpinBox* spin : {SpinLesson, SpinCharacterWpm, SpinEffectiveWpm})
        connect(spin, &QSpinBox::valueChanged, this, &CourseWindow::takeControls);
    for (QDoubleSpinBox* spin : {SpinRiseMs, SpinMinutes})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &CourseWindow::takeControls);
    for (QComboBox* combo : {ComboOrder, ComboSpacing, ComboGroupLength})
        connect(combo, &QComboBox::currentIndexChanged, this, &CourseWindow::takeControls);
    for (QCheckBox* check : {ChkVoice, ChkAutoAdvance})
        connect(check, &QCheckBox::toggled, this, &CourseWindow::takeControls);
    connect(EditOwnOrder, &QLineEdit::editingFinished, this, &CourseWindow::takeOwnOrder);
    connect(BtnStart, &QPushButton::clicked, this, &CourseWindow::startSession);
    // Escape stops a running session, as it stops what the main window plays.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Outside a session, Escape does nothing here.
    connect(escape, &QShortcut::activated, this, [this] {
        if (player_->playing())
            stopSession();
    });
    connect(BtnStop, &QPushButton::clicked, this, &CourseWindow::stopSession);
    // Raising the spin emits valueChanged, so takeControls stores and saves the new lesson and
    // clamps it to the order's lesson count.
    connect(BtnNextLesson, &QPushButton::clicked, this, [this] {
        SpinLesson->setValue(SpinLesson->value() + 1);
        BtnNextLesson->hide();
    });
}

// Copies settings_ into the controls with showing_ raised, so the change signals this causes do
// not run takeControls and overwrite settings_ half-way through.
void CourseWindow::showSettings()
{
    showing_ = true;
    const CourseSettings& s = settings_;
    // The combo index is the OrderKind value, so the three items must stay in the enum's order.
    ComboOrder->setCurrentIndex(static_cast<int>(s.order));
    EditOwnOrder->setText(QString::fromStdString(s.ownOrder));
    // The lesson range follows the chosen order's lesson count, and is never below 1, even for an
    // order with no lessons.
    SpinLesson->setRange(1, std::max(s.koch().lessonCount(), 1));
    SpinLesson->setValue(s.lesson);
    SpinCharacterWpm->setValue(int(s.speed.characterWpm));
    // The effective maximum is set before the value, so the effective speed can never exceed the
    // character speed: 20 WPM characters allow at most 20 WPM effective.
    SpinEffectiveWpm->setMaximum(int(s.speed.characterWpm));
    SpinEffectiveWpm->setValue(int(s.speed.effectiveWpm));
    // Index 1 stands for Wordsworth and any other index for Farnsworth, which is the same reading
    // takeControls uses.
    ComboSpacing->setCurrentIndex(s.speed.spacing == morse::Spacing::Wordsworth ? 1 : 0);
    SpinRiseMs->setValue(s.riseMs);
    SpinMinutes->setValue(s.minutes);
    // A group length with no matching item selects item 0, the random length.
    ComboGroupLength->setCurrentIndex(std::max(ComboGroupLength->findData(s.groups.fixed), 0));
    ChkVoice->setChecked(s.voice);
    ChkAutoAdvance->setChecked(s.autoAdvance);
    showing_ = false;
    showLesson();
}

// Fills the lesson line as "lesson of count: characters", with the characters spaced out.
void CourseWindow::showLesson()
{
    const KochOrder koch = settings_.koch();
    LabelLessonCharacters->setText(tr("%1 of %2: %3")
                                       .arg(settings_.lesson)
                                       .arg(koch.lessonCount())
                                       .arg(spaced(koch.lessonCharacters(settings_.lesson))));
    // The own-order field is usable while Own is stored or merely selected, so an order can be
    // typed before it has been accepted.
    EditOwnOrder->setEnabled(settings_.order == OrderKind::Own || ComboOrder->currentIndex() == 2);
}

// Reads every control back into settings_, refreshes the lesson line and saves the file. It runs
// on each change of any setting control.
void CourseWindow::takeControls()
{
    // Changes made by showSettings, or by the range change below, are not edits and are ignored.
    if (showing_)
        return;
    CourseSettings& s = settings_;
    const auto chosen = static_cast<OrderKind>(ComboOrder->currentIndex());
    if (chosen == OrderKind::Own && !parseOwnOrder(EditOwnOrder->text().toStdString()).error.empty()) {
        // Not taken until the own order is usable; the field says what is wrong.
        EditOwnOrder->setEnabled(true);
        EditOwnOrder->setFocus();
    } else {
        s.order = chosen;
    }
    s.speed.characterWpm = SpinCharacterWpm->value();
    // Lowering the character speed also lowers the effective maximum, and the stored effective
    // speed is the smaller of the two: 18 and 25 WPM store 18 effective.
    SpinEffectiveWpm->setMaximum(SpinCharacterWpm->value());
    s.speed.effectiveWpm = std::min(SpinEffectiveWpm->value(), SpinCharacterWpm->value());
    s.speed.spacing = ComboSpacing->currentIndex() == 1 ? morse::Spacing::Wordsworth : morse::Spacing::Farnsworth;
    s.riseMs = SpinRiseMs->value();
    s.minutes = SpinMinutes->value();
    s.groups.fixed = ComboGroupLength->currentData().toInt();
    s.voice = ChkVoice->isChecked();
    s.autoAdvance = ChkAutoAdvance->isChecked();
    // A newly taken order can have fewer lessons. The range is narrowed under showing_, and the
    // stored lesson is clamped, so lesson 30 in an order of 26 lessons becomes 26.
    const int lessons = std::max(s.koch().lessonCount(), 1);
    showing_ = true;
    SpinLesson->setRange(1, lessons);
    showing_ = false;
    s.lesson = std::clamp(SpinLesson->value(), 1, lessons);
    showLesson();
    save();
}

// Runs when editing of the own-order field finishes. Only an order that parses is stored, and
// takeControls then decides whether Own can now be taken.
void CourseWindow::takeOwnOrder()
{
    const std::string typed = EditOwnOrder->text().toStdString();
    // Nothing to do when the same text is already the stored own order and Own is the active
    // order.
    if (typed == settings_.ownOrder && settings_.order == OrderKind::Own)
        return;
    const ParsedOrder parsed = parseOwnOrder(typed);
    if (!parsed.error.empty()) {
        // The warning is shown only when Own is selected or something was typed, so leaving an
        // empty field while another order is chosen stays silent. In both cases the bad text is
        // not stored.
        if (ComboOrder->currentIndex() == static_cast<int>(OrderKind::Own) || !typed.empty()) {
            QMessageBox box(QMessageBox::Warning, tr("Own order"), QString::fromStdString(parsed.error),
                            QMessageBox::Ok, this);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
        return;
    }
    settings_.ownOrder = typed;
    takeControls();
}

// Loads the existing file first so that its other sections survive, writes the course section and
// saves it back. Without a settings file nothing is kept.
void CourseWindow::save()
{
    if (env_.settingsFile.isEmpty())
        return;
    app::IniFile ini;
    ini.load(env_.settingsFile);
    writeCourseSettings(ini, settings_);
    ini.save(env_.settingsFile);
}

// Locks every setting while a session runs and unlocks them afterwards. showLesson runs after the
// loop, so the own-order field is disabled again when Own is neither stored nor selected.
void CourseWindow::setRunning(bool running)
{
    BtnStart->setEnabled(!running);
    BtnStop->setEnabled(running);
    for (QWidget* w : std::initializer_list<QWidget*>{SpinLesson, ComboOrder, EditOwnOrder, SpinCharacterWpm,
                                                       SpinEffectiveWpm, ComboSpacing, SpinRiseMs, SpinMinutes,
                                                       ComboGroupLength, ChkVoice, ChkAutoAdvance})
        w->setEnabled(!running);
    if (!running)
        showLesson();
    // The copy can be typed only during a session; after it, the text stays for the judgement.
    EditCopy->setReadOnly(!running);
}

// Builds a session plan from settings_ and hands it to the player. A second start while playing is
// refused, and so is any start while the main window plays.
void CourseWindow::startSession()
{
    if (player_->playing())
        return;
    if (env_.mainPlaying && env_.mainPlaying()) {
        QMessageBox box(QMessageBox::Information, tr("Koch course"),
                        tr("The main window is playing. Stop it first, then start the session."),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    const KochOrder koch = settings_.koch();
    const std::string lessonChars = koch.lessonCharacters(settings_.lesson);
    const std::string fresh = koch.newCharacters(settings_.lesson);

    SessionPlan plan;
    // The speed goes through clampSpeed here and again for the result, so the plan and the result
    // record the same speed.
    plan.speed = morse::clampSpeed(settings_.speed);
    // Without a pitch callback the frequency falls back to 600.
    plan.synth.frequency = env_.pitch ? env_.pitch() : 600;
    plan.synth.riseMs = settings_.riseMs;
    plan.synth.sampleRate = audio::kSampleRate;
    const LessonIntro intro = lessonIntro(fresh, settings_.voice);
    plan.intro = intro.keyed;
    plan.spokenName = intro.spokenName;
    // The seed is used, then incremented, so two sessions of the same lesson in one window get
    // different groups.
    GroupGenerator generator(lessonChars, fresh, settings_.groups, seed_++);
    // weakWeights may be absent or may return an empty factor; in either case the plain weights
    // stay.
    if (env_.weakWeights)
        if (const auto factor = env_.weakWeights(lessonChars))
            generator.weightBy(factor);
    // The session length counts the groups; the introduction comes on top.
    plan.groups = sessionText(generator, plan.speed, settings_.minutes * 60.0);
    // plannedGroups_ keeps the full planned text, while the judgement uses player_->heardGroups().
    plannedGroups_ = plan.groups;

    EditCopy->clear();
    TextResult->clear();
    LabelAccuracy->clear();
    LabelTrouble->clear();
    BtnNextLesson->hide();
    // The start time is taken before playback begins and later goes into the CourseResult.
    started_ = std::chrono::system_clock::now();
    setRunning(true);
    EditCopy->setFocus();
    player_->start(plan);
    progressTimer_->start();
    // Called at once so that the label is filled without waiting for the first timer tick.
    showProgress();
}

void CourseWindow::stopSession()
{
    player_->stop();
}

void CourseWindow::showProgress()
{
    // Checked on every tick, because the main window can start playing while a session is running.
    if (player_->playing() && env_.mainPlaying && env_.mainPlaying()) {
        // The main window started a playback on the same sound: the session ends
        // and is judged on what was heard, leaving the main window's sound alone.
        player_->yieldToOther();
        LabelProgress->setText(tr("The session ended: the main window started playing."));
        return;
    }
    // Once the player has stopped, the label is cleared; sessionEnded clears it as well.
    if (!player_->playing()) {
        LabelProgress->clear();
        return;
    }
    LabelProgress->setText(
        tr("%1 of %2").arg(minutesText(player_->heardSeconds()), minutesText(player_->totalSeconds())));
}

// Runs when the player emits finished; completed is passed through into the judged result.
void CourseWindow::sessionEnded(bool completed)
{
    progressTimer_->stop();
    setRunning(false);
    LabelProgress->clear();
    // The copy is judged against what player_->heardGroups() returns, not against plannedGroups_.
    judgeAndShow(player_->heardGroups(), EditCopy->toPlainText(), completed);
}

// Builds two HTML rows with one cell per aligned column, the sent text over the typed copy, so a
// monospace font lines each character up with its copy.
QString CourseWindow::resultHtml(const Judgement& judgement) const
{
    // Typed text is the learner's own, but it is still escaped: markup typed into
    // the copy shows as typed.
    QString sentRow;
    QString typedRow;
    auto cell = [](char32_t ch) {
        return ch == 0 ? QStringLiteral("&nbsp;") : QString::fromUcs4(&ch, 1).toHtmlEscaped();
    };
    for (const AlignedColumn& col : judgement.columns) {
        const FaultLook* look = nullptr;
        // An extra() column gets the struck-through look and a blank sent cell. A column with
        // nothing typed is a miss shown as "_". A differing pair is a mistake: sent M, typed N
        // underlines both cells.
        if (col.extra())
            look = &kExtra;
        else if (col.typed == 0)
            look = &kMiss;
        else if (col.typed != col.sent)
            look = &kMistake;
        QString s = col.extra() ? QStringLiteral("&nbsp;") : cell(col.sent);
        QString t = col.typed == 0 ? QStringLiteral("_") : cell(col.typed);
        // A group break shows blank in both rows, whatever was typed there.
        if (col.sent == U' ')
            s = t = QStringLiteral("&nbsp;");
        if (look) {
            s = marked(*look, s);
            t = marked(*look, t);
        }
        sentRow += s;
        typedRow += t;
    }
    // pre-wrap keeps the non-breaking spaces and lets long rows wrap.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1<br>%2</p>").arg(sentRow, typedRow);
}

// Builds a CourseResult for the session, judges the copy, fills the result widgets, handles moving
// to the next lesson and emits sessionJudged.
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
    // The copy is taken as UCS-4 so each typed character, even one outside Latin-1, is one column.
    // The sent text is widened byte by byte.
    const QList<uint> ucs = copy.toUcs4();
    result.copy.assign(ucs.begin(), ucs.end());
    result.completed = completed;
    std::u32string sent32(sent.begin(), sent.end());
    result.judgement = judgeCopy(sent32, result.copy);
    const Judgement& j = result.judgement;

    TextResult->setHtml(resultHtml(j));
    // With nothing sent, the accuracy line says so instead of showing a number. Otherwise it
    // reads, for example, "95.0 %: 19 of 20 copied, 2 extra", with the extra part only when it is
    // non-zero.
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
    // Lists the entries mostMissed returns for a limit of 5, each as its misses out of the times
    // it was sent.
    for (const Trouble& t : mostMissed(j, 5))
        trouble << tr("%1 (%2 of %3)").arg(QString::fromUcs4(&t.character, 1)).arg(t.misses).arg(t.sent);
    LabelTrouble->setText(trouble.isEmpty() ? QString() : tr("Missed most: %1").arg(trouble.join(", ")));

    const int next = settings_.lesson + 1;
    BtnNextLesson->hide();
    // Moving on needs something sent, an accuracy that advanceEarned accepts, and a next lesson
    // within the order's count.
    if (!j.characters.empty() && advanceEarned(j.accuracy) && next <= koch.lessonCount()) {
        const QString adds = spaced(koch.newCharacters(next));
        // Setting the spin goes through takeControls, which stores and saves the new lesson. The
        // advance message replaces the missed-most line.
        if (settings_.autoAdvance) {
            SpinLesson->setValue(next);
            LabelTrouble->setText(tr("Lesson %1 adds %2: it is chosen for the next session.").arg(next).arg(adds));
        } else {
            BtnNextLesson->setText(tr("Lesson %1 adds %2").arg(next).arg(adds));
            BtnNextLesson->show();
        }
    }
    // The result is kept in lastResult_ and also passed to listeners of sessionJudged.
    lastResult_ = result;
    emit sessionJudged(result);
}

// Closing stops playback and saves the settings before the widget closes.
void CourseWindow::closeEvent(QCloseEvent* event)
{
    player_->stop();
    save();
    QWidget::closeEvent(event);
}

}  // namespace ditmora::course
