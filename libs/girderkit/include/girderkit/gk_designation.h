// Designation texts of the shape pages.
#pragma once

#include <functional>

#include "girderkit/gk_export.h"
#include "win/win_string.h"

namespace gk {

// Blanks up to the width of a group's prefix, so that a continuation row lines up under the
// first row's suffix. Stops when a blank adds no width, which a font without width would
// otherwise never reach.
GIRDERKIT_API CString PadToWidth(int prefixWidth, const std::function<int(const CString&)>& measure);

}  // namespace gk
