#include "speech/EspeakEngine.h"

#include <QCoreApplication>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

namespace ditmora::speech {

namespace {

// Length of the pieces the library hands over. Short, so that the first
// piece of a sentence is ready (and can be placed on the mixer) very soon.
constexpr int kPieceMs = 20;

std::string statusText(espeak_ng_STATUS status)
{
    char buffer[512] = {};
    espeak_ng_GetStatusCodeMessage(status, buffer, sizeof buffer);
    return buffer;
}

int onSamples(short* samples, int count, espeak_EVENT* events)
{
    // The end of the text comes as a call without samples.
    if (!samples || count <= 0 || !events || !events->user_data)
        return 0;
    const auto& sink = *static_cast<const EspeakEngine::Sink*>(events->user_data);
    return sink(samples, count) ? 0 : 1;  // 1 asks the library to stop
}

}  // namespace

EspeakEngine& EspeakEngine::instance()
{
    static EspeakEngine engine;
    return engine;
}

EspeakEngine::EspeakEngine()
{
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status == ENS_OK)
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kPieceMs, nullptr);
    if (status == ENS_OK)
        status = espeak_ng_SetVoiceByName("en");
    if (status != ENS_OK) {
        error_ = statusText(status);
        return;
    }
    espeak_SetSynthCallback(&onSamples);
    sampleRate_ = espeak_ng_GetSampleRate();
    available_ = sampleRate_ > 0;
    if (!available_)
        error_ = QCoreApplication::translate("EspeakEngine", "The speech engine reports no sample rate").toStdString();
}

bool EspeakEngine::synthesize(const std::string& utf8, const Sink& sink)
{
    if (!available_)
        return false;
    std::lock_guard lock(synthMutex_);
    // Plain text: a "<" is a character to say, not the start of markup.
    const espeak_ng_STATUS status =
        espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                             const_cast<Sink*>(&sink));
    return status == ENS_OK;
}

}  // namespace ditmora::speech
