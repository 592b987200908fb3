// Report output: the finished rows placed as an anonymous block of lines and texts (pages side
// by side, title, headings, rows, totals, column lines and border, with the extended data that
// Identify and Update read back), or written as a comma-delimited file; and the page settings.
#pragma once

#include "records/rep_def.h"
#include "records/rep_rows.h"

#include <string>
#include <vector>

// Tags of the report insert and of its cell entities.
enum {
    REP_TAG_SELECTION = 11900,
    REP_TAG_TEMPLATE = 11901,
    REP_TAG_ROW = 11902,
    REP_TAG_FIELD = 11903,
    REP_TAG_FLAGS = 11904,
    REP_TAG_SCALE = 12031,
};

// Sets the page length and gap of the definition from rep_page.dfl (made when missing).
void rep_page_load(report_def& def);

// Places the rows as a new report (asking for its start point) or, while def.updating, in place
// of the report being updated, which goes only once the new one stands. handles: the objects the
// user picked. 1 when placed (or nothing visible to draw), 0 on cancel or failure.
int report_place(report_def& def, report_rows& rows, const std::vector<std::string>& handles);

// The rows as comma-delimited text: title, headings and data rows of the visible fields, values
// quoted where they hold a comma, a quote or a line break.
std::string report_csv_text(const report_def& def, const report_rows& rows);
// Writes that text to def.output_file. 1, or 0 after the file warning.
int report_write_file(const report_def& def, const report_rows& rows);
// One value of a comma-delimited line.
std::string csv_field(const std::string& value);
