#pragma once

#include "render/AudioFormat.h"
#include "render/RenderSettings.h"
#include "render/RenderSource.h"

#include <QString>

#include <string>
#include <vector>

namespace ditmora::render {

// What `ditmora render ...` asks for, read from its arguments (those after
// "render"). Pure: the files and standard input are only looked at later.
struct RenderArguments {
    bool help = false;
    bool quiet = false;
    bool fromStdin = false;  // the text comes from standard input
    RenderSource source;
    RenderSettings settings;
    QString output;
    AudioFormat format = AudioFormat::Wav;

    // Non-empty when the arguments are wrong: one line that names the option.
    std::string error;
};

// stdinIsTerminal: with no source given, text is read from standard input
// unless it is a terminal (then that is an error: nobody is typing a lesson).
RenderArguments parseRenderArguments(const std::vector<std::string>& args, bool stdinIsTerminal);

// The text of `ditmora render --help`, ending in a newline.
std::string renderHelpText();

}  // namespace ditmora::render
