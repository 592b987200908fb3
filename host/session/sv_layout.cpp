#include "host/session/sv_layout.h"

#include "host/db/db_records.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace planx::host {

namespace {

struct LayoutState {
    // Every VIEWPORT main entity of the drawing seen so far (live or not), in creation order.
    std::int64_t drawing = 0;
    std::uint64_t cursor = 0;
    std::vector<db::ObjId> ids;
    // The changes read at a catch-up: room kept from one to the next (one per entity made).
    std::vector<db::ObjId> changed;
    // Views read since the drawing last changed.
    std::int64_t views_drawing = 0;
    std::uint64_t views_cursor = 0;
    std::map<db::ObjId, db::ViewportView> views;
    // The viewport current in the layout while TILEMODE is 1 (0: paper space).
    int layout_cvport = 0;
    // Counts what may change the viewports (one of them changed, the list read anew).
    std::uint64_t viewport_changes = 0;
    // Which space and viewport are current, as last worked out, and the state it held for: asked
    // for every entity made and every viewport variable read, it holds until the header, the
    // session's variables or a viewport changes.
    struct Current {
        bool set = false;
        std::int64_t drawing = 0;
        std::uint64_t header = 0, generation = 0, viewports = 0;
        bool layout = false;  // TILEMODE 0
        bool paper = false;
        db::ObjId viewport = 0;
    } current;
};

LayoutState& state() { return session().part<LayoutState>(); }

// Owner and block must both be 0, which leaves out viewports that belong to another entity or lie
// inside a block definition.
bool is_viewport(const db::Record* r) {
    if (r == nullptr || r->kind != db::RecordKind::Entity || r->type != "VIEWPORT") return false;
    const auto* e = static_cast<const db::Entity*>(r);
    return e->owner == 0 && e->block == 0;
}

bool live(const db::Entity* e) { return e != nullptr && !e->erased && !e->dead(); }

const std::vector<db::ObjId>& known() {
    LayoutState& s = state();
    const db::Drawing& d = drawing();
    if (s.drawing == d.tag && s.cursor == d.change_cursor()) return s.ids;
    std::vector<db::ObjId>& changed = s.changed;
    changed.clear();
    if (s.drawing == d.tag && d.changes_since(s.cursor, changed)) {
        for (db::ObjId id : changed) {
            const bool known_one = std::binary_search(s.ids.begin(), s.ids.end(), id);
            const bool viewport = is_viewport(d.record(id));
            if (known_one || viewport) ++s.viewport_changes;
            if (viewport && !known_one) s.ids.insert(std::upper_bound(s.ids.begin(), s.ids.end(), id), id);
        }
        // The room of a long catch-up (after a big command) is not kept.
        if (changed.capacity() > 256) std::vector<db::ObjId>().swap(changed);
    } else {
        ++s.viewport_changes;
        s.ids.clear();
        for (db::ObjId id : d.entities())
            if (is_viewport(d.record(id))) s.ids.push_back(id);
        std::sort(s.ids.begin(), s.ids.end());
    }
    s.drawing = d.tag;
    s.cursor = d.change_cursor();
    return s.ids;
}

int id_of(const db::Entity& e) { return db::record_int(e, 69, 0); }
int status_of(const db::Entity& e) { return db::record_int(e, 68, 0); }

// Edits the entity only when the status differs, so a refresh that finds everything in order
// leaves the drawing and its caches alone.
void set_status(db::ObjId id, int status) {
    const db::Entity* e = drawing().entity(id);
    if (e == nullptr || status_of(*e) == status) return;
    db::set_group(drawing().edit_entity(id)->groups(), {68, static_cast<std::int16_t>(status)});
}

// The raw screen's width over its height.
double screen_aspect() {
    SvValue s;
    sv_get_stored("screensize", s);
    // 640 by 480 gives 1.333; the same ratio stands in when a side is zero, so callers can
    // multiply by it without a check.
    return s.p[0] > 0 && s.p[1] > 0 ? s.p[0] / s.p[1] : 4.0 / 3.0;
}

db::Point3 header_point(const char* name, db::Point3 dflt) {
    const db::HeaderVar* v = drawing().header_var(name);
    return v ? db::group_point(v->groups, 10, dflt) : dflt;
}

}  // namespace

std::vector<db::ObjId> layout_viewports() {
    std::vector<db::ObjId> out;
    const db::Drawing& d = drawing();
    for (db::ObjId id : known()) {
        const db::Entity* e = d.entity(id);
        if (live(e) && db::entity_in_paper_space(*e)) out.push_back(id);
    }
    return out;
}

db::ObjId layout_viewport(int id) {
    const db::Drawing& d = drawing();
    for (db::ObjId v : known()) {
        const db::Entity* e = d.entity(v);
        if (live(e) && db::entity_in_paper_space(*e) && id_of(*e) == id) return v;
    }
    return 0;
}

namespace {

// The space and viewport current, worked out again when what they follow may have changed: the
// header and the variables, and in a layout the viewports. Tiled (TILEMODE 1), neither paper
// space nor a layout's viewport is current whatever the viewports, so they are not brought up to
// date for it (it is asked for every entity made): that waits until a layout is current.
const LayoutState::Current& current_place() {
    LayoutState& s = state();
    const db::Drawing& d = drawing();
    LayoutState::Current& c = s.current;
    const bool held = c.set && c.drawing == d.tag && c.header == d.header_changes() && c.generation == sv_generation();
    if (held && !c.layout) return c;
    LayoutState::Current now;
    if (sv_get_int("tilemode") == 0) {
        known();
        if (held && c.viewports == s.viewport_changes) return c;
        const int cvport = sv_get_int("cvport");
        now.layout = true;
        now.paper = cvport == 1;
        now.viewport = layout_viewport(cvport);
        // (the reads above change none of what the state is taken from)
        known();
        now.viewports = s.viewport_changes;
    }
    now.set = true;
    now.drawing = d.tag;
    now.header = d.header_changes();
    now.generation = sv_generation();
    c = now;
    return c;
}

}  // namespace

bool layout_in_paper_space() { return current_place().paper; }

db::ObjId layout_current() { return current_place().viewport; }

// Looks at live viewports in either space. Ids 1, 2 and 5 give 6, so gaps are not filled; the
// start at 2 keeps 1 for the overall viewport.
int layout_next_id() {
    int next = 2;
    const db::Drawing& d = drawing();
    for (db::ObjId v : known())
        if (const db::Entity* e = d.entity(v); live(e)) next = std::max(next, id_of(*e) + 1);
    return next;
}

db::ObjId layout_ensure() {
    if (db::ObjId id = layout_viewport(1)) return id;
    db::Drawing& d = drawing();
    // The paper view starts on the paper limits.
    db::Point3 lo = header_point("$PLIMMIN", {0, 0, 0}), hi = header_point("$PLIMMAX", {12, 9, 0});
    // Limits of 0,0 to 12,9 give height 9 and centre 6,4.5; on a 640 by 480 screen the width
    // becomes 12. Limits without a positive height fall back to 9.
    double height = hi[1] - lo[1] > 0 ? hi[1] - lo[1] : 9;
    db::Point3 center{(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, 0};
    auto e = std::make_unique<db::Entity>();
    e->type = "VIEWPORT";
    e->groups() = {{67, std::int16_t{1}}, {8, std::string("0")}, {10, center}, {40, height * screen_aspect()},
                   {41, height}, {68, std::int16_t{1}}, {69, std::int16_t{1}}};
    db::ObjId id = d.add(std::move(e));
    d.place(id);
    db::ViewportView v;
    v.center_x = center[0];
    v.center_y = center[1];
    v.height = height;
    db::set_viewport_view(d, id, v);
    return id;
}

// The reference lasts until the first call after a change to the drawing, which empties the map.
// Copy what is needed before editing. An id with no entity gets a default view.
const db::ViewportView& layout_view(db::ObjId viewport) {
    LayoutState& s = state();
    const db::Drawing& d = drawing();
    if (s.views_drawing != d.tag || s.views_cursor != d.change_cursor()) {
        s.views.clear();
        s.views_drawing = d.tag;
        s.views_cursor = d.change_cursor();
    }
    auto it = s.views.find(viewport);
    if (it != s.views.end()) return it->second;
    const db::Entity* e = d.entity(viewport);
    return s.views.emplace(viewport, e ? db::viewport_view(d, *e) : db::ViewportView{}).first->second;
}

void layout_set_view(db::ObjId viewport, const db::ViewportView& v) {
    db::Drawing& d = drawing();
    const db::Entity* e = d.entity(viewport);
    if (e == nullptr) return;
    db::ViewportView copy = v;  // (the cached one goes with the change)
    db::set_viewport_view(d, viewport, copy);
    // The entity is fetched again after the edit instead of using the earlier pointer. Viewports
    // other than the overall one keep their rectangle on the paper, whatever their view shows.
    if (id_of(*d.entity(viewport)) != 1) return;
    // The overall viewport is the paper view's window.
    db::Point3 c{copy.center_x, copy.center_y, 0};
    double h = copy.height, w = copy.height * screen_aspect();
    const db::GroupList& g = d.entity(viewport)->groups();
    if (db::group_point(g, 10) == c && db::group_real(g, 40) == w && db::group_real(g, 41) == h) return;
    db::GroupList& edit = d.edit_entity(viewport)->groups();
    db::set_group(edit, {10, c});
    db::set_group(edit, {40, w});
    db::set_group(edit, {41, h});
}

// Walks the viewports in creation order, first settling the id and then the status. The order
// matters because a viewport's place in it decides who gets an active number when MAXACTVP runs
// out.
void layout_refresh() {
    if (sv_get_int("tilemode") != 0) return;
    db::ObjId paper = layout_viewport(1);
    if (paper == 0) return;
    const db::ViewportView& pv = layout_view(paper);
    // Taken out as plain numbers because the edits below can make the cached view stale.
    double cx = pv.center_x, cy = pv.center_y, hh = pv.height / 2, hw = pv.height * screen_aspect() / 2;
    double tol = 1e-9 * std::max(1.0, pv.height);
    int most = std::max(2, sv_get_int("maxactvp"));
    // The overall viewport takes number 1, so with a limit of 2 just one model viewport gets
    // status 2 and the others in view get -1.
    int order = 1;
    const db::Drawing& d = drawing();
    std::vector<int> ids{1};
    for (db::ObjId id : layout_viewports()) {
        const db::Entity* e = d.entity(id);
        if (id == paper) {
            set_status(id, 1);
            continue;
        }
        // A copy of a viewport is a viewport of its own.
        if (int vid = id_of(*e); std::find(ids.begin(), ids.end(), vid) != ids.end()) {
            // Ids 1, 2, 2 become 1, 2, 3: the earlier viewport keeps its id, and the new one is
            // above every live id, so it cannot clash with a viewport still to come.
            int next = layout_next_id();
            db::set_group(drawing().edit_entity(id)->groups(), {69, static_cast<std::int16_t>(next)});
            ids.push_back(next);
        } else {
            ids.push_back(vid);
        }
        e = d.entity(id);
        if (status_of(*e) == 0) continue;  // turned off
        const db::GroupList& g = e->groups();
        db::Point3 c = db::group_point(g, 10);
        double w = db::group_real(g, 40) / 2, h = db::group_real(g, 41) / 2;
        // Two rectangles meet when their centres are no further apart than the sum of their half
        // sizes on both axes. A paper view 12 wide centred at 6 shows a viewport 4 wide at 13 (7
        // against 8) but not at 15 (9 against 8). Touching edges count as seen.
        bool seen = std::abs(c[0] - cx) <= w + hw + tol && std::abs(c[1] - cy) <= h + hh + tol;
        set_status(id, seen && order < most ? ++order : -1);
    }
}

void layout_tilemode_set(int tilemode, int cvport) {
    LayoutState& s = state();
    if (tilemode == 0) {
        // Asked before layout_ensure, which would make the answer false every time.
        bool first = layout_viewport(1) == 0;
        layout_ensure();
        int cv = first ? 1 : s.layout_cvport;
        db::ObjId vp = cv > 1 ? layout_viewport(cv) : 0;
        // A remembered viewport that is gone, turned off or off screen gives way to paper space.
        // This reads the statuses as they stood before the refresh below.
        sv_set_int("cvport", vp != 0 && status_of(*drawing().entity(vp)) > 0 ? cv : 1);
        layout_refresh();
        return;
    }
    // Without an overall viewport there is no layout yet, so there is no CVPORT worth remembering.
    if (layout_viewport(1) != 0) s.layout_cvport = cvport;
    sv_set_int("cvport", 2);
}

bool layout_frozen_here(std::string_view layer) {
    db::ObjId vp = layout_current();
    return vp != 0 && db::viewport_freezes(layout_view(vp), layer);
}

db::Point3 layout_screen(const db::Point3& screen) {
    db::ObjId vp = layout_current();
    db::ObjId paper = layout_viewport(1);
    if (vp == 0 || vp == paper || paper == 0) return screen;
    const db::GroupList& g = drawing().entity(vp)->groups();
    double w = db::group_real(g, 40), h = db::group_real(g, 41), ph = layout_view(paper).height;
    if (!(w > 0 && h > 0 && ph > 0)) return screen;
    // Scales by height and takes the width from the viewport's own proportions. On a 480 high
    // screen with a paper view 9 high, a 4 by 3 viewport covers 160 pixels in height and about 213
    // in width.
    double pixels = screen[1] * h / ph;
    return {pixels * w / h, pixels, 0};
}

}  // namespace planx::host
