#include "host/db/db_kinds.h"

#include "host/db/db_errno.h"
#include "host/db/db_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace planx::db {

namespace {

using P = Presence;
using S = std::int16_t;
const Point3 kO{0, 0, 0};
const Point3 kZ{0, 0, 1};
const Point3 kX{1, 0, 0};
const std::string kStd = "STANDARD";

const KindGroup kCommon[] = {
    {67, P::WhenSet, S{0}},           {8, P::Always, std::string{"0"}}, {6, P::WhenSet, std::string{"BYLAYER"}},
    {62, P::WhenSet, S{256}},         {48, P::WhenSet, 1.0},            {60, P::WhenSet, S{0}},
};

const KindGroup kLine[] = {{39, P::WhenSet, 0.0}, {10, P::Required, kO}, {11, P::Required, kO}, {210, P::Always, kZ}};
const KindGroup kPoint[] = {{39, P::WhenSet, 0.0}, {10, P::Required, kO}, {210, P::Always, kZ}, {50, P::Always, 0.0}};
const KindGroup kCircle[] = {{39, P::WhenSet, 0.0}, {10, P::Required, kO}, {40, P::Required, 0.0}, {210, P::Always, kZ}};
const KindGroup kArc[] = {{39, P::WhenSet, 0.0}, {10, P::Required, kO},  {40, P::Required, 0.0},
                          {210, P::Always, kZ},  {50, P::Required, 0.0}, {51, P::Required, 0.0}};
const KindGroup kText[] = {
    {39, P::WhenSet, 0.0}, {10, P::Required, kO}, {40, P::Required, 0.0}, {1, P::Required, std::string{}},
    {50, P::Always, 0.0},  {41, P::Always, 1.0},  {51, P::Always, 0.0},   {7, P::Always, kStd},
    {71, P::Always, S{0}}, {72, P::Always, S{0}}, {11, P::Always, kO},    {210, P::Always, kZ},
    {73, P::Always, S{0}},
};
const KindGroup kShape[] = {{39, P::WhenSet, 0.0}, {10, P::Required, kO}, {40, P::Required, 0.0},
                            {2, P::Required, std::string{}}, {50, P::Always, 0.0}, {41, P::Always, 1.0},
                            {51, P::Always, 0.0}, {210, P::Always, kZ}};
const KindGroup kAttdef[] = {
    {39, P::WhenSet, 0.0}, {10, P::Required, kO}, {40, P::Required, 0.0}, {1, P::Required, std::string{}},
    {50, P::Always, 0.0},  {41, P::Always, 1.0},  {51, P::Always, 0.0},   {7, P::Always, kStd},
    {71, P::Always, S{0}}, {72, P::Always, S{0}}, {11, P::Always, kO},    {210, P::Always, kZ},
    {3, P::Always, std::string{}}, {2, P::Required, std::string{}}, {70, P::Always, S{0}},
    {73, P::Always, S{0}}, {74, P::Always, S{0}},
};
const KindGroup kAttrib[] = {
    {39, P::WhenSet, 0.0}, {10, P::Required, kO}, {40, P::Required, 0.0}, {1, P::Required, std::string{}},
    {2, P::Required, std::string{}}, {70, P::Always, S{0}}, {73, P::Always, S{0}}, {50, P::Always, 0.0},
    {41, P::Always, 1.0},  {51, P::Always, 0.0},  {7, P::Always, kStd},   {71, P::Always, S{0}},
    {72, P::Always, S{0}}, {11, P::Always, kO},   {210, P::Always, kZ},   {74, P::Always, S{0}},
};
const KindGroup kInsert[] = {
    {66, P::WhenSet, S{0}}, {2, P::Required, std::string{}}, {10, P::Required, kO}, {41, P::Always, 1.0},
    {42, P::Always, 1.0},   {43, P::Always, 1.0},  {50, P::Always, 0.0},  {70, P::Always, S{0}},
    {71, P::Always, S{0}},  {44, P::Always, 0.0},  {45, P::Always, 0.0},  {210, P::Always, kZ},
};
const KindGroup kPolyline[] = {
    {66, P::Always, S{1}}, {10, P::Always, kO},   {39, P::WhenSet, 0.0}, {70, P::Always, S{0}},
    {40, P::Always, 0.0},  {41, P::Always, 0.0},  {210, P::Always, kZ},  {71, P::Always, S{0}},
    {72, P::Always, S{0}}, {73, P::Always, S{0}}, {74, P::Always, S{0}}, {75, P::Always, S{0}},
};
// A polyface face record (flags 128 without 64) has no location of its own: 10 defaults there.
const KindGroup kVertex[] = {
    {10, P::Required, kO}, {40, P::Always, 0.0},   {41, P::Always, 0.0},   {42, P::Always, 0.0},
    {70, P::Always, S{0}}, {50, P::Always, 0.0},   {71, P::WhenSet, S{0}}, {72, P::WhenSet, S{0}},
    {73, P::WhenSet, S{0}}, {74, P::WhenSet, S{0}},
};
const KindGroup kSolid[] = {{39, P::WhenSet, 0.0}, {10, P::Required, kO}, {11, P::Required, kO},
                            {12, P::Required, kO}, {13, P::Always, kO},   {210, P::Always, kZ}};
const KindGroup k3dface[] = {{10, P::Required, kO}, {11, P::Required, kO}, {12, P::Required, kO},
                             {13, P::Always, kO},   {70, P::Always, S{0}}};
const KindGroup kDimension[] = {
    {2, P::Always, std::string{}}, {10, P::Required, kO}, {11, P::Always, kO}, {12, P::Always, kO},
    {70, P::Always, S{0}}, {1, P::Always, std::string{}}, {3, P::Always, kStd}, {13, P::Always, kO},
    {14, P::Always, kO},   {15, P::Always, kO},  {16, P::Always, kO},  {40, P::Always, 0.0},
    {50, P::Always, 0.0},  {51, P::Always, 0.0}, {52, P::Always, 0.0}, {53, P::Always, 0.0},
    {210, P::Always, kZ},
};
const KindGroup kViewport[] = {{10, P::Required, kO}, {40, P::Required, 0.0}, {41, P::Required, 0.0},
                               {68, P::Always, S{0}}, {69, P::Always, S{0}}};
const KindGroup kEllipse[] = {{10, P::Required, kO}, {11, P::Required, kO}, {210, P::Always, kZ},
                              {40, P::Required, 0.0}, {41, P::Always, 0.0},
                              {42, P::Always, 2 * std::numbers::pi}};
const KindGroup kMtext[] = {{10, P::Required, kO}, {40, P::Required, 0.0}, {41, P::Always, 0.0},
                            {71, P::Always, S{1}}, {72, P::Always, S{1}},  {3, P::IfGiven, std::string{}},
                            {1, P::Always, std::string{}}, {7, P::Always, kStd}, {210, P::Always, kZ},
                            {11, P::Always, kX},   {50, P::WhenSet, 0.0}};
const KindGroup kRay[] = {{10, P::Required, kO}, {11, P::Required, kO}};
const KindGroup kSpline[] = {
    {210, P::Always, kZ},   {70, P::Always, S{0}},  {71, P::Always, S{3}},  {72, P::Always, S{0}},
    {73, P::Always, S{0}},  {74, P::Always, S{0}},  {42, P::Always, 1e-10}, {43, P::Always, 1e-10},
    {44, P::IfGiven, 1e-10}, {12, P::IfGiven, kO},  {13, P::IfGiven, kO},   {40, P::IfGiven, 0.0},
    {41, P::IfGiven, 0.0},  {10, P::IfGiven, kO},   {11, P::IfGiven, kO},
};
const KindGroup kLeader[] = {{3, P::Always, kStd}, {71, P::Always, S{1}}, {72, P::Always, S{0}},
                             {73, P::Always, S{3}}, {10, P::IfGiven, kO}, {210, P::Always, kZ}};
const KindGroup kMline[] = {{2, P::Always, kStd}, {40, P::Always, 1.0}, {70, P::Always, S{0}},
                            {71, P::Always, S{1}}, {10, P::Required, kO}, {210, P::Always, kZ}};
const KindGroup kTolerance[] = {{3, P::Always, kStd}, {10, P::Required, kO}, {1, P::Always, std::string{}},
                                {210, P::Always, kZ}, {11, P::Always, kX}};
const KindGroup kAcis[] = {{70, P::Always, S{1}}, {1, P::IfGiven, std::string{}}, {3, P::IfGiven, std::string{}}};

const int kNamesText[] = {7};
const int kNamesAttr[] = {7, 2};
const int kNamesInsert[] = {2};
const int kNamesDim[] = {2, 3};
const int kNamesStyle3[] = {3};
const int kNamesMline[] = {2};

using R = Role;
const GroupRole kLineRoles[] = {{10, R::WcsPoint}, {11, R::WcsPoint}, {210, R::Normal}, {39, R::Length}};
const GroupRole kPointRoles[] = {{10, R::WcsPoint}, {210, R::Normal}, {39, R::Length}};
const GroupRole kCircleRoles[] = {{10, R::EcsPoint}, {40, R::Length}, {210, R::Normal}, {39, R::Length}};
const GroupRole kArcRoles[] = {{10, R::EcsPoint}, {40, R::Length}, {50, R::Angle},
                               {51, R::Angle},    {210, R::Normal}, {39, R::Length}};
const GroupRole kTextRoles[] = {{10, R::EcsPoint}, {11, R::EcsPoint}, {40, R::Length},
                                {50, R::Angle},    {210, R::Normal},  {39, R::Length}};
const GroupRole kShapeRoles[] = {{10, R::EcsPoint}, {40, R::Length}, {50, R::Angle}, {210, R::Normal}, {39, R::Length}};
const GroupRole kInsertRoles[] = {{10, R::EcsPoint}, {41, R::Length}, {42, R::Length}, {43, R::Length},
                                  {44, R::Length},   {45, R::Length}, {50, R::Angle},  {210, R::Normal}};
const GroupRole kSolidRoles[] = {{10, R::EcsPoint}, {11, R::EcsPoint}, {12, R::EcsPoint},
                                 {13, R::EcsPoint}, {210, R::Normal},  {39, R::Length}};
const GroupRole kFaceRoles[] = {{10, R::WcsPoint}, {11, R::WcsPoint}, {12, R::WcsPoint}, {13, R::WcsPoint}};
const GroupRole kDimensionRoles[] = {
    {10, R::WcsPoint}, {11, R::EcsPoint}, {12, R::EcsPoint}, {13, R::WcsPoint}, {14, R::WcsPoint}, {15, R::WcsPoint},
    {16, R::WcsPoint}, {40, R::Length},   {50, R::Angle},    {53, R::Angle},    {210, R::Normal}};
const GroupRole kViewportRoles[] = {{10, R::WcsPoint}, {40, R::Length}, {41, R::Length}};
const GroupRole kEllipseRoles[] = {{10, R::WcsPoint}, {11, R::Vector}, {210, R::Normal}};
const GroupRole kMtextRoles[] = {{10, R::WcsPoint}, {11, R::Vector}, {40, R::Length}, {41, R::Length}, {210, R::Normal}};
const GroupRole kRayRoles[] = {{10, R::WcsPoint}, {11, R::Unit}};
const GroupRole kSplineRoles[] = {{10, R::WcsPoint}, {11, R::WcsPoint}, {12, R::Vector}, {13, R::Vector},
                                  {210, R::Normal}};
const GroupRole kLeaderRoles[] = {{10, R::WcsPoint}, {40, R::Length},  {41, R::Length}, {210, R::Normal},
                                  {211, R::Vector},  {212, R::Vector}, {213, R::Vector}};
const GroupRole kMlineRoles[] = {{10, R::WcsPoint}, {11, R::WcsPoint}, {12, R::Unit},
                                 {13, R::Unit},     {40, R::Length},   {210, R::Normal}};
const GroupRole kToleranceRoles[] = {{10, R::WcsPoint}, {11, R::Vector}, {210, R::Normal}};

const GroupRole kPolyline2d[] = {{10, R::Elevation}, {40, R::Length}, {41, R::Length}, {210, R::Normal}, {39, R::Length}};
const GroupRole kVertex2d[] = {{10, R::EcsPoint}, {40, R::Length}, {41, R::Length}, {50, R::Angle}};
const GroupRole kVertex3d[] = {{10, R::WcsPoint}};

using C = Carry;
using M = MirrorRule;
using K = Kind;
const KindRow kKinds[] = {
    {"3DFACE", k3dface, {}, K::Face, C::Roles, kFaceRoles},
    {"3DSOLID", kAcis, {}, K::Acis, C::Refused},
    {"ARC", kArc, {}, K::Arc, C::Roles, kArcRoles, M::SwapAngles},
    {"ATTDEF", kAttdef, kNamesAttr, K::Attdef, C::Roles, kTextRoles, M::TextFlags, true},
    {"ATTRIB", kAttrib, kNamesAttr, K::Attrib, C::Roles, kTextRoles, M::TextFlags, true},
    {"BODY", kAcis, {}, K::Acis, C::Refused},
    {"CIRCLE", kCircle, {}, K::Circle, C::Roles, kCircleRoles},
    {"DIMENSION", kDimension, kNamesDim, K::Dimension, C::Roles, kDimensionRoles},
    {"ELLIPSE", kEllipse, {}, K::Ellipse, C::Roles, kEllipseRoles, M::EllipseParams},
    {"INSERT", kInsert, kNamesInsert, K::Insert, C::Roles, kInsertRoles, M::NegateYScale},
    {"LEADER", kLeader, kNamesStyle3, K::Leader, C::Roles, kLeaderRoles},
    {"LINE", kLine, {}, K::Line, C::Roles, kLineRoles},
    {"MLINE", kMline, kNamesMline, K::Mline, C::Roles, kMlineRoles},
    {"MTEXT", kMtext, kNamesText, K::Mtext, C::Roles, kMtextRoles, M::None, true},
    {"POINT", kPoint, {}, K::Point, C::Roles, kPointRoles},
    {"POLYLINE", kPolyline, {}, K::Polyline, C::Polyline},
    {"RAY", kRay, {}, K::Ray, C::Roles, kRayRoles},
    {"REGION", kAcis, {}, K::Acis, C::Refused},
    {"SEQEND", {}, {}, K::Seqend, C::Nothing},
    {"SHAPE", kShape, {}, K::Shape, C::Roles, kShapeRoles},
    {"SOLID", kSolid, {}, K::Solid, C::Roles, kSolidRoles},
    {"SPLINE", kSpline, {}, K::Spline, C::Roles, kSplineRoles},
    {"TEXT", kText, kNamesText, K::Text, C::Roles, kTextRoles, M::TextFlags, true},
    {"TOLERANCE", kTolerance, kNamesStyle3, K::Tolerance, C::Roles, kToleranceRoles},
    {"TRACE", kSolid, {}, K::Trace, C::Roles, kSolidRoles},
    {"VERTEX", kVertex, {}, K::Vertex, C::Polyline, {}, M::NegateBulge},
    {"VIEWPORT", kViewport, {}, K::Viewport, C::Roles, kViewportRoles},
    {"XLINE", kRay, {}, K::Xline, C::Roles, kRayRoles},
};

// Kinds kept as read whose points, vectors and boundaries the host models enough to transform
// and select them; the program does not see them.
const KindRow kKeptKinds[] = {
    {"HATCH", {}, {}, K::Hatch, C::Kept},
    {"MPOLYGON", {}, {}, K::Hatch, C::Kept},
    {"IMAGE", {}, {}, K::Image, C::Kept},
    {"MESH", {}, {}, K::Mesh, C::Kept},
    {"MULTILEADER", {}, {}, K::Mleader, C::Kept},
    {"WIPEOUT", {}, {}, K::Image, C::Kept},
    {"PDFUNDERLAY", {}, {}, K::Underlay, C::Kept},
    {"DWFUNDERLAY", {}, {}, K::Underlay, C::Kept},
    {"DGNUNDERLAY", {}, {}, K::Underlay, C::Kept},
    {"HELIX", {}, {}, K::Helix, C::Kept},
};

const KindRow kReadOnly{"", {}, {}, K::Other, C::Refused};

// Takes every group with this code from `in` (in order) into `out`, moved when `in` may be
// consumed; true when there was one.
template <class List>
bool take(List& in, int code, GroupList& out) {
    bool found = false;
    for (auto& g : in)
        if (g.code == code) {
            if constexpr (std::is_const_v<List>)
                out.push_back(g);
            else
                out.push_back(std::move(g));
            found = true;
        }
    return found;
}

template <class List>
bool place(const KindGroup& kg, List& in, GroupList& out) {
    size_t before = out.size();
    if (take(in, kg.code, out)) {
        // A WhenSet group given as its default is not listed.
        if (kg.presence == P::WhenSet && out.size() == before + 1 && out.back().value == kg.dflt) out.pop_back();
        return true;
    }
    if (kg.presence == P::Required) return false;
    if (kg.presence == P::Always) out.emplace_back(kg.code, kg.dflt);
    return true;
}

// Every entity added to a drawing looks its kind up: by name in a table made once.
struct Found {
    const KindRow* row = nullptr;
    bool program = false;  // of the program's model (kKinds), else kept as read (kKeptKinds)
};

std::vector<Found> all_kinds() {
    std::vector<Found> all;
    for (const auto& k : kKinds) all.push_back({&k, true});
    for (const auto& k : kKeptKinds) all.push_back({&k, false});
    return all;
}

const NameTable<Found>& by_type() {
    static const NameTable<Found> table(all_kinds(), [](const Found& f) { return f.row->type; },
                                        [](const Found& f) { return f; });
    return table;
}

}  // namespace

const KindRow* kind_row(std::string_view type) {
    // Asked for every entity made, added and listed, mostly for the kind asked for last (the
    // vertices of a mesh); else the name table.
    static const KindRow* last = nullptr;
    if (last != nullptr && last->type == type) return last;
    const Found* f = by_type().find(type);
    if (f == nullptr || !f->program) return nullptr;
    return last = f->row;
}

const KindRow& entity_row(std::string_view type, bool foreign) {
    // Every entity added asks: mostly for the kind of the one before.
    static const Found* last = nullptr;
    const Found* f = last != nullptr && last->row->type == type ? last : by_type().find(type);
    last = f;
    if (f == nullptr) return kReadOnly;
    return f->program && foreign ? kReadOnly : *f->row;
}

// 1 the read-only entry, then the program's kinds, then those kept as read.
std::uint16_t entity_row_number(const KindRow& row) {
    if (&row == &kReadOnly) return 1;
    const std::less<const KindRow*> before;
    constexpr auto program = static_cast<std::ptrdiff_t>(std::size(kKinds));
    if (!before(&row, std::begin(kKinds)) && before(&row, std::end(kKinds)))
        return static_cast<std::uint16_t>(2 + (&row - std::begin(kKinds)));
    return static_cast<std::uint16_t>(2 + program + (&row - std::begin(kKeptKinds)));
}

const KindRow& entity_row_numbered(std::uint16_t number) {
    constexpr std::size_t program = std::size(kKinds);
    if (number < 2) return kReadOnly;
    if (number - 2u < program) return kKinds[number - 2];
    return kKeptKinds[number - 2 - program];
}

std::span<const GroupRole> polyline_roles(bool flat) { return flat ? std::span<const GroupRole>(kPolyline2d) : std::span<const GroupRole>{}; }
std::span<const GroupRole> vertex_roles(bool flat) { return flat ? std::span<const GroupRole>(kVertex2d) : std::span<const GroupRole>(kVertex3d); }

std::span<const KindGroup> common_groups() { return kCommon; }

bool is_common_code(int code) {
    return std::any_of(std::begin(kCommon), std::end(kCommon), [code](const KindGroup& k) { return k.code == code; });
}

bool is_name_code(const KindRow* row, int code) {
    if (code == 8 || code == 6) return true;
    if (row == nullptr) return false;
    return std::find(row->name_codes.begin(), row->name_codes.end(), code) != row->name_codes.end();
}

namespace {

// Groups that normalize_groups leaves out of the stored form.
bool dropped_code(int code) {
    return code <= 0 || code == 5 || code == 100 || code == 102 || code == 330 || code == 360 || code >= 1000;
}

bool listed_code(const KindRow& row, int code) {
    return is_common_code(code) ||
           std::any_of(row.groups.begin(), row.groups.end(), [&](const KindGroup& k) { return k.code == code; });
}

}  // namespace

bool groups_normalized(const KindRow& row, const GroupList& in) {
    bool face_record = false;
    if (row.kind == Kind::Vertex) {
        int flags = group_int(in, 70);
        face_record = (flags & 128) != 0 && (flags & 64) == 0;
    }
    if ((row.kind == Kind::Solid || row.kind == Kind::Trace || row.kind == Kind::Face) && find_group(in, 13) == nullptr)
        return false;
    std::size_t i = 0;
    // The run of this code's groups at i, as normalize_groups would place them there.
    auto run = [&](const KindGroup& kg) {
        std::size_t start = i;
        while (i < in.size() && in[i].code == kg.code) ++i;
        if (i == start)
            return kg.code != 8 && !(face_record && kg.code == 10) &&
                   (kg.presence == P::WhenSet || kg.presence == P::IfGiven);
        return !(kg.presence == P::WhenSet && i == start + 1 && in[start].value == kg.dflt);
    };
    for (const auto& kg : kCommon)
        if (!run(kg)) return false;
    for (const auto& kg : row.groups)
        if (!run(kg)) return false;
    // The rest keeps its order; none of it may be a listed or a dropped code.
    for (; i < in.size(); ++i)
        if (dropped_code(in[i].code) || listed_code(row, in[i].code)) return false;
    return true;
}

namespace {

// Where each code goes in a kind's stored form: its slot among the common groups and then the
// kind's (every listed code is below 256 and listed once), or none.
constexpr std::uint8_t kNoSlot = 0xFF;
struct CodeSlots {
    std::array<std::uint8_t, 256> of;
};

CodeSlots make_slots(const KindRow& ks) {
    CodeSlots s;
    s.of.fill(kNoSlot);
    std::uint8_t at = 0;
    auto put = [&](const KindGroup& kg) {
        if (kg.code < 0 || kg.code >= static_cast<int>(s.of.size()) || s.of[static_cast<std::size_t>(kg.code)] != kNoSlot)
            throw std::logic_error("a kind's codes must be below 256 and listed once");
        s.of[static_cast<std::size_t>(kg.code)] = at++;
    };
    for (const auto& kg : kCommon) put(kg);
    for (const auto& kg : ks.groups) put(kg);
    return s;
}

// Made once for the program's kinds; a kind of no table is looked at afresh.
const CodeSlots& slots_of(const KindRow& ks) {
    static const auto tables = [] {
        std::array<CodeSlots, std::size(kKinds)> t;
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = make_slots(kKinds[i]);
        return t;
    }();
    std::less<const KindRow*> before;
    if (!before(&ks, std::begin(kKinds)) && before(&ks, std::end(kKinds)))
        return tables[static_cast<std::size_t>(&ks - std::begin(kKinds))];
    static CodeSlots other;
    other = make_slots(ks);
    return other;
}

std::uint8_t slot_of(const CodeSlots& s, int code) {
    return code >= 0 && code < 256 ? s.of[static_cast<std::size_t>(code)] : kNoSlot;
}

// Values compared as == does, the kinds' defaults of one number read without a visit.
bool same_value(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<std::int16_t>(&a)) return *x == std::get<std::int16_t>(b);
    if (const auto* x = std::get_if<double>(&a)) return *x == std::get<double>(b);
    return a == b;
}

// group_int over a part of a list.
template <class G>
int first_int(std::span<G> in, int code) {
    for (const Group& g : in)
        if (g.code == code) {
            if (const auto* i = std::get_if<std::int16_t>(&g.value)) return *i;
            if (const auto* l = std::get_if<std::int32_t>(&g.value)) return *l;
            return 0;
        }
    return 0;
}

// A kind's default appended as a group: the defaults of one number or a point made in place.
void put_default(GroupList& out, const KindGroup& kg) {
    if (const auto* r = std::get_if<double>(&kg.dflt))
        out.emplace_back(kg.code, std::in_place_index<2>, *r);
    else if (const auto* p = std::get_if<Point3>(&kg.dflt))
        out.emplace_back(kg.code, std::in_place_index<3>, *p);
    else if (const auto* i = std::get_if<std::int16_t>(&kg.dflt))
        out.emplace_back(kg.code, std::in_place_index<4>, *i);
    else
        out.emplace_back(kg.code, kg.dflt);
}

// The list emptied with room for exactly `size` groups when it has less: a stored list takes no
// more room than it needs.
void empty_with_room(GroupList& out, std::size_t size) {
    if (out.capacity() < size) {
        GroupList fresh;
        fresh.reserve(size);
        out.swap(fresh);
    } else {
        out.clear();
    }
}

// How a list of groups moved into stored form went, for the next list of the same codes
// (a program makes its entities from one list, its values changed): which given group goes
// where, which defaults are filled in, which WhenSet group is compared with its default.
struct Plan {
    enum class Op : std::uint8_t { Move, WhenSet, Default, Layer, Origin };
    struct Step {
        Op op;
        std::uint32_t from;  // Move and WhenSet: the given group
        const KindGroup* kg;  // WhenSet and Default
    };
    const KindRow* ks = nullptr;  // none yet
    bool face_record = false;      // a vertex's: its flags make it a polyface face record
    std::vector<int> codes;        // the given codes in order
    std::vector<Step> steps;
    std::uint64_t used = 0;        // when it was last fitted or made

    // Whether the kind's form hangs on its codes alone (a vertex's on its flags too, part of the
    // plan's key): a solid's hangs on its corners' being given.
    static bool plannable(const KindRow& ks) {
        return ks.kind != Kind::Solid && ks.kind != Kind::Trace && ks.kind != Kind::Face;
    }
    bool fits(const KindRow& k, bool face, std::span<const Group> in) const {
        if (ks != &k || face_record != face || codes.size() != in.size()) return false;
        for (std::size_t i = 0; i < in.size(); ++i)
            if (codes[i] != in[i].code) return false;
        return true;
    }
};

// The plans of the last few lists of other codes: a program's lists of one kind come between
// those of others (a wall's lines between its arcs; a mesh's header, its vertices, its face
// records and its end).
struct Plans {
    std::array<Plan, 4> kept;
    std::uint64_t clock = 0;

    const Plan* fitting(const KindRow& ks, bool face, std::span<const Group> in) {
        for (auto& p : kept)
            if (p.fits(ks, face, in)) {
                p.used = ++clock;
                return &p;
            }
        return nullptr;
    }
    // The plan used longest ago, to be made whole from the list at hand.
    Plan& fresh() {
        Plan* p = &kept[0];
        for (auto& q : kept)
            if (q.used < p->used) p = &q;
        p->ks = nullptr;  // until made whole
        p->steps.clear();
        p->used = ++clock;
        return *p;
    }
};

Plans& last_plans() {
    static Plans plans;
    return plans;
}

// The stored form by the plan the list fits.
int follow(const Plan& plan, std::span<Group> in, const std::string& layer, GroupList& out) {
    auto listed = [&](const Plan::Step& st) {
        return st.op != Plan::Op::WhenSet || !same_value(in[st.from].value, st.kg->dflt);
    };
    std::size_t size = 0;
    for (const auto& st : plan.steps) size += listed(st) ? 1 : 0;
    empty_with_room(out, size);
    for (const auto& st : plan.steps) switch (st.op) {
        case Plan::Op::Move: out.push_back(std::move(in[st.from])); break;
        case Plan::Op::WhenSet:
            if (listed(st)) out.push_back(std::move(in[st.from]));
            break;
        case Plan::Op::Default: put_default(out, *st.kg); break;
        case Plan::Op::Layer: out.emplace_back(8, layer); break;
        case Plan::Op::Origin: out.push_back(Group(10, Point3{0, 0, 0})); break;
        }
    return 0;
}

// The groups are chained by slot in one pass (a group's next of its slot, the rest in a chain of
// its own), the stored size is counted from the chains and the list is filled at that size: one
// allocation, and each group is looked at once.
template <class G>
int normalize(const KindRow& ks, std::span<G> in, const std::string& layer, GroupList& out) {
    constexpr bool moving = !std::is_const_v<G>;
    bool face_record = false;
    if (ks.kind == Kind::Vertex) {
        int flags = first_int(in, 70);
        face_record = (flags & 128) != 0 && (flags & 64) == 0;
    }
    Plan* plan = nullptr;  // the plan being made of this list
    if constexpr (moving) {
        if (Plan::plannable(ks)) {
            Plans& plans = last_plans();
            if (const Plan* p = plans.fitting(ks, face_record, in)) return follow(*p, in, layer, out);
            plan = &plans.fresh();
        }
    }
    constexpr std::uint32_t kEnd = 0xFFFFFFFF;
    const CodeSlots& slots = slots_of(ks);
    const std::size_t common = std::size(kCommon);
    const std::size_t listed = common + ks.groups.size();
    const std::size_t rest = listed;  // the chain of groups of no slot kept as given
    // What each slot puts in the stored form: its groups, none, or one made here.
    enum class Put : std::uint8_t { Given, Nothing, Default, Layer, Origin };
    struct Chain {
        std::uint32_t head, tail, count;
        Put put;
    };
    constexpr Chain kEmpty{kEnd, kEnd, 0, Put::Given};
    static std::vector<std::uint32_t> next;
    if (next.size() < in.size()) next.resize(in.size());
    // Every kind's chains fit on the stack; a longer kind of no table takes a kept list.
    constexpr std::size_t kOnStack = 32;
    std::array<Chain, kOnStack> near;  // the chains in use are set below
    static std::vector<Chain> far;
    if (listed + 1 > kOnStack) far.resize(listed + 1);
    std::span<Chain> chains = listed + 1 > kOnStack ? std::span<Chain>(far) : std::span<Chain>(near.data(), listed + 1);
    std::fill(chains.begin(), chains.end(), kEmpty);
    for (std::size_t i = 0; i < in.size(); ++i) {
        int code = in[i].code;
        std::size_t s = slot_of(slots, code);
        if (s == kNoSlot) {
            if (dropped_code(code)) continue;
            s = rest;
        }
        Chain& c = chains[s];
        auto at = static_cast<std::uint32_t>(i);
        next[i] = kEnd;
        if (c.head == kEnd)
            c.head = at;
        else
            next[c.tail] = at;
        c.tail = at;
        ++c.count;
    }
    auto kind_group = [&](std::size_t s) -> const KindGroup& {
        return s < common ? kCommon[s] : ks.groups[s - common];
    };
    std::size_t last = listed;  // a missing required group ends the list there
    std::size_t size = 0;
    for (std::size_t s = 0; s < listed; ++s) {
        const KindGroup& kg = kind_group(s);
        Chain& c = chains[s];
        if (c.count == 0) {
            if (s < common && kg.code == 8)
                c.put = Put::Layer;
            else if (s >= common && face_record && kg.code == 10)
                c.put = Put::Origin;
            else if (kg.presence == P::Required) {
                last = s;
                break;
            } else
                c.put = kg.presence == P::Always ? Put::Default : Put::Nothing;
        } else if (kg.presence == P::WhenSet && c.count == 1 && same_value(in[c.head].value, kg.dflt)) {
            c.put = Put::Nothing;  // a WhenSet group given as its default is not listed
        }
        size += c.put == Put::Given ? c.count : c.put == Put::Nothing ? 0 : 1;
    }
    if (last == listed) size += chains[rest].count;
    empty_with_room(out, size);
    auto step = [&](Plan::Op op, std::uint32_t from, const KindGroup* kg) {
        if (plan != nullptr) plan->steps.push_back({op, from, kg});
    };
    // A single WhenSet group is listed or not by its value: the plan compares it each time.
    auto take = [&](std::size_t s, bool when_set = false) {
        for (std::uint32_t i = chains[s].head; i != kEnd; i = next[i]) {
            if constexpr (std::is_const_v<G>)
                out.push_back(in[i]);
            else
                out.push_back(std::move(in[i]));
            step(when_set ? Plan::Op::WhenSet : Plan::Op::Move, i, when_set ? &kind_group(s) : nullptr);
        }
    };
    for (std::size_t s = 0; s < last; ++s) {
        const KindGroup& kg = kind_group(s);
        const bool when_set = kg.presence == P::WhenSet && chains[s].count == 1;
        switch (chains[s].put) {
        case Put::Given: take(s, when_set); break;
        case Put::Nothing:
            if (when_set) step(Plan::Op::WhenSet, chains[s].head, &kg);
            break;
        case Put::Default:
            put_default(out, kg);
            step(Plan::Op::Default, 0, &kg);
            break;
        case Put::Layer:
            out.emplace_back(8, layer);
            step(Plan::Op::Layer, 0, nullptr);
            break;
        case Put::Origin:
            out.push_back(Group(10, Point3{0, 0, 0}));
            step(Plan::Op::Origin, 0, nullptr);
            break;
        }
    }
    if (last != listed) return err::kMissingField;
    // The fourth corner of a three-cornered SOLID, TRACE or 3DFACE is its third.
    if ((ks.kind == Kind::Solid || ks.kind == Kind::Trace || ks.kind == Kind::Face) &&
        std::none_of(in.begin(), in.end(), [](const Group& g) { return g.code == 13; }))
        set_group(out, {13, group_point(out, 12)});
    take(rest);
    if (plan != nullptr) {
        plan->codes.clear();
        for (const auto& g : in) plan->codes.push_back(g.code);
        plan->face_record = face_record;
        plan->ks = &ks;
    }
    return 0;
}

}  // namespace

bool stored_steps(const KindRow& ks, bool face_record, std::span<const int> codes, std::vector<StoredStep>& out) {
    out.clear();
    if (!Plan::plannable(ks)) return false;
    const CodeSlots& slots = slots_of(ks);
    const std::size_t common = std::size(kCommon);
    const std::size_t listed = common + ks.groups.size();
    using Op = StoredStep::Op;
    // Slot by slot, as normalize places them; the codes of no slot after, as given.
    for (std::size_t s = 0; s < listed; ++s) {
        const KindGroup& kg = s < common ? kCommon[s] : ks.groups[s - common];
        const std::size_t first = out.size();
        std::size_t count = 0;
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (slot_of(slots, codes[i]) == s) {
                out.push_back({Op::Move, static_cast<std::uint32_t>(i), nullptr});
                ++count;
            }
        if (count == 1 && kg.presence == P::WhenSet) {
            out[first] = {Op::WhenSet, out[first].from, &kg};
        } else if (count == 0) {
            if (s < common && kg.code == 8)
                out.push_back({Op::Layer, 0, nullptr});
            else if (s >= common && face_record && kg.code == 10)
                out.push_back({Op::Origin, 0, nullptr});
            else if (kg.presence == P::Required)
                return false;
            else if (kg.presence == P::Always)
                out.push_back({Op::Default, 0, &kg});
        }
    }
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (slot_of(slots, codes[i]) == kNoSlot && !dropped_code(codes[i]))
            out.push_back({Op::Move, static_cast<std::uint32_t>(i), nullptr});
    return true;
}

int normalize_groups(const KindRow& ks, const GroupList& in, const std::string& layer, GroupList& out) {
    return normalize(ks, std::span<const Group>(in), layer, out);
}

int normalize_groups(const KindRow& ks, GroupList&& in, const std::string& layer, GroupList& out) {
    return normalize(ks, std::span<Group>(in), layer, out);
}

int normalize_groups(const KindRow& ks, std::span<Group> in, const std::string& layer, GroupList& out) {
    return normalize(ks, in, layer, out);
}

}  // namespace planx::db
