#pragma once

#include "course/CourseSettings.h"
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
// kochSpeed: the speeds a Koch lesson is keyed at where --wpm, --effective,
// --farnsworth or --wordsworth do not say otherwise: the course's as the
// learner set them in its window (see savedKochSpeed), else its defaults.
RenderArguments parseRenderArguments(const std::vector<std::string>& args, bool stdinIsTerminal,
                                     const morse::StandardSpeed& kochSpeed = course::CourseSettings().speed);

// The text of `ditmora render --help`, ending in a newline.
std::string renderHelpText();

}  // namespace ditmora::render
