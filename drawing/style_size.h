// Whether a style fits the drawing: each style is kept as the extended data of one vertex of its
// kind's mesh, and the host keeps no more than 16 KB of extended data on one entity. A style that
// cannot be kept is refused where it is read or made, before it replaces the loaded one.
#pragma once

#include "ads.h"
#include "drawing/style_kind.h"

#include <cstdint>

// The most extended data one entity holds, in the host's measure (ads_xdsize).
inline constexpr std::int32_t style_xdata_most = 16 * 1024;

// 1 when the style's data fits one vertex; else the alert naming the style and its size, and 0.
int style_fits(const style_kind& kind, const char* name, const resbuf* xdata);
