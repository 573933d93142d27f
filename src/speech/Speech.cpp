#include "speech/Speech.h"

#include "audio/AudioEngine.h"
#include "audio/SpeechVoice.h"
#include "speech/EspeakEngine.h"
#include "speech/SpeakWorker.h"
#include "ui/FormMain.h"

namespace ditmora::speech {

Speech::Speech(ui::FormMain& form)
    : QObject(&form), form_(form), engine_(EspeakEngine::instance()), voice_(form.audio().speech())
{
    connect(form.chkVoice, &QCheckBox::toggled, this, &Speech::chkVoiceClick);
    if (!available()) {
        form.chkVoice->setEnabled(false);
        form.chkVoice->setToolTip("No speech engine found");
    }
}

Speech::~Speech()
{
    worker_.reset();
    // A window that goes away stops talking.
    voice_.stop();
}

bool Speech::available() const
{
    return engine_.available();
}

void Speech::chkVoiceClick()
{
    // An empty text says nothing and finishes at once; it retires a sentence
    // that may still be sounding.
    if (form_.chkVoice->isChecked())
        startWorker(QString());
    form_.Setfocusontext();
}

void Speech::startWorker(const QString& text)
{
    if (!available())
        return;
    worker_.reset();  // joins the old worker before the new one touches the engine
    worker_ = std::make_unique<TSpeak>(text.toStdString(), engine_, voice_, [this] {
        // Only wakes the GUI thread's wait; the flag itself is read there.
        QMetaObject::invokeMethod(this, [] {}, Qt::QueuedConnection);
    });
    worker_->Start();
}

bool Speech::workerDone() const
{
    return !worker_ || worker_->done();
}

}  // namespace ditmora::speech
