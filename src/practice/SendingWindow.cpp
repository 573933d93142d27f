/*
 * Shows the sending practice window: the learner keys a drawn or typed text with a straight key or
 * iambic paddles, from the keyboard or a serial port, hears a sidetone and gets the keyed text
 * decoded and judged. startSending builds a debounced key source, starts the live key on it and
 * opens a sending record. Filtered keystrokes and serial contact changes reach the live key; its
 * edges are pulled into the record, the strip and the decoded label on the sidetone's notify and
 * on a 40 ms tick. finishSending stops every input in order, judges the record and records the
 * sitting. Settings are read when the window is built and written on start and on close.
 */
#include "practice/SendingWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QApplication>
#include <random>

#include "widgets/WindowPlacement.h"
#include "audio/AudioEngine.h"
#include "audio/SidetoneVoice.h"
#include "course/KochOrder.h"
#include "keying/Debounce.h"
#include "keying/IambicKeyer.h"
#include "widgets/KeyStrip.h"
#include "keying/ModemLines.h"
#include "keying/SendingRecord.h"
#include "keying/SendingReport.h"
#include "keying/SerialKey.h"
#include "keying/StraightKey.h"
#include "settings/SettingsFile.h"
#include "stats/LearnerHistory.h"
#include "morse/Timing.h"

namespace ditmora::keying {

namespace {

// The text choice is kept beside the key's settings, with the same defaults.
static_assert(settings::sending::kTextSource.max == kTextSourceCount - 1);
// These checks tie the spin boxes' ranges and the TextChoice defaults to the kept settings' limits
// and fallbacks, so a value read from the file always fits its control.
static_assert(settings::sending::kTextCount.min == TextChoice::kMinCount &&
              settings::sending::kTextCount.max == TextChoice::kMaxCount);
static_assert(settings::sending::kTextLesson.fallback == TextChoice{}.lesson &&
              settings::sending::kTextCount.fallback == TextChoice{}.count);

// How often the strip scrolls and the decoder decides what a pause ended.
constexpr int kTickMs = 40;
// How long the release of a long-held key waits for the press that would make
// it an auto-repeat: X sends the two together, so it comes within the wait or
// not at all.
constexpr int kRepeatWaitMs = 8;

// Builds a named spin box limited to [min, max]; a value set outside that range is clamped by
// QSpinBox.
QSpinBox* spin(const char* name, const QString& accessible, int min, int max)
{
    auto* s = new QSpinBox;
    s->setObjectName(QString::fromLatin1(name));
    s->setAccessibleName(accessible);
    s->setRange(min, max);
    return s;
}

QLabel* buddyLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// The seed comes from random_device, so two windows or two runs draw different texts; newText
// advances it on each draw.
SendingWindow::SendingWindow(Environment environment, QWidget* parent)
    : QWidget(parent, Qt::Window), env_(std::move(environment)), seed_(std::random_device{}())
{
    setObjectName("SendingWindow");
    setWindowTitle(tr("Sending practice"));
    setAccessibleName(tr("Sending practice"));
    // The live key is created before the controls because it only needs the engine's sidetone.
    key_ = std::make_unique<LiveKey>(env_.engine->sidetone());
    // The order matters: the controls must exist before loadSettings fills them, and newText reads
    // the choice that loadSettings has just set.
    buildControls();
    loadSettings();
    newText();
    ticker_ = new QTimer(this);
    ticker_->setInterval(kTickMs);
    connect(ticker_, &QTimer::timeout, this, &SendingWindow::tick);
    repeatWait_ = new QTimer(this);
    repeatWait_->setSingleShot(true);
    repeatWait_->setInterval(kRepeatWaitMs);
    // The wait ended without the press that would make the held-back release an auto-repeat, so
    // repeat_ settles it into strokes_ and it is applied to the key.
    connect(repeatWait_, &QTimer::timeout, this, [this] {
        repeat_.expire(strokes_);
        applyStrokes();
    });
    // The notify is turned into a queued call on this window, so pullKeyed always runs on the
    // window's thread.
    env_.engine->sidetone().setNotify([this] {
        QMetaObject::invokeMethod(this, [this] { pullKeyed(); }, Qt::QueuedConnection);
    });
    updateEnabled();
    fitToScreen();
}

void SendingWindow::fitToScreen()
{
    // The scroll area alone would open the window at a modest size of its own:
    // it opens at the size the controls want (with the text and settings shown
    // now), as far as the screen has room.
    QWidget* content = Scroll->widget();
    // Polishing first makes sizeHint account for the style and fonts the content will really have.
    content->ensurePolished();
    app::fitToScreen(*this, content->sizeHint());
}

SendingWindow::~SendingWindow()
{
    // Cleared first, so the sidetone does not call back into a window that is being destroyed.
    env_.engine->sidetone().setNotify({});
    if (sending_) {
        // Closing the program while sending keeps what was keyed.
        finishSending();
    }
    // finishSending has already removed the filter when a sitting was running; removing it again
    // does no harm.
    qApp->removeEventFilter(this);
}

QGroupBox* SendingWindow::buildTextBox()
{
    ComboSource = new QComboBox;
    ComboSource->setObjectName("ComboSource");
    ComboSource->setAccessibleName(tr("Text to send"));
    ComboSource->addItem(tr("Koch lesson groups"), int(TextSource::KochLesson));
    ComboSource->addItem(tr("Words"), int(TextSource::Words));
    ComboSource->addItem(tr("Call signs"), int(TextSource::CallSigns));
    ComboSource->addItem(tr("Own text"), int(TextSource::Own));
    // The lesson spin box goes from 1 to the last lesson of the built-in LCWO order.
    const int lessons = course::builtInOrder(course::OrderKind::Lcwo).lessonCount();
    SpinLesson = spin("SpinLesson", tr("Koch lesson"), 1, lessons);
    SpinCount = spin("SpinCount", tr("Groups, words or calls in the text"), TextChoice::kMinCount, TextChoice::kMaxCount);
    EditOwnText = new QLineEdit;
    EditOwnText->setObjectName("EditOwnText");
    EditOwnText->setAccessibleName(tr("Own text to send"));
    EditOwnText->setMaxLength(int(kMaxOwnText) * 2);
    BtnNewText = new QPushButton(tr("&New text"));
    BtnNewText->setObjectName("BtnNewText");
    BtnNewText->setAccessibleName(tr("Draw a new text"));
    LabelText = new QLabel;
    LabelText->setObjectName("LabelText");
    LabelText->setAccessibleName(tr("The text to send"));
    LabelText->setTextFormat(Qt::PlainText);
    LabelText->setWordWrap(true);
    LabelText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = LabelText->font();
    // The text to send is shown at 1.4 times the label's normal size.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    LabelText->setFont(big);

    auto* textBox = new QGroupBox(tr("Text"));
    auto* textForm = new QFormLayout(textBox);
    textForm->addRow(buddyLabel(tr("Te&xt:"), ComboSource), ComboSource);
    textForm->addRow(buddyLabel(tr("&Lesson:"), SpinLesson), SpinLesson);
    textForm->addRow(buddyLabel(tr("&Count:"), SpinCount), SpinCount);
    textForm->addRow(buddyLabel(tr("&Own text:"), EditOwnText), EditOwnText);
    textForm->addRow(BtnNewText);
    return textBox;
}

QGroupBox* SendingWindow::buildKeyBox()
{
    ComboKeyer = new QComboBox;
    ComboKeyer->setObjectName("ComboKeyer");
    ComboKeyer->setAccessibleName(tr("Key"));
    ComboKeyer->addItem(tr("Straight key"), int(KeyerMode::Straight));
    ComboKeyer->addItem(tr("Paddles, iambic A"), int(KeyerMode::IambicA));
    ComboKeyer->addItem(tr("Paddles, iambic B"), int(KeyerMode::IambicB));
    ComboPort = new QComboBox;
    ComboPort->setObjectName("ComboPort");
    ComboPort->setAccessibleName(tr("Serial port of the key"));
    BtnRefreshPorts = new QPushButton(tr("&Refresh ports"));
    BtnRefreshPorts->setObjectName("BtnRefreshPorts");
    BtnRefreshPorts->setAccessibleName(tr("Look for serial ports again"));
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(ComboPort, 1);
    portRow->addWidget(BtnRefreshPorts);
    LabelKeys = new QLabel;
    LabelKeys->setObjectName("LabelKeys");
    LabelKeys->setAccessibleName(tr("Keyboard key of the straight key"));
    LabelKeys->setTextFormat(Qt::PlainText);
    LabelPaddleKeys = new QLabel;
    LabelPaddleKeys->setObjectName("LabelPaddleKeys");
    LabelPaddleKeys->setAccessibleName(tr("Keyboard keys of the paddles"));
    LabelPaddleKeys->setTextFormat(Qt::PlainText);
    SpinWpm = spin("SpinWpm", tr("Speed in words per minute"), KeyingSettings::kMinWpm, KeyingSettings::kMaxWpm);
    SpinWeight = spin("SpinWeight", tr("Keyer weight in percent"), KeyingSettings::kMinWeight, KeyingSettings::kMaxWeight);
    SpinDebounce = spin("SpinDebounce", tr("Debounce time in milliseconds"), 0, KeyingSettings::kMaxDebounceMs);
    SpinStuck = spin("SpinStuck", tr("Seconds after which a held key counts as stuck"), KeyingSettings::kMinStuckSeconds,
                     KeyingSettings::kMaxStuckSeconds);
    ComboBlock = new QComboBox;
    ComboBlock->setObjectName("ComboBlock");
    ComboBlock->setAccessibleName(tr("Audio block of the sidetone"));
    ComboBlock->setToolTip(tr("Shorter blocks sound the key sooner; longer ones keep a busy machine from "
                              "breaking up the tone."));
    // Each choice shows its length in ms, frames*1000/kSampleRateHz to one decimal, next to its
    // frame count, which is kept as the item's data.
    for (const int frames : KeyingSettings::kBlockChoices)
        ComboBlock->addItem(tr("%1 ms (%2 samples)").arg(frames * 1000.0 / morse::kSampleRateHz, 0, 'f', 1).arg(frames),
                            frames);
    ChkDitMemory = new QCheckBox(tr("Dit &memory"));
    ChkDitMemory->setObjectName("ChkDitMemory");
    ChkDitMemory->setAccessibleName(tr("Dit memory of the keyer"));
    ChkDahMemory = new QCheckBox(tr("D&ah memory"));
    ChkDahMemory->setObjectName("ChkDahMemory");
    ChkDahMemory->setAccessibleName(tr("Dah memory of the keyer"));
    auto* memoryRow = new QHBoxLayout;
    memoryRow->addWidget(ChkDitMemory);
    memoryRow->addWidget(ChkDahMemory);

    auto* keyBox = new QGroupBox(tr("Key"));
    auto* keyForm = new QFormLayout(keyBox);
    keyForm->addRow(buddyLabel(tr("&Key:"), ComboKeyer), ComboKeyer);
    keyForm->addRow(buddyLabel(tr("&Port:"), ComboPort), portRow);
    // One line each: a label of two lines in the form was squeezed to one and
    // a half, both cut.
    keyForm->addRow(new QLabel(tr("Straight key:")), LabelKeys);
    keyForm->addRow(new QLabel(tr("Paddles:")), LabelPaddleKeys);
    keyForm->addRow(buddyLabel(tr("Spee&d (WPM):"), SpinWpm), SpinWpm);
    keyForm->addRow(buddyLabel(tr("&Weight (%):"), SpinWeight), SpinWeight);
    keyForm->addRow(buddyLabel(tr("De&bounce (ms):"), SpinDebounce), SpinDebounce);
    keyForm->addRow(buddyLabel(tr("Stuck a&fter (s):"), SpinStuck), SpinStuck);
    keyForm->addRow(buddyLabel(tr("Sid&etone block:"), ComboBlock), ComboBlock);
    keyForm->addRow(memoryRow);
    return keyBox;
}

void SendingWindow::buildControls()
{
    QGroupBox* textBox = buildTextBox();
    QGroupBox* keyBox = buildKeyBox();

    BtnStart = new QPushButton(tr("&Start"));
    BtnStart->setObjectName("BtnStart");
    BtnStart->setAccessibleName(tr("Start sending"));
    BtnStop = new QPushButton(tr("S&top"));
    BtnStop->setObjectName("BtnStop");
    BtnStop->setAccessibleName(tr("Stop sending and judge"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnStart);
    buttons->addWidget(BtnStop);
    buttons->addStretch(1);

    Strip = new KeyStrip;
    Strip->setObjectName("Strip");
    Strip->setAccessibleName(tr("What was keyed, against the ideal dits and dahs"));
    LabelDecoded = new QLabel;
    LabelDecoded->setObjectName("LabelDecoded");
    LabelDecoded->setAccessibleName(tr("The text read from the key"));
    LabelDecoded->setTextFormat(Qt::PlainText);
    LabelDecoded->setWordWrap(true);
    // This relies on buildTextBox having run first, since it creates LabelText and sets its larger
    // font.
    LabelDecoded->setFont(LabelText->font());  // as large as the text to send
    TextResult = new QPlainTextEdit;
    TextResult->setObjectName("TextResult");
    TextResult->setAccessibleName(tr("Result of the sitting"));
    TextResult->setReadOnly(true);
    LabelStatus = new QLabel;
    LabelStatus->setObjectName("LabelStatus");
    LabelStatus->setAccessibleName(tr("Status"));
    LabelStatus->setTextFormat(Qt::PlainText);
    LabelStatus->setWordWrap(true);

    auto* settingsRow = new QHBoxLayout;
    settingsRow->addWidget(textBox, 1);
    settingsRow->addWidget(keyBox, 1);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(settingsRow);
    layout->addWidget(LabelText);
    layout->addLayout(buttons);
    layout->addWidget(Strip);
    layout->addWidget(LabelDecoded);
    layout->addWidget(buddyLabel(tr("Res&ult:"), TextResult));
    layout->addWidget(TextResult, 1);
    layout->addWidget(LabelStatus);

    // On a short screen (a laptop at scale factor 2) the window may be smaller
    // than its controls: they scroll rather than hang below the screen's edge.
    Scroll = new QScrollArea;
    Scroll->setObjectName("Scroll");
    Scroll->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the content grows with the window and only scrolls when the window
    // is smaller than it.
    Scroll->setWidgetResizable(true);
    Scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Scroll);
    // The port list is filled here, before loadSettings runs, so the kept port can be found in it.
    connectControls();
    refreshPorts();
}

void SendingWindow::connectControls()
{
    connect(BtnNewText, &QPushButton::clicked, this, &SendingWindow::newText);
    connect(BtnRefreshPorts, &QPushButton::clicked, this, &SendingWindow::refreshPorts);
    connect(BtnStart, &QPushButton::clicked, this, &SendingWindow::startSending);
    connect(BtnStop, &QPushButton::clicked, this, &SendingWindow::stopSending);
    // Changing the source both switches which fields are enabled and draws a text for the new
    // source.
    connect(ComboSource, &QComboBox::currentIndexChanged, this, [this] {
        updateEnabled();
        newText();
    });
    connect(ComboKeyer, &QComboBox::currentIndexChanged, this, &SendingWindow::updateEnabled);
    connect(SpinLesson, &QSpinBox::valueChanged, this, &SendingWindow::newText);
    connect(SpinCount, &QSpinBox::valueChanged, this, &SendingWindow::newText);
    // Typing only redraws while the own text is the chosen source; otherwise the field's contents
    // wait.
    connect(EditOwnText, &QLineEdit::textChanged, this, [this] {
        if (choiceShown().source == TextSource::Own)
            newText();
    });
    // Integer division: frames of one unit at this speed, with wpm never below kMinWpm.
    connect(SpinWpm, &QSpinBox::valueChanged, this, [this](int wpm) { Strip->setUnitFrames(morse::kFramesPerUnitAt1Wpm / wpm); });
}

void SendingWindow::refreshPorts()
{
    // The selection is remembered by the port's name, so a refresh keeps it if the port is still
    // listed and falls back to "Keyboard only" (empty name, index 0) if it is not.
    const QString current = ComboPort->currentData().toString();
    ComboPort->clear();
    ComboPort->addItem(tr("Keyboard only"), QString());
    // An injected port list from the environment is used when there is one; otherwise the system's
    // ports.
    for (const PortInfo& port : env_.ports ? env_.ports() : availablePorts()) {
        const QString name = QString::fromStdString(port.name);
        const QString description = QString::fromStdString(port.description);
        // The entry reads "name (description)" when there is a description, but its data is always
        // the bare name.
        ComboPort->addItem(description.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, description), name);
    }
    const int found = ComboPort->findData(current);
    ComboPort->setCurrentIndex(found >= 0 ? found : 0);
}

TextChoice SendingWindow::choiceShown() const
{
    TextChoice c;
    c.source = TextSource(ComboSource->currentData().toInt());
    c.lesson = SpinLesson->value();
    c.count = SpinCount->value();
    // Characters beyond Latin-1 are dropped here: turned into '?' they would
    // become a character to send.
    for (const QChar ch : EditOwnText->text()) {
        if (ch.unicode() < 256)
            c.own.push_back(static_cast<char>(ch.unicode()));
    }
    return c;
}

KeyingSettings SendingWindow::settingsShown() const
{
    KeyingSettings s;
    s.mode = KeyerMode(ComboKeyer->currentData().toInt());
    s.wpm = SpinWpm->value();
    s.weight = SpinWeight->value();
    s.debounceMs = SpinDebounce->value();
    s.stuckSeconds = SpinStuck->value();
    s.sidetoneBlockFrames = ComboBlock->currentData().toInt();
    s.ditMemory = ChkDitMemory->isChecked();
    s.dahMemory = ChkDahMemory->isChecked();
    s.keys = keys_.bindings();
    s.serialPort = ComboPort->currentData().toString().toStdString();
    return s;
}

void SendingWindow::showSettings(const KeyingSettings& s, const TextChoice& c)
{
    // A kept value the combo box doesn't hold gives -1 from findData, which is raised to 0, the
    // first entry.
    ComboKeyer->setCurrentIndex(std::max(0, ComboKeyer->findData(int(s.mode))));
    SpinWpm->setValue(s.wpm);
    // Set here as well, because setValue emits valueChanged only when the value actually changes.
    Strip->setUnitFrames(morse::kFramesPerUnitAt1Wpm / s.wpm);
    SpinWeight->setValue(s.weight);
    SpinDebounce->setValue(s.debounceMs);
    SpinStuck->setValue(s.stuckSeconds);
    ComboBlock->setCurrentIndex(std::max(0, ComboBlock->findData(s.sidetoneBlockFrames)));
    ChkDitMemory->setChecked(s.ditMemory);
    ChkDahMemory->setChecked(s.dahMemory);
    keys_.setBindings(s.keys);
    const int port = ComboPort->findData(QString::fromStdString(s.serialPort));
    ComboPort->setCurrentIndex(port >= 0 ? port : 0);
    // The note is only shown for a kept port that is now missing; the keyboard-only choice stays
    // silent.
    if (!s.serialPort.empty() && port < 0)
        LabelStatus->setText(tr("The serial port %1 of the last sitting is not there now; the keyboard works.")
                                 .arg(QString::fromStdString(s.serialPort)));
    // Signals are blocked so setting four text controls doesn't draw a new text each time; the
    // constructor draws one afterwards.
    ComboSource->blockSignals(true);
    SpinLesson->blockSignals(true);
    SpinCount->blockSignals(true);
    EditOwnText->blockSignals(true);
    ComboSource->setCurrentIndex(std::max(0, ComboSource->findData(int(c.source))));
    SpinLesson->setValue(c.lesson);
    SpinCount->setValue(c.count);
    EditOwnText->setText(QString::fromLatin1(c.own.data(), qsizetype(c.own.size())));
    ComboSource->blockSignals(false);
    SpinLesson->blockSignals(false);
    SpinCount->blockSignals(false);
    EditOwnText->blockSignals(false);
    LabelKeys->setText(QString::fromStdString(bindingLabel(s.keys.straight)));
    LabelPaddleKeys->setText(tr("%1 (dit), %2 (dah)")
                                 .arg(QString::fromStdString(bindingLabel(s.keys.dit)),
                                      QString::fromStdString(bindingLabel(s.keys.dah))));
}

void SendingWindow::loadSettings()
{
    namespace sending = settings::sending;
    // A missing file or value falls back to each setting's default.
    const settings::IniFile ini = settings::SettingsFile(env_.settingsFile).read();
    TextChoice c;
    c.source = TextSource(settings::read(ini, sending::kTextSource));
    c.lesson = settings::read(ini, sending::kTextLesson);
    c.count = settings::read(ini, sending::kTextCount);
    c.own = settings::read(ini, sending::kOwnText);
    showSettings(readKeyingSettings(ini), c);
}

void SendingWindow::saveSettings() const
{
    namespace sending = settings::sending;
    // The keying settings and the text choice go into the file in one update.
    settings::SettingsFile(env_.settingsFile).update([this](settings::IniFile& ini) {
        writeKeyingSettings(ini, settingsShown());
        const TextChoice c = choiceShown();
        settings::write(ini, sending::kTextSource, int(c.source));
        settings::write(ini, sending::kTextLesson, c.lesson);
        settings::write(ini, sending::kTextCount, c.count);
        settings::write(ini, sending::kOwnText, c.own);
    });
}

void SendingWindow::updateEnabled()
{
    const bool idle = !running();
    const bool keyer = KeyerMode(ComboKeyer->currentData().toInt()) != KeyerMode::Straight;
    const TextSource source = TextSource(ComboSource->currentData().toInt());
    // The loop enables or disables the shared controls for idle; the lines after it then narrow
    // the ones that also depend on the source or the key kind, so they must come after it.
    for (QWidget* w : std::initializer_list<QWidget*>{ComboSource, SpinCount, BtnNewText, ComboKeyer, ComboPort,
                                                      BtnRefreshPorts, SpinWpm, SpinDebounce, SpinStuck, ComboBlock})
        w->setEnabled(idle);
    SpinLesson->setEnabled(idle && source == TextSource::KochLesson);
    SpinCount->setEnabled(idle && source != TextSource::Own);
    EditOwnText->setEnabled(idle && source == TextSource::Own);
    // Weight and the memories only matter to the paddles' keyer, so they stay off for a straight
    // key.
    SpinWeight->setEnabled(idle && keyer);
    ChkDitMemory->setEnabled(idle && keyer);
    ChkDahMemory->setEnabled(idle && keyer);
    BtnStart->setEnabled(idle);
    BtnStop->setEnabled(!idle);
}

void SendingWindow::newText()
{
    // The text stays fixed during a sitting, so changes to the controls can't alter what is being
    // judged.
    if (running())
        return;
    // Advancing the seed gives a new text on each draw, even when the choice is the same.
    text_ = sendingText(choiceShown(), seed_++);
    LabelText->setText(text_.empty() ? tr("(nothing to send: type a text with letters, figures or signs)")
                                     : QString::fromLatin1(text_.data(), qsizetype(text_.size())));
}

void SendingWindow::startSending()
{
    if (running())
        return;
    // Sending is refused while the main window plays, so the two sounds don't overlap.
    if (env_.mainPlaying && env_.mainPlaying()) {
        LabelStatus->setText(tr("The main window is playing. Stop it first, then start sending."));
        return;
    }
    if (text_.empty()) {
        LabelStatus->setText(tr("There is no text to send. Choose one, or type one with letters, figures or signs."));
        return;
    }
    // Saved at the start, so the choices of this sitting are in the file before the window closes.
    saveSettings();
    const KeyingSettings s = settingsShown();
    const bool keyer = s.mode != KeyerMode::Straight;
    std::unique_ptr<KeySource> inner;
    if (keyer) {
        KeyerConfig config;
        // Only the two paddle modes reach this point; IambicA maps to A and any other mode to B.
        config.mode = s.mode == KeyerMode::IambicA ? IambicMode::A : IambicMode::B;
        config.wpm = s.wpm;
        config.weight = s.weight;
        config.ditMemory = s.ditMemory;
        config.dahMemory = s.dahMemory;
        inner = std::make_unique<IambicKeyer>(config);
    } else {
        inner = std::make_unique<StraightKey>();
    }
    // Debouncing wraps both kinds of key, with the time converted from ms to frames.
    source_ = std::make_unique<DebouncedSource>(std::move(inner), debounceFrames(s.debounceMs));
    sending_.emplace(text_, s.wpm, keyer);
    stuck_ = false;
    Strip->clear();
    LabelDecoded->clear();
    TextResult->clear();
    LabelStatus->setText(keyer ? tr("Send the text with the paddles.") : tr("Send the text with the key."));
    LiveKey::Options options;
    // 600 Hz is used when the host gives no pitch function.
    options.tone.frequency = env_.pitch ? env_.pitch() : 600;
    options.tone.blockFrames = s.sidetoneBlockFrames;
    options.stuckLimitSeconds = s.stuckSeconds;
    // The live key gets a raw pointer to source_; finishSending stops the key before it resets
    // source_.
    key_->start(source_.get(), options);
    if (!s.serialPort.empty())
        startSerial(QString::fromStdString(s.serialPort));
    // An application-wide filter sees key events whichever child has focus; eventFilter then keeps
    // only those meant for this window.
    qApp->installEventFilter(this);
    ticker_->start();
    updateEnabled();
}

void SendingWindow::startSerial(const QString& port)
{
    audio::AudioEngine* engine = env_.engine;
    LiveKey* key = key_.get();
    // Serial contact changes are stamped with the engine's clock and go straight to the live key,
    // like the keyboard's.
    serial_ = std::make_unique<SerialKey>(
        env_.serialLines ? env_.serialLines() : makeSerialLines(), [engine] { return engine->now(); },
        [key](const ContactChange& change) { key->contact(change.contact, change.closed); });
    // Connected before the port starts: a port lost at its first reading
    // reports from the polling thread before start() has returned.
    connect(serial_.get(), &SerialKey::lost, this, [this](const QString& message) {
        LabelStatus->setText(tr("%1 The keyboard works as the key.").arg(message));
    });
    const QString error = serial_->start(port);
    // When the port fails to open, the serial key is dropped and the sitting goes on with the
    // keyboard.
    if (!error.isEmpty()) {
        serial_.reset();
        LabelStatus->setText(tr("%1 The keyboard works as the key.").arg(error));
    }
}

void SendingWindow::stopSending()
{
    if (!running())
        return;
    // After the sitting ends, the controls are freed and a fresh text is drawn for the next one.
    finishSending();
    updateEnabled();
    newText();
}

void SendingWindow::finishSending()
{
    // Inputs stop first: no new keystrokes, ticks or serial changes can arrive during judging.
    qApp->removeEventFilter(this);
    ticker_->stop();
    if (serial_) {
        serial_->stop();
        serial_.reset();
    }
    // Keys still held are released, so the key ends open and the last edge is a release.
    releaseKeys();
    // The key's last edges (a release just now) are kept as it stops.
    key_->stop();
    // Edges produced by stopping are pulled into the record before the source is freed.
    pullKeyed();
    source_.reset();
    // The edges are copied before finish() and reset, so keyedEdges still returns them after the
    // sitting.
    lastEdges_ = sending_->edges();
    SendingResult result = sending_->finish(env_.engine->now());
    sending_.reset();
    TextResult->setPlainText(sendingReport(result));
    LabelDecoded->setText(decodedText(result.decoded));
    // A sitting is recorded only with a history, judged characters and some decoded text.
    if (env_.history && !result.judgement.characters.empty() && !result.decoded.empty())
        course::recordSitting(*env_.history,
                              sendingSitting(result, QString::fromStdString(sourceName(choiceShown()))));
    LabelStatus->setText(result.decoded.empty() ? tr("Nothing was keyed.") : tr("Judged."));
    lastResult_ = std::move(result);
}

std::vector<KeyEdge> SendingWindow::keyedEdges() const
{
    return sending_ ? sending_->edges() : lastEdges_;
}

void SendingWindow::pullKeyed()
{
    if (!sending_)
        return;
    scratch_.clear();
    bool stuck = false;
    // take() moves the key's new edges into scratch_ and reports whether the key is currently
    // stuck.
    key_->take(scratch_, &stuck);
    if (!scratch_.empty()) {
        sending_->add(scratch_);
        Strip->add(scratch_);
        LabelDecoded->setText(decodedText(sending_->decoded()));
    }
    // The status changes only when the stuck state flips, so each state is announced once.
    if (stuck != stuck_) {
        stuck_ = stuck;
        LabelStatus->setText(stuck ? tr("The key has been held down for more than %1 s: the sidetone is off until "
                                        "it is released.")
                                         .arg(SpinStuck->value())
                                   : tr("The key is released; the sidetone is back."));
    }
}

void SendingWindow::tick()
{
    if (!sending_)
        return;
    pullKeyed();
    const std::int64_t now = env_.engine->now();
    Strip->setNow(now);
    // The decoded text is only redrawn when the tick's advance completed a character after a
    // pause.
    const std::size_t before = sending_->decoded().size();
    sending_->advance(now);
    if (sending_->decoded().size() != before)
        LabelDecoded->setText(decodedText(sending_->decoded()));
}

void SendingWindow::releaseKeys()
{
    // Any held-back repeat is discarded; releaseAll then produces an opening contact for each key
    // still down, each sent to the live key.
    repeatWait_->stop();
    repeat_.clear();
    std::vector<ContactChange> changes;
    keys_.releaseAll(env_.engine->now(), changes);
    for (const ContactChange& c : changes)
        key_->contact(c.contact, c.closed);
}

bool SendingWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only key events during a sitting are examined; everything else passes on unchanged.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !sending_)
        return QWidget::eventFilter(watched, event);
    // Only keys typed into this window key; anywhere else they do what they do there.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events for another window, or while this one isn't active, pass on unchanged.
    if (!widget || widget->window() != this || QApplication::activeWindow() != this)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const KeyStroke stroke = strokeOf(*key, type == QEvent::KeyPress, env_.engine->now());
    // Keys bound to no contact pass on and keep their normal use in the window.
    if (!keys_.contactOf(stroke))
        return QWidget::eventFilter(watched, event);
    // A key of the key is never typed into a control (Space would press a button).
    if (env_.mainPlaying && env_.mainPlaying()) {
        // The note is written on the first press only, not on auto-repeats; the event is swallowed
        // either way.
        if (type == QEvent::KeyPress && !key->isAutoRepeat())
            LabelStatus->setText(tr("The main window is playing: the key is not listened to until it stops."));
        return true;
    }
    // repeat_ turns the stroke into the strokes to apply now, holding back a release that an
    // auto-repeat press may follow.
    repeat_.stroke(stroke, strokes_);
    applyStrokes();
    // A release is held back: the short wait decides whether it was a real release.
    if (repeat_.holding())
        repeatWait_->start();
    return true;
}

void SendingWindow::applyStrokes()
{
    for (const KeyStroke& s : strokes_) {
        // Strokes that map to no contact change are dropped; strokes_ is emptied afterwards for
        // the next event.
        if (const std::optional<ContactChange> change = keys_.map(s))
            key_->contact(change->contact, change->closed);
    }
    strokes_.clear();
}

void SendingWindow::changeEvent(QEvent* event)
{
    // Focus gone: the release of a key held now would never arrive here.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && sending_)
        releaseKeys();
    QWidget::changeEvent(event);
}

void SendingWindow::closeEvent(QCloseEvent* event)
{
    // stopSending does nothing when idle, but the settings are saved on every close.
    stopSending();
    saveSettings();
    QWidget::closeEvent(event);
}

}  // namespace ditmora::keying
