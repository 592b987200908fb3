// Keynote files: plain text files of notes known by an id, grouped into divisions. A line "***NAME"
// opens a division, a line "**ID" a keynote (blanks in the id vanish), and the lines after a
// keynote up to the next line beginning "**" are its text ("##" stands for a leading "#", a line
// of one "#" and an empty line are skipped, tabs are four blanks). Lines that belong to no keynote
// are comments when they begin with "#" or are empty, and are reported otherwise.
#pragma once

#include "core/nlist.h"

#include <string>

// The division that holds keynotes met before any division line.
inline constexpr const char* keynote_unnamed_division = "*UNNAMED*";

// Appends the file's divisions to the list given, in file order: each division's STR1 is its
// name and NESTED its keynotes; each keynote's STR1 its id and NESTED its text lines (STR1 the
// line, INT1 1). 1 when the file was opened (also when it holds nothing usable); 0 after the
// warning that it cannot be read, the list unchanged.
int keynote_read_file(const char* path, nlist** divisions);
// Reads the text of the wanted keynotes (STR1 an id, INT2 0) from a file the user chooses: a
// keynote found gets INT2 1 and its text lines in NESTED, the lines of every keynote of that id
// in file order; ids are matched without regard to case. The file chosen becomes the drawing's
// keynote file. 1 when a file was read; 0 when the user cancelled or it cannot be read.
int keynote_file_lookup(nlist* wanted);
// The same from the named file, without asking. 1 when the file was read, else 0 after the warning.
int keynote_file_read_ids(const char* path, nlist* wanted);
