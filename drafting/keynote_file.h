// Keynote files: text files of numbered notes under division headings. "***NAME" starts a
// division and "**ID" a keynote (its id with the blanks taken out); the keynote's text runs to the
// next line starting "**". Inside the text "##" is a literal leading "#", lone "#" lines and empty
// lines are dropped, and a tab counts as four blanks. Outside any keynote, "#" lines and empty
// lines are comments; any other line is warned about.
#pragma once

#include "core/nlist.h"

#include <string>

// The division that holds keynotes met before any division line.
inline constexpr const char* keynote_unnamed_division = "*UNNAMED*";

// Adds the file's divisions to the list in file order. A division node: STR1 name, NESTED its
// keynotes; a keynote node: STR1 id, NESTED its text lines (STR1 text, INT1 1). 1 once the file
// is open, even if nothing in it is usable; 0 with a warning when it cannot be read (list
// untouched).
int keynote_read_file(const char* path, nlist** divisions);
// Asks for a keynote file and fills in the wanted keynotes (STR1 the id, INT2 0): each one found
// is marked INT2 1 and gets in NESTED the text of every keynote with that id, in file order; ids
// compare case-insensitively. The chosen file is remembered as the drawing's keynote file. 1
// after a file was read; 0 on cancel or when the file cannot be read.
int keynote_file_lookup(nlist* wanted);
// The same from the named file, without asking. 1 when the file was read, else 0 after the warning.
int keynote_file_read_ids(const char* path, nlist* wanted);
