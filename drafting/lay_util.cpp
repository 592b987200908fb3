// CP2LAY, LAYBYENT and VPLAYBYENT: layers chosen by picking entities, changed through the host's
// COPY, CHPROP, LAYER and VPLAYER.
#include "drafting/lay_util.h"

#include "app/nameask.h"
#include "core/context.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/tables.h"
#include "core/varstack.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/ut_common.h"
#include "drawing/style_guard.h"

#include <string>

namespace {

// Layer names ignore case in the host, so "Walls" and "WALLS" must count as the same layer.
bool same_ci(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string current_layer() {
    std::string clayer;
    getvar_str("clayer", clayer);
    return clayer;
}

// Picks until a name passes the check or the pick is ended. The layer is made current through
// CLAYER, without the LAYER command.
int laybyent_set() {
    for (;;) {
        std::string layer;
        if (!pick_layer_name(layer, 1)) return 0;
        if (!layer_name_check(layer.c_str(), LAYER_LOCKED_OK)) continue;
        setvar_str("clayer", layer.c_str());
        return 1;
    }
}

// Ties the prompt's answer (keyword) to the option sent to LAYER and the words that end the
// message.
struct layer_option {
    const char* keyword;
    const char* option;
    const char* done;
};
constexpr layer_option layer_options[] = {
    {"Off", "_Off", " now off."},
    {"Freeze", "_Freeze", " now frozen."},
    {"Lock", "_Lock", " now locked."},
    {"Unlock", "_Unlock", " now unlocked."},
};

void laybyent_change(const layer_option& o) {
    // EXPERT 3 keeps the host from asking its own confirmation for turning the current layer off,
    // which would take the next input sent as its answer. The question is asked below instead.
    var_push_int("expert", 3);
    for (;;) {
        std::string layer;
        if (!pick_layer_name(layer, 1)) return;
        const bool current = same_ci(layer, current_layer());
        if (current && std::string(o.keyword) == "Off") {
            bool yes = false;
            const std::string q = "\nReally want layer " + ut_quoted(layer) + " (the CURRENT layer) off? ";
            // Cancelling the question ends the picking, while a plain No only goes on to the next
            // pick.
            if (!ut_yes_no(q.c_str(), "N", yes)) return;
            if (!yes) continue;
        }
        // The host refuses to freeze the current layer, so this case is caught before anything is
        // sent.
        if (current && std::string(o.keyword) == "Freeze") {
            ut_print("\nCannot freeze layer " + ut_quoted(layer) + ".  It is the CURRENT layer.");
            continue;
        }
        if (!dr_send(ads_buildlist(RTSTR, "'_.LAYER", RTSTR, o.option, RTSTR, layer.c_str(), RTSTR, "", 0),
                     "'_.LAYER"))
            return;
        ut_print("\nLayer " + ut_quoted(layer) + o.done);
    }
}

int model_viewports() {
    resbuf* ports = nullptr;
    if (ads_vports(&ports) != RTNORM) return 0;
    rb_owner own(ports);
    int n = 0;
    // Viewport number 1 is paper space itself and is not counted: with numbers 1, 2 and 3 the
    // result is 2. The corner points in the chain are passed over by their type.
    for (resbuf* r = ports; r; r = r->rbnext)
        if (r->restype == RTSHORT && r->resval.rint != 1) ++n;
    return n;
}

int cvport() {
    // Starts at 1, so a variable that cannot be read counts as paper space.
    int v = 1;
    getvar_int("cvport", &v);
    return v;
}

const char* scope_text(const std::string& scope) {
    return scope == "All" ? "all viewports." : scope == "Select" ? "selected viewports." : "current viewport.";
}

// One pick's change; 0 when the command is to end.
int vplay_step(const std::string& option, const std::string& layer) {
    // The default visibility concerns viewports made later, so this option asks for no scope.
    if (option == "Vpvisdflt") {
        std::string vis;
        if (!prompt_kword_default(0, "Frozen Thawed", "\nChange default viewport visibility to Frozen/", "Thawed", vis,
                                  nullptr))
            return 0;
        if (!dr_send(ads_buildlist(RTSTR, "_.VPLAYER", RTSTR, "Vpvisdflt", RTSTR, layer.c_str(), RTSTR, vis.c_str(),
                                   RTSTR, "", 0),
                     "_.VPLAYER"))
            return 0;
        ut_print("\nDefault visibility for layer " + ut_quoted(layer) + " changed to " +
                 (vis == "Frozen" ? "frozen." : "thawed."));
        return 1;
    }
    std::string scope;
    if (!prompt_kword_default(0, "All Select Current", "\nAll/Select/", "Current", scope, nullptr)) return 0;
    const std::string opt = "_" + option;
    if (scope == "Select") {
        ut_print("\nSwitching to paper space. ");
        // Viewport borders are paper space objects and can be selected only from there.
        if (!dr_send(ads_buildlist(RTSTR, "_.PSPACE", 0), "_.PSPACE")) return 0;
        ss_owner ss;
        int none = 0;
        int ok = ss_get(nullptr, nullptr, nullptr, nullptr, ss.ss, 0, &none);
        if (ok)
            ok = dr_send(ads_buildlist(RTSTR, "_.VPLAYER", RTSTR, opt.c_str(), RTSTR, layer.c_str(), RTSTR, "_Select",
                                       RTPICKS, ss.ss, RTSTR, "", RTSTR, "", 0),
                         "_.VPLAYER");
        // Back in the viewport also after a cancelled selection, so the space is put back right.
        if (!dr_send(ads_buildlist(RTSTR, "_.MSPACE", 0), "_.MSPACE") || !ok) return 0;
    } else {
        if (!dr_send(ads_buildlist(RTSTR, "_.VPLAYER", RTSTR, opt.c_str(), RTSTR, layer.c_str(), RTSTR,
                                   scope == "All" ? "_All" : "_Current", RTSTR, "", 0),
                     "_.VPLAYER"))
            return 0;
    }
    const char* verb = option == "Freeze" ? " frozen for " : option == "Thaw" ? " thawed for " : " reset for ";
    ut_print("\nLayer " + ut_quoted(layer) + verb + scope_text(scope));
    return 1;
}

}  // namespace

// Copies the selection in place and then moves the originals to the destination layer. The copies
// remain on the old layer, while the originals, with their handles, end up on the new one; both
// lie at the same spot.
int cmd_cp2lay() {
    cmd_entry(CMD_IMPLIED_SS | CMD_NO_MLSTATUS);
    ss_owner ss;
    int none = 0;
    if (ss_get(nullptr, nullptr, nullptr, nullptr, ss.ss, 0, &none) && !none) {
        std::string layer = current_layer();
        const std::string def = layer;
        if (ask_layer_name("Destination layer ", def.c_str(), layer, LAYER_NEW_OK)) {
            var_push_int("blipmode", 0);
            // A running object snap could pull the origin points to nearby geometry and turn the
            // zero displacement into a shift.
            var_push_int("osmode", 0);
            const ads_point origin = {0, 0, 0};
            const int copied = dr_send(ads_buildlist(RTSTR, "_.COPY", RTPICKS, ss.ss, RTSTR, "", RT3DPOINT, origin,
                                                     RT3DPOINT, origin, 0),
                                       "_.COPY");
            var_pop("osmode");
            var_pop("blipmode");
            // Without a finished copy the originals would leave their layer with nothing in their
            // place, so the change depends on it.
            if (copied)
                dr_send(ads_buildlist(RTSTR, "_.CHPROP", RTPICKS, ss.ss, RTSTR, "", RTSTR, "_Layer", RTSTR,
                                      layer.c_str(), RTSTR, "", 0),
                        "_.CHPROP");
        }
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_laybyent() {
    cmd_entry(CMD_NO_MLSTATUS);
    std::string option;
    if (prompt_kword_default(0, "Set Off Freeze Lock Unlock", "\nFreeze/Off/Lock/Unlock", "Set", option, nullptr)) {
        if (option == "Set") {
            laybyent_set();
        } else {
            // Set is not in the table because it goes through CLAYER; each other keyword matches
            // one entry.
            for (const layer_option& o : layer_options)
                if (option == o.keyword) laybyent_change(o);
        }
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_vplaybyent() {
    cmd_entry(CMD_NO_MLSTATUS);
    var_push_int("expert", 3);
    // TILEMODE 0 comes before the count, since the viewports to be counted are those of the
    // layout, where number 1 stands for paper space.
    var_push_int("tilemode", 0);
    if (!model_viewports()) {
        ut_print("\nThere are no active Model space viewports. ");
        cmd_exit();
        return RSRSLT;
    }
    const bool started_in_paper = cvport() == 1;
    std::string option;
    // From paper space the command enters a viewport first, so that layers are picked in model
    // space and "Current" means that viewport.
    if (prompt_kword_default(0, "Freeze Thaw Reset Vpvisdflt", "\nReset/Vpvisdflt/Thaw/", "Freeze", option, nullptr) &&
        (!started_in_paper || dr_send(ads_buildlist(RTSTR, "_.MSPACE", 0), "_.MSPACE"))) {
        for (;;) {
            std::string layer;
            if (!pick_layer_name(layer, 1)) break;
            if (!vplay_step(option, layer)) break;
        }
        // The space is read afresh, because a step that failed between PSPACE and MSPACE can leave
        // it changed. A start in paper space that ends in a viewport sends PSPACE; the opposite
        // case sends MSPACE.
        const bool paper_now = cvport() == 1;
        if (started_in_paper && !paper_now) dr_send(ads_buildlist(RTSTR, "_.PSPACE", 0), "_.PSPACE");
        else if (!started_in_paper && paper_now) dr_send(ads_buildlist(RTSTR, "_.MSPACE", 0), "_.MSPACE");
    }
    cmd_exit();
    return RSRSLT;
}
