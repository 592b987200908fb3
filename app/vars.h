// The Variables dialog: the program's settings in pxvars of vars.dcl, with the walls and msgs
// sub-dialogs editing a working copy of their settings until pxvars is accepted, and the buttons
// that save the settings as the preference file or load it again.
#pragma once

#include "adsdlg.h"
#include "core/dlg.h"
#include "core/work_record.h"

// The command's working record, hung while it runs.
struct vars_record : work_record {
    int dcl_id = 0;
    int cmdecho = 0, verbose = 0, spy = 0, pushpop = 0, multilvl_msg = 0;
    // The msgs dialog's reserved radio row: -1, 0 or 1; kept for the run and applied to nothing.
    int msg_choice = -1;
    int wallpface = 0, wallauto = 0;
    eb_dist resolution;
    int wallpouche = 0, line_caps = 0;
};

// C:NRV_PLANX_VARS.
int cmd_vars();

// Sets the pxvars tiles from the settings and copies the sub-dialogs' settings into the record.
void vars_fill(ads_hdlg dlg, vars_record* rec);
// Copies the pxvars tiles and the record hung into the settings.
void vars_apply(ads_hdlg dlg);

// The sub-dialogs, opened from the record's dialog file; they change only the record.
void vars_walls_dialog(vars_record* rec);
void vars_msgs_dialog(vars_record* rec);
