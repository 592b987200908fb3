/*
 * Describes each entity record as constant tables and answers lookups on them. A type code indexes
 * the kind table, whose entry gives the record's size, where its extended data sits and a list of
 * fields; each field gives a group code, a storage form, a byte offset and a default. Callers add
 * that offset to raw record storage, so the kind and the record passed together must match. The
 * tables are never written, and the pointers handed out to them stay valid for the whole run. The
 * storage of a POLYLINE or VERTEX point also depends on flags in the record, so those must be
 * filled before it is asked for.
 */
#include "drawing/ent_kinds.h"

namespace {

// The cast keeps table entries small and limits a record's offsets to 65535. The large text fields
// count towards that: the three values of an ATTDEF alone take 3 * 2048 = 6144 bytes.
#define OFF(T, m) static_cast<std::uint16_t>(offsetof(T, m))
// The size is that of the member array, terminator included: 256 for a name, 2048 for a value.
// Changing the array type in the record therefore changes the limit here with it.
#define TXT(T, c, m, d) {c, fk::text, space::none, OFF(T, m), sizeof(T::m), {0, 0, 0}, d}
#define PT(T, c, m, sp) {c, fk::point, space::sp, OFF(T, m), 0, {0, 0, 0}, nullptr}
// For directions, offsets and other points with a default of their own; their space is none, so
// they are marked as not converted.
#define PTD(T, c, m, x, y, z) {c, fk::point, space::none, OFF(T, m), 0, {x, y, z}, nullptr}
// The default is the Z axis, not zero, because an extrusion is a direction and a zero vector gives
// none.
#define EXTR(T) PTD(T, 210, extrusion, 0, 0, 1)
#define DBL(T, c, m, d) {c, fk::real, space::none, OFF(T, m), 0, {d, 0, 0}, nullptr}
#define I16(T, c, m, d) {c, fk::int16, space::none, OFF(T, m), 0, {d, 0, 0}, nullptr}
#define ENAME(T, c, m) {c, fk::ename, space::none, OFF(T, m), 0, {0, 0, 0}, nullptr}
// A list has no default value to state; the kind tells how its items are built, and the offset is
// that of the list's head pointer.
#define PART(T, c, kind, m) {c, kind, space::none, OFF(T, m), 0, {0, 0, 0}, nullptr}

const kind_field face_f[] = {PT(ent_3dface, 10, p1, wcs), PT(ent_3dface, 11, p2, wcs), PT(ent_3dface, 12, p3, wcs),
                             PT(ent_3dface, 13, p4, wcs), I16(ent_3dface, 70, edge_flags, 0)};
// Both groups name the same member, so pieces coded 1 and 3 go into one list, and each chunk keeps
// its own code to tell them apart. The table serves 3DSOLID, BODY and REGION, which are one
// struct.
const kind_field solid3d_f[] = {PART(ent_3dsolid, 1, fk::chunks, chunks), PART(ent_3dsolid, 3, fk::chunks, chunks),
                                I16(ent_3dsolid, 70, version, 0)};
const kind_field arc_f[] = {PT(ent_arc, 10, center, ecs), DBL(ent_arc, 39, thickness, 0), DBL(ent_arc, 40, radius, 1),
                            DBL(ent_arc, 50, start_angle, 0), DBL(ent_arc, 51, end_angle, 1), EXTR(ent_arc)};
const kind_field attdef_f[] = {
    TXT(ent_attdef, 1, value, ""),        TXT(ent_attdef, 2, tag, ""),      TXT(ent_attdef, 3, prompt, ""),
    TXT(ent_attdef, 7, style, "STANDARD"), PT(ent_attdef, 10, p10, ecs),     PT(ent_attdef, 11, p11, ecs),
    DBL(ent_attdef, 39, thickness, 0),    DBL(ent_attdef, 40, height, 1),   DBL(ent_attdef, 41, width, 1),
    DBL(ent_attdef, 50, rotation, 0),     DBL(ent_attdef, 51, oblique, 0),  I16(ent_attdef, 70, att_flags, 0),
    I16(ent_attdef, 71, gen_flags, 0),    I16(ent_attdef, 72, hjust, 0),    I16(ent_attdef, 73, field_len, 0),
    I16(ent_attdef, 74, vjust, 0),        EXTR(ent_attdef)};
const kind_field attrib_f[] = {
    TXT(ent_attrib, 1, value, ""),        TXT(ent_attrib, 2, tag, ""),      TXT(ent_attrib, 7, style, "STANDARD"),
    PT(ent_attrib, 10, p10, ecs),         PT(ent_attrib, 11, p11, ecs),     DBL(ent_attrib, 39, thickness, 0),
    DBL(ent_attrib, 40, height, 1),       DBL(ent_attrib, 41, width, 1),    DBL(ent_attrib, 50, rotation, 0),
    DBL(ent_attrib, 51, oblique, 0),      I16(ent_attrib, 70, att_flags, 0), I16(ent_attrib, 71, gen_flags, 0),
    I16(ent_attrib, 72, hjust, 0),        I16(ent_attrib, 73, field_len, 0), I16(ent_attrib, 74, vjust, 0),
    EXTR(ent_attrib)};
const kind_field circle_f[] = {PT(ent_circle, 10, center, ecs), DBL(ent_circle, 39, thickness, 0),
                               DBL(ent_circle, 40, radius, 1), EXTR(ent_circle)};
// The points differ in storage within one entity: 11, 12 and 16 are in the ECS, while 10, 13, 14
// and 15 are in WCS. Converting them all alike would misplace some as soon as the extrusion is not
// the WCS Z axis.
const kind_field dim_f[] = {
    TXT(ent_dimension, 1, text, ""),   TXT(ent_dimension, 2, block, ""), TXT(ent_dimension, 3, dimstyle, "*UNNAMED"),
    PT(ent_dimension, 10, p10, wcs),   PT(ent_dimension, 11, p11, ecs),  PT(ent_dimension, 12, p12, ecs),
    PT(ent_dimension, 13, p13, wcs),   PT(ent_dimension, 14, p14, wcs),  PT(ent_dimension, 15, p15, wcs),
    PT(ent_dimension, 16, p16, ecs),   DBL(ent_dimension, 40, leader_len, 1), DBL(ent_dimension, 50, a50, 0),
    DBL(ent_dimension, 51, a51, 0),    DBL(ent_dimension, 52, a52, 0),   DBL(ent_dimension, 53, a53, 0),
    I16(ent_dimension, 70, dim_type, 0), EXTR(ent_dimension)};
// The end of the major axis is relative to the centre, so it is a vector; treating it as a
// position would add the origin's shift to it.
const kind_field ellipse_f[] = {PT(ent_ellipse, 10, center, none), PT(ent_ellipse, 11, major_end, none),
                                DBL(ent_ellipse, 40, ratio, 0), DBL(ent_ellipse, 41, start_param, 0),
                                DBL(ent_ellipse, 42, end_param, 0)};
const kind_field insert_f[] = {
    TXT(ent_insert, 2, block, ""),        PT(ent_insert, 10, point, ecs),      DBL(ent_insert, 41, xscale, 1),
    DBL(ent_insert, 42, yscale, 1),       DBL(ent_insert, 43, zscale, 1),      DBL(ent_insert, 44, col_spacing, 0),
    DBL(ent_insert, 45, row_spacing, 0),  DBL(ent_insert, 50, rotation, 0),    I16(ent_insert, 66, attribs_follow, 0),
    I16(ent_insert, 70, columns, 0),      I16(ent_insert, 71, rows, 0),        EXTR(ent_insert)};
// Group 10 repeats, one chain item for each vertex, so it is a list and not a point field. Group
// 211 defaults to the X axis, again because a direction cannot be zero.
const kind_field leader_f[] = {
    TXT(ent_leader, 3, dimstyle, "*UNNAMED"), PART(ent_leader, 10, fk::rb_chain, vertices),
    DBL(ent_leader, 40, text_height, 0),      DBL(ent_leader, 41, text_width, 0),
    I16(ent_leader, 71, arrowhead, 1),        I16(ent_leader, 72, path_type, 0),
    I16(ent_leader, 73, creation, 0),         I16(ent_leader, 74, hook_dir, 0),
    I16(ent_leader, 75, hook_line, 0),        I16(ent_leader, 76, vertex_count, 0),
    I16(ent_leader, 77, color77, 0),          EXTR(ent_leader),
    PTD(ent_leader, 211, horiz_dir, 1, 0, 0), PTD(ent_leader, 212, offset, 0, 0, 0),
    ENAME(ent_leader, 340, annotation)};
const kind_field line_f[] = {PT(ent_line, 10, start, wcs), PT(ent_line, 11, end, wcs), DBL(ent_line, 39, thickness, 0),
                             EXTR(ent_line)};
// Group 41 has the offset of the vertex list, not of a member of its own: its values hang on the
// vertex begun by the latest 10, so the order of the groups carries meaning.
const kind_field mline_f[] = {TXT(ent_mline, 2, style, "STANDARD"), PART(ent_mline, 10, fk::ml_vertex, vertices),
                              DBL(ent_mline, 40, scale, 1), PART(ent_mline, 41, fk::ml_param, vertices)};
const kind_field mtext_f[] = {
    PART(ent_mtext, 1, fk::chunks, chunks), PART(ent_mtext, 3, fk::chunks, chunks),
    TXT(ent_mtext, -9999, style, "STANDARD"),  // no group: the reader leaves it
    PT(ent_mtext, 10, point, none),         DBL(ent_mtext, 40, height, 1), DBL(ent_mtext, 41, rect_width, 1),
    DBL(ent_mtext, 50, rotation, 0),        I16(ent_mtext, 71, attachment, 1), I16(ent_mtext, 72, direction, 1)};
const kind_field point_f[] = {PT(ent_point, 10, point, wcs), DBL(ent_point, 39, thickness, 0),
                              DBL(ent_point, 50, xangle, 0), EXTR(ent_point)};
const kind_field pline_f[] = {
    PT(ent_polyline, 10, point, pline),       DBL(ent_polyline, 39, thickness, 0),
    DBL(ent_polyline, 40, start_width, 0),    DBL(ent_polyline, 41, end_width, 0),
    I16(ent_polyline, 66, vertices_follow, 1), I16(ent_polyline, 70, flags, 0),
    I16(ent_polyline, 71, m_count, 0),        I16(ent_polyline, 72, n_count, 0),
    I16(ent_polyline, 73, m_density, 0),      I16(ent_polyline, 74, n_density, 0),
    I16(ent_polyline, 75, smooth_type, 0),    EXTR(ent_polyline)};
// Shared by RAY and XLINE, which are one struct.
const kind_field ray_f[] = {PT(ent_ray, 10, point, none), PTD(ent_ray, 11, direction, 0, 0, 1)};
const kind_field seqend_f[] = {ENAME(ent_seqend, -2, owner)};
const kind_field shape_f[] = {TXT(ent_shape, 2, name, ""),     PT(ent_shape, 10, point, ecs),
                              DBL(ent_shape, 39, thickness, 0), DBL(ent_shape, 40, size, 0),
                              DBL(ent_shape, 41, xscale, 1),    DBL(ent_shape, 50, rotation, 0),
                              DBL(ent_shape, 51, oblique, 0),   EXTR(ent_shape)};
const kind_field solid_f[] = {PT(ent_solid, 10, p1, ecs), PT(ent_solid, 11, p2, ecs), PT(ent_solid, 12, p3, ecs),
                              PT(ent_solid, 13, p4, ecs), DBL(ent_solid, 39, thickness, 0), EXTR(ent_solid)};
// Groups 10, 11 and 40 repeat and become three separate chains, while the tangents 12 and 13 occur
// once and are plain points.
const kind_field spline_f[] = {
    PART(ent_spline, 10, fk::rb_chain, control), PART(ent_spline, 11, fk::rb_chain, fit),
    PTD(ent_spline, 12, start_tangent, 0, 0, 0), PTD(ent_spline, 13, end_tangent, 0, 0, 0),
    PART(ent_spline, 40, fk::rb_chain, knots),   DBL(ent_spline, 42, knot_tol, 0),
    I16(ent_spline, 70, flags, 0),               I16(ent_spline, 71, degree, 0),
    I16(ent_spline, 72, knot_count, 0),          I16(ent_spline, 73, control_count, 0),
    I16(ent_spline, 74, fit_count, 0)};
// The vertical justification is group 73 here but 74 in ATTDEF and ATTRIB, where 73 is the field
// length. Rows cannot be copied between these tables unchecked.
const kind_field text_f[] = {
    TXT(ent_text, 1, value, ""),       TXT(ent_text, 7, style, "STANDARD"), PT(ent_text, 10, p10, ecs),
    PT(ent_text, 11, p11, ecs),        DBL(ent_text, 39, thickness, 0),     DBL(ent_text, 40, height, 1),
    DBL(ent_text, 41, width, 1),       DBL(ent_text, 50, rotation, 0),      DBL(ent_text, 51, oblique, 0),
    I16(ent_text, 71, gen_flags, 0),   I16(ent_text, 72, hjust, 0),         I16(ent_text, 73, vjust, 0),
    EXTR(ent_text)};
const kind_field tolerance_f[] = {TXT(ent_tolerance, 1, text, ""), TXT(ent_tolerance, 3, dimstyle, "STANDARD"),
                                  PT(ent_tolerance, 10, point, none), DBL(ent_tolerance, 50, angle, 0)};
// The point's space is settled by group 70 of the same record, see point_space.
const kind_field vertex_f[] = {PT(ent_vertex, 10, point, vertex), DBL(ent_vertex, 40, start_width, 0),
                               DBL(ent_vertex, 41, end_width, 0),  DBL(ent_vertex, 42, bulge, 0),
                               DBL(ent_vertex, 50, tangent, 0),    I16(ent_vertex, 70, flags, 0),
                               I16(ent_vertex, 71, i71, 0),        I16(ent_vertex, 72, i72, 0),
                               I16(ent_vertex, 73, i73, 0),        I16(ent_vertex, 74, i74, 0)};
const kind_field viewport_f[] = {PT(ent_viewport, 10, center, wcs), DBL(ent_viewport, 40, width, 0),
                                 DBL(ent_viewport, 41, height, 0),  I16(ent_viewport, 68, status, 0),
                                 I16(ent_viewport, 69, id, 0)};

// The last argument is the bare name of a material_rule value. The record type must have a member
// called xdata, or the entry does not compile.
#define KIND(code, type, T, fields, b, u, m) {code, type, sizeof(T), fields, OFF(T, xdata), b, u, material_rule::m}
// An array cannot have zero elements, so a kind with only header and extended data takes an empty
// span.
#define NOFIELDS std::span<const kind_field>()

// The order must be that of ent_type_code, since the code is turned straight into an index. Each
// kind that takes the UCS Z axis as extrusion has a 210 field to receive it; LEADER has the field
// but does not take the axis.
const ent_kind kinds[] = {
    KIND(ET_3DFACE, "3DFACE", ent_3dface, face_f, true, false, exactly_one),
    KIND(ET_3DSOLID, "3DSOLID", ent_3dsolid, solid3d_f, false, false, never),
    KIND(ET_ARC, "ARC", ent_arc, arc_f, true, true, on),
    KIND(ET_ATTDEF, "ATTDEF", ent_attdef, attdef_f, true, true, never),
    KIND(ET_ATTRIB, "ATTRIB", ent_attrib, attrib_f, true, true, never),
    KIND(ET_BODY, "BODY", ent_body, solid3d_f, false, false, never),
    KIND(ET_CIRCLE, "CIRCLE", ent_circle, circle_f, true, true, on),
    KIND(ET_DIMENSION, "DIMENSION", ent_dimension, dim_f, true, true, never),
    KIND(ET_ELLIPSE, "ELLIPSE", ent_ellipse, ellipse_f, false, false, never),
    KIND(ET_INSERT, "INSERT", ent_insert, insert_f, true, true, on),
    KIND(ET_LEADER, "LEADER", ent_leader, leader_f, false, false, never),
    KIND(ET_LINE, "LINE", ent_line, line_f, true, true, on),
    KIND(ET_MLINE, "MLINE", ent_mline, mline_f, false, false, never),
    KIND(ET_MTEXT, "MTEXT", ent_mtext, mtext_f, false, false, never),
    KIND(ET_POINT, "POINT", ent_point, point_f, true, true, never),
    KIND(ET_POLYLINE, "POLYLINE", ent_polyline, pline_f, true, true, on),
    KIND(ET_RAY, "RAY", ent_ray, ray_f, false, false, never),
    KIND(ET_REGION, "REGION", ent_region, solid3d_f, false, false, never),
    KIND(ET_SEQEND, "SEQEND", ent_seqend, seqend_f, true, false, never),
    KIND(ET_SHAPE, "SHAPE", ent_shape, shape_f, true, true, on),
    KIND(ET_SOLID, "SOLID", ent_solid, solid_f, true, true, on),
    KIND(ET_SPLINE, "SPLINE", ent_spline, spline_f, false, false, never),
    KIND(ET_TEXT, "TEXT", ent_text, text_f, true, true, never),
    KIND(ET_TOLERANCE, "TOLERANCE", ent_tolerance, tolerance_f, false, false, never),
    KIND(ET_TRACE, "TRACE", ent_trace, solid_f, true, true, on),
    KIND(ET_VERTEX, "VERTEX", ent_vertex, vertex_f, true, false, never),
    KIND(ET_VIEWPORT, "VIEWPORT", ent_viewport, viewport_f, false, false, never),
    KIND(ET_XLINE, "XLINE", ent_xline, ray_f, false, false, never),
    KIND(ET_ENDBLK, "ENDBLK", ent_endblk, NOFIELDS, false, false, never),
};
// Catches an entry missing or added at one place only: 128 - 100 + 1 = 29. It checks the count,
// not the order, so two swapped entries would still pass.
static_assert(std::size(kinds) == ET_ENDBLK - ET_3DFACE + 1);

}  // namespace

const ent_kind* ent_kind_of(int code) {
    // The test must come before the indexing, which has no check of its own.
    if (code < ET_3DFACE || code > ET_ENDBLK) return nullptr;
    // ET_LINE is 111, so it takes index 11, the LINE entry.
    return &kinds[code - ET_3DFACE];
}

const kind_field* kind_field_of(const ent_kind& k, int code) {
    // Searches in table order and returns the first match. Only the kind's own groups are listed,
    // so a header group such as 8 or 62 gives null.
    for (const auto& f : k.fields)
        if (f.code == code) return &f;
    return nullptr;
}

// Returns a pointer to the first of the three reals inside the record itself, so writing through
// it changes the record, and it is good only as long as that storage is.
ads_real* kind_extrusion(const ent_kind& k, void* rec) {
    const kind_field* f = kind_field_of(k, 210);
    return f ? field_ptr<ads_real>(rec, *f) : nullptr;
}

space point_space(const ent_kind& k, const kind_field& f, void* rec) {
    const kind_field* flags = kind_field_of(k, 70);
    // Reading an int is right because group 70 is an int16 field in each table that has it. Kinds
    // without it count as having no flags set.
    int v = flags ? *field_ptr<int>(rec, *flags) : 0;
    switch (f.sp) {
    // Flags 9 contain 8, so the point is in WCS; flags 1 contain neither 8 nor 16, so it is in the
    // polyline's own ECS.
    case space::pline: return (v & (8 | 16)) ? space::wcs : space::ecs;
    // A 2D vertex stays space::vertex because its record has no extrusion; the caller must take
    // the ECS from the owning polyline. Flags 192 (128 + 64) give WCS, flags 16 do not.
    case space::vertex: return (v & (VTX_3DPOLY | VTX_MESH | VTX_PFACE_FACE)) ? space::wcs : space::vertex;
    // The other spaces do not depend on flags; none also comes back unchanged, so a caller must be
    // ready for it.
    default: return f.sp;
    }
}
