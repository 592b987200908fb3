// Style files: one file per style in the kind's support directory "styles\<folder>", named by the
// style and the kind's extension (standard.DOR). Listing them, writing a loaded style to a file,
// reading a file into the loaded styles, and loading a named style from its file on demand.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"
#include "drawing/style_kind.h"

#include <string>

// The kind's style directory, found in the user tree, then the install tree; 0 after the alert
// of support_dir when it does not exist.
int style_dir_find(const style_kind& kind, std::string& directory);
// The file of a style in the directory. 0 (path empty) when the lower-cased name breaks the style
// name rule, so that a name from a drawing never reaches outside the directory.
int style_file_path(const std::string& directory, const std::string& name, const style_kind& kind,
                    std::string& path);

// Replaces *disk with the style names of the directory's files of the kind's extension, sorted
// and lower-cased, each once; names that break the rule are left out with the import alert. With
// look_up set the directory is found first (0 when it does not exist). 1.
int style_list_files(nlist_ptr& disk, const style_kind& kind, std::string& directory, int look_up);

// Decodes the loaded style into the working record and writes it as a style file; 1 or 0.
int style_export_one(const style_entry& style, style_work& rec, const std::string& path);
// Reads a style file into the record's styles under the name: a loaded style of that name is
// replaced and marked changed, else a new one is added in name order. 1, or 0 when the file cannot
// be read.
int style_import_file(const std::string& name, style_work& rec, const std::string& path);
// Makes sure the named style is loaded, importing it (under the lower-cased name) from its file
// when the drawing lacks it; loaded is 1 only when it was imported now. 1, or 0 (with an alert
// when the directory exists but the style cannot be imported).
int style_autoload(style_work& rec, const std::string& name, int* loaded);
