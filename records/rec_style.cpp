// Stand-ins until the record tool is built: every operation refuses with a message and a result
// meaning failure. They are weak, so a build that has the tool (or a test's doubles) replaces them.
#include "records/rec_style.h"

namespace {
void not_available() { ads_printf("\nThe Record tool is not available in this build."); }
}  // namespace

[[gnu::weak]] void rec_style_reset() { not_available(); }
[[gnu::weak]] void rec_style_from_xdata(resbuf*) { not_available(); }
[[gnu::weak]] void rec_style_to_xdata(const char*, resbuf** out) {
    if (out) *out = nullptr;
    not_available();
}
[[gnu::weak]] int rec_style_write_file(const char*) {
    not_available();
    return 0;
}
[[gnu::weak]] int rec_style_read_file(const char*) {
    not_available();
    return 0;
}
// Without the tool nothing can be shown to be unused.
[[gnu::weak]] int rec_style_is_unused(const char*) {
    not_available();
    return 0;
}
[[gnu::weak]] void rec_style_merge() { not_available(); }
[[gnu::weak]] int rec_style_save_mesh() {
    not_available();
    return 0;
}
