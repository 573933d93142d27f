#include "player/LiveSet.h"

#include "loop/EventWait.h"
#include "player/ItemPlayer.h"
#include "player/SetControls.h"

namespace ditmora::player {

bool WindowSink::stopped() const
{
    return controls_.stopRequested();
}

void WindowSink::breathe()
{
    pumpEvents();
}

void WindowSink::setEachChar(bool eachChar)
{
    controls_.setRepeatEachChar(eachChar);
}

void WindowSink::showMeaning(const QString& meaning)
{
    controls_.showMeaning(meaning, true);
}

void WindowSink::playItem(const QString& text)
{
    player_.PlayItem(text, false);
}

void WindowSink::playText(const QString& text)
{
    player_.PlayText(text);
}

void WindowSink::playDistractor(const QString& group)
{
    // Heard but not shown; "Hide Text" is off afterwards whatever it was before.
    controls_.setHideText(true);
    player_.PlayText(group);
    controls_.setHideText(false);
}

void WindowSink::nothingChosen(const char* message)
{
    controls_.setStartTestOn(false);
    controls_.showMessage(QString::fromUtf8(message));
    player_.StopPlayback();
    player_.SetPlayingState(false);
}

}  // namespace ditmora::player
