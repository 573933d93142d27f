/*
 * Chooses the script for a source by its kind: random and sequence sets share `SetScript`, and a
 * Koch lesson gets `KochScript`.
 */
#include "render/RenderSource.h"

#include "render/SetScripts.h"
#include "render/TextScripts.h"

namespace ditmora::render {

std::unique_ptr<RenderScript> makeScript(const RenderSource& source)
{
    switch (source.kind) {
    case RenderSource::Kind::Text:
        return std::make_unique<TextScript>(source.text, source.wordByWord, source.asSet);
    case RenderSource::Kind::File:
        return std::make_unique<FileScript>(source.path, source.wordByWord);
    case RenderSource::Kind::RandomSet:
    case RenderSource::Kind::SequenceSet:
        return std::make_unique<SetScript>(source);
    case RenderSource::Kind::Koch:
        return std::make_unique<KochScript>(source);
    }
    // Reached only when `kind` holds a value outside the enum's five.
    return nullptr;
}

}  // namespace ditmora::render
