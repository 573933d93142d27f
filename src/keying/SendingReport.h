#pragma once

#include <QString>

#include "keying/KeyedText.h"

namespace ditmora::keying {

// The judged sitting in plain words: the text and what was read, the accuracy,
// and the fist against the ideal 1, 3 and 7 units at the set speed.
QString sendingReport(const SendingResult& result);

// A decoded text for display: the unknown mark stays as it is (never a letter).
QString decodedText(const std::u32string& decoded);

}  // namespace ditmora::keying
