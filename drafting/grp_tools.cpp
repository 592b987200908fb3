// The polyline group tools: one PEDIT option over every polyline of a selection (GRP_CURVE), and
// the lines, arcs and polylines of a selection joined into polylines of one width, circles made
// doughnuts of it, optionally moved or copied to another layer first (GRP_JOIN). Each object is
// edited in a UCS of its own plane.
#include "app/nameask.h"
#include "app/pick.h"
#include "core/context.h"
#include "core/hostcmd.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/tables.h"
#include "core/varstack.h"
#include "drafting/grp_tools.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "wall_engine/wall_baseline.h"

#include <string>

namespace {

// Both commands follow one pattern: gather a selection, turn the UCS to the plane of the entities,
// then drive the host's own commands with request lists passed through send. GRP_CURVE loops over
// options and hands the set to curve_pass. GRP_JOIN sorts the selection into a kept set,
// optionally changes its layer, and lets grp_join_groups walk it plane by plane, with join_entity
// choosing the request by entity type. A 0 from a helper ends the work, and work_ucs_restore must
// follow the ucs_set_zaxis calls on the way out.
struct any_owner {
    ent_any any;
    ~any_owner() { ent_any_free(any); }
};

// Takes over the request list: own holds it whether or not the command succeeds, so a caller must
// not use the list again after this call. A refusal is reported here under name, and callers only
// pass the 0 on.
int send(resbuf* request, const char* name) {
    rb_owner own(request);
    if (host_cmd(own.get()) == RTNORM) return 1;
    report_u_error(msg_code::command_failed, name, 0);
    return 0;
}

std::string count_text(long n) { return std::to_string(n); }

// One option over the set; 0 when a PEDIT was refused.
int curve_pass(const ads_name ss, const std::string& option, double width) {
    int32_t n = 0;
    ss_length(ss, &n);
    long edited = 0, ignored = 0;
    // Cleared before the first ucs_set_zaxis of the pass; the exits after this point both go
    // through work_ucs_restore.
    work_ucs_saved = 0;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) != RTNORM) continue;
        owned_rec<ent_polyline, ent_init_polyline> read;
        ent_polyline& pl = read.r;
        int found = 0;
        // An entity that cannot be read, or is not found to be a polyline, is passed over and
        // enters neither count.
        if (!ent_read_polyline(e, pl, COORD_STORED, nullptr, &found) || !found) continue;
        // These are DXF polyline flag bits: 8 is a 3D polyline, 16 a polygon mesh, 64 a polyface
        // mesh. Width and Fit need a plain 2D polyline, while Spline and Decurve leave out only
        // polyface meshes. With flags 9 (closed, 3D), 9 & 88 is 8, so Width ignores it, but 9 & 64
        // is 0, so Spline goes on.
        const int skip = option == "Width" || option == "Fit" ? (8 | 16 | 64) : 64;
        if (pl.flags & skip) {
            ++ignored;
            continue;
        }
        ucs_set_zaxis(pl.extrusion, 1);
        ++edited;
        // The letters _S and _D also suit a polygon mesh, where PEDIT takes them as Smooth and
        // Desmooth. The closing empty string is the Enter that leaves PEDIT.
        resbuf* req = nullptr;
        if (option == "Width")
            req = ads_buildlist(RTSTR, "_.PEDIT", RTENAME, e, RTSTR, "_Width", RTREAL, width, RTSTR, "", 0);
        else
            req = ads_buildlist(RTSTR, "_.PEDIT", RTENAME, e, RTSTR,
                                option == "Fit" ? "_Fit" : option == "Spline" ? "_S" : "_D", RTSTR, "", 0);
        if (!send(req, "_.PEDIT")) {
            work_ucs_restore();
            return 0;
        }
    }
    work_ucs_restore();
    ads_printf("%s", ("\n" + count_text(edited) + " polyline(s) edited.").c_str());
    if (ignored) ads_printf("%s", ("\n" + count_text(ignored) + " non-option polyline(s) ignored.").c_str());
    return 1;
}

// The end of a join: the width, then closed when asked.
int join_request(resbuf* head, const ads_name group, double width, bool close) {
    // Appends to the caller's list, so head must hold at least one node. After _Join the empty
    // string ends the selection of group; the width follows the join so that the added segments
    // get it too.
    resbuf* tail = head;
    while (tail->rbnext) tail = tail->rbnext;
    tail->rbnext = ads_buildlist(RTSTR, "_Join", RTPICKS, group, RTSTR, "", RTSTR, "_Width", RTREAL, width, 0);
    while (tail->rbnext) tail = tail->rbnext;
    // _X leaves PEDIT on both branches; _Close has to come before it, once the chain is joined.
    tail->rbnext = close ? ads_buildlist(RTSTR, "_Close", RTSTR, "_X", 0) : ads_buildlist(RTSTR, "_X", 0);
    return send(head, "_.PEDIT");
}

// Expects the UCS to lie in the entity's plane already. The result is 0 when the entity cannot be
// read or a command is refused; a type with no case here counts as done and gives 1.
int join_entity(const ads_name e, const ads_name group, bool close, double width) {
    any_owner a;
    if (!ent_read_any(e, a.any, COORD_STORED, nullptr)) return 0;
    switch (a.any.type) {
    case ET_CIRCLE: {
        // The centre as the current UCS (set to the circle's plane) sees it, for DOUGHNUT.
        owned_rec<ent_circle, ent_init_circle> read;
        const ent_circle& c = read.r;
        int found = 0;
        if (!ent_read_circle(e, read.r, COORD_UCS, nullptr, &found) || !found) return 0;
        // The ring is centred on the old circumference, half the width to either side. DOUGHNUT
        // takes diameters: radius 10 and width 2 give d = 1, an inner diameter of 18 and an outer
        // one of 22.
        const double d = width / 2;
        // The centre, radius and layer used below come from read, which was filled before this
        // deletion.
        ads_entdel(e);
        if (!send(ads_buildlist(RTSTR, "_.DOUGHNUT", RTREAL, 2 * (c.radius - d), RTREAL, 2 * (c.radius + d), RT3DPOINT,
                                c.center, RTSTR, "", 0),
                  "_.DOUGHNUT"))
            return 0;
        ads_name made;
        // DOUGHNUT draws on the current layer, so the newest entity is fetched and put on the
        // circle's layer.
        if (ads_entlast(made) != RTNORM) return 0;
        return send(ads_buildlist(RTSTR, "_.CHPROP", RTENAME, made, RTSTR, "", RTSTR, "_Layer", RTSTR, c.h.layer,
                                  RTSTR, "", 0),
                    "_.CHPROP");
    }
    case ET_POLYLINE:
        // Flag bit 1 marks a closed polyline. It has no free end to join at, so it only receives
        // the width.
        if (a.any.store.polyline.flags & 1)
            return send(ads_buildlist(RTSTR, "_.PEDIT", RTENAME, e, RTSTR, "_Width", RTREAL, width, RTSTR, "_X", 0),
                        "_.PEDIT");
        return join_request(ads_buildlist(RTSTR, "_.PEDIT", RTENAME, e, 0), group, width, close);
    case ET_LINE:
    case ET_ARC:
        // PEDIT asks whether to turn a line or arc into a polyline; _Yes answers that before the
        // join options.
        return join_request(ads_buildlist(RTSTR, "_.PEDIT", RTENAME, e, RTSTR, "_Yes", 0), group, width, close);
    default: return 1;
    }
}

struct join_counts {
    long polylines = 0, lines = 0, circles = 0, arcs = 0, ignored = 0;
};

// The entities GRP_JOIN works on, counted by kind; 0 when one cannot be read.
int sort_selection(const ads_name ss, ads_name kept, join_counts& n) {
    int32_t count = 0;
    ss_length(ss, &count);
    for (int32_t i = 0; i < count; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) != RTNORM) return 0;
        any_owner a;
        if (!ent_read_any(e, a.any, COORD_UCS, nullptr)) return 0;
        bool take = false;
        switch (a.any.type) {
        case ET_POLYLINE:
            // Only plain 2D polylines are kept. take adds as 0 or 1, so a 3D polyline or mesh
            // raises ignored and not polylines.
            take = (a.any.store.polyline.flags & (8 | 16 | 64)) == 0;
            n.polylines += take;
            break;
        case ET_ARC: take = true; ++n.arcs; break;
        case ET_CIRCLE: take = true; ++n.circles; break;
        case ET_LINE: {
            ads_name baseline;
            // A line for which wall_get_baseline reports a baseline is left out and counted as
            // ignored.
            take = !wall_get_baseline(e, baseline);
            n.lines += take;
            break;
        }
        default: break;
        }
        if (take) ads_ssadd(e, kept, kept);
        else ++n.ignored;
    }
    return 1;
}

}  // namespace

int grp_join_groups(const ads_name ss, const std::string& close, double width) {
    std::vector<ss_group> groups = ss_group_by_normal(ss);
    work_ucs_saved = 0;
    int ok = 1;
    // One UCS setting serves a whole group, since its members share a normal. ok ends both loops
    // at the first failure, and the UCS is restored in that case as well.
    for (auto g = groups.begin(); g != groups.end() && ok; ++g) {
        ucs_set_zaxis(g->normal, 1);
        int32_t n = 0;
        ss_length(g->ss, &n);
        for (int32_t i = 0; i < n && ok; ++i) {
            ads_name e;
            // A join absorbs other members of the group, so later indexes may name something
            // already gone. With lines A, B and C end to end, handling A can consume B and C,
            // which are then skipped here.
            if (ads_ssname(g->ss, i, e) != RTNORM || !ent_exists(e)) continue;
            ok = join_entity(e, g->ss, close == "Yes", width);
        }
    }
    work_ucs_restore();
    return ok;
}

int cmd_grp_curve() {
    cmd_entry(CMD_NO_MLSTATUS);
    rb_owner filter(ads_buildlist(RTDXF0, "POLYLINE", 0));
    ss_owner ss;
    int none = 0;
    if (ss_get(nullptr, nullptr, nullptr, filter.get(), ss.ss, 1, &none) && !none) {
        // The same set serves repeated options until Exit, a cancelled prompt or a refused PEDIT
        // ends the loop.
        for (;;) {
            std::string option;
            if (!prompt_kword_default(0, "Width Fit Spline Decurve X Exit", "\nWidth/Fit/Spline/Decurve/", "Exit",
                                      option, nullptr) ||
                option == "Exit" || option == "X")
                break;
            double width = 0.0;
            if (option == "Width" && !prompt_dist_default(4, nullptr, nullptr, "\nWidth for all segments ", 0.0, -1, -1,
                                                          &width, nullptr, nullptr))
                break;
            if (!curve_pass(ss.ss, option, width)) break;
        }
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_grp_join() {
    cmd_entry(CMD_NO_MLSTATUS);
    ss_owner picked, kept;
    int none = 0;
    double width = 0.0;
    std::string close, keep;
    join_counts n;
    // The chain stops at the first step that fails, so kept is created and filled only after the
    // prompts are answered.
    const bool go = ss_get(nullptr, nullptr, nullptr, nullptr, picked.ss, 1, &none) && !none &&
                    prompt_dist_default(4, nullptr, nullptr, "\nNew polyline width ", 0.0, -1, -1, &width, nullptr,
                                        nullptr) &&
                    prompt_kword_default(0, "Yes No", "\nClose polylines? ", "N", close, nullptr) && ss_new(kept.ss) &&
                    sort_selection(picked.ss, kept.ss, n);
    ss_free(picked.ss);
    picked.release();
    bool ready = go && prompt_kword_default(0, "Yes No", "\nKeep entities on their current layers? ", "Y", keep, nullptr);
    if (ready && keep == "No") {
        std::string current, layer, how;
        getvar_str("CLAYER", current);
        ready = ask_layer_name("Destination layer ", current.c_str(), layer, LAYER_NEW_OK) &&
                prompt_kword_default(0, "Move Copy", "\nCopy entities to layer/", "Move", how, nullptr);
        const ads_point origin = {0, 0, 0};
        // Both points are the origin, so the copies land exactly on the originals. kept still
        // names the originals, which CHPROP then moves to the new layer and which are joined
        // there; the copies stay on the old layers.
        if (ready && how == "Copy")
            ready = send(ads_buildlist(RTSTR, "_.COPY", RTPICKS, kept.ss, RTSTR, "", RT3DPOINT, origin, RT3DPOINT, origin,
                                       0),
                         "_.COPY");
        if (ready)
            ready = send(ads_buildlist(RTSTR, "_.CHPROP", RTPICKS, kept.ss, RTSTR, "", RTSTR, "_Layer", RTSTR,
                                       layer.c_str(), RTSTR, "", 0),
                         "_.CHPROP");
    }
    if (ready && grp_join_groups(kept.ss, close, width)) {
        if (n.ignored) ads_printf("%s", ("\n" + count_text(n.ignored) + " non-option object(s) ignored.").c_str());
        // The counts were taken while sorting, so they tell what went in, not what came out: four
        // lines joined into one polyline show as 4 line(s).
        ads_printf("%s", ("\nJoined:  " + count_text(n.polylines) + " polyline(s), " + count_text(n.lines) +
                          " line(s), " + count_text(n.circles) + " circle(s), " + count_text(n.arcs) + " arc(s).")
                             .c_str());
    }
    cmd_exit();
    return RSRSLT;
}
