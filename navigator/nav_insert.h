// What a navigator entry does when chosen: hand its block to the host's INSERT (we only find and
// define the block), place it ourselves with blkins (scaled for its block type, layered
// automatically, tagged with NAV_BLK data, given default records and attribute values), or call
// the function its FUNC line names. NRV_PLANX_NAVINSERT does the same for one entry, no dialog.
#pragma once

#include "navigator/nav_files.h"

// Extended-data tags of navigator blocks.
enum {
    NAV_TAG_KIND = 12000,
    NAV_TAG_SWAP_2D = 10050,
    NAV_TAG_SWAP_3D = 10051,
    NAV_TAG_SWAP_QUICK = 10052,
    NAV_TAG_HEIGHT = 10053,
    NAV_TAG_DATA_FILE = 10054,
    NAV_TAG_DATA_TAG = 10055,
    NAV_TAG_SLIDE = 10056,
    NAV_TAG_VIEW = 10057,
};

// 1, or 200 when the caller must start the host's INSERT with the entry's block name.
int nav_run_entry(nav_entry& entry);
// 1 done (also after the user cancels the placing), 0 refused.
int blkins(nav_entry& entry);
// The scales of the entry's block type and the flag bits it adds; 0 for an unknown type or a
// cancelled standards-table pick.
int blkins_block_type(const nav_entry& entry, double* xscale, double* yscale, double* zscale, int* flags);
// Finds (and defines) the block; the block path becomes the block name. 1 or 0.
int blk_find_for_insert(nav_entry& entry);
// The NAV_BLK extended data of an entry (the caller's chain).
resbuf* nav_blk_xdata(const nav_entry& entry);

// NRV_PLANX_NAVINSERT block data-file tag view [slide].
int nrv_planx_navinsert();
