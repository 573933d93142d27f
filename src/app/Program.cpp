#include "app/Program.h"

#include "app/SignalClose.h"
#include "app/WindowPlacement.h"
#include "audio/AudioEngine.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QMessageBox>

namespace ditmora::app {

int refuseStart(InstanceStatus status)
{
    const InstanceMessage message = instanceMessageFor(status);
    QMessageBox box(message.icon, message.caption, message.text, QMessageBox::Ok);
    box.setObjectName("MessageBox");
    box.exec();
    return 0;
}

int runProgram(int argc, char** argv)
{
    // The guard comes first: a second copy must not touch the sound device.
    SingleInstance guard;
    const InstanceStatus status = guard.acquire();

    // Qt 6 scales for high-DPI screens by itself.
    QApplication app(argc, argv);
    QApplication::setApplicationName("ditmora");
    if (status != InstanceStatus::Acquired)
        return refuseStart(status);

    audio::AudioEngine audio;
    audio.open(-1);  // falls back to a silent clock when there is no device

    // The main window is created first; the About and update dialogs, which live
    // as long as it does, follow it here once they exist.
    ui::FormMain form(audio);
    // Centred at a first start; stored settings move it once they are loaded.
    centreOnPrimaryScreen(form);
    // A termination signal closes the window as its close button does, so
    // nothing the user set is lost; a modal dialog still open is ended too.
    SignalClose signalClose([&form] {
        form.close();
        QApplication::quit();
    });
    form.show();
    return app.exec();
}

}  // namespace ditmora::app
