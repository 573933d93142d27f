#pragma once

namespace ditmora {

// The two ways the players keep the window alive while they run.
//
// pumpEvents(): handle whatever is pending, then return at once
//   ("let the message loop run once").
// waitForEvents(): handle pending events; if there were none, sleep in the event
//   loop until something arrives (a timer, a click, a notice from the audio
//   thread). Loops that wait on a flag call it repeatedly, so waiting never burns
//   a core.
void pumpEvents();
void waitForEvents();

// Waits ms milliseconds with the window blocked for the user: keys and clicks
// stay queued until the wait is over, while painting, timers and the audio
// thread's notices go on. It sleeps in the event loop, never on a core.
void waitWithoutUserInput(int ms);

// Wakes a GUI thread that sleeps in waitForEvents(). Safe from any thread.
void wakeEventLoop();

}  // namespace ditmora
