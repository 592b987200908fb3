// Layer listings: the layer standard of automatic layering. A text file of DIV and GRP lines and
// "!layer!colour!linetype!material" designations (or the older "%division" / "group,layer,..."
// form), read into a tree of divisions, groups and designations, written back and printed.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"

#include <iosfwd>
#include <string>

// A designation: STR1 the layer ("*" current settings, "?" ask), STR2 the linetype, STR3 the
// material, INT2 the colour. An empty linetype is CONTINUOUS, an empty material NONE.
nlist* al_layer_node_new(const char* layer, int color, const char* ltype, const char* material);
// A colour text as a number; 7 for an empty or unknown text.
int al_color_value(const char* text);

// The current form into *tree (appended in file order). When the first significant line begins
// with "%" nothing is read: old_first receives that line and the result is 0; otherwise 1.
int al_listing_parse(std::istream& in, nlist** tree, std::string* old_first);
// The old form, from its first significant line on.
void al_listing_parse_old(std::istream& in, const std::string& first, nlist** tree);

// Reads the file into tree (emptied first); 1 read. An old-format listing is converted only with
// convert set, after the user agreed and the old file was backed up, and then saved at once: tree
// holds the converted list when the saver runs (the editor's saver writes its own tree).
int al_read_listing(const std::string& path, nlist_ptr& tree, int convert);
// Asks whether to convert; anything but Yes gives 0. On Yes the old form is read into *tree: 1.
int al_convert_old_listing(std::istream& in, const std::string& first, nlist** tree);

// The written form and the print form.
void al_listing_write(std::ostream& out, const nlist* tree);
void al_listing_print(std::ostream& out, const nlist* tree);
// To a file: 1, or 0 after the warning -2003.
int al_listing_write_file(const std::string& path, const nlist* tree);
// The print file with its saved-to notice.
int al_listing_print_file(const std::string& path, const nlist* tree);

// Where a converted listing is saved; the listing editor sets its own (Save of the editor).
// Default: written back to the path it was read from.
using al_listing_saver = int (*)(const std::string& path, const nlist* tree);
void al_set_listing_saver(al_listing_saver saver);
