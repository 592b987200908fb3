/*
 * Runs the sweep code on profiles and paths given as plain points and reads the resulting polyface
 * meshes back from the drawing, so tests can compare vertices, faces and hidden edges. Points
 * become lists through make_list, sweep turns two lists into a mesh entity, and drawing_meshes or
 * block_meshes collects what was made. The sweep works through shared globals for the vertex
 * template and the face list, which the fixture sets and clears around each run.
 */
#include "openings/test_sweep_fixture.h"

#include "core/owned.h"
#include "core/settings.h"
#include "drawing/calc.h"
#include "drawing/ent.h"
#include "openings/sweep/sweep_mesh.h"
#include "support/session.h"
#include "support/test_host.h"

#include <cstdlib>
#include <cstring>

namespace sweep_test {

namespace {

// Returns the first match as a pointer into the list, valid only while the caller holds that list.
// A null list gives null.
const resbuf* group(const resbuf* list, int code) {
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == code) return rb;
    return nullptr;
}

int group_int(const resbuf* list, int code, int def = 0) {
    const resbuf* rb = group(list, code);
    return rb ? rb->resval.rint : def;
}

std::string group_text(const resbuf* list, int code) {
    const resbuf* rb = group(list, code);
    return rb && rb->resval.rstring ? rb->resval.rstring : "";
}

// The meshes from the entity e onward, to the end of its list.
std::vector<mesh> meshes_from(ads_name e, bool more) {
    std::vector<mesh> out;
    // Steps e itself, so the caller's name moves too. read_mesh works on a copy, and the vertices
    // it read are passed over here as entities that are not polylines.
    for (; more; more = ads_entnext(e, e) == RTNORM) {
        const rb_ptr list{ads_entget(e)};
        const std::string type = group_text(list.get(), 0);
        const int flags = group_int(list.get(), 70);
        if (type == "ENDBLK") break;
        // Bit 64 marks a polyface mesh; other polylines are skipped.
        if (type == "POLYLINE" && (flags & 64)) out.push_back(read_mesh(e));
    }
    return out;
}

}  // namespace

std::array<pt, 4> mesh::corners(std::size_t face) const {
    std::array<pt, 4> c;
    for (int k = 0; k < 4; ++k) {
        // Face records count vertices from 1 and use a negative number for a hidden edge, so the
        // sign is dropped before the lookup. Zero or a number past the end gives a point at 1e300,
        // which no real corner will match.
        const int i = std::abs(faces[face][k]);
        c[k] = i >= 1 && i <= static_cast<int>(vertices.size()) ? vertices[i - 1] : pt{1e300, 1e300, 1e300};
    }
    return c;
}

// Bit k is set when the edge starting at corner k is hidden: a face of 1, -2, 3, -4 gives 2 + 8 =
// 10.
int mesh::hidden(std::size_t face) const {
    int bits = 0;
    for (int k = 0; k < 4; ++k)
        if (faces[face][k] < 0) bits |= 1 << k;
    return bits;
}

mesh read_mesh(const ads_name e) {
    mesh m;
    const rb_ptr head{ads_entget(e)};
    m.flags = group_int(head.get(), 70);
    m.layer = group_text(head.get(), 8);
    // A missing colour group means BYLAYER, which is 256.
    m.color = group_int(head.get(), 62, 256);
    ads_name v;
    ads_name_set(e, v);
    while (ads_entnext(v, v) == RTNORM) {
        const rb_ptr list{ads_entget(v)};
        const std::string type = group_text(list.get(), 0);
        if (type != "VERTEX") break;
        const int flags = group_int(list.get(), 70);
        // Both 64 and 128 are set on a vertex that holds a position; a face record has 128 without
        // 64 and holds vertex numbers instead. A missing fourth number is read as 0.
        if ((flags & 192) == 192) {
            const resbuf* p = group(list.get(), 10);
            m.vertices.push_back(p ? pt{p->resval.rpoint[X], p->resval.rpoint[Y], p->resval.rpoint[Z]} : pt{});
        } else {
            const resbuf* l = list.get();
            m.faces.push_back({group_int(l, 71), group_int(l, 72), group_int(l, 73), group_int(l, 74)});
            m.face_flags.push_back(flags);
        }
    }
    return m;
}

std::vector<mesh> drawing_meshes() {
    ads_name e;
    return meshes_from(e, ads_entnext(nullptr, e) == RTNORM);
}

std::vector<mesh> block_meshes(const std::string& name) {
    ads_name e;
    bool more = false;
    if (const rb_ptr b(ads_tblsearch("BLOCK", name.c_str(), 0)); b) {
        if (const resbuf* first = group(b.get(), -2)) {
            // The name is copied out because the table record is freed at the end of this block.
            ads_name_set(first->resval.rlname, e);
            more = true;
        }
    }
    return meshes_from(e, more);
}

nlist* make_list(int flags, pt normal, const std::vector<node>& points) {
    nlist* list = nullptr;
    sweep_list_writer w(&list);
    const ads_point n = {normal.x, normal.y, normal.z};
    // The header goes first; list_nodes relies on this when it skips the first node.
    w.header(flags, n);
    for (const node& p : points) {
        const ads_point q = {p.x, p.y, p.z};
        w.point(q, p.bulge, p.hide_start, p.hide_end);
    }
    return list;
}

std::vector<node> list_nodes(const nlist* list) {
    std::vector<node> out;
    for (const nlist* p = list ? list->NEXT : nullptr; p; p = p->NEXT)
        out.push_back({p->POINT[X], p->POINT[Y], p->POINT[Z], p->REAL, p->INT1, p->INT2});
    return out;
}

void SweepTest::SetUp() {
    // The settings first: without base units loaded they alert, and the fresh session forgets it.
    settings_defaults();
    planx::settings().spy = planx::settings().verbose = 0;
    th::reset();
    calc_init();
}

void SweepTest::TearDown() {
    // Cleared here as well as in sweep, so that no pointer to a finished test's vertex remains.
    mesh_vertex_template = nullptr;
    mesh_face_list_free(mesh_faces);
    planx::test::reset_session();
}

int SweepTest::sweep(const nlist* profile, const nlist* path, int n, int b) {
    ent_polyline source, pl;
    ent_init_polyline(source);
    ent_set_text(source.h.layer, "SWEEP");
    source.h.color = 3;
    ent_vertex vertex;
    // The global points at a local variable, so it has to be reset before this function returns.
    mesh_vertex_template = &vertex;
    // Each step runs only if the one before it succeeded. A failure at any of them abandons the
    // mesh and the function returns 0.
    const int ok = mesh_begin(pl, vertex, source.h) && sweep_mesh(profile, path, n, b) && mesh_end(pl, vertex);
    if (!ok) mesh_abandon();
    mesh_vertex_template = nullptr;
    return ok;
}

}  // namespace sweep_test
