#include "roofs/roof_record.h"

#include "core/context.h"

#include <cstdlib>

roof_record::roof_record() {
    ent_init_polyline(header);
    ent_init_vertex(vertex);
}

roof_record::~roof_record() {
    nlist_free(&shape_list);
    nlist_free(&props);
    roof_faces_clear(*this);
    if (header.xdata) ads_relrb(header.xdata);
    if (vertex.xdata) ads_relrb(vertex.xdata);
}

roof_record& roof_current() { return work_current<roof_record>(); }

void roof_faces_clear(roof_record& r) {
    while (r.faces) {
        mesh_face* next = r.faces->next;
        std::free(r.faces);
        r.faces = next;
    }
    r.faces_tail = nullptr;
    r.face_count = 0;
}
