/*
 * Resets the casing style name, the shared mesh faces and the vertex pointer.
 */
#include "openings/op_state.h"

#include "openings/sweep/sweep_mesh.h"

std::string casing_current_style = "standard";

void op_state_reset() {
    casing_current_style = "standard";
    mesh_face_list_free(mesh_faces);
    mesh_vertex_template = nullptr;
}
