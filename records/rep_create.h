// Report creation and update: the rep_create dialog (template, output type and file, the kinds
// of objects to report) with its running defaults rep_add.dfl, the automatic filter that finds
// the program's objects of those kinds, and the Add and Update actions of REPORTS.
#pragma once

#include "ads.h"
#include "records/rep_def.h"

#include <string>

// Bits of the selection flags.
enum {
    REP_SEL_USER = 1,
    REP_SEL_WALLS = 2,
    REP_SEL_DOORS = 4,
    REP_SEL_WINDOWS = 8,
    REP_SEL_OPENINGS = 16,
    REP_SEL_ALL = 32,
    REP_SEL_AREABND = 64,
};

// The running-defaults file of rep_create.
inline constexpr int rep_add_dfl_id = 5016;

// The last choices of rep_create.
struct rep_add_values {
    int user = 1, walls = 0, doors = 0, windows = 0, openings = 0, areabnd = 0, all = 0;
    int output_type = 0;  // 0 a block in the drawing, 1 a comma-delimited file
};

// Reads rep_add.dfl (written with the built-in values when it is missing).
void rep_create_defaults_read(rep_add_values& values);
// 1, or 0 after the file warning.
int rep_create_defaults_write(const std::string& path, const rep_add_values& values);

// 1 when the user accepted: template path, output file, output type and selection flags set.
int rep_create_dialog(report_def& def);

// Adds to the selection the program's objects of the kinds in the flags.
void report_filter_select(ads_name selection, int flags);

// The Add and Update actions, on the report definition hung.
void report_add();
void report_update();

// 1 when the name can stand for a template of the templates folder: a plain file name.
int report_template_name_ok(const std::string& name);
