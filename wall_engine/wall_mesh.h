// The polyface meshes of 3D walls: a mesh begun with a component's properties, faces put into it
// four mesh vertices at a time, and the face records written when it ends. A mesh whose vertices
// would pass what 16-bit face records can number is ended and a new one begun; both are listed.
#pragma once

#include "ads.h"
#include "core/nlist.h"

// The most mesh vertices one polyface can number in its face records.
inline constexpr long wall_mesh_vertex_limit = 32767;

// Makes the POLYLINE of a new mesh (the component's properties when given, the wall layer). 1 or 0.
int wall_mesh_begin(const nlist* props, const char* wall_layer);
// Writes the face records of the queued faces and the SEQEND; the mesh's handle joins the
// session's list. 1, or 0 with the mesh abandoned.
int wall_mesh_end(const char* wall_layer);
// One face of four corners (UCS) with its invisible edges (bits 1, 2, 4, 8 for the edges from
// the first to the fourth corner), in the component being drawn. 1, or 0 with the mesh abandoned.
int wall_face_quad(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4, int bits);
// Leaves a mesh under construction, if any, abandoned.
void wall_mesh_abandon();
