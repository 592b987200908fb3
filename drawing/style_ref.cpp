/*
 * Keeps one handle and one loaded flag per kind in a table indexed by code minus 10. The values
 * last for the program's run or until cleared, and nothing here checks them against the drawing.
 */
#include "drawing/style_ref.h"

#include <array>
#include <cstring>
#include <string>

namespace {

struct mesh_ref {
    std::string handle;
    int loaded = 0;
};

std::array<mesh_ref, 6> refs;

mesh_ref* ref_of(int code) { return code >= 10 && code <= 15 ? &refs[code - 10] : nullptr; }

}  // namespace

int style_mesh_handle_get(int code, char* handle, int* loaded) {
    if (mesh_ref* r = ref_of(code)) {
        // The caller's buffer needs style_handle_max + 1 bytes, 17 with the terminator; the
        // setter's cut keeps longer handles out.
        if (handle) std::memcpy(handle, r->handle.c_str(), r->handle.size() + 1);
        if (loaded) *loaded = r->loaded;
    }
    return 1;
}

int style_mesh_handle_set(int code, const char* handle, int loaded) {
    if (mesh_ref* r = ref_of(code)) {
        r->handle = handle ? std::string(handle).substr(0, style_handle_max) : std::string();
        r->loaded = loaded;
    }
    return 1;
}

void style_mesh_refs_clear() {
    for (mesh_ref& r : refs) r = mesh_ref{};
}
