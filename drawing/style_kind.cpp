#include "drawing/style_kind.h"

#include <array>

namespace {

struct kind_texts {
    const char* display;
    const char* object_kind;
    const char* folder;
    const char* extension;
    const char* mesh;
};

// By code, 10 to 15.
constexpr std::array<kind_texts, 6> kinds{{
    {"Window", "WINDOW", "window", "WIN", "WINSTYLE"},
    {"Door", "DOOR", "door", "DOR", "DOORSTYLE"},
    {"Wall", "", "wall", "WAL", "WALLSTYLE"},
    {"Stair", "STAIR", "stair", "STR", "STAIRSTYLE"},
    {"Record", "", "record", "REC", "RECORDSTYLE"},
    {"Casing", "CASING", "casing", "CAS", "CASINGSTYLE"},
}};

const kind_texts* texts_of(int code) {
    return code >= STYLE_WINDOW && code <= STYLE_CASING ? &kinds[code - STYLE_WINDOW] : nullptr;
}

}  // namespace

int style_kind_init(int code, style_kind& kind) {
    kind.code = code;
    kind.list_pos = "0";
    kind.flag1 = 0;
    kind.flag2 = 0;
    const kind_texts* t = texts_of(code);
    if (!t) return 0;
    kind.display_name = t->display;
    kind.object_kind = t->object_kind;
    kind.folder = t->folder;
    kind.extension = t->extension;
    return 1;
}

const char* style_mesh_kind_name(int code) {
    const kind_texts* t = texts_of(code);
    return t ? t->mesh : "";
}

int style_kind_has_blocks(int code) {
    return code == STYLE_WINDOW || code == STYLE_DOOR || code == STYLE_STAIR || code == STYLE_CASING;
}

nlist* style_store::find(const char* name) const { return name ? nlist_find_str(list, name, 1) : nullptr; }

void style_store::insert(nlist* node) { nlist_insert(&list, node, NLIST_STR1_UP); }

void style_store::clear() { nlist_free(&list); }
