#include "speech/Speech.h"

#include "audio/AudioEngine.h"
#include "audio/SpeechVoice.h"
#include "speech/EspeakEngine.h"
#include "speech/SpeakWorker.h"
#include "speech/SpeechControls.h"

#include <QCheckBox>

namespace ditmora::speech {

Speech::Speech(SpeechControls& controls, QObject* parent)
    : QObject(parent), controls_(controls), engine_(EspeakEngine::instance()), voice_(controls.audio().speech())
{
    connect(controls.voiceCheck(), &QCheckBox::toggled, this, &Speech::chkVoiceClick);
    if (!available()) {
        controls.voiceCheck()->setEnabled(false);
        controls.voiceCheck()->setToolTip(tr("No speech engine found"));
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
    if (controls_.voiceCheck()->isChecked())
        startWorker(QString());
    controls_.focusAnswerBox();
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
