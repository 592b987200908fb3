/*
 * Chooses one preview slide for the current style and the hung record, then shows it in the
 * dialog. The choice itself touches no shared state: window_slide_name works from its arguments
 * alone, taking the style mark first, then the 3D tables, then the 2D families. window_preview
 * supplies those arguments from the record and the display settings, and an empty name coming back
 * means there is nothing to draw.
 */
#include "doors_windows/windows/window_preview.h"

#include "core/dlg.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_tool.h"

namespace {

const char* shape_prefix(int top_type) {
    // Shape codes start at 1, so code 8 reads the entry at 7, "tra".
    static constexpr const char* prefixes[] = {"rec", "gth", "hlf", "qtr", "rad", "rnd",
                                               "ell", "tra", "pen", "hex", "oct", "hle"};
    return top_type >= 1 && top_type <= 12 ? prefixes[top_type - 1] : nullptr;
}

const char* type_stem(int window_type) {
    // An entry's place is the type's distance from WINDOW_SINGLE_HUNG, so the table has to keep
    // the order of the type codes.
    static constexpr const char* stems[] = {"sng", "dbl", "awn", "cse", "gld", "pic", "trn", "pic"};
    return window_type >= WINDOW_SINGLE_HUNG && window_type <= WINDOW_OPENING ? stems[window_type - WINDOW_SINGLE_HUNG]
                                                                             : nullptr;
}

// Round, Ellipse, Hexagon and Octagon.
bool picture_only(int top_type) { return top_type == 6 || top_type == 7 || top_type == 10 || top_type == 11; }

const char* detailed_2d(int window_type) {
    switch (window_type) {
    case WINDOW_OPENING: return "det2dopn";
    case WINDOW_PICTURE:
    case WINDOW_TRANSOM:
    case WINDOW_AWNING: return "det2dpic";
    case WINDOW_SINGLE_HUNG:
    case WINDOW_DOUBLE_HUNG: return "det2dsng";
    case WINDOW_GLIDER: return "det2dgld";
    case WINDOW_CASEMENT: return "det2dcse";
    default: return "";
    }
}

}  // namespace

std::string window_slide_name(const std::string& style, int top_type, int window_type, int divided_lites,
                              int draw_3d, int simple_2d) {
    if (style == "*VARIES*") return "wvaries";
    if (draw_3d) {
        const char* prefix = shape_prefix(top_type);
        const char* stem = type_stem(window_type);
        if (!prefix || !stem) return {};
        if (picture_only(top_type) && window_type != WINDOW_PICTURE && window_type != WINDOW_OPENING) return {};
        const bool lites = divided_lites && window_type != WINDOW_OPENING;
        // Shape 1 with the first type gives "recsngw", and "recsngwd" when lites are on.
        return std::string(prefix) + stem + "w" + (lites ? "d" : "");
    }
    // An unknown type still gets a slide in the simple form; only the detailed form can come back
    // empty.
    if (simple_2d) return window_type == WINDOW_OPENING ? "sch2dopn" : "sch2dcse";
    return detailed_2d(window_type);
}

void window_preview(ads_hdlg dlg) {
    const window_work& rec = window_tool_current();
    const planx::program_settings& s = planx::settings();
    const std::string slide = window_slide_name(window_current_style, rec.top_type, rec.window_type,
                                                rec.divided_lites, s.draw_3d, s.simple_2d);
    if (slide.empty()) {
        show_alert("P_ERROR: Unknown window type encountered!");
        return;
    }
    std::string library;
    expand_path(planx::dirs().sld_dirs.get(), "^/windcl.slb", library);
    // A slide in a library is addressed as library(slide), with the library's path given without
    // its extension.
    fname_strip_ext(library);
    image_slide(dlg, "image1", (library + "(" + slide + ")").c_str());
}
