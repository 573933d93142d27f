#pragma once

#include <QString>

namespace ditmora::player {

class SelectionList;
class StepScheduler;

// Where "Play set" takes its items from: the "Set select" box's three sources.
enum class SetSource { Random, Sequence, File };

// What "Play set" and the set players read and call in the window: the chosen
// source, the set panels, the status line and the options a set switches as it
// plays. Read when needed, never kept.
class SetControls {
public:
    virtual ~SetControls() = default;

    virtual StepScheduler& steps() = 0;
    // The Stop flag: set while nothing plays or once a stop was asked for.
    virtual bool stopRequested() const = 0;
    virtual void setStopRequested(bool stop) = 0;

    virtual SetSource setSource() const = 0;
    // Shows the set panel of `source`, hides the other two.
    virtual void showSetPanel(SetSource source) = 0;
    // The hints of "Start test" and "Play set" for the chosen source.
    virtual void setSourceHints(const QString& startTest, const QString& playSet) = 0;
    virtual bool startTestOn() const = 0;
    virtual void setStartTestOn(bool on) = 0;

    virtual const SelectionList& customList() const = 0;
    virtual void setRandomCustomChecked(bool checked) = 0;
    virtual void setRandomCustomEnabled(bool enabled) = 0;
    virtual void hideCustomPanel() = 0;
    // The repeat-mode box; a set picks the mode per item, so it is locked then.
    virtual void setRepeatModeEnabled(bool enabled) = 0;
    virtual void setRepeatEachChar(bool eachChar) = 0;
    virtual void setHideText(bool hide) = 0;

    virtual void showStatus(const QString& text) = 0;
    virtual void clearBigText() = 0;
    virtual void showMeaning(const QString& text, bool show) = 0;
    virtual void showMessage(const QString& text) = 0;
    virtual void focusAnswerBox() = 0;
};

}  // namespace ditmora::player
