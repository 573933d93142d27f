#include "ui/selftest/AnswerValidator.h"

#include "selftest/AnswerRules.h"

namespace ditmora::selftest {

QValidator::State AnswerValidator::validate(QString& input, int& pos) const
{
    // The cursor stays after the characters that were kept before it.
    pos = int(FilterAnswer(input.left(pos)).size());
    input = FilterAnswer(input);
    return Acceptable;
}

}  // namespace ditmora::selftest
