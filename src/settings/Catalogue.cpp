/*
 * Lists the program's settings in one table, grouped by section: the main panel and picked items,
 * the Koch course, timing, sending, exporting, drill, practice and spoken results.
 */
#include "settings/Catalogue.h"

namespace ditmora::settings {

std::span<const AnySetting> everySetting()
{
    // A function-local static, built once on the first call; the returned span refers to it, so
    // the span stays valid for the rest of the program. Each entry is the address of a setting
    // constant. A setting left out of this table is absent from anything that walks everySetting.
    static const AnySetting all[] = {
        &panel::kVolume, &panel::kPitch, &panel::kSpeed, &panel::kRepeats, &panel::kSeparation,
        &panel::kGroupLength, &panel::kSynesthetic, &panel::kNumbers, &panel::kSpace, &panel::kLetters,
        &panel::kQCodes, &panel::kAbbreviations, &panel::kCallSigns, &panel::kPrefixes, &panel::kConjunctions,
        &panel::kSerials, &panel::kGroups, &panel::kSequence1, &panel::kSequence2, &panel::kSequence3,
        &panel::kSequence4, &panel::kSequence5, &panel::kSequence6, &panel::kSequence7, &panel::kSequence8,
        &panel::kAlphabet, &panel::kSequenceNumbers, &panel::kSequenceSpace, &panel::kBigDisplay, &panel::kVoice,
        &panel::kQuestionMark, &panel::kDitDah, &panel::kFontColor, &panel::kBackgroundColor, &panel::kTop,
        &panel::kLeft, &panel::kHeight, &panel::kWidth, &pick::kItems, &panel::kAutoEnter, &panel::kShowResults,
        &panel::kListenError, &panel::kRetry, &panel::kTestWait,

        &koch::kLesson, &koch::kOrder, &koch::kOwnOrder, &koch::kCharacterWpm, &koch::kEffectiveWpm,
        &koch::kSpacing, &koch::kRiseMs, &koch::kSessionMinutes, &koch::kGroupLength, &koch::kVoice,
        &koch::kAutoAdvance,

        &timing::kEnabled, &timing::kEffectiveWpm, &timing::kSpacing, &timing::kRiseMs,

        &sending::kMode, &sending::kWpm, &sending::kWeight, &sending::kDitMemory, &sending::kDahMemory,
        &sending::kDebounceMs, &sending::kStuckKeySeconds, &sending::kSidetoneBlockFrames, &sending::kStraightKey,
        &sending::kDitKey, &sending::kDahKey, &sending::kSerialPort, &sending::kTextSource, &sending::kTextLesson,
        &sending::kTextCount, &sending::kOwnText,

        &exporting::kFormat, &exporting::kFolder, &exporting::kFileName, &exporting::kMinutes,
        &exporting::kSpeakAnswers, &exporting::kAnswerPause,

        &drill::kWpm, &drill::kSet, &drill::kTiming,

        &practice::kWeakFirst,

        &spoken::kVerdict, &spoken::kScore,
    };
    // The array converts to a span whose length is its number of entries.
    return all;
}

}  // namespace ditmora::settings
