/*
 * Prepares the stair record for each use and frees the lists it owns. The constructor of
 * stair_work_scope hangs its record, builds the edit-box tables and runs stair_init twice, first
 * for the choice lists and the style kind, then for STAIR_MODE_MODIFY. The public functions reach
 * the record through stair_rec(), so it must be hung before they are called. Later calls of
 * stair_init ready the same record for the dialog that starts.
 */
#include "stairs/stair_work.h"

#include "core/context.h"
#include "core/report.h"
#include "stairs/stair_item.h"

#include <numbers>

namespace {

struct box {
    const char* key;
    const char* label;
    int flags;
};

// The table must have room for every entry of the list. Value, min and max are left alone, so a
// table can be rebuilt without losing what it holds.
void build(eb_dist* table, std::initializer_list<box> boxes) {
    eb_dist* r = table;
    for (const box& b : boxes) {
        r->key = b.key;
        r->label = b.label;
        r->flags = b.flags;
        r->varies = 0;
        r->blank = 0;
        r->units = -1;
        ++r;
    }
}

// Codes count from 1 in the order given, so Round is 1 and Square 2. Styles store these codes: new
// names go at the end, and the ranges in the style file's codec must follow.
void choices(nlist_ptr& list, std::initializer_list<const char*> names) {
    list.reset();
    int code = 1;
    for (const char* n : names)
        nlist_insert(slot_of(list), nlist_new(n, nullptr, nullptr, code++, 0, 0.0, nullptr, nullptr), NLIST_LAST);
}

void build_style_tables(stair_work& w) {
    build(w.style_eb, {{"edit2", "tread thickness", EB_NONNEG},
                       {"edit3", "nosing width", EB_NONNEG},
                       {"edit4", "nosing thickness", EB_NONNEG},
                       {"edit5", "riser thickness", EB_NONNEG},
                       {"edit6", "riser angle", EB_ANGLE | EB_RANGE}});
    w.style_eb[STAIR_EB_RISER_ANGLE].min = 0.0;
    w.style_eb[STAIR_EB_RISER_ANGLE].max = std::numbers::pi / 4;
    build(w.stringer_eb, {{"edit1", "finish stringer width", EB_NONNEG},
                          {"edit2", "finish stringer depth", EB_NONNEG},
                          {"edit3", "finish stringer extension", EB_NONNEG},
                          {"edit4", "support stringer width", EB_NONNEG},
                          {"edit5", "support stringer depth", EB_NONNEG}});
}

void build_stringer_dialog_table(stair_work& w) {
    // Whole boxes are copied, values and units included, so the dialog has a set of its own to
    // edit.
    for (int i = 0; i < stair_stringer_eb_count; ++i) w.stringer_dlg_eb[i] = w.stringer_eb[i];
    for (eb_dist& r : w.stringer_dlg_eb) {
        r.varies = 0;
        r.blank = 0;
    }
}

void build_main_table(stair_work& w) {
    build(w.main_eb, {{"edit2", "total rise", EB_POSITIVE},
                      {"edit3", "tread rise", EB_RANGE},
                      {"edit4", "tread run", EB_RANGE},
                      {"edit5", "location X", 0},
                      {"edit6", "location Y", 0},
                      {"edit7", "location Z", 0},
                      {"edit8", "direction", EB_ANGLE}});
    // The limits are copied, so a change to them counts only once this table is built again.
    w.main_eb[STAIR_EB_TREAD_RISE].min = w.min_tread_rise.value;
    w.main_eb[STAIR_EB_TREAD_RISE].max = w.max_tread_rise.value;
    w.main_eb[STAIR_EB_TREAD_RUN].min = w.min_tread_run.value;
    w.main_eb[STAIR_EB_TREAD_RUN].max = w.max_tread_run.value;
}

void build_items_table(stair_work& w) {
    build(w.items_eb, {{"edit6", "elevation", 0},
                       {"edit3", "direction", EB_ANGLE},
                       {"edit4", "width", EB_POSITIVE},
                       {"edit7", "length", EB_POSITIVE},
                       {"edit8", "thickness", EB_NONNEG},
                       {"edit10", "item rise", EB_POSITIVE}});
}

// Both component lists with the pointers into the resolved one, the items and their saved copy.
void free_items_and_components(stair_work& w) {
    w.props.reset();
    w.props_resolved.reset();
    // Left as they were, these would point into the list just freed.
    w.comp_finish = w.comp_risers = w.comp_landings = w.comp_nosing = nullptr;
    w.comp_support = w.comp_treads = w.comp_assembly = nullptr;
    w.items.reset();
    w.items_saved.reset();
}

}  // namespace

stair_work& stair_rec() { return work_current<stair_work>(); }

void stair_eb_init() {
    stair_work& w = stair_rec();
    // Comes first, since the stringer dialog's table is copied from stringer_eb.
    build_style_tables(w);
    build_stringer_dialog_table(w);
    build_main_table(w);
    build_items_table(w);
}

void stair_snapshot() {
    stair_work& w = stair_rec();
    w.snap = {w.total_rise(), w.tread_rise(), w.total_risers, w.tread_run(), w.total_run};
}

int stair_init(int mode) {
    stair_work& w = stair_rec();
    w.stair_mode = mode == 3 ? STAIR_MODE_STRINGERS : mode;
    switch (mode) {
    case 0:
        free_items_and_components(w);
        choices(w.stringer_types, {"Open", "Enclosed"});
        choices(w.stringer_sides, {"None", "Both", "Left", "Right"});
        choices(w.nosing_shapes, {"Round", "Square"});
        return style_kind_init(STYLE_STAIR, w.kind);
    case 1:
        w.stringers_changed = 0;
        build_style_tables(w);
        w.kind.flag2 = 0;
        return 1;
    case 3:
        w.changed2 = 0;
        w.dlg_finish_type = w.finish_stringer_type;
        w.dlg_finish_sides = w.finish_stringer_sides;
        w.dlg_support_count = w.support_stringer_count;
        build_stringer_dialog_table(w);
        return 1;
    case 4:
    case 5:
        w.items.reset();
        build_main_table(w);
        stair_snapshot();
        stair_item_defaults();
        build_items_table(w);
        // Only mode 4 creates a first flight here, and only that step can make these two modes
        // fail.
        if (mode == 4 && !stair_first_flight()) {
            show_alert("Could not create the initial stair.");
            return 0;
        }
        return 1;
    case 6:
        w.changed2 = 0;
        w.sel_row.clear();
        w.item_landing = 1;
        stair_items_save();
        return 1;
    default: return 1;
    }
}

// Frees the choice lists too, which stair_init fills only in mode 0.
void stair_free_lists() {
    stair_work& w = stair_rec();
    free_items_and_components(w);
    w.stringer_types.reset();
    w.stringer_sides.reset();
    w.nosing_shapes.reset();
}

stair_work_scope::stair_work_scope() : hang_(rec_) {
    stair_eb_init();
    // A constructor returns nothing, so ready_ keeps the outcome. The second step is skipped when
    // the first fails.
    ready_ = stair_init(0) && stair_init(STAIR_MODE_MODIFY);
}

// The body runs before the members are destroyed, so the record is still hung when its lists are
// freed.
stair_work_scope::~stair_work_scope() { stair_free_lists(); }
