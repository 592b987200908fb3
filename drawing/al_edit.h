// The layer-listing editor: the command that opens a listing in three lists (divisions, their
// groups, a group's designations), edits it and writes it back, and the state its dialogs share.
#pragma once

#include "adsdlg.h"
#include "core/nlist.h"
#include "core/owned.h"

#include <string>

// The name of the listing that could not be read and has no file yet.
inline constexpr const char* al_unnamed_listing = "*UNNAMED*";

// What the add and rename dialogs do.
enum {
    AL_ADD_DIVISION = 100,
    AL_ADD_GROUP = 101,
    AL_ADD_LAYER = 102,
    AL_RENAME_DIVISION = 103,
    AL_RENAME_GROUP = 104,
};

struct al_editor {
    // The listing being edited. Reading a listing in an old format saves the converted one through
    // the editor, so the listing is read into this owner itself.
    nlist_ptr tree;
    // Selected in list1, list2 and list3; null when their level is empty.
    nlist* division = nullptr;
    nlist* group = nullptr;
    nlist* layer = nullptr;
    nlist_ptr edit_copy;  // while the Edit Layers dialog runs
    nlist_ptr layers;     // distinct layers of edit_copy while it runs
    std::string path;            // the listing being edited, upper case, or al_unnamed_listing
    std::string std_path;        // the standard listing of dir
    std::string dir;             // the folder of the current menu's listing
    int edited = 0;
    int add_mode = 0;
    ads_hdlg dlg = BAD_DIALOG;   // the main dialog while it runs
    int dcl_id = 0;
    int edit_buttons = 0;        // the Edit Layers buttons that need a selection are enabled
};

// The editor of the running command; null outside it.
extern al_editor* al_editor_now;

// C:NRV_PLANX_AUTOLAYER.
int cmd_autolayer();

// Writes the editor's tree. Without save_as a named listing is written in place; the standard and
// the unnamed listing, and save_as, ask for the file, which then becomes the listing edited.
// 1 written; 0 cancelled or not written (the listing stays edited).
int al_write_listing(int save_as);

// Edited and saved marks, with "(edited)" in the main dialog's text4.
void al_mark_edited(al_editor& ed);
void al_mark_saved(al_editor& ed);
// The file-name part of a listing path.
std::string al_file_part(const std::string& path);
