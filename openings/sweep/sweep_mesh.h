// The profile-sweep mesh engine: a planar profile carried along a path, cut at every path
// vertex by the mitre plane of the bend, consecutive cuts joined by bands of four-corner faces,
// the whole written as one polyface mesh (four vertices of its own per face, an invisible edge
// marked by negating the corner number that starts it). One mesh is built at a time: the
// pending faces and the vertex template are module-wide.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"
#include "drawing/ent.h"
#include "drawing/entmake.h"
#include "openings/sweep/sweep_geom.h"

// A sweep_list is an nlist. Header (first node): INT2 the flag word (bit 1 = closed), POINT the
// normal of the plane the points were drawn in. Every later node: POINT in the current UCS, REAL
// the bulge of the segment to the next point, INT1 the hide-start flag, INT2 the hide-end flag
// (both read on the path only).
inline constexpr int sweep_closed = 1;

// Appends nodes to a list in order, in constant time each: the header first, then the points.
class sweep_list_writer {
public:
    explicit sweep_list_writer(nlist** list);
    explicit sweep_list_writer(nlist_ptr& list);
    void header(int flags, const ads_point normal);
    void point(const ads_point point, double bulge, int hide_start, int hide_end);

private:
    void append(nlist* node);
    nlist** head_ = nullptr;
    nlist_ptr* owner_ = nullptr;  // the list's owner, when one holds it
    nlist* tail_;
};

// Sets the header's normal and takes every point from the ECS of that normal into the UCS.
int sweep_list_to_ucs(nlist* list, const ads_point normal);

// Appends to out a copy of list without bulges: each arc whose bulge exceeds fuzzreal_tol
// becomes chords of at most 2 pi / n, the points they add flagged with b (suppress). 0 when n is
// below 1.
int sweep_list_flatten(const nlist* list, nlist** out, int n, int b);

// Face invisible-edge mask bits: corner 1->2, 2->3, 3->4, 4->1.
enum { MESH_EDGE_12 = 1, MESH_EDGE_23 = 2, MESH_EDGE_34 = 4, MESH_EDGE_41 = 8 };

struct mesh_face_list {
    mesh_face* head = nullptr;
    mesh_face* tail = nullptr;
    int count = 0;
};

// The faces of the mesh under construction (mask in mesh_face::a).
extern mesh_face_list mesh_faces;
// The record every corner vertex is made from; set by the caller before mesh_begin and kept
// alive until mesh_end.
extern ent_vertex* mesh_vertex_template;

// Empties mesh_faces; the polyface header (flags 64) and vertex record (flags 192) take the
// source's common properties; the header is made. 1/0.
int mesh_begin(ent_polyline& pl, ent_vertex& vertex, const ent_header& source);
// One face record per pending face, then the SEQEND; mesh_faces emptied on success. The first
// refused entity gives 0 and leaves mesh_faces to the caller.
int mesh_end(ent_polyline& pl, ent_vertex& vertex);
void mesh_face_list_free(mesh_face_list& list);

// The most faces one polyface mesh holds: the host numbers its vertices in 16 bits. A sweep with
// more goes on in a further mesh with the same properties.
inline constexpr int mesh_face_limit = 32767 / 4;
// One face of the open mesh from the vertex template: its four corners (UCS) made now, its record
// pending with the invisible-edge mask. 1/0.
int mesh_add_face(const ads_point c1, const ads_point c2, const ads_point c3, const ads_point c4, int mask);
// After a failure: the open mesh abandoned (entmake_cancel), mesh_faces freed, and the meshes this
// sweep already finished in the drawing erased, so that nothing of it remains.
void mesh_abandon();

// The faces of one band between two sections: corners old i, old i+1, new i+1, new i, and the
// closing face when the old section is closed. Mask 1 with hide_start, plus 4 with hide_end.
int sweep_band_faces(const nlist* old_section, int hide_start, const nlist* new_section, int hide_end);
// The section projected along prev -> cur onto the plane o0-o1-o2; 0 after the alert.
int sweep_project_section(const nlist* section, const ads_point prev, const ads_point cur, const ads_point o0,
                          const ads_point o1, const ads_point o2, nlist** out);

// Flattens both lists with (n, b) and sweeps the profile along the path into the open mesh
// (between mesh_begin and mesh_end). 0 on a user break or a geometric failure; the caller then
// calls mesh_abandon.
int sweep_mesh(const nlist* profile, const nlist* path, int n, int b);
