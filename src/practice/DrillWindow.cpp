/*
 * Runs a timed recognition drill: each round draws one character from a weighted set, plays it
 * through the audio engine and waits for a key press on the big display label. play() stores the
 * engine frame of the last sounding sample, heardAt() turns that frame into a steady-clock moment,
 * and answer() or timedOut() judge the round against it. Each judgement goes through record() into
 * both the character weighting and the learner history, under the sitting that start() opens. The
 * single-shot pause timer is rewired each round, to next() for a new character or to play() to
 * repeat a missed one. stop() closes the sitting, and the controls are written to the settings
 * file whenever they change.
 */
#include "practice/DrillWindow.h"

#include "widgets/WindowPlacement.h"
#include "audio/AudioEngine.h"
#include "audio/Beep.h"
#include "audio/EngineTiming.h"
#include "common/Random.h"
#include "course/CourseSettings.h"
#include "morse/StandardSynth.h"
#include "morse/Timing.h"
#include "morse/ToneSynth.h"
#include "settings/SettingsFile.h"
#include "stats/LearnerHistory.h"
#include "widgets/AccessibleResult.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ditmora::stats {

namespace {

// Builds a set from pairs of bounds, two characters per range: "AZ09" gives A to Z, then 0 to 9.
// Only codes that morse::hasCode accepts are kept, so gaps inside a wide range such as "!Z" drop
// out. The walk stops at the first pair with a missing end, so an odd last character is ignored.
QString codedSet(const char* ranges)
{
    QString set;
    for (const char* r = ranges; r[0] && r[1]; r += 2)
        for (int code = r[0]; code <= r[1]; ++code)
            if (morse::hasCode(code))
                set += QChar(code);
    return set;
}

// The fixed sets the drill offers, in the order of its list (the Koch lesson's
// characters come last).
const char* const kSetRanges[] = {"AZ", "AZ09", "!Z"};

// Negative when `to` lies before `from`; armTimeout and timedOut depend on that sign rather than
// on a clamped value.
int msBetween(DrillWindow::Clock::time_point from, DrillWindow::Clock::time_point to)
{
    // To the nearest millisecond: cutting off would make every reaction up to
    // a millisecond too short.
    return int(std::chrono::round<std::chrono::milliseconds>(to - from).count());
}

}  // namespace

// The saved settings are put into the controls before any of their signals are connected below, so
// filling them does not call takeControls and rewrite the file. `sound` is kept whole, so the
// pitch callback and the settings path can be read again later.
DrillWindow::DrillWindow(audio::AudioEngine& engine, LearnerHistory& history, Sound sound, QWidget* parent)
    : QWidget(parent, Qt::Window), engine_(engine), history_(history), sound_(sound)
{
    setObjectName("DrillWindow");
    setWindowTitle(tr("Character drill"));
    setAccessibleName(tr("Character drill"));

    ComboDrillSet = new QComboBox;
    ComboDrillSet->setObjectName("ComboDrillSet");
    ComboDrillSet->setAccessibleName(tr("Characters to drill"));
    // The fourth item starts with no text; showKochEntry gives it the current lesson's text.
    ComboDrillSet->addItems({tr("Letters"), tr("Letters and digits"), tr("All characters"), QString()});
    SpinDrillSpeed = new QSpinBox;
    SpinDrillSpeed->setObjectName("SpinDrillSpeed");
    SpinDrillSpeed->setAccessibleName(tr("Character speed in words per minute"));
    SpinDrillSpeed->setRange(DrillSettings::kMinWpm, DrillSettings::kMaxWpm);
    SpinDrillSpeed->setSuffix(tr(" WPM"));
    ComboDrillTiming = new QComboBox;
    ComboDrillTiming->setObjectName("ComboDrillTiming");
    ComboDrillTiming->setAccessibleName(tr("Timing of the characters"));
    ComboDrillTiming->addItems({tr("Standard (as the Koch course)"), tr("Classic")});
    ComboDrillTiming->setToolTip(tr("Standard timing keys with shaped edges, as the Koch course does at the same speed"));

    DrillSettings fallback;
    fallback.wpm = sound.wpm;
    // Values missing from the file come from `fallback`, whose speed is the caller's default.
    settings_ = readDrillSettings(settings::SettingsFile(sound_.settingsFile).read(), fallback);
    SpinDrillSpeed->setValue(settings_.wpm);
    ComboDrillSet->setCurrentIndex(int(settings_.set));
    ComboDrillTiming->setCurrentIndex(int(settings_.timing));
    showKochEntry();
    BtnDrillStart = new QPushButton(tr("&Start"));
    BtnDrillStart->setObjectName("BtnDrillStart");
    BtnDrillStart->setAccessibleName(tr("Start or stop the drill"));

    LabelDrillShow = new QLabel(tr("Press Start, then type each character you hear"));
    LabelDrillShow->setObjectName("LabelDrillShow");
    ui::markResultArea(LabelDrillShow, tr("Drill display"));
    LabelDrillShow->setTextFormat(Qt::PlainText);
    LabelDrillShow->setAlignment(Qt::AlignCenter);
    LabelDrillShow->setWordWrap(true);
    LabelDrillShow->setMinimumHeight(140);
    // Answers are taken only while this label has focus: start() gives it focus, and eventFilter
    // turns its key presses into answers.
    LabelDrillShow->setFocusPolicy(Qt::StrongFocus);
    LabelDrillShow->installEventFilter(this);
    QFont big = LabelDrillShow->font();
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    LabelDrillShow->setFont(big);
    LabelDrillResult = new QLabel;
    LabelDrillResult->setObjectName("LabelDrillResult");
    ui::markResultArea(LabelDrillResult, tr("Last answer"));
    LabelDrillResult->setTextFormat(Qt::PlainText);
    LabelDrillResult->setAlignment(Qt::AlignCenter);
    LabelDrillScore = new QLabel;
    LabelDrillScore->setObjectName("LabelDrillScore");
    ui::markResultArea(LabelDrillScore, tr("Drill score"));
    LabelDrillScore->setTextFormat(Qt::PlainText);
    LabelDrillScore->setAlignment(Qt::AlignCenter);

    auto* setLabel = new QLabel(tr("Ch&aracters:"));
    setLabel->setBuddy(ComboDrillSet);
    auto* speedLabel = new QLabel(tr("S&peed:"));
    speedLabel->setBuddy(SpinDrillSpeed);
    auto* timingLabel = new QLabel(tr("T&iming:"));
    timingLabel->setBuddy(ComboDrillTiming);
    auto* controls = new QGridLayout;
    controls->addWidget(setLabel, 0, 0);
    controls->addWidget(ComboDrillSet, 0, 1);
    controls->addWidget(speedLabel, 0, 2);
    controls->addWidget(SpinDrillSpeed, 0, 3);
    controls->addWidget(BtnDrillStart, 0, 4);
    controls->addWidget(timingLabel, 1, 0);
    controls->addWidget(ComboDrillTiming, 1, 1);
    controls->setColumnStretch(1, 1);
    auto* root = new QVBoxLayout(this);
    root->addLayout(controls);
    root->addWidget(LabelDrillShow, 1);
    root->addWidget(LabelDrillResult);
    root->addWidget(LabelDrillScore);

    timeout_ = new QTimer(this);
    timeout_->setSingleShot(true);
    // Precise timing keeps the deadline checks close to the millisecond counts they are computed
    // from.
    timeout_->setTimerType(Qt::PreciseTimer);
    connect(timeout_, &QTimer::timeout, this, &DrillWindow::timedOut);
    // pause_ has no fixed slot: answer() and timedOut() connect next or play to it for each round,
    // and stop() disconnects it.
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    connect(BtnDrillStart, &QPushButton::clicked, this, [this] { running() ? stop() : start(); });
    // Each change to the speed, the set or the timing is saved at once; the controls are disabled
    // while a drill runs, so these fire only between drills.
    connect(SpinDrillSpeed, &QSpinBox::valueChanged, this, &DrillWindow::takeControls);
    connect(ComboDrillSet, &QComboBox::currentIndexChanged, this, &DrillWindow::takeControls);
    connect(ComboDrillTiming, &QComboBox::currentIndexChanged, this, &DrillWindow::takeControls);
    // Escape stops the drill, as it stops what the main window plays.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (running())
            stop();
    });
    app::fitToScreen(*this, QSize(480, 320));
}

DrillWindow::~DrillWindow()
{
    // When no drill runs, stop() only stops the timers and clears the state; when one runs, its
    // sitting is closed in the history before the window goes.
    stop();
}

// Reads the settings file on every call, so the lesson follows the course as it moves on. The
// lesson number goes out through `lesson`, which must not be null.
QString DrillWindow::kochLessonSet(int* lesson) const
{
    // The lesson the course is at now, as the course keeps it.
    const course::CourseSettings course = course::readCourseSettings(settings::SettingsFile(sound_.settingsFile).read());
    *lesson = course.lesson;
    return QString::fromStdString(course.koch().lessonCharacters(course.lesson));
}

void DrillWindow::showKochEntry()
{
    int lesson = 1;
    const QString characters = kochLessonSet(&lesson);
    QStringList spaced;
    // Spaces the letters for the list entry: a lesson n with the characters K and M reads "Koch
    // lesson n (K M)".
    for (const QChar ch : characters)
        spaced << QString(ch);
    ComboDrillSet->setItemText(int(DrillSet::KochLesson),
                               tr("Koch lesson %1 (%2)").arg(lesson).arg(spaced.join(QLatin1Char(' '))));
}

// Returns the characters the drill draws from, according to the current list entry. The order of
// the tests matters: the Koch entry is recognised by its index, a weakest-characters entry by its
// data, and only the fixed entries fall through to kSetRanges.
QString DrillWindow::chosenSet() const
{
    if (ComboDrillSet->currentIndex() == int(DrillSet::KochLesson)) {
        int lesson = 1;
        return kochLessonSet(&lesson);
    }
    // A set of given characters carries them as its data.
    if (const QString given = ComboDrillSet->currentData().toString(); !given.isEmpty())
        return given;
    // Clamped so that an index outside the fixed entries, such as -1 for an empty list, still
    // picks a range; index 1, for example, gives A to Z and 0 to 9.
    const int i = std::clamp(ComboDrillSet->currentIndex(), 0, int(std::size(kSetRanges)) - 1);
    return codedSet(kSetRanges[i]);
}

void DrillWindow::takeControls()
{
    settings_.wpm = SpinDrillSpeed->value();
    // A set of given characters (the weakest ones) is for this sitting only.
    if (ComboDrillSet->currentIndex() <= int(DrillSet::KochLesson))
        settings_.set = DrillSet(std::clamp(ComboDrillSet->currentIndex(), 0, int(DrillSet::KochLesson)));
    // Any index other than Classic's, -1 included, counts as Standard.
    settings_.timing = ComboDrillTiming->currentIndex() == int(DrillTiming::Classic) ? DrillTiming::Classic
                                                                                      : DrillTiming::Standard;
    settings::SettingsFile(sound_.settingsFile).update([this](settings::IniFile& ini) { writeDrillSettings(ini, settings_); });
}

void DrillWindow::showEvent(QShowEvent* event)
{
    // The course may have moved on since the list was made.
    showKochEntry();
    QWidget::showEvent(event);
}

void DrillWindow::drillCharacters(const QString& characters)
{
    // Ignored while running, because the set control is locked then. Also ignored for an empty
    // string, whose entry chosenSet could not tell apart from a fixed one.
    if (running() || characters.isEmpty())
        return;
    // Loops backwards so that removing an item does not shift the indices still to be visited.
    // Only items that carry data are removed, so the fixed and Koch entries stay and at most one
    // weakest entry exists.
    for (int i = ComboDrillSet->count() - 1; i >= 0; --i) {
        if (!ComboDrillSet->itemData(i).toString().isEmpty())
            ComboDrillSet->removeItem(i);
    }
    ComboDrillSet->addItem(tr("Weakest: %1").arg(characters), characters);
    // Choosing the new entry fires takeControls; its index is past the Koch entry, so the saved
    // set is left as it was.
    ComboDrillSet->setCurrentIndex(ComboDrillSet->count() - 1);
}

void DrillWindow::start()
{
    if (running())
        return;
    SittingInfo info;
    info.kind = SittingKind::Drill;
    info.startMs = QDateTime::currentMSecsSinceEpoch();
    info.wpm = SpinDrillSpeed->value();
    // Refreshed before its text is taken, so the sitting is named after the lesson the course is
    // at now.
    showKochEntry();
    info.set = ComboDrillSet->currentText();
    // The sitting is opened first because running() is defined by it, and next() returns at once
    // while running() is false.
    sitting_ = history_.beginSitting(info);
    // Rebuilt from the history for the chosen set at each start; record() then updates it after
    // every answer.
    weighting_.emplace(history_.weighting(chosenSet()));
    // The pitch the main window has now, not the one it had when the drill
    // was first opened.
    frequency_ = sound_.pitch ? sound_.pitch() : sound_.frequency;
    answers_ = correct_ = timedCorrect_ = 0;
    reactionSum_ = 0;
    // Locked while running: play() reads the speed spin box for every character, so a change would
    // alter the speed within one sitting.
    ComboDrillSet->setEnabled(false);
    SpinDrillSpeed->setEnabled(false);
    ComboDrillTiming->setEnabled(false);
    BtnDrillStart->setText(tr("S&top"));
    LabelDrillResult->clear();
    showScore();
    LabelDrillShow->setFocus();
    // Held for the whole drill and released in stop().
    live_ = engine_.beginLiveUse(audio::kLiveBlockFrames);
    next();
}

// Callable when nothing runs (destructor, close, Escape): the timers and the audio use are cleared
// first, and only an open sitting goes on to be closed and reported.
void DrillWindow::stop()
{
    timeout_->stop();
    // Drops whichever of next or play the last round wired to the pause, so a pending pause cannot
    // restart the drill.
    pause_->disconnect();
    pause_->stop();
    awaiting_ = false;
    current_ = QChar();
    live_.reset();
    if (!sitting_)
        return;
    history_.endSitting(*sitting_, QDateTime::currentMSecsSinceEpoch());
    sitting_.reset();
    ComboDrillSet->setEnabled(true);
    SpinDrillSpeed->setEnabled(true);
    ComboDrillTiming->setEnabled(true);
    BtnDrillStart->setText(tr("&Start"));
    LabelDrillShow->setText(tr("Stopped"));
    // Mean in whole milliseconds by integer division: 950 ms over 2 timed answers reports 475;
    // with no timed answer it is 0.
    if (answers_ > 0)
        emit ended(correct_, answers_, timedCorrect_ > 0 ? int(reactionSum_ / timedCorrect_) : 0);
}

void DrillWindow::next()
{
    // Returns when stopped, so a late pause cannot draw a character; this also keeps weighting_,
    // which is set only once a drill has started, from being used empty.
    if (!running())
        return;
    current_ = weighting_->draw(Random::shared());
    // Cleared so that the first hearing of the new character is not recorded as a retry.
    retry_ = false;
    play();
}

// Synthesises the current character, hands it to the engine's tone voice and stores in heardFrame_
// the frame just past its last sounding sample, which is where reactions are timed from. The speed
// is read from the spin box, which is locked while a drill runs.
void DrillWindow::play()
{
    const int wpm = SpinDrillSpeed->value();
    const morse::MorseWord word = morse::morseWord(current_.unicode());
    if (settings_.timing == DrillTiming::Standard) {
        // A keyer of its own for each character: it starts with the first edge.
        morse::SynthOptions synth;
        synth.frequency = frequency_;
        synth.sampleRate = audio::kSampleRate;
        morse::StandardKeyer keyer(morse::StandardSpeed{double(wpm), double(wpm), morse::Spacing::Farnsworth}, synth);
        morse::KeyedPiece piece = keyer.character(word);
        // Searching from the end skips the trailing silence; rend() - last counts the samples up
        // to and including the last non-zero one. Example: ten samples whose last non-zero sample
        // is at index 6 give soundEnd 7; an all-zero piece gives 0.
        const auto last = std::find_if(piece.samples.rbegin(), piece.samples.rend(),
                                       [](std::int16_t s) { return s != 0; });
        const std::int64_t soundEnd = std::int64_t(piece.samples.rend() - last);
        const audio::ToneVoice::Placement placed = engine_.tone().runPcm(std::move(piece.samples));
        // placed.start is the piece's first frame on the engine's clock, so adding soundEnd gives
        // the frame of its last sound.
        heardFrame_ = placed.start + soundEnd;
    } else {
        morse::ToneRequest request;
        request.frequency = frequency_;
        request.unit = morse::UnitLength(wpm);
        request.word = word;
        // This path draws on the shared random source; the Standard path does not.
        morse::ToneResult tone = morse::GenerateToneSamples(request, Random::shared());
        // The last sample that sounds: the buffer ends with the gap after the last
        // element, which nobody hears as part of the character.
        const auto last = std::find_if(tone.samples.rbegin(), tone.samples.rend(),
                                       [](std::uint8_t s) { return s != morse::kSilence; });
        // The same count as above, but compared against kSilence instead of zero, because these
        // samples are unsigned 8-bit.
        const std::int64_t soundEnd = std::int64_t(tone.samples.rend() - last);
        const audio::ToneVoice::Placement placed = engine_.tone().run(std::move(tone.samples));
        heardFrame_ = placed.start + soundEnd;
    }
    LabelDrillShow->setText(QStringLiteral("?"));
    awaiting_ = true;
    // Armed only after heardFrame_ is set, because the deadline is counted from heardAt().
    armTimeout();
    emit characterPlaced();
}

// Judges one key press. The caller takes `pressed` at the key event, so work done between the
// press and this call does not lengthen the reaction.
void DrillWindow::answer(QChar typed, Clock::time_point pressed)
{
    // Presses during the pause or after a timeout are ignored, because no character is awaited
    // then.
    if (!awaiting_)
        return;
    // Upper-cased before comparing, so a lower-case key and the same key with Shift give the same
    // answer.
    typed = typed.toUpper();
    // Typed before the sound was over: an early answer. It is judged, but it has
    // no reaction time: a 0 would pull every mean and median towards an
    // impossible speed. The history keeps it with a time of 0.
    const bool early = pressed < heardAt();
    const int ms = early ? -1 : msBetween(heardAt(), pressed);
    lastReactionMs_ = ms;
    // Cleared before anything else, so a second press during the pause is ignored.
    awaiting_ = false;
    timeout_->stop();
    const bool hit = typed == current_;
    record(typed, hit ? Verdict::Correct : Verdict::Wrong, std::max(ms, 0));
    if (hit && !early) {
        ++timedCorrect_;
        reactionSum_ += ms;
        // Shown again because record() refreshed the score before timedCorrect_ and reactionSum_
        // counted this answer, so the mean shown there was one answer behind.
        showScore();
    }
    emit judged(hit, ms);
    pause_->disconnect();
    // A hit moves on to a new character after the pause. A miss beeps, marks the next record as a
    // retry and replays the same current_.
    if (hit) {
        LabelDrillShow->setText(QString(current_));
        LabelDrillResult->setText(early ? tr("%1 - early: typed before the sound ended, no reaction time").arg(current_)
                                        : tr("%1 in %2 ms").arg(current_).arg(ms));
        connect(pause_, &QTimer::timeout, this, &DrillWindow::next);
    } else {
        LabelDrillShow->setText(QStringLiteral("✗"));
        LabelDrillResult->setText(tr("Not %1 - listen again").arg(typed));
        audio::beep(engine_);
        retry_ = true;
        connect(pause_, &QTimer::timeout, this, &DrillWindow::play);
    }
    // Both branches wait kPauseMs (600 ms) before the wired slot runs.
    pause_->start(kPauseMs);
}

// Asked anew on each call, so the value can move while the output starts; callers compare it with
// Clock::now() or with a key time.
DrillWindow::Clock::time_point DrillWindow::heardAt() const
{
    return engine_.heardTime(heardFrame_);
}

// Re-arms the single-shot deadline for at most one second. Example: with the sound 300 ms ahead,
// left is 5300 and the timer gets 1000 ms; 4800 ms after the sound it gets 200 ms; past the
// deadline left is negative, and the clamp gives 1 ms so that timedOut runs at once.
void DrillWindow::armTimeout()
{
    // Before the output has started the engine answers with the latest moment
    // the sound can come, so the time left is looked at again at least once a
    // second until it has run out.
    const int left = msBetween(Clock::now(), heardAt()) + kAnswerTimeoutMs;
    timeout_->start(std::clamp(left, 1, 1000));
}

// Fires after each capped interval. Only when 5000 ms have really passed since heardAt() is the
// round scored as a timeout; otherwise the timer is armed again.
void DrillWindow::timedOut()
{
    if (!awaiting_)
        return;
    if (msBetween(heardAt(), Clock::now()) < kAnswerTimeoutMs) {
        armTimeout();
        return;
    }
    awaiting_ = false;
    // Recorded with the full timeout as its time and with no received character.
    record(QChar(), Verdict::Timeout, kAnswerTimeoutMs);
    LabelDrillShow->setText(QString(current_));
    LabelDrillResult->setText(tr("It was %1").arg(current_));
    pause_->disconnect();
    connect(pause_, &QTimer::timeout, this, &DrillWindow::next);
    // Waits twice the normal pause, 1200 ms, with the character shown, before next() runs.
    pause_->start(2 * kPauseMs);
}

// Each judged round goes to the weighting and to the open sitting in the history. It needs
// sitting_ and weighting_, which exist only between start() and stop().
void DrillWindow::record(QChar typed, Verdict verdict, int ms)
{
    JudgedItem item;
    item.atMs = QDateTime::currentMSecsSinceEpoch();
    item.sent = QString(current_);
    // A null character, as timedOut passes, is stored as an empty answer.
    item.received = typed.isNull() ? QString() : QString(typed);
    item.verdict = verdict;
    item.answerMs = ms;
    item.retry = retry_;
    weighting_->learnFrom(item);
    history_.record(*sitting_, item);
    // answers_ counts every judged round, retries and timeouts included.
    ++answers_;
    if (verdict == Verdict::Correct)
        ++correct_;
    showScore();
}

// Empty before the first answer. Example: 5 right of 7, with 3 timed for a sum of 1500 ms, reads
// "5 of 7 right, mean reaction 500 ms (2 early, not timed)".
void DrillWindow::showScore()
{
    if (answers_ == 0) {
        LabelDrillScore->clear();
        return;
    }
    QString text = tr("%1 of %2 right").arg(correct_).arg(answers_);
    if (timedCorrect_ > 0)
        text += tr(", mean reaction %1 ms").arg(reactionSum_ / timedCorrect_);
    // The right answers without a reaction time are the early ones, since only those skip
    // timedCorrect_; %n picks the translation's plural form.
    if (const int early = correct_ - timedCorrect_; early > 0)
        text += tr(" (%n early, not timed)", nullptr, early);
    LabelDrillScore->setText(text);
}

// The time is taken before any other work on the event. Only a single character whose upper-case
// form has a Morse code counts as an answer and is consumed; any other key, Escape included, goes
// on to normal handling.
bool DrillWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LabelDrillShow && event->type() == QEvent::KeyPress) {
        const Clock::time_point now = Clock::now();
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() == 1 && morse::hasCode(text[0].toUpper().unicode())) {
            answer(text[0], now);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DrillWindow::closeEvent(QCloseEvent* event)
{
    // Stops first, so the sitting is closed and `ended` is emitted before the window closes.
    stop();
    QWidget::closeEvent(event);
}

}  // namespace ditmora::stats
