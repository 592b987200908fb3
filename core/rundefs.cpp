/*
 * Maps file ids to the path a dialog tool should read or write, through a registry list filled
 * from a fixed table. dfl_write_path names a temporary copy and keeps the name in STR2, where
 * dfl_read_path and dfl_save_copy look for it. The registry must be filled by dfl_registry_init
 * before the id lookups, or an id counts as unknown.
 */
#include "core/rundefs.h"

#include "ads.h"
#include "core/dirs.h"
#include "core/paths.h"
#include "core/support.h"
#include "core/tables.h"

#include <iterator>
#include <string>

using planx::dirs;

nlist_ptr dfl_registry;

namespace {

struct dfl_file {
    int id;
    const char* name;
    int toggle;  // 0: no SAVEDEFS tile
};

constexpr dfl_file dfl_files[] = {
    {5000, "roofs.dfl", 11},   {5001, "colgrid.dfl", 7}, {5002, "winadd.dfl", 5},   {5003, "dooradd.dfl", 2},
    {5004, "stairadd.dfl", 3}, {5005, "walladd.dfl", 4}, {5006, "parking.dfl", 10}, {5007, "cstmadd.dfl", 1},
    {5008, "urinals.dfl", 14}, {5009, "toilets.dfl", 13}, {5010, "proj3d2d.dfl", 16}, {5011, "sldshw.dfl", 12},
    {5012, "navgen.dfl", 8},   {5013, "wall_dim.dfl", 15}, {5014, "parll.dfl", 9},  {5015, "areabnd.dfl", 6},
    {5016, "rep_add.dfl", 0},
};

}  // namespace

void dfl_registry_init(nlist_ptr& list) {
    for (const auto& f : dfl_files) {
        nlist* n = nlist_new("", nullptr, f.name, 0, 0, 0.0, nullptr, nullptr);
        n->INDEX = f.id;
        nlist_insert(slot_of(list), n, NLIST_FIRST);
    }
}

int dfl_toggle_id(int toggle) {
    // The row with toggle 0 has no tile; without the test for above 0, a toggle of 0 would return
    // 5016.
    for (const auto& f : dfl_files)
        if (toggle > 0 && f.toggle == toggle) return f.id;
    return 0;
}

int dfl_read_path(int id, std::string& path) {
    path = "nrv_xxxx.tmp";
    nlist* n = nlist_find_index(dfl_registry.get(), id);
    if (!n) return 0;
    // A name alone is not enough: dfl_write_path fills STR2 before the tool has written the file,
    // and until it exists the shipped one is read.
    if (n->STR2 && *n->STR2 && path_exists(n->STR2)) {
        path = n->STR2;
        return 1;
    }
    return support_file("defaults", n->STR3 ? n->STR3 : "", path, 1);
}

int dfl_write_path(int id, std::string& path) {
    nlist* n = nlist_find_index(dfl_registry.get(), id);
    if (!n) return 0;
    if (!n->STR2 || !*n->STR2) {
        std::string made;
        if (!temp_file_name(dirs().tmp_dir, made, 1)) return 0;
        nlist_set_str(&n->STR2, made.c_str());
    }
    path = n->STR2;
    return 1;
}

void dfl_save_copy(int id, const std::string& directory) {
    nlist* n = nlist_find_index(dfl_registry.get(), id);
    if (!n || !n->STR2 || !*n->STR2 || !path_exists(n->STR2)) return;
    std::string target = path_join(directory, n->STR3 ? n->STR3 : "");
    file_copy(n->STR2, target.c_str());
}
