// C:NRV_PLANX_AREABND: closed polylines traced round points inside rooms, among the walls,
// openings and entities the user chooses, each made an area boundary object (kind AREABND) with
// the default records of area boundaries and, when asked, an associative room tag. A room's
// outline lists the outlines of its islands, whose areas its own area leaves out.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "core/work_record.h"

#include <string>

// The command's working record; the flags are 0 or 1.
struct areabnd_options : work_record {
    int user = 0, baselines = 1, walls = 1, headers = 0, doors = 0, windows = 0, openings = 0, assoctag = 1;
    nlist_ptr records;  // object_record of the defaults for a new boundary
};

// The flags from their defaults, then from areabnd.dfl (written with them when missing).
void areabnd_defaults_read(areabnd_options& options);
void areabnd_defaults_write(const std::string& path, const areabnd_options& options);
// Gathers the boundary set: 0 if the user backs out of picking more items, or no set results.
int areabnd_collect(const areabnd_options& options, ads_name set);
// The internal points asked for until RETURN: each traced, typed, recorded and tagged.
struct areabnd_props {
    std::string layer, ltype;
    int color = 256;
};
void areabnd_make(const areabnd_options& options, const ads_name set, const areabnd_props& props, int tag);

int cmd_areabnd();
