/*
 * Reads group names from a listing file, gathers the layers of a listing tree, compares them with
 * the drawing and ties a listing to the current menu. al_set_menu_listing runs the last three in
 * turn: collect, compare, then store the tie through al_menu_map_set. The comparison only informs;
 * the tie is stored whatever its outcome.
 */
#include "drawing/al_menu.h"

#include "core/dfl.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/al_group.h"
#include "drawing/al_map.h"
#include "drawing/layer.h"
#include "drawing/tbl.h"
#include "platform/fs/fs_file.h"

#include <fstream>

using planx::settings;

namespace fs = planx::fs;

void al_menu_map_set(const char* menu, const char* listing) {
    if (nlist* tie = nlist_find_str(al_menu_map.get(), menu, 1)) {
        // Only STR2 changes, so the entry keeps its place in the menu order.
        nlist_set_str(&tie->STR2, listing);
        return;
    }
    nlist_insert(slot_of(al_menu_map), nlist_new(menu, listing, nullptr, 1, 0, 0.0, nullptr, nullptr), NLIST_STR1_UP);
}

int al_group_names(nlist** list, std::string& path, int find) {
    // With find 0 the caller's path is read as it stands. The list is added to, not emptied first,
    // so it is up to the caller to pass an empty one.
    if (find && !al_listing_path(path)) return 0;
    std::ifstream in = fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    std::string line, key, value;
    while (dfl_read_line(in, line)) {
        if (line.empty() || line[0] == '#' || line[0] == '!' || line[0] == '\n') continue;
        split_key_value(line, key, value);
        if (name_icmp(key, "GRP") != 0) continue;
        strip_blanks(value);
        nlist_add(list, value.c_str(), NLIST_STR1_UP);
    }
    return 1;
}

void al_collect_layers(const nlist* tree, nlist_ptr& list) {
    list.reset();
    for (const nlist* div = tree; div; div = div->NEXT)
        for (const nlist* grp = div->NESTED; grp; grp = grp->NEXT)
            for (const nlist* d = grp->NESTED; d; d = d->NEXT) {
                // The first designation of a layer decides its linetype, colour and material: if
                // WALL comes with colour 3 and later with 5, the node keeps 3.
                if (!d->STR1 || nlist_find_str(list.get(), d->STR1, 1)) continue;
                nlist* n = nlist_new(d->STR1, d->STR2, d->STR3, 0, d->INT2, 0.0, nullptr, nullptr);
                nlist_insert(slot_of(list), n, NLIST_STR1_UP);
            }
}

void al_check_layer_props(const nlist* layers) {
    int differ = 0;
    for (const nlist* n = layers; n; n = n->NEXT) {
        // The layer fields of al_current_settings and al_ask_layer are "*" and "?"; they name no
        // layer to compare.
        if (!n->STR1 || std::string_view(n->STR1) == "*" || std::string_view(n->STR1) == "?") continue;
        tbl_layer r;
        tbl_init_layer(r);
        // Layers the drawing lacks do not count as different.
        if (!tbl_read_layer(n->STR1, r, 0, nullptr)) continue;
        const rb_ptr xdata{r.xdata};
        // A layer counts once even when both linetype and colour differ.
        if (name_icmp(r.ltype, n->STR2 ? n->STR2 : "") != 0 || r.color != n->INT2) ++differ;
    }
    if (differ == 0 || !(settings().spy || settings().verbose)) return;
    show_alert(("There are " + std::to_string(differ) +
                " layer(s) in this layer listing\nwith different property settings than in\nthe current drawing."
                "Current settings will not\nbe modified. You can use the \"Layer Styles\"\ncommand to make property "
                "settings in the drawing\nmatch those in this listing.")
                   .c_str());
}

void al_set_menu_listing(const nlist* tree, const std::string& path, ads_hdlg dialog) {
    std::string menu;
    if (!menu_base_name(menu)) {
        show_alert("There is no menu currently loaded to associate this layer\nlisting with. Layer listings are tied to "
                   "the current menu file.");
        return;
    }
    nlist_ptr layers;
    al_collect_layers(tree, layers);
    al_check_layer_props(layers.get());
    std::string copy = path, dir, name;
    path_split(copy, dir, name);
    fname_strip_ext(name);
    al_menu_map_set(menu.c_str(), name.c_str());
    // The map holds the bare name; LST is added only to the copy shown to the user.
    std::string shown = name;
    fname_set_ext(shown, "LST");
    if (dialog != BAD_DIALOG) ads_set_tile(dialog, "text2", shown.c_str());
    show_alert(("Layer listing for menu \"" + menu + "\"\nin this drawing is now \"" + shown + "\".").c_str());
}
