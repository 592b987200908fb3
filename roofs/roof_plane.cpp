/*
 * Lets the user point at a plane and confirm it. roof_pick_plane takes a pick, read_pick works out
 * what it is and its four points, and the plane is outlined on the screen while the question is
 * asked. For a roof face the user may go on to roof_face_cycle, which steps through the mesh with
 * roof_next_face and a cursor that moves along the face records. The caller's points, handle and
 * face code are written only once a face is accepted.
 */
#include "roofs/roof_plane.h"

#include "app/pick.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/xtag.h"
#include "roofs/roof_mesh.h"
#include "roofs/roof_read.h"

#include <cstring>

namespace {

using vertex_rec = owned_rec<ent_vertex, ent_init_vertex>;

constexpr int highlight_color = 6;

void quad_from(roof_quad& q, ads_point c[4]) {
    for (int i = 0; i < 4; ++i) ads_point_set(c[i], q[i].data());
}

// A face record's component and face code (-1 when it carries none).
void face_tags(const ent_vertex& v, int& component, int& code) {
    // A component of -1 is how read_pick and roof_next_face recognize a face that belongs to no
    // roof component; the face code is looked up only when a component was found.
    component = -1;
    code = 0;
    if (!v.xdata) return;
    if (xtag_get_int(v.xdata, ROOF_TAG_COMPONENT, &component, 0)) xtag_get_int(v.xdata, ROOF_TAG_FACE, &code, 0);
}

const char* component_name(int component) {
    switch (component) {
    case ROOF_FASCIA: return "fascia";
    case ROOF_SOFFIT: return "soffit";
    case ROOF_INTERIOR: return "interior";
    default: return "exterior";
    }
}

// What was picked: its plane and what the user is told it is.
struct picked {
    roof_quad points{};
    std::string label;
    // roof_handle and face_code are filled only when this is true; walls, 3DFACEs and other meshes
    // give just points and a label.
    bool roof_face = false;
    std::string roof_handle;
    int face_code = 0;
    ads_name shown = {0, 0};  // the entity regenerated after the highlight
    // The picked face record, passed as skip so that cycling does not offer the same face again
    // straight away.
    ads_name face = {0, 0};
};

// 1 with the plane, 0 to stop, -1 to pick again.
int read_pick(const ads_name e, int component, picked& out) {
    char type[ent_name_max + 1] = "";
    if (!ent_get_type(e, type)) return 0;
    ads_name_set(e, out.shown);
    if (std::strcmp(type, "3DFACE") == 0) {
        ent_3dface f;
        int found = 0;
        if (!ent_read_3dface(e, f, COORD_UCS, nullptr, &found) || !found) return 0;
        out.points = {roof_pt{f.p1[0], f.p1[1], f.p1[2]}, roof_pt{f.p2[0], f.p2[1], f.p2[2]},
                      roof_pt{f.p3[0], f.p3[1], f.p3[2]}, roof_pt{f.p4[0], f.p4[1], f.p4[2]}};
        out.label = "generic 3DFACE";
        return 1;
    }
    vertex_rec held;
    ent_vertex& v = held.r;
    int found = 0;
    // A face record has VTX_PFACE_FACE without VTX_MESH; a corner vertex has both and falls
    // through to the message at the end.
    if (std::strcmp(type, "VERTEX") == 0 && ent_read_vertex(e, v, COORD_STORED, "", &found, nullptr) && found &&
        (v.flags & VTX_PFACE_FACE) && !(v.flags & VTX_MESH)) {
        ent_polyline owner;
        ads_point c[4];
        int ok = pface_face_points(v, c[0], c[1], c[2], c[3], owner);
        int comp = -1, code = 0;
        face_tags(v, comp, code);
        if (!ok) return 0;
        quad_from(out.points, c);
        // The owning mesh is regenerated, not the face record, which is only a part of it.
        ads_name_set(owner.h.ename, out.shown);
        ads_name_set(e, out.face);
        rb_ptr xd;
        std::string kind;
        if (xdata_get(owner.h.ename, xtag_default_app, slot_of(xd)))
            xtag_get_string(xd.get(), ROOF_TAG_KIND, kind, 0);
        if (kind == "WALL") out.label = "Wall face";
        if (kind == roof_kind && comp >= 0) {
            out.roof_face = true;
            out.face_code = code;
            out.label = comp == ROOF_INTERIOR ? "interior roof face" : "exterior roof face";
            if (!ent_handle(owner.h.ename, out.roof_handle)) return 0;
            // The user may hit the soffit when exterior faces are wanted. The face with the same
            // code in the wanted component then supplies the points, while face_code stays as it
            // was.
            if (comp != component && !find_roof_face(out.roof_handle, component, code, out.points)) {
                show_alert(component != ROOF_EXTERIOR ? "Could not find the interior roof planes of the selected Roof."
                                                      : "Could not find the exterior roof planes of the selected Roof.");
                return 0;
            }
        }
        if (out.label.empty()) out.label = "generic Polyface";
        return 1;
    }
    ads_printf("\nSelected entity is of type %s, must be a 3DFACE or Polyface Mesh.", type);
    return -1;
}

int read_header(const ads_name roof, ads_name cursor) {
    // The header is read only to be sure the roof is there. The cursor then stands on it, so the
    // next step forward is the first vertex.
    ent_header h;
    if (!ent_read_header(roof, h)) return 0;
    ads_name_set(roof, cursor);
    return 1;
}

}  // namespace

int roof_pick_plane(const char* prompt, std::string& roof_handle, int& face_code, roof_quad& points, int component) {
    for (;;) {
        ads_name e;
        ads_point at = {0, 0, 0};
        rb_ptr chain;
        int none = 0;
        if (!pick_nentity(nullptr, prompt, e, at, 0, nullptr, slot_of(chain), nullptr, nullptr, 1, &none) || none)
            return 0;
        // A chain means the entity sits inside a block reference, where its coordinates are the
        // block's own and not those of the drawing.
        if (chain) {
            ads_printf("%s", "\nThe selected entity is part of a block and cannot be used.");
            continue;
        }
        picked p;
        int got = read_pick(e, component, p);
        if (got == 0) return 0;
        if (got < 0) continue;
        roof_plane_highlight(p.points, highlight_color);
        std::string answer;
        const std::string question = (p.roof_face ? "\nCycle roof faces/project onto this " : "\nProject onto this ") +
                                     p.label + "? ";
        int asked = prompt_kword_default(0, p.roof_face ? "Cycle Yes No" : "Yes No", question.c_str(), "Y", answer,
                                         nullptr);
        // Regenerating wipes the highlight, and it comes before the cancel test so that no way out
        // leaves the outline on the screen.
        ads_entupd(p.shown);
        if (!asked) return 0;
        if (answer == "Yes") {
            points = p.points;
            // For a wall or 3DFACE the handle and code stay as the caller had them, so a caller
            // replacing a parent clears them beforehand.
            if (p.roof_face) {
                roof_handle = p.roof_handle;
                face_code = p.face_code;
            }
            return 1;
        }
        if (answer == "Cycle" && p.roof_face) {
            int code = p.face_code;
            roof_quad found = p.points;
            // Cycling works on copies, so leaving it changes nothing for the caller. A result of
            // -1, like the answer No, falls through to a new pick.
            int cycled = roof_face_cycle(p.shown, p.face, code, found, component);
            if (cycled == 0) return 0;
            if (cycled == 1) {
                points = found;
                roof_handle = p.roof_handle;
                face_code = code;
                return 1;
            }
        }
    }
}

int roof_face_cycle(const ads_name roof, const ads_name skip, int& face_code, roof_quad& points, int component) {
    ads_name cursor;
    if (!read_header(roof, cursor)) return 0;
    ads_printf("%s", "\nSearching for roof faces ... ");
    ads_name skipped;
    ads_name_set(skip, skipped);
    // Leaving also regenerates the roof, as a highlighted face may still be on the screen.
    auto leave = [&]() {
        ads_entupd(roof);
        return -1;
    };
    bool ask_component = false;
    for (;;) {
        const char* name = component_name(component);
        if (ask_component) {
            std::string answer;
            if (!prompt_kword_default(0, "Exterior Soffit Fascia Interior", "\nFasica/Soffit/Interior/", "Exterior",
                                      answer, nullptr))
                return leave();
            component = answer == "Soffit" ? ROOF_SOFFIT : answer == "Fascia" ? ROOF_FASCIA
                                                         : answer == "Interior" ? ROOF_INTERIOR : ROOF_EXTERIOR;
            // The search starts again from the header because faces of the new component may lie
            // before the cursor. The skip is cleared too, so the face first picked can now be
            // offered.
            ads_name_set(roof, cursor);
            ads_name_clear(skipped);
            ask_component = false;
            continue;
        }
        roof_quad found;
        // A local code, since roof_next_face overwrites it while searching; face_code changes only
        // when a face is selected.
        int code = face_code;
        int next = roof_next_face(cursor, skipped, code, found, component);
        if (next == 0) return 0;
        if (next < 0) {
            // At the end of the mesh the user chooses a component again, and naming the same one
            // runs through its faces once more. A component with no faces comes straight back
            // here.
            ads_name_set(roof, cursor);
            ads_name_clear(skipped);
            ads_printf("\nNo more roof faces for %s component ...", name);
            ask_component = true;
            continue;
        }
        roof_plane_highlight(found, highlight_color);
        std::string answer;
        const std::string question = std::string("\nChange component/Select this ") + name + " component roof face/";
        int asked = prompt_kword_default(0, "Change Next Select Yes", question.c_str(), "Next", answer, nullptr);
        if (!asked) return leave();
        ads_entupd(roof);
        if (answer == "Select" || answer == "Yes") {
            face_code = code;
            points = found;
            return 1;
        }
        // Next needs no action: the cursor already stands on the face just shown, and the loop
        // goes on from there.
        if (answer == "Change") ask_component = true;
    }
}

int roof_next_face(ads_name cursor, const ads_name skip, int& face_code, roof_quad& points, int component) {
    for (;;) {
        ads_name next;
        if (ads_entnext(cursor, next) != RTNORM) return 0;
        // The caller's cursor moves with each entity passed, also those that are skipped, so the
        // next call continues behind this one.
        ads_name_set(next, cursor);
        if (skip && ads_name_equal(next, skip)) continue;
        bool vertex = false;
        {
            const rb_ptr list{ads_entget(next)};
            const resbuf* type = list ? ent_assoc(list.get(), 0) : nullptr;
            if (!type) {
                report_u_error(msg_code::dbase_access, nullptr, 0);
                return 0;
            }
            vertex = type->resval.rstring && std::strcmp(type->resval.rstring, "VERTEX") == 0;
        }
        // The vertices of a mesh follow its header without a gap, so the first entity of another
        // type, its SEQEND, ends the search.
        if (!vertex) return -1;
        vertex_rec held;
        ent_vertex& v = held.r;
        int found = 0;
        if (!ent_read_vertex(next, v, COORD_STORED, "", &found, nullptr) || !found) return 0;
        if (!(v.flags & VTX_PFACE_FACE) || (v.flags & VTX_MESH)) continue;
        int comp = -1, code = 0;
        face_tags(v, comp, code);
        if (comp < 0) continue;
        // The code is stored before the component is compared, so after -1 it may be that of a
        // face in another component. It belongs to points only when 1 is returned.
        face_code = code;
        if (comp != component) continue;
        ent_polyline owner;
        ads_point c[4];
        if (!pface_face_points(v, c[0], c[1], c[2], c[3], owner)) return 0;
        quad_from(points, c);
        return 1;
    }
}
