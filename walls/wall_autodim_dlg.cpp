/*
 * Lets the user choose what to dimension on walls, then selects walls and dimensions them, round
 * after round, until the dialog is cancelled or the selection yields nothing. The options live in
 * the dialog function, and the callbacks reach them through one file-level pointer. Tiles that
 * control others write to the options at once; the rest are read when the dialog is about to
 * close.
 */
#include "app/pick.h"
#include "core/prompt.h"
#include "core/rundefs.h"
#include "wall_engine/wall_select.h"
#include "walls/wall_baseline_ops.h"
#include "walls/wall_dialog_fill.h"
#include "walls/wall_dialogs.h"

#include <string>

namespace {

// Callbacks take no argument for the options, so this must point at them while the dialog runs.
wall_dim_options* shown = nullptr;

bool selected(const ads_callback_packet* p) { return p->reason == CBR_SELECT; }

// Pairs a toggle with its option, so showing and reading walk the same table and a new flag needs
// one new row.
struct flag_tile {
    const char* key;
    int wall_dim_options::*flag;
};
constexpr flag_tile flag_tiles[] = {
    {"toggle1", &wall_dim_options::overall}, {"toggle2", &wall_dim_options::jogs},
    {"toggle3", &wall_dim_options::walls},   {"toggle4", &wall_dim_options::closing},
    {"toggle5", &wall_dim_options::openings},
};

std::string tile_text(ads_hdlg dlg, const char* key) {
    char text[64] = "";
    ads_get_tile(dlg, key, text, sizeof text);
    return text;
}

// The opening reference matters only when openings are dimensioned, and the angle box and its pick
// button only for a rotated dimension line.
void autodim_modes(ads_hdlg dlg, const wall_dim_options& o) {
    tile_enable(dlg, "rrow1", o.openings);
    tile_enable(dlg, "button1", o.orientation == WALL_DIM_ROTATED);
    tile_enable(dlg, "edit1", o.orientation == WALL_DIM_ROTATED);
}

void autodim_show(ads_hdlg dlg, wall_dim_options& o) {
    for (const flag_tile& t : flag_tiles) toggle_set(dlg, t.key, o.*(t.flag));
    ads_set_tile(dlg, "rcol1", o.orientation == WALL_DIM_ALONG_Y ? "rb2" : o.orientation == WALL_DIM_ROTATED ? "rb3" : "rb1");
    ads_set_tile(dlg, "rrow1", o.opening_ref == WALL_DIM_EDGES ? "rb5" : o.opening_ref == WALL_DIM_FRAME ? "rb6" : "rb4");
    char text[ADS_MAXFMT + 1] = "";
    // The two -1 values ask for the drawing's current angle units and precision.
    ads_angtos(o.rotation.value, -1, -1, text);
    ads_set_tile(dlg, "edit1", text);
    autodim_modes(dlg, o);
}

// Orientation is not read here because on_orientation already keeps it current. The flags and the
// reference are stored even when the angle is refused, and the result reports only the angle.
int autodim_read(ads_hdlg dlg, wall_dim_options& o) {
    for (const flag_tile& t : flag_tiles) toggle_get(dlg, t.key, &(o.*(t.flag)));
    const std::string ref = tile_text(dlg, "rrow1");
    o.opening_ref = ref == "rb5" ? WALL_DIM_EDGES : ref == "rb6" ? WALL_DIM_FRAME : WALL_DIM_CENTER;
    return valid_eb_dist(dlg, &o.rotation, nullptr);
}

void on_openings(ads_callback_packet* p) {
    toggle_get(p->dialog, "toggle5", &shown->openings);
    autodim_modes(p->dialog, *shown);
}

void on_orientation(ads_callback_packet* p) {
    const std::string v = p->value ? p->value : "";
    shown->orientation = v == "rb2" ? WALL_DIM_ALONG_Y : v == "rb3" ? WALL_DIM_ROTATED : WALL_DIM_ALONG_X;
    autodim_modes(p->dialog, *shown);
}

void on_rotation(ads_callback_packet* p) {
    // Other callback reasons, such as leaving the box, are passed over; autodim_read checks the
    // angle again before the dialog closes.
    if (selected(p)) valid_eb_dist(p->dialog, &shown->rotation, nullptr);
}

void on_pick(ads_callback_packet* p) {
    // Everything is read before closing, since the dialog is filled again from the options after
    // the pick.
    if (autodim_read(p->dialog, *shown)) ads_done_dialog(p->dialog, WALL_PICK_ANGLE);
}

void on_accept(ads_callback_packet* p) {
    if (!autodim_read(p->dialog, *shown)) return;
    const wall_dim_options& o = *shown;
    if (!o.overall && !o.jogs && !o.walls && !o.closing && !o.openings) {
        ads_alert("No dimension options are marked.");
        return;
    }
    ads_done_dialog(p->dialog, DLGOK);
}

void on_help(ads_callback_packet*) { wall_dialog_help("WALLS,Dim"); }

// RETURN at the angle prompt leads to picking an orientation in the drawing. Cancelling either one
// leaves the previous rotation in place.
void pick_angle(wall_dim_options& o) {
    double angle = 0.0;
    int none = 0;
    if (!prompt_angle(0, nullptr, nullptr, "\nDimension line angle or RETURN to select: ", &angle, nullptr, &none,
                      nullptr))
        return;
    if (!none) {
        o.rotation.value = angle;
        return;
    }
    if (pick_orientation(&angle)) o.rotation.value = angle;
}

}  // namespace

void wall_autodim_dialog() {
    wall_tool_rec& rec = wall_tool_current();
    wall_dim_options options;
    wall_dim_defaults_read(options);
    // Must be set up before dlg_run, because the callbacks dereference shown without testing it.
    dlg_context<wall_dim_options> hold(shown, &options);
    // The options are written however the dialog ends (OK, Cancel, nothing selected), but not when
    // it could not be shown.
    const auto keep = [&options] {
        std::string path;
        dfl_write_path(WALL_DIM_DFL_ID, path);
        wall_dim_defaults_write(options, path);
    };
    for (;;) {
        dlg_form spec;
        spec.dcl_id = rec.dcl_id;
        spec.name = "wall_autodim";
        spec.actions = {{"toggle5", on_openings}, {"rcol1", on_orientation}, {"edit1", on_rotation},
                        {"button1", on_pick},     {"accept", on_accept},     {"help", on_help}};
        spec.setup = [&](ads_hdlg dlg) { autodim_show(dlg, options); };
        int ran = 0;
        const int status = dlg_run(spec, &ran);
        if (!ran) return;
        if (status == WALL_PICK_ANGLE) {
            pick_angle(options);
            // Back to the dialog, which now shows the picked angle.
            continue;
        }
        if (status != DLGOK) return keep();
        // Written before the selection too, so that a break there keeps what was accepted.
        keep();
        baseline_groups groups;
        if (!walls_select(groups)) return keep();
        walls_dimension_groups(groups, options);
    }
}
