// Predefined doors and windows: named sets of sizes and a style, one small data file each in the
// support folder template\predfn (doors PDD, windows PDW). Where a kind's files are, their
// listing, and the window file's reader and writer.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"

#include <string>
#include <string_view>

// Where one kind's predefined files are.
struct predefined_place {
    int kind = 0;           // 11 door, 10 window (the style kind codes)
    std::string word;       // "Door" or "Window"
    std::string folder;     // the predefined support folder
    std::string extension;  // "PDD" or "PDW"
};

// Finds the predefined folder (support_dir's message and 0 when it is missing) and fills the
// kind's word and extension. 1 or 0.
int predefined_setup(int kind, predefined_place& place);
// 1 when the name can name a predefined file: a base name of letters, digits, "_" and "-".
bool predefined_name_ok(std::string_view name);
// The file of a predefined name: the folder joined with the name and the kind's extension (cut
// to 8 characters before it, with fname_set_ext's warning). A name that is not a plain base
// name gives an empty path after an alert, so that it cannot lead outside the folder.
std::string predefined_path(const predefined_place& place, const std::string& name);
// The kind's files of the folder: STR1 the name without extension, STR2 its description (empty
// when it has none), in name order. A file that cannot be read is left out after the -2002
// notice.
nlist_ptr predefined_list_files(const predefined_place& place);

// One predefined door, lengths in drawing units.
struct predefined_door {
    std::string style = "standard";
    double height = 0.0, width = 0.0, leaf_width = 0.0, spring = 0.0;
    int header_flag = 1;  // the header distance is a height above the wall base
    double header_dist = 0.0, offset_iw = 0.0;
    int justif = 2;
    int percent_open = 50;
};

// Reads the door file of a name from the folder of chosen (the chooser's place) or, with chosen
// null, from the door kind's own folder. Keys missing or empty keep the defaults: style
// "standard", 80 high, 30 wide, leaf width, spring 30 and header 80 inches, no offset, centred,
// half open; a percent open outside 0 to 100 reads as 50. 1, or 0 after "Cannot find predefined
// Door ..." or the -2002 warning.
int predefined_door_read(const std::string& name, predefined_door& out, const predefined_place* chosen);
// Writes the door file of a name into the place's folder, lengths in inches. 1, or 0 after the
// -2003 warning (or an unusable name).
int predefined_door_write(const predefined_place& place, const std::string& name, const std::string& description,
                          const predefined_door& rec);

// One predefined window, lengths in drawing units.
struct predefined_window {
    std::string style = "standard";
    double height = 0.0, width = 0.0, spring = 0.0;
    int header_flag = 1;  // the header distance is a height above the wall base
    double header_dist = 0.0, offset_iw = 0.0;
    int justif = 2;
};

// Reads the window file of a name from the folder of chosen (the chooser's place) or, with
// chosen null, from the window kind's own folder. Keys missing or empty keep the defaults: style
// "standard", 80 high, 30 wide, spring 30 and header 80 inches, no offset, centred. 1, or 0
// after "Cannot find predefined Window ..." or the -2002 warning.
int predefined_window_read(const std::string& name, predefined_window& out, const predefined_place* chosen);
// Writes the window file of a name into the place's folder, lengths in inches. 1, or 0 after the
// -2003 warning (or an unusable name).
int predefined_window_write(const predefined_place& place, const std::string& name, const std::string& description,
                            const predefined_window& rec);
