/*
 * Builds the PracticeHost through which the Practice menu reaches the main window: pointers to the
 * window, its engine, history and status label, plus callbacks.
 */
#include "ui/FormPractice.h"

#include "settings/DataFolder.h"
#include "player/CharPlayer.h"
#include "ui/ExportPlanReader.h"
#include "ui/FormMain.h"

namespace ditmora::ui {

PracticeHost practiceHostOf(FormMain& form)
{
    PracticeHost host;
    host.window = &form;
    host.engine = &form.audio();
    host.history = form.history.get();
    host.status = form.LabelStatus;
    host.settingsFile = [] { return app::programSettingsFile(); };
    // Captured by reference: each call reads the window's current value, and the host must not
    // outlive the window.
    host.pitch = [&form] { return form.ToneFrequency; };
    host.wpm = [&form] { return form.SpinEditSpeed->value(); };
    host.mainPlaying = [&form] { return !form.StopRequested; };
    host.spokenResults = [&form] { return form.spokenResults; };
    host.setStandardTiming = [&form](const morse::StandardChoice& choice) {
        form.charPlayer->setStandardTiming(choice);
    };
    host.exportPlan = [&form] { return readExportPlan(form); };
    return host;
}

}  // namespace ditmora::ui
