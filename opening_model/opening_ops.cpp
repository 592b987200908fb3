/*
 * Follows the handle links kept in extended data from a marker to its insert and from the insert
 * to its casing, then relinks, copies, moves or erases what it reaches. A marker's links are read
 * and written under wall_baseline_app, those of inserts and casings under xtag_default_app, so the
 * application passed has to match the entity. A copy is made first and linked afterwards, because
 * its handle exists only once the entity does.
 */
#include "opening_model/opening_ops.h"

#include "core/rbuf.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/geom2d.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/wall_tags.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace {

constexpr double pi = 3.14159265358979323846;

using link = std::pair<int, const char*>;

// Sets handle tags in the entity's data of one application and writes it back. 0 when the entity
// has no data of that application or the write fails.
int set_links(const ads_name e, const char* app, std::initializer_list<link> links) {
    resbuf* whole = nullptr;
    resbuf* xdata = nullptr;
    if (!xdata_entget(e, app, &whole, &xdata)) return 0;
    // Takes the list before xdata is tested, so the return for an entity without that data
    // releases it too.
    rb_owner own(whole);
    if (!xdata) return 0;
    // Every link goes into the list before the single write, so an entity never ends up with only
    // some of them.
    for (const link& l : links) xtag_set_handle(&xdata, l.first, l.second, app);
    return entmod_list(whole, 0, nullptr);
}

// A copy of the entity (an INSERT, with all its extended data) moved along the displacement and
// made; its name and handle. 1 or 0.
int copy_moved(const ads_name e, const ads_point from, const ads_point to, double distance, ads_name made,
               std::string& handle) {
    insert_rec rec;
    int found = 0;
    if (!ent_read_insert(e, rec.r, COORD_UCS, "*", &found) || !found) return 0;
    ads_point moved;
    polar_along_line(rec.r.point, from, to, distance, moved);
    ads_point_set(moved, rec.r.point);
    // The copy stands alone: it carries no attributes of its own.
    rec.r.attribs_follow = 0;
    // ads_entlast names the newest entity, so it has to be asked directly after the make succeeds.
    return entmake_insert(rec.r, ENT_MAKE, COORD_UCS) && ads_entlast(made) == RTNORM && ent_handle(made, handle);
}

// The copies made so far, erased unless the copy is complete.
struct made_copies {
    // Room for one marker, one insert and one casing; add relies on being called at most three
    // times.
    ads_name names[3];
    int count = 0;
    bool keep = false;
    void add(const ads_name e) {
        ads_name_set(e, names[count]);
        ++count;
    }
    // Runs on each early return of opening_copy_displaced. ads_entdel would bring back an entity
    // that is already erased, hence the test that it exists.
    ~made_copies() {
        if (keep) return;
        for (int i = 0; i < count; ++i)
            if (ent_exists(names[i])) ads_entdel(names[i]);
    }
};

}  // namespace

double opening_baseline_angle(const ads_name opening) {
    ads_name baseline;
    // Reads the link where inserts and casings keep it, so callers pass one of those and not a
    // marker.
    if (!xtag_entity(opening, WALL_TAG_BASELINE, baseline, xtag_default_app)) return 0.0;
    line_rec line;
    int found = 0;
    if (!ent_read_line(baseline, line.r, COORD_UCS, nullptr, &found) || !found) return 0.0;
    return ads_angle(line.r.start, line.r.end);
}

int opening_rebind_baseline(const ads_name marker, const char* baseline_handle) {
    ads_name insert;
    // Looked up before the first write, so a marker whose insert link is dead stays as it was.
    if (!xtag_entity(marker, OPEN_TAG_INSERT, insert, wall_baseline_app)) return 0;
    if (!set_links(marker, wall_baseline_app, {{WALL_TAG_BASELINE, baseline_handle}})) return 0;
    if (!set_links(insert, xtag_default_app, {{WALL_TAG_BASELINE, baseline_handle}})) return 0;
    ads_name casing;
    // The casing is optional: neither its absence nor a failed write to it changes the result.
    if (xtag_entity(insert, OPEN_TAG_CASING, casing, xtag_default_app))
        set_links(casing, xtag_default_app, {{WALL_TAG_BASELINE, baseline_handle}});
    return 1;
}

int opening_copy_displaced(const ads_name marker, ads_name collect, const char* baseline_handle,
                           const ads_point from, const ads_point to, double distance) {
    made_copies made;
    ads_name new_marker, new_insert, new_casing;
    std::string marker_handle, insert_handle, casing_handle;
    if (!copy_moved(marker, from, to, distance, new_marker, marker_handle)) return 0;
    made.add(new_marker);
    ads_name insert;
    if (!xtag_entity(marker, OPEN_TAG_INSERT, insert, wall_baseline_app)) return 0;
    if (!copy_moved(insert, from, to, distance, new_insert, insert_handle)) return 0;
    made.add(new_insert);
    // Until this write the new insert still carries the original's baseline and marker links,
    // copied with its extended data.
    if (!set_links(new_insert, xtag_default_app,
                   {{WALL_TAG_BASELINE, baseline_handle}, {OPEN_TAG_MARKER, marker_handle.c_str()}}))
        return 0;
    if (!set_links(new_marker, wall_baseline_app,
                   {{WALL_TAG_BASELINE, baseline_handle}, {OPEN_TAG_INSERT, insert_handle.c_str()}}))
        return 0;
    ads_name casing;
    if (xtag_entity(insert, OPEN_TAG_CASING, casing, xtag_default_app)) {
        if (!copy_moved(casing, from, to, distance, new_casing, casing_handle)) return 0;
        made.add(new_casing);
        if (!set_links(new_casing, xtag_default_app,
                       {{WALL_TAG_BASELINE, baseline_handle}, {OPEN_TAG_INSERT, insert_handle.c_str()}}) ||
            !set_links(new_insert, xtag_default_app, {{OPEN_TAG_CASING, casing_handle.c_str()}}))
            return 0;
    }
    // Joins the set only after the last link is written, so a failed copy leaves the set
    // untouched.
    ads_ssadd(new_marker, collect, collect);
    made.keep = true;
    return 1;
}

// Has to run after the reversal, since the angle comes from the baseline as it now stands. With
// offset 3, an insert 3 above a baseline now running at angle pi moves 6 towards 3*pi/2 and ends 3
// below it, again on the left of the direction.
void opening_flip_in_wall_offset(const ads_name marker) {
    ads_name insert;
    if (!xtag_entity(marker, OPEN_TAG_INSERT, insert, wall_baseline_app)) return;
    insert_rec rec;
    int found = 0;
    if (!ent_read_insert(insert, rec.r, COORD_UCS, "", &found) || !found) return;
    // Stays 0 when the insert has no offset, and the insert then keeps its place.
    double offset = 0.0;
    xtag_get_real(rec.r.xdata, OPEN_TAG_OFFSET_IN, &offset, 0);
    ads_point moved;
    ads_polar(rec.r.point, opening_baseline_angle(insert) + pi / 2, 2 * offset, moved);
    ads_point_set(moved, rec.r.point);
    entmake_insert(rec.r, ENT_MODIFY, COORD_UCS);
}

int marker_erase(const ads_name marker, const ads_name set) {
    ads_ssdel(marker, set);
    ads_name insert;
    // Each link is followed while the entity holding it still exists, which is why the marker goes
    // last.
    if (xtag_entity(marker, OPEN_TAG_INSERT, insert, wall_baseline_app)) {
        ads_name casing;
        if (xtag_entity(insert, OPEN_TAG_CASING, casing, xtag_default_app)) ads_entdel(casing);
        ads_entdel(insert);
    }
    if (ent_exists(marker)) ads_entdel(marker);
    return 1;
}
