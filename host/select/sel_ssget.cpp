// ads_ssget: the user's selection from the script and the program's selection modes.
//
// At "Select objects: " a script line is one of
//   x,y[,z] (any typed point)   the entity at that point (a point where nothing is adds nothing)
//   W, C                        a window or a crossing window: two corners follow
//   WP, CP                      a window or crossing polygon: points follow, RETURN closes it
//   F                           a fence: points follow, RETURN ends it
//   L, P, ALL                   the last entity, the previous selection, everything shown
//   R, A                        go on removing from the selection, or adding to it again
//   (LISP expression)           an entity name, a selection set or a point
//   an empty line               the selection is complete
// Options may be written out (Window, Crossing, WPolygon, CPolygon, Fence, Last, Previous,
// Remove, Add) and in any case, with or without a leading "_". Each operation reports "N found"
// (", M removed" while removing, " (D duplicate)" for entities already chosen). A selection that
// ends empty answers RTERROR with errno 0: nothing selected is an answer, not a fault.
#include "host/db/db_entities.h"
#include "host/db/db_errno.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/select/sel_filter.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_input.h"
#include "host/select/sel_sets.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/in_prompt.h"
#include "host/session/sv_vars.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace planx::select {

namespace {

using db::ObjId;

constexpr int kNoError = 0;

struct Selection {
    std::vector<ObjId> items;
    std::unordered_set<ObjId> members;

    struct Count {
        int found = 0, duplicates = 0, removed = 0;
    };
    Count add(const std::vector<ObjId>& ids) {
        Count c;
        for (ObjId id : ids) {
            ++c.found;
            if (members.insert(id).second) items.push_back(id);
            else ++c.duplicates;
        }
        return c;
    }
    Count remove(const std::vector<ObjId>& ids) {
        Count c;
        for (ObjId id : ids) {
            ++c.found;
            if (members.erase(id)) {
                items.erase(std::find(items.begin(), items.end(), id));
                ++c.removed;
            }
        }
        return c;
    }
};

std::string upper_word(std::string s) {
    s = host::input::trim(s);
    if (!s.empty() && s[0] == '_') s.erase(0, 1);
    return db::upper(s);
}

bool is_option(const std::string& w, const char* abbrev, const char* full) { return w == abbrev || w == full; }

bool frozen(const db::Drawing& d, const db::Entity& e) {
    const db::TableEntry* l = d.find_entry("LAYER", db::group_str(e.groups, 8, "0"));
    return l != nullptr && (db::group_int(l->groups, 70) & 1) != 0;
}

// Which entities a mode may take: any live one, those the user sees, or those on thawed layers
// of the current space (ALL, which takes layers that are off too).
enum class Reach { Any, Shown, Thawed };

// Live main entities among `ids` that the filter lets through.
std::vector<ObjId> keep(const db::Drawing& d, const std::vector<ObjId>& ids, const Filter& f, Reach reach) {
    std::vector<ObjId> out;
    for (ObjId id : ids) {
        const db::Entity* e = d.entity(id);
        if (e == nullptr || e->erased || e->dead() || e->foreign || e->owner != 0 || e->block != 0) continue;
        if (reach == Reach::Shown && !sel_selectable(d, *e)) continue;
        if (reach == Reach::Thawed &&
            (frozen(d, *e) || (db::group_int(e->groups, 67) != 0) != (host::sv_get_int("tilemode") == 0 &&
                                                                        host::sv_get_int("cvport") == 1)))
            continue;
        if (f.matches(d, *e)) out.push_back(id);
    }
    return out;
}

// The main entity a name given at the prompt stands for (an attribute or vertex gives its owner).
ObjId main_of(const db::Drawing& d, const ads_name name) {
    const db::Record* r = db::resolve(d, name);
    if (r == nullptr || r->kind != db::RecordKind::Entity) return 0;
    const auto* e = static_cast<const db::Entity*>(r);
    if (e->owner != 0) e = d.entity(e->owner);
    if (e == nullptr || e->block != 0 || e->erased) return 0;
    return e->id;
}

std::vector<ObjId> pick_at(const db::Drawing& d, const ads_point pt, const Filter& f) {
    auto hit = sel_pick(d, {pt[0], pt[1], pt[2]}, sel_pickbox_half(),
                        [&](const db::Entity& e) { return !e.foreign && f.matches(d, e); });
    if (!hit) return {};
    return {hit->main};
}

enum class Got { Points, Back, Cancel };

// The corners of a window.
Got corners(Vec3& a, Vec3& b) {
    ads_point p1, p2;
    int rc = ads_getpoint(nullptr, "\nFirst corner: ", p1);
    if (rc == RTCAN) return Got::Cancel;
    if (rc != RTNORM) return Got::Back;
    rc = ads_getcorner(p1, "\nOther corner: ", p2);
    if (rc == RTCAN) return Got::Cancel;
    if (rc != RTNORM) return Got::Back;
    a = {p1[0], p1[1], p1[2]};
    b = {p2[0], p2[1], p2[2]};
    return Got::Points;
}

// The points of a polygon or fence, up to RETURN; "Undo" takes the last one back.
Got chain(const char* first_prompt, std::vector<Vec3>& pts) {
    ads_point p;
    int rc = ads_getpoint(nullptr, first_prompt, p);
    if (rc == RTCAN) return Got::Cancel;
    if (rc != RTNORM) return Got::Back;
    pts = {{p[0], p[1], p[2]}};
    for (;;) {
        ads_point last = {pts.back()[0], pts.back()[1], pts.back()[2]};
        ads_initget(0, "Undo");
        rc = ads_getpoint(last, "\nUndo/<Endpoint of line>: ", p);
        if (rc == RTCAN) return Got::Cancel;
        if (rc == RTNONE) return Got::Points;
        if (rc == RTKWORD) {
            if (pts.size() > 1) pts.pop_back();
            continue;
        }
        if (rc == RTNORM) pts.push_back({p[0], p[1], p[2]});
    }
}

void report(const Selection::Count& c, bool removing) {
    std::string line = std::to_string(c.found) + " found";
    if (c.duplicates > 0) line += " (" + std::to_string(c.duplicates) + " duplicate)";
    if (removing) line += ", " + std::to_string(c.removed) + " removed";
    sel_say(line);
}

// The interactive selection: RTNORM when it ended with RETURN (or, single, after the first
// operation that found something), RTCAN when cancelled or the input ran out.
int user_select(const db::Drawing& d, const Filter& f, bool single, Selection& sel) {
    bool removing = false;
    for (;;) {
        host::input::Line line = host::input::read_answer(removing ? "\nRemove objects: " : "\nSelect objects: ");
        if (line.kind != host::input::Line::Text) return RTCAN;
        std::string text = host::input::trim(line.text);
        if (text.empty()) return RTNORM;

        std::vector<ObjId> found;
        bool operation = true;
        std::string w = upper_word(text);
        ads_point pt;
        if (text[0] == '(') {
            LispAnswer a = sel_eval_answer(text);
            if (a.kind == LispAnswer::Failed) continue;
            if (a.kind == LispAnswer::Nil) return RTNORM;
            if (a.kind == LispAnswer::Name) {
                ObjId id = main_of(d, a.name);
                if (id != 0) found = keep(d, {id}, f, Reach::Any);
            } else if (a.kind == LispAnswer::Set) {
                if (const auto* items = sel_set_items(a.name)) found = keep(d, *items, f, Reach::Any);
            } else if (a.kind == LispAnswer::Point) {
                found = pick_at(d, a.pt, f);
            } else {
                sel_say("*Invalid selection*");
                continue;
            }
        } else if (is_option(w, "W", "WINDOW") || is_option(w, "C", "CROSSING")) {
            Vec3 a, b;
            Got g = corners(a, b);
            if (g == Got::Cancel) return RTCAN;
            if (g == Got::Back) continue;
            found = keep(d, sel_window(d, a, b, w[0] == 'W' ? Area::Window : Area::Crossing), f, Reach::Shown);
        } else if (is_option(w, "WP", "WPOLYGON") || is_option(w, "CP", "CPOLYGON")) {
            std::vector<Vec3> pts;
            Got g = chain("\nFirst polygon point: ", pts);
            if (g == Got::Cancel) return RTCAN;
            if (g == Got::Back) continue;
            found = keep(d, sel_polygon(d, pts, w[0] == 'W' ? Area::Window : Area::Crossing), f, Reach::Shown);
        } else if (is_option(w, "F", "FENCE")) {
            std::vector<Vec3> pts;
            Got g = chain("\nFirst fence point: ", pts);
            if (g == Got::Cancel) return RTCAN;
            if (g == Got::Back) continue;
            found = keep(d, sel_fence(d, pts), f, Reach::Shown);
        } else if (is_option(w, "L", "LAST")) {
            ObjId last = db::last_entity(d);
            if (last != 0) found = keep(d, {last}, f, Reach::Shown);
        } else if (is_option(w, "P", "PREVIOUS")) {
            found = keep(d, sel_previous(), f, Reach::Any);
        } else if (w == "ALL") {
            found = keep(d, d.entities(), f, Reach::Thawed);
        } else if (is_option(w, "R", "REMOVE")) {
            removing = true;
            operation = false;
        } else if (is_option(w, "A", "ADD")) {
            removing = false;
            operation = false;
        } else if (sel_parse_point(text, pt)) {
            found = pick_at(d, pt, f);
        } else {
            sel_say("*Invalid selection*");
            sel_say("Expects a point or Window/Last/Crossing/ALL/Fence/WPolygon/CPolygon/Add/Remove/Previous");
            continue;
        }
        if (!operation) continue;
        Selection::Count c = removing ? sel.remove(found) : sel.add(found);
        report(c, removing);
        if (single && !sel.items.empty()) return RTNORM;
    }
}

int refuse(int code) {
    host::set_errno(code);
    return RTERROR;
}

std::vector<Vec3> point_list(const resbuf* rb) {
    std::vector<Vec3> pts;
    for (; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == RTPOINT || rb->restype == RT3DPOINT)
            pts.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1],
                           rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]});
    return pts;
}

Vec3 point_of(const void* p) {
    const auto* a = static_cast<const ads_real*>(p);
    return {a[0], a[1], a[2]};
}

}  // namespace

}  // namespace planx::select

using namespace planx;
using namespace planx::select;

extern "C" int ads_ssget(const char* str, const void* pt1, const void* pt2, const struct resbuf* filter,
                         ads_name ss) {
    db::Drawing& d = host::drawing();
    if (ss == nullptr) return refuse(db::err::kNullPointer);
    Filter f;
    if (int e = f.compile(d, filter)) return refuse(e);

    std::string mode = str ? std::string(str) : std::string();
    while (!mode.empty() && mode[0] == '_') mode.erase(0, 1);
    mode = db::upper(mode);
    bool single = false;
    // Modifiers after ':' (":S" single; ":E" everything in the box, which a pick already gives).
    std::size_t colon = mode.find(':');
    if (colon != std::string::npos) {
        std::string mods = mode.substr(colon);
        mode.erase(colon);
        for (std::size_t i = 0; i < mods.size(); ++i) {
            if (mods[i] != ':' || i + 1 >= mods.size()) return refuse(db::err::kBadArgument);
            char m = mods[++i];
            if (m == 'S') single = true;
            else if (m != 'E') return refuse(db::err::kBadArgument);
        }
    }

    Selection sel;
    std::vector<db::ObjId> found;
    if (mode.empty()) {
        if (pt1 != nullptr && !single) {
            Vec3 p = point_of(pt1);
            ads_point a = {p[0], p[1], p[2]};
            found = pick_at(d, a, f);
        } else {
            int rc = user_select(d, f, single, sel);
            if (rc == RTCAN) return RTCAN;
            found = sel.items;
        }
    } else if (mode == "X") {
        found = keep(d, d.entities(), f, Reach::Any);
    } else if (mode == "I") {
        found = keep(d, sel_pickfirst(), f, Reach::Any);
    } else if (mode == "P") {
        found = keep(d, sel_previous(), f, Reach::Any);
    } else if (mode == "L") {
        db::ObjId last = db::last_entity(d);
        if (last != 0) found = keep(d, {last}, f, Reach::Shown);
    } else if (mode == "A" || mode == "ALL") {
        found = keep(d, d.entities(), f, Reach::Thawed);
    } else if (mode == "W" || mode == "C") {
        if (pt1 == nullptr || pt2 == nullptr) return refuse(db::err::kNullPointer);
        found = keep(d, sel_window(d, point_of(pt1), point_of(pt2), mode == "W" ? Area::Window : Area::Crossing),
                     f, Reach::Shown);
    } else if (mode == "WP" || mode == "CP" || mode == "F") {
        if (pt1 == nullptr) return refuse(db::err::kNullPointer);
        std::vector<Vec3> pts = point_list(static_cast<const resbuf*>(pt1));
        if (mode == "F") found = keep(d, sel_fence(d, pts), f, Reach::Shown);
        else found = keep(d, sel_polygon(d, pts, mode == "WP" ? Area::Window : Area::Crossing), f, Reach::Shown);
    } else {
        return refuse(db::err::kBadArgument);
    }
    if (found.empty()) {
        // Nothing selected is an answer: no error number goes with it.
        return refuse(kNoError);
    }
    return sel_new_set(found, ss);
}
