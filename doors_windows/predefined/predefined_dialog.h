// The dialogs of predfn.dcl: predfn_main lists one kind's predefined files and lets the user
// choose, delete or make one; predfn_get_name_desc asks for the name and description of a new
// file.
#pragma once

#include "doors_windows/predefined/predefined.h"

#include <functional>
#include <string>

// What the user chose: the file's name and the folder and extension it was chosen from, which
// the caller reads the file with.
struct predefined_choice {
    std::string name;
    predefined_place place;
};

// Asks for a window in the drawing and fills the record and its style's description from it; 1
// when one was picked. The window tool supplies it.
using predefined_window_pick = std::function<int(predefined_window& rec, std::string& style_description)>;
// The same for a door; the door tool supplies it.
using predefined_door_pick = std::function<int(predefined_door& rec, std::string& style_description)>;

// Runs predfn_main for a kind (11 door, 10 window). 1 with the choice when the user chose a file,
// else 0. Save As makes a new file from what pick gives (none: Save As makes nothing).
int predefined_choose(int kind, predefined_choice& out, const predefined_window_pick& pick = nullptr);
int predefined_choose(int kind, predefined_choice& out, const predefined_door_pick& pick);
// Makes a new window file from a picked window: the default description from its size and its
// style's description (or name), the name and description asked in predfn_get_name_desc, the
// file written and the list kept in step, with position taking the new file's list position.
void predefined_save_as(const predefined_place& place, nlist_ptr& list, std::string& position,
                        const predefined_window_pick& pick);
void predefined_save_as(const predefined_place& place, nlist_ptr& list, std::string& position,
                        const predefined_door_pick& pick);
// Runs predfn_get_name_desc over the files of list. 1 with the accepted name (without
// extension) and description, else 0.
int predefined_get_name(int dcl_id, const std::string& title, const predefined_place& place, nlist* list,
                        std::string& name, std::string& description);
