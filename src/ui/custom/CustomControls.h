#pragma once

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QString;
class QWidget;

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::player {
class SelectionList;
}

namespace ditmora::ui {
class ArrowButton;
class CheckGroup;
}

namespace ditmora::custom {

// What the custom selection manager reads and calls in the window that hosts
// its panel. Every control is read when it is needed, never copied.
class CustomControls {
public:
    virtual audio::AudioEngine& audio() = 0;
    // The parent of the manager's messages.
    virtual QWidget* dialogParent() = 0;
    // The pick the random and sequence players read.
    virtual player::SelectionList& selectionList() = 0;

    // The panel over the big display, its page of items and the view of the pick.
    virtual QGroupBox* customPanel() = 0;
    virtual ui::CheckGroup* customPage() = 0;
    virtual ui::CheckGroup* selectedView() = 0;
    virtual QComboBox* pageChoice() = 0;
    virtual ui::ArrowButton* previousPageArrow() = 0;
    virtual ui::ArrowButton* nextPageArrow() = 0;
    virtual QCheckBox* showSelectedCheck() = 0;
    virtual QCheckBox* prelistenCheck() = 0;
    virtual QCheckBox* confuseCheck() = 0;
    virtual QPushButton* clearSelectedButton() = 0;
    virtual QPushButton* selectDoneButton() = 0;

    // The window's controls the manager opens, disables or resets.
    virtual QCheckBox* randomCustomCheck() = 0;
    virtual QCheckBox* sequenceCustomCheck() = 0;
    virtual QCheckBox* hideTextCheck() = 0;
    virtual QSpinBox* repeatSpin() = 0;
    virtual QSpinBox* separationSpin() = 0;

    // The program-wide stop flag: every playback loop and wait ends while it is set.
    virtual void setStopRequested(bool stop) = 0;
    // Plays a text as typed text plays, without the display; returns when heard.
    virtual void playPlain(const QString& text) = 0;

protected:
    ~CustomControls() = default;
};

}  // namespace ditmora::custom
