// The behaviour table of the entity kinds: one entry per kind, which each entity holds and
// every command, selection and ads_xformss reads instead of comparing kind names.
//
// The data slots are here: for the kinds of the program's model the groups each lists, which it
// needs, their defaults and the order in which ads_entget hands them out; for every kind how its
// geometry is carried by a transform (each group's role, or the kind's own rules, or refused),
// and what a mirror must put right. The code slots live with the layer that needs them, each a
// switch over every `Kind` with no default, so that the compiler asks for a new kind's case in
// each: the shape for picks, windows, extents and snaps (select/sel_shape), curve access for
// trimming and boundaries (select/sel_curves) and EXPLODE (commands/cmd_explode). The rules of
// the kinds kept as read whose geometry is modelled are in select/sel_kept.
#pragma once

#include "host/db/db_group.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace planx::db {

enum class Kind : std::uint8_t {
    Line, Point, Circle, Arc, Text, Shape, Attdef, Attrib, Insert, Polyline, Vertex, Seqend, Solid, Trace,
    Face, Dimension, Viewport, Ellipse, Mtext, Ray, Xline, Spline, Leader, Mline, Tolerance, Acis,
    Hatch, Image, Mesh, Mleader, Underlay, Helix,
    Other,  // a kind the database keeps as read and nothing more
};

// What a transform does with one group of a kind.
enum class Role : std::uint8_t {
    WcsPoint,   // a point in world coordinates
    EcsPoint,   // a point in the entity system
    Vector,     // a world direction with its length
    Unit,       // a world direction of length 1
    Normal,     // the extrusion (group 210)
    Length,     // multiplied by the scale
    Angle,      // an angle in the entity system
    Elevation,  // a 2D polyline's (0, 0, elevation)
};

struct GroupRole {
    int code;
    Role role;
};

// How a transform carries the kind.
enum class Carry : std::uint8_t {
    Roles,     // its groups by their roles (a dimension's own block and an insert's attributes along)
    Polyline,  // header and vertices by the polyline's flavour (polyline_roles, vertex_roles)
    Kept,      // the tags kept as read, walked by the kind's own rules (select/sel_kept)
    Nothing,   // no geometry of its own (SEQEND)
    Refused,   // kept as read only: a command that would change its geometry refuses it
};

// What a mirror must put right so that the kind keeps its shape.
enum class MirrorRule : std::uint8_t {
    None,
    SwapAngles,     // an arc: start and end trade places
    TextFlags,      // text: drawn upside down (generation flag 4)
    NegateYScale,   // an insert: its Y scale changes sign
    NegateBulge,    // a vertex: its bulge changes sign
    EllipseParams,  // an ellipse: its parameters run the other way
};

enum class Presence {
    Required,  // refused without it (errno 47)
    Always,    // listed, with the default when not given
    WhenSet,   // listed only when given and not the default
    IfGiven,   // listed as given, whatever the value (repeated groups such as control points)
};

struct KindGroup {
    int code;
    Presence presence;
    Value dflt;
};

struct KindRow {
    std::string_view type;
    std::span<const KindGroup> groups;
    std::span<const int> name_codes;  // groups naming a table entry or tag: upper case for the program
    Kind kind = Kind::Other;
    Carry carry = Carry::Refused;
    std::span<const GroupRole> roles;  // Carry::Roles
    MirrorRule mirror = MirrorRule::None;
    bool text = false;  // text that MIRROR keeps readable: only its place is mirrored
};

// The kind's row when the program's model holds the kind, or null (HATCH, LWPOLYLINE, ...).
const KindRow* kind_row(std::string_view type);

// The table entry of any entity kind: the program's, a kind kept as read whose geometry is modelled
// (HATCH, IMAGE, WIPEOUT, MESH, MULTILEADER, underlays, HELIX), or the entry of a kind kept as read only.
// A program kind kept as read whole (a damaged entity read in recover mode) is read only.
const KindRow& entity_row(std::string_view type, bool foreign = false);

// An entry entity_row gives as a small number (1 up), and back: a record notes its row in two
// bytes rather than a pointer's eight.
std::uint16_t entity_row_number(const KindRow& row);
const KindRow& entity_row_numbered(std::uint16_t number);

// The roles of a polyline's header and vertices: a 2D polyline's are in its entity system, a 3D
// polyline's and a mesh's vertices in the world (their headers have none).
std::span<const GroupRole> polyline_roles(bool flat);
std::span<const GroupRole> vertex_roles(bool flat);

// The groups every entity has before its kind's: 67, 8, 6, 62, 48, 60, in this order.
std::span<const KindGroup> common_groups();
bool is_common_code(int code);

// Puts the groups of an entity of this kind in the stored form: common groups first, then the
// kind's in its order (defaults filled in, defaults of WhenSet groups dropped), then any other
// groups as given. `layer` is used when 8 is missing. Returns 0 or the errno of a missing group.
int normalize_groups(const KindRow& row, const GroupList& in, const std::string& layer, GroupList& out);
// The same, taking the groups out of `in`.
int normalize_groups(const KindRow& row, GroupList&& in, const std::string& layer, GroupList& out);
// The same over a part of a list (the groups before its -3), taking the groups out of it.
int normalize_groups(const KindRow& row, std::span<Group> in, const std::string& layer, GroupList& out);

// What normalize_groups does with a list of these codes, whatever their values: each step puts
// one given group (Move), one WhenSet group unless it holds its default, a default, the layer
// when 8 is missing, or a face record's origin. False when a required code is missing or the
// kind's form hangs on more than its codes (SOLID, TRACE, 3DFACE: a fourth corner is made).
struct StoredStep {
    enum class Op : std::uint8_t { Move, WhenSet, Default, Layer, Origin };
    Op op;
    std::uint32_t from;   // Move and WhenSet: the given group's place
    const KindGroup* kg;  // WhenSet and Default
};
bool stored_steps(const KindRow& row, bool face_record, std::span<const int> codes, std::vector<StoredStep>& out);

// True when the groups are already in the stored form normalize_groups gives (it would give them back).
bool groups_normalized(const KindRow& row, const GroupList& in);

// True when the code names something the program sees upper case (8, 6 and the kind's name codes).
bool is_name_code(const KindRow* row, int code);

}  // namespace planx::db
