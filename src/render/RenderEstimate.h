#pragma once

#include "render/AudioFormat.h"
#include "render/RenderSettings.h"
#include "render/RenderSource.h"

#include <QString>

#include <cstdint>

namespace ditmora::render {

// How long a render comes out, worked out before any sound is made: from the
// characters' lengths for a text or a file (read once, quickly), from the set
// length for a set. Spoken names and answers are taken at a typical length.
struct RenderEstimate {
    std::int64_t frames = 0;
    // Characters with a code among them (a text or file); -1 for a set, which
    // always has some unless it is too short for its first item.
    std::int64_t keyed = -1;
    bool known = false;  // false: the text could not be read (the render says why)
};

RenderEstimate estimateRender(const RenderSource& source, const RenderSettings& settings);

// The channels a render is written with: one, unless the static makes the
// sides differ.
int channelsFor(const RenderSettings& settings);

// Why a file this large cannot be written into `folder`; empty when it fits.
// freeBytes < 0: the free space could not be told (then nothing is refused).
QString spaceProblem(std::int64_t fileBytes, std::int64_t freeBytes, const QString& folder);
// The free space of the disk that holds `folder`, -1 if it cannot be told.
std::int64_t freeBytesIn(const QString& folder);

// "2:05" or "1:02:05" for a number of frames.
QString clockOf(std::int64_t frames);
// "820 KB", "1.4 GB" for a number of bytes.
QString sizeOf(std::int64_t bytes);

}  // namespace ditmora::render
