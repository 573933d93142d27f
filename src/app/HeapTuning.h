#pragma once

namespace ditmora::app {

// Gives every large block its own mapping, so that a block that grows (the
// text memo's buffer while a big file loads) moves by remapping its pages
// instead of being copied. Call once, before the window exists.
void keepLargeBlocksMapped();

}  // namespace ditmora::app
