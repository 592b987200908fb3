/*
 * Keeps the links between parent and child roofs right when a roof is rebuilt under a new handle.
 * A child's data names its parents, and a parent's data lists its children, so a change has to be
 * made at both ends. The rebuilt roof is found as the last entity in the drawing; its child list
 * is then walked, each child is pointed at the new handle and, in roof_modify_children, built
 * again as well.
 */
#include "roofs/roof_links.h"

#include "core/owned.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/entmake.h"
#include "drawing/xtag.h"
#include "roofs/roof_build.h"
#include "roofs/roof_mesh.h"
#include "roofs/roof_read.h"
#include "roofs/roof_xdata.h"

#include <algorithm>

using planx::settings;

namespace {

constexpr const char* app = xtag_default_app;

void spy(const std::string& text) {
    if (settings().spy) ads_printf("%s", text.c_str());
}

// The program data of a roof named by handle: 1 with whole (the caller's list) and xdata in it.
int roof_list(const ads_name e, rb_ptr& whole, resbuf** xdata) {
    // xdata points into whole, so the caller has to keep whole alive while using it. An entity
    // without program data gives 0 and an empty whole.
    if (!xdata_entget(e, app, slot_of(whole), xdata)) return 0;
    if (*xdata) return 1;
    whole.reset();
    return 0;
}

// The last entity's handle and its child list (taken out of its data), for the rebuilt roof.
int new_roof(std::string& handle, std::vector<std::string>& kids) {
    if (!ent_handle(nullptr, handle)) return 0;
    spy("\nSPY: New roof handle = " + handle);
    ads_name e;
    // Relies on the rebuilt roof still being the last entity, so this must run before anything
    // else is drawn.
    if (ads_entlast(e) != RTNORM) return 0;
    rb_ptr whole;
    resbuf* xd = nullptr;  // inside whole
    if (!roof_list(e, whole, &xd)) return 0;
    // The list is taken out of the copy in memory only; nothing is written back to the entity
    // here.
    const rb_ptr items{xtag_take(&xd, ROOF_TAG_CHILDREN)};
    kids = roof_handles_of(items.get());
    return 1;
}

// The roof's child list replaced; 1 when written.
int write_children(const std::string& handle, const std::vector<std::string>& kids) {
    ads_name e;
    if (!handle_exists(handle.c_str(), e)) return 0;
    rb_ptr whole;
    resbuf* xd = nullptr;  // inside whole
    if (!roof_list(e, whole, &xd)) return 0;
    xtag_put(&xd, ROOF_TAG_CHILDREN, roof_handles_group(kids), app);
    return entmod_list(whole.get(), 1, nullptr);
}

}  // namespace

void roof_children_prune(std::vector<std::string>& children, int* changed, const std::string& own_handle) {
    // A child is stale when its entity is gone, has no program data, or names this roof in neither
    // parent link. Both links are checked because a ridge roof can hang on two parents.
    auto stale = [&](const std::string& h) {
        ads_name e;
        rb_ptr xd;
        bool linked = false;
        if (handle_exists(h.c_str(), e) && xdata_get(e, app, slot_of(xd))) {
            std::string p1, p2;
            xtag_get_handle(xd.get(), ROOF_TAG_PARENT, p1, 0);
            xtag_get_handle(xd.get(), ROOF_TAG_RIDGE_PARENT, p2, 0);
            linked = p1 == own_handle || p2 == own_handle;
        }
        if (linked) return false;
        spy("\nSPY: Removing stale child handle " + h + " ...");
        // Only ever set to 1, so the caller clears it beforehand.
        if (changed) *changed = 1;
        return true;
    };
    children.erase(std::remove_if(children.begin(), children.end(), stale), children.end());
}

int roof_child_reparent(const ads_name child, const std::string& new_parent, const std::string& old_parent) {
    rb_ptr whole;
    resbuf* xd = nullptr;  // inside whole
    if (!roof_list(child, whole, &xd)) return 0;
    int tag = 0;
    std::string h;
    // At most one link changes, the parent link first. If neither names old_parent, nothing is
    // written and the result is still 1.
    if (xtag_get_handle(xd, ROOF_TAG_PARENT, h, 0) && h == old_parent) tag = ROOF_TAG_PARENT;
    else if (xtag_get_handle(xd, ROOF_TAG_RIDGE_PARENT, h, 0) && h == old_parent) tag = ROOF_TAG_RIDGE_PARENT;
    int ok = 1;
    if (tag) {
        spy("\nSPY: Changing parent handle from " + old_parent + " to " + new_parent + " ...");
        xtag_set_handle(&xd, tag, new_parent.c_str(), app);
        ok = entmod_list(whole.get(), 1, nullptr);
    }
    return ok;
}

int roof_link_parents(const roof_record& r) {
    if (!r.projected) return 1;
    std::string handle;
    if (!ent_handle(nullptr, handle)) {
        show_alert("ERROR: Could not get handle of last roof.");
        return 0;
    }
    // A failed link to a parent raises an alert but does not fail the call; only a missing handle
    // for the new roof gives 0.
    if (!r.parent_handle.empty() && !roof_add_child(r.parent_handle, handle))
        show_alert("ERROR: Could not add child handle to parent roof.");
    if (r.type == ROOF_PROJ_RIDGE && !r.ridge_parent_handle.empty() && !roof_add_child(r.ridge_parent_handle, handle))
        show_alert("ERROR: Could not add ridge child handle to parent roof.");
    return 1;
}

int roof_modify_children(roof_record& r) {
    std::string parent;
    std::vector<std::string> kids;
    if (!new_roof(parent, kids)) return 0;
    // Copied now because r is reused for each child, and roof_read fills it anew.
    const std::string old_parent = r.orig_handle;
    std::vector<std::string> rebuilt;
    int result = 1;
    std::size_t i = 0;
    for (; i < kids.size(); ++i) {
        const std::string& h = kids[i];
        spy("\nSPY: Updating child roof " + h + "...");
        ads_name child;
        // A child that is gone or cannot be reparented is passed over and so drops out of the new
        // list.
        if (!handle_exists(h.c_str(), child)) continue;
        ads_name_set(child, r.roof_ent);
        // Comes before roof_read, so that the child's stored data already names the new parent
        // when it is read.
        if (!roof_child_reparent(child, parent, old_parent)) continue;
        if (!roof_read(r, ROOF_READ_CHILD) || !roof_build(r, 1)) {
            result = 0;
            break;
        }
        std::string now;
        if (!ent_handle(nullptr, now)) {
            result = 0;
            // Steps past this child so its old handle is not carried over; the break above leaves
            // i in place and keeps it.
            ++i;
            break;
        }
        rebuilt.push_back(now);
        // The child now has a new handle, so its own children are moved from h to it; they are
        // relinked, not rebuilt.
        for (const std::string& g : r.children) {
            ads_name grandchild;
            if (handle_exists(g.c_str(), grandchild)) roof_child_reparent(grandchild, now, h);
        }
        if (r.type == ROOF_PROJ_RIDGE) {
            // The parent being modified gets its list from write_children, so only the other
            // parent needs the new handle added.
            const std::string& other = r.parent_handle == parent ? r.ridge_parent_handle : r.parent_handle;
            if (!other.empty() && !roof_add_child(other, now))
                show_alert("ERROR: Could not add ridge child handle to parent roof.");
        }
    }
    // Children not reached keep their handles: the list names every child that is still there.
    for (; i < kids.size(); ++i) rebuilt.push_back(kids[i]);
    // Written even after a failure. With children A, B and C and a build that fails at B, the list
    // holds A's new handle, then B and C, and the result is 0.
    int written = write_children(parent, rebuilt);
    return result && written;
}

int roof_update_children(roof_record& r) {
    std::string parent;
    std::vector<std::string> kids;
    if (!new_roof(parent, kids)) return 0;
    for (const std::string& h : kids) {
        spy("\nSPY: Updating child roof " + h + "...");
        ads_name child;
        if (!handle_exists(h.c_str(), child)) continue;
        ads_name_set(child, r.roof_ent);
        // Only the link changes here; the child's geometry and handle stay, so the parent's list
        // needs no rewriting.
        roof_child_reparent(child, parent, r.orig_handle);
    }
    return 1;
}
