// Entity builders: a typed record into the host's data list, made as a new entity (ENT_MAKE)
// or modifying the entity named in its header (ENT_MODIFY), with the corrections the host would
// otherwise refuse (colour, linetype, zero insert scale, stale handles) and the material.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"
#include "drawing/ent.h"
#include "drawing/tbl.h"

#include <cstddef>

// The header groups of a record at the front of list (-1, 0, 5, 8, 6, 60, 62); may correct the
// record's colour and linetype. 1, or 0 while a dialog is active or without a type name.
int entmake_props(ent_header& h, rb_ptr& list);

int entmake_3dface(ent_3dface& r, int mode, int coord_mode);
int entmake_arc(ent_arc& r, int mode, int coord_mode);
int entmake_attdef(ent_attdef& r, int mode, int coord_mode);
int entmake_attrib(ent_attrib& r, int mode, int coord_mode);
int entmake_circle(ent_circle& r, int mode, int coord_mode);
int entmake_dimension(ent_dimension& r, int mode, int coord_mode);
int entmake_insert(ent_insert& r, int mode, int coord_mode);
int entmake_line(ent_line& r, int mode, int coord_mode);
int entmake_point(ent_point& r, int mode, int coord_mode);
int entmake_polyline(ent_polyline& r, int mode, int coord_mode);
int entmake_shape(ent_shape& r, int mode, int coord_mode);
int entmake_solid(ent_solid& r, int mode, int coord_mode);
int entmake_text(ent_text& r, int mode, int coord_mode);
int entmake_trace(ent_trace& r, int mode, int coord_mode);
// 1 when a copy of the chain made for the host would equal it: every group is copied and no
// handle would be cleared (a link to no entity, "0", stays as it is). A record's own chain that is sent as is goes to the host lent.
int xdata_sent_as_is(const resbuf* chain);
// For a caller that lends one chain to many records (the cells of a report row): the record's
// xdata was found sent as is, and since then only values of groups other than handles changed,
// so its handles are not looked up again. The entities are exactly those of the plain builders.
int entmake_text_checked(ent_text& r, int mode, int coord_mode);
int entmake_insert_checked(ent_insert& r, int mode, int coord_mode);
// owner_extrusion: the owning POLYLINE's; null takes the world Z axis.
int entmake_vertex(ent_vertex& r, int mode, int coord_mode, const ads_point owner_extrusion);
// The SEQEND takes the owner's colour, space, linetype and layer when given; header groups only.
int entmake_seqend(ent_seqend& r, int mode, int unused, const ent_header* owner);

// Opens a block definition from a block-table record; closes it (name: the block's, as the host
// gave it, when a buffer is given).
int entmake_block(const tbl_block& b, int mode, int coord_mode);
int entmake_endblk(char* name, std::size_t size);
// Abandons a complex entity or block definition under construction.
int entmake_cancel();

// The builder of the record's kind; VIEWPORT gives 1 and writes nothing; kinds without a
// builder report and give 0.
int entmake_any(ent_any& any, int mode, int coord_mode);

// Four vertices from a template, one per corner (the third twice without a fourth).
int entmake_face_vertices(ent_vertex& tmpl, const ads_point c1, const ads_point c2, const ads_point c3,
                          const ads_point c4, const ads_point extrusion);

// A mesh face list kept by the caller: head, tail and count.
struct mesh_face {
    int a, b, c;
    void* data;
    mesh_face* next;
};
void mesh_face_add(mesh_face** head, mesh_face** tail, int* count, int a, int b, int c, void* data);

// An invisible POINT at the origin, marking where a host command's new entities begin.
int entmake_marker_point(ads_name out);

// Raw data lists: stale handles replaced, then made or modified. entmod_list unlocks a locked
// layer for the change when unlock is set; otherwise each locked layer is reported once per list.
int entmake_list(resbuf* list);
int entmod_list(resbuf* list, int unlock, nlist** reported);
// entmod_list for a list whose handles the caller has made good already.
int entmod_list_checked(resbuf* list, int unlock, nlist** reported);
// Every 1005 handle of the chain that no longer resolves becomes "0".
void xdata_clear_stale_handles(resbuf* chain);
void entmake_report(int mode, const char* type, const char* layer);
