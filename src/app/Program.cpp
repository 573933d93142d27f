#include "app/Program.h"

#include "app/CommandLine.h"
#include "settings/DataFolder.h"
#include "app/Dialogs.h"
#include "app/HeapTuning.h"
#include "app/HomeFolder.h"
#include "app/SignalClose.h"
#include "app/ToolkitSettings.h"
#include "app/Translations.h"
#include "widgets/WindowPlacement.h"
#include "audio/AudioEngine.h"
#include "render/RenderCommand.h"
#include "ui/MainWindow.h"
#include "ui/FrmUpdate.h"
#include "widgets/ProgramIcon.h"
#include "update/Updater.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace ditmora::app {

namespace {

// Exit code 1 when the text could not be written (a closed or full stdout).
int print(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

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
    // --help and --version answer before anything exists: no window, no sound
    // device, no single-instance marker.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    switch (commandLineAction(args)) {
    case CommandLineAction::Help:
        return print(helpText());
    case CommandLineAction::Version:
        return print(versionText());
    case CommandLineAction::Render:
        // No display and no sound device: the renderer needs neither.
        return render::runRenderCommand({args.begin() + 1, args.end()});
    case CommandLineAction::Run:
        break;
    }
    // Termination signals are caught from before anything else can be seen from
    // outside (the single-instance marker, the folder probe): a signal that
    // comes during the start-up then still ends the program in order.
    const SignalCatcher caughtSignals;
    settleHomeFolder();
    keepLargeBlocksMapped();

    // The guard comes first: a second copy must not touch the sound device.
    SingleInstance guard;
    const InstanceStatus status = guard.acquire();

    // Qt 6 scales for high-DPI screens by itself.
    QApplication app(argc, argv);
    QApplication::setApplicationName("ditmora");
    installTranslations(QLocale::system(), translationFolders());
    // The desktop matches the window to its menu entry (ditmora.desktop) by this
    // name, and shows the same icon for it.
    QGuiApplication::setDesktopFileName("ditmora");
    QApplication::setWindowIcon(ui::programIcon());
    if (status != InstanceStatus::Acquired) {
        const SignalClose quitOnSignal(caughtSignals, [] { QApplication::quit(); });
        return refuseStart(status);
    }
    keepToolkitSettingsIn(ProgramFolder());

    audio::AudioEngine audio;
    audio.open(-1);  // falls back to a silent clock when there is no device

    // The main window is created first; the About and update dialogs, which live
    // as long as it does, follow it.
    const std::unique_ptr<ui::MainWindow> window = ui::makeMainWindow(audio);
    ui::FrmUpdate& installer = createDialogs(*window, update::UpdateSettings::fromBuild());
    // A started setup program is about to replace this copy: leave at once,
    // without the close handling (and its settings save) of an orderly exit.
    QObject::connect(&installer, &ui::FrmUpdate::setupStarted, &app, [] { QCoreApplication::exit(0); });
    // Centred at a first start; stored settings move it once they are loaded.
    centreOnPrimaryScreen(window->widget());
    // A termination signal closes the window as its close button does, so
    // nothing the user set is lost; a modal dialog still open is ended too.
    const SignalClose signalClose(caughtSignals, [&window] { window->closeOnRequest(); });
    window->widget().show();
    return app.exec();
}

}  // namespace ditmora::app
