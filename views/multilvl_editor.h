// C:NRV_PLANX_LEVEL_ED: the multilevel template editor and its level and overlay dialogs.
#pragma once

#include "adsdlg.h"
#include "views/multilvl_record.h"

#include <string>
#include <vector>

int cmd_level_ed();

// The first level whose identifier conflicts with id (equal, or the first or last characters of
// the longer of the two, without regard to case), the level at skip left out; -1 when none.
int multilvl_id_conflict(const std::vector<multilvl_level>& levels, const std::string& id, int skip);
// The identifier typed in edit1 of the add or modify dialog, checked (alerts, focus back in the
// box); 1 with it in the record's edit fields.
int multilvl_check_id(ads_hdlg dlg, multilvl_editor_state& r, int adding);
// A new level from the dialog's identifier, description and mode and the edit fields, by
// identifier; it becomes the selection.
void multilvl_add_level(multilvl_editor_state& r);

// The editor's level dialogs and overlay dialog (dcl_id: multilvl.dcl, loaded).
void multilvl_add_dialog(multilvl_editor_state& r);
void multilvl_modify_dialog(multilvl_editor_state& r);
void multilvl_overlay_dialog(multilvl_editor_state& r);

// The selected level's fields copied into the edit fields, and back (overlay, UCS, points,
// elevation and ceiling height only).
void multilvl_load_level(multilvl_editor_state& r);
void multilvl_store_level(multilvl_editor_state& r, int row);
// list1 filled (the selection chosen) and the selected level shown.
void multilvl_show_level(multilvl_editor_state& r);
