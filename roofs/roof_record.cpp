/*
 * Frees the pending faces one by one and resets the tail and count with them, so that the emptied
 * list can be filled again.
 */
#include "roofs/roof_record.h"

#include "core/context.h"

#include <cstdlib>

roof_record::roof_record() = default;

roof_record::~roof_record() { roof_faces_clear(*this); }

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
