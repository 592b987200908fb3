/*
 * Runs the dialog that edits the fill of each wall component. The tool record is the working copy
 * between the tiles and the pouche list: pouche_show copies a list node to the record and the
 * tiles, the callbacks change the record, and pouche_store copies it back. Storing happens when
 * another row is selected and on OK, both times after pouche_check has accepted the entries. The
 * selected row is kept as a zero-based index in text form, as the list tile reports it.
 */
#include "walls/wall_pouche_dlg.h"

#include "core/dlg.h"
#include "core/slidedlg.h"
#include "core/tables.h"
#include "wall_engine/wall_tool.h"
#include "walls/wall_dialog_fill.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

wall_tool_rec& current() { return wall_tool_current(); }

// An empty position has to be caught here, since atoi would turn it into 0 and pick the first
// pouche.
nlist* pouche_at(const wall_tool_rec& rec, const std::string& position) {
    return position.empty() ? nullptr : nlist_nth(rec.pouches.get(), std::atoi(position.c_str()));
}

// Works out the enabled tiles from the record alone, so it has to run after a change to any of
// these flags. With the pouche on, not solid, scale automatic and rotation fixed, both toggles and
// edit3 are enabled while edit2 is greyed.
void pouche_modes(ads_hdlg dlg, const wall_tool_rec& rec) {
    const bool hatch = rec.pouche_on && !rec.pouche_solid;
    tile_enable(dlg, "button1", hatch && rec.patterns.get());
    tile_enable(dlg, "edit1", hatch && rec.patterns.get());
    tile_enable(dlg, "toggle2", hatch);
    tile_enable(dlg, "toggle3", hatch);
    tile_enable(dlg, "text1", hatch && !rec.pouche_auto_scale);
    tile_enable(dlg, "edit2", hatch && !rec.pouche_auto_scale);
    tile_enable(dlg, "text2", hatch && !rec.pouche_auto_rotation);
    tile_enable(dlg, "edit3", hatch && !rec.pouche_auto_rotation);
}

// Unpacks the general fields of the node: INT1 is on or off, INT2 automatic scale, REAL automatic
// rotation, STR2 the pattern, and POINT holds scale, rotation and the solid flag. pouche_store
// packs them in the same layout, so the two must change together.
void pouche_show(ads_hdlg dlg, wall_tool_rec& rec, const std::string& position) {
    const nlist* n = pouche_at(rec, position);
    if (!n) return;
    rec.pouche_on = n->INT1;
    rec.pouche_auto_scale = n->INT2;
    rec.pouche_auto_rotation = static_cast<int>(n->REAL);
    rec.pouche_solid = static_cast<int>(n->POINT[2]);
    rec.pouche_pattern = n->STR2 ? n->STR2 : "";
    rec.pouche_eb[WALL_EB_SCALE].value = n->POINT[0];
    rec.pouche_eb[WALL_EB_ROTATION].value = n->POINT[1];
    toggle_set(dlg, "toggle1", rec.pouche_on);
    toggle_set(dlg, "toggle2", rec.pouche_auto_scale);
    toggle_set(dlg, "toggle3", rec.pouche_auto_rotation);
    ads_set_tile(dlg, "rrow1", rec.pouche_solid ? "rb2" : "rb1");
    ads_set_tile(dlg, "edit1", rec.pouche_pattern.c_str());
    char text[ADS_MAXFMT + 1] = "";
    // Mode 2 shows the scale as a decimal number in the current precision, while the rotation
    // follows the drawing's own angle units and precision through -1, -1.
    ads_rtos(n->POINT[0], 2, -1, text);
    ads_set_tile(dlg, "edit2", text);
    ads_angtos(n->POINT[1], -1, -1, text);
    ads_set_tile(dlg, "edit3", text);
    tile_enable(dlg, "rrow1", rec.pouche_on);
    pouche_modes(dlg, rec);
}

// A null position means the row the list tile shows now. on_list has to pass the old row instead,
// because the tile already holds the new one when its callback runs.
void pouche_store(ads_hdlg dlg, wall_tool_rec& rec, const std::string* position) {
    std::string at = position ? *position : "";
    if (!position) {
        char value[32] = "";
        ads_get_tile(dlg, "list1", value, sizeof value);
        at = value;
    }
    nlist* n = pouche_at(rec, at);
    if (!n) return;
    nlist_set_str(&n->STR2, rec.pouche_pattern.c_str());
    n->INT1 = rec.pouche_on;
    n->INT2 = rec.pouche_auto_scale;
    n->REAL = rec.pouche_auto_rotation ? 1.0 : 0.0;
    n->POINT[0] = rec.pouche_eb[WALL_EB_SCALE].value;
    n->POINT[1] = rec.pouche_eb[WALL_EB_ROTATION].value;
    n->POINT[2] = rec.pouche_solid ? 1.0 : 0.0;
}

// The trimmed copy serves only to detect an entry of nothing but spaces; the search compares the
// text as entered, ignoring case.
int pattern_check(ads_hdlg dlg, wall_tool_rec& rec, const std::string& text, bool required) {
    std::string trimmed;
    for (char c : text)
        if (c != ' ') trimmed += c;
    // edit1 is disabled while the pouche is off and could not take the focus.
    const char* focus = rec.pouche_on ? "edit1" : "toggle1";
    if (trimmed.empty()) {
        if (required) {
            ads_alert("A pattern must be specified.");
            ads_mode_tile(dlg, focus, MODE_SETFOCUS);
            return 0;
        }
        rec.pouche_pattern.clear();
        return 1;
    }
    for (const nlist* p = rec.patterns.get(); p; p = p->NEXT)
        if (p->STR1 && strcasecmp(p->STR1, text.c_str()) == 0) {
            rec.pouche_pattern = text;
            return 1;
        }
    ads_alert(("Pattern \"" + text + "\" was not found.").c_str());
    ads_mode_tile(dlg, focus, MODE_SETFOCUS);
    return 0;
}

int pouche_check(ads_hdlg dlg, wall_tool_rec& rec) {
    if (!rec.pouche_on || rec.pouche_solid) return 1;
    char text[64] = "";
    // The tile is read directly, so a pattern typed but not yet handled by on_pattern is checked
    // and taken over as well. Unlike there, a blank one is refused.
    ads_get_tile(dlg, "edit1", text, 41);
    if (!pattern_check(dlg, rec, text, true)) return 0;
    const int autos[] = {rec.pouche_auto_scale, rec.pouche_auto_rotation};
    const char* toggles[] = {"toggle2", "toggle3"};
    for (int i = 0; i < wall_eb_pouche_count; ++i) {
        if (valid_eb_dist(dlg, &rec.pouche_eb[i], nullptr)) continue;
        // With the automatic option on, the edit box is disabled, so the focus goes to its toggle,
        // from where the user can enable the box.
        if (autos[i]) ads_mode_tile(dlg, toggles[i], MODE_SETFOCUS);
        return 0;
    }
    return 1;
}

// Going from row 0 to row 2 checks the entries, stores them in node 0 and loads node 2. When the
// check fails, the list tile is set back to row 0, so that the highlighted row and the record
// still describe the same component.
void on_list(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    const std::string before = rec.pouche_selection;
    if (!pouche_check(p->dialog, rec)) {
        ads_set_tile(p->dialog, "list1", before.c_str());
        return;
    }
    pouche_store(p->dialog, rec, &before);
    rec.pouche_selection = p->value ? p->value : "";
    pouche_show(p->dialog, rec, rec.pouche_selection);
}

void on_solid(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    // Any value but "rb1" counts as solid, a null one included.
    rec.pouche_solid = !(p->value && std::strcmp(p->value, "rb1") == 0);
    pouche_modes(p->dialog, rec);
}

void on_toggle(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    char key[32] = "";
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    const int on = std::atoi(p->value ? p->value : "0");
    if (std::strcmp(key, "toggle1") == 0) {
        rec.pouche_on = on;
        tile_enable(p->dialog, "rrow1", on);
    } else if (std::strcmp(key, "toggle2") == 0) {
        rec.pouche_auto_scale = on;
    } else {
        rec.pouche_auto_rotation = on;
    }
    pouche_modes(p->dialog, rec);
}

void on_pattern_menu(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    nlist_ptr first, rest;
    for (const nlist* n = rec.patterns.get(); n; n = n->NEXT) {
        if (!n->INT1 || !n->STR1) continue;
        // A pattern ANSI31 becomes acad(ANSI31), the notation for a slide of that name in the
        // library acad.
        const std::string slide = "acad(" + std::string(n->STR1) + ")";
        nlist* entry = nlist_new(n->STR1, slide.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr);
        nlist_insert(slot_of(ads_wcmatch(n->STR1, "PLANX*") == RTNORM ? first : rest), entry, NLIST_LAST);
    }
    // first takes over the nodes of rest, placing the PLANX patterns ahead of the others. The
    // release leaves a single owner, without which both lists would free the same nodes.
    nlist_join(slot_of(first), rest.release());
    if (const nlist* chosen = icon_menu("Pouche Patterns", first.get())) {
        rec.pouche_pattern = chosen->STR1;
        ads_set_tile(p->dialog, "edit1", rec.pouche_pattern.c_str());
    }
}

void on_pattern(ads_callback_packet* p) {
    // Leaving the box for another tile arrives with a different reason and is passed over here;
    // pouche_check catches such an entry before it is stored.
    if (p->reason == CBR_SELECT) pattern_check(p->dialog, current(), p->value ? p->value : "", false);
}

void on_box(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    char key[32] = "";
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    valid_eb_dist_one(p->dialog, key, current().pouche_eb, wall_eb_pouche_count, nullptr);
}

void on_accept(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    if (!pouche_check(p->dialog, rec)) return;
    // on_list stores a row only when it is left, so the row still selected has to be stored here.
    pouche_store(p->dialog, rec, nullptr);
    ads_done_dialog(p->dialog, DLGOK);
}

void on_help(ads_callback_packet*) { wall_dialog_help("WALLS,Component_Pouche"); }

}  // namespace

int wall_pouche_dialog() {
    wall_tool_rec& rec = wall_tool_current();
    if (!rec.pouches.get()) return 0;
    // The pattern list stays in the record, so later openings with the same record find it loaded.
    if (!rec.patterns.get()) hatch_pattern_list(slot_of(rec.patterns), 1);
    wall_eb_init(rec, WALL_EB_POUCHE);
    rec.pouche_pattern.clear();
    rec.pouche_on = 0;
    rec.pouche_solid = 1;
    rec.pouche_auto_scale = rec.pouche_auto_rotation = 1;
    dlg_form spec;
    spec.dcl_id = rec.dcl_id;
    spec.name = "wall_comp_pouche";
    spec.actions = {{"list1", on_list},   {"rrow1", on_solid},   {"toggle1", on_toggle}, {"toggle2", on_toggle},
                    {"toggle3", on_toggle}, {"button1", on_pattern_menu}, {"edit1", on_pattern}, {"edit2", on_box},
                    {"edit3", on_box},    {"accept", on_accept}, {"help", on_help}};
    spec.setup = [&](ads_hdlg dlg) {
        list_tile_fill(dlg, "list1", rec.pouches.get(), 0, nullptr);
        rec.pouche_selection = "0";
        pouche_show(dlg, rec, "0");
    };
    int ran = 0;
    const int status = dlg_run(spec, &ran);
    return ran && status == DLGOK ? 1 : 0;
}
