// C:NRV_PLANX_MATCH_PROP and C:NRV_PLANX_MATCHTEXT: chosen properties of one picked entity copied
// to a selection, the general ones through the host's CHPROP, the text ones by rewriting each TEXT.
#include "app/pick.h"
#include "app/text.h"
#include "core/context.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drawing/al_current.h"
#include "drawing/color.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"

#include <string>
#include <vector>

namespace {

std::string rtos(double v) {
    char buf[ADS_MAXFMT + 1] = {0};
    // Units and precision of -1 take the drawing's current LUNITS and LUPREC, so the value reads
    // as the user is used to seeing it.
    ads_rtos(v, -1, -1, buf);
    return buf;
}

std::string angtos(double v) {
    char buf[ADS_MAXFMT + 1] = {0};
    // The angle goes in as radians; -1 and -1 take the current AUNITS and AUPREC.
    ads_angtos(v, -1, -1, buf);
    return buf;
}

// The loop of property keywords: each switches its property on and tells it; "All" switches every
// one on and ends the loop, RETURN ends it. 1 when it ended with something switched on.
template <class Tell>
int ask_properties(const char* keywords, const char* prompt, std::vector<std::string> names, std::vector<bool>& on,
                   Tell tell) {
    // on runs parallel to names, and the callers use the same index for the message and for the
    // change, so names, the cases of tell and the tests of on[...] must keep one order.
    on.assign(names.size(), false);
    for (;;) {
        std::string kw;
        int none = 0;
        // A cancel gives 0 even when properties were switched on before it, so nothing is changed.
        if (!prompt_kword(0, keywords, prompt, kw, &none, nullptr)) return 0;
        if (none) break;
        // tell has the last word: a property it refuses stays off, also under "All". For an entity
        // without thickness "All" gives on = 1, 1, 1, 0.
        if (kw == "All") {
            for (std::size_t i = 0; i < names.size(); ++i) on[i] = tell(i);
            break;
        }
        // The comparison is exact, so each name must be spelled as in the keyword list, capitals
        // included ("LAyer").
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == kw) on[i] = tell(i);
    }
    for (bool b : on)
        if (b) return 1;
    ads_printf("%s", "\nNothing specified to match.");
    return 0;
}

void match_prop() {
    ads_printf("%s", "\nSelect entities to be changed.");
    ads_name ss = {0, 0};
    if (!ss_get(nullptr, nullptr, nullptr, nullptr, ss, 0, nullptr)) return;
    ads_name picked, chosen;
    ads_point at = {0, 0, 0};
    ads_matrix m;
    rb_ptr containers;
    ent_any any;
    bool read = false;
    if (pick_nentity(nullptr, "\nSelect entity to match: ", picked, at, 0, m, slot_of(containers), nullptr, nullptr, 0,
                     nullptr)) {
        // The chain of containers from the pick is needed to resolve the nested entity and is
        // released as soon as that is done.
        const int resolved = resolve_nested_pick(picked, chosen, containers.get(), NEST_ASK_ATTRIB);
        containers.reset();
        read = resolved && ent_read_any(chosen, any, COORD_UCS, nullptr);
    }
    if (read) {
        const ent_header& h = *any.header();
        // An entity record without a linetype name means BYLAYER, and the command needs that word
        // spelled out.
        const std::string layer = h.layer, ltype = *h.ltype ? h.ltype : "BYLAYER";
        const int color = h.color;
        // Filled by the callback when Thickness is chosen; on[3] is true only after that read
        // succeeded, so the value sent further down is a real one.
        double thickness = 0.0;
        std::vector<bool> on;
        const int asked = ask_properties(
            "Color LAyer LType Thickness All", "\nMatch what property (Color/LAyer/LTtpe/Thickness/All) ? ",
            {"Color", "LAyer", "LType", "Thickness"}, on, [&](std::size_t i) {
                std::string text;
                switch (i) {
                case 0:
                    color_to_text(color, text, 1);
                    ads_printf("\nColors set to %s. ", text.c_str());
                    return true;
                case 1: ads_printf("\nLayers set to %s. ", layer.c_str()); return true;
                case 2: ads_printf("\nLinetypes set to %s. ", ltype.c_str()); return true;
                default:
                    if (ent_get_thickness(chosen, &thickness)) {
                        ads_printf("\nThickness set to %s. ", rtos(thickness).c_str());
                        return true;
                    }
                    ads_printf("%s", "\nThickness not applicable for this entity.");
                    return false;
                }
            });
        if (asked) {
            // The answers follow the command's own prompts: the selection, an empty answer to
            // close it, then pairs of option and value, and a last empty answer that ends the
            // command.
            resbuf* req = ads_buildlist(RTSTR, "_.CHPROP", RTPICKS, ss, RTSTR, "", 0);
            resbuf* tail = req;
            // tail is first moved to the last node, because the piece added before may hold
            // several.
            auto add = [&](resbuf* rb) {
                while (tail->rbnext) tail = tail->rbnext;
                tail->rbnext = rb;
            };
            if (on[1]) add(ads_buildlist(RTSTR, "_Layer", RTSTR, layer.c_str(), 0));
            if (on[2]) add(ads_buildlist(RTSTR, "_Ltype", RTSTR, ltype.c_str(), 0));
            if (on[0]) add(ads_buildlist(RTSTR, "_Color", RTSTR, al_color_text(color).c_str(), 0));
            if (on[3]) add(ads_buildlist(RTSTR, "_Thickness", RTREAL, thickness, 0));
            add(ads_buildlist(RTSTR, "", 0));
            dr_send(req, "_.CHPROP");
        }
        // Reached only when the read succeeded, and after the last use of h and of the values
        // taken from it.
        ent_any_free(any);
    }
    ss_free(ss);
}

// The flags are bits, 2 for backwards and 4 for upside-down, so 6 is both; any other value is told
// as NORMAL.
const char* generation_name(int flags) {
    switch (flags) {
    case 2: return "BACKWARDS";
    case 4: return "UPSIDE-DOWN";
    case 6: return "BACKWARDS & UPSIDE-DOWN";
    default: return "NORMAL";
    }
}

// A TEXT with both justifications 0 is placed by p10; with any other pair its place is given by
// the alignment point p11. match_text uses this to see when the two points must change roles.
bool left_baseline(const ent_text& t) { return t.hjust == 0 && t.vjust == 0; }

using text_rec = owned_rec<ent_text, ent_init_text>;

void match_text(const resbuf* filter) {
    ads_printf("%s", "\nSelect text to be changed.");
    ads_name ss = {0, 0};
    if (!ss_get(nullptr, nullptr, nullptr, filter, ss, 0, nullptr)) return;
    // The same entity is read twice: shown in UCS coordinates for the values told to the user,
    // model in stored coordinates for the values copied, since the changed texts are read and
    // written in stored coordinates as well.
    text_rec shown, model;
    for (bool got = false; !got;) {
        ads_name e;
        ads_point at;
        int found = 0;
        if (!pick_entity(nullptr, "\nSelect text entity to match: ", e, at, "TEXT", nullptr, 0, nullptr) ||
            !ent_read_text(e, shown.r, COORD_UCS, nullptr, &found) || !found ||
            !ent_read_text(e, model.r, COORD_STORED, nullptr, &found) || !found) {
            ss_free(ss);
            return;
        }
        // hjust 3 is ALIGNED and 5 is FIT. Their two points determine the size or direction of the
        // text, so they cannot serve as a model, and the question is asked again.
        got = shown.r.hjust != 3 && shown.r.hjust != 5;
        if (!got) ads_printf("%s", "\nCannot match ALIGNED or FIT text.");
    }
    const ent_text& s = shown.r;
    std::vector<bool> on;
    const int asked = ask_properties(
        "Style Height Rotation Justif Width Oblique Generation All",
        "\nMatch (Style/Height/Rotation/Justif/Width factor/Oblique/Generation/All): ",
        {"Style", "Height", "Rotation", "Justif", "Width", "Oblique", "Generation"}, on, [&](std::size_t i) {
            std::string j;
            switch (i) {
            case 0: ads_printf("\nStyle set to \"%s\". ", s.style); break;
            case 1: ads_printf("\nHeight set to %s. ", rtos(s.height).c_str()); break;
            case 2: ads_printf("\nRotation angle set to %s. ", angtos(s.rotation).c_str()); break;
            case 3:
                text_justify_name(s.hjust, s.vjust, j);
                ads_printf("\nJustification set to %s. ", j.c_str());
                break;
            case 4: ads_printf("\nWidth factor set to %s. ", rtos(s.width).c_str()); break;
            case 5: ads_printf("\nObliquing angle set to %s. ", angtos(s.oblique).c_str()); break;
            default: ads_printf("\nGeneration set to %s. ", generation_name(s.gen_flags)); break;
            }
            return true;
        });
    long aligned = 0, fit = 0;
    int32_t n = 0;
    ss_length(ss, &n);
    const ent_text& m = model.r;
    // When nothing was chosen the loop is skipped, but the selection is still freed below.
    for (int32_t i = 0; asked && i < n; ++i) {
        ads_name e;
        text_rec t;
        int found = 0;
        if (ads_ssname(ss, i, e) != RTNORM || !ent_read_text(e, t.r, COORD_STORED, nullptr, &found) || !found)
            continue;
        // Left unchanged for the same reason as in the model question, and counted for the closing
        // messages.
        if (t.r.hjust == 3 || t.r.hjust == 5) {
            ++(t.r.hjust == 3 ? aligned : fit);
            continue;
        }
        // When only one of the two texts is left-justified, the points are swapped so that the
        // text keeps its anchor. A left text at p10 (2,3) given a centred model gets p11 (2,3).
        // This has to come before hjust and vjust are overwritten, because left_baseline(t.r) must
        // still see the old values.
        if (on[3] && left_baseline(t.r) != left_baseline(m)) {
            ads_point p;
            ads_point_set(t.r.p10, p);
            ads_point_set(t.r.p11, t.r.p10);
            ads_point_set(p, t.r.p11);
        }
        // The style name is text held by the record, so it is replaced through ent_set_text and
        // not by assigning the pointer, which would leave two records with one string.
        if (on[0]) ent_set_text(t.r.style, m.style);
        if (on[1]) t.r.height = m.height;
        if (on[2]) t.r.rotation = m.rotation;
        if (on[3]) t.r.hjust = m.hjust, t.r.vjust = m.vjust;
        if (on[4]) t.r.width = m.width;
        if (on[5]) t.r.oblique = m.oblique;
        if (on[6]) t.r.gen_flags = m.gen_flags;
        entmake_text(t.r, ENT_MODIFY, COORD_STORED);
    }
    ss_free(ss);
    if (aligned == 1) ads_printf("%s", "\n1 ALIGNED text entity filtered out.");
    else if (aligned > 1) ads_printf("\n%ld ALIGNED text entities filtered out.", aligned);
    if (fit == 1) ads_printf("%s", "\n1 FIT text entity filtered out.");
    else if (fit > 1) ads_printf("\n%ld FIT text entities filtered out.", fit);
}

}  // namespace

int cmd_match_prop() {
    cmd_entry(0xC0);
    match_prop();
    cmd_exit();
    return RSRSLT;
}

int cmd_matchtext() {
    rb_owner filter(ads_buildlist(RTDXF0, "TEXT", 0));
    // A second list of the same content, because implied_filter takes over the one it is given
    // while filter keeps its own for match_text.
    implied_filter.reset(ads_buildlist(RTDXF0, "TEXT", 0));
    cmd_entry(0xC0);
    match_text(filter.get());
    cmd_exit();
    return RSRSLT;
}
