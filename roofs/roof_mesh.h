// The roof entity: one polyface mesh whose header carries the roof's description as the
// program's extended data, four vertices per face, one face record per face tagged with its
// component and face code, and the SEQEND. The header is written first, the shape builders add
// faces, the end writes the face records; and the small services the roof code shares: the
// child list of a parent roof, a plane drawn on the screen, a line meeting a plane.
#pragma once

#include "roofs/roof_record.h"

// The header made (the replaced roof's header reused when orig_ent names one); 1, or 0 when
// the host refuses it. The face list starts empty.
int roof_mesh_begin(roof_record& r, nlist* roof_node);
// One face: its four vertices made now (UCS corners; a triangle repeats its third), its record
// pending in the face list. 0 when a vertex is refused.
int roof_face(roof_record& r, int edge_bits, int component, int code, nlist* node, const roof_pt& a,
              const roof_pt& b, const roof_pt& c, const roof_pt& d);
int roof_face(roof_record& r, int edge_bits, int component, int code, nlist* node, const roof_pt& a,
              const roof_pt& b, const roof_pt& c);
// The face records and the SEQEND; 1/0.
int roof_mesh_end(roof_record& r);

// The new child's handle first in the parent's child list (stale ones dropped); 1/0.
int roof_add_child(const std::string& parent, const std::string& child);
void roof_plane_highlight(const roof_quad& plane, int color);
// The line through a and b meeting the plane through p, q and r; 1 with out, else 0.
int line_plane_intersect(const roof_pt& a, const roof_pt& b, const roof_pt& p, const roof_pt& q, const roof_pt& r,
                         roof_pt& out);
// The same with the plane of the first three points of a quad.
int line_plane_intersect(const roof_pt& a, const roof_pt& b, const roof_quad& plane, roof_pt& out);
