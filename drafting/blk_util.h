// The block utilities: counting inserts, pointing inserts at another block, new properties for
// the entities of block definitions, and blocks written to or updated from drawing files.
#pragma once

#include "core/nlist.h"

#include <string>

// The kind of a block as the count report names it: "Xref", "Xref-dependent", "Anonymous", "User".
std::string blk_kind_text(const char* block);
// The report line of one block on screen and in the file.
std::string blk_count_screen_line(const char* name, int count, const std::string& kind);
std::string blk_count_file_line(const char* name, int count, const std::string& kind);
// The path of a block's drawing file in the directory.
std::string blk_file_path(const std::string& directory, const char* block);

int cmd_blk_count();
int cmd_blk_replac();
int cmd_blk_props();
int cmd_wblkm();
int cmd_blk_update();
