// The stair style file reader on arbitrary text: every value read must lie where the styles
// dialog would accept it, and the style read must survive its own extended-data form unchanged.
// Nothing may crash, hang or leak. Links planxstairs.
#include "core/context.h"
#include "core/settings.h"
#include "drawing/props.h"
#include "host/session/tr_transcript.h"
#include "stairs/stair_style.h"
#include "stairs/stair_work.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>

namespace {

// The work sits in a static's initializer, so it runs on the first input alone. The base units
// live in the program's settings, and inserting them for every input would make that list grow
// without end.
void setup() {
    static bool done = [] {
        planx::host::transcript().set_output(nullptr);
        planx::host::transcript().set_capture(false);
        nlist_ptr& units = planx::settings().baseunits;
        nlist_insert(slot_of(units), nlist_new("millimeters", "mm", nullptr, 1, 2, 0.0, nullptr, nullptr), NLIST_LAST);
        nlist_insert(slot_of(units), nlist_new("inches", "in", nullptr, 0, -1, 0.0, nullptr, nullptr), NLIST_LAST);
        // Looked up after both inserts, because the entry has to be in the list first.
        planx::settings().baseunit = find_baseunit("in", 0);
        return true;
    }();
    (void)done;
}

// Zero passes; NaN and both infinities stop at isfinite.
bool length_ok(double v) { return std::isfinite(v) && v >= 0.0; }

void check(stair_work& w) {
    if (w.nosing_shape < 1 || w.nosing_shape > 2 || w.risers < 0 || w.risers > 1 || w.stringers < 0 ||
        w.stringers > 1 || w.finish_stringer_type < 1 || w.finish_stringer_type > 2 || w.finish_stringer_sides < 1 ||
        w.finish_stringer_sides > 4 || w.support_stringer_count < 0 || w.support_stringer_count > 999)
        __builtin_trap();
    // The riser angle is left out because it also has an upper bound, 45 degrees, tested below
    // through riser_angle().
    for (int i = 0; i < stair_style_eb_count; ++i)
        if (i != STAIR_EB_RISER_ANGLE && !length_ok(w.style_eb[i].value)) __builtin_trap();
    if (!std::isfinite(w.riser_angle()) || w.riser_angle() < 0.0 || w.riser_angle() > std::numbers::pi / 4)
        __builtin_trap();
    for (const eb_dist& b : w.stringer_eb)
        if (!length_ok(b.value)) __builtin_trap();
    if (w.description.size() > 255 || nlist_count(w.props.get()) != 7) __builtin_trap();
}

// Values are compared exactly, without a tolerance, so the extended-data form may not round them.
bool same(stair_work& a, stair_work& b) {
    for (int i = 0; i < stair_style_eb_count; ++i)
        if (a.style_eb[i].value != b.style_eb[i].value) return false;
    for (int i = 0; i < stair_stringer_eb_count; ++i)
        if (a.stringer_eb[i].value != b.stringer_eb[i].value) return false;
    return a.unit == b.unit && a.description == b.description && a.nosing_shape == b.nosing_shape &&
           a.risers == b.risers && a.stringers == b.stringers && a.finish_stringer_type == b.finish_stringer_type &&
           a.finish_stringer_sides == b.finish_stringer_sides && a.support_stringer_count == b.support_stringer_count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setup();
    stair_work read, back;
    // The reader and the converters take no record argument; they work on the one hung here. The
    // optional lets the scope be swapped later.
    std::optional<work_scope> hang(std::in_place, read);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    stair_style_read_stream(in, "FUZZ.STR");
    check(read);
    resbuf* xdata = nullptr;
    stair_style_to_xdata("fuzz", &xdata, nullptr);
    // emplace ends the old scope before it starts the new one, so the two records are never hung
    // at once.
    hang.emplace(back);
    stair_style_from_xdata(xdata);
    if (!same(read, back)) __builtin_trap();
    ads_relrb(xdata);
    stair_free_lists();
    // stair_free_lists takes no record either, so it runs once with each record hung: back above,
    // read here.
    hang.emplace(read);
    stair_free_lists();
    hang.reset();
    // The host keeps every alert it showed; a long run forgets them.
    planx::host::transcript().clear();
    return 0;
}
