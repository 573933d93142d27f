#pragma once

#include <string>
#include <vector>

namespace ditmora::app {

// What the command line asks for. The trainer itself takes no arguments; the two
// answers every Linux program gives are handled before any window, sound device
// or single-instance marker exists.
enum class CommandLineAction {
    Run,      // start the trainer; any argument not listed below is left to Qt
    Version,  // print the version and exit
    Help,     // print the usage and exit
    Render,   // `ditmora render ...`: render to an audio file, no window
};

// "render" as the first argument hands every argument after it to the
// renderer (its own --help included). Otherwise "--help" and "-h" win over "--version" and "-V" wherever they stand; nothing
// after "--" counts as an option.
CommandLineAction commandLineAction(const std::vector<std::string>& args);

// The exact text printed for Version and Help, each ending in a newline.
std::string versionText();
std::string helpText();

}  // namespace ditmora::app
