/*
 * Runs the roof dialogs as loops around a shared record. Callbacks write into roof_current() and
 * close the dialog with a status; a status above DLGOK asks for work that needs the dialog out of
 * the way, after which the loop opens it again and refills it from the record. The complex pitch
 * dialog edits pitch_edit, a separate copy, which reaches the record proper only through
 * roof_complex_store after OK.
 */
#include "roofs/roof_dialogs.h"

#include "app/objprops.h"
#include "core/help.h"
#include "core/prompt.h"
#include "drawing/style_msg.h"
#include "roofs/roof_defaults.h"
#include "roofs/roof_read.h"
#include "roofs/roof_shapes.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// These must stay above DLGOK, because both dialog loops take a larger status as a request to act
// and reopen. The numbers also appear in the tables of on_pick and roof_pick_value, so change them
// together.
enum { PICK_RISE = 100, PICK_MATCH = 107, PICK_COMPLEX = 200, PICK_COMPLEX_RUN = 300, PICK_COMPLEX_LAST = 304 };

bool selected(const ads_callback_packet* p) { return p->reason == CBR_SELECT; }

std::string box_text(const eb_dist& e) {
    char text[ADS_MAXFMT + 1] = "";
    ads_rtos(e.value, e.units, -1, text);
    return text;
}

void show_box(ads_hdlg dlg, const eb_dist& e) {
    // A value marked as varying shows the marker in place of its number.
    ads_set_tile(dlg, e.key.c_str(), e.varies ? "*VARIES*" : box_text(e).c_str());
}

void help(const char* topic) {
    std::string t = topic;
    show_help(nullptr, &t);
}

// roof_add and roof_mod.
void on_shape(ads_callback_packet* p) {
    if (!selected(p)) return;
    roof_record& r = roof_current();
    // A missing tile value is read as position 0; a position without a node leaves the record as
    // it was.
    nlist* n = nlist_find_index(r.shape_list.get(), std::atoi(p->value ? p->value : "0"));
    if (!n) return;
    r.shape_index = std::to_string(n->INDEX);
    r.type = n->INT1;
    r.projected = n->INT2;
    // The preview and the enabled tiles both depend on the shape, so they are refreshed as soon as
    // the type changes.
    roof_image(p->dialog, r.shape_list.get(), n->INDEX, 0);
    roof_enable(r, p->dialog);
}

void on_box(ads_callback_packet* p) {
    if (!selected(p)) return;
    roof_record& r = roof_current();
    char key[32] = "";
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    if (!valid_eb_dist_one(p->dialog, key, r.dims, DIM_COUNT, nullptr)) return;
    // Only edit1 feeds the section rises, so the other boxes leave them alone.
    if (std::strcmp(key, "edit1") == 0) roof_sections_from_rise(r);
}

void on_pick(ads_callback_packet* p) {
    if (!selected(p)) return;
    static const struct {
        const char* key;
        int status;
    } picks[] = {{"button1", 100}, {"button2", 101}, {"button4", 102}, {"button5", 103},
                 {"button6", 104}, {"button7", 105}, {"button9", 106}, {"button10", PICK_MATCH}};
    char key[32] = "";
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    for (const auto& k : picks)
        if (std::strcmp(key, k.key) == 0) ads_done_dialog(p->dialog, k.status);
}

void on_complex(ads_callback_packet* p) {
    if (!selected(p)) return;
    roof_record& r = roof_current();
    // Both boxes are checked before closing, since the complex pitch dialog starts from the
    // record's values and not from the tiles.
    if (!valid_eb_dist_one(p->dialog, "edit1", r.dims, DIM_COUNT, nullptr) ||
        !valid_eb_dist_one(p->dialog, "edit2", r.dims, DIM_COUNT, nullptr))
        return;
    roof_sections_from_rise(r);
    r.pitch[PITCH_RUN].value = r.dim(DIM_RUN);
    ads_done_dialog(p->dialog, PICK_COMPLEX);
}

void on_toggle(ads_callback_packet* p) {
    if (!selected(p)) return;
    roof_record& r = roof_current();
    char key[32] = "";
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    int on = std::atoi(p->value ? p->value : "0");
    if (std::strcmp(key, "toggle1") == 0) r.soffits = on;
    else if (std::strcmp(key, "toggle2") == 0) r.interior = on;
    else if (std::strcmp(key, "toggle3") == 0) r.reproject = on;
}

void on_components(ads_callback_packet* p) {
    if (!selected(p)) return;
    roof_record& r = roof_current();
    object_props_edit("Roofs", slot_of(r.props));
}

void on_accept(ads_callback_packet* p) {
    roof_record& r = roof_current();
    // Every box is checked again here; one bad entry keeps the dialog open.
    if (!valid_eb_dist_all(p->dialog, r.dims, DIM_COUNT, nullptr)) return;
    roof_sections_from_rise(r);
    ads_done_dialog(p->dialog, DLGOK);
}

void on_help(ads_callback_packet* p) {
    if (!selected(p)) return;
    help(roof_current().mode == ROOF_ADD ? "ROOFS,Add" : "ROOFS,Modify");
}

// roof_complex.
void on_complex_box(ads_callback_packet* p) {
    if (!selected(p)) return;
    char key[32] = "";
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    // Goes to the pitch_edit copy, so Cancel can still drop it.
    valid_eb_dist_one(p->dialog, key, roof_current().pitch_edit, PITCH_COUNT, nullptr);
}

void on_complex_pick(ads_callback_packet* p) {
    if (!selected(p)) return;
    char key[32] = "";
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    // button2 .. button6: the run, then sections 1 to 4.
    int n = std::atoi(key + std::strlen("button"));
    // For example button4 gives 300 + 4 - 2 = 302, the row for the section 2 rise in
    // roof_pick_value.
    if (n >= 2 && n <= 6) ads_done_dialog(p->dialog, PICK_COMPLEX_RUN + n - 2);
}

void on_complex_accept(ads_callback_packet* p) {
    if (!valid_eb_dist_all(p->dialog, roof_current().pitch_edit, PITCH_COUNT, nullptr)) return;
    ads_done_dialog(p->dialog, DLGOK);
}

void on_complex_help(ads_callback_packet* p) {
    if (selected(p)) help("ROOFS,Complex_Pitch");
}

// The sections each shape has beyond the first: the tiles of the others are disabled.
int sections_of(int type) {
    switch (type) {
    case ROOF_SHED:
    case ROOF_PROJ_SHED:
    case ROOF_POLYGON:
    case ROOF_PROJ_POLYGON: return 1;
    case ROOF_GABLE:
    case ROOF_PROJ_GABLE:
    case ROOF_PROJ_RIDGE: return 2;
    case ROOF_PROJ_HIP:
    case ROOF_GABLE_HIP: return 3;
    default: return 4;
    }
}

void complex_fill(roof_record& r, ads_hdlg dlg) {
    roof_image(dlg, r.shape_list.get(), std::atoi(r.shape_index.c_str()), 1);
    for (const eb_dist& e : r.pitch_edit) show_box(dlg, e);
    // Tile numbers are the section plus 2, as tile 2 holds the run. A gable has 2 sections, so s
    // takes 3 and 4 and the tiles numbered 5 and 6 are disabled.
    for (int s = sections_of(r.type) + 1; s <= 4; ++s) {
        const std::string n = std::to_string(s + 2);
        tile_enable(dlg, ("button" + n).c_str(), 0);
        tile_enable(dlg, ("edit" + n).c_str(), 0);
    }
}

}  // namespace

void roof_dialog_actions(ads_hdlg dlg) {
    ads_action_tile(dlg, "pop1", on_shape);
    for (const char* k : {"edit1", "edit2", "edit4", "edit5", "edit6", "edit7", "edit9"}) ads_action_tile(dlg, k, on_box);
    for (const char* k : {"button1", "button2", "button4", "button5", "button6", "button7", "button9", "button10"})
        ads_action_tile(dlg, k, on_pick);
    ads_action_tile(dlg, "button3", on_complex);
    ads_action_tile(dlg, "toggle1", on_toggle);
    ads_action_tile(dlg, "toggle2", on_toggle);
    // toggle3 is touched only outside ROOF_ADD; roof_fill and roof_enable make the same test, so
    // keep the three in step.
    if (roof_current().mode != ROOF_ADD) ads_action_tile(dlg, "toggle3", on_toggle);
    ads_action_tile(dlg, "button8", on_components);
    ads_action_tile(dlg, "accept", on_accept);
    ads_action_tile(dlg, "help", on_help);
}

void roof_fill(roof_record& r, ads_hdlg dlg) {
    // The list is built for the mode and the shape selected in it before shape_index is read,
    // because the popup and the preview both use that index.
    roof_shape_list(r, r.mode);
    roof_shape_select(r);
    const int index = std::atoi(r.shape_index.c_str());
    list_tile_fill(dlg, "pop1", r.shape_list.get(), index, nullptr);
    roof_image(dlg, r.shape_list.get(), index, 0);
    for (const eb_dist& e : r.dims) show_box(dlg, e);
    toggle_set(dlg, "toggle1", r.soffits);
    toggle_set(dlg, "toggle2", r.interior);
    if (r.mode != ROOF_ADD) toggle_set(dlg, "toggle3", r.reproject);
    roof_enable(r, dlg);
}

void roof_image(ads_hdlg dlg, nlist* list, int position, int which) {
    nlist* n = nlist_find_index(list, position);
    // With no shape at the position the whole tile is filled with one colour, so that no earlier
    // slide stays visible.
    if (!n) {
        short w = 0, h = 0;
        ads_dimensions_tile(dlg, "image1", &w, &h);
        ads_start_image(dlg, "image1");
        ads_fill_image(0, 0, w, h, -15);
        ads_end_image();
        return;
    }
    image_slide(dlg, "image1", which == 0 ? n->STR2 : n->STR3);
}

void roof_enable(roof_record& r, ads_hdlg dlg) {
    // The gable overhang counts only for shapes with a gable; for the others roof_derive uses the
    // eave overhang at the sides instead.
    const int gable = roof_has_gable(r.type);
    tile_enable(dlg, "edit5", gable);
    tile_enable(dlg, "button5", gable);
    if (r.mode != ROOF_ADD) tile_enable(dlg, "toggle3", r.projected);
}

int roof_dialog(roof_record& r) {
    const char* name = r.mode == ROOF_ADD ? "roof_add" : "roof_mod";
    for (;;) {
        dlg_form spec;
        spec.dcl_id = r.dcl_id;
        spec.name = name;
        // Runs on each pass of the loop, so a value changed between two showings appears in the
        // boxes again.
        spec.setup = [&r](ads_hdlg dlg) {
            roof_dialog_actions(dlg);
            roof_fill(r, dlg);
        };
        int ran = 0;
        int status = dlg_run(spec, &ran);
        if (!ran) return 0;
        // Tested before the general case because 200 is also above DLGOK; roof_pick_value has no
        // row for it and the request would be lost.
        if (status == PICK_COMPLEX) {
            // Cancel in the complex dialog skips the store, so the record's pitch stays as it was.
            if (roof_complex_run(r)) roof_complex_store(r);
            continue;
        }
        if (status > DLGOK) {
            roof_pick_value(r, status);
            continue;
        }
        return status;
    }
}

void roof_pick_value(roof_record& r, int status) {
    static const struct {
        int status;
        const char* prompt;
        int bits;
        bool complex;
        int entry;
    } picks[] = {
        {100, "\nRoof rise ", 6, false, DIM_RISE},           {101, "\nRoof run ", 6, false, DIM_RUN},
        {102, "\nEave overhang ", 4, false, DIM_EAVE},       {103, "\nGable overhang ", 4, false, DIM_GABLE},
        {104, "\nFascia depth ", 4, false, DIM_FASCIA},      {105, "\nRafter thickness ", 4, false, DIM_RAFTER},
        {106, "\nWall thickness ", 4, false, DIM_WALL},      {300, "\nRoof run ", 6, true, PITCH_RUN},
        {301, "\nSection 1 rise ", 6, true, PITCH_RISE_1},   {302, "\nSection 2 rise ", 6, true, PITCH_RISE_2},
        {303, "\nSection 3 rise ", 6, true, PITCH_RISE_3},   {304, "\nSection 4 rise ", 6, true, PITCH_RISE_4},
    };
    style_message(-3011, nullptr, nullptr, 0);
    // Match has no table row: it fills the record by roof_read, and the reopened dialog shows the
    // outcome.
    if (status == PICK_MATCH) {
        roof_read(r, ROOF_READ_MATCH);
        return;
    }
    for (const auto& p : picks) {
        if (p.status != status) continue;
        // Rows from 100 write to the record's dims, rows from 300 to the pitch_edit copy. A rise
        // picked here does not reach the section rises at once; on_accept and on_complex bring
        // them in step before they close the dialog.
        eb_dist& e = p.complex ? r.pitch_edit[p.entry] : r.dims[p.entry];
        // v starts as the present value and is stored only when the prompt succeeds, so a
        // cancelled prompt changes nothing.
        double v = e.value;
        if (prompt_dist_default(p.bits, nullptr, nullptr, p.prompt, e.value, e.units, -1, &v, nullptr, nullptr))
            e.value = v;
        return;
    }
}

int roof_complex_run(roof_record& r) {
    // Copied once, ahead of the loop, so that values picked on the command line survive each
    // reopening.
    for (int i = 0; i < PITCH_COUNT; ++i) r.pitch_edit[i] = r.pitch[i];
    // The run comes from the main dialog, which may have changed it since the pitch was last
    // stored.
    r.pitch_edit[PITCH_RUN].value = r.dim(DIM_RUN);
    for (;;) {
        const nlist* shape = roof_shape_current(r);
        const std::string title = std::string(shape && shape->STR1 ? shape->STR1 : "") + " -- Complex Pitch";
        dlg_form spec;
        spec.dcl_id = r.dcl_id;
        spec.name = "roof_complex";
        spec.actions = {{"edit2", on_complex_box},     {"edit3", on_complex_box},   {"edit4", on_complex_box},
                        {"edit5", on_complex_box},     {"edit6", on_complex_box},   {"button2", on_complex_pick},
                        {"button3", on_complex_pick},  {"button4", on_complex_pick}, {"button5", on_complex_pick},
                        {"button6", on_complex_pick},  {"accept", on_complex_accept}, {"help", on_complex_help}};
        // title is captured by reference, so it has to live until dlg_run returns.
        spec.setup = [&r, &title](ads_hdlg dlg) {
            ads_set_tile(dlg, "dbox", title.c_str());
            complex_fill(r, dlg);
        };
        int ran = 0;
        int status = dlg_run(spec, &ran);
        if (!ran) return 0;
        if (status > DLGOK) {
            roof_pick_value(r, status);
            continue;
        }
        return status == DLGOK ? 1 : 0;
    }
}

void roof_complex_store(roof_record& r) {
    // Only the values are taken over; units and the varies mark of the record's pitch stay.
    for (int i = 0; i < PITCH_COUNT; ++i) r.pitch[i].value = r.pitch_edit[i].value;
    roof_rise_from_sections(r);
    // The run must agree in both places, since roof_derive divides the section rises by the run
    // held in dims.
    r.dims[DIM_RUN].value = r.pitch[PITCH_RUN].value;
}
