#include "keying/StuckKey.h"

namespace ditmora::keying {

void StuckKey::observe(const KeyEdge& edge)
{
    if (edge.down && !down_)
        downSince_ = edge.frame;
    down_ = edge.down;
}

void StuckKey::observe(const std::vector<KeyEdge>& edges)
{
    for (const KeyEdge& e : edges)
        observe(e);
}

}  // namespace ditmora::keying
