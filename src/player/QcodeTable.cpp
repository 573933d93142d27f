#include "player/Vocabulary.h"

#include "player/TermRows.h"

#include <QtGlobal>

namespace ditmora::player {

namespace {

// Kept as rows so that a code and its meaning cannot drift apart.
constexpr std::array<TermRow, 35> kRows = {{
    {"QRA", QT_TRANSLATE_NOOP("Vocabulary", "Station Call Sign")},
    {"QRB", QT_TRANSLATE_NOOP("Vocabulary", "Distance between")},
    {"QRG", QT_TRANSLATE_NOOP("Vocabulary", "Operating Frequency")},
    {"QRH", QT_TRANSLATE_NOOP("Vocabulary", "Frequency Drift")},
    {"QRI", QT_TRANSLATE_NOOP("Vocabulary", "Transmission Tone")},
    {"QRK", QT_TRANSLATE_NOOP("Vocabulary", "Transmission Quality")},
    {"QRL", QT_TRANSLATE_NOOP("Vocabulary", "Frequency Busy")},
    {"QRM", QT_TRANSLATE_NOOP("Vocabulary", "Radio Interference")},
    {"QRN", QT_TRANSLATE_NOOP("Vocabulary", "Natural Interference")},
    {"QRO", QT_TRANSLATE_NOOP("Vocabulary", "High Power")},
    {"QRP", QT_TRANSLATE_NOOP("Vocabulary", "Low Power")},
    {"QRQ", QT_TRANSLATE_NOOP("Vocabulary", "Speed Up Transmission")},
    {"QRS", QT_TRANSLATE_NOOP("Vocabulary", "Slow Down Transmission")},
    {"QRT", QT_TRANSLATE_NOOP("Vocabulary", "End Of Transmission")},
    {"QRU", QT_TRANSLATE_NOOP("Vocabulary", "Message For You/Me")},
    {"QRV", QT_TRANSLATE_NOOP("Vocabulary", "Ready")},
    {"QRX", QT_TRANSLATE_NOOP("Vocabulary", "Pause Transmission")},
    {"QRZ", QT_TRANSLATE_NOOP("Vocabulary", "Who Is Calling")},
    {"QSA", QT_TRANSLATE_NOOP("Vocabulary", "Signal Strength")},
    {"QSB", QT_TRANSLATE_NOOP("Vocabulary", "Signal Fading")},
    {"QSD", QT_TRANSLATE_NOOP("Vocabulary", "Keying Defective")},
    {"QSK", QT_TRANSLATE_NOOP("Vocabulary", "Break-In")},
    {"QSL", QT_TRANSLATE_NOOP("Vocabulary", "Acknowledge Receipt")},
    {"QSM", QT_TRANSLATE_NOOP("Vocabulary", "Repeat Last Message")},
    {"QSN", QT_TRANSLATE_NOOP("Vocabulary", "I Heard You")},
    {"QSO", QT_TRANSLATE_NOOP("Vocabulary", "Contact/Conversation")},
    {"QSP", QT_TRANSLATE_NOOP("Vocabulary", "Relay Message")},
    {"QSU", QT_TRANSLATE_NOOP("Vocabulary", "Replay On This Frequency")},
    {"QSV", QT_TRANSLATE_NOOP("Vocabulary", "Series Of V")},
    {"QSW", QT_TRANSLATE_NOOP("Vocabulary", "Sending On This Frequency...")},
    {"QSX", QT_TRANSLATE_NOOP("Vocabulary", "Listening On This Frequency...")},
    {"QSY", QT_TRANSLATE_NOOP("Vocabulary", "Change Frequency")},
    {"QTC", QT_TRANSLATE_NOOP("Vocabulary", "Message")},
    {"QTH", QT_TRANSLATE_NOOP("Vocabulary", "Location")},
    {"QTR", QT_TRANSLATE_NOOP("Vocabulary", "Time")},
}};

}  // namespace

const std::array<std::string_view, 35> QcodeTable = termsOf(kRows);
const std::array<std::string_view, 35> QcodeMeaningTable = meaningsOf(kRows);

}  // namespace ditmora::player
