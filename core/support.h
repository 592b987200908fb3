// Support files and file references: a support file or directory by sub-directory and name in
// the user and install trees, and the program's references ("^" for the first directory of a
// search list that holds the file, "$VAR$" for an environment variable, LIB(SLIDE) for a slide
// in a library). Nothing here opens a file.
#pragma once

#include "core/nlist.h"

#include <string>

// Finds sub\name in the user tree, then (when the user directory is separate) in the install
// tree. Found: path receives it, 1. Missing: path receives where it was expected (the last tree
// looked at), an alert tells where it was looked for (and, with recreate, that it will be made
// from defaults), 0. sub may be null for the tree's root.
int support_file(const char* sub, const char* name, std::string& path, int recreate);
// The same search without the alert: 1 with the path when the file exists, else 0 (path empty).
int support_file_find(const char* sub, const char* name, std::string& path);
// The same for a support directory.
int support_dir(const char* sub, std::string& path);

// Resolves a reference against one of blk_dirs, sld_dirs, dcl_dirs: "^" as the first directory
// holding the file (blocks get DWG, slide libraries SLB; the extension is removed again).
void expand_path(const nlist* list, const std::string& ref, std::string& path);
// The same without extension handling; the extension is kept.
void expand_path_list(const nlist* list, const std::string& ref, std::string& path);
// "^" stands for the one given directory.
void expand_path_dir(const std::string& directory, const std::string& ref, std::string& path);

// The text after the last "^", "$", "/" or "\" of a reference.
void path_base_name(const std::string& ref, std::string& out);
// LIB(SLIDE) into the library part and "(SLIDE)"; without a "(" in the last component the
// reference is all library.
void slide_lib_split(const std::string& ref, std::string& slide, std::string& lib);
