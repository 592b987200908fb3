/*
 * Reduces the several style meshes of a kind to one. The command resets the remembered style names
 * and mesh references, then runs the merge of each kind; a kind's part gathers all meshes into the
 * record, updates the objects and writes a new mesh. Meshes are erased only after their styles
 * have been read into the record, and the one left over is remembered by handle so that the later
 * save can replace it.
 */
#include "drawing/style_merge.h"

#include "ads.h"
#include "core/context.h"
#include "core/nlist.h"
#include "core/rbuf.h"
#include "core/settings.h"
#include "drawing/layer.h"
#include "drawing/style_blocks.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "drawing/style_ops.h"
#include "drawing/style_ref.h"

#include <string>

using planx::settings;

namespace {

void print_line(const std::string& text) { ads_printf("%s", text.c_str()); }

// The two mesh lists of a kind.
struct mesh_lists {
    // Both chains are owned here and freed when the reading ends.
    nlist_ptr current;
    nlist_ptr other;
    int current_count = 0;
    int other_count = 0;
};

void remember_mesh(const style_kind& kind, const ads_name mesh) {
    std::string handle;
    if (ent_handle(mesh, handle) && !handle.empty()) style_mesh_handle_set(kind.code, handle.c_str(), 1);
}

// Erases every mesh of the list but the kept one. The host's delete toggles an entity between
// erased and restored, so the kept mesh is never handed to it.
void erase_others(const nlist* meshes, const ads_name kept) {
    for (const nlist* m = meshes; m; m = m->NEXT)
        if (!ads_name_equal(m->ENAME, kept)) ads_entdel(m->ENAME);
}

}  // namespace

int style_read_all_meshes(style_work& rec) {
    const style_kind& kind = rec.kind;
    mesh_lists found;
    if (!style_find_meshes(kind, slot_of(found.current), slot_of(found.other), &found.current_count,
                           &found.other_count)) {
        if (settings().spy || settings().verbose) print_line("\nNo " + kind.display_name + " styles found ... ");
        // Having no mesh is not an error: the stored handle is cleared, and style_merge_kind goes
        // on to create "standard".
        style_mesh_handle_set(kind.code, "", 0);
        return 1;
    }
    if (settings().spy) {
        print_line("\nSPY: Found " + std::to_string(found.current_count) + " polymesh(s) with current drawing name.");
        print_line("\nSPY: Found " + std::to_string(found.other_count) + " polymesh(s) with other drawing names.");
    }
    print_line("\nRetrieving " + kind.display_name + " styles ... ");
    // The order decides conflicts, because style_read_mesh keeps the entry that was loaded first.
    style_read_meshes(found.current.get(), rec);
    style_read_meshes(found.other.get(), rec);
    if (style_kind_has_blocks(kind.code)) {
        print_line("\nResolving " + kind.display_name + " block references ...");
        style_index_blocks(rec);
    }
    ads_name kept;
    // At least one list is filled here. With 2 current and 1 other mesh, the first current one is
    // kept and the remaining two are erased.
    ads_name_set(found.current ? found.current->ENAME : found.other->ENAME, kept);
    remember_mesh(kind, kept);
    style_condense_blocks(rec);
    erase_others(found.current.get(), kept);
    erase_others(found.other.get(), kept);
    style_update_block_lists(rec);
    return 1;
}

int style_merge_kind(style_work& rec) {
    // Reading adds to the store, so styles from an earlier load would otherwise be taken for
    // duplicates.
    rec.styles.clear();
    style_read_all_meshes(rec);
    style_ensure_standard(rec);
    return 1;
}

int style_merge_part(style_work& rec, long (*update)(style_work& rec)) {
    if (!control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK)) return 0;
    style_merge_kind(rec);
    long count = update ? update(rec) : 0;
    style_message(-3033, rec.kind.display_name.c_str(), nullptr, count);
    // The save needs the loaded styles, so they are cleared only afterwards; the layer is locked
    // again whether or not the save succeeded.
    int saved = style_op_save_mesh(rec);
    rec.styles.clear();
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
    return saved;
}

int style_merge_command() {
    cmd_entry(CMD_XDATA | CMD_HANDLES);
    style_current_names_reset();
    style_mesh_refs_clear();
    // The result of each part is ignored, so a kind that fails does not stop the ones after it.
    for (int code : {STYLE_WINDOW, STYLE_DOOR, STYLE_STAIR, STYLE_WALL, STYLE_RECORD, STYLE_CASING})
        style_op_merge(code);
    cmd_exit();
    return RSRSLT;
}
