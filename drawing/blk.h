// Blocks a tool places: found in the drawing or in the block directories and defined from their
// files through the host's INSERT; the attributes of a new insert filled from a prefill list, by
// asking or through the host's attribute dialog, styled afterwards and read back.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "drawing/ent.h"
#include "drawing/tbl.h"

#include <string>

// Prefill lists: STR1 an attribute tag, STR2 its value, INT2 the used mark (-1: never warned).

// path_out may be null. subdir may be null or empty.
int blk_find(const char* subdir, std::string& name, std::string* path_out, int check_drawing, int predefine);
// reference may begin with "^" (each block directory) or hold $VAR$.
int blk_find_expanded(const char* reference, std::string* path_out, std::string& name_out, int check_drawing,
                      int predefine);
int blk_define_from_file(const char* path, std::string& name_out, int alert);

// Called once a new insert is in place; 0 on failure or when the user cancels.
int blk_fill_attribs(const ads_name insert, const char* block, int attributes_follow, nlist* prefill);
// The first ATTDEF of the block with the tag (case-insensitive); outputs may be null.
int attdef_lookup(const tbl_block& block, const char* tag, std::string* default_out, std::string* prompt_out,
                  int* flags_out);
void prefill_reset(nlist* list);
void prefill_report(const nlist* list);
// style null with set_style: the current TEXTSTYLE.
int blk_set_attrib_props(const ads_name insert, int set_rotation, double rotation, int set_height, double height,
                         int set_style, const char* style);
void blk_get_attrib_values(const ads_name insert, nlist* list);
// One pause for the running host command; 0 on cancel (silently) or refusal.
int cmd_pause(const char* command);

// The cancel notice of the attribute prompts.
inline constexpr const char* blk_attrib_cancel_msg = "\nAttribute entry canceled ... entity removed.";
