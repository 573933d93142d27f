#include "speech/Speech.h"

#include "ui/FormMain.h"

namespace ditmora::speech {

Speech::Speech(ui::FormMain& form) : QObject(&form), form_(form) {}

Speech::~Speech() = default;

void Speech::SpeakText(const QString& text)
{
    Q_UNUSED(text);
}

void Speech::chkVoiceClick()
{
    form_.Setfocusontext();
}

bool Speech::available() const
{
    return false;
}

}  // namespace ditmora::speech
