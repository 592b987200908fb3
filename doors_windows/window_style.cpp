// Stand-ins until the window tool is built: every operation refuses with a message and a result
// meaning failure. They are weak, so a build that has the tool (or a test's doubles) replaces them.
#include "doors_windows/window_style.h"

namespace {
void not_available() { ads_printf("\nThe Window tool is not available in this build."); }
}  // namespace

[[gnu::weak]] void window_style_reset() { not_available(); }
[[gnu::weak]] void window_style_from_xdata(resbuf*) { not_available(); }
[[gnu::weak]] void window_style_to_xdata(const char*, resbuf** out, const nlist*) {
    if (out) *out = nullptr;
    not_available();
}
[[gnu::weak]] int window_style_write_file(const char*) {
    not_available();
    return 0;
}
[[gnu::weak]] int window_style_read_file(const char*) {
    not_available();
    return 0;
}
[[gnu::weak]] int window_style_index_block(resbuf*, nlist*) { return 0; }
[[gnu::weak]] void window_style_merge() { not_available(); }
[[gnu::weak]] int window_style_save_mesh() {
    not_available();
    return 0;
}
