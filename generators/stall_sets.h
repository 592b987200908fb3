// The toilet and urinal commands' sets: the stall row (sizes, blocks and the row being laid
// out), the fixture with its dispensers and icon list, the stall door and the grab bars, with
// their built-in defaults and their running-defaults files (toilets.dfl, urinals.dfl).
#pragma once

#include "ads.h"
#include "core/work_record.h"
#include "generators/swap_block.h"

#include <string>
#include <vector>

inline constexpr int toilets_dfl_id = 5009;
inline constexpr int urinals_dfl_id = 5008;

// One stored length: its value in the base unit and its inch and millimetre defaults.
struct size_triple {
    double value = 0, inch = 0, mm = 0;
};

struct stall_set {
    block_item stall;
    int count = 0;
    double leftover = 0, row_length = 0, pitch = 0;
    ads_point start = {0, 0, 0}, end = {0, 0, 0};
    size_triple width, min_width, max_width, length, min_length, max_length, height, min_height, max_height,
        thickness, floor_gap;
    double row_angle = 0, direction = 0;
    double candidates[2] = {0, 0};  // row angle + 90 and - 90 degrees
    ads_name last_partition = {0, 0};
    int kind = 100;                 // 100 toilet, 101 urinal
    std::string kind_name = "toilet";
    std::string group;              // stalls
};

struct fixture_icon {
    std::string text, plan, plan_slide, model, model_slide;
    double inch = 0, mm = 0;  // height above the floor
};

struct fixture_set {
    int paper_on = 0, seat_on = 0;
    block_item fixture, seat, paper;
    double offset = 0, height = 0;
    size_triple seat_height, paper_height, paper_offset;
    std::vector<fixture_icon> icons;
    std::string group, accessory_group;
};

struct stall_door {
    block_item door;
    size_triple width;
    double offset = 0;
};

struct stall_rails {
    int handicap = 0;
    block_item corner, straight;
    size_triple dia, min_dia, max_dia, length, width, height, min_height, max_height, depth;
    std::string group;
};

// The working record of one run of either command.
struct stall_work : work_record {
    bool toilets = true;
    stall_set stalls;
    fixture_set fixtures;
    stall_door door;
    stall_rails rails;
};

// Built-in defaults of each command (values not yet taken).
void toilets_defaults(stall_work& w);
void urinals_defaults(stall_work& w);
// The settings file into the defaults (written from them when missing); urinals.dfl holds only
// the stall and fixture keys.
void toilets_read_settings(stall_work& w);
void urinals_read_settings(stall_work& w);
void toilets_write_settings(stall_work& w, const std::string& path);
void urinals_write_settings(stall_work& w, const std::string& path);
// Values from the defaults of the drawing's unit system, and back.
void toilets_load_values(stall_work& w);
void urinals_load_values(stall_work& w);
void toilets_save_values(stall_work& w);
void urinals_save_values(stall_work& w);

// From the width (pitch = width) or from the pitch (width = pitch); the two candidate directions,
// the count and the leftover.
void stall_fit(stall_set& s, int from_pitch);

// The fixture's height above the floor from the icon entry of its plan reference (0 without).
double fixture_height_of(const fixture_set& f, const std::string& plan);
