// Property pickers: small modal dialogs choosing a colour, a linetype (with a drawn preview of its
// dashes), a text style, a layer, or any item of a name list. Each gives 1 with the choice, 0
// when the user cancels or the dialog cannot be shown.
#pragma once

#include "adsdlg.h"
#include "core/nlist.h"
#include "core/picker_state.h"

#include <string>

// The dialog id of props.dcl while the object properties dialog has it open (-1 otherwise): the
// pickers of props.dcl then use it and leave it loaded.
extern int props_dcl_id;

// The host's colour chooser; allow_by offers BYLAYER and BYBLOCK.
int color_dialog(int* color, int allow_by);

// Linetypes of the drawing (INT2 1, RB the dash lengths), then those of the host's linetype file
// the drawing lacks (INT2 0), by name.
void ltype_list(nlist** list);
// Draws the preview of a linetype (null: a BY word) into the tile.
void ltype_preview(ads_hdlg dlg, const char* key, const nlist* ltype);
int get_ltype(std::string& name, int allow_by, int allow_unknown);

int get_generic(const char* title, nlist* items, const char* text, int free_entry, int index, const char* def,
                std::string& out);
// Chooses among the drawing's text styles and makes the choice current.
int get_textstyle(const char* start, std::string& out);

// Filter flags of the layer pickers.
enum { LAYER_PICK_XREF = 1, LAYER_PICK_LOCKED = 2, LAYER_PICK_NEW = 4, LAYER_PICK_NEW_QUIET = 8 };
// Rows of the layer pickers (STR1 the name, STR2 the display row, INT2 1 when frozen) with the
// two filter texts.
void layer_rows(nlist** list, int flags, std::string& xref_text, std::string& locked_text, int short_names);
// Layers frozen in the current paper-space viewport; empty in model space.
void vp_frozen_layers(nlist** list);
int get_layer(std::string& name, int flags);
int get_layer_for_al(std::string& name, int flags, const char* line1, const char* line2);

// Filter flags of the block pickers.
enum { BLK_PICK_XREF = 1, BLK_PICK_DEP = 2, BLK_PICK_ANON = 4, BLK_PICK_TYPED = 8, BLK_PICK_FILE = 0x10 };
// The drawing's block names that pass the filter, by name, with the three filter texts.
void block_names(nlist** list, int flags, std::string& xref_text, std::string& dep_text, std::string& anon_text);
// One block of the drawing, or (flag 0x10) an external drawing file.
int get_block(std::string& name, int flags);
// Several blocks, or a one-node list with an external drawing's path; the caller frees the list.
int get_block_multiple(nlist** result, int flags);
// Several layers by name; the caller frees the list.
int px_get_layer_multiple(nlist** result, int flags);
