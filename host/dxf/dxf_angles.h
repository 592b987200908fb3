// Angles: DXF files hold them in degrees, the host's lists in radians. The reader converts the
// angle groups of each kind on the way in and the writer on the way out, so that a value read
// and written back keeps its text.
#pragma once

#include "host/db/db_drawing.h"

#include <optional>
#include <span>
#include <string_view>

namespace planx::dxf {

// Whether a group of an entity kind or symbol table ("ARC", "STYLE") is an angle in degrees.
bool dxf_is_degree_group(std::string_view type, int code);
// The angle groups of a kind, to look up once for all of a record's groups.
std::span<const int> dxf_degree_codes(std::string_view type);

double dxf_radians(double degrees);
// The shortest degree value that reads back as the same radians.
double dxf_degrees(double radians);

// Some degree values share their radians with a neighbour, so that the radians alone cannot
// give back the text read: the text of such an angle is kept (under kAnglesAsRead, a run the
// writer never writes as tags) and written again while the angle holds the same radians.
inline constexpr std::string_view kAnglesAsRead = "{angles as read}";
bool dxf_degrees_shared(double degrees);
// The kept text of an angle group that still holds `radians`, or null.
const char* dxf_angle_as_read(const db::Kept& kept, int code, double radians);

// Converts every angle group of the list in place; the text of one whose radians do not give it
// back goes to `kept` when given.
void dxf_groups_to_radians(std::string_view type, db::GroupList& groups, db::Kept* kept = nullptr);
// The group's value in degrees when the file holds it so; null for any other group (written as
// it is, without a copy).
std::optional<double> dxf_file_degrees(std::string_view type, const db::Group& g);

}  // namespace planx::dxf
