// Entity readers: the host's data list of an entity into a typed record, with the points in the
// convention the caller asks for; single-field readers and two polyline walkers.
#pragma once

#include "drawing/ent.h"

// The entity's data list; app null: no extended data, "": _NRV_PLANX, else that name ("*" all).
// 1 with the caller's list, or 0 after reporting -1001.
int ent_get_list(const ads_name ename, const char* app, resbuf** out);
// Fills the header from a data list. -1 to go on reading, 1 (found 0) or 0 for another kind.
int ent_parse_header(const resbuf* list, ent_header& h, const char* type, int* found);

// Typed readers: 1 when read, 1 with found 0 for another kind (0 without found), 0 on failure.
int ent_read_3dface(const ads_name e, ent_3dface& r, int coord_mode, const char* app, int* found);
int ent_read_3dsolid(const ads_name e, ent_3dsolid& r, int coord_mode, const char* app, int* found);
int ent_read_arc(const ads_name e, ent_arc& r, int coord_mode, const char* app, int* found);
int ent_read_attdef(const ads_name e, ent_attdef& r, int coord_mode, const char* app, int* found);
int ent_read_attrib(const ads_name e, ent_attrib& r, int coord_mode, const char* app, int* found);
int ent_read_body(const ads_name e, ent_body& r, int coord_mode, const char* app, int* found);
int ent_read_circle(const ads_name e, ent_circle& r, int coord_mode, const char* app, int* found);
int ent_read_dimension(const ads_name e, ent_dimension& r, int coord_mode, const char* app, int* found);
int ent_read_ellipse(const ads_name e, ent_ellipse& r, int coord_mode, const char* app, int* found);
int ent_read_insert(const ads_name e, ent_insert& r, int coord_mode, const char* app, int* found);
int ent_read_leader(const ads_name e, ent_leader& r, int coord_mode, const char* app, int* found);
int ent_read_line(const ads_name e, ent_line& r, int coord_mode, const char* app, int* found);
int ent_read_mline(const ads_name e, ent_mline& r, int coord_mode, const char* app, int* found);
int ent_read_mtext(const ads_name e, ent_mtext& r, int coord_mode, const char* app, int* found);
int ent_read_point(const ads_name e, ent_point& r, int coord_mode, const char* app, int* found);
int ent_read_polyline(const ads_name e, ent_polyline& r, int coord_mode, const char* app, int* found);
int ent_read_ray(const ads_name e, ent_ray& r, int coord_mode, const char* app, int* found);
int ent_read_region(const ads_name e, ent_region& r, int coord_mode, const char* app, int* found);
int ent_read_seqend(const ads_name e, ent_seqend& r, int coord_mode, const char* app, int* found);
int ent_read_shape(const ads_name e, ent_shape& r, int coord_mode, const char* app, int* found);
int ent_read_solid(const ads_name e, ent_solid& r, int coord_mode, const char* app, int* found);
int ent_read_spline(const ads_name e, ent_spline& r, int coord_mode, const char* app, int* found);
int ent_read_text(const ads_name e, ent_text& r, int coord_mode, const char* app, int* found);
int ent_read_tolerance(const ads_name e, ent_tolerance& r, int coord_mode, const char* app, int* found);
int ent_read_trace(const ads_name e, ent_trace& r, int coord_mode, const char* app, int* found);
// owner_extrusion: the extrusion of the owning POLYLINE, or null.
int ent_read_vertex(const ads_name e, ent_vertex& r, int coord_mode, const char* app, int* found,
                    const ads_point owner_extrusion);
int ent_read_viewport(const ads_name e, ent_viewport& r, int coord_mode, const char* app, int* found);
int ent_read_xline(const ads_name e, ent_xline& r, int coord_mode, const char* app, int* found);

// Any kind: the type code set and the record read in place; ENDBLK gives code 128 unread.
int ent_read_any(const ads_name e, ent_any& any, int coord_mode, const char* app);
// The same from a data list already read as ent_read_any reads it (null: the read failed); the
// list is taken and released.
int ent_read_any_list(resbuf* list, ent_any& any, int coord_mode);

// A line or an insert from a data list already read (as ent_get_list gives it), as the typed
// readers read it; the list is taken and released.
int ent_read_line_list(resbuf* list, ent_line& r, int coord_mode, int* found);
int ent_read_insert_list(resbuf* list, ent_insert& r, int coord_mode, int* found);

int ent_get_type(const ads_name e, char* out, std::size_t size);
int ent_get_layer(const ads_name e, char* out, std::size_t size);
template <std::size_t N>
int ent_get_type(const ads_name e, char (&out)[N]) {
    return ent_get_type(e, out, N);
}
template <std::size_t N>
int ent_get_layer(const ads_name e, char (&out)[N]) {
    return ent_get_layer(e, out, N);
}
int ent_get_thickness(const ads_name e, double* out);
void ent_get_extrusion(const ads_name e, ads_point out);
int ent_read_header(const ads_name e, ent_header& h);

// The corners of a polyface face record (corner 4 = corner 3 for a three-cornered face), with
// the polyline read into pline. 1 or 0.
int pface_face_points(const ent_vertex& face, ads_point c1, ads_point c2, ads_point c3, ads_point c4,
                      ent_polyline& pline);
// 1 when a vertex of the polyline has a bulge.
int pline_has_bulge(const ads_name pline);
