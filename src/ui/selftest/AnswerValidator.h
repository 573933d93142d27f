#pragma once

#include <QValidator>

namespace ditmora::selftest {

// Keeps the answer field to what can be answered: every change of its text, typed,
// pasted or dropped, is upper-cased and stripped of characters outside the
// accepted set, so the field never holds anything a key press could not type.
class AnswerValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace ditmora::selftest
