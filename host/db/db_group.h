// One group of an entity or table list as the host keeps it: a group code and a typed value.
// Points are single groups (10 holds x, y and z); the DXF layer splits and merges them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace planx::db {

using Point3 = std::array<double, 3>;
using Handle = std::uint64_t;  // 0 is no handle
using ObjId = std::uint64_t;   // session-stable name of a record; 0 is none

struct EntRef {
    ObjId id = 0;
    bool operator==(const EntRef&) const = default;
};

using Binary = std::vector<unsigned char>;

using Value = std::variant<std::monostate, std::string, double, Point3, std::int16_t, std::int32_t, std::int64_t,
                           EntRef, Binary>;

// What a group code holds in the host's model (DXF code ranges, points merged).
enum class GroupKind { None, String, Real, Point, Int16, Int32, Int64, EName, Binary };

GroupKind group_kind(int code);

// The y code of a point group's x code (10 -> 20, 1010 -> 1020), or 0 when the code is not a point.
int point_y_code(int code);

struct Group {
    int code = 0;
    Value value;

    Group() = default;
    Group(int c, Value v) : code(c), value(std::move(v)) {}
    // The value made in place as the variant's alternative I.
    template <std::size_t I, class... Args>
    Group(int c, std::in_place_index_t<I> at, Args&&... args) : code(c), value(at, std::forward<Args>(args)...) {}

    const std::string* str() const { return std::get_if<std::string>(&value); }
    bool operator==(const Group&) const = default;
};

using GroupList = std::vector<Group>;

// The first group with this code, or null.
const Group* find_group(const GroupList& list, int code);
Group* find_group(GroupList& list, int code);

// Typed reads with a default when the group is absent or of another type.
std::string group_str(const GroupList& list, int code, const std::string& dflt = {});
double group_real(const GroupList& list, int code, double dflt = 0.0);
int group_int(const GroupList& list, int code, int dflt = 0);  // Int16 or Int32
Point3 group_point(const GroupList& list, int code, Point3 dflt = {0, 0, 0});

// Replaces the first group with this code, or appends it.
void set_group(GroupList& list, Group g);

// Removes every group with this code.
void erase_groups(GroupList& list, int code);

}  // namespace planx::db
