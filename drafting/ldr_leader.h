// Leaders: what the arc, line and bubble leaders share (their working record, the arrow's block
// and size, the resolved layer, the lines of text at a leader's end) and the two arcs of an arc
// leader drawn by the host's ARC.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "core/work_record.h"
#include "drawing/ent.h"
#include "drawing/owned_rec.h"

#include <string>

using text_rec = owned_rec<ent_text, ent_init_text>;

// The run data of one leader command.
struct leader_work : work_record {
    insert_rec ins;    // the arrow and bubble inserts; its header holds the resolved properties
    line_rec line;
    text_rec text;     // the height answered, the style's fields
    std::string arrow; // the arrow's block
    std::string layer, ltype;
    int color = 256;
    int fixed = 0;     // the style fixed the height
    double elevation = 0.0;
};

// The arrow size of leaders, finish symbols and keynote leaders: DIMASZ times the drawing scale.
double arrow_size();
// The arrow's block: the LISP argument (a string), else asked with "01parw01" as the default;
// then found or defined. 1, or 0 on cancel, a wrong argument or a missing block.
int arrow_block(std::string& name);

// The start the three leader commands share after the command context is open: the group of
// leaders resolved into the records, the arrow block (and another block the command needs, when
// named), the text height. 1, or 0 to end the command.
int leader_begin(leader_work& w, const char* also_block = nullptr);
// The height the texts take: the answered one, times the drawing scale when the style did not fix
// it and text heights are plotted heights.
double leader_text_height(const leader_work& w);
// Asks the lines of text of a leader that ends at e, going right from it or left of it; each
// answer is a TEXT, one line step below the one before. The first answer always makes a TEXT.
// 1 when an empty answer ended the text, 0 on cancel or failure.
int leader_text(leader_work& w, const ads_point e, bool right);

// A leader of straight segments: its start and its first and last segments.
struct leader_path {
    ads_point start = {0, 0, 0}, first_end = {0, 0, 0}, last_start = {0, 0, 0}, last_end = {0, 0, 0};
};
enum class leader_result { cancelled, no_segment, drawn };
// Asks "Leader start: " and then "To point: " from each point until RETURN, making a LINE of the
// record's properties per segment. Cancelled also for RETURN at the start; the lines made before a
// cancel stay.
leader_result leader_segments(ent_line& line, leader_path& path);

// Draws the two arcs of an arc leader from the start through the user's picks, and the short
// probe line that continues the second arc; gives the probe (deleted again) and the first arc as
// records (UCS) and both arcs' names. 1, or 0 on cancel or failure.
int ldr_arc_draw(const ads_point start, ent_line& probe, ent_arc& first, ads_name first_arc, ads_name second_arc);

// The commands.
int cmd_ldr_arc();
int cmd_ldr_line();
int cmd_ldr_bubble();
