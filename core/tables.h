// Services around the drawing's named things: linetypes of the host's acad.lin, hatch patterns
// of acad.pat with the program's pattern filter, block and layer name checks and filters,
// names joined into a wildcard string, a file copy and temporary file names.
#pragma once

#include "core/nlist.h"

#include <string>

// Flags of the block checks.
enum { BLK_XREF_OK = 1, BLK_XREF_DEP_OK = 2, BLK_ANON_OK = 4, BLK_NEW_OK = 8 };
// Flags of the layer checks.
enum { LAYER_XREF_DEP_OK = 1, LAYER_LOCKED_OK = 2, LAYER_NEW_OK = 4 };

// 1 when the linetype can be used; an xref-dependent name becomes "CONTINUOUS". With checking
// set it only confirms that acad.lin defines a linetype missing from the drawing.
int ltype_ensure_loaded(std::string& name, int checking);
// Loads a linetype of acad.lin into the drawing with the host's LINETYPE command; 1 when the
// drawing has it afterwards. Reports and gives 0 while the host has no LINETYPE command.
int ltype_load_from_acad_lin(const std::string& name);
// 1 when acad.lin defines the name (case-insensitive).
int ltype_in_acad_lin(const char* name);
// Adds every linetype name of acad.lin (order 2); 1, or 0 when the file cannot be read.
int ltype_list_acad_lin(nlist** list);
// Sets *list to the pattern names of acad.pat (order 2); with filter set INT1 marks the names
// matching the pattern filter of defaults\patfltr.dfl (written with its default when missing).
int hatch_pattern_list(nlist** list, int filter);
// The default pattern filter.
inline constexpr const char* patfltr_default = "PLANX*,ANGLE*,ANSI*,CONC*,DOTS*,INSUL*,LINE*,MAT*,NET*";

// Remove the names the flags do not allow, with a count of what went.
void blk_filter_names(nlist** list, int flags);
void layer_filter_names(nlist** list, int flags);
// 1 when a typed name is allowed; else a notice and 0.
int blk_name_check(const char* block, int flags);
int layer_name_check(const char* layer, int flags);
// 1 for fewer than 32 characters of 0-9 A-Z a-z $ - _ (and | with bar_allowed); out_bar (may be
// null) tells whether the name holds a "|".
int symbol_name_valid(const char* name, int bar_allowed, int* out_bar);

// The names of the list joined with commas (a leading "*" escaped with "`" when escape is set),
// stopping past 450 characters with a notice. Gives 1.
int names_to_wildcard(const nlist* list, std::string& out, int escape);
// Copies a file byte for byte; 1, or 0 with the warning -2002 (source) or -2003 (target, also
// when a write or the close fails).
int file_copy(const char* source, const char* target);
// A name for a new temporary file in the directory, beginning "_nrv", unique there; with clean
// set every character of the file name that is not a letter or digit becomes "_" and the path is
// upper case. 1, or 0 (out empty) when no name can be made.
int temp_file_name(const std::string& directory, std::string& out, int clean);
