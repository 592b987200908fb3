// The ASCII plot-file reader on arbitrary text: every record the driver could write, and any other
// line. The reader either completes the block or abandons it; a completed block holds only LINEs
// whose colour is BYLAYER or a pen of 1 to 255, all in the plane Z 0. Nothing may crash, hang or leak. Links planxtool_views.
#include "fuzz/fuzz_plot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_plot::run(data, size, "proj_ascii", true, ascii_plot_read, 1000.0, 255);
}
