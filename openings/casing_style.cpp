// Stand-ins until the casing tool is built: every operation refuses with a message and a result
// meaning failure. They are weak, so a build that has the tool (or a test's doubles) replaces them.
#include "openings/casing_style.h"

namespace {
void not_available() { ads_printf("\nThe Casing tool is not available in this build."); }
}  // namespace

[[gnu::weak]] void casing_style_reset() { not_available(); }
[[gnu::weak]] void casing_style_from_xdata(resbuf*) { not_available(); }
[[gnu::weak]] void casing_style_to_xdata(const char*, resbuf** out, const nlist*) {
    if (out) *out = nullptr;
    not_available();
}
[[gnu::weak]] int casing_style_write_file(const char*) {
    not_available();
    return 0;
}
[[gnu::weak]] int casing_style_read_file(const char*) {
    not_available();
    return 0;
}
[[gnu::weak]] int casing_style_index_block(resbuf*, nlist*) { return 0; }
[[gnu::weak]] void casing_style_merge() { not_available(); }
[[gnu::weak]] int casing_style_save_mesh() {
    not_available();
    return 0;
}
