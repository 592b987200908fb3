#include "drawing/style_size.h"

#include "core/report.h"

#include <string>

int style_fits(const style_kind& kind, const char* name, const resbuf* xdata) {
    std::int32_t size = 0;
    // Data the host cannot measure is refused where it is written, with its own message.
    if (xdata == nullptr || ads_xdsize(xdata, &size) != RTNORM || size <= style_xdata_most) return 1;
    std::string text = kind.display_name + " style \"" + (name ? name : "") +
                       "\" is too large to be kept in the drawing:\nits data takes " + std::to_string(size) +
                       " bytes, a style holds at most " + std::to_string(style_xdata_most) + ".";
    show_alert(text.c_str());
    return 0;
}
