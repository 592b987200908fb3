/*
 * Resolves system variable names to values and back, for the header, the viewport, the session and
 * computed state. A read finds the definition, fetches from the store it names, falls back to the
 * default text when nothing usable is stored, and then converts view values to the UCS. A write
 * goes the other way: the value is brought to the variable's type, checked against limits and then
 * tables, converted back and stored. The stored-value functions take the same path without the UCS
 * conversion, and their writes skip the limit and table checks. Failures set errno and return
 * RTERROR, so the order of the checks decides which error a caller sees.
 */
#include "host/session/sv_vars.h"

#include "host/db/db_records.h"
#include "host/db/db_undo.h"
#include "host/db/db_viewport.h"
#include "host/files/fil_data.h"
#include "host/include/ads.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_layout.h"
#include "host/session/sv_plotters.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

namespace planx::host {

namespace {

// Host error numbers of the checks.
constexpr int kErrBadLayer = 25, kErrBadLinetype = 26, kErrBadColor = 27, kErrBadStyle = 28;
constexpr int kErrReadOnly = 20, kErrZero = 21, kErrRange = 22, kErrName = 83, kErrValue = 84;

// The values kept by the session rather than the drawing, and what cmdactive reads.
struct SessionVars {
    // Holds only what has been set; a missing name means the default applies, so undoing a first
    // write erases the entry. The transparent comparison lets lookups use a string_view or a C
    // string without building a std::string.
    std::map<std::string, SvValue, std::less<>> values;
    std::function<int()> cmdactive;
    SvExtentsHook extents;
    std::int64_t cvport_drawing = 0;  // the drawing CVPORT was last set in
};

SessionVars& vars() { return session().part<SessionVars>(); }
// Counts the writes of variables the session keeps (set or undone): with the drawing's own
// counters it tells whether a value worked out of the variables still holds.
std::uint64_t g_generation = 0;
// Taken once as the program starts, so TDUSRTIMER counts from then and not from the opening of a
// drawing.
const auto g_started = std::chrono::steady_clock::now();

bool is_point(short t) { return t == RTPOINT || t == RT3DPOINT; }
bool is_int(short t) { return t == RTSHORT || t == RTLONG; }

SvValue parse_text(const SvDef& d) {
    SvValue v;
    v.type = d.type;
    switch (d.type) {
    case RTSHORT:
    case RTLONG: v.i = std::atoi(d.dflt); break;
    case RTREAL: v.r = std::strtod(d.dflt, nullptr); break;
    case RTSTR: v.s = d.dflt; break;
    default: {
        const char* s = d.dflt;
        // For "0.5,2" strtod stops at the comma, the scan steps past it, reads 2 and meets the
        // terminator; the third component keeps its initial 0.
        for (int k = 0; k < 3 && *s; ++k) {
            char* end = nullptr;
            v.p[k] = std::strtod(s, &end);
            s = (*end == ',') ? end + 1 : end;
        }
    }
    }
    return v;
}

// Read for every variable the drawing does not hold (the UCS of each point converted): each
// default text is parsed once.
SvValue parse_default(const SvDef& d) {
    // Keyed by the definition's address, so definitions must stay at one place while the program
    // runs. Callers get a copy and may change it without touching the kept value.
    static std::unordered_map<const SvDef*, SvValue> parsed;
    auto it = parsed.find(&d);
    if (it == parsed.end()) it = parsed.emplace(&d, parse_text(d)).first;
    return it->second;
}

// What a variable the session keeps holds until it is set. MENUNAME names the host's base menu
// (without its extension), the one menu the console host has besides the partial menus.
SvValue session_default(const SvDef& d) {
    SvValue v = parse_default(d);
    if (std::string_view(d.name) == "menuname") v.s = files::data_file("acad");
    return v;
}

// A stored group as a value of the variable's type; nullopt when it holds something else.
std::optional<SvValue> from_group(const SvDef& d, const db::Group& g) {
    SvValue v;
    v.type = d.type;
    // CECOLOR is a text to callers but a 16-bit colour number in the drawing, so its stored type
    // differs from the variable's and it is handled before the type cases.
    if (d.name == std::string_view("cecolor")) {
        auto* n = std::get_if<std::int16_t>(&g.value);
        // The sign is dropped: -3 reads as "3". A magnitude above 256 is no colour, and the caller
        // then uses the default.
        if (!n || std::abs(*n) > 256) return std::nullopt;
        v.s = sv_color_text(std::abs(*n));
        return v;
    }
    if (is_int(d.type)) {
        // Either integer width is accepted, whichever of the two the variable's own type is.
        if (auto* a = std::get_if<std::int16_t>(&g.value)) v.i = *a;
        else if (auto* b = std::get_if<std::int32_t>(&g.value)) v.i = *b;
        else return std::nullopt;
    } else if (d.type == RTREAL) {
        // No conversion is made here: an integer group under a real variable counts as something
        // else, and the read gives the default.
        if (auto* a = std::get_if<double>(&g.value)) v.r = *a;
        else return std::nullopt;
    } else if (d.type == RTSTR) {
        if (auto* a = g.str()) v.s = *a;
        else return std::nullopt;
    } else {
        if (auto* a = std::get_if<db::Point3>(&g.value)) v.p = *a;
        else return std::nullopt;
        if (d.type == RTPOINT) v.p[2] = 0.0;
    }
    return v;
}

// The group that keeps a value of this variable in the drawing.
db::Group to_group(const SvDef& d, const SvValue& v) {
    if (d.name == std::string_view("cecolor")) {
        // The number stays 256 (BYLAYER) when the text is no colour, because sv_color_from_text
        // leaves its output alone on failure. This can happen through sv_set_stored, which does
        // not run check_special.
        int c = 256;
        sv_color_from_text(v.s, c);
        return {d.code, static_cast<std::int16_t>(c)};
    }
    // The group code, not the variable's type, decides the width written, so the group matches
    // what its code calls for in the DXF file.
    switch (db::group_kind(d.code)) {
    case db::GroupKind::Int16: return {d.code, static_cast<std::int16_t>(v.i)};
    case db::GroupKind::Int32: return {d.code, static_cast<std::int32_t>(v.i)};
    case db::GroupKind::Real: return {d.code, v.r};
    case db::GroupKind::Point: return {d.code, v.p};
    default: return {d.code, v.s};
    }
}

// Gives the drawing's *ACTIVE viewport entry, or null when it has none.
const db::TableEntry* active_vport() {
    // Looked for at every read of a viewport variable: the entry found is taken again, by its id,
    // until a table entry changes.
    static struct {
        std::int64_t drawing = 0;  // the drawing's tag; 0 before the first
        std::uint64_t tables = 0;
        db::ObjId id = 0;
    } kept;
    const db::Drawing& d = drawing();
    // Both must match: two drawings can have equal table counters, so the counter alone could
    // bring back an id belonging to another drawing.
    if (kept.drawing != d.tag || kept.tables != d.table_changes()) {
        const db::TableEntry* e = d.find_entry("VPORT", "*ACTIVE");
        // A missing entry is kept too, as id 0, so a drawing without one is not searched again
        // until its tables change. The id is kept rather than the pointer, and the entry is
        // fetched anew at each call.
        kept = {d.tag, d.table_changes(), e != nullptr ? e->id : 0};
    }
    return kept.id != 0 ? d.table_entry(kept.id) : nullptr;
}

// A value the session keeps, as the drawing's journal holds it: reverting puts it back.
class SessionValue final : public db::Change {
public:
    // The old value is captured on construction, so the object must be made before the write. An
    // empty saved_ means the variable was not set. The definition is held by reference and must
    // outlive the journal.
    explicit SessionValue(const SvDef& def) : def_(def) {
        if (auto it = vars().values.find(def.name); it != vars().values.end()) saved_ = it->second;
    }
    std::unique_ptr<db::Change> revert(db::Drawing&) override {
        // The inverse is made before the value changes: if a write took the variable from 1 to 2,
        // reverting puts back 1 and returns a change holding 2, ready for the redo.
        auto back = std::make_unique<SessionValue>(def_);
        ++g_generation;
        if (saved_)
            vars().values[def_.name] = *saved_;
        else
            vars().values.erase(def_.name);
        return back;
    }
    // Swaps the saved and the current state, so this same object then serves the opposite
    // direction. "Not set" is swapped like a value: it erases the entry one way and puts it back
    // the other.
    bool revert_in_place(db::Drawing&, bool& nothing) override {
        ++g_generation;
        auto& values = vars().values;
        auto it = values.find(def_.name);
        std::optional<SvValue> now;
        if (it != values.end()) now = std::move(it->second);
        if (saved_) {
            // The current value has already been moved into now, so overwriting the entry loses
            // nothing.
            if (it != values.end()) it->second = std::move(*saved_);
            else values.emplace(def_.name, std::move(*saved_));
        } else if (it != values.end()) {
            values.erase(it);
        }
        saved_ = std::move(now);
        nothing = false;
        return true;
    }

private:
    const SvDef& def_;
    std::optional<SvValue> saved_;
};

bool world_ucs() {
    // Asked before every wall is drawn: the variables are read again once the header changed.
    static struct {
        std::int64_t drawing = 0;  // the drawing's tag; 0 before the first
        std::uint64_t header_changes = 0;
        bool world = true;
    } kept;
    const db::Drawing& d = drawing();
    if (kept.drawing == d.tag && kept.header_changes == d.header_changes()) return kept.world;
    // Compares each component within 1e-10, so an X axis of (1, 1e-12, 0) still counts as the
    // world's.
    auto near = [](const db::Point3& a, const db::Point3& b) {
        for (int k = 0; k < 3; ++k)
            if (std::fabs(a[k] - b[k]) > 1e-10) return false;
        return true;
    };
    kept = {d.tag, d.header_changes(),
            near(sv_get_point("ucsorg"), {0, 0, 0}) && near(sv_get_point("ucsxdir"), {1, 0, 0}) &&
                near(sv_get_point("ucsydir"), {0, 1, 0})};
    return kept.world;
}

int check_limits(const SvDef& d, const SvValue& v);

// The extents of the current space (paper space while its viewport is current); an empty space
// has EXTMAX below EXTMIN.
SvValue extents_value(bool min) {
    // The bounds start inside out so that the first shape found replaces both. They are also what
    // is read when no hook is installed.
    db::Point3 lo{1e20, 1e20, 1e20}, hi{-1e20, -1e20, -1e20};
    if (const auto& hook = vars().extents) {
        // TILEMODE 0 with CVPORT 1 means paper space; TILEMODE 0 with CVPORT 3 asks for the
        // extents of model space, seen through that viewport.
        bool paper = sv_get_int("tilemode") == 0 && sv_get_int("cvport") == 1;
        hook(drawing(), paper, lo, hi);
    }
    return SvValue::of_point3(min ? lo : hi);
}

// A stored value the variable cannot hold (a damaged file) reads as the default.
std::optional<SvValue> usable(const SvDef& d, std::optional<SvValue> v) {
    // Only the flag checks are repeated on a read: a stored 0 in a variable that refuses zero
    // gives the default, while names are not looked up in the tables again.
    if (v && check_limits(d, *v) != 0) return std::nullopt;
    return v;
}

// Where the variables of the viewport the drawing is seen in are kept: the current layout
// viewport's view, else the *ACTIVE VPORT entry, else the session.
struct VportPlace {
    std::optional<db::ViewportView> layout;
    const db::TableEntry* active = nullptr;
};

VportPlace vport_place() {
    VportPlace at;
    // At most one of the two is filled in. With both empty the session keeps the values, which is
    // the case sv_view_in_session reports.
    if (db::ObjId vp = layout_current()) at.layout = layout_view(vp);
    else at.active = active_vport();
    return at;
}

SvValue read_session(const SvDef& d);

SvValue read_vport(const SvDef& d, const VportPlace& at) {
    if (at.layout) {
        db::Group g;
        if (db::viewport_view_group(*at.layout, d.code, g))
            if (auto v = usable(d, from_group(d, g))) return *v;
        // Once a place is chosen, a group it lacks reads as the default. The session's value is
        // not consulted, since it may stem from a time without a viewport.
        return parse_default(d);
    }
    if (at.active != nullptr) {
        if (const auto* g = db::find_group(at.active->groups(), d.code))
            if (auto v = usable(d, from_group(d, *g))) return *v;
        return parse_default(d);
    }
    return read_session(d);
}

SvValue read_stored(const SvDef& d) {
    switch (d.store) {
    case SvStore::Header:
        if (const auto* hv = drawing().header_var(d.dxf))
            if (const auto* g = db::find_group(hv->groups, d.code))
                if (auto v = usable(d, from_group(d, *g))) return *v;
        return parse_default(d);
    case SvStore::Vport: return read_vport(d, vport_place());
    case SvStore::Session: return read_session(d);
    case SvStore::Computed: break;
    }
    std::string_view n = d.name;
    if (n == "errno") return SvValue::of_short(get_errno());
    // Reads 0 until the command state has installed its hook.
    if (n == "cmdactive") return SvValue::of_short(vars().cmdactive ? vars().cmdactive() : 0);
    if (n == "worlducs") return SvValue::of_short(world_ucs() ? 1 : 0);
    if (n == "extmin" || n == "extmax") return extents_value(n == "extmin");
    if (n == "tdusrtimer") {
        std::chrono::duration<double> s = std::chrono::steady_clock::now() - g_started;
        // The timer is in days: 43200 seconds read as 0.5.
        return SvValue::of_real(s.count() / 86400.0);
    }
    // A computed variable without a case above reads as its default text.
    return parse_default(d);
}

SvValue read_session(const SvDef& d) {
    auto it = vars().values.find(std::string_view(d.name));  // the name measured once, not at each step
    // Works on a copy: the CVPORT corrections below change what is handed out, not what is kept.
    SvValue v = it == vars().values.end() ? session_default(d) : it->second;
    if (d.name == std::string_view("cvport")) {
        // A drawing opened in a layout starts in paper space, and a CVPORT that names no
        // viewport on is paper space.
        bool layout = sv_get_int("tilemode") == 0;
        // A CVPORT set in another drawing does not carry over. The tag noted by write_stored tells
        // them apart, and a mismatch gives 1 in a layout and 2 in tiled model space.
        if (vars().cvport_drawing != drawing().tag) v.i = layout ? 1 : 2;
        if (layout && v.i != 1) {
            db::ObjId vp = layout_viewport(v.i);
            // Group 68 of the viewport must be positive for it to count as on. A kept 3 whose
            // viewport has 68 at 0 reads as 1.
            if (vp == 0 || db::record_int(*drawing().entity(vp), 68, 0) <= 0) v.i = 1;
        }
    }
    return v;
}

// The variable's value in its own type, or an errno for a value it cannot take.
int coerce(const SvDef& d, const SvValue& in, SvValue& out) {
    // Cleared first, so fields of other types hold their initial values and equal values compare
    // equal. For the same reason in and out must be different objects.
    out = SvValue{};
    out.type = d.type;
    if (is_int(d.type)) {
        if (!is_int(in.type)) return kErrValue;
        // Integer types are interchangeable as long as the number fits: a long 5 is accepted for a
        // short variable, a long 40000 gives errno 22. A real is refused for an integer variable
        // even when it is whole.
        if (d.type == RTSHORT && (in.i < std::numeric_limits<std::int16_t>::min() ||
                                  in.i > std::numeric_limits<std::int16_t>::max()))
            return kErrRange;
        out.i = in.i;
    } else if (d.type == RTREAL) {
        if (is_int(in.type)) out.r = in.i;
        else if (in.type == RTREAL || in.type == RTANG || in.type == RTORINT) out.r = in.r;
        else return kErrValue;
        // Must come before the limits: a NaN compares false with both bounds and would pass
        // check_limits.
        if (!std::isfinite(out.r)) return kErrValue;
    } else if (d.type == RTSTR) {
        if (in.type != RTSTR) return kErrValue;
        out.s = in.s;
    } else {
        if (!is_point(in.type)) return kErrValue;
        out.p = in.p;
        // Two-dimensional values have no height; a 2D point given for a 3D variable lies at z 0.
        if (d.type == RTPOINT || in.type == RTPOINT) out.p[2] = 0.0;
        for (double c : out.p)
            if (!std::isfinite(c)) return kErrValue;
    }
    return 0;
}

// Serves both writes and reads, the latter through usable. Zero is tested before the range, so a 0
// that breaks both rules gives errno 21 rather than 22. Both bounds are allowed values.
int check_limits(const SvDef& d, const SvValue& v) {
    if (d.flags & kSvNoZero) {
        if (is_int(d.type) && v.i == 0) return kErrZero;
        if (d.type == RTREAL && v.r == 0.0) return kErrZero;
        if (d.type == RTPOINT && (v.p[0] == 0.0 || v.p[1] == 0.0)) return kErrZero;
    }
    if (d.flags & kSvRange) {
        double x = is_int(d.type) ? v.i : v.r;
        if (x < d.lo || x > d.hi) return kErrRange;
    }
    return 0;
}

// Checks against the drawing's tables; names become the entry's own spelling.
int check_special(const SvDef& d, SvValue& v) {
    std::string_view n = d.name;
    if (n == "clayer") {
        const auto* e = v.s.empty() ? nullptr : drawing().find_entry("LAYER", v.s);
        // Bit 1 of group 70 marks a frozen layer, which cannot be made current.
        if (!e || (db::group_int(e->groups(), 70) & 1)) return kErrBadLayer;
        v.s = e->name;
    } else if (n == "celtype") {
        // These two are valid without a linetype table entry, so they are recognised before the
        // lookup and kept in upper case.
        if (db::same_name(v.s, "BYLAYER") || db::same_name(v.s, "BYBLOCK")) {
            v.s = db::upper(v.s);
        } else {
            const auto* e = v.s.empty() ? nullptr : drawing().find_entry("LTYPE", v.s);
            if (!e) return kErrBadLinetype;
            v.s = e->name;
        }
    } else if (n == "textstyle" || n == "dimtxsty") {
        const auto* e = v.s.empty() ? nullptr : drawing().find_entry("STYLE", v.s);
        if (!e) return kErrBadStyle;
        v.s = e->name;
    } else if (n == "cecolor") {
        int c = 0;
        if (!sv_color_from_text(v.s, c)) return kErrBadColor;
        // Brings equal spellings to one form: "red" becomes "1" and "007" becomes "7".
        v.s = sv_color_text(c);
    } else if (n == "plotter") {
        if (v.i < 0 || static_cast<std::size_t>(v.i) >= sv_plotters().size()) return kErrRange;
    } else if (n == "plotid") {
        int i = sv_plotter_index(v.s);
        if (i < 0) return kErrRange;
        v.s = sv_plotters()[static_cast<std::size_t>(i)].name;
    }
    return 0;
}

// Stores a checked value where read_stored will look for it. The generation moves on every write,
// whichever store takes it, so work based on it may be redone needlessly but is not kept too long.
void write_stored(const SvDef& d, const SvValue& v) {
    ++g_generation;
    if (d.store == SvStore::Computed) {
        if (d.name == std::string_view("errno")) set_errno(v.i);
        return;
    }
    auto& dwg = drawing();
    if (d.store == SvStore::Header) {
        db::set_group(dwg.edit_header_var(d.dxf).groups, to_group(d, v));
        return;
    }
    if (d.store == SvStore::Vport) {
        if (db::ObjId vp = layout_current()) {
            // The view is read whole, changed in one group and put back, so its other settings
            // stay as they were.
            db::ViewportView view = layout_view(vp);
            db::set_viewport_view_group(view, to_group(d, v));
            layout_set_view(vp, view);
            return;
        }
        // Without an entry, control falls through to the session, the same order vport_place uses
        // for reads. The two must agree, or a written value would not be read back.
        if (const auto* e = active_vport()) {
            db::set_group(dwg.edit_entry(e->id)->groups(), to_group(d, v));
            return;
        }
    }
    // Noted before the assignment, because SessionValue captures whatever the map holds at that
    // moment.
    dwg.journal().note(std::make_unique<SessionValue>(d));
    vars().values[d.name] = v;
    if (d.name == std::string_view("cvport")) vars().cvport_drawing = dwg.tag;
}

// Values of the view kept in the viewport's own terms, handed out in the UCS.
SvValue view_to_ucs(const SvDef& d, SvValue v) {
    std::string_view n = d.name;
    if (n == "viewdir") v.p = host::sv_wcs_to_ucs(v.p, true);
    else if (n == "target") v.p = host::sv_wcs_to_ucs(v.p, false);
    else if (n == "viewctr") {
        // The stored centre is a 2D point in the display plane, so it goes from the display frame
        // to the WCS and only then to the UCS.
        geom::Vec3 dcs{v.p[0], v.p[1], 0.0};
        v.p = host::sv_wcs_to_ucs(geom::geom_to_wcs(host::sv_display_frame(), dcs, false), false);
    }
    return v;
}

SvValue view_from_ucs(const SvDef& d, SvValue v) {
    std::string_view n = d.name;
    if (n == "viewdir") v.p = host::sv_ucs_to_wcs(v.p, true);
    else if (n == "target") v.p = host::sv_ucs_to_wcs(v.p, false);
    else if (n == "viewctr") {
        v.p = geom::geom_from_wcs(host::sv_display_frame(), host::sv_ucs_to_wcs(v.p, false), false);
        // The depth along the view is dropped, as the centre has only two coordinates in the
        // display plane.
        v.p[2] = 0.0;
    }
    return v;
}

int fail(int err) {
    set_errno(err);
    return RTERROR;
}

int set_var(std::string_view name, const SvValue& in, bool internal) {
    const SvDef* d = sv_find(name);
    if (!d) return fail(kErrName);
    if ((d->flags & kSvReadOnly) && !internal) return fail(kErrReadOnly);
    // Holds for host modules as well: computed variables have nowhere to keep a value. ERRNO alone
    // passes, and write_stored hands it on.
    if (d->store == SvStore::Computed && d->name != std::string_view("errno")) return fail(kErrReadOnly);
    SvValue v;
    if (int e = coerce(*d, in, v)) return fail(e);
    if (int e = check_limits(*d, v)) return fail(e);
    if (int e = check_special(*d, v)) return fail(e);
    if (d->name == std::string_view("plotid")) {
        // PLOTID names the configuration PLOTTER counts: the index is what is kept.
        const SvDef* index = sv_find("plotter");
        SvValue i;
        // check_special has already matched the name, so the index is found here; coerce gives it
        // PLOTTER's own type.
        if (int e = coerce(*index, SvValue::of_long(sv_plotter_index(v.s)), i)) return fail(e);
        write_stored(*index, i);
        return RTNORM;
    }
    bool tilemode = d->name == std::string_view("tilemode");
    // Both old values are read before the write, since read_session judges CVPORT by the current
    // TILEMODE: after a switch from 1 to 0, a CVPORT of 2 without a live viewport would already
    // read as 1.
    int was = tilemode ? read_stored(*d).i : 0, cvport = tilemode ? sv_get_int("cvport") : 0;
    write_stored(*d, view_from_ucs(*d, v));
    // Setting the value it already has does not trigger the layout switch.
    if (tilemode && was != v.i) layout_tilemode_set(v.i, cvport);
    return RTNORM;
}

}  // namespace

int sv_get(std::string_view name, SvValue& out) {
    const SvDef* d = sv_find(name);
    if (!d) return fail(kErrName);
    out = view_to_ucs(*d, read_stored(*d));
    if (d->name == std::string_view("screensize")) out.p = layout_screen(out.p);
    // The name is taken from the current plotter, whatever is stored under PLOTID itself, because
    // only PLOTTER's index is written. Without a current plotter it is empty.
    if (d->name == std::string_view("plotid")) {
        const files::PlotterDef* p = sv_current_plotter();
        out.s = p ? p->name : std::string();
    }
    // Raised only on the way out: a layer stored as "Walls" reads as "WALLS" here, while
    // sv_get_stored gives the spelling kept.
    if ((d->flags & kSvTableName) && out.type == RTSTR) out.s = db::upper(out.s);
    return RTNORM;
}

int sv_get_stored(std::string_view name, SvValue& out) {
    const SvDef* d = sv_find(name);
    if (!d) return fail(kErrName);
    out = read_stored(*d);
    return RTNORM;
}

void sv_get_stored_each(std::span<const std::string_view> names, std::span<SvValue> out) {
    std::optional<VportPlace> at;
    // Stops at the shorter of the two spans. Unlike sv_get_stored, an unknown name leaves errno
    // alone.
    for (std::size_t i = 0; i < names.size() && i < out.size(); ++i) {
        const SvDef* d = sv_find(names[i]);
        if (d == nullptr) {
            out[i] = SvValue{};
            continue;
        }
        if (d->store != SvStore::Vport) {
            out[i] = read_stored(*d);
            continue;
        }
        // Looked up at the first viewport variable and then reused, so a list without any costs no
        // search.
        if (!at) at = vport_place();
        out[i] = read_vport(*d, *at);
    }
}

int sv_set_stored(std::string_view name, const SvValue& v) {
    const SvDef* d = sv_find(name);
    // Computed variables are answered like unknown names, ERRNO included.
    if (!d || d->store == SvStore::Computed) return fail(kErrName);
    SvValue typed;
    // The type is still enforced, with errno 84 or 22 on failure; limits, table names and the UCS
    // conversion are what is skipped.
    if (int e = coerce(*d, v, typed)) return fail(e);
    write_stored(*d, typed);
    return RTNORM;
}

int sv_set(std::string_view name, const SvValue& v) { return set_var(name, v, false); }
int sv_set_internal(std::string_view name, const SvValue& v) { return set_var(name, v, true); }

int sv_get_int(std::string_view name) {
    SvValue v;
    return (sv_get(name, v) == RTNORM && is_int(v.type)) ? v.i : 0;
}
double sv_get_real(std::string_view name) {
    SvValue v;
    return (sv_get(name, v) == RTNORM && v.type == RTREAL) ? v.r : 0.0;
}
std::string sv_get_str(std::string_view name) {
    SvValue v;
    return (sv_get(name, v) == RTNORM && v.type == RTSTR) ? v.s : std::string{};
}
db::Point3 sv_get_point(std::string_view name) {
    SvValue v;
    return (sv_get(name, v) == RTNORM && is_point(v.type)) ? v.p : db::Point3{0, 0, 0};
}

// Passed as a long so that coerce sees the whole number and can refuse one too large for a short
// variable.
int sv_set_int(std::string_view name, int v) { return sv_set_internal(name, SvValue::of_long(v)); }
int sv_set_real(std::string_view name, double v) { return sv_set_internal(name, SvValue::of_real(v)); }
int sv_set_str(std::string_view name, std::string v) { return sv_set_internal(name, SvValue::of_str(std::move(v))); }
int sv_set_point(std::string_view name, db::Point3 v) {
    const SvDef* d = sv_find(name);
    if (!d) return fail(kErrName);
    return sv_set_internal(name, d->type == RTPOINT ? SvValue::of_point(v) : SvValue::of_point3(v));
}

void sv_set_cmdactive_hook(std::function<int()> hook) { vars().cmdactive = std::move(hook); }

std::uint64_t sv_generation() { return g_generation; }

bool sv_view_in_session() { return layout_current() == 0 && active_vport() == nullptr; }

void sv_set_extents_hook(SvExtentsHook hook) { vars().extents = std::move(hook); }

void sv_extents_to_header(db::Drawing& d) {
    const auto& hook = vars().extents;
    // Without a hook the header keeps the extents it has.
    if (!hook) return;
    db::Journal::Quiet quiet(d.journal());
    for (bool paper : {false, true}) {
        // Fresh bounds for each space keep model extents out of the paper ones. A space without
        // entities is written with its minimum at 1e20 and its maximum at -1e20.
        db::Point3 lo{1e20, 1e20, 1e20}, hi{-1e20, -1e20, -1e20};
        hook(d, paper, lo, hi);
        d.edit_header_var(paper ? "$PEXTMIN" : "$EXTMIN").groups = {{10, lo}};
        d.edit_header_var(paper ? "$PEXTMAX" : "$EXTMAX").groups = {{10, hi}};
    }
}

// Sets color only on success; to_group relies on this for its BYLAYER fallback.
bool sv_color_from_text(std::string_view text, int& color) {
    static constexpr std::pair<std::string_view, int> kNames[] = {
        {"BYLAYER", 256}, {"BYBLOCK", 0}, {"RED", 1}, {"YELLOW", 2}, {"GREEN", 3},
        {"CYAN", 4},      {"BLUE", 5},    {"MAGENTA", 6}, {"WHITE", 7}};
    std::string t = db::upper(text);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    for (const auto& [n, c] : kNames)
        if (t == n) {
            color = c;
            return true;
        }
    // At most three digits get through, so the sum below cannot pass 999 and cannot overflow.
    if (t.empty() || t.size() > 3) return false;
    int n = 0;
    for (char ch : t) {
        if (ch < '0' || ch > '9') return false;
        n = n * 10 + (ch - '0');
    }
    // "0" and "256" are refused as digits; those two numbers are reached only by the names BYBLOCK
    // and BYLAYER.
    if (n < 1 || n > 255) return false;
    color = n;
    return true;
}

// For 0 to 256 the text reads back to the same number through sv_color_from_text. Colour names are
// not restored: 1 gives "1", not "RED".
std::string sv_color_text(int color) {
    if (color == 256) return "BYLAYER";
    if (color == 0) return "BYBLOCK";
    return std::to_string(color);
}

}  // namespace planx::host
