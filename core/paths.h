// Path texts in the program's DOS form (backslashes, drive letters, 8-character names, upper
// case) and the two directory listings behind the file and directory pickers. Every path these
// functions produce is upper case; names placed in listings keep the file system's spelling.
#pragma once

#include "core/nlist.h"

#include <string>
#include <string_view>

// Upper-cases in place; returns its argument.
std::string& path_upper(std::string& s);
// Slashes become backslashes; a trailing backslash goes when the path has a drive letter and is
// longer than a drive root; then the whole text is upper-cased. In place.
std::string& path_normalize(std::string& s);
// Directory and name joined into out, upper-cased (a bare drive keeps the name relative to it).
void path_join(std::string& out, std::string_view dir, std::string_view name);
std::string path_join(std::string_view dir, std::string_view name);
// Upper-cases path in place and splits it at its last backslash or colon.
void path_split(std::string& path, std::string& dir, std::string& name);

// Cuts the text at the last dot after the last backslash, in place.
std::string& fname_strip_ext(std::string& name);
// The text after the last dot of the last component, without the dot; empty when none.
void fname_get_ext(std::string_view path, std::string& ext);
// fname_strip_ext on the STR1 of every node.
void nlist_strip_ext(nlist* list);
// Gives the file name of the path the extension, keeping at most 8 characters before it (with a
// warning when it had to cut). In place; the result is upper case.
std::string& fname_set_ext(std::string& path, std::string_view ext);

// 1 when the path names an existing directory.
int is_directory(std::string_view path);
// 1 when the path names an existing file or directory.
int path_exists(std::string_view path);

// Adds the plain files of dir matching the wildcard pattern (order 2, INT1 = 1).
void dir_list_files(nlist** list, std::string_view dir, std::string_view pattern);
// Sets *list to the sub-directories of dir (".." only with parent set; INT1 0), then the
// machine's drives ("C:", INT1 1). The old list is not freed. Gives 1.
int dir_list_dirs(nlist** list, std::string_view dir, int parent);
