// C:NRV_PLANX_CAMERAS: the cameras of the drawing edited in rdx90_cameras, the picks on the
// command line between openings of the dialog, and every camera written on OK.
#include "views/cam_tool.h"

#include "core/context.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/varstack.h"
#include "drawing/dwgstate.h"

namespace {

void load_cameras(camera_tool& t) {
    int found = 0;
    ads_name ss = {0, 0};
    camera_find_all(&found, ss);
    if (!found) return;
    camera_load_list(t, ss);
    ss_free(ss);
    if (t.cameras) {
        t.index = "0";
        camera_load_xdata(t, t.cameras.get());
    }
}

// Each pass opens the dialog afresh from t. Status 1 writes the cameras and ends, 100 to 107 run a
// pick with the dialog closed and then loop, and any other status leaves without writing.
void run_dialog(camera_tool& t) {
    for (;;) {
        int ran = 0;
        const int status = dlg_run({.dcl_id = t.dcl_id,
                                    .name = "rdx90_cameras",
                                    .setup =
                                        [&](ads_hdlg dlg) {
                                            t.dlg = dlg;
                                            camera_dialog_bind(dlg);
                                            cameras_show(t);
                                        }},
                                   &ran);
        // The handle is good only while the dialog is up, so it is cleared before a pick runs.
        t.dlg = nullptr;
        if (!ran) return;
        if (status == 1) {
            if (!camera_insert(t.cameras.get(), nullptr, nullptr)) show_alert("Could not create/update the cameras.");
            return;
        }
        if (status < 100 || status > 107) return;
        camera_pick_action(t, status);
    }
}

}  // namespace

int cmd_cameras() {
    // Leaves before cmd_entry, so this return needs no cmd_exit.
    if (no_paper_space(1) || !reg_app(camera_app)) return RSRSLT;
    cmd_entry(CMD_HANDLES);
    // Starts at 1 so that a failed read gives no warning. The warning itself does not stop the
    // command.
    int world = 1;
    getvar_int("WORLDUCS", &world);
    if (!world)
        show_alert("NOTE:  You are not in WCS!\n\nPLANX does not support twisting cameras,\nwhich are required when "
                   "not\nin the World Coordinate System (WCS).\nAdding cameras in a UCS will result in\nunpredictable "
                   "views of your model.");
    camera_tool t;
    // Declared after t and so destroyed before it, both once cmd_exit has run.
    work_scope hang(t);
    if (dcl_load("cameras.dcl", &t.dcl_id)) {
        load_cameras(t);
        run_dialog(t);
        ads_unload_dialog(t.dcl_id);
    }
    cmd_exit();
    return RSRSLT;
}
