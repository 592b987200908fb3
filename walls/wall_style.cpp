// Stand-ins until the wall tool is built: every operation refuses with a message and a result
// meaning failure. They are weak, so a build that has the tool (or a test's doubles) replaces them.
#include "walls/wall_style.h"

namespace {
void not_available() { ads_printf("\nThe Wall tool is not available in this build."); }
}  // namespace

[[gnu::weak]] void wall_style_reset() { not_available(); }
[[gnu::weak]] void wall_style_from_xdata(resbuf*) { not_available(); }
[[gnu::weak]] void wall_style_to_xdata(const char*, resbuf** out) {
    if (out) *out = nullptr;
    not_available();
}
[[gnu::weak]] int wall_style_write_file(const char*) {
    not_available();
    return 0;
}
[[gnu::weak]] int wall_style_read_file(const char*) {
    not_available();
    return 0;
}
// Without the tool nothing can be shown to be unused.
[[gnu::weak]] int wall_style_unused(const char*) {
    not_available();
    return 0;
}
[[gnu::weak]] void wall_style_merge() { not_available(); }
[[gnu::weak]] int wall_style_save_mesh() {
    not_available();
    return 0;
}
