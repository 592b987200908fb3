// Report templates: RPT files holding a report definition, one "KEY : value" line per item, with
// lengths stored in inches. Text parts of the ";"-separated lines are written with a backslash
// before every ";" and "\" they hold; files that escaped only the heading's ";" read the same.
#pragma once

#include "records/rep_def.h"

#include <iosfwd>
#include <string>
#include <string_view>

// The template's text for the definition (without the data-file header), lengths multiplied by
// factor (drawing units to inches).
std::string report_template_text(const report_def& def, double factor);
// Reads a template's lines into the definition: the fields are replaced, the title, description,
// switches and components only where the file has them; lengths multiplied by factor.
void report_template_parse(report_def& def, std::istream& in, double factor);

// Writes the definition to its template path, asking for a file first with save_as set or when
// it has none ("*UNNAMED*"). 1, or 0 when no file was chosen or it could not be written.
int report_template_write(report_def& def, int save_as);
// Writes to the path (no question). 1, or 0 after the -2003 warning.
int report_template_write_to(report_def& def, const std::string& path);
// Reads the template at path into the definition. 1, or 0 after the -2002 warning (nothing
// changed).
int report_template_read(report_def& def, const std::string& path);

// One ";"-separated part escaped for a template line, and a line split back into n parts.
std::string rpt_escape(std::string_view text);
void rpt_split(std::string_view line, std::vector<std::string>& parts, std::size_t n);
