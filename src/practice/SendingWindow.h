#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "keying/KeyRepeat.h"
#include "keying/KeyboardKeys.h"
#include "keying/KeyingSettings.h"
#include "keying/LiveKey.h"
#include "keying/ModemLines.h"
#include "keying/KeyedText.h"
#include "keying/SendingText.h"

class QCheckBox;
class QComboBox;
class QScrollArea;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::stats {
class LearnerHistory;
}

namespace ditmora::keying {

class KeyStrip;
class SerialKey;

// Sending practice: a text to send, the key (keyboard or serial port, straight
// or paddles), the sidetone through the program's sound, a live strip of what
// was keyed and the text read from it; at the end the copy judged against the
// text and the fist analysed. Each sitting goes to the history as sending.
//
// Keys are taken only while sending runs and this window is the active one;
// while the main window plays an exercise they do nothing (and sending does
// not start until it has stopped).
class SendingWindow : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        audio::AudioEngine* engine = nullptr;
        QString settingsFile;               // empty: nothing is kept
        std::function<int()> pitch;         // the main window's pitch, Hz
        std::function<bool()> mainPlaying;  // the main window is sounding now
        stats::LearnerHistory* history = nullptr;  // null: nothing is recorded
        // The serial ports present and a port's lines; empty: the real ones
        // through Qt Serial Port.
        std::function<std::vector<PortInfo>()> ports;
        std::function<std::unique_ptr<ModemLines>()> serialLines;
    };

    explicit SendingWindow(Environment environment, QWidget* parent = nullptr);
    ~SendingWindow() override;

    void startSending();
    void stopSending();
    bool running() const { return sending_.has_value(); }

    // The next text's seed (tests fix it).
    void setSeed(std::uint32_t seed) { seed_ = seed; }
    // Draws a new text from the choice shown.
    void newText();
    const std::string& text() const { return text_; }
    const std::optional<SendingResult>& lastResult() const { return lastResult_; }
    // Keyed edges of the sitting running (or of the last one).
    std::vector<KeyEdge> keyedEdges() const;

    QComboBox* ComboSource = nullptr;
    QSpinBox* SpinLesson = nullptr;
    QSpinBox* SpinCount = nullptr;
    QLineEdit* EditOwnText = nullptr;
    QPushButton* BtnNewText = nullptr;
    QLabel* LabelText = nullptr;
    QComboBox* ComboKeyer = nullptr;
    QComboBox* ComboPort = nullptr;
    QPushButton* BtnRefreshPorts = nullptr;
    QLabel* LabelKeys = nullptr;        // the keyboard's straight key
    QLabel* LabelPaddleKeys = nullptr;  // the keyboard's paddles
    QSpinBox* SpinWpm = nullptr;
    QSpinBox* SpinWeight = nullptr;
    QSpinBox* SpinDebounce = nullptr;
    QSpinBox* SpinStuck = nullptr;
    QComboBox* ComboBlock = nullptr;
    QScrollArea* Scroll = nullptr;
    QCheckBox* ChkDitMemory = nullptr;
    QCheckBox* ChkDahMemory = nullptr;
    QPushButton* BtnStart = nullptr;
    QPushButton* BtnStop = nullptr;
    KeyStrip* Strip = nullptr;
    QLabel* LabelDecoded = nullptr;
    QPlainTextEdit* TextResult = nullptr;
    QLabel* LabelStatus = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QGroupBox* buildTextBox();
    QGroupBox* buildKeyBox();
    void connectControls();
    void fitToScreen();
    void refreshPorts();
    void loadSettings();
    void saveSettings() const;
    KeyingSettings settingsShown() const;
    TextChoice choiceShown() const;
    void showSettings(const KeyingSettings& settings, const TextChoice& choice);
    void updateEnabled();
    void startSerial(const QString& port);
    // Takes what the mixer handed back: keyed edges and the stuck state.
    void pullKeyed();
    void tick();
    void releaseKeys();
    void finishSending();
    // Acts on key strokes that passed the auto-repeat check.
    void applyStrokes();

    Environment env_;
    KeyboardKeys keys_;
    KeyRepeat repeat_;
    std::vector<KeyStroke> strokes_;
    QTimer* repeatWait_ = nullptr;
    std::unique_ptr<KeySource> source_;
    // After the source it keys: gone first.
    std::unique_ptr<LiveKey> key_;
    std::unique_ptr<SerialKey> serial_;
    std::optional<KeyedText> sending_;
    std::optional<SendingResult> lastResult_;
    std::string text_;
    std::uint32_t seed_;
    QTimer* ticker_ = nullptr;
    bool stuck_ = false;
    std::vector<KeyEdge> scratch_;
    std::vector<KeyEdge> lastEdges_;  // of the sitting judged last
};

}  // namespace ditmora::keying
