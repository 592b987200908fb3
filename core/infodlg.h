// General dialogs: an information list, a file of one type in one folder, and a new name.
#pragma once

#include "core/nlist.h"

#include <string>

// Shows the items until the user closes the dialog; 1 when it was shown.
int info_list(nlist* list, const char* title, const char* text);
// A file of the directory with the extension, chosen from the list or (saving) named anew; the
// name is a plain file name: paths, drives and ".." are refused. 1 with the full path.
int get_restricted_file(const char* title, const std::string& directory, const char* ext, const char* def,
                        int saving, int standard_ok, std::string& out);
// A new name: checked for its characters (or as a symbol name), its length, the reserved names
// and the names in use. 1 with the name.
int get_new_name(const char* title, const nlist* in_use, int max_len, int symbol_mode, int symbol_option,
                 int keep_case, int spaces_ok, const nlist* reserved, std::string& out, int* symbol_check);
// A directory, moved through by double-clicks (".." up, a drive to its root, a folder into it)
// or typed. 1 with the directory.
int get_directory(const char* title, const char* start, std::string& out);
