// One double for the six styled kinds and the parallel-line re-cuts, registered in place of the
// tools: each kind's operations work on the small record they are given; styles round-trip
// through extended data and through style files of two keys, and each kind's merge part runs the
// shared merge steps. Every call is logged.
#pragma once

#include "drawing/style_blocks.h"
#include "drawing/style_kind.h"
#include "drawing/xtag.h"

#include <string>
#include <vector>

namespace style_doubles {

enum {
    TAG_SIZE = 18801,          // in a style: its one size; on an insert: the opening width
    TAG_INSERT_STYLE = 12002,  // on a generated insert: its style's name
    TAG_HEIGHT = 18802,        // on a generated insert: the second size
};

// The working record of every kind: the descriptor and two style values.
struct double_record : style_work {
    std::string description;
    double size = 0.0;
};

// The doubles' built-in "standard" values.
inline constexpr const char* standard_description = "built-in";
inline constexpr double standard_size = 36.0;

void record_reset(double_record& r);
// A style's values from its extended data, over the built-in ones.
void record_decode(double_record& r, resbuf* xdata);
void record_encode(const double_record& r, const char* name, resbuf** out, const style_block_list* blocks, bool with_blocks);
// A generated insert carries its style's name and two sizes; doors and casings also give the
// extra real, windows the sizes alone and stairs only the style name.
int index_generated(resbuf* xdata, style_block& node, bool sizes, bool extra);

// The calls made ("door_style_reset", "door_style_merge", "Door update 1",
// "parl_opening_update sills=1" ...), in order.
std::vector<std::string>& calls();
// The wall and record styles their tools report as used by some object.
std::vector<std::string>& styles_in_use();
// When set, the write-file and read-file operations fail.
extern int refuse_files;
// What the parallel-line re-cuts answer.
extern int parl_result;
// The kinds' current style names, as the doubles keep them (window, door, wall, stair, record,
// casing).
std::vector<std::string*> current_names();

// Registers the doubles for the six kinds and the re-cuts, with the log and the switches
// cleared; remove puts back the "not available" operations.
void install_doubles();
void remove_doubles();

}  // namespace style_doubles
