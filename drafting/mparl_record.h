// MPARL's working record. A template is a set of lines offset from the path drawn, each with its
// own layer, colour, linetype and material; templates live as MLT files in the "mparll" folder
// and are edited in the "mparll_ed" dialog.
#pragma once

#include "adsdlg.h"
#include "core/dlg.h"
#include "core/nlist.h"
#include "core/work_record.h"
#include "core/owned.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

using component_ptr = nlist_ptr;

// One line of a template: its distance from the path in base units (positive lies on the left,
// looking along the path) and its component (a PROPS node) if it has one.
struct mparl_line {
    double offset = 0.0;
    component_ptr component;
};

// The description is kept to the record's field.
inline constexpr std::size_t mparl_description_max = 255;
inline constexpr const char* mparl_unnamed = "*UNNAMED*";

struct mparl_record : work_record {
    ads_hdlg dlg = nullptr;
    std::string path;         // the template's file, or *UNNAMED*
    std::string folder;       // the template folder
    int edited = 0;
    std::string description;
    std::vector<mparl_line> lines;
    std::string selected = "0";  // the list tile's value
    eb_dist offset_box;
    mparl_record();
};

// The record hung by the command.
mparl_record& mparl_current();
// An empty template: no texts, no lines, the first line selected, the offset box at 6.
void mparl_init();
void mparl_free_lists();

// A new component of a line: layer "0", colour BYLAYER, CONTINUOUS, no material.
component_ptr mparl_default_component();

// The template's lines and description from MLT text, offsets multiplied by factor (inches to
// the base unit). Lines keep the file's order; each takes the component of its position's id,
// or the last one read.
void mparl_template_parse(std::istream& in, mparl_record& rec, double factor);
// The template as MLT text, offsets multiplied by factor (the base unit to inches).
void mparl_template_format(std::ostream& out, const mparl_record& rec, double factor);

// Loads the file into the hung record (warning -2002 and 0 when it cannot be opened).
int mparl_template_read(const std::string& path);
// Writes the hung record to the file; 1, or 0 after warning -2003.
int mparl_template_save(const std::string& path);
// The editor's write: the description from the dialog, the file asked for when save_as is set or
// the template has none. 1 or 0.
int mparl_template_write(int save_as);
// Asks whether to save an edited template: 1 to go on, 0 to stay.
int mparl_save_changes(int save_as);
// The template folder (the sub-directory "mparll" of "template"); 1 with it.
int mparl_find_folder(std::string& folder);
// Inserts the line among the others by offset, ascending, after those of equal offset; its
// position.
int mparl_insert_line(mparl_record& rec, mparl_line line);

// The editor, the "Templates" choice of C:NRV_PLANX_MPARL.
void mparl_template_editor();

int cmd_mparl();
