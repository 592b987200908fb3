/*
 * Walks a selection set, gives each insert a new block name and writes it back in place, bringing
 * the size tags in its extended data up to date on the way. Openings and casings are handled in a
 * working UCS that follows each insert, and may need their cut in parallel lines made again;
 * stairs need neither. Walls and casings touched by a change are gathered in the caller's sets.
 * Nothing is rolled back on failure: inserts written before the failing one keep the new block.
 */
#include "drawing/style_swap.h"

#include "core/rbuf.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/style_kind.h"
#include "drawing/style_msg.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "drawing/owned_rec.h"

#include <string>

using planx::settings;

namespace {

constexpr const char* app = xtag_default_app;

// An insert reported as not found fails just as a read error does.
int read_insert(const ads_name e, insert_rec& rec, int coord_mode, const char* with_app) {
    int found = 0;
    return ent_read_insert(e, rec.r, coord_mode, with_app, &found) && found;
}

// The working UCS follows each insert's extrusion; it is given back at the end only when this
// swap saved it, so a caller's own working UCS stays saved.
struct swap_ucs {
    // Noted when the object is built, so it has to exist before the first follow, which may save a
    // UCS. The destructor then covers each return path of the swap.
    bool was_saved = work_ucs_saved != 0;
    void follow(const ads_name e) {
        ads_point normal;
        ent_get_extrusion(e, normal);
        ucs_set_zaxis(normal, 1);
    }
    ~swap_ucs() {
        if (!was_saved) work_ucs_restore();
    }
};

// The set is both source and result of ads_ssadd, so it grows in place; the copy is needed because
// set is const. A null set is skipped.
void add_to_set(const ads_name e, const int64_t* set) {
    if (!set) return;
    ads_name target;
    ads_name_set(set, target);
    ads_ssadd(e, target, target);
}

// The host wall of an opening (its baseline) joins the set when it still exists.
void add_wall(const ads_name opening, const ads_name wall_set) {
    ads_name wall;
    if (xtag_entity(opening, OBJ_TAG_WALL, wall, app)) add_to_set(wall, wall_set);
}

// The parallel-line cut leaves sills out of door openings.
int sills_of(resbuf* xdata) {
    std::string kind;
    xtag_get_string(xdata, STYLE_TAG_KIND, kind, 1);
    return kind == "DOOR" ? 0 : 1;
}

// A display mode whose 3D bit differs from draw_3d moves the insert by the header height (down
// when it was drawn in 3D) and takes the current mode.
void follow_display_mode(ent_insert& r, resbuf** xdata, double header_height) {
    // With mode 5, draw_3d off, simple_2d on and a header of 80, the insert drops by 80 and the
    // mode becomes 0 + 2 = 2. A second pass finds the 3D bits equal and moves nothing. A change of
    // simple_2d alone is not written, since equal 3D bits return early.
    int mode = 0;
    if (!xtag_get_int(*xdata, OBJ_TAG_DISPLAY, &mode, 1)) return;
    if ((mode & 1) == (settings().draw_3d ? 1 : 0)) return;
    r.point[2] += (mode & 1) ? -header_height : header_height;
    xtag_set_int(xdata, OBJ_TAG_DISPLAY, (settings().draw_3d ? 1 : 0) + (settings().simple_2d ? 2 : 4), app);
}

}  // namespace

// old_block serves only the trace message; the block an insert has now is not compared with it.
// count is added to, not reset, so the caller sets its start value.
int style_swap_opening_blocks(const ads_name ss, const char* old_block, const char* new_block, long* count,
                              int shape, double width, double spring, double frame_width, const ads_name wall_set,
                              const int64_t* casing_set) {
    if (settings().spy) style_message(-3032, old_block, new_block, 0);
    swap_ucs ucs;
    int32_t n = 0;
    ads_sslength(ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) != RTNORM) return 0;
        ucs.follow(e);
        insert_rec rec, old;
        // Read twice on purpose: rec takes the changes, while old keeps the insert as it was for
        // the recut. The UCS is set beforehand because both reads ask for UCS coordinates.
        if (!read_insert(e, rec, COORD_UCS, "") || !read_insert(e, old, COORD_UCS, "")) return 0;
        ent_insert& r = rec.r;
        ent_set_text(r.block, new_block);
        const int sills = sills_of(r.xdata);
        int old_shape = 0;
        double old_frame = 0.0, old_width = 0.0, old_spring = 0.0;
        xtag_get_int(r.xdata, OPENING_TAG_SHAPE, &old_shape, 1);
        xtag_get_real(r.xdata, OPENING_TAG_FRAME, &old_frame, 1);
        xtag_get_real(r.xdata, OPENING_TAG_WIDTH, &old_width, 1);
        xtag_get_real(r.xdata, OPENING_TAG_SPRING, &old_spring, 0);
        const bool frame_changed = old_frame != frame_width;
        // Shape and frame width are written together when either differs. A new width or spring
        // alone updates its tag below but does not put the wall in the set.
        if (old_shape != shape || frame_changed) {
            xtag_set_int(&r.xdata, OPENING_TAG_SHAPE, shape, app);
            xtag_set_real(&r.xdata, OPENING_TAG_FRAME, frame_width, app);
            add_wall(e, wall_set);
        }
        if (old_width != width) xtag_set_real(&r.xdata, OPENING_TAG_WIDTH, width, app);
        if (old_spring != spring) xtag_set_real(&r.xdata, OPENING_TAG_SPRING, spring, app);
        double header = 0.0;
        xtag_get_real(r.xdata, OPENING_TAG_HEADER, &header, 0);
        follow_display_mode(r, &r.xdata, header);
        if (frame_changed && xtag_find(r.xdata, OPENING_TAG_PARL, nullptr)) {
            // The recut gets r by address, so the height is put back afterwards; that keeps the
            // shift follow_display_mode may just have made.
            const double z = r.point[2];
            int cut = parl_recut_opening(old.r, &r, sills);
            r.point[2] = z;
            if (!cut) return 0;
        }
        // Written in the coordinate mode it was read in. The count goes up only after this
        // succeeds, so it never includes the insert that failed.
        if (!entmake_insert(r, ENT_MODIFY, COORD_UCS)) return 0;
        ads_name casing;
        if (casing_set && xtag_entity(e, OPENING_TAG_CASING, casing, app)) add_to_set(casing, casing_set);
        if (count) ++*count;
    }
    return 1;
}

int style_swap_casing_blocks(const ads_name ss, const char* old_block, const char* new_block, long* count,
                             double extra_width, const ads_name wall_set) {
    if (settings().spy) style_message(-3032, old_block, new_block, 0);
    swap_ucs ucs;
    int32_t n = 0;
    ads_sslength(ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) != RTNORM) return 0;
        ucs.follow(e);
        insert_rec rec;
        if (!read_insert(e, rec, COORD_UCS, "")) return 0;
        ent_insert& r = rec.r;
        // Linked: the opening it names exists and names this casing back.
        ads_name opening_name;
        insert_rec opening;
        std::string back;
        // The order matters: the opening can be read only once its name is found, and its tag only
        // once it is read. If a casing with handle 2B names an opening whose tag holds 2A, the
        // link is one-sided and 2B is removed as stale.
        bool linked = xtag_entity(e, OPENING_TAG_MARKER, opening_name, app) &&
                      read_insert(opening_name, opening, COORD_UCS, "") &&
                      xtag_get_handle(opening.r.xdata, OPENING_TAG_CASING, back, 0) && back == r.h.handle;
        if (!linked) {
            ads_printf("\nStale casing found, removing ...");
            ads_entdel(e);
            // A removed casing is not counted and does not stop the swap.
            continue;
        }
        add_wall(opening_name, wall_set);
        ent_set_text(r.block, new_block);
        const int sills = sills_of(opening.r.xdata);
        double header = 0.0;
        // The header height comes from the opening, while the display mode compared with the
        // settings is the casing's own.
        xtag_get_real(opening.r.xdata, OPENING_TAG_HEADER, &header, 0);
        follow_display_mode(r, &r.xdata, header);
        double old_width = 0.0;
        xtag_get_real(r.xdata, OPENING_TAG_CASING_WIDTH, &old_width, 1);
        if (old_width != extra_width) {
            xtag_set_real(&r.xdata, OPENING_TAG_CASING_WIDTH, extra_width, app);
            if (xtag_find(opening.r.xdata, OPENING_TAG_PARL, nullptr)) {
                const double z = r.point[2];
                // The cut belongs to the opening, so it is the opening's record that goes in, with
                // both the old and the new extra width. A failure returns before the casing itself
                // is written.
                int cut = parl_recut_casing(opening.r, old_width, extra_width, sills);
                r.point[2] = z;
                if (!cut) return 0;
            }
        }
        if (!entmake_insert(r, ENT_MODIFY, COORD_UCS)) return 0;
        if (count) ++*count;
    }
    return 1;
}

// Works in stored coordinates for both reading and writing, so no working UCS is set up; only the
// block name changes.
int style_swap_stair_blocks(const ads_name ss, const char* old_block, const char* new_block, long* count) {
    if (settings().spy) style_message(-3032, old_block, new_block, 0);
    int32_t n = 0;
    ads_sslength(ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        insert_rec rec;
        if (ads_ssname(ss, i, e) != RTNORM || !read_insert(e, rec, COORD_STORED, nullptr)) return 0;
        ent_set_text(rec.r.block, new_block);
        if (!entmake_insert(rec.r, ENT_MODIFY, COORD_STORED)) return 0;
        if (count) ++*count;
    }
    return 1;
}

