/*
 * Translates a viewport's view between two stored forms and the ViewportView struct. One form is
 * the entity's own groups, with 331 handles for frozen layers; the other is a list under "ACAD" in
 * the extended data, where a value's position gives its meaning. Reading prefers the groups and
 * falls back to the list, while writing fills both so that they agree. The struct and the groups
 * hold radians and the list holds degrees. The last part deals with VPORT table entries, giving
 * the active ones the groups they lack.
 */
#include "host/db/db_viewport.h"

#include "host/db/db_records.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <optional>

namespace planx::db {

namespace {

// Degrees in a radian: multiply when writing the list, divide when reading it.
constexpr double kDeg = 180.0 / std::numbers::pi;
constexpr const char* kSubclass = "AcDbViewport";  // where the 331 handles are kept

// Flag bits of group 90 besides the view mode.
constexpr int kIconOn = 32, kIconOrigin = 64, kFastZoom = 128, kSnap = 256, kGrid = 512, kIsoStyle = 1024,
              kHidePlot = 2048, kIsoTop = 4096, kIsoRight = 8192, kAlways = 32768;

// The R2000 groups of the view: typed groups of the entity (angles in radians, as every angle
// the model holds), and a 331 handle per frozen layer in its kept tags.
bool has_r2000_form(const GroupList& g) {
    // One of these four is enough to count as this form; from_r2000 gives defaults for the groups
    // that are absent.
    return find_group(g, 12) != nullptr || find_group(g, 16) != nullptr || find_group(g, 17) != nullptr ||
           find_group(g, 45) != nullptr;
}

std::string layer_of_handle(const Drawing& d, std::string_view text) {
    auto h = parse_handle(text);
    if (!h) return {};
    const Record* r = d.record(d.by_handle(*h));
    // The record kind must be checked before the cast below. A handle that leads to something
    // other than a live layer gives an empty name, which from_r2000 skips.
    if (r == nullptr || r->kind != RecordKind::TableEntry || r->erased || r->dead() || !same_name(r->type, "LAYER"))
        return {};
    return static_cast<const TableEntry*>(r)->name;
}

void flags_into(ViewportView& v, int f) {
    // The low five bits are the view mode. For example, 161 is 128 + 32 + 1: fast zoom on, icon
    // on, view mode 1.
    v.view_mode = f & 31;
    // Two flags share this field: 1 for the icon being on, 2 for it standing at the origin, 3 for
    // both.
    v.ucsicon = ((f & kIconOn) ? 1 : 0) | ((f & kIconOrigin) ? 2 : 0);
    v.fast_zoom = (f & kFastZoom) ? 1 : 0;
    v.snap = (f & kSnap) ? 1 : 0;
    v.grid = (f & kGrid) ? 1 : 0;
    v.snap_style = (f & kIsoStyle) ? 1 : 0;
    v.hide_plot = (f & kHidePlot) ? 1 : 0;
    bool top = f & kIsoTop, right = f & kIsoRight;
    // Top alone gives 1 and right alone gives 2; neither or both give 0.
    v.snap_isopair = top && !right ? 1 : right && !top ? 2 : 0;
}

int flags_of(const ViewportView& v) {
    // kAlways is set on writing and ignored by flags_into. View mode 0 with the icon and fast zoom
    // on gives 32768 + 32 + 128 = 32928.
    int f = (v.view_mode & 31) | kAlways;
    if (v.ucsicon & 1) f |= kIconOn;
    if (v.ucsicon & 2) f |= kIconOrigin;
    if (v.fast_zoom) f |= kFastZoom;
    if (v.snap) f |= kSnap;
    if (v.grid) f |= kGrid;
    if (v.snap_style) f |= kIsoStyle;
    if (v.hide_plot) f |= kHidePlot;
    if (v.snap_isopair == 1) f |= kIsoTop;
    if (v.snap_isopair == 2) f |= kIsoRight;
    return f;
}

// The view from the R2000 groups; frozen layers from the 331 handles (none when there are none).
ViewportView from_r2000(const Drawing& d, const GroupList& g, const Kept& kept, bool& any_handles) {
    ViewportView v;
    any_handles = false;
    for (const auto& k : kept) {
        if (k.subclass != kSubclass) continue;
        for (const auto& t : k.tags) {
            if (t.code != 331) continue;
            // Set even when the handle leads to no layer: the entity has a handle list of its own,
            // so callers do not turn to the names in the "ACAD" data.
            any_handles = true;
            if (std::string name = layer_of_handle(d, t.value); !name.empty()) v.frozen.push_back(name);
        }
    }
    auto pair = [&](int code, double (&out)[2], Point3 dflt) {
        Point3 p = group_point(g, code, dflt);
        out[0] = p[0];
        out[1] = p[1];
    };
    Point3 c = group_point(g, 12);
    v.center_x = c[0];
    v.center_y = c[1];
    pair(13, v.snap_base, {0, 0, 0});
    pair(14, v.snap_spacing, {1, 1, 0});
    pair(15, v.grid_spacing, {0, 0, 0});
    v.direction = group_point(g, 16, {0, 0, 1});
    v.target = group_point(g, 17);
    v.lens = group_real(g, 42, 50);
    v.front = group_real(g, 43);
    v.back = group_real(g, 44);
    v.height = group_real(g, 45, 9);
    v.snap_angle = group_real(g, 50);
    v.twist = group_real(g, 51);
    v.circle_zoom = group_int(g, 72, 100);
    // Without group 90 the view gets fast zoom and the icon on, and view mode 0.
    flags_into(v, group_int(g, 90, kFastZoom | kIconOn));
    return v;
}

const XdataSection* acad_section(const Xdata& x) {
    for (const auto& s : x)
        if (same_name(s.app, "ACAD")) return &s;
    return nullptr;
}

// The view from the "ACAD" data, in the order R12 wrote it; none when it holds no MVIEW list.
std::optional<ViewportView> from_mview(const GroupList& g) {
    std::size_t i = 0;
    while (i < g.size() && !(g[i].code == 1000 && g[i].str() && *g[i].str() == "MVIEW")) ++i;
    if (i == g.size()) return std::nullopt;
    // From here on the position alone tells what a value means, so the reads below must keep the
    // order in which mview_groups writes.
    i += 3;  // 1000 "MVIEW", 1002 "{", 1070 version
    ViewportView v;
    // These helpers step forward even when the value has another type or the list has ended. A bad
    // twist therefore keeps its default, and the height is still read from its own place.
    auto point = [&](Point3& out) {
        if (i < g.size())
            if (const auto* p = std::get_if<Point3>(&g[i].value)) out = *p;
        ++i;
    };
    auto real = [&](double& out) {
        if (i < g.size())
            if (const auto* p = std::get_if<double>(&g[i].value)) out = *p;
        ++i;
    };
    auto integer = [&](int& out) {
        if (i < g.size()) {
            // Accepts both integer widths, although mview_groups writes 16-bit values.
            if (const auto* p = std::get_if<std::int16_t>(&g[i].value)) out = *p;
            else if (const auto* q = std::get_if<std::int32_t>(&g[i].value)) out = *q;
        }
        ++i;
    };
    point(v.target);
    point(v.direction);
    real(v.twist);
    real(v.height);
    real(v.center_x);
    real(v.center_y);
    real(v.lens);
    real(v.front);
    real(v.back);
    integer(v.view_mode);
    integer(v.circle_zoom);
    integer(v.fast_zoom);
    integer(v.ucsicon);
    integer(v.snap);
    integer(v.grid);
    integer(v.snap_style);
    integer(v.snap_isopair);
    real(v.snap_angle);
    real(v.snap_base[0]);
    real(v.snap_base[1]);
    real(v.snap_spacing[0]);
    real(v.snap_spacing[1]);
    real(v.grid_spacing[0]);
    real(v.grid_spacing[1]);
    integer(v.hide_plot);
    // The list holds degrees: 90 becomes about 1.5708, in line with groups 50 and 51.
    v.twist /= kDeg;
    v.snap_angle /= kDeg;
    // Then the frozen layers' own braces: every 1003 up to the closing one.
    while (i < g.size() && g[i].code != 1002) ++i;
    // The first ++i steps over the opening brace. If no brace was found, i is already at the end
    // and no name is read.
    for (++i; i < g.size() && g[i].code == 1003; ++i)
        if (const auto* s = g[i].str()) v.frozen.push_back(*s);
    return v;
}

GroupList mview_groups(const ViewportView& v) {
    auto s16 = [](int n) { return std::int16_t(n); };
    // The order must match the reads in from_mview, because nothing in a group tells which value
    // it is. A view with two frozen layers gives 33 groups: 29 here, two names and two closing
    // braces.
    GroupList g = {{1000, std::string("MVIEW")},
                   {1002, std::string("{")},
                   {1070, s16(16)},
                   {1010, v.target},
                   {1010, v.direction},
                   {1040, v.twist * kDeg},
                   {1040, v.height},
                   {1040, v.center_x},
                   {1040, v.center_y},
                   {1040, v.lens},
                   {1040, v.front},
                   {1040, v.back},
                   {1070, s16(v.view_mode)},
                   {1070, s16(v.circle_zoom)},
                   {1070, s16(v.fast_zoom)},
                   {1070, s16(v.ucsicon)},
                   {1070, s16(v.snap)},
                   {1070, s16(v.grid)},
                   {1070, s16(v.snap_style)},
                   {1070, s16(v.snap_isopair)},
                   {1040, v.snap_angle * kDeg},
                   {1040, v.snap_base[0]},
                   {1040, v.snap_base[1]},
                   {1040, v.snap_spacing[0]},
                   {1040, v.snap_spacing[1]},
                   {1040, v.grid_spacing[0]},
                   {1040, v.grid_spacing[1]},
                   {1070, s16(v.hide_plot)},
                   {1002, std::string("{")}};
    // Names go in whether or not the layer exists, unlike the handles in kept_with, which need a
    // layer entry.
    for (const auto& l : v.frozen) g.emplace_back(1003, l);
    // The first brace closes the layer list, the second the whole MVIEW list.
    g.emplace_back(1002, std::string("}"));
    g.emplace_back(1002, std::string("}"));
    return g;
}

// The groups with the view's R2000 groups in place (new ones after the rest).
GroupList groups_with(const GroupList& groups, const ViewportView& v) {
    // Works on a copy, so that set_viewport_view can compare the result before it opens the entity
    // for editing.
    GroupList g = groups;
    auto pt = [](double x, double y) { return Point3{x, y, 0}; };
    set_group(g, {12, pt(v.center_x, v.center_y)});
    set_group(g, {13, pt(v.snap_base[0], v.snap_base[1])});
    set_group(g, {14, pt(v.snap_spacing[0], v.snap_spacing[1])});
    set_group(g, {15, pt(v.grid_spacing[0], v.grid_spacing[1])});
    set_group(g, {16, v.direction});
    set_group(g, {17, v.target});
    set_group(g, {42, v.lens});
    set_group(g, {43, v.front});
    set_group(g, {44, v.back});
    // The view's height belongs in group 45 of the entity. Group 40 is left as it is here,
    // although viewport_view_group uses that code for the height.
    set_group(g, {45, v.height});
    set_group(g, {50, v.snap_angle});
    set_group(g, {51, v.twist});
    set_group(g, {72, std::int16_t(v.circle_zoom)});
    set_group(g, {90, std::int32_t(flags_of(v))});
    return g;
}

// The kept tags with a 331 handle per frozen layer that exists, in place of those there were.
Kept kept_with(const Drawing& d, const Kept& kept, const ViewportView& v) {
    Kept out = kept;
    RawTags handles;
    // A frozen name without a layer entry, or whose entry has handle 0, gets no 331 tag; it is
    // still written to the "ACAD" list.
    for (const auto& l : v.frozen)
        if (const TableEntry* e = d.find_entry("LAYER", l); e != nullptr && e->handle != 0)
            handles.push_back({331, handle_text(e->handle)});
    auto run = std::find_if(out.begin(), out.end(), [](const KeptTags& k) { return k.subclass == kSubclass; });
    if (run == out.end()) {
        if (handles.empty()) return out;
        // Continue with the iterator that insert returns, since growing the list may invalidate
        // the old one.
        run = out.insert(out.end(), KeptTags{kSubclass, {}});
    }
    // Old handles go first, so that a layer no longer frozen does not stay in the list. Other tags
    // of the run are kept.
    std::erase_if(run->tags, [](const RawTag& t) { return t.code == 331; });
    run->tags.insert(run->tags.begin(), handles.begin(), handles.end());
    // Thawing the last layer can leave the run without tags; it is then removed instead of being
    // kept empty.
    if (run->tags.empty()) out.erase(run);
    return out;
}

Xdata xdata_with(const Xdata& x, const ViewportView& v) {
    Xdata out = x;
    auto it = std::find_if(out.begin(), out.end(), [](const XdataSection& s) { return same_name(s.app, "ACAD"); });
    if (it == out.end()) it = out.insert(out.begin(), XdataSection{"ACAD", {}});
    // Replaces the whole content of the section; sections of other applications are left alone.
    it->groups = mview_groups(v);
    return out;
}

bool near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)}); }

bool views_agree(const ViewportView& a, const ViewportView& b) {
    for (int i = 0; i < 3; ++i)
        if (!near(a.target[i], b.target[i]) || !near(a.direction[i], b.direction[i])) return false;
    // Compared with reals_b index by index, so a field added here needs the same place there.
    const double reals_a[] = {a.twist, a.height, a.center_x, a.center_y, a.lens, a.front, a.back, a.snap_angle,
                              a.snap_base[0], a.snap_base[1], a.snap_spacing[0], a.snap_spacing[1],
                              a.grid_spacing[0], a.grid_spacing[1]};
    const double reals_b[] = {b.twist, b.height, b.center_x, b.center_y, b.lens, b.front, b.back, b.snap_angle,
                              b.snap_base[0], b.snap_base[1], b.snap_spacing[0], b.snap_spacing[1],
                              b.grid_spacing[0], b.grid_spacing[1]};
    for (std::size_t i = 0; i < std::size(reals_a); ++i)
        if (!near(reals_a[i], reals_b[i])) return false;
    if (a.view_mode != b.view_mode || a.circle_zoom != b.circle_zoom || a.fast_zoom != b.fast_zoom ||
        a.ucsicon != b.ucsicon || a.snap != b.snap || a.grid != b.grid || a.snap_style != b.snap_style ||
        a.snap_isopair != b.snap_isopair || a.hide_plot != b.hide_plot || a.frozen.size() != b.frozen.size())
        return false;
    // Order matters: the same layers listed in another order count as a difference.
    for (std::size_t i = 0; i < a.frozen.size(); ++i)
        if (!same_name(a.frozen[i], b.frozen[i])) return false;
    return true;
}


}  // namespace

ViewportView viewport_view(const Drawing& d, const Entity& e) {
    Kept kept_scratch;
    Xdata xdata_scratch;
    GroupList groups_scratch;
    const GroupList& g = e.groups_view(groups_scratch);
    const Kept& kept = e.kept_view(kept_scratch);
    const Xdata& x = e.xdata_view(xdata_scratch);
    const XdataSection* acad = acad_section(x);
    std::optional<ViewportView> mview = acad ? from_mview(acad->groups) : std::nullopt;
    if (has_r2000_form(g)) {
        bool handles = false;
        ViewportView v = from_r2000(d, g, kept, handles);
        // The groups carry no frozen layers without handles, so the names come from the list while
        // the rest of the view stays that of the groups.
        if (!handles && mview) v.frozen = mview->frozen;
        return v;
    }
    // With neither form present the caller gets a default view.
    return mview.value_or(ViewportView{});
}

void set_viewport_view(Drawing& d, ObjId id, const ViewportView& v) {
    const Entity* now = d.entity(id);
    if (now == nullptr) return;
    GroupList g = groups_with(now->groups(), v);
    Kept kept = kept_with(d, now->kept(), v);
    Xdata x = xdata_with(now->xdata(), v);
    // All three parts are built from the unedited entity and compared first, so setting the view
    // it already has does not reach edit_entity.
    if (g == now->groups() && kept == now->kept() && x == now->xdata()) return;
    Entity* e = d.edit_entity(id);
    e->groups() = std::move(g);
    e->kept() = std::move(kept);
    e->xdata() = std::move(x);
}

void normalize_viewport(Drawing& d, ObjId id) {
    const Entity* e = d.entity(id);
    if (e == nullptr || e->type != "VIEWPORT") return;
    const XdataSection* acad = acad_section(e->xdata());
    std::optional<ViewportView> mview = acad ? from_mview(acad->groups) : std::nullopt;
    bool r2000 = has_r2000_form(e->groups());
    // A viewport of another program's R2000 file carries no "ACAD" data: the program is handed it
    // (viewport_mview_groups) and the file stays as it was.
    if (!mview) return;
    if (r2000) {
        bool handles = false;
        ViewportView r = from_r2000(d, e->groups(), e->kept(), handles);
        // Fills in the names as viewport_view does, so that the absence of handles alone does not
        // count as a disagreement.
        if (!handles) r.frozen = mview->frozen;
        // (what agrees stays as the file had it)
        if (views_agree(r, *mview)) return;
    }
    // If the two forms disagree, the groups win and the list is rewritten from them. If there was
    // just the list, the groups are made from it.
    set_viewport_view(d, id, viewport_view(d, *e));
}

GroupList viewport_mview_groups(const ViewportView& v) { return mview_groups(v); }

// Uses the codes of a VPORT table entry: the height is 40, the view mode 71, and the switches have
// codes of their own instead of bits in group 90. Other codes, 90 among them, return false and
// leave `out` untouched. The frozen layers and hide_plot cannot be reached this way.
bool viewport_view_group(const ViewportView& v, int code, Group& out) {
    auto pt = [&](double x, double y) { out = {code, Point3{x, y, 0}}; };
    auto s16 = [&](int n) { out = {code, std::int16_t(n)}; };
    switch (code) {
    case 12: pt(v.center_x, v.center_y); return true;
    case 13: pt(v.snap_base[0], v.snap_base[1]); return true;
    case 14: pt(v.snap_spacing[0], v.snap_spacing[1]); return true;
    case 15: pt(v.grid_spacing[0], v.grid_spacing[1]); return true;
    case 16: out = {code, v.direction}; return true;
    case 17: out = {code, v.target}; return true;
    case 40: out = {code, v.height}; return true;
    case 42: out = {code, v.lens}; return true;
    case 43: out = {code, v.front}; return true;
    case 44: out = {code, v.back}; return true;
    case 50: out = {code, v.snap_angle}; return true;
    case 51: out = {code, v.twist}; return true;
    case 71: s16(v.view_mode); return true;
    case 72: s16(v.circle_zoom); return true;
    case 73: s16(v.fast_zoom); return true;
    case 74: s16(v.ucsicon); return true;
    case 75: s16(v.snap); return true;
    case 76: s16(v.grid); return true;
    case 77: s16(v.snap_style); return true;
    case 78: s16(v.snap_isopair); return true;
    default: return false;
    }
}

// Takes the same codes as viewport_view_group. A value of the wrong type returns false and leaves
// the view unchanged: a whole number for code 42 is refused, while 200 for code 72 sets the circle
// zoom.
bool set_viewport_view_group(ViewportView& v, const Group& g) {
    const auto* p = std::get_if<Point3>(&g.value);
    const auto* r = std::get_if<double>(&g.value);
    int n = 0;
    bool integer = true;
    if (const auto* a = std::get_if<std::int16_t>(&g.value)) n = *a;
    else if (const auto* b = std::get_if<std::int32_t>(&g.value)) n = *b;
    else integer = false;
    auto pair = [&](double (&out)[2]) {
        if (!p) return false;
        out[0] = (*p)[0];
        out[1] = (*p)[1];
        return true;
    };
    // The comma expression stores the value and then yields true, so the result tells whether
    // anything was set.
    auto real = [&](double& out) { return r ? (out = *r, true) : false; };
    auto whole = [&](int& out) { return integer ? (out = n, true) : false; };
    switch (g.code) {
    case 12:
        if (!p) return false;
        v.center_x = (*p)[0];
        v.center_y = (*p)[1];
        return true;
    case 13: return pair(v.snap_base);
    case 14: return pair(v.snap_spacing);
    case 15: return pair(v.grid_spacing);
    case 16: return p ? (v.direction = *p, true) : false;
    case 17: return p ? (v.target = *p, true) : false;
    case 40: return real(v.height);
    case 42: return real(v.lens);
    case 43: return real(v.front);
    case 44: return real(v.back);
    case 50: return real(v.snap_angle);
    case 51: return real(v.twist);
    case 71: return whole(v.view_mode);
    case 72: return whole(v.circle_zoom);
    case 73: return whole(v.fast_zoom);
    case 74: return whole(v.ucsicon);
    case 75: return whole(v.snap);
    case 76: return whole(v.grid);
    case 77: return whole(v.snap_style);
    case 78: return whole(v.snap_isopair);
    default: return false;
    }
}

void complete_active_vports(Drawing& d) {
    const Table* t = d.table("VPORT");
    if (t == nullptr) return;
    // A copy of the ids, so that the loop does not walk the table's own list while its entries are
    // edited.
    std::vector<ObjId> ids = t->entries();
    int next = 2;
    for (ObjId id : ids) {
        const TableEntry* e = d.table_entry(id);
        if (e == nullptr || e->erased || e->dead() || !same_name(e->name, "*ACTIVE")) continue;
        auto s16 = [](int n) { return Value(std::int16_t(n)); };
        // The default view has its lower left corner at 0,0: height 9 times 1.4444 gives a width
        // of 13, and half of each is the center 6.5,4.5.
        const GroupList all = {{70, s16(0)},          {10, Point3{0, 0, 0}},   {11, Point3{1, 1, 0}},
                               {12, Point3{6.5, 4.5, 0}}, {13, Point3{0, 0, 0}}, {14, Point3{1, 1, 0}},
                               {15, Point3{0, 0, 0}},   {16, Point3{0, 0, 1}},   {17, Point3{0, 0, 0}},
                               {40, 9.0},             {41, 1.4444444444},      {42, 50.0},
                               {43, 0.0},             {44, 0.0},               {50, 0.0},
                               {51, 0.0},             {68, s16(1)},            {69, s16(next)},
                               {71, s16(0)},          {72, s16(100)},          {73, s16(1)},
                               {74, s16(1)},          {75, s16(0)},            {76, s16(0)},
                               {77, s16(0)},          {78, s16(0)}};
        // Must come after the list above, which uses the old number. Three entries without group
        // 69 get 2, 3 and 4; an entry that already has 5 makes the next number at least 6.
        next = std::max(next, group_int(e->groups(), 69, next)) + 1;
        GroupList missing;
        for (const auto& g : all)
            if (find_group(e->groups(), g.code) == nullptr) missing.push_back(g);
        // Entries that have all the groups are not opened for editing, and values already present
        // are kept.
        if (missing.empty()) continue;
        // Each in the place of its code, before the first group of a higher one (the flags lead).
        GroupList& groups = d.edit_entry(id)->groups();
        for (auto& g : missing) {
            // Group 70 leads despite its high code. If the search began on it, a missing 12 would
            // land in front of it; starting behind it, 70, 10, 40 becomes 70, 10, 12, 40. Both
            // positions are found anew each time because insert invalidates iterators.
            auto from = groups.begin() + (!groups.empty() && groups.front().code == 70 ? 1 : 0);
            auto at = std::find_if(from, groups.end(), [&](const Group& x) { return x.code > g.code; });
            groups.insert(at, std::move(g));
        }
    }
}

bool viewport_freezes(const ViewportView& v, std::string_view layer) {
    // Layers are matched with same_name, as in views_agree, and an empty frozen list gives false.
    return std::any_of(v.frozen.begin(), v.frozen.end(), [&](const std::string& l) { return same_name(l, layer); });
}

}  // namespace planx::db
