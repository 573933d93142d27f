#pragma once

#include "render/RenderSettings.h"
#include "render/RenderSource.h"

#include <QString>

namespace ditmora::ui {

// What the main window would play now, for the export window: its sound
// settings, and the two things it can play ("Play text" and "Play set").
struct ExportPlan {
    render::RenderSettings settings;
    render::RenderSource text;   // what "Play text" plays
    bool hasText = false;        // the text box holds something
    render::RenderSource set;    // what "Play set" plays
    bool hasSet = false;         // a set is chosen (a category, a set, a loaded file)
    QString setName;             // "Random set", "Sequence set", "Text file book.txt"
};

}  // namespace ditmora::ui
