/*
 * Runs a command loop that asks for two polylines and sweeps the first along the second through
 * the mesh engine. Each round picks a profile and a path, asks about arcs if either has a bulge,
 * turns both into sweep lists, then calls mesh_begin, sweep_mesh and mesh_end in that order. One
 * vertex record, owned by the command and reached by the engine through mesh_vertex_template,
 * serves all the rounds. A zero from any step ends the command.
 */
#include "openings/sweep/tabsurf.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "core/report.h"
#include "drawing/ent_read.h"
#include "openings/sweep/sweep_mesh.h"

#include <string>
#include <utility>

namespace {

// Polyline flags.
enum { PL_CLOSED = 1, PL_FIT = 4, PL_3D = 8, PL_MESH = 16, PL_PFACE = 64 };
constexpr int VTX_FRAME = 16;

constexpr int default_segments = 24;

// These reads ask for no extended data; whatever a record holds is let go.
void drop_xdata(resbuf*& xdata) { rb_ptr{std::exchange(xdata, nullptr)}; }

// A POLYLINE picked and read as stored, asked again while its flags have a refused bit. 0 when
// the user ends the command (RETURN or cancel) or it cannot be read.
int pick_polyline(const char* prompt, int refused, const char* refusal, ads_name e, ent_polyline& pl) {
    for (;;) {
        ads_point at;
        int none = 0;
        if (!pick_entity(nullptr, prompt, e, at, "POLYLINE", nullptr, 1, &none) || none) return 0;
        if (!ent_read_polyline(e, pl, COORD_STORED, nullptr, nullptr)) return 0;
        drop_xdata(pl.xdata);
        if (!(pl.flags & refused)) return 1;
        show_alert(refusal);
    }
}

// The arc questions, when a polyline of the pair has an arc. 0 on cancel.
int ask_arcs(const ads_name profile, const ads_name path, int* n, int* b) {
    *n = default_segments;
    *b = 1;
    // With no bulge in either polyline the defaults set above stand: there is no arc to divide, so
    // neither question is put.
    if (!pline_has_bulge(profile) && !pline_has_bulge(path)) return 1;
    if (!prompt_int_default(6, nullptr, "\nNumber of arc segments ", *n, n, nullptr, nullptr)) return 0;
    std::string answer;
    if (!prompt_kword_default(0, "Yes No", "\nSuppress vertical tessellations on arc segments? ", "Y", answer,
                              nullptr))
        return 0;
    if (answer == "No") *b = 0;
    return 1;
}

// Tells the vertex walk when to stop: the entity after a polyline's last vertex is its SEQEND, not
// another VERTEX.
int is_vertex(const ads_name e) {
    char type[32] = "";
    return ent_get_type(e, type) && std::string(type) == "VERTEX";
}

// One pair swept into a mesh inside an UNDO group; 0 when the command must end.
int tabsurf_pair(const ads_name profile_ent, const ent_polyline& profile_pl, const ads_name path_ent, int n, int b,
                 ent_vertex& vertex) {
    undo_mark(0);
    nlist_ptr profile, path;
    int ok = tabsurf_read_polyline(profile_ent, slot_of(profile)) && tabsurf_read_polyline(path_ent, slot_of(path));
    if (ok) {
        ent_polyline mesh;
        // The && chain keeps the order and stops at the first failure. mesh_abandon then runs
        // whichever of the three failed, but not after a failed read, when no mesh has been begun.
        ok = mesh_begin(mesh, vertex, profile_pl.h) && sweep_mesh(profile.get(), path.get(), n, b) &&
             mesh_end(mesh, vertex);
        if (!ok) mesh_abandon();
    }
    // Reached on failure too, so the group opened above is closed on both outcomes.
    undo_mark(1);
    return ok;
}

}  // namespace

int tabsurf_read_polyline(const ads_name pline, nlist** list) {
    ent_polyline pl;
    if (!ent_read_polyline(pline, pl, COORD_UCS, nullptr, nullptr)) return 0;
    drop_xdata(pl.xdata);
    const ads_real* owner = (pl.flags & PL_3D) ? nullptr : pl.extrusion;
    ads_name v, first;
    if (ads_entnext(pline, v) != RTNORM) return 0;
    // With both flags set the list starts at the second vertex. The skip comes before first is
    // saved, so the closing node repeats that same vertex.
    if ((pl.flags & PL_CLOSED) && (pl.flags & PL_FIT) && ads_entnext(v, v) != RTNORM) return 0;
    ent_vertex r;
    if (!is_vertex(v) || !ent_read_vertex(v, r, COORD_UCS, nullptr, nullptr, owner)) return 0;
    ads_name_set(v, first);
    nlist_ptr built;
    sweep_list_writer w(built);
    w.header(pl.flags, pl.extrusion);
    for (;;) {
        drop_xdata(r.xdata);
        w.point(r.point, r.bulge, 0, 0);
        if (ads_entnext(v, v) != RTNORM || !is_vertex(v)) break;
        if (!ent_read_vertex(v, r, COORD_UCS, nullptr, nullptr, owner)) break;
        if (r.flags & VTX_FRAME) {
            drop_xdata(r.xdata);
            break;
        }
    }
    if ((pl.flags & PL_CLOSED) && ent_read_vertex(first, r, COORD_UCS, nullptr, nullptr, owner)) {
        drop_xdata(r.xdata);
        w.point(r.point, r.bulge, 0, 0);
    }
    // The nodes are gathered in built and joined to the caller's list only here, so the early
    // returns leave that list untouched.
    nlist_join(list, built.release());
    return 1;
}

int cmd_tabsurf() {
    cmd_entry(CMD_NO_UNDO | CMD_NO_MLSTATUS);
    ent_vertex vertex;
    mesh_vertex_template = &vertex;
    for (;;) {
        ads_name profile, path;
        ent_polyline profile_pl, path_pl;
        if (!pick_polyline("\nSelect the polyline profile to be tabulated: ", PL_3D | PL_MESH | PL_PFACE,
                           "3D Polylines and Polygon or Polyface meshes cannot be used.", profile, profile_pl))
            break;
        if (!pick_polyline("\nSelect the direction path: ", PL_MESH | PL_PFACE,
                           "Polygon and Polyface meshes cannot be used.", path, path_pl))
            break;
        int n = 0, b = 0;
        if (!ask_arcs(profile, path, &n, &b)) break;
        if (!tabsurf_pair(profile, profile_pl, path, n, b, vertex)) break;
    }
    // The template points at a local of this function, so it must be cleared before the return
    // leaves it dangling.
    mesh_vertex_template = nullptr;
    cmd_exit();
    return RSRSLT;
}
