/*
 * Moves a window style between the record and its extended data, starting from built-in defaults.
 * Loading first resets the record and then reads the groups one by one over it, so whatever the
 * data does not supply keeps its default; each value passes window_value_ok on the way in. Writing
 * puts out the same groups with their items in the order the loader expects, so the two functions
 * have to change together.
 */
#include "doors_windows/windows/window_style.h"

#include "doors_windows/dw_style.h"
#include "opening_model/style_group_reader.h"

#include "core/report.h"
#include "core/settings.h"
#include "drawing/props.h"
#include "drawing/style_blocks.h"
#include "drawing/style_kind.h"
#include "drawing/xitems.h"
#include "drawing/xtag.h"

#include <cstdlib>

using planx::settings;

namespace {

// Stored components are matched to these rows by part id, so an id has to stay the same once
// styles have been saved with it.
constexpr dw_component components[] = {
    {"*ASSEMBLY*", "Windows", 0, 7, WINDOW_PART_MAIN}, {"Frames", "NONE", 2, 0, WINDOW_PART_FRAMES},
    {"Glass", "NONE", 2, 0, WINDOW_PART_GLASS},        {"Muntins", "NONE", 2, 0, WINDOW_PART_MUNTINS},
    {"Sashes", "NONE", 2, 0, WINDOW_PART_SASHES},
};

// The group reader with the window's edit-box checks.
class group_reader : public dw_group_reader {
public:
    using dw_group_reader::dw_group_reader;
    // An integer read without a check takes any value, as the divided lites flag does; a real has
    // to name its check.
    void integer(int& out, window_check c = window_check::any) {
        dw_group_reader::integer(out, [c](double v) { return window_value_ok(c, v); });
    }
    void real(double& out, window_check c) {
        dw_group_reader::real(out, [c](double v) { return window_value_ok(c, v); });
    }
};

}  // namespace

// Integers arrive widened to double, so one function serves both kinds of item. Range ends are
// included: shape 12 passes, 0 and 13 do not. A width of 0 passes nonneg but fails positive.
bool window_value_ok(window_check check, double value) {
    switch (check) {
    case window_check::any: return true;
    case window_check::nonneg: return value >= 0.0;
    case window_check::positive: return value > 0.0;
    case window_check::window_type: return value >= int{WINDOW_SINGLE_HUNG} && value <= int{WINDOW_OPENING};
    case window_check::shape: return value >= 1 && value <= 12;
    }
    return false;
}

void window_style_set_unit(window_work& rec, const char* abbreviation) {
    const nlist* unit = find_baseunit(abbreviation, 1);
    if (!unit) return;
    // The index and the mode describe the same unit and change together; when no unit is found,
    // both keep their old values.
    rec.style_unit = std::to_string(unit->INDEX);
    rec.style_unit_mode = unit->INT2;
}

// The record holds only the unit's index as text, so the abbreviation is looked up on each call.
// The abbreviation is what goes into the stored style.
std::string window_style_unit(const window_work& rec) {
    const nlist* unit = nlist_find_index(settings().baseunits.get(), std::atoi(rec.style_unit.c_str()));
    return unit && unit->STR2 ? unit->STR2 : "in";
}

void window_style_reset(window_work& rec) {
    const bool metric = settings().metric != 0;
    // The metric defaults are sizes of their own, not conversions: the lite height is 30 in inches
    // or 750 in millimetres, where 30 inches would be 762.
    auto by_unit = [metric](double inches, double millimetres) { return metric ? millimetres : inches; };
    window_style_set_unit(rec, metric ? "mm" : "in");
    rec.top_type = 1;
    rec.window_type = WINDOW_SINGLE_HUNG;
    rec.frame_width = by_unit(1.5, 65);
    rec.frame_depth = by_unit(5.5, 65);
    rec.sash_width = rec.sash_depth = by_unit(1.5, 50);
    rec.muntin_width = by_unit(1, 35);
    rec.muntin_depth = by_unit(1, 50);
    rec.lite_height = by_unit(30, 750);
    rec.lite_width = by_unit(15, 250);
    rec.divided_lites = 0;
    rec.divlite_toggle1 = rec.divlite_toggle2 = rec.divlite_toggle3 = 1;
    rec.description.clear();
    dw_default_props(rec.props, components, WINDOW_PART_MAIN);
}

void window_style_to_xdata(const window_work& rec, const char* name, resbuf** out, const style_block_list* blocks) {
    dw_style_head_to_xdata(out, name, window_style_unit(rec), rec.description);
    const char* app = xtag_default_app;
    // One builder serves all the groups in turn: take() hands over the items gathered so far, and
    // the next add begins a new group.
    xgroup_builder g;
    g.add(xitem_int(rec.top_type));
    g.add(xitem_int(rec.window_type));
    xtag_put(out, WINDOW_STYLE_TAG_TYPES, g.take(), app);
    g.add(xitem_real(rec.sash_width));
    g.add(xitem_real(rec.sash_depth));
    xtag_put(out, WINDOW_STYLE_TAG_SASH, g.take(), app);
    g.add(xitem_real(rec.frame_width));
    g.add(xitem_real(rec.frame_depth));
    xtag_put(out, WINDOW_STYLE_TAG_FRAME, g.take(), app);
    g.add(xitem_int(rec.divided_lites));
    // Items carry no names, only their place. Lite width goes before lite height here and in the
    // loader; swapping them on one side would exchange the two sizes without a warning, since both
    // pass the same check.
    for (double v : {rec.muntin_width, rec.muntin_depth, rec.lite_width, rec.lite_height}) g.add(xitem_real(v));
    for (int v : {rec.divlite_toggle1, rec.divlite_toggle2, rec.divlite_toggle3}) g.add(xitem_int(v));
    xtag_put(out, WINDOW_STYLE_TAG_LITES, g.take(), app);
    props_to_xdata(out, STYLE_TAG_PROPS, rec.props.get());
    if (blocks && !blocks->empty()) style_put_blocks(out, blocks);
}

void window_style_from_xdata(window_work& rec, resbuf* xdata) {
    window_style_reset(rec);
    std::string unit;
    if (xtag_get_string(xdata, STYLE_TAG_UNIT, unit, 1)) window_style_set_unit(rec, unit.c_str());
    dw_style_description_from_xdata(xdata, rec.description, window_description_max);
    {
        // Each group has a reader of its own, so one that breaks off early does not keep the later
        // groups from being read.
        group_reader g(xdata, WINDOW_STYLE_TAG_TYPES);
        g.integer(rec.top_type, window_check::shape);
        g.integer(rec.window_type, window_check::window_type);
    }
    {
        group_reader g(xdata, WINDOW_STYLE_TAG_SASH);
        g.real(rec.sash_width, window_check::nonneg);
        g.real(rec.sash_depth, window_check::nonneg);
    }
    {
        group_reader g(xdata, WINDOW_STYLE_TAG_FRAME);
        g.real(rec.frame_width, window_check::nonneg);
        g.real(rec.frame_depth, window_check::nonneg);
    }
    {
        group_reader g(xdata, WINDOW_STYLE_TAG_LITES);
        g.integer(rec.divided_lites);
        g.real(rec.muntin_width, window_check::nonneg);
        g.real(rec.muntin_depth, window_check::nonneg);
        g.real(rec.lite_width, window_check::positive);
        g.real(rec.lite_height, window_check::positive);
        // A group ending after the lite height leaves these switches at the 1 set by the reset.
        g.optional_integer(rec.divlite_toggle1);
        g.optional_integer(rec.divlite_toggle2);
        g.optional_integer(rec.divlite_toggle3);
    }
    // The stored components are merged into the list the reset has just built, so this relies on
    // the reset having run.
    props_from_xdata(xdata, STYLE_TAG_PROPS, slot_of(rec.props), 1);
}
