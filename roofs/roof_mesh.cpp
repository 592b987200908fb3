/*
 * Writes a roof as one polyface mesh by giving the host the header, the vertices, the face records
 * and the SEQEND in that order. roof_mesh_begin makes the header, roof_face makes four vertices at
 * once and queues a record in r.faces, and roof_mesh_end turns the queue into face records and
 * closes the mesh. The three share r.header and r.vertex, so they must run in this order with no
 * other entity made in between. The rest edits a parent's child list, outlines a plane and
 * intersects a line with one.
 */
#include "roofs/roof_mesh.h"

#include "core/mem.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/settings.h"
#include "drawing/calc.h"
#include "drawing/ent_read.h"
#include "drawing/props.h"
#include "drawing/xtag.h"
#include "roofs/roof_links.h"
#include "roofs/roof_xdata.h"

#include <cstring>
#include <utility>

using planx::settings;

namespace {

constexpr const char* app = xtag_default_app;

// A parent roof's handle and face code; a plane that came from no roof leaves none behind, also
// where the roof being replaced had one.
void put_parent(resbuf** list, int handle_tag, int face_tag, const std::string& handle, int face) {
    // Handle and face code go together: neither is stored without the other.
    if (handle.empty() || face == 0) {
        xtag_put(list, handle_tag, nullptr, app);
        xtag_put(list, face_tag, nullptr, app);
        return;
    }
    xtag_set_handle(list, handle_tag, handle.c_str(), app);
    xtag_set_int(list, face_tag, face, app);
}

// The record's description into the header's list, tag by tag in the stored order; tags this
// roof does not write keep what an existing header had.
void put_description(roof_record& r, resbuf** list) {
    xtag_set_string(list, ROOF_TAG_KIND, roof_kind, app);
    xtag_set_int(list, ROOF_TAG_TYPE, r.type, app);
    xtag_set_int(list, ROOF_TAG_PROJECTED, r.projected, app);
    const double pitch[6] = {r.dim(DIM_RISE),         r.dim(DIM_RUN),          r.rise(PITCH_RISE_1),
                             r.rise(PITCH_RISE_2),    r.rise(PITCH_RISE_3),    r.rise(PITCH_RISE_4)};
    xtag_put(list, ROOF_TAG_PITCH, roof_reals_group(pitch, 6), app);
    const double dims[5] = {r.dim(DIM_EAVE), r.dim(DIM_GABLE), r.dim(DIM_FASCIA), r.dim(DIM_RAFTER),
                            r.dim(DIM_WALL)};
    xtag_put(list, ROOF_TAG_DIMS, roof_reals_group(dims, 5), app);
    xtag_set_int(list, ROOF_TAG_SOFFITS, r.soffits, app);
    xtag_set_int(list, ROOF_TAG_INTERIOR, r.interior, app);
    xtag_put(list, ROOF_TAG_CORNERS, roof_points_group(r.corners.data(), 4), app);
    xtag_set_wdir(list, ROOF_TAG_NORMAL, r.normal.data(), app);
    xtag_put(list, ROOF_TAG_BASE_POINTS, roof_points_group(r.base_points.data(), r.base_points.size()), app);
    if (r.projected) {
        put_parent(list, ROOF_TAG_PARENT, ROOF_TAG_FACE, r.parent_handle, r.parent_face);
        xtag_put(list, ROOF_TAG_PARENT_PLANE, roof_points_group(r.parent_plane.data(), 4), app);
    }
    if (r.type == ROOF_PROJ_RIDGE) {
        put_parent(list, ROOF_TAG_RIDGE_PARENT, ROOF_TAG_RIDGE_FACE, r.ridge_parent_handle, r.ridge_parent_face);
        xtag_put(list, ROOF_TAG_RIDGE_PLANE, roof_points_group(r.ridge_plane.data(), 4), app);
    }
    xtag_put(list, ROOF_TAG_CHILDREN, roof_handles_group(r.children), app);
    resbuf* props = nullptr;
    props_to_xdata(&props, -1, r.props.get());
    xtag_put(list, ROOF_TAG_PROPS, props, app);
}

// Cuts the list before the roof_rdx_app group and takes everything behind it along, which fits
// because add_material puts that group last. The test looks one node ahead, as the node before the
// group holds the link to cut.
void drop_material(resbuf* xdata) {
    for (resbuf* rb = xdata; rb && rb->rbnext; rb = rb->rbnext)
        if (rb->rbnext->restype == 1001 && rb->rbnext->resval.rstring &&
            std::strcmp(rb->rbnext->resval.rstring, roof_rdx_app) == 0) {
            rb_ptr{std::exchange(rb->rbnext, nullptr)};
            return;
        }
}

// Appends an application section of its own: name, integer tag, material string. xdata must not be
// null, since the section hangs on its last node; roof_mesh_end has set two tags by then.
void add_material(resbuf* xdata, const char* material) {
    resbuf* a = safe_newrb(1001);
    a->resval.rstring = safe_strdup(roof_rdx_app);
    resbuf* t = safe_newrb(1070);
    t->resval.rint = static_cast<short>(roof_material_tag);
    resbuf* m = safe_newrb(1000);
    m->resval.rstring = safe_strdup(material);
    a->rbnext = t;
    t->rbnext = m;
    rb_last(xdata)->rbnext = a;
}

}  // namespace

int roof_mesh_begin(roof_record& r, nlist* roof_node) {
    roof_faces_clear(r);
    r.header.set_xdata(nullptr);
    int found = 0;
    // An orig_ent that can be read keeps its own layer, linetype, colour and material; roof_node
    // serves only a new header.
    bool existing = !ads_name_nil(r.orig_ent) &&
                    ent_read_polyline(r.orig_ent, r.header.r, COORD_STORED, "", &found) && found;
    if (!existing) {
        r.header.set_xdata(nullptr);
        ent_init_polyline(r.header.r);
        r.header.r.flags = 64;
        if (roof_node) {
            ent_set_text(r.header.r.h.layer, roof_node->STR3);
            ent_set_text(r.header.r.h.ltype, roof_node->STR4);
            ent_set_text(r.header.r.h.material, roof_node->STR5);
            r.header.r.h.color = roof_node->INT2;
        }
        xtag_set_string(&r.header.r.xdata, ROOF_TAG_KIND, roof_kind, app);
    }
    // The vertex takes over the header's common properties, so the header must be settled first.
    // Both flags together mark a corner vertex; roof_mesh_end leaves VTX_PFACE_FACE alone for the
    // face records.
    r.vertex.set_xdata(nullptr);
    ent_init_vertex(r.vertex.r);
    ent_copy_header(r.vertex.r.h, r.header.r.h, 0, 0);
    r.vertex.r.flags = VTX_MESH | VTX_PFACE_FACE;
    put_description(r, &r.header.r.xdata);
    // Data of other applications on the replaced roof is carried over, the ~ pattern matching
    // every name but this one. It is joined on last, after the tag edits, so that those work on
    // the program's own data.
    if (existing) {
        resbuf* others = nullptr;
        std::string pattern = std::string("~") + app;
        if (xdata_get(r.orig_ent, pattern.c_str(), &others)) rb_last(r.header.r.xdata)->rbnext = others;
    }
    // A replaced roof's header is written anew: the host gives it a name and handle of its own.
    ads_name_clear(r.header.r.h.ename);
    ent_set_text(r.header.r.h.handle, "0");
    int made = entmake_polyline(r.header.r, ENT_MAKE, COORD_STORED);
    r.header.set_xdata(nullptr);
    return made;
}

int roof_face(roof_record& r, int edge_bits, int component, int code, nlist* node, const roof_pt& a,
              const roof_pt& b, const roof_pt& c, const roof_pt& d) {
    // The vertices go to the host before the record is queued. roof_mesh_end numbers corners by
    // queue position, so a record without its four vertices would shift every face after it.
    if (!entmake_face_vertices(r.vertex.r, a.data(), b.data(), c.data(), d.data(), r.header.r.extrusion)) return 0;
    mesh_face_add(&r.faces, &r.faces_tail, &r.face_count, edge_bits, component, code, node);
    return 1;
}

int roof_face(roof_record& r, int edge_bits, int component, int code, nlist* node, const roof_pt& a,
              const roof_pt& b, const roof_pt& c) {
    return roof_face(r, edge_bits, component, code, node, a, b, c, c);
}

int roof_mesh_end(roof_record& r) {
    r.vertex.set_xdata(nullptr);
    ent_vertex& v = r.vertex.r;
    v.flags = VTX_PFACE_FACE;
    xtag_set_int(&v.xdata, ROOF_TAG_COMPONENT, 0, app);
    xtag_set_int(&v.xdata, ROOF_TAG_FACE, 0, app);
    v.point[0] = v.point[1] = v.point[2] = 0;
    int b = 1;
    int previous = -1;
    // After a refused record nothing more is made, but the loop runs on to free the rest of the
    // queue.
    int ok = 1;
    while (r.faces) {
        mesh_face* f = r.faces;
        if (ok) {
            // Properties change only with the component, and a component without a node keeps the
            // look of the one before. The old material is dropped first because v.xdata is carried
            // from face to face.
            if (f->b != previous) {
                previous = f->b;
                xtag_set_int(&v.xdata, ROOF_TAG_COMPONENT, f->b, app);
                if (auto* node = static_cast<nlist*>(f->data)) {
                    ent_set_text(v.h.layer, node->STR3);
                    ent_set_text(v.h.ltype, node->STR4);
                    v.h.color = node->INT2;
                    if (settings().materials) {
                        drop_material(v.xdata);
                        if (node->STR5 && std::strcmp(node->STR5, "BYLAYER") != 0) add_material(v.xdata, node->STR5);
                    }
                }
            }
            xtag_set_int(&v.xdata, ROOF_TAG_FACE, f->c, app);
            int* corners[4] = {&v.i71, &v.i72, &v.i73, &v.i74};
            // Vertex numbers start at 1, and a negative one hides the edge starting there. For the
            // second face b is 5, so edge bits 5 (bits 0 and 2) give -5, 6, -7, 8.
            for (int k = 0; k < 4; ++k) *corners[k] = (f->a & (1 << k)) ? -(b + k) : b + k;
            ok = entmake_vertex(v, ENT_MAKE, COORD_STORED, nullptr);
            b += 4;
        }
        r.faces = f->next;
        std::free(f);
    }
    roof_faces_clear(r);
    // The host completes a mesh only when its SEQEND arrives, so a failed roof is left unfinished
    // and not added.
    if (!ok) return 0;
    ent_seqend seq;
    ent_init_seqend(seq);
    return entmake_seqend(seq, ENT_MAKE, 0, &r.header.r.h);
}

int roof_add_child(const std::string& parent, const std::string& child) {
    ads_name e;
    if (!handle_exists(parent.c_str(), e)) return 0;
    rb_ptr whole;
    resbuf* xd = nullptr;  // inside whole
    // xd points into whole, so what is changed through it goes back with entmod_list on the whole
    // entity.
    if (!xdata_entget(e, app, slot_of(whole), &xd)) return 0;
    if (!xd) return 0;
    const rb_ptr items{xtag_take(&xd, ROOF_TAG_CHILDREN)};
    std::vector<std::string> kids = roof_handles_of(items.get());
    roof_children_prune(kids, nullptr, parent);
    kids.insert(kids.begin(), child);
    xtag_put(&xd, ROOF_TAG_CHILDREN, roof_handles_group(kids), app);
    return entmod_list(whole.get(), 1, nullptr);
}

void roof_plane_highlight(const roof_quad& p, int color) {
    // The modulo closes the outline with an edge from p[3] to p[0]. These are screen vectors, not
    // entities, so callers regenerate the entity to wipe them.
    for (int i = 0; i < 4; ++i) ads_grdraw(p[i].data(), p[(i + 1) % 4].data(), color, 0);
}

int line_plane_intersect(const roof_pt& a, const roof_pt& b, const roof_pt& p, const roof_pt& q, const roof_pt& r,
                         roof_pt& out) {
    const roof_pt* args[5] = {&a, &b, &p, &q, &r};
    // ILP takes its points by position: two on the line, then three on the plane. The result is
    // copied out of calc_result at once, and out keeps its old value on failure.
    for (int i = 0; i < 5; ++i) calc_set_arg(i, args[i]->data());
    if (!calc_call("ILP", 5, settings().verbose)) return 0;
    ads_point_set(calc_result.point, out.data());
    return 1;
}

int line_plane_intersect(const roof_pt& a, const roof_pt& b, const roof_quad& plane, roof_pt& out) {
    return line_plane_intersect(a, b, plane[0], plane[1], plane[2], out);
}
