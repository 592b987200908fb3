/*
 * Gives each group code the kind of value it carries, and reads and edits group lists by code. The
 * kinds come from a table filled at compile time from one chain of range tests, so a lookup is a
 * bounds check and an index. The list functions share one linear search that stops at the first
 * group of a code; repeated codes need a loop of the caller's own, as in merge_groups. The typed
 * readers fall back to the caller's default both when the code is absent and when its value has
 * another type.
 */
#include "host/db/db_group.h"

namespace planx::db {

namespace {

// Codes in the gaps between ranges, such as 80 to 89 or 103, fall through to None.
constexpr GroupKind kind_of_code(int code) {
    if (code == -1 || code == -2) return GroupKind::EName;
    if (code == -3 || code == -4) return GroupKind::String;
    if (code >= 0 && code <= 9) return GroupKind::String;
    if (code >= 10 && code <= 18) return GroupKind::Point;
    if (code >= 19 && code <= 59) return GroupKind::Real;
    if (code >= 60 && code <= 79) return GroupKind::Int16;
    if (code >= 90 && code <= 99) return GroupKind::Int32;
    if (code == 100 || code == 101 || code == 102 || code == 105) return GroupKind::String;
    if (code >= 110 && code <= 112) return GroupKind::Point;
    if (code >= 113 && code <= 149) return GroupKind::Real;
    if (code >= 160 && code <= 169) return GroupKind::Int64;
    if (code >= 170 && code <= 179) return GroupKind::Int16;
    if (code == 210) return GroupKind::Point;
    if (code >= 211 && code <= 239) return GroupKind::Real;
    if (code >= 270 && code <= 299) return GroupKind::Int16;
    if (code >= 300 && code <= 309) return GroupKind::String;
    if (code >= 310 && code <= 319) return GroupKind::Binary;
    if (code >= 320 && code <= 369) return GroupKind::String;
    if (code >= 370 && code <= 389) return GroupKind::Int16;
    if (code >= 390 && code <= 399) return GroupKind::String;
    if (code >= 400 && code <= 409) return GroupKind::Int16;
    if (code >= 410 && code <= 419) return GroupKind::String;
    if (code >= 420 && code <= 429) return GroupKind::Int32;
    if (code >= 430 && code <= 439) return GroupKind::String;
    if (code >= 440 && code <= 459) return GroupKind::Int32;
    if (code >= 460 && code <= 469) return GroupKind::Real;
    if (code >= 470 && code <= 481) return GroupKind::String;
    if (code == 999) return GroupKind::String;
    // Must stand before the 1000 to 1009 range, which would otherwise make 1004 a String.
    if (code == 1004) return GroupKind::Binary;
    if (code >= 1000 && code <= 1009) return GroupKind::String;
    if (code >= 1010 && code <= 1013) return GroupKind::Point;
    if (code >= 1014 && code <= 1059) return GroupKind::Real;
    if (code >= 1060 && code <= 1070) return GroupKind::Int16;
    if (code == 1071) return GroupKind::Int32;
    return GroupKind::None;
}

// Every code from -4 to 1071 looked up at once: the writer and the list conversions ask for each group.
constexpr int kFirstCode = -4, kLastCode = 1071;
// Indexed by code minus kFirstCode: -4 sits at 0, 0 at 4 and 1071 at 1075, the last of 1076
// entries.
constexpr auto kKinds = [] {
    std::array<GroupKind, kLastCode - kFirstCode + 1> t{};
    for (int c = kFirstCode; c <= kLastCode; ++c) t[static_cast<std::size_t>(c - kFirstCode)] = kind_of_code(c);
    return t;
}();

}  // namespace

// The range is tested before the cast, since -5 would turn into a huge unsigned index.
GroupKind group_kind(int code) {
    return code < kFirstCode || code > kLastCode ? GroupKind::None : kKinds[static_cast<std::size_t>(code - kFirstCode)];
}

// 10 gives 20 and 210 gives 220; 0 means the code does not start a point.
int point_y_code(int code) {
    if ((code >= 10 && code <= 18) || code == 210 || (code >= 1010 && code <= 1013)) return code + 10;
    if (code >= 110 && code <= 112) return code + 10;
    return 0;
}

// The pointer leads into the list itself, so adding or erasing groups can leave it dangling.
const Group* find_group(const GroupList& list, int code) {
    for (const auto& g : list)
        if (g.code == code) return &g;
    return nullptr;
}

Group* find_group(GroupList& list, int code) {
    for (auto& g : list)
        if (g.code == code) return &g;
    return nullptr;
}

std::string group_str(const GroupList& list, int code, const std::string& dflt) {
    const Group* g = find_group(list, code);
    if (g == nullptr) return dflt;
    if (const auto* s = g->str()) return *s;
    return dflt;
}

// No conversion takes place: an integer stored under the code yields dflt.
double group_real(const GroupList& list, int code, double dflt) {
    const Group* g = find_group(list, code);
    if (g == nullptr) return dflt;
    if (const auto* r = std::get_if<double>(&g->value)) return *r;
    return dflt;
}

// Both 16 and 32 bit values are widened to int; a 64 bit one yields dflt.
int group_int(const GroupList& list, int code, int dflt) {
    const Group* g = find_group(list, code);
    if (g == nullptr) return dflt;
    if (const auto* i = std::get_if<std::int16_t>(&g->value)) return *i;
    if (const auto* l = std::get_if<std::int32_t>(&g->value)) return *l;
    return dflt;
}

Point3 group_point(const GroupList& list, int code, Point3 dflt) {
    const Group* g = find_group(list, code);
    if (g == nullptr) return dflt;
    if (const auto* p = std::get_if<Point3>(&g->value)) return *p;
    return dflt;
}

// Replaces the first group of the code where it stands, keeping the list's order; later duplicates
// stay.
void set_group(GroupList& list, Group g) {
    if (Group* old = find_group(list, g.code)) {
        *old = std::move(g);
        return;
    }
    list.push_back(std::move(g));
}

// Removes every group of the code and shifts the rest, so modify_dimstyle finishes with its
// pointer to group 2 before calling this.
void erase_groups(GroupList& list, int code) {
    std::erase_if(list, [code](const Group& g) { return g.code == code; });
}

}  // namespace planx::db
