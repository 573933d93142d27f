#pragma once

#include <QString>

#include <memory>

namespace ditmora::player {

// A text being made for the file memo: filled piece by piece where no view lays
// it out, then shown whole. Dropped unshown, it leaves the memo as it was.
class MemoDraft {
public:
    virtual ~MemoDraft() = default;
    virtual void append(const QString& text) = 0;
    // The memo shows the draft from now on.
    virtual void show() = 0;
};

// What the text file source reads and calls in the window: the memo, "Split"
// and the messages.
class TextControls {
public:
    virtual ~TextControls() = default;

    virtual bool stopRequested() const = 0;
    virtual void setStopRequested(bool stop) = 0;

    virtual void clearMemo() = 0;
    virtual bool memoEmpty() const = 0;
    virtual std::unique_ptr<MemoDraft> draftMemo() = 0;

    // "Split": word by word.
    virtual bool splitWords() const = 0;
    virtual void setSplitEnabled(bool enabled) = 0;
    virtual void setStartTestOn(bool on) = 0;
    virtual void showMessage(const QString& text) = 0;
};

}  // namespace ditmora::player
