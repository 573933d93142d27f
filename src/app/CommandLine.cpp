/*
 * Decides from the raw argument list whether to render, print help, print the version or start the
 * trainer, and supplies the exact help and version texts. commandLineAction looks only at the
 * arguments before the first "--", apart from the render check on the first argument. The help
 * text goes through Qt's translation under the "CommandLine" context, so any translator installed
 * for that context decides its language.
 */
#include "app/CommandLine.h"

#include "common/VersionString.h"

#include <QCoreApplication>

#include <algorithm>

namespace ditmora::app {

CommandLineAction commandLineAction(const std::vector<std::string>& args)
{
    // Only the very first argument selects rendering: "ditmora --help render" gives Help, while
    // "ditmora render --help" gives Render and leaves the help to the renderer.
    if (!args.empty() && args.front() == "render")
        return CommandLineAction::Render;
    // end is the first "--" or args.end(), and any() scans only up to it, so {"--", "-h"} finds no
    // option and gives Run.
    const auto end = std::find(args.begin(), args.end(), "--");
    const auto any = [&](std::initializer_list<const char*> names) {
        return std::any_of(args.begin(), end, [&](const std::string& arg) {
            return std::any_of(names.begin(), names.end(), [&](const char* name) { return arg == name; });
        });
    };
    if (any({"--help", "-h"}))
        return CommandLineAction::Help;
    if (any({"--version", "-V"}))
        return CommandLineAction::Version;
    return CommandLineAction::Run;
}

std::string versionText()
{
    return "Ditmora " + versionString() + "\n";
}

std::string helpText()
{
    return QCoreApplication::translate("CommandLine",
                                       "Usage: ditmora [--help | --version]\n"
                                       "       ditmora render [OPTION]... -o FILE\n"
                                       "\n"
                                       "Ditmora is a trainer for learning to copy Morse code (CW) by ear.\n"
                                       "Started without arguments it opens its window; everything is set there.\n"
                                       "\n"
                                       "  -h, --help     show this help and exit\n"
                                       "  -V, --version  show the version and exit\n"
                                       "\n"
                                       "\"ditmora render\" writes a lesson to an audio file (WAV, FLAC, Ogg Vorbis,\n"
                                       "MP3) without a window or a sound device; \"ditmora render --help\" lists\n"
                                       "its options.\n"
                                       "\n"
                                       "Settings are kept in $XDG_CONFIG_HOME/ditmora/ (normally ~/.config/ditmora/).\n")
        .toStdString();
}

}  // namespace ditmora::app
