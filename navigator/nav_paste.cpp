// Description lines copied in the data dialog placed as lines of text, one under the other.
#include "navigator/nav_browser.h"

#include "app/text.h"
#include "core/defdb.h"
#include "core/hostcmd.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/tabs.h"
#include "core/varstack.h"
#include "drawing/al_current.h"
#include "drawing/dwgstate.h"
#include "drawing/ent.h"
#include "navigator/nav_state.h"

#include <cmath>
#include <numbers>
#include <string>

using planx::settings;

namespace {

constexpr int text_group_tag = 2007;
constexpr int line_spacing_defdb = 1023;

// Paper space for the text when asked; MSPACE goes back at the end.
struct space_switch {
    // Set only once PSPACE has worked, so each later return, a cancelled prompt included, switches
    // back, and a drawing that never switched is left alone.
    bool back = false;
    ~space_switch() {
        if (back) host_cmd_texts({"_.MSPACE"});
    }
};

}  // namespace

// All prompts come before the first variable is pushed, so a cancelled one can simply return.
// After that the loop leaves only by break, so that the pops at the end run.
void nav_paste_clipboard() {
    if (nav_clipboard.empty()) {
        show_alert("There are no lines of text in the Navigator Clipboard.");
        return;
    }
    ent_text rec;
    ent_init_text(rec);
    std::string group;
    al_group(text_group_tag, group);
    al_set_current("Imported Text", group.c_str());
    space_switch space;
    int tilemode = 1, cvport = 1;
    getvar_int("TILEMODE", &tilemode);
    getvar_int("CVPORT", &cvport);
    // TILEMODE 0 with a CVPORT other than 1 means the user works in a model space viewport of a
    // layout; 1 is paper space itself.
    if (tilemode == 0 && cvport != 1) {
        std::string yes;
        if (!prompt_kword_default(0, "Yes No", "\nPlace text in paper space ", "Y", yes, nullptr)) return;
        if (yes == "Yes") {
            if (host_cmd_texts({"_.PSPACE"}) != RTNORM) {
                report_u_error(msg_code::command_failed, "_.PSPACE", 0);
                return;
            }
            space.back = true;
        }
    }
    ads_point at = {0.0, 0.0, 0.0};
    std::string kw;
    int none = 0;
    if (!prompt_point(0, "Justify", nullptr, "\nJustify/<Start point>: ", at, &kw, &none, nullptr) || none) return;
    std::string just = "_Left";
    if (kw == "Justify") {
        std::string j;
        if (!prompt_kword_default(0, "Left Ce Middle Right TL TC TR ML MC MR BL BC BR",
                                  "\nCenter/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR/", "Left", j, nullptr))
            return;
        const std::string prompt = j + " point: ";
        kw.clear();
        if (!prompt_point(1, nullptr, nullptr, prompt.c_str(), at, &kw, &none, nullptr)) return;
        // The keyword becomes the option name for TEXT, as TL becomes _TL. _Left also stands for
        // no option, so choosing Left gives the same command as skipping Justify.
        just = "_" + j;
    }
    int fixed = 0;
    if (!prompt_text_height(rec, at, &fixed, 1)) return;
    double height = rec.height, angle = 0.0;
    if (!prompt_angle_default(0, nullptr, at, "\nText angle ", 0.0, -1, -1, &angle, nullptr, nullptr)) return;
    double factor = 1.0;
    defdb_real(line_spacing_defdb, &factor, 0);
    // Only the default offered: a height of 3 and a factor of 1.5 suggest 4.5.
    double spacing = height * factor;
    if (!prompt_dist_default(0, nullptr, at, "\nLine spacing ", spacing, -1, -1, &spacing, nullptr, nullptr)) return;
    // Height and spacing grow together to keep their proportion: 0.125 and 0.1875 at a scale of 48
    // become 6 and 9.
    if (!fixed && settings().textpspace == 1) {
        double scale = 1.0;
        dwg_scale(&scale);
        height *= scale;
        spacing *= scale;
    }
    // Running object snaps and limits checking could move or refuse the points sent below, and
    // ANGBASE and ANGDIR at 0 make TEXT count degrees counterclockwise from the x axis.
    var_push_int("BLIPMODE", 0);
    var_push_int("OSMODE", 0);
    var_push_int("LIMCHECK", 0);
    var_push_int("HIGHLIGHT", 0);
    var_push_real("ANGBASE", 0.0);
    var_push_int("ANGDIR", 0);
    long count = 0;
    const double degrees = angle * 180.0 / std::numbers::pi;
    // Each line is a copy, so expanding its tabs leaves the clipboard unchanged for another paste.
    for (std::string line : nav_clipboard) {
        if (ads_usrbrk()) {
            ads_printf("%s", "\nText import canceled.");
            break;
        }
        int cut = 0;
        expand_tabs(line, 4, &cut);
        progress_count("Pasting text line:", &count);
        const rb_ptr req{ads_buildlist(RTSTR, "_.TEXT", 0)};
        resbuf* tail = req.get();
        // Appends a chain of one or more buffers and moves tail to its end.
        auto add = [&](resbuf* rb) {
            tail->rbnext = rb;
            while (tail->rbnext) tail = tail->rbnext;
        };
        // The buffers follow the order of TEXT's prompts: justification, point, height, angle,
        // string. A style with fixed height gets no height prompt, and a value sent anyway would
        // be taken as the angle.
        if (just != "_Left") add(ads_buildlist(RTSTR, "_Just", RTSTR, just.c_str(), 0));
        add(ads_buildlist(RTPOINT, at, 0));
        if (!fixed) add(ads_buildlist(RTREAL, height, 0));
        add(ads_buildlist(RTREAL, degrees, RTSTR, line.c_str(), 0));
        const int rc = host_cmd(req.get());
        if (rc != RTNORM) {
            report_u_error(msg_code::command_failed, "_.TEXT", 0);
            break;
        }
        // Moves the point a quarter turn clockwise from the text direction: at angle 0 with
        // spacing 4.5, (10, 20) becomes (10, 15.5).
        ads_polar(at, angle - std::numbers::pi / 2, spacing, at);
    }
    // Popped in the reverse order of the pushes.
    var_pop("ANGDIR");
    var_pop("ANGBASE");
    var_pop("HIGHLIGHT");
    var_pop("LIMCHECK");
    var_pop("OSMODE");
    var_pop("BLIPMODE");
}
