/*
 * Keeps three things in step while wall components are edited: the component list of the tool
 * record, the edit fields and the selection text of list2. That text holds INDEX numbers given out
 * by wall_components_sort, so a change that can reorder components needs a new sort and a new
 * selection text. Values go from the selected components to the fields and on to the tiles; an
 * edit goes back through wall_components_apply_to_record. Layer properties and pouches are tied to
 * a component by name, so renaming, adding and deleting handle them too.
 */
#include "walls/wall_components_edit.h"

#include "core/dlg.h"
#include "core/settings.h"
#include "wall_engine/wall_style.h"
#include "walls/wall_dialog_fill.h"
#include "walls/wall_preview.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <strings.h>

namespace {

// Typed text compares equal whatever its blanks or case: "v a ries" gives "VARIES". A null text
// gives an empty string.
std::string upper_no_blanks(const char* text) {
    std::string out;
    for (const char* c = text; c && *c; ++c)
        if (*c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return out;
}

// Precision -1 leaves the number of decimals to the drawing's LUPREC. Text longer than width is
// cut at its end, not rounded: of a 14-character length a list column shows the first 11
// characters.
std::string length_text(const wall_tool_rec& rec, double v, std::size_t width) {
    char text[ADS_MAXFMT + 1] = "";
    ads_rtos(v, rec.units_mode, -1, text);
    std::string s = text;
    if (s.size() > width) s.resize(width);
    return s;
}

// The position is an INDEX from the last wall_components_sort; null when no component carries it,
// which the callers pass over.
nlist* component_at(const wall_tool_rec& rec, int position) {
    for (nlist* c = rec.components.get(); c; c = c->NEXT)
        if (c->INDEX == position) return c;
    return nullptr;
}

void refuse(ads_hdlg dlg, const char* key, const std::string& message) {
    ads_alert(message.c_str());
    ads_mode_tile(dlg, key, MODE_SETFOCUS);
}

void redraw(ads_hdlg dlg, wall_tool_rec& rec) { wall_section_preview(dlg, rec); }

}  // namespace

// Reads numbers parted by blanks and stops at the first text that is not one: "0 2 5" gives 0, 2
// and 5, and an empty selection gives an empty vector.
std::vector<int> wall_selected_positions(const wall_tool_rec& rec) {
    std::vector<int> out;
    std::istringstream in(rec.comp_selection);
    int n;
    while (in >> n) out.push_back(n);
    return out;
}

void wall_components_sort(wall_tool_rec& rec) {
    std::vector<const nlist*> order = wall_components_in_list_order(rec.components.get());
    // The same nodes are linked again in list order: the owner lets go of the old head first.
    static_cast<void>(rec.components.release());
    nlist* head = nullptr;
    nlist* tail = nullptr;
    int i = 0;
    for (const nlist* c : order) {
        nlist* n = const_cast<nlist*>(c);
        // Numbering starts at 0, as list box rows do, so INDEX serves unchanged as the value of
        // list2.
        n->INDEX = i++;
        n->PREV = tail;
        n->NEXT = nullptr;
        if (tail) tail->NEXT = n;
        else head = n;
        tail = n;
    }
    rec.components.reset(head);
}

std::string wall_component_list_line(const wall_tool_rec& rec, const nlist* c) {
    // STR2 "1" marks a component whose reference is the top. INT1 1 is a separate mark, for a
    // height that follows the top: the line then shows the rec.tow text in place of REAL.
    const bool tow = c->STR2 && std::string(c->STR2) == "1";
    std::string line = c->STR1 ? c->STR1 : "";
    line += "\t" + length_text(rec, c->POINT[0], 11);
    line += "\t" + length_text(rec, c->POINT[1], 11);
    line += "\t" + length_text(rec, c->POINT[2], 11);
    line += "\t" + std::string(tow ? rec.tow : rec.bow).substr(0, 3);
    line += "\t" + (c->INT1 == 1 ? rec.tow : length_text(rec, c->REAL, 11));
    line += "\t" + std::to_string(c->INT2);
    return line;
}

void wall_components_list_fill(ads_hdlg dlg, wall_tool_rec& rec, const char* name) {
    // Sorting comes first so that a component's INDEX equals the row it gets in list2.
    wall_components_sort(rec);
    ads_start_list(dlg, "list2", LIST_NEW, 0);
    for (const nlist* c = rec.components.get(); c; c = c->NEXT) ads_add_list(wall_component_list_line(rec, c).c_str());
    ads_end_list();
    if (name) {
        for (const nlist* c = rec.components.get(); c; c = c->NEXT)
            if (c->STR1 && strcasecmp(c->STR1, name) == 0) rec.comp_selection = std::to_string(c->INDEX);
    }
    ads_set_tile(dlg, "list2", rec.comp_selection.c_str());
}

void wall_component_edit_clear(wall_tool_rec& rec) {
    const bool metric = planx::settings().metric;
    rec.comp_name.clear();
    // The values stand in box order: offset, thickness, elevation, height. The offset is minus
    // half the thickness, -15 against 30 in metric and -0.5 against 1 otherwise.
    const double values[] = {metric ? -15.0 : -0.5, metric ? 30.0 : 1.0, 0.0, 0.0};
    for (int i = 0; i < wall_eb_component_count; ++i) {
        rec.comp_eb[i].value = values[i];
        rec.comp_eb[i].varies = 0;
    }
    rec.comp_follows_top = 1;
    rec.comp_from_top = 0;
    rec.comp_ref_varies = 0;
    rec.priority_eb[0].value = 50;
    rec.priority_eb[0].varies = 0;
}

// The first selected component fills the fields and the others are compared with it: thicknesses
// 30, 30 and 45 leave the value at 30, with the varies mark set by the third.
void wall_components_edit_load(wall_tool_rec& rec) {
    bool first = true;
    for (int position : wall_selected_positions(rec)) {
        const nlist* c = component_at(rec, position);
        if (!c) continue;
        const double values[] = {c->POINT[0], c->POINT[1], c->POINT[2], c->REAL};
        const int from_top = c->STR2 && std::string(c->STR2) == "1";
        if (first) {
            first = false;
            rec.comp_name = c->STR1 ? c->STR1 : "";
            for (int i = 0; i < wall_eb_component_count; ++i) {
                rec.comp_eb[i].value = values[i];
                rec.comp_eb[i].varies = 0;
            }
            rec.comp_follows_top = c->INT1 == 1;
            rec.comp_from_top = from_top;
            rec.comp_ref_varies = 0;
            rec.priority_eb[0].value = c->INT2;
            rec.priority_eb[0].varies = 0;
            continue;
        }
        for (int i = 0; i < wall_eb_component_count; ++i)
            if (values[i] != rec.comp_eb[i].value) rec.comp_eb[i].varies = 1;
        if (rec.comp_name != (c->STR1 ? c->STR1 : "")) rec.comp_name = wall_varies;
        if (rec.comp_follows_top != (c->INT1 == 1)) rec.comp_follows_top = 0;
        if (rec.comp_from_top != from_top) rec.comp_ref_varies = 1;
        if (rec.priority_eb[0].value != c->INT2) rec.priority_eb[0].varies = 1;
    }
    // Still true when nothing is selected or no position matched a component; the fields then hold
    // the defaults of a new one.
    if (first) wall_component_edit_clear(rec);
}

void wall_component_edit_show(ads_hdlg dlg, wall_tool_rec& rec) {
    ads_set_tile(dlg, "edit2", rec.comp_name.c_str());
    for (int i = 0; i < wall_eb_component_count; ++i) {
        const eb_dist& e = rec.comp_eb[i];
        std::string text = e.varies ? wall_varies : length_text(rec, e.value, ADS_MAXFMT);
        if (i == WALL_EB_HEIGHT && !e.varies && rec.comp_follows_top) text = rec.tow;
        ads_set_tile(dlg, e.key.c_str(), text.c_str());
    }
    ads_set_tile(dlg, "rrow1", rec.comp_from_top ? "rb2" : "rb1");
    ads_set_tile(dlg, "text2", rec.comp_ref_varies ? wall_varies : "");
    eb_dist& p = rec.priority_eb[0];
    // A mixed priority has no single number, but slider1 needs one, so the record's value becomes
    // 50 while edit11 shows the varies text.
    if (p.varies) p.value = 50;
    const std::string priority = std::to_string(static_cast<int>(p.value));
    ads_set_tile(dlg, "edit11", p.varies ? wall_varies : priority.c_str());
    ads_set_tile(dlg, "slider1", priority.c_str());
}

void wall_component_buttons_mode(ads_hdlg dlg, const wall_tool_rec& rec) {
    const std::size_t n = wall_selected_positions(rec).size();
    tile_enable(dlg, "button3", n > 0);
    tile_enable(dlg, "button5", n > 0);
    // Two components renamed together would end up with one name, and props and pouches are found
    // by name, so edit2 is open while one component or none is selected.
    tile_enable(dlg, "edit2", n <= 1);
}

// Values not set in the edit stay as they are in the components. A box that is none of the first
// three counts as the height.
wall_component_edit wall_component_value_edit(wall_tool_rec& rec, int box, double value) {
    wall_component_edit edit;
    if (box == WALL_EB_OFFSET) edit.offset = value;
    else if (box == WALL_EB_THICKNESS) edit.thickness = value;
    else if (box == WALL_EB_ELEVATION) edit.elevation = value;
    else {
        edit.height = value;
        edit.follows_top = 0;
        rec.comp_follows_top = 0;
    }
    return edit;
}

void wall_components_apply_edit(ads_hdlg dlg, wall_tool_rec& rec, const wall_component_edit& edit) {
    if (wall_selected_positions(rec).empty()) return;
    wall_components_apply_to_record(rec, edit);
    wall_components_list_fill(dlg, rec, nullptr);
    redraw(dlg, rec);
}

void wall_components_apply_to_record(wall_tool_rec& rec, const wall_component_edit& edit) {
    const std::vector<int> positions = wall_selected_positions(rec);
    if (positions.empty()) return;
    rec.style_changed() = 1;
    // The nodes are gathered as pointers because the sort below renumbers the positions. It links
    // the same nodes again, so the pointers stay good.
    std::vector<nlist*> chosen;
    for (int p : positions)
        if (nlist* c = component_at(rec, p)) chosen.push_back(c);
    for (nlist* c : chosen) {
        if (edit.name && c->STR1 && *edit.name != c->STR1) {
            // The props node, the one with pouche_suffix and the pouche are looked up by this old
            // name. Renaming "brick" to "block" renames props "brick", props "brick" plus the
            // suffix, and pouche "brick" along with the component.
            const std::string old = c->STR1;
            nlist* props = nlist_find_str(rec.props.get(), old.c_str(), 1);
            // A component without a props node first gets one under the old name, which the next
            // step renames.
            if (!props) {
                props = wall_props_node_new(old.c_str());
                wall_list_replace(slot_of(rec.props), props);
            }
            nlist_set_str(&props->STR1, edit.name->c_str());
            if (nlist* pp = nlist_find_str(rec.props.get(), (old + rec.pouche_suffix).c_str(), 1))
                nlist_set_str(&pp->STR1, (*edit.name + rec.pouche_suffix).c_str());
            if (nlist* pouche = nlist_find_str(rec.pouches.get(), old.c_str(), 1))
                nlist_set_str(&pouche->STR1, edit.name->c_str());
            nlist_set_str(&c->STR1, edit.name->c_str());
        }
        if (edit.offset) c->POINT[0] = *edit.offset;
        if (edit.thickness) c->POINT[1] = *edit.thickness;
        if (edit.elevation) c->POINT[2] = *edit.elevation;
        if (edit.height) c->REAL = *edit.height;
        if (edit.follows_top) c->INT1 = *edit.follows_top;
        if (edit.reference) nlist_set_str(&c->STR2, edit.reference->c_str());
        if (edit.priority) c->INT2 = *edit.priority;
    }
    // A new name or priority can move a component, so the selection is rebuilt from the new INDEX
    // values: one that goes from row 0 to row 2 turns the text "0" into "2".
    wall_components_sort(rec);
    std::string selection;
    for (const nlist* c : chosen) selection += (selection.empty() ? "" : " ") + std::to_string(c->INDEX);
    rec.comp_selection = selection;
}

int wall_component_name_check(ads_hdlg dlg, wall_tool_rec& rec, const char* text, int rename) {
    std::string name;
    // Blanks are dropped and letters lowered before the checks, and the tile shows the result:
    // "Metal Stud" becomes "metalstud".
    for (const char* c = text; c && *c; ++c)
        if (*c != ' ') name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    ads_set_tile(dlg, "edit2", name.c_str());
    if (name.empty()) {
        refuse(dlg, "edit2", "A component name must be entered.");
        return 0;
    }
    // Such a name would read like the mark for mixed values. "VARIES" is tested as well because,
    // having no special characters, it would pass the character test below.
    if (upper_no_blanks(name.c_str()) == wall_varies || upper_no_blanks(name.c_str()) == "VARIES") {
        refuse(dlg, "edit2", "\"" + name + "\" cannot be used for the component name.");
        return 0;
    }
    if (const nlist* same = nlist_find_str(rec.components.get(), name.c_str(), 1)) {
        refuse(dlg, "edit2", "\"" + std::string(same->STR1) + "\" is already used for a component name.");
        return 0;
    }
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            refuse(dlg, "edit2", "Component names must consist only of\nlowercase letters, numbers, and '_'.");
            return 0;
        }
    rec.style_changed() = 1;
    // wall_component_add calls with rename 0 and takes the accepted name from here; the selected
    // components then keep theirs.
    rec.comp_name = name;
    if (rename) wall_components_apply_edit(dlg, rec, {.name = name});
    return 1;
}

void wall_component_add(ads_hdlg dlg, wall_tool_rec& rec) {
    char text[64] = "";
    ads_get_tile(dlg, "edit2", text, 41);
    if (!wall_component_name_check(dlg, rec, text, 0)) return;
    // The height is left out of this loop because edit9 may hold the rec.tow text instead of a
    // number.
    for (int i = WALL_EB_OFFSET; i <= WALL_EB_ELEVATION; ++i)
        if (!valid_eb_dist(dlg, &rec.comp_eb[i], nullptr)) return;
    ads_get_tile(dlg, "edit9", text, sizeof text);
    const std::string height = upper_no_blanks(text);
    ads_set_tile(dlg, "edit9", height.c_str());
    if (height.empty()) {
        refuse(dlg, "edit9", "A value must be entered for \"height\".");
        return;
    }
    if (height == rec.tow) {
        rec.comp_follows_top = 1;
    } else {
        if (!valid_eb_dist(dlg, &rec.comp_eb[WALL_EB_HEIGHT], nullptr)) return;
        rec.comp_follows_top = 0;
    }
    rec.comp_ref_varies = 0;
    ads_set_tile(dlg, "text2", "");
    eb_dist& p = rec.priority_eb[0];
    int priority = static_cast<int>(p.value);
    if (!valid_eb_int(dlg, &priority, "edit11", p.label.c_str(), 1, 100, 1, &p.varies, nullptr)) return;
    if (p.varies) {
        refuse(dlg, "edit11", "The priority cannot be \"*VARIES*\".");
        return;
    }
    p.value = priority;
    ads_set_tile(dlg, "slider1", std::to_string(priority).c_str());
    const eb_dist* v = rec.comp_eb;
    nlist_insert(slot_of(rec.components),
                 wall_component_new(rec.comp_name.c_str(), rec.comp_from_top ? "1" : "0", rec.comp_follows_top,
                                    priority, v[WALL_EB_HEIGHT].value, v[WALL_EB_OFFSET].value,
                                    v[WALL_EB_THICKNESS].value, v[WALL_EB_ELEVATION].value),
                 NLIST_STR1_UP);
    wall_list_replace(slot_of(rec.props), wall_props_node_new(rec.comp_name.c_str()));
    wall_list_replace(slot_of(rec.props), wall_props_node_new((rec.comp_name + rec.pouche_suffix).c_str()));
    wall_list_replace(slot_of(rec.pouches), wall_pouche_new(rec.comp_name.c_str()));
    rec.style_changed() = 1;
    // The new component was inserted by name; this call sorts it into its row and makes it the
    // selection. wall_component_buttons_mode reads that selection, so it has to come after.
    wall_components_list_fill(dlg, rec, rec.comp_name.c_str());
    wall_component_buttons_mode(dlg, rec);
    redraw(dlg, rec);
}

void wall_components_delete(wall_tool_rec& rec) {
    // The names are copied before anything is deleted, because the nodes that hold them go in the
    // loop below.
    std::vector<std::string> names;
    for (int p : wall_selected_positions(rec))
        if (const nlist* c = component_at(rec, p)) names.push_back(c->STR1 ? c->STR1 : "");
    for (const std::string& n : names) {
        nlist_delete_str1(slot_of(rec.components), n.c_str(), nullptr, nullptr, 0);
        nlist_delete_str1(slot_of(rec.props), n.c_str(), nullptr, nullptr, 0);
        nlist_delete_str1(slot_of(rec.props), (n + rec.pouche_suffix).c_str(), nullptr, nullptr, 0);
        nlist_delete_str1(slot_of(rec.pouches), n.c_str(), nullptr, nullptr, 0);
    }
    if (!names.empty()) rec.style_changed() = 1;
    if (!rec.components.get()) {
        ads_alert("There must be at least one wall component.\nThe default component will be restored.");
        rec.props.reset();
        wall_style_ensure_default(rec);
    }
    // The old positions may name rows that are gone. The remaining components keep their old INDEX
    // until wall_components_sort runs, so the list has to be refilled before positions are used
    // again.
    rec.comp_selection.clear();
}
