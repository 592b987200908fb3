/*
 * Writes polyface meshes to the drawing while their faces are still being computed. A mesh needs
 * its corner vertices before its face records, so mesh_add_face writes four corners at once and
 * queues the face, and the queue is written when the mesh is finished. A full mesh is finished and
 * a new one begun without the caller noticing. The state is shared by the whole program, so one
 * mesh can be open at a time, and the records given to mesh_begin must live until mesh_end or
 * mesh_abandon.
 */
#include "openings/sweep/sweep_mesh.h"

#include "drawing/entmake.h"

#include <array>
#include <cstdlib>
#include <vector>

mesh_face_list mesh_faces;
ent_vertex* mesh_vertex_template = nullptr;

namespace {

// The records of the open mesh, and the meshes of this sweep already finished in the drawing.
struct open_mesh {
    ent_polyline* pl = nullptr;
    ent_vertex* vertex = nullptr;
    ads_name last{0, 0};
    // An ads_name is an array, which a vector cannot hold, so each name is kept as its two
    // integers.
    std::vector<std::array<int64_t, 2>> finished;
} current;

void remember_last() {
    ads_name e;
    if (ads_entlast(e) == RTNORM) ads_name_set(e, current.last);
    else ads_name_clear(current.last);
}

// A mesh just ended in the drawing (not inside a block definition) is the new last entity.
void note_finished() {
    ads_name e;
    if (ads_entlast(e) != RTNORM || ads_name_equal(e, current.last)) return;
    current.finished.push_back({e[0], e[1]});
    ads_name_set(e, current.last);
}

int make_header(ent_polyline& pl) { return entmake_polyline(pl, ENT_MAKE, COORD_UCS); }

// The face records of the pending faces, then the SEQEND.
int finish_mesh(ent_polyline& pl, ent_vertex& vertex) {
    vertex.flags = VTX_PFACE_FACE;
    vertex.point[X] = vertex.point[Y] = vertex.point[Z] = 0.0;
    int corner = 1;
    for (const mesh_face* f = mesh_faces.head; f; f = f->next, corner += 4) {
        int* numbers[4] = {&vertex.i71, &vertex.i72, &vertex.i73, &vertex.i74};
        // Faces share no vertices: the n-th queued face owns corners 4n - 3 to 4n, so the queue
        // must keep the order in which the corners were written. A negative number hides the edge
        // that starts at that corner; the second face with only bit 0 set gets -5, 6, 7, 8.
        for (int k = 0; k < 4; ++k) *numbers[k] = (f->a & (1 << k)) ? -(corner + k) : corner + k;
        if (!entmake_vertex(vertex, ENT_MAKE, COORD_STORED, pl.extrusion)) return 0;
    }
    mesh_face_list_free(mesh_faces);
    ent_seqend seq;
    ent_init_seqend(seq);
    return entmake_seqend(seq, ENT_MAKE, 0, &pl.h);
}

}  // namespace

void mesh_face_list_free(mesh_face_list& list) {
    while (list.head) {
        mesh_face* next = list.head->next;
        std::free(list.head);
        list.head = next;
    }
    list.tail = nullptr;
    list.count = 0;
}

int mesh_begin(ent_polyline& pl, ent_vertex& vertex, const ent_header& source) {
    mesh_face_list_free(mesh_faces);
    ent_init_polyline(pl);
    pl.flags = 64;
    ent_copy_header(pl.h, source, 0, 0);
    ent_set_text(pl.h.handle, "0");
    ent_init_vertex(vertex);
    ent_copy_header(vertex.h, source, 0, 0);
    ent_set_text(vertex.h.handle, "0");
    vertex.flags = VTX_MESH | VTX_PFACE_FACE;
    current.pl = &pl;
    current.vertex = &vertex;
    current.finished.clear();
    // Taken before the header is made, so that note_finished can tell a new mesh from what was
    // already last.
    remember_last();
    return make_header(pl);
}

int mesh_end(ent_polyline& pl, ent_vertex& vertex) {
    const int ok = finish_mesh(pl, vertex);
    // The records belong to the caller again.
    current.pl = nullptr;
    current.vertex = nullptr;
    return ok;
}

int mesh_add_face(const ads_point c1, const ads_point c2, const ads_point c3, const ads_point c4, int mask) {
    if (!current.pl) return 0;
    ent_vertex* tmpl = mesh_vertex_template ? mesh_vertex_template : current.vertex;
    if (mesh_faces.count >= mesh_face_limit) {
        if (!finish_mesh(*current.pl, *current.vertex)) return 0;
        note_finished();
        // finish_mesh left the record marked as a face; the next vertices are corners again,
        // whichever record serves as template.
        current.vertex->flags = tmpl->flags = VTX_MESH | VTX_PFACE_FACE;
        if (!make_header(*current.pl)) return 0;
    }
    if (!entmake_face_vertices(*tmpl, c1, c2, c3, c4, current.pl->extrusion)) return 0;
    // Queued only once its corners are written, so the queue does not number vertices that failed.
    mesh_face_add(&mesh_faces.head, &mesh_faces.tail, &mesh_faces.count, mask, 0, 0, nullptr);
    return 1;
}

void mesh_abandon() {
    // The open mesh is not an entity yet and can only be cancelled; the finished ones have names
    // and are deleted one by one.
    entmake_cancel();
    mesh_face_list_free(mesh_faces);
    for (const auto& f : current.finished) {
        const ads_name e = {f[0], f[1]};
        ads_entdel(e);
    }
    current.finished.clear();
    current.pl = nullptr;
    current.vertex = nullptr;
}
