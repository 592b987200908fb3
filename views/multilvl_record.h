// The working record of the level commands (LEVEL_ED and LEVEL_SET): the template in memory with
// its file, the edit fields of the selected level, the overlay dialog's state and the choice of
// LEVEL_SET.
#pragma once

#include "adsdlg.h"
#include "core/dlg.h"
#include "core/work_record.h"
#include "views/multilvl_template.h"

#include <string>
#include <vector>

// Closing statuses of the editor that hand over to the command line.
enum { MULTILVL_PICK_ELEVATION = 201, MULTILVL_PICK_CEILING = 202 };

struct multilvl_editor_state : work_record {
    int dcl_id = -1;
    ads_hdlg dlg = nullptr;
    std::string dir;   // the template directory
    std::string path;  // upper case; *UNNAMED*; empty: LEVEL_SET has no template
    int edited = 0;
    multilvl_template tmpl;
    std::string selection = "0";  // the row of list1
    // The selected level's fields: identifier, description, mode, overlay, UCS and points here,
    // elevation and ceiling height in the boxes.
    multilvl_level edit;
    eb_dist boxes[2];  // elevation (edit4), ceiling height (edit5)
    // The overlay dialog.
    std::string overlay_selection = "0";
    std::vector<multilvl_level_state> default_entries;
    std::string overlay_level_selection;
    int all_levels = 0, overlays_changed = 0;
    // LEVEL_SET.
    std::string chosen;
    int overlay_mode = 0;
    int multilvl = 0;
    // The add and modify dialogs.
    int modify = 0, added = 0;
    std::string saved_id;
    int saved_mode = 0;

    multilvl_editor_state();
    // The fields at their defaults, every flag cleared.
    void reset();
    double& elevation() { return boxes[0].value; }
    double& ceiling() { return boxes[1].value; }
};

// The record hung by the command.
multilvl_editor_state& multilvl_record();

// The selected level's position (list1's row within the levels), or -1 without levels.
int multilvl_selected(const multilvl_editor_state& r);

// The drawing's current template loaded into the record: 1, or 0 (after the messages) when it
// cannot be; with allow_unnamed a drawing without a template, or whose template cannot be found,
// gets a new empty one (*UNNAMED*) and 1.
int multilvl_load_current(multilvl_editor_state& r, int allow_unnamed);
// The record's template made the drawing's current one; the level format kept only while it
// names a level of the same template. With tile_update the editor's text6 shows it.
void multilvl_make_current(multilvl_editor_state& r, int tile_update);
