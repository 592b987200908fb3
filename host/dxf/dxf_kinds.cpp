/*
 * Static tables and small look-ups tell the DXF reader and writer how an entity kind's groups
 * divide among its R2000 subclass markers, and which groups or points get special treatment. For
 * writing, entity_subclasses turns a kind and its flags 70 and 71 into an ordered list of markers
 * with the groups each one takes. For reading, kind_facts hands out one record per kind, whose
 * subclass() asks subclass_facts, which in turn consults the tables on a miss. Those answers sit
 * in thread_local arrays, so threads share no cached state and need no lock. The marker names and
 * group lists are repeated in several tables, so a change to one usually has to be made in the
 * others too.
 */
#include "host/dxf/dxf_kinds.h"

#include "host/db/db_names.h"
#include "host/dxf/dxf_angles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace planx::dxf {

namespace {

// Each kind here has either a row in kFixed or a branch on flags in entity_subclasses. One added
// without either would be written with an empty marker list, and look_up_subclass would call any
// marker known for it.
constexpr std::string_view kKinds[] = {
    "3DFACE", "3DSOLID", "ARC",    "ATTDEF",   "ATTRIB", "BODY",   "CIRCLE", "DIMENSION", "ELLIPSE",  "INSERT",
    "LEADER", "LINE",    "MLINE",  "MTEXT",    "POINT",  "POLYLINE", "RAY",  "REGION",    "SEQEND",   "SHAPE",
    "SOLID",  "SPLINE",  "TEXT",   "TOLERANCE", "TRACE", "VERTEX", "VIEWPORT", "XLINE"};

struct KindSubclasses {
    std::string_view type;
    SubclassList list;
};

// Leaves the codes all zero, which takes_rest() reads as "whatever the other subclasses do not
// claim".
constexpr Subclass rest(std::string_view name) { return Subclass{name, {}}; }

// Kinds with one fixed layout; POLYLINE, VERTEX, INSERT and DIMENSION depend on flags.
const KindSubclasses kFixed[] = {
    {"3DFACE", {{rest("AcDbFace")}, 1}},
    {"3DSOLID", {{rest("AcDbModelerGeometry"), Subclass{"AcDb3dSolid", {350}}}, 2}},
    {"ARC", {{rest("AcDbCircle"), Subclass{"AcDbArc", {50, 51}}}, 2}},
    {"ATTDEF", {{rest("AcDbText"), Subclass{"AcDbAttributeDefinition", {3, 2, 70, 73, 74, 280}}}, 2}},
    {"ATTRIB", {{rest("AcDbText"), Subclass{"AcDbAttribute", {2, 70, 73, 74, 280}}}, 2}},
    {"BODY", {{rest("AcDbModelerGeometry")}, 1}},
    {"CIRCLE", {{rest("AcDbCircle")}, 1}},
    {"ELLIPSE", {{rest("AcDbEllipse")}, 1}},
    {"LEADER", {{rest("AcDbLeader")}, 1}},
    {"LINE", {{rest("AcDbLine")}, 1}},
    {"MLINE", {{rest("AcDbMline")}, 1}},
    {"MTEXT", {{rest("AcDbMText")}, 1}},
    {"POINT", {{rest("AcDbPoint")}, 1}},
    {"RAY", {{rest("AcDbRay")}, 1}},
    {"REGION", {{rest("AcDbModelerGeometry")}, 1}},
    {"SEQEND", {{}, 0}},
    {"SHAPE", {{rest("AcDbShape")}, 1}},
    {"SOLID", {{rest("AcDbTrace")}, 1}},
    {"SPLINE", {{rest("AcDbSpline")}, 1}},
    {"TEXT", {{rest("AcDbText"), Subclass{"AcDbText", {73}}}, 2}},
    {"TOLERANCE", {{rest("AcDbFcf")}, 1}},
    {"TRACE", {{rest("AcDbTrace")}, 1}},
    {"VIEWPORT", {{rest("AcDbViewport")}, 1}},
    {"XLINE", {{rest("AcDbXline")}, 1}},
};

// Unused places of `codes` are zero, so a search of a short list also finds code 0. A list of {-1}
// matches no group code: the marker exists but takes no group.
struct List {
    std::string_view type, subclass;
    std::array<int, 8> codes;
};
// The ARC, ATTRIB and ATTDEF rows repeat the lists in kFixed and must stay equal to them, or a
// group could be read as the model's and then written under another marker. The DIMENSION rows are
// the only source of those lists: entity_subclasses copies its codes from here.
constexpr List kLists[] = {
    {"ARC", "AcDbArc", {50, 51}},
    {"ATTRIB", "AcDbAttribute", {2, 70, 73, 74, 280}},
    {"ATTDEF", "AcDbAttributeDefinition", {3, 2, 70, 73, 74, 280}},
    {"DIMENSION", "AcDbAlignedDimension", {13, 14, 50}},
    {"DIMENSION", "AcDbRotatedDimension", {-1}},
    {"DIMENSION", "AcDb2LineAngularDimension", {13, 14, 15, 16}},
    {"DIMENSION", "AcDb3PointAngularDimension", {13, 14, 15, 16}},
    {"DIMENSION", "AcDbDiametricDimension", {15, 40}},
    {"DIMENSION", "AcDbRadialDimension", {15, 40}},
    {"DIMENSION", "AcDbOrdinateDimension", {13, 14}},
};

// Null means the subclass has no fixed list, which is_kept_in_subclass turns into "keeps nothing
// of its own".
const List* fixed_list(std::string_view type, std::string_view subclass) {
    for (const auto& l : kLists)
        if (l.type == type && l.subclass == subclass) return &l;
    return nullptr;
}

SubclassList one(std::string_view a) { return {{rest(a)}, 1}; }

}  // namespace

bool is_program_kind(std::string_view type) {
    // Asked of every entity read: a set made once.
    static const db::NameTable<bool> kinds(kKinds, [](std::string_view k) { return k; }, [](std::string_view) { return true; });
    return kinds.find(type) != nullptr;
}

// Decided by number range, with `type` mattering only for 340: in an MLINE or LTYPE that handle is
// part of a repeated sequence, so it is not kept, while 340 in a LEADER is. Code 50 falls in no
// range and goes to the model, unless group_kind has no kind for it.
bool is_kept_code(std::string_view type, int code) {
    if (db::group_kind(code) == db::GroupKind::None || code == 999) return true;
    // Handles of other objects: kept, except where they sit inside a repeated sequence.
    if (code >= 320 && code <= 369) return !(code == 340 && (type == "LTYPE" || type == "MLINE"));
    return (code >= 160 && code <= 169) || (code >= 290 && code <= 319) || (code >= 370 && code <= 481);
}

bool is_kept_in_subclass(std::string_view type, std::string_view subclass, int code) {
    const List* l = fixed_list(type, subclass);
    // For ARC under AcDbArc, 50 is on the list and gives false, 40 is not and gives true. Code 0
    // is answered true outright, since the zero padding would otherwise find it; subclass_facts
    // passes 0 to ask just whether a list exists.
    return l != nullptr && (std::find(l->codes.begin(), l->codes.end(), code) == l->codes.end() || code == 0);
}

bool Subclass::takes(int code) const {
    if (takes_rest()) return true;
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Flags are accepted as 16-bit or 32-bit integers; a group 70 or 71 of another value type counts
// as absent, so the default of the kind's branch applies.
SubclassList entity_subclasses(const db::Entity& e, const db::GroupList& groups) {
    SubclassFlags flags;
    for (int code : {70, 71}) {
        const db::Group* g = db::find_group(groups, code);
        if (g == nullptr) continue;
        int v = 0;
        if (const auto* i = std::get_if<std::int16_t>(&g->value)) v = *i;
        else if (const auto* l = std::get_if<std::int32_t>(&g->value)) v = *l;
        else continue;
        (code == 70 ? flags.has70 : flags.has71) = true;
        (code == 70 ? flags.f70 : flags.f71) = v;
    }
    return entity_subclasses(e.type, flags);
}

SubclassList entity_subclasses(std::string_view t, const SubclassFlags& flags) {
    if (t == "POLYLINE") {
        // The order of tests settles combined bits: 8 wins over 16, and 16 over 64. A value of 9
        // (8 + 1) gives AcDb3dPolyline, and a missing group 70 gives AcDb2dPolyline.
        int f = flags.get70(0);
        return one(f & 8 ? "AcDb3dPolyline" : f & 16 ? "AcDbPolygonMesh" : f & 64 ? "AcDbPolyFaceMesh" : "AcDb2dPolyline");
    }
    if (t == "VERTEX") {
        int f = flags.get70(0);
        // Bits 64 and 128 are read as a pair: 128 alone is a face record, both (192) a polyface
        // mesh vertex, 64 alone a polygon mesh vertex. The test for 192 has to precede the one for
        // 64, which 192 would satisfy as well.
        if ((f & 192) == 128) return one("AcDbFaceRecord");
        // AcDbVertex holds no group of its own: the vertex's groups follow the second marker.
        return {{Subclass{"AcDbVertex", {-1}}, rest(f & 32             ? "AcDb3dPolylineVertex"
                                                     : (f & 192) == 192 ? "AcDbPolyFaceMeshVertex"
                                                     : f & 64           ? "AcDbPolygonMeshVertex"
                                                                        : "AcDb2dVertex")},
                2};
    }
    if (t == "INSERT") {
        // Counts default to 1, so an insert without 70 and 71 is a plain block reference; either
        // count above 1 makes it a multiple insert.
        bool multi = flags.get70(1) > 1 || flags.get71(1) > 1;
        return one(multi ? "AcDbMInsertBlock" : "AcDbBlockReference");
    }
    if (t == "DIMENSION") {
        static constexpr std::string_view kNames[] = {
            "AcDbAlignedDimension", "AcDbAlignedDimension",       "AcDb2LineAngularDimension", "AcDbDiametricDimension",
            "AcDbRadialDimension",  "AcDb3PointAngularDimension", "AcDbOrdinateDimension"};
        // The low four bits hold the type and the higher ones are dropped: 33 (32 + 1) gives type
        // 1, 160 (128 + 32) gives type 0. Types 7 to 15 have no name in kNames and get the general
        // marker alone, which then takes every group.
        int type = flags.get70(0) & 15;
        if (type > 6) return one("AcDbDimension");
        // The result of fixed_list is used without a null test, so each name in kNames needs a
        // DIMENSION row in kLists.
        SubclassList l{{rest("AcDbDimension"), Subclass{kNames[type], fixed_list("DIMENSION", kNames[type])->codes}}, 2};
        // Type 0 takes a third marker, filling the last place of `items`. Its {-1} takes nothing:
        // 13, 14 and 50 go under AcDbAlignedDimension before it.
        if (type == 0) l.items[l.count++] = Subclass{"AcDbRotatedDimension", {-1}};
        return l;
    }
    // Asked of every entity written: by name in a table made once, the kind asked last kept
    // (entities of a kind come in runs).
    static const db::NameTable<const SubclassList*> fixed(kFixed, [](const KindSubclasses& k) { return k.type; },
                                                          [](const KindSubclasses& k) { return &k.list; });
    // No kind is named by a line feed, so the first call goes to the table even when `t` is empty;
    // an empty start value would match such a `t`.
    thread_local std::string last_type = "\n";  // (no kind)
    thread_local const SubclassList* last = nullptr;
    if (t != last_type) {
        const SubclassList* const* found = fixed.find(t);
        last = found != nullptr ? *found : nullptr;
        // The name is copied because `t` may view text that is gone by the next call. A kind that
        // was not found is remembered too, with `last` null, and gives an empty list.
        last_type.assign(t);
    }
    return last != nullptr ? *last : SubclassList{};
}

bool dimension_group_of_no_kind(const db::Entity& e, const db::GroupList& groups, const db::Group& g) {
    if (e.type != "DIMENSION" || !(g.code == 13 || g.code == 14 || g.code == 15 || g.code == 16 || g.code == 40 || g.code == 50))
        return false;
    const auto* r = std::get_if<double>(&g.value);
    const auto* p = std::get_if<db::Point3>(&g.value);
    // Only an exact zero, as a number or as all three coordinates, can be filler; any other value
    // is real data and stays part of the dimension.
    if (!(r != nullptr && *r == 0) && !(p != nullptr && (*p)[0] == 0 && (*p)[1] == 0 && (*p)[2] == 0)) return false;
    SubclassList subs = entity_subclasses(e, groups);
    for (int k = 0; k < subs.count; ++k) {
        const Subclass& s = subs.items[static_cast<std::size_t>(k)];
        // Subclasses that take the rest are passed over, since AcDbDimension would claim every
        // code and nothing would ever count as filler. For a diametric dimension (type 3, list 15
        // and 40), a zero 13 gives true and a zero 40 gives false.
        if (!s.takes_rest() && s.takes(g.code)) return false;
    }
    return true;
}

namespace {

// Takes the union over all flags, because a marker is judged here without the entity's group 70.
// AcDbEntity is in neither table; subclass_facts answers it before calling this.
bool look_up_subclass(std::string_view type, std::string_view subclass) {
    static constexpr std::pair<std::string_view, std::string_view> kFlagged[] = {
        {"POLYLINE", "AcDb2dPolyline"},        {"POLYLINE", "AcDb3dPolyline"},
        {"POLYLINE", "AcDbPolygonMesh"},       {"POLYLINE", "AcDbPolyFaceMesh"},
        {"POLYLINE", "AcDbPolyline"},  // read from an LWPOLYLINE
        {"VERTEX", "AcDbVertex"},              {"VERTEX", "AcDb2dVertex"},
        {"VERTEX", "AcDb3dPolylineVertex"},    {"VERTEX", "AcDbPolygonMeshVertex"},
        {"VERTEX", "AcDbPolyFaceMeshVertex"},  {"VERTEX", "AcDbFaceRecord"},
        {"INSERT", "AcDbBlockReference"},      {"INSERT", "AcDbMInsertBlock"},
        {"DIMENSION", "AcDbDimension"},        {"DIMENSION", "AcDbAlignedDimension"},
        {"DIMENSION", "AcDbRotatedDimension"}, {"DIMENSION", "AcDb2LineAngularDimension"},
        {"DIMENSION", "AcDb3PointAngularDimension"}, {"DIMENSION", "AcDbDiametricDimension"},
        {"DIMENSION", "AcDbRadialDimension"},  {"DIMENSION", "AcDbOrdinateDimension"},
        {"DIMENSION", "AcDbArcDimension"},     {"DIMENSION", "AcDbRadialDimensionLarge"},
    };
    // Tells a kind that is listed but lacks this marker (false) from one that is not listed at
    // all, which goes on to kFixed.
    bool flagged = false;
    for (const auto& [t, name] : kFlagged)
        if (t == type) {
            flagged = true;
            if (name == subclass) return true;
        }
    if (flagged) return false;
    for (const auto& k : kFixed)
        if (k.type == type) {
            for (int i = 0; i < k.list.count; ++i)
                if (k.list.items[static_cast<std::size_t>(i)].name == subclass) return true;
            return false;
        }
    // A kind in neither table has no fixed markers, so any marker counts as known.
    return true;
}

}  // namespace

bool is_known_subclass(std::string_view type, std::string_view subclass) {
    return subclass_facts(type, subclass).known;
}

namespace {

// Two short names compared eight bytes at a time, without a call; the last word of each and a
// name shorter than a word are taken in loads that overlap rather than byte by byte.
inline bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    const std::size_t n = a.size();
    auto differ = [&](std::size_t at, auto word) {
        decltype(word) x = 0, y = 0;
        std::memcpy(&x, p + at, sizeof x);
        std::memcpy(&y, q + at, sizeof y);
        return x != y;
    };
    // The last word is loaded from n - 8 and may overlap the one before: 13 letters compare bytes
    // 0 to 7, then 5 to 12. The loop stops short of that word, so 8 letters take a single load.
    if (n >= 8) {
        for (std::size_t at = 0; at + 8 < n; at += 8)
            if (differ(at, std::uint64_t{})) return false;
        return !differ(n - 8, std::uint64_t{});
    }
    if (n >= 4) return !differ(0, std::uint32_t{}) && !differ(n - 4, std::uint32_t{});
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

}  // namespace

SubclassFacts subclass_facts(std::string_view type, std::string_view subclass) {
    if (is_word(subclass, "AcDbEntity")) return {true, false};  // no kind lists groups under it
    // Record after record, a kind asks about its few subclasses: the answers are kept, each pair
    // of names in a place chosen by all of their letters (two pairs that share a place would
    // look up again by turns), and in the place beside it when that one is taken.
    struct Answer {
        // The names are owned copies, as the views passed in may not outlive the call. A hit
        // compares both in full, so a hash clash costs a new look-up but cannot give a wrong
        // answer.
        std::string type, subclass;
        SubclassFacts facts;
        bool set = false;
    };
    thread_local std::array<Answer, 256> answers;
    // (eight letters at a time: the first of the kind, the last and the first of the subclass)
    auto word = [](std::string_view s, bool last) {
        std::uint64_t w = 0;
        if (s.size() >= 8) {
            std::memcpy(&w, s.data() + (last ? s.size() - 8 : 0), 8);
            return w;
        }
        auto c = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(s[i])); };
        // A name under eight letters gives its first, middle and last letter, whichever end was
        // asked for; the sizes in the hash help part names that agree in these.
        return s.empty() ? 0 : c(0) | c(s.size() / 2) << 8 | c(s.size() - 1) << 16;
    };
    std::uint64_t hash = (word(type, false) * 0x9E3779B97F4A7C15ull) ^ (word(subclass, true) * 0xC2B2AE3D27D4EB4Full) ^
                         (word(subclass, false) * 0x165667B19E3779F9ull) ^ (type.size() << 8 | subclass.size());
    // The shift leaves 8 bits, 0 to 255, which just covers the 256 places; a larger array would
    // need a smaller shift to be used in full.
    std::size_t place = static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 56) % answers.size();
    for (std::size_t other : {place, place ^ 1}) {
        const Answer& a = answers[other];
        if (a.set && same_text(a.type, type) && same_text(a.subclass, subclass)) return a.facts;
    }
    // Flipping the lowest bit pairs places 6 and 7, 8 and 9. With 6 taken, a new pair of names
    // goes to 7 and replaces whatever is there.
    if (answers[place].set) place ^= 1;  // the other stays
    Answer& a = answers[place];
    a.type.assign(type);
    a.subclass.assign(subclass);
    a.facts = {look_up_subclass(type, subclass), is_kept_in_subclass(type, subclass, 0)};
    a.set = true;
    return a.facts;
}

SubclassFacts KindFacts::subclass(std::string_view sub) {
    for (std::size_t i = 0; i < count_; ++i)
        if (same_text(subs_[i].name, sub)) return subs_[i].facts;
    SubclassFacts f = subclass_facts(type_, sub);
    // Once four markers are held, a further one is answered through subclass_facts each time and
    // not stored.
    if (count_ < subs_.size()) {
        subs_[count_].name.assign(sub);
        subs_[count_++].facts = f;
    }
    return f;
}

KindFacts& kind_facts(std::string_view type) {
    // In a place chosen by the kind's length and letters (the first and last eight, or the first,
    // middle and last of a shorter one), or the one beside it.
    thread_local std::array<KindFacts, 256> kinds;
    const std::size_t n = type.size();
    std::uint64_t w = n;
    if (n >= 8) {
        std::uint64_t first = 0, last = 0;
        std::memcpy(&first, type.data(), 8);
        std::memcpy(&last, type.data() + n - 8, 8);
        w ^= first * 0x9E3779B97F4A7C15ull ^ last * 0xC2B2AE3D27D4EB4Full;
    } else if (n > 0) {
        auto c = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(type[i])); };
        w ^= (c(0) << 8 | c(n / 2) << 16 | c(n - 1) << 24) * 0x9E3779B97F4A7C15ull;
    }
    // The index has no modulo: 8 bits fit exactly 256 places, so an array made smaller would be
    // read past its end.
    std::size_t place = static_cast<std::size_t>((w * 0x9E3779B97F4A7C15ull) >> 56);
    for (std::size_t other : {place, place ^ 1}) {
        KindFacts& k = kinds[other];
        if (k.set_ && same_text(k.type_, type)) return k;
    }
    // An entry in use can be overwritten here, which is why a returned reference holds only until
    // the next call.
    if (kinds[place].set_) place ^= 1;  // the other stays
    KindFacts& k = kinds[place];
    k.type_.assign(type);
    k.kind = type;
    k.set_ = true;
    k.program = is_program_kind(type);
    k.degrees = dxf_degree_codes(type);
    // The place may have served another kind. Its old marker names stay in subs_, but with the
    // count at zero subclass() does not look at them.
    k.count_ = 0;
    return k;
}

// A table not listed gives an empty view, which callers have to tell from a marker name.
std::string_view table_subclass(std::string_view table) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"VPORT", "AcDbViewportTableRecord"}, {"LTYPE", "AcDbLinetypeTableRecord"},
        {"LAYER", "AcDbLayerTableRecord"},    {"STYLE", "AcDbTextStyleTableRecord"},
        {"VIEW", "AcDbViewTableRecord"},      {"UCS", "AcDbUCSTableRecord"},
        {"APPID", "AcDbRegAppTableRecord"},   {"DIMSTYLE", "AcDbDimStyleTableRecord"},
        {"BLOCK_RECORD", "AcDbBlockTableRecord"}};
    for (const auto& [t, n] : kNames)
        if (db::same_name(t, table)) return n;
    return {};
}

bool is_2d_table_point(std::string_view table, int code) {
    if (db::same_name(table, "VPORT")) return code >= 10 && code <= 15;
    if (db::same_name(table, "VIEW")) return code == 10;
    return false;
}

// Just 12 to 15 of a VIEWPORT are 2D; its point 10 is not. The kind is compared exactly, whereas
// table and header names go through db::same_name.
bool is_2d_entity_point(std::string_view type, int code) {
    return type == "VIEWPORT" && code >= 12 && code <= 15;
}

bool is_2d_header_point(std::string_view name) {
    static constexpr std::string_view kNames[] = {"$LIMMIN",  "$LIMMAX",   "$PLIMMIN",  "$PLIMMAX",
                                                  "$VIEWCTR", "$SNAPBASE", "$SNAPUNIT", "$GRIDUNIT"};
    for (auto n : kNames)
        if (db::same_name(n, name)) return true;
    return false;
}

}  // namespace planx::dxf
