/*
 * Writes a polyface mesh entity by entity through the session's templates: the POLYLINE first,
 * then four VERTEX records for each quad as it arrives, and at the end the face records, which
 * have to follow the vertices. Until then the quads wait in s.faces with their edge bits and
 * properties. A mesh must be begun before quads are put in and ended after the last one;
 * s.mesh_open tells whether one is under construction.
 */
#include "wall_engine/wall_mesh.h"

#include "core/rbuf.h"
#include "drawing/entmake.h"
#include "drawing/ucs.h"
#include "wall_engine/wall_session.h"

#include <cmath>
#include <string>

namespace {

// The POLYLINE of the mesh from the template as it stands.
int make_header(const char* wall_layer) {
    wall_session& s = *wall_current_session;
    wall_templates& t = s.templates;
    // The vertex and SEQEND layers are copied from the POLYLINE's template, so its layer has to be
    // set first.
    template_set_text(t.pline.layer, wall_layer);
    template_set_text(t.vertex.layer, t.pline.layer->resval.rstring);
    template_set_text(t.seqend.ltype, t.pline.ltype->resval.rstring);
    template_set_text(t.seqend.layer, t.pline.layer->resval.rstring);
    t.seqend.color->resval.rint = t.pline.color->resval.rint;
    if (ads_entmake(t.pline.list.get()) != RTNORM) {
        entmake_report(ENT_MAKE, "POLYLINE", wall_layer);
        return 0;
    }
    s.faces.clear();
    s.mesh_vertices = 0;
    s.mesh_layer = wall_layer ? wall_layer : "";
    s.mesh_open = true;
    return 1;
}

}  // namespace

int wall_mesh_begin(const nlist* props, const char* wall_layer) {
    wall_session& s = *wall_current_session;
    if (props) wall_template_set_props(props, s.templates.pline, 0, wall_layer);
    if (!make_header(wall_layer)) return 0;
    s.vertex_group = 0;
    return 1;
}

int wall_mesh_end(const char* wall_layer) {
    wall_session& s = *wall_current_session;
    wall_templates& t = s.templates;
    int n = 1;
    // Differs from the 0 that wall_mesh_begin sets, so the first face loads its properties; after
    // that they are loaded only when the group changes.
    int group = -1;
    for (const wall_face& f : s.faces) {
        if (f.group != group) {
            wall_template_set_props(f.props, t.face, 1, wall_layer);
            group = f.group;
        }
        // Vertex numbers start at 1, and a negative one hides the edge that begins there: for the
        // second face n is 5, and bits 5 give -5, 6, -7, 8.
        for (int i = 0; i < 4; ++i) t.face.corner[i]->resval.rint = static_cast<short>((f.bits >> i) & 1 ? -(n + i) : n + i);
        n += 4;
        if (ads_entmake(t.face.list.get()) != RTNORM) {
            entmake_report(ENT_MAKE, "VFACE", wall_layer);
            s.faces.clear();
            s.mesh_open = false;
            return 0;
        }
    }
    s.faces.clear();
    s.mesh_open = false;
    if (ads_entmake(t.seqend.list.get()) != RTNORM) {
        entmake_cancel();
        return 0;
    }
    std::string handle;
    if (!ent_handle(nullptr, handle)) return 0;
    s.handles.push_back(handle);
    return 1;
}

int wall_face_quad(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4, int bits) {
    wall_session& s = *wall_current_session;
    // 8191 quads take 32764 vertices; one more would make 32768, so it goes into a new mesh.
    if (s.mesh_vertices + 4 > wall_mesh_vertex_limit) {
        // Face records number their vertices in 16 bits: the mesh ends and another goes on.
        const std::string layer = s.mesh_layer;
        if (!wall_mesh_end(layer.c_str()) || !make_header(layer.c_str())) return 0;
    }
    resbuf* at = s.templates.vertex.p10;
    for (const ads_real* p : {p1, p2, p3, p4}) {
        if (s.worlducs) ads_point_set(p, at->resval.rpoint);
        else pt_ucs_to_wcs(p, at->resval.rpoint);
        if (ads_entmake(s.templates.vertex.list.get()) != RTNORM) {
            entmake_report(ENT_MAKE, "VERTEX", "");
            s.mesh_open = false;
            return 0;
        }
    }
    s.mesh_vertices += 4;
    s.faces.push_back({bits, s.vertex_group, s.props});
    return 1;
}

void wall_mesh_abandon() {
    wall_session& s = *wall_current_session;
    if (!s.mesh_open) return;
    s.mesh_open = false;
    entmake_cancel();
    s.faces.clear();
}
