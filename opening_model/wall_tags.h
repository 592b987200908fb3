// The extended-data tags of walls and of the openings that stand in them: baselines and their
// generated entities, opening markers, opening inserts and the casings linked to them.
#pragma once

// Baselines and opening markers keep their data under this application; wall entities, opening
// inserts and casings under the program's own (xtag_default_app).
inline constexpr const char* wall_baseline_app = "_NRV_PLANX_BASELINE";

// Object kinds (tag 12000).
inline constexpr const char* wall_kind_baseline = "BASELINE";
inline constexpr const char* wall_kind_wall = "WALL";

enum {
    WALL_TAG_KIND = 12000,       // the object's kind
    WALL_TAG_STYLE = 10001,      // baseline: the wall style's name
    WALL_TAG_START_HT = 13003,   // baseline: the wall's height at the start point
    WALL_TAG_END_HT = 13004,     // baseline: the wall's height at the end point
    WALL_TAG_LAYER = 13007,      // baseline: the wall's layer, upper case
    WALL_TAG_UCS = 12015,        // baseline, marker: origin, X and Y direction of the UCS it was made in
    WALL_TAG_BASELINE = 13000,   // the handle of the baseline (on a baseline: its own)
    WALL_TAG_GENERATED = 13001,  // baseline: the handles of the wall entities of its last drawing
    WALL_TAG_ROLE = 13009,       // 2D wall LINE: what the line shows (wall_line_role)
};

// What a LINE of a wall drawn in 2D shows (tag 13009).
enum wall_line_role { WALL_LINE_SIDE = 0, WALL_LINE_HEADER = 1, WALL_LINE_SILL = 2, WALL_LINE_JAMB = 3 };

enum {
    OPEN_TAG_WIDTH = 18801,
    OPEN_TAG_HEIGHT = 18802,
    OPEN_TAG_HEADER = 18803,        // elevation of the opening's top above the baseline
    OPEN_TAG_SHAPE = 18804,         // opening_shape code
    OPEN_TAG_JUST = 18805,          // opening_justification
    OPEN_TAG_OFFSET_ALONG = 18806,  // marker: the along-wall offset typed at placement
    OPEN_TAG_INSERT = 18807,        // marker and casing: the handle of the opening insert
    OPEN_TAG_MARKER = 18808,        // insert: the handle of its marker
    OPEN_TAG_OFFSET_IN = 18809,     // insert: distance to the left of the baseline
    OPEN_TAG_SCALE_FLAG = 18810,    // custom opening
    OPEN_TAG_THICKNESS = 18811,     // custom opening
    OPEN_TAG_FRAME = 18812,         // frame width (doors, windows)
    OPEN_TAG_SPRING = 18813,        // rise of an arched top
    OPEN_TAG_PARL_DIST = 18814,     // parallel-line placement: distance between the lines
    OPEN_TAG_PARL_BASE = 18815,     // parallel-line placement: base elevation
    OPEN_TAG_LEAF2 = 18816,         // door: second leaf width
    OPEN_TAG_CASING_EXTRA = 18817,  // casing: the extra width it cuts
    OPEN_TAG_CASING = 18818,        // insert: the handle of its casing
    OPEN_TAG_DISPLAY = 12022,       // insert: display mode
    OPEN_TAG_PERCENT_OPEN = 17406,  // door
};

// Where door and window styles keep their frame sizes (a group: width and depth first), which the
// casings read to fit round the frames.
enum { OPEN_STYLE_TAG_DOOR_FRAME = 17404, OPEN_STYLE_TAG_WINDOW_FRAME = 17304 };

// Justification of an opening along its wall (tag 18805).
enum opening_justification { OPEN_JUST_CENTER = 2, OPEN_JUST_END = 5, OPEN_JUST_END_AGAINST = 9 };
