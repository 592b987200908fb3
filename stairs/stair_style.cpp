/*
 * Fills the working record of a stair style with defaults, writes it out as tagged extended data
 * and reads it back. Reading begins with a reset, so an absent item leaves its default in place.
 * The record holds the unit as a position in baseunits, while the data holds its abbreviation;
 * set_unit and stair_style_unit_abbrev translate between the two. Values inside a group are told
 * apart by order alone, so the writer and the reader must list them alike. The last functions
 * connect the record to the shared code for style indexing, meshes and merging.
 */
#include "stairs/stair_style.h"

#include "core/report.h"
#include "core/settings.h"
#include "drawing/al_props.h"
#include "drawing/props.h"
#include "drawing/style_blocks.h"
#include "drawing/style_kind.h"
#include "drawing/style_merge.h"
#include "drawing/style_mesh.h"
#include "drawing/style_unit.h"
#include "drawing/xtag.h"
#include "stairs/stair_state.h"
#include "stairs/stair_storage.h"
#include "stairs/stair_work.h"
#include "stairs/stair_xdata.h"

#include <string>
#include <vector>

using planx::settings;

namespace {

// The position of a unit in baseunits as text, and its display format.
void set_unit(stair_work& w, const nlist* unit) {
    // Counts the nodes ahead of the unit, so the third entry is stored as "2". A null unit is
    // stored as "0", and its mode goes into unit_mode_check as -1.
    int pos = 0;
    for (const nlist* n = settings().baseunits.get(); n && n != unit; n = n->NEXT) ++pos;
    w.unit = std::to_string(unit ? pos : 0);
    int mode = unit ? unit->INT2 : -1;
    unit_mode_check(&mode);
    w.unit_format = mode;
}

// One field read from a group, an int or a real.
struct field {
    // Exactly one pointer is set; read_group reads an int when i is not null and a real through r
    // otherwise.
    int* i;
    double* r;
};

// A missing group is passed over silently and the fields keep what they held. If a value cannot be
// read, one warning names the tag and reading stops: fields before it have their new values, those
// after it keep the old ones. With a bad second value in the nosing group, the shape is new but
// width and thickness are still the defaults.
void read_group(resbuf* xdata, int tag, std::initializer_list<field> fields) {
    resbuf* cur = stair_xdata_group_items(xdata, tag);
    if (!cur) return;
    for (const field& f : fields) {
        bool ok = f.i ? xcur_int(&cur, f.i) : xcur_real(&cur, f.r);
        if (!ok) {
            report_warning(msg_code::xdata_format, nullptr, tag);
            return;
        }
    }
}

void builtin_props(stair_work& w) {
    // The old list goes first, otherwise each reset would add the same rows again.
    w.props.reset();
    const ads_real part[3] = {999.999, 0.0, 777.777};
    const ads_real own[3] = {0.0, props_style_node_mark, 666.666};
    struct component {
        const char* name;
        int id;
    };
    const component parts[] = {{"Finish Stringers", STAIR_COMP_FINISH},   {"Risers", STAIR_COMP_RISERS},
                               {"Landings", STAIR_COMP_LANDINGS},         {"Nosing", STAIR_COMP_NOSING},
                               {"Support Stringers", STAIR_COMP_SUPPORT}, {"Treads", STAIR_COMP_TREADS}};
    for (const component& c : parts)
        nlist_insert(slot_of(w.props),
                     props_node_new(c.name, PROPS_MODE_KEEP, "NONE", "0", 0, "CONTINUOUS", "BYLAYER", c.id, part),
                     NLIST_STR1_UP);
    // The row for the stair as a whole differs from the component rows: it has mode 0 instead of
    // PROPS_MODE_KEEP and takes the values in own, which include props_style_node_mark.
    nlist_insert(slot_of(w.props),
                 props_node_new("*ASSEMBLY*", 0, "Stairs", "0", 7, "CONTINUOUS", "BYLAYER", STAIR_COMP_ASSEMBLY, own),
                 NLIST_STR1_UP);
}

}  // namespace

// The unit text is used just when it is all digits and lies within the list. With five base units,
// "4" finds the last one, while "5", an empty text or an entry without STR2 falls back to "in".
std::string stair_style_unit_abbrev() {
    const stair_work& w = stair_rec();
    const nlist* u = nullptr;
    if (!w.unit.empty() && w.unit.find_first_not_of("0123456789") == std::string::npos) {
        int pos = std::stoi(w.unit);
        if (pos < nlist_count(settings().baseunits.get())) u = nlist_nth(settings().baseunits.get(), pos);
    }
    return u && u->STR2 ? u->STR2 : "in";
}

double stair_style_unit_factor() {
    // Stands as the result if style_unit_factor writes nothing, since its return value is not
    // looked at.
    double f = 1.0;
    style_unit_factor(stair_current_style.c_str(), stair_rec().unit.c_str(), &f);
    return f;
}

style_entry* stair_current_style_node() { return stair_rec().styles.find(stair_current_style.c_str()); }

void stair_style_reset() {
    stair_work& w = stair_rec();
    // Chooses between two separate sets of sizes, in mm or in inches. They are not conversions of
    // each other: the tread is 25 mm or 1.5 in, and 1.5 in would be 38.1 mm.
    bool metric = settings().metric != 0;
    set_unit(w, find_baseunit(metric ? "mm" : "in", 1));
    w.tread_thickness() = metric ? 25 : 1.5;
    w.nosing_shape = STAIR_NOSING_ROUND;
    w.nosing_width() = metric ? 12 : 0.5;
    w.nosing_thickness() = metric ? 25 : 1.5;
    w.risers = 1;
    w.riser_thickness() = metric ? 25 : 0.5;
    w.riser_angle() = 0.0;
    w.stringers = 1;
    w.finish_stringer_type = STAIR_STRINGER_OPEN;
    w.finish_stringer_sides = STAIR_SIDES_NONE;
    w.finish_width() = metric ? 50 : 2;
    w.finish_depth() = metric ? 300 : 12;
    w.finish_extension() = 0.0;
    w.support_stringer_count = 2;
    w.support_width() = metric ? 50 : 2;
    w.support_depth() = metric ? 300 : 12;
    w.description.clear();
    builtin_props(w);
}

// Builds a new chain in *out, whose previous value is overwritten without being freed, so the
// caller must not pass in a chain it still needs. The values come from the working record, but the
// name and the blocks come from the arguments.
void stair_style_to_xdata(const char* name, resbuf** out, const style_block_list* blocks) {
    stair_work& w = stair_rec();
    *out = nullptr;
    const char* app = xtag_default_app;
    xtag_set_string(out, STYLE_TAG_NAME, name, app);
    // Stored as an abbreviation because a position has meaning just within the present baseunits
    // list.
    xtag_set_string(out, STYLE_TAG_UNIT, stair_style_unit_abbrev().c_str(), app);
    xtag_set_string(out, STYLE_TAG_DESCRIPTION, w.description.c_str(), app);
    xtag_set_real(out, STAIR_TAG_TREADS, w.tread_thickness(), app);
    xtag_put(out, STAIR_TAG_NOSING,
             stair_xdata_group({stair_xdata_int(w.nosing_shape), stair_xdata_real(w.nosing_width()),
                                stair_xdata_real(w.nosing_thickness())}),
             app);
    xtag_put(out, STAIR_TAG_RISERS,
             stair_xdata_group(
                 {stair_xdata_int(w.risers), stair_xdata_real(w.riser_thickness()), stair_xdata_real(w.riser_angle())}),
             app);
    xtag_set_int(out, STAIR_TAG_STRINGERS, w.stringers, app);
    xtag_put(out, STAIR_TAG_FINISH,
             stair_xdata_group({stair_xdata_int(w.finish_stringer_type), stair_xdata_int(w.finish_stringer_sides),
                                stair_xdata_real(w.finish_width()), stair_xdata_real(w.finish_depth()),
                                stair_xdata_real(w.finish_extension())}),
             app);
    xtag_put(out, STAIR_TAG_SUPPORT,
             stair_xdata_group({stair_xdata_int(w.support_stringer_count), stair_xdata_real(w.support_width()),
                                stair_xdata_real(w.support_depth())}),
             app);
    props_to_xdata(out, STYLE_TAG_PROPS, w.props.get());
    style_put_blocks(out, blocks);
}

void stair_style_from_xdata(resbuf* xdata) {
    // Must come before any reading: it supplies the value for whatever the data lacks, and would
    // wipe out values already read.
    stair_style_reset();
    stair_work& w = stair_rec();
    std::string text;
    if (xtag_get_string(xdata, STYLE_TAG_UNIT, text, 1)) set_unit(w, find_baseunit(text.c_str(), 1));
    if (xtag_get_string(xdata, STYLE_TAG_DESCRIPTION, text, 0)) w.description = text;
    xtag_get_real(xdata, STAIR_TAG_TREADS, &w.tread_thickness(), 1);
    // This list and the ones below must match the order and the int or real kinds in
    // stair_style_to_xdata.
    read_group(xdata, STAIR_TAG_NOSING,
               {{&w.nosing_shape, nullptr}, {nullptr, &w.nosing_width()}, {nullptr, &w.nosing_thickness()}});
    read_group(xdata, STAIR_TAG_RISERS,
               {{&w.risers, nullptr}, {nullptr, &w.riser_thickness()}, {nullptr, &w.riser_angle()}});
    xtag_get_int(xdata, STAIR_TAG_STRINGERS, &w.stringers, 1);
    read_group(xdata, STAIR_TAG_FINISH,
               {{&w.finish_stringer_type, nullptr},
                {&w.finish_stringer_sides, nullptr},
                {nullptr, &w.finish_width()},
                {nullptr, &w.finish_depth()},
                {nullptr, &w.finish_extension()}});
    read_group(xdata, STAIR_TAG_SUPPORT,
               {{&w.support_stringer_count, nullptr}, {nullptr, &w.support_width()}, {nullptr, &w.support_depth()}});
    props_from_xdata(xdata, STYLE_TAG_PROPS, slot_of(w.props), 1);
}

int stair_style_index_block(resbuf* xdata, style_block& row) {
    std::string style;
    // Data without a style name is indexed under "standard" and not rejected, so the result is 1
    // in either case.
    if (!xtag_get_string(xdata, STYLE_TAG_NAME, style, 0)) style = "standard";
    row.style = style;
    return 1;
}

int stair_style_save_mesh(style_work& rec) { return style_mesh_write(rec, 1); }

void stair_style_merge() {
    stair_work_scope scope;
    if (!scope.ready()) return;
    style_merge_part(stair_rec(), [](style_work&) {
        // Starts at zero because stair_style_update_blocks adds to it; the merge gets back the
        // number of inserts moved.
        long count = 0;
        stair_style_update_blocks(&count);
        return count;
    });
}
