// Text heights from the drawing's text styles: the height question with its standards-table and
// style options, the plain style height, a record brought in line with its style and the paper
// space scaling of heights.
#include "app/text.h"

#include "core/owned.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/stdtbl.h"
#include "core/varstack.h"
#include "drawing/dwgstate.h"
#include "drawing/picker.h"
#include "drawing/tbl.h"

using planx::settings;

namespace {

// Heights must be positive and not zero.
constexpr int height_bits = 6;

// Passing the text as a "%s" argument keeps a percent sign in a style name from being read as a
// format directive.
void print(const std::string& text) { ads_printf("%s", text.c_str()); }

// Resets st, then loads the named style. The extended data that comes with it is handed to a local
// owner and freed on return, and st.xdata is nulled so that callers never hold a dangling pointer.
bool read_style(const std::string& name, tbl_style& st) {
    tbl_init_style(st);
    if (!tbl_read_style(name.c_str(), st, 0, nullptr)) return false;
    const rb_ptr unused_xdata{st.xdata};
    st.xdata = nullptr;
    return true;
}

// A style without a fixed height copies 0 into rec.height, so the caller must still supply a
// height afterwards.
void copy_style(ent_text& rec, const tbl_style& st) {
    ent_set_text(rec.style, st.name);
    rec.height = st.height;
    rec.width = st.width;
    rec.oblique = st.oblique;
    rec.gen_flags = st.gen_flags;
}

// The height offered when the style has none: DIMTXT for plotted heights, else the style's last.
void default_height(const tbl_style& st, double& def, const char*& label) {
    if (settings().textpspace == 1) {
        // def gets the style's last height first, so it holds a usable number even if the DIMTXT
        // read leaves it untouched.
        def = st.last_height;
        getvar_real("DIMTXT", &def);
        label = "Paper space text height";
    } else {
        def = st.last_height;
        label = "Height";
    }
}

// A height from the standards table, asked with the tables switched on whatever the setting says.
bool table_height(double& height) {
    int saved = settings().stdtbls;
    settings().stdtbls = 1;
    ads_point v = {0.0, 0.0, 0.0};
    bool ok = stdtbl_pick("^/textht", "textht", STDTBL_ONE, v) == 1;
    // The setting goes back before the result is looked at, so a cancelled pick restores it as
    // well; height changes only on success.
    settings().stdtbls = saved;
    if (ok) height = v[0];
    return ok;
}

}  // namespace

int prompt_text_height(ent_text& rec, const ads_point base_point, int* fixed_out, int ask) {
    std::string name;
    getvar_str("TEXTSTYLE", name);
    tbl_style st;
    if (!read_style(name, st)) return 0;
    copy_style(rec, st);
    if (fixed_out) *fixed_out = 0;
    if (st.height != 0.0) {
        if (fixed_out) *fixed_out = 1;
        print("\nCurrent style has a fixed text height.");
        return 1;
    }
    double def = 0.0;
    const char* label = "Height";
    default_height(st, def, label);
    // Without a question the default replaces the 0 that copy_style put in the record.
    if (!ask) {
        rec.height = def;
        return 1;
    }
    // Each pass tests the style afresh, because "Style" can bring in one with a fixed height.
    // Switching from height 0 to a style of 2.5 makes copy_style set rec.height to 2.5, and the
    // next pass reports fixed and returns without asking.
    for (;;) {
        if (fixed_out) *fixed_out = 0;
        if (st.height != 0.0) {
            if (fixed_out) *fixed_out = 1;
            print("\nSelected style has a fixed text height.");
            return 1;
        }
        std::string prompt = std::string("\n~/Style/") + label + " ";
        std::string kw;
        if (!prompt_dist_default(height_bits, "~ Style", base_point, prompt.c_str(), def, -1, -1, &rec.height, &kw,
                                 nullptr))
            return 0;
        // No keyword means a distance was given, and it is already in rec.height.
        if (kw.empty()) return 1;
        if (kw == "~") {
            if (table_height(rec.height)) return 1;
            // Leaving the standards table without a pick returns to the height question instead of
            // cancelling it.
            continue;
        }
        if (kw != "Style") continue;
        std::string chosen;
        if (!get_textstyle(rec.style, chosen)) continue;
        print("\n" + chosen + " is now the current text style.");
        if (!read_style(chosen, st)) return 0;
        // The default and its label belong to the style just chosen, so they are worked out again
        // before the next question.
        default_height(st, def, label);
        copy_style(rec, st);
    }
}

int style_text_height(const char* style, const ads_point base_point, int* fixed_out, double* height,
                      double* width_out, int ask) {
    if (dialog_active(1)) return 0;
    std::string name = style ? style : "";
    if (!style) getvar_str("TEXTSTYLE", name);
    tbl_style st;
    if (!read_style(name, st)) {
        print("\nCannot find STYLE \"" + name + "\".");
        return 0;
    }
    *height = st.height;
    if (fixed_out) *fixed_out = st.height != 0.0 ? 1 : 0;
    if (width_out) *width_out = st.width;
    // A height of 0 with result 1 is a normal answer here: the style is free and the caller must
    // bring its own height.
    if (st.height != 0.0 || !ask) return 1;
    double def = 0.0;
    getvar_real("TEXTSIZE", &def);
    if (!prompt_dist_default(height_bits, nullptr, base_point, "\nText height ", def, -1, -1, height, nullptr,
                             nullptr))
        return 0;
    // Reached only after a height was accepted, so a cancelled question leaves TEXTSIZE alone.
    setvar_real("TEXTSIZE", *height);
    return 1;
}

int text_style_apply(ent_text& rec) {
    tbl_style st;
    if (!read_style(rec.style, st)) return 0;
    rec.width = st.width;
    rec.oblique = st.oblique;
    rec.gen_flags = st.gen_flags;
    // A fixed height is taken as it stands; only a free one is scaled. Scaling multiplies in
    // place, so a second call scales again: with textpspace 1 and a scale of 48, 0.1 becomes 4.8
    // and then 230.4.
    if (st.height != 0.0) rec.height = st.height;
    else ps_text_scale(&rec.height);
    return 1;
}

void ps_text_scale(double* height) {
    if (settings().textpspace != 1) return;
    double scale = 1.0;
    dwg_scale(&scale);
    *height *= scale;
}
