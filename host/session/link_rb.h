// Result buffers as the link layer makes them. Same layout and ownership as ads_newrb/ads_relrb:
// one malloc'd node per buffer, strings malloc'd and owned by their node.
#pragma once

#include "ads.h"

#include <string>

namespace planx::host::link {

// A new buffer of the type with a null next link and a zeroed value; null when allocation fails
// (also when db::fail_allocations_after says so).
resbuf* rb_new(int type);
// Releases a whole chain, strings included. Null is fine.
void rb_free(resbuf* chain);
// A deep copy of a chain; null when any allocation fails (nothing leaks then).
resbuf* rb_copy(const resbuf* chain);
// A malloc'd copy of the text, or null when allocation fails.
char* rb_strdup(const std::string& text);
// A buffer of type RTSTR holding a copy of the text.
resbuf* rb_string(const std::string& text);

}  // namespace planx::host::link
