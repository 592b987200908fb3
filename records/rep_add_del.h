// The field list dialog: which fields a report has, chosen from the default field names (and
// what scans find), and the default field names file itself.
#pragma once

#include "records/rep_def.h"

// Runs the dialog on the report definition of the working record; editor is its list's dialog.
void rep_add_del_run(ads_hdlg editor);
// Adds the fields of the default field names file that the list lacks, by source then name.
void rep_tags_load(report_fields& list);
// Writes the list as the default field names file; 1 when written.
int rep_tags_save(const report_fields& list);
// Parses one line of the default field names file; 0 for comments, blank or short lines.
int rep_tags_parse_line(const std::string& line, report_field& out);
// 1 when the text holds a wildcard character.
int rep_is_wildcard(const std::string& text);
