// Adding, renaming and deleting the divisions, groups and layer designations of the editor's
// listing, with the name rules that keep division and group names unique.
#include "ads.h"
#include "core/dlg.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/report.h"
#include "core/tables.h"
#include "drawing/al_edit_ui.h"
#include "drawing/layerlst.h"
#include "drawing/tbl.h"

#include <cctype>
#include <string_view>

namespace {

// Longest name read from the edit box, without the terminator that al_tile_text adds.
constexpr int name_max = 99;

const char* const group_warning =
    "WARNING:\nIf you add a new Autolayer group, that group may not be\navailable in other layer listings. If a group "
    "is not available\nin a layer listing, the current AutoCAD Layer, Color, and Linetype\nwill be used.";

bool special(std::string_view name) { return name == "*" || name == "?"; }

// Searches all divisions, because a group name may occur only once in the whole listing. The
// division is written only on a hit and may be passed as null.
nlist* find_group(nlist* tree, const std::string& name, nlist** division) {
    for (nlist* d = tree; d; d = d->NEXT)
        if (nlist* g = nlist_find_str(d->NESTED, name.c_str(), 1)) {
            if (division) *division = d;
            return g;
        }
    return nullptr;
}

// The designation of that layer name met first in tree order.
nlist* first_designation(nlist* tree, const std::string& name) {
    for (nlist* d = tree; d; d = d->NEXT)
        for (nlist* g = d->NESTED; g; g = g->NEXT)
            if (nlist* l = nlist_find_str(g->NESTED, name.c_str(), 1)) return l;
    return nullptr;
}

// Tells the user about a refusal itself, so callers only have to stop.
bool division_ok(al_editor& ed, const std::string& name) {
    if (!nlist_find_str(ed.tree.get(), name.c_str(), 1)) return true;
    show_alert(("Division names cannot be repeated.  The Division\n\"" + name +
                "\" already exists in this layer listing.")
                   .c_str());
    return false;
}

bool group_ok(al_editor& ed, const std::string& name) {
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            show_alert("Group names can consist only of letters, numbers, and '_'.");
            return false;
        }
    nlist* holder = nullptr;
    if (!find_group(ed.tree.get(), name, &holder)) return true;
    show_alert(("Group names cannot be repeated.  The Group \"" + name + "\"\nalready exists in the Division \"" +
                (holder->STR1 ? holder->STR1 : "") + "\".")
                   .c_str());
    return false;
}

// 1 added, 2 added and the dialog closes, 0 refused.
int add_layer(al_editor& ed, const std::string& name) {
    nlist* group = ed.group;
    if (special(name)) {
        // A special designation must stand alone in its group, so it is taken only by an empty
        // one. al_new_layer guards the other direction.
        if (group->NESTED) {
            show_alert(("The special designation '" + name + "' cannot be added unless\nit is the only Layer "
                        "designation for the Group.")
                           .c_str());
            return 0;
        }
    } else {
        if (!symbol_name_valid(name.c_str(), 0, nullptr)) {
            show_alert(("\"" + name + "\" is not a valid layer name.").c_str());
            return 0;
        }
        // Only this group is searched; the same layer may well be used in other groups.
        if (nlist_find_str(group->NESTED, name.c_str(), 1)) {
            show_alert(("The Layer name \"" + name + "\" already exists in this Group.").c_str());
            return 0;
        }
    }
    // A name used elsewhere in the listing keeps its properties; else the drawing's layer gives them.
    nlist* node = nullptr;
    tbl_layer drawn;
    // Initialised on every path, because its xdata is handed to drawn_xdata below even when no
    // layer was read from the drawing.
    tbl_init_layer(drawn);
    // Three sources in order: the first designation of that name in the listing, the layer of the
    // drawing, and last colour 7 with CONTINUOUS and NONE. Special names never ask the drawing.
    if (const nlist* same = first_designation(ed.tree.get(), name)) {
        node = al_layer_node_new(name.c_str(), same->INT2, same->STR2, same->STR3);
    } else if (!special(name) && tbl_read_layer(name.c_str(), drawn, 0, nullptr)) {
        node = al_layer_node_new(name.c_str(), drawn.color, drawn.ltype, "NONE");
    } else {
        node = al_layer_node_new(name.c_str(), 7, "CONTINUOUS", "NONE");
    }
    // Takes over the extended data that reading the layer may have left, so it is released when
    // the function ends.
    const rb_ptr drawn_xdata{drawn.xdata};
    nlist_insert(&group->NESTED, node, NLIST_STR1_UP);
    al_mark_edited(ed);
    // A layer already selected stays selected; in a group that was empty the new node becomes the
    // current one.
    al_refill(ed, 3);
    // After a special designation nothing more can be added to the group, so the dialog has no
    // further use.
    return special(name) ? 2 : 1;
}

// Serves both the accept button and the edit box. The dialog stays open after each name, so
// several can be entered in a row, and an empty name ends it.
void add_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    al_editor& ed = *al_editor_now;
    std::string name = al_tile_text(p->dialog, "edit1", name_max);
    if (name.empty()) {
        ads_done_dialog(p->dialog, 0);
        return;
    }
    int done = 0;
    switch (ed.add_mode) {
    case AL_ADD_DIVISION:
        if (division_ok(ed, name)) {
            nlist_insert(slot_of(ed.tree), nlist_new(name.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr),
                         NLIST_STR1_UP);
            // All three levels are refilled because the first division of an empty listing becomes
            // the current one, and the lists below have to follow it.
            al_refill(ed, 1);
            al_refill(ed, 2);
            al_refill(ed, 3);
            al_mark_edited(ed);
        }
        break;
    case AL_ADD_GROUP:
        if (group_ok(ed, name)) {
            // ed.division is not null here, as al_new_group does not open the dialog without one.
            nlist_insert(&ed.division->NESTED, nlist_new(name.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr),
                         NLIST_STR1_UP);
            al_refill(ed, 2);
            al_refill(ed, 3);
            al_mark_edited(ed);
        }
        break;
    default: done = add_layer(ed, name); break;
    }
    if (done == 2) {
        ads_done_dialog(p->dialog, 1);
        return;
    }
    // Reached after an added name and after a refused one: the box is emptied and takes the next
    // name.
    ads_set_tile(p->dialog, "edit1", "");
    ads_mode_tile(p->dialog, "edit1", MODE_SETFOCUS);
}

void rename_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    al_editor& ed = *al_editor_now;
    std::string name = al_tile_text(p->dialog, "edit1", name_max);
    if (name.empty()) {
        ads_done_dialog(p->dialog, 0);
        return;
    }
    bool division = ed.add_mode == AL_RENAME_DIVISION;
    if (division ? !division_ok(ed, name) : !group_ok(ed, name)) {
        // Unlike when adding, the refused text stays in the box to be corrected.
        ads_mode_tile(p->dialog, "edit1", MODE_SETFOCUS);
        return;
    }
    // The node is taken out, renamed and inserted again to keep the list in name order. It is the
    // same node throughout, so its nested lists and the editor's pointer to it stay good.
    auto rename_in = [&name](nlist** head, nlist* item) {
        nlist* node = nlist_unlink_node(head, item, nullptr, nullptr, 0);
        nlist_set_str(&node->STR1, name.c_str());
        nlist_insert(head, node, NLIST_STR1_UP);
    };
    if (division) rename_in(slot_of(ed.tree), ed.division);
    else rename_in(&ed.division->NESTED, ed.group);
    // Refilling the one level is enough, since the selection and everything below it are
    // unchanged.
    al_refill(ed, division ? 1 : 2);
    al_mark_edited(ed);
    ads_done_dialog(p->dialog, 1);
}

// A null start means adding, anything else renaming. The rename callers therefore pass "" for a
// node without a name, not null.
void run_name_dialog(al_editor& ed, const char* dialog, const char* title, int mode, const char* start) {
    dlg_form form{.dcl_id = ed.dcl_id, .name = dialog};
    if (start) form.actions = {{"accept", rename_cb}};
    else form.actions = {{"accept", add_cb}, {"edit1", add_cb}};
    form.setup = [&](ads_hdlg h) {
        // The callbacks read the mode from the editor to know which level they work on.
        ed.add_mode = mode;
        ads_set_tile(h, "dbox", title);
        ads_set_tile(h, "edit1", start ? start : "");
        ads_mode_tile(h, "edit1", MODE_SETFOCUS);
        // Selects the old name, so that typing replaces it.
        if (start) ads_mode_tile(h, "edit1", MODE_SETSEL);
    };
    dlg_run(form);
}

}  // namespace

void al_new_division(al_editor& ed) { run_name_dialog(ed, "al_add", "New Division", AL_ADD_DIVISION, nullptr); }

void al_new_group(al_editor& ed) {
    if (!ed.division) {
        show_alert("There are no Divisions to add to.");
        return;
    }
    show_alert(group_warning);
    run_name_dialog(ed, "al_add", "New Group", AL_ADD_GROUP, nullptr);
}

void al_new_layer(al_editor& ed) {
    if (!ed.group) {
        show_alert("There are no Groups to add to.");
        return;
    }
    // Looking at the first node is enough, because add_layer accepts a special designation only as
    // the sole one of its group.
    const nlist* first = ed.group->NESTED;
    if (first && first->STR1 && special(first->STR1)) {
        std::string c = first->STR1;
        show_alert(("This Group contains the special designation '" + c +
                    "'.\nNo more Layer designations can be added unless '" + c + "' is first deleted.")
                       .c_str());
        return;
    }
    run_name_dialog(ed, "al_add", "New Layer", AL_ADD_LAYER, nullptr);
}

void al_rename_division(al_editor& ed) {
    if (!ed.division) {
        show_alert("There are no Divisions to rename.");
        return;
    }
    run_name_dialog(ed, "al_rename", "Rename Division", AL_RENAME_DIVISION, ed.division->STR1 ? ed.division->STR1 : "");
}

void al_rename_group(al_editor& ed) {
    if (!ed.group) {
        show_alert("There are no Groups to rename.");
        return;
    }
    show_alert(group_warning);
    run_name_dialog(ed, "al_rename", "Rename Group", AL_RENAME_GROUP, ed.group->STR1 ? ed.group->STR1 : "");
}

// Deleting takes the selected node itself: in a hand-made listing with a repeated name the
// first of that name need not be the one the user chose.
void al_delete_division(al_editor& ed) {
    if (!ed.division) {
        show_alert("There are no Divisions to delete.");
        return;
    }
    if (yes_no_box("Delete Division", 1, PAD_CENTER, "Delete the current Division and all its associated,",
                   "Groups & Layers?", nullptr) != 1)
        return;
    nlist* next = nullptr;
    // Gives back through next the node to select in place of the deleted one. The group and layer
    // pointers led into the deleted division, so they are derived again at once.
    nlist_delete_node(slot_of(ed.tree), ed.division, &next, nullptr, 0);
    ed.division = next;
    ed.group = ed.division ? ed.division->NESTED : nullptr;
    ed.layer = ed.group ? ed.group->NESTED : nullptr;
    // The order from 1 to 3 matters when next came back null: level 1 then takes the first
    // division left, level 2 its first group and level 3 that group's first layer. With no
    // division left all three lists become empty.
    al_refill(ed, 1);
    al_refill(ed, 2);
    al_refill(ed, 3);
    al_mark_edited(ed);
}

void al_delete_group(al_editor& ed) {
    if (!ed.group) {
        show_alert("There are no Groups to delete.");
        return;
    }
    if (yes_no_box("Delete Group", 1, PAD_CENTER, "Delete the current Group and all its associated Layers?", nullptr,
                   nullptr) != 1)
        return;
    nlist* next = nullptr;
    // A selected group implies a selected division, so the parent list can be used without a
    // check.
    nlist_delete_node(&ed.division->NESTED, ed.group, &next, nullptr, 0);
    ed.group = next;
    ed.layer = ed.group ? ed.group->NESTED : nullptr;
    al_refill(ed, 2);
    al_refill(ed, 3);
    al_mark_edited(ed);
}

void al_delete_layer(al_editor& ed) {
    if (!ed.layer) {
        show_alert("There are no Layers to delete.");
        return;
    }
    nlist* next = nullptr;
    // Goes ahead without a question, unlike the deletion of a group or division, which takes
    // nested entries with it.
    nlist_delete_node(&ed.group->NESTED, ed.layer, &next, nullptr, 0);
    ed.layer = next;
    al_refill(ed, 3);
    al_mark_edited(ed);
}
