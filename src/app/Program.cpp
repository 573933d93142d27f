#include "app/Program.h"

#include "app/Dialogs.h"
#include "audio/AudioEngine.h"
#include "ui/FormMain.h"
#include "ui/FrmUpdate.h"
#include "update/Updater.h"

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
    // as long as it does, follow it.
    ui::FormMain form(audio);
    createDialogs(form, update::UpdateSettings::fromBuild());
    // A started setup program is about to replace this copy: leave at once,
    // without the close handling (and its settings save) of an orderly exit.
    QObject::connect(form.updater->frmUpdate, &ui::FrmUpdate::setupStarted, &app, [] { QCoreApplication::exit(0); });
    form.show();
    return app.exec();
}

}  // namespace ditmora::app
