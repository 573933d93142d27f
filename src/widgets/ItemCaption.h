#pragma once

#include <QString>

namespace ditmora::ui {

// The caption a check group shows for an item. Every item of the program's own
// pages is a few characters long; a hand-edited settings file can hold an item of
// any length, and measuring a caption of megabytes at every font size the group
// tries would hold up the window for seconds. A caption longer than kMaxChars is
// cut to that length with an ellipsis after it (the item's text itself stays whole).
// The cut never splits a doubled ampersand (the check box's escaped "&") nor a
// character outside the Basic Multilingual Plane.
inline constexpr qsizetype kMaxItemCaptionChars = 40;

QString boundedItemCaption(const QString& caption, qsizetype maxChars = kMaxItemCaptionChars);

}  // namespace ditmora::ui
