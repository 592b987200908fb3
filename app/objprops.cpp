/*
 * Runs the dialog that edits how each component of an object gets its layer, colour, linetype and
 * material. The callbacks reach the running dialog through one file-level pointer, which
 * object_props sets to a local state before the dialog starts. Each picker callback changes the
 * selected list node directly and then has show_component redraw the tiles from that node, so the
 * node is the only store of the values. object_props_edit puts a copy in front of this so that a
 * cancelled dialog leaves the caller's list alone.
 */
#include "app/objprops.h"

#include "ads.h"
#include "adsdlg.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "core/words.h"
#include "drawing/al_menu.h"
#include "drawing/color.h"
#include "drawing/picker.h"
#include "drawing/tbl.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

using planx::settings;

namespace {

// What the callbacks work on while the dialog runs.
struct props_dialog {
    nlist* list = nullptr;
    // Zero-based position of the chosen component in the list, as the list tile reports it.
    int index = 0;
    // Set in the dialog's setup step, before the first show_component, which writes its tiles
    // through it.
    ads_hdlg dlg = BAD_DIALOG;
};
// Null while no dialog runs; current() tests it, while list_cb relies on being called from a
// running dialog.
props_dialog* props_ctx = nullptr;

// Modes of a component (INT1).
enum { MODE_GROUP = 0, MODE_LAYER = 1, MODE_EXPLICIT = 2, MODE_CURRENT = 3 };

// Given to the image tile when the mode yields no definite colour, as for a group or the current
// settings.
constexpr int image_none = -15;

// The marks are kept as real coordinates in POINT, so they are compared within a tolerance and not
// for equality.
bool marked(double value, double mark) { return std::fabs(value - mark) <= settings().fuzzreal_tol; }

const char* text_of(const char* s) { return s ? s : ""; }

// "value  (source)", as the dialog shows a property taken from elsewhere.
std::string from(const std::string& value, const char* source) { return value + "  (" + source + ")"; }

std::string color_name(int color) {
    std::string s;
    color_to_text(color, s, 1);
    return s;
}

// The layer's colour and linetype; 7 and CONTINUOUS for a layer the drawing lacks.
void layer_props(const char* name, int& color, std::string& ltype) {
    tbl_layer r{};
    // A null or empty name is not looked up and takes the same defaults as a layer that is not
    // found.
    if (name && *name && tbl_read_layer(name, r, 0, nullptr)) {
        color = r.color;
        ltype = r.ltype;
    } else {
        color = 7;
        ltype = word_continuous;
    }
}

// The material the calling tool's layer list gives the layer.
std::string layer_material(const char* layer) {
    // NONE stands for three cases: no layer name, no row for the layer, and a row whose material
    // is empty.
    const layer_material_row* n = layer && *layer ? layer_material_find(material_layers(), layer) : nullptr;
    return n && !n->material.empty() ? n->material : "NONE";
}

nlist* current() { return props_ctx ? nlist_find_index(props_ctx->list, props_ctx->index) : nullptr; }

// Redraws everything that depends on the chosen component: the texts, the radio button, the colour
// image, and which pickers can be used. Callbacks call it after refusals and cancelled pickers
// too, so the tiles return to what the node holds.
void show_component() {
    nlist* c = current();
    if (!c) return;
    const ads_hdlg dlg = props_ctx->dlg;
    std::string layer, color, ltype;
    // With materials disabled this notice stays for the layer and explicit modes; group mode
    // clears it and current mode overwrites it with an asterisk.
    std::string material = settings().materials ? "" : "** RDX-90 Materials Disabled **";
    int image = image_none;

    const bool no_autolayer = marked(c->POINT[X], props_no_autolayer_mark);
    // Group mode needs automatic layering, so a component marked against it is moved to the
    // current settings. This changes the node itself, even when the user merely selects the
    // component.
    if (no_autolayer && c->INT1 == MODE_GROUP) c->INT1 = MODE_CURRENT;
    std::string status = std::string("Autolayer = ") + (no_autolayer ? "NO" : "YES") +
                         " / Binding = " + (marked(c->POINT[Z], props_style_binding_mark) ? "STYLE" : "INSERT");
    ads_set_tile(dlg, "error", status.c_str());

    const char* radio = "rb4";
    switch (c->INT1) {
    case MODE_GROUP:
        radio = "rb1";
        material.clear();
        break;
    case MODE_LAYER: {
        radio = "rb2";
        int lc = 7;
        std::string lt;
        layer_props(c->STR3, lc, lt);
        layer = text_of(c->STR3);
        color = from(color_name(lc), word_bylayer);
        ltype = from(lt, word_bylayer);
        if (settings().materials) material = from(layer_material(c->STR3), word_bylayer);
        image = lc;
        break;
    }
    case MODE_EXPLICIT: {
        radio = "rb3";
        int lc = 7;
        std::string lt;
        layer_props(c->STR3, lc, lt);
        layer = text_of(c->STR3);
        // Colour 256 means by layer, so the text and the image take the layer's own colour. On a
        // layer of colour 3 the tile names colour 3 with the by-layer word in brackets; with INT2
        // at 1 it names colour 1 alone.
        if (c->INT2 == 256) {
            color = from(color_name(lc), word_bylayer);
            image = lc;
        } else {
            color = color_name(c->INT2);
            image = c->INT2;
        }
        ltype = name_icmp(text_of(c->STR4), word_bylayer) == 0 ? from(lt, word_bylayer) : text_of(c->STR4);
        if (settings().materials) material = text_of(c->STR5);
        break;
    }
    default:
        layer = color = ltype = material = "*";
        break;
    }

    ads_set_tile(dlg, "rrow1", radio);
    ads_set_tile(dlg, "text2", text_of(c->STR2));
    ads_set_tile(dlg, "text3", layer.c_str());
    ads_set_tile(dlg, "text4", color.c_str());
    image_clear(dlg, "image1", image);
    ads_set_tile(dlg, "text5", ltype.c_str());
    ads_set_tile(dlg, "text6", material.c_str());
    const int mode = c->INT1;
    // The group name and its picker work in group mode only, the layer picker in layer and
    // explicit modes, and the colour, linetype and material pickers in explicit mode only.
    tile_enable(dlg, "text2", mode == MODE_GROUP);
    tile_enable(dlg, "button2", mode == MODE_GROUP);
    tile_enable(dlg, "button3", mode == MODE_LAYER || mode == MODE_EXPLICIT);
    tile_enable(dlg, "button4", mode == MODE_EXPLICIT);
    tile_enable(dlg, "button5", mode == MODE_EXPLICIT);
    tile_enable(dlg, "button6", mode == MODE_EXPLICIT);
}

void list_cb(ads_callback_packet* p) {
    const char* v = p->value ? p->value : "";
    // A value that does not begin with a digit, such as an empty one, is no position, so the
    // earlier choice stays.
    if (*v < '0' || *v > '9') return;
    props_ctx->index = std::atoi(v);
    show_component();
}

void mode_cb(ads_callback_packet* p) {
    nlist* c = current();
    if (!c) return;
    const std::string b = p->value ? p->value : "";
    if (b == "rb1") {
        // On refusal the mode is untouched, and the show_component call below moves the radio
        // button back from rb1 to the mode in force.
        if (marked(c->POINT[X], props_no_autolayer_mark)) show_alert("Autolayer cannot be used for this component.");
        else c->INT1 = MODE_GROUP;
    } else if (b == "rb2") {
        c->INT1 = MODE_LAYER;
    } else if (b == "rb3") {
        c->INT1 = MODE_EXPLICIT;
    } else if (b == "rb4") {
        c->INT1 = MODE_CURRENT;
    }
    show_component();
}

void group_cb(ads_callback_packet*) {
    nlist* c = current();
    if (!c) return;
    nlist_ptr groups;
    std::string path;
    if (!al_group_names(slot_of(groups), path, 1)) return;
    std::string chosen;
    // An unset or empty group name is passed as null, so that no default is offered.
    const char* def = c->STR2 && *c->STR2 ? c->STR2 : nullptr;
    if (get_generic("Select an Autolayer Group", groups.get(), path_abbrev(path, 30).c_str(), 0, -1, def, chosen))
        nlist_set_str(&c->STR2, chosen.c_str());
    show_component();
}

void layer_cb(ads_callback_packet*) {
    nlist* c = current();
    if (!c) return;
    std::string name = text_of(c->STR3);
    // The picker works on a copy of the name, so a cancelled pick leaves the node's layer
    // unchanged.
    if (get_layer(name, LAYER_PICK_LOCKED | LAYER_PICK_NEW)) nlist_set_str(&c->STR3, name.c_str());
    show_component();
}

void color_cb(ads_callback_packet*) {
    nlist* c = current();
    if (!c) return;
    // The dialog edits a local colour, which reaches the node only when the dialog reports
    // success.
    int color = c->INT2;
    if (color_dialog(&color, 1)) c->INT2 = color;
    show_component();
}

void ltype_cb(ads_callback_packet*) {
    nlist* c = current();
    if (!c) return;
    std::string name = text_of(c->STR4);
    if (get_ltype(name, 1, 1)) nlist_set_str(&c->STR4, name.c_str());
    show_component();
}

void material_cb(ads_callback_packet*) {
    nlist* c = current();
    // A component whose material text is null gets no picker; an empty text does.
    if (!c || !c->STR5) return;
    std::string name;
    if (material_choose(material_names(), name, c->STR5, 1, props_dcl_id, c->STR5)) nlist_set_str(&c->STR5, name.c_str());
    show_component();
}

void help_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string topic = "OBJECT_PROPERTIES";
    show_help(nullptr, &topic);
}

void accept_cb(ads_callback_packet* p) {
    // Closing status 1 is what object_props takes as OK; any other status makes it return 0.
    if (p->reason == CBR_SELECT) ads_done_dialog(p->dialog, 1);
}

}  // namespace

int object_props(const char* text, nlist* list) {
    if (!list) {
        show_alert("P-ERROR: No Properties list found!");
        return 0;
    }
    int id = 0;
    if (!dcl_load("props.dcl", &id)) return 0;
    // The state lives on this stack frame and the callbacks use it through props_ctx, so it has to
    // last until dlg_run has returned.
    props_dialog st;
    st.list = list;
    dlg_context<props_dialog> ctx(props_ctx, &st);
    // material_cb hands this id to the material picker, so it must be set before the dialog runs;
    // it goes back to -1 once the file is unloaded.
    props_dcl_id = id;
    int status = dlg_run({.dcl_id = id,
                          .name = "object_props",
                          .actions = {{"list1", list_cb},
                                      {"rrow1", mode_cb},
                                      {"button2", group_cb},
                                      {"button3", layer_cb},
                                      {"button4", color_cb},
                                      {"button5", ltype_cb},
                                      {"button6", material_cb},
                                      {"help", help_cb},
                                      {"accept", accept_cb}},
                          .setup =
                              [&](ads_hdlg dlg) {
                                  // The handle has to be stored first, because show_component
                                  // below takes it from the state and not from the argument.
                                  st.dlg = dlg;
                                  list_tile_fill(dlg, "list1", list, 0, nullptr);
                                  ads_set_tile(dlg, "text1", text_of(text));
                                  show_component();
                              }});
    ads_unload_dialog(id);
    props_dcl_id = -1;
    return status == 1 ? 1 : 0;
}

int object_props_edit(const char* text, nlist** list) {
    // list must point to a valid pointer, as it is read at once. The copy frees itself when the
    // dialog does not end with OK.
    nlist_ptr copy{nlist_copy(*list)};
    if (!object_props(text, copy.get())) return 0;
    // The new list is in place before the old one is freed at the end of the scope. Pointers a
    // caller kept into the old list's nodes are invalid after a return of 1.
    const nlist_ptr replaced{std::exchange(*list, copy.release())};
    return 1;
}
