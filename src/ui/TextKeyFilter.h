#pragma once

class QKeyEvent;

namespace ditmora::ui {

// Whether a key press may reach the typed-text box: only printable characters
// are filtered (by TextKeyAllowed); editing and navigation keys and shortcuts
// always pass.
bool textKeyPasses(const QKeyEvent& key);

}  // namespace ditmora::ui
