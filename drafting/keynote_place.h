// Keynote placement: a keynote symbol or a keynote's text lines at the end of a leader of straight
// segments with an arrow at its start, and a legend of keynotes (one symbol and the text lines of
// each, in a column). The id rides on the symbol's attribute named by the keynote tag and on the
// first text line's program data (12000 "KEYNOTE", 10020 the id).
#pragma once

#include "core/nlist.h"
#include "drawing/ent.h"

#include <string>

inline constexpr const char* keynote_kind = "KEYNOTE";
inline constexpr int keynote_id_tag = 10020;

// Names the arrow and symbol blocks, asks the text height into the text record, finds both
// blocks, and gives the three records the layer of keynote symbols. 1, or 0 on cancel or a
// missing block.
int keynote_setup(ent_insert& ins, ent_line& line, ent_text& text, std::string& arrow, std::string& symbol,
                  int* fixed);
// One leader with the keynote's text lines (an nlist of STR1 lines) at its end; the text
// record's height is the same afterwards. 1 when placed or when the leader was ended before any
// segment; 0 on cancel or failure.
int keynote_text_leader(ent_insert& ins, ent_line& line, ent_text& text, const std::string& arrow,
                        const nlist* lines, const char* id, int fixed);
// One leader with a keynote symbol at its end; prefill is one node (STR1 the keynote tag, STR2 the
// id). Results as keynote_text_leader.
int keynote_symbol_leader(ent_insert& ins, ent_line& line, ent_text& text, const std::string& arrow,
                          const std::string& symbol, nlist* prefill);
// The legend of the keynotes (STR1 id, INT2 1 when the file had it, NESTED its text lines), in
// alphabetical order (sort mode 2) or in selection order with the ones not found last (1).
// 1, or 0 on cancel or failure.
int keynote_legend_place(nlist** keynotes, int sort_mode);
