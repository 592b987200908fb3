// Edit Layers: the distinct layers of a copy of the editor's listing, whose colour, linetype and
// material are changed in every group at once, which can be replaced by another layer, and
// whose divisions and groups can be listed. OK makes the copy the listing.
#include "ads.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/list_tile.h"
#include "core/names.h"
#include "core/tool_hooks.h"
#include "drawing/al_edit_ui.h"
#include "drawing/al_menu.h"
#include "drawing/color.h"
#include "drawing/layerlst.h"
#include "drawing/picker.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// These two names stand for a rule and not for a real layer, so they show N/A instead of
// properties and apply passes over them. A null name is not special.
bool special(const char* name) { return name && (std::string_view(name) == "*" || std::string_view(name) == "?"); }

std::string cut(std::string s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

std::string str(const char* s) { return s ? s : ""; }

// One tab-separated row: name, colour, linetype, material. The name is put in upper case for
// display only; the node keeps its own spelling. With cut_fields the columns are held to 21, 9, 12
// and 12 characters.
std::string layer_row(const nlist* l, bool cut_fields) {
    std::string name = str(l->STR1);
    upcase(name);
    if (special(l->STR1)) return cut(name, 21) + "\tN/A\tN/A\tN/A";
    std::string color;
    color_to_text(l->INT2, color, 1);
    if (!cut_fields) return name + "\t" + color + "\t" + str(l->STR2) + "\t" + str(l->STR3);
    return cut(name, 21) + "\t" + cut(color, 9) + "\t" + cut(str(l->STR2), 12) + "\t" + cut(str(l->STR3), 12);
}

// The selected rows of list1 as their numbers.
std::vector<int> selection(ads_hdlg dlg) {
    std::vector<int> rows;
    nlist_ptr words;
    // The tile gives the selected rows as numbers separated by blanks, so "0 2 5" becomes the rows
    // 0, 2 and 5. With nothing selected the result is empty.
    nlist_from_words(list_tile_value(dlg, "list1", al_editor_now->layers.get()), slot_of(words));
    for (nlist* w = words.get(); w; w = w->NEXT)
        if (w->STR1 && *w->STR1) rows.push_back(std::atoi(w->STR1));
    return rows;
}

void set_buttons(ads_hdlg dlg) {
    al_editor& ed = *al_editor_now;
    std::size_t n = selection(dlg).size();
    // Replacing a layer and showing where it is used work on exactly one row. The property buttons
    // and the one that clears the selection take one or more, and selecting all is open at any
    // time.
    for (const char* k : {"button1", "button7"}) tile_enable(dlg, k, n == 1);
    for (const char* k : {"button2", "button3", "button4", "button6"}) tile_enable(dlg, k, n >= 1);
    tile_enable(dlg, "button5", 1);
    ed.edit_buttons = n >= 1;
}

// Colour, linetype and material of the distinct layer on its first designation in every group.
void spread(al_editor& ed, const nlist* layer) {
    // Writes into edit_copy, so the editor's tree stays as it was until OK. Groups without this
    // layer are passed over.
    for (nlist* d = ed.edit_copy.get(); d; d = d->NEXT)
        for (nlist* g = d->NESTED; g; g = g->NEXT)
            if (nlist* l = nlist_find_str(g->NESTED, layer->STR1, 1)) {
                l->INT2 = layer->INT2;
                nlist_set_str(&l->STR2, layer->STR2);
                nlist_set_str(&l->STR3, layer->STR3);
            }
}

enum class property { color, ltype, material };

void apply(ads_hdlg dlg, property what) {
    al_editor& ed = *al_editor_now;
    int color = 7;
    std::string text;
    // The value is asked for once and then used for every selected row. Leaving the picker without
    // a choice returns before any row is touched.
    switch (what) {
    case property::color:
        if (!color_dialog(&color, 0)) return;
        break;
    case property::ltype:
        text = "CONTINUOUS";
        if (!get_ltype(text, 0, 1)) return;
        break;
    case property::material:
        if (!material_choose(material_names(), text, "NONE", 0, -1, nullptr)) return;
        break;
    }
    std::vector<int> rows = selection(dlg);
    for (int row : rows) {
        nlist* layer = nlist_nth(ed.layers.get(), row);
        // Special designations may be part of the selection, for example after selecting all, but
        // have no properties to change.
        if (row < 0 || !layer || special(layer->STR1)) continue;
        if (what == property::color) layer->INT2 = color;
        else nlist_set_str(what == property::ltype ? &layer->STR2 : &layer->STR3, text.c_str());
        // Rewrites just this row in place, so the list need not be filled again.
        ads_start_list(dlg, "list1", LIST_CHANGE, static_cast<short>(row));
        ads_add_list(layer_row(layer, false).c_str());
        ads_end_list();
        spread(ed, layer);
        al_mark_edited(ed);
    }
}

void al_fill_layer_list(ads_hdlg dlg) {
    al_editor& ed = *al_editor_now;
    ads_start_list(dlg, "list1", LIST_NEW, 0);
    int i = 0;
    for (nlist* l = ed.layers.get(); l; l = l->NEXT) {
        // INDEX is renumbered from 0 to agree with the row each layer gets in the list.
        l->INDEX = i++;
        ads_add_list(layer_row(l, true).c_str());
    }
    ads_end_list();
    // Clears the selection, so callers run set_buttons afterwards to bring the buttons into line.
    ads_set_tile(dlg, "list1", "");
}

void replace(ads_hdlg dlg) {
    al_editor& ed = *al_editor_now;
    std::vector<int> rows = selection(dlg);
    nlist* old = rows.size() == 1 ? nlist_nth(ed.layers.get(), rows[0]) : nullptr;
    if (!old || rows[0] < 0) return;
    std::string name;
    if (!get_layer(name, LAYER_PICK_LOCKED | LAYER_PICK_NEW | LAYER_PICK_NEW_QUIET)) return;
    downcase(name);
    // A copy of the name, since the deletions below go on using it in every group.
    std::string old_name = str(old->STR1);
    // The new layer keeps the properties it already has in the listing.
    const nlist* props = old;
    // Stops at the first designation of the new name in tree order. If there is none, the replaced
    // layer passes on its own properties.
    for (nlist* d = ed.edit_copy.get(); d && props == old; d = d->NEXT)
        for (nlist* g = d->NESTED; g; g = g->NEXT)
            if (nlist* l = nlist_find_str(g->NESTED, name.c_str(), 1)) {
                props = l;
                break;
            }
    // Taken by value before the deletions: props may point at a node of edit_copy that the loop
    // below removes.
    int color = props->INT2;
    std::string ltype = str(props->STR2), material = str(props->STR3);
    for (nlist* d = ed.edit_copy.get(); d; d = d->NEXT)
        for (nlist* g = d->NESTED; g; g = g->NEXT) {
            // Both names are taken out and a single node goes back in, so a group that held A and
            // B ends with one B when A is replaced by B. A group that held only B gets it back
            // with the common properties, and a group with neither is left alone.
            int found = nlist_delete_str1(&g->NESTED, old_name.c_str(), nullptr, nullptr, 0);
            // Skipped when old and new are the same name, as the call above has already dealt with
            // it.
            if (name_icmp(old_name, name) != 0) found |= nlist_delete_str1(&g->NESTED, name.c_str(), nullptr, nullptr, 0);
            if (found)
                nlist_insert(&g->NESTED, al_layer_node_new(name.c_str(), color, ltype.c_str(), material.c_str()),
                             NLIST_STR1_UP);
        }
    // The distinct layers have changed, so old row numbers no longer hold. The list is collected
    // and filled anew before the buttons are set from its empty selection.
    al_collect_layers(ed.edit_copy.get(), ed.layers);
    al_fill_layer_list(dlg);
    set_buttons(dlg);
}

void where_used(ads_hdlg dlg) {
    al_editor& ed = *al_editor_now;
    std::vector<int> rows = selection(dlg);
    const nlist* layer = rows.size() == 1 && rows[0] >= 0 ? nlist_nth(ed.layers.get(), rows[0]) : nullptr;
    if (!layer) return;
    // Reads edit_copy, so replacements made in this session already show. The layer pointer stays
    // good because the nested dialog has no action that changes the lists.
    dlg_run({.dcl_id = ed.dcl_id, .name = "al_div_grp", .setup = [&](ads_hdlg h) {
                 ads_set_tile(h, "dbox", "Autolayer -- Layer Location");
                 ads_set_tile(h, "text1", ("Divisions/Groups for Layer \"" + str(layer->STR1) + "\"").c_str());
                 ads_start_list(h, "list1", LIST_NEW, 0);
                 for (const nlist* d = ed.edit_copy.get(); d; d = d->NEXT)
                     for (const nlist* g = d->NESTED; g; g = g->NEXT)
                         if (nlist_find_str(g->NESTED, layer->STR1, 1))
                             ads_add_list((cut(str(d->STR1), 31) + "\t" + cut(str(g->STR1), 31)).c_str());
                 ads_end_list();
                 ads_set_tile(h, "list1", "");
             }});
}

void edit_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    char key[32] = {};
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    std::string_view k = key;
    ads_hdlg dlg = p->dialog;
    if (k == "button1") replace(dlg);
    else if (k == "button2") apply(dlg, property::color);
    else if (k == "button3") apply(dlg, property::ltype);
    else if (k == "button4") apply(dlg, property::material);
    else if (k == "button5") {
        list_tile_select_all(dlg, "list1", al_editor_now->layers.get(), nullptr);
        set_buttons(dlg);
    } else if (k == "button6") {
        list_tile_clear(dlg, "list1", nullptr);
        set_buttons(dlg);
    } else if (k == "button7") where_used(dlg);
    else if (k == "list1") set_buttons(dlg);
    else if (k == "help") {
        std::string topic = "AUTOLAYER,Edit_Layers";
        show_help(nullptr, &topic);
    }
}

}  // namespace

void al_edit_layers(al_editor& ed) {
    // All changes go to this copy. OK moves it into the tree; any other ending drops it.
    ed.edit_copy.reset(nlist_copy(ed.tree.get()));
    std::string at[3];
    if (ed.dlg != BAD_DIALOG)
        for (int i = 0; i < 3; ++i) at[i] = al_tile_text(ed.dlg, ("list" + std::to_string(i + 1)).c_str(), 39);
    al_collect_layers(ed.edit_copy.get(), ed.layers);
    dlg_form form{.dcl_id = ed.dcl_id, .name = "al_edit", .setup = [](ads_hdlg h) {
                      al_fill_layer_list(h);
                      set_buttons(h);
                  }};
    for (const char* k : {"list1", "button1", "button2", "button3", "button4", "button5", "button6", "button7", "help"})
        form.actions.push_back({k, edit_cb});
    int status = dlg_run(form);
    // The distinct layers serve only the dialog and are rebuilt from a new copy next time.
    ed.layers.reset();
    if (status != 1) {
        ed.edit_copy.reset();
        return;
    }
    ed.tree = std::move(ed.edit_copy);
    // These pointed into the tree just released by the move, and al_refill would keep them if they
    // were not null.
    ed.division = ed.group = ed.layer = nullptr;
    al_mark_edited(ed);
    auto number = [](const std::string& v) { return v.empty() ? 0 : std::atoi(v.c_str()); };
    al_refill(ed, 1);
    // Restored from the top down, since each selection resets the levels below it. A row that no
    // longer exists falls back to the first: row 4 of a group that now has three layers selects
    // row 0.
    al_select_division(ed, number(at[0]), 1);
    al_select_group(ed, number(at[1]), 1);
    al_select_layer(ed, number(at[2]), 1);
}
