// The HPGL plot-file reader on arbitrary bytes: commands of any length, split anywhere across the
// reader's fills, without their end or with none at all. The reader either completes the block or
// abandons it; a completed block holds only LINEs whose colour is BYLAYER or a pen of 1 to 8, all
// in the plane Z 0. Nothing may crash, hang or leak. Links planxtool_views.
#include "fuzz/fuzz_plot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_plot::run(data, size, "proj_hpgl", false, hpgl_plot_read, 1016.0, 8);
}
