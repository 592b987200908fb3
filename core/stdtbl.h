// Standards tables: files of standard sizes (text heights, ceiling grids ...) in sections of
// imperial and metric entries, and the pick of one, two or three values from them through a
// dialog or on the command line. Values come back as distances in the drawing's base unit.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "core/owned.h"

#include <iosfwd>
#include <string>

// Count codes of stdtbl_pick: how many values the caller needs.
enum { STDTBL_ONE = 100, STDTBL_TWO = 101, STDTBL_THREE = 102 };

// One section of a table in memory. vi and vm are the imperial (inches) and metric
// (millimetres) lists of the first, second and third value: STR1 the display text, REAL the
// value as read, in file order. titles: TITLE0 (the dialog) and TITLE1..TITLE3 (the values).
struct stdtbl_data {
    nlist_ptr vi[3];
    nlist_ptr vm[3];
    std::string titles[4] = {"PLANX Standards Tables", "Length", "Width", "Height"};

};

// Frees the six lists (the titles stay).
void stdtbl_free(stdtbl_data& data);

// Resolves a "^" reference to an existing TBL file in the support "defaults" directories (the
// user tree's first when it is separate). Else the alert and 0; path holds where it was looked for.
int stdtbl_find(const std::string& reference, std::string& path);

// Reads the first section "**tag" of the table. reference is replaced by the resolved path.
// 0 when the file is missing (alert), cannot be opened (-2002) or lacks the section (notice).
int stdtbl_read(std::string& reference, const char* tag, stdtbl_data& data);
// The section reader on an open stream; path only names the table in messages. 1 when the
// section was found.
int stdtbl_parse(std::istream& in, const char* tag, const std::string& path, stdtbl_data& data);

// Puts "???" and "1.0" in place of a missing display text or value, each with its syntax line.
void stdtbl_check_values(std::string& display, std::string& value, const std::string& path, int line);

// The command-line form: each value asked with "\n<title>: " into values (as many as the count
// code asks). RETURN keeps the value already there. 0 on cancel.
int stdtbl_raw_input(int count_code, ads_point values, const std::string& title1, const std::string& title2,
                     const std::string& title3);

// Picks the values of the table's section (dialog, or the command-line form when the setting
// stdtbls is off). The caller's reference is left as it is. 1 with the values, 0 when the table
// or section cannot be read, the dialog cannot be opened or the user cancels.
int stdtbl_pick(const char* reference, const char* tag, int count_code, ads_point values);
