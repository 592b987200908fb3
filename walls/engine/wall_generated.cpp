/*
 * Ties generated entities to their baseline in both directions through extended data: each entity
 * names its baseline, and the baseline lists the handles of its entities. Drawing code collects
 * handles in the session, baseline_store_handles moves them to the baseline, and
 * wall_erase_generated uses that list to remove the old entities before a wall is made anew.
 * Changes follow one pattern: read the entity's list, alter the application's chain inside it,
 * write the whole list back.
 */
#include "walls/engine/wall_generated.h"

#include "core/mem.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "drawing/entmake.h"
#include "drawing/style_guard.h"
#include "drawing/xtag.h"
#include "walls/engine/wall_items.h"
#include "walls/engine/wall_session.h"
#include "walls/engine/wall_tags.h"

#include <algorithm>

void wall_entity_xdata(resbuf** chain, const char* baseline_handle, int role) {
    xtag_set_string(chain, WALL_TAG_KIND, wall_kind_wall, xtag_default_app);
    // A missing baseline is stored as "0", which wall_entity_read turns back into an empty string.
    xtag_set_handle(chain, WALL_TAG_BASELINE, baseline_handle ? baseline_handle : "0", xtag_default_app);
    if (role >= 0) xtag_set_int(chain, WALL_TAG_ROLE, role, xtag_default_app);
}

int wall_entity_read(resbuf* xdata, std::string& baseline_handle, int* role) {
    std::string kind;
    if (!xtag_get_string(xdata, WALL_TAG_KIND, kind, 0) || kind != wall_kind_wall) return 0;
    // Only the kind decides whether this is a wall entity; a missing baseline or role still gives
    // 1.
    if (!xtag_get_handle(xdata, WALL_TAG_BASELINE, baseline_handle, 0) || baseline_handle == "0")
        baseline_handle.clear();
    if (role && !xtag_get_int(xdata, WALL_TAG_ROLE, role, 0)) *role = -1;
    return 1;
}

void generated_handles_read(resbuf* xdata, std::vector<std::string>& handles) {
    handles.clear();
    resbuf* cur = xgroup_first(xdata, WALL_TAG_GENERATED);
    for (std::string h; xcur_handle(&cur, h);) handles.push_back(h);
}

void generated_handles_write(resbuf** chain, const std::vector<std::string>& handles) {
    if (handles.empty()) {
        xtag_delete(chain, WALL_TAG_GENERATED);
        return;
    }
    xgroup_builder g;
    // 1005 is the extended data code for a handle.
    for (const std::string& h : handles) g.add(xitem_text(1005, h.c_str()));
    xtag_put(chain, WALL_TAG_GENERATED, g.take(), wall_baseline_app);
}

int baseline_add_wall_entity(const ads_name baseline, const char* handle) {
    resbuf* whole = nullptr;
    resbuf* xdata = nullptr;
    if (!xdata_entget(baseline, wall_baseline_app, &whole, &xdata)) return 0;
    // The application's data are part of the whole list, so this one owner frees both on every
    // return.
    rb_owner own(whole);
    if (!xdata) return 0;
    std::vector<std::string> listed;
    generated_handles_read(xdata, listed);
    listed.insert(listed.begin(), handle ? handle : "0");
    generated_handles_write(&xdata, listed);
    return entmod_list(whole, 1, nullptr);
}

int baseline_erase_wall(const ads_name baseline) {
    resbuf* whole = nullptr;
    resbuf* xdata = nullptr;
    if (!xdata_entget(baseline, wall_baseline_app, &whole, &xdata)) return 0;
    rb_owner own(whole);
    if (!xdata) return 1;
    std::vector<std::string> listed;
    generated_handles_read(xdata, listed);
    if (listed.empty()) return 1;
    generated_handles_write(&xdata, {});
    // The erasing works from the copy in listed, as the chain has already lost its list. It comes
    // before the write, so after a 0 the entities are erased although the baseline was not
    // updated.
    wall_handles_erase(listed);
    if (entmod_list(whole, 1, nullptr)) return 1;
    show_error("\nERROR: Could not remove old wall.");
    return 0;
}

namespace {

// The change on a list read with xdata_entget, then the list written back.
template <class Change>
int update_list(resbuf* whole, resbuf* xdata, const Change& change) {
    rb_owner own(whole);
    if (xdata) {
        // Finds the link that leads to the application's data. Given that link, the change may
        // replace the first node and the whole list still holds together.
        resbuf** slot = nullptr;
        for (resbuf* rb = whole; rb && !slot; rb = rb->rbnext)
            if (rb->rbnext == xdata) slot = &rb->rbnext;
        change(slot);
        return entmod_list(whole, 1, nullptr);
    }
    // None of the application's data yet: a change of an empty chain makes its own "-3" header
    // (an entity with another application's data, a hatch's, was given a second one).
    resbuf* added = nullptr;
    change(&added);
    if (added && added->restype != -3) {
        resbuf* marker = safe_newrb(-3);
        marker->rbnext = added;
        added = marker;
    }
    // Once linked in, the new chain is freed with the whole list. If the change added nothing, the
    // list is written back as it was.
    rb_last(whole)->rbnext = added;
    return entmod_list(whole, 1, nullptr);
}

}  // namespace

int xdata_update(const ads_name e, const char* app, const std::function<void(resbuf** xdata)>& change) {
    resbuf* whole = nullptr;
    resbuf* xdata = nullptr;
    if (!xdata_entget(e, app, &whole, &xdata)) return 0;
    return update_list(whole, xdata, change);
}

int baseline_xdata_update(const ads_name baseline, const std::function<void(resbuf** xdata)>& change) {
    return xdata_update(baseline, wall_baseline_app, change);
}

int baseline_store_handles(const ads_name baseline) {
    std::vector<std::string> made = std::move(wall_current_session->handles);
    // Emptied before anything can fail, so the handles of this baseline never end up in the list
    // of the next.
    wall_current_session->handles.clear();
    resbuf* whole = nullptr;
    resbuf* xdata = nullptr;
    if (!xdata_entget(baseline, wall_baseline_app, &whole, &xdata)) {
        show_alert("ERROR: Could not get Xdata for main wall entity!");
        return 0;
    }
    std::reverse(made.begin(), made.end());  // newest first
    wall_line* w = wall_line_find(baseline);
    // A baseline that has yet to store its own handle gets it in this same change, which saves a
    // second write. The flags on the wall line change only after the write has succeeded.
    const bool name_itself = w && w->names_itself_later;
    if (update_list(whole, xdata, [&](resbuf** x) {
            if (name_itself) xtag_set_handle(x, WALL_TAG_BASELINE, w->handle.c_str(), wall_baseline_app);
            generated_handles_write(x, made);
        })) {
        if (name_itself) w->names_itself_later = false;
        if (w) w->lists_nothing = false;
        return 1;
    }
    // A list the baseline cannot keep (extended data are limited) would leave entities that no
    // later regeneration finds: they go again.
    wall_handles_erase(made);
    return 0;
}

void wall_handles_erase(const std::vector<std::string>& handles) {
    for (const std::string& h : handles) {
        ads_name e;
        // ads_entdel brings back an entity that is already erased, so it is called only for
        // handles that handle_exists has found.
        if (handle_exists(h.c_str(), e)) ads_entdel(e);
    }
}

int wall_erase_generated(const wall_line& w, int neighbours) {
    // A wall known to list nothing is not even read. With neighbours set, the walls that meet this
    // one lose their entities too, and the first failure stops the loop.
    if (!w.lists_nothing && !baseline_erase_wall(w.baseline)) return 0;
    if (!neighbours) return 1;
    for (const wall_intersection& x : w.intersections)
        if (x.kind == WALL_MEETS_WALL && !baseline_erase_wall(x.entity)) return 0;
    return 1;
}
