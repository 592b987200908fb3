// The values of an opening insert as its kind's reader gives them (door, window or custom
// opening), and what the readers share: a table of keys read with their defaults and warnings,
// and the extra width of the opening's casing. The wall cuts reach each kind's reader through the
// kind it registered.
#pragma once

#include "ads.h"
#include "core/registry.h"

#include <string>

struct opening_values {
    std::string style;
    double height = 0.0, width = 0.0;
    double leaf_width = 0.0;      // doors
    int shape = 1;
    double header_height = 0.0;
    double percent_open = 0.0;    // doors
    int justification = 2;
    int display_mode = 0;
    double offset_in_wall = 0.0;
    double spring = 0.0;
    double frame_width = 0.0;     // doors and windows
    double casing_extra = 0.0;
    int scale_flag = 0;           // custom openings
    double thickness = 0.0;       // custom openings
};

// One key of a reader's table: where it goes, its default, and whether a missing key warns
// (-2013). Exactly one of the three targets is set.
struct opening_key {
    int tag;
    double opening_values::* real = nullptr;
    int opening_values::* integer = nullptr;
    std::string opening_values::* text = nullptr;
    double real_default = 0.0;
    int int_default = 0;
    const char* text_default = "";
    int warn = 1;
};

// Reads the keys of the table in order, each missing one taking its default.
void opening_read_keys(resbuf* xdata, const opening_key* keys, std::size_t count, opening_values& v);
// The extra cut width (18817) of the casing the insert names under 18818: 0 when there is none,
// the link is dead or the casing does not read as an INSERT; a casing without the key warns.
double opening_casing_extra(resbuf* xdata);

// A kind's reader: 1 with the values.
using opening_reader_fn = int (*)(resbuf* xdata, opening_values& v);
// The reader of one kind of opening insert (12000); a null reader removes it. Refused: a kind
// another reader has.
reg_status opening_reader_register(const char* kind, opening_reader_fn reader);
// The values of the insert by the reader of its kind. 0 when the kind is missing, has no reader,
// or the reader fails; kind gets the kind read.
int opening_read_values(resbuf* xdata, std::string& kind, opening_values& v);
