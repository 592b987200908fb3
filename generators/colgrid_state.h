// The working record of the column grid command: the bays of both directions, the column and
// bubble settings, the grid's components and the grid being edited; its running defaults
// (colgrid.dfl) and the extended data a grid insert carries.
#pragma once

#include "ads.h"
#include "core/dlg.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "core/work_record.h"

#include <string>
#include <vector>

inline constexpr int colgrid_dfl_id = 5001;
inline constexpr const char* colgrid_kind = "COLUMN_GRID";

// The seven sizes, in the order of the dialog and of the extended data.
enum { CG_BAY_WD, CG_COL_DIA, CG_COL_LEN, CG_COL_WD, CG_COL_SCALE, CG_COL_HT, CG_BAY_LEN, CG_SIZES };

// Component ids.
enum { CG_BAY_LINES = 6010, CG_COLUMNS = 6011, CG_BUBBLES = 6012, CG_BUBBLE_TEXT = 6013, CG_DIMS = 6014,
       CG_ASSEMBLY = 6015 };

// The bubble labels of one direction.
struct colgrid_labels {
    std::string type = "rb1";   // rb1 letters, rb2 numbers
    std::string letter = "A";
    int number = 1;
    int exclude_io = 1;
    std::string order = "rb3";  // rb3 ascending, rb4 descending
};

// One direction: horizontal bays run along the UCS X axis, vertical ones along Y.
struct colgrid_bays {
    nlist_ptr bays;         // REAL the width, STR1 the list text, INDEX the list position
    std::string selection;  // the list tile's selection
    int varies = 0;
    int dimension = 1;
    double bay_width = 0.0;
    int bubbles = 1;
    std::string bubble_block = "01psgb01";
    std::string bubble_path;
    colgrid_labels labels;
};

struct colgrid_state : work_record {
    int dcl_id = -1;
    ads_hdlg main_dlg = nullptr;
    ads_point corner = {0, 0, 0};
    std::string shown = "rb1";  // rb1 horizontal bays shown, rb2 vertical
    int horizontal_shown = 1;
    nlist_ptr bubble_blocks;  // STR1 name, STR2 slide, STR3 block file, STR4/STR5 as written
    std::string column_type = "rb3";
    eb_dist sizes[CG_SIZES];
    std::string user_block;
    colgrid_bays horizontal, vertical;
    colgrid_bays* current = &horizontal;
    nlist_ptr props;
    ads_name editing = {0, 0};
    // What cg_bub edits before it goes back to the direction.
    std::string bub_name, bub_path;
    colgrid_labels bub_labels;
    double default_bay_width = 0.0;
    int bay_length_given = 0;

    colgrid_bays& shown_bays() { return horizontal_shown ? horizontal : vertical; }
};

// Built-in defaults, then colgrid.dfl, the values in the base unit and the bubble blocks found.
void colgrid_init(colgrid_state& st);
void colgrid_load_settings(colgrid_state& st);
void colgrid_save_settings(const colgrid_state& st, const std::string& path);
// The bubble block of the name (case ignored) or the first of the list, with its file.
void colgrid_resolve_bubble(const colgrid_state& st, colgrid_bays& bays);
// Each bay's list text and position.
void colgrid_renumber(colgrid_bays& bays);
void colgrid_add_bay(colgrid_bays& bays, double width, int pos);

// The COLUMN_GRID tags into chain; a new grid starts the chain, an edited one keeps its order.
void colgrid_to_xdata(resbuf** chain, const colgrid_state& st, int new_grid);
// The grid's settings from its extended data and insertion point (UCS) into the state.
void colgrid_from_xdata(colgrid_state& st, resbuf* xdata, const ads_point corner);
// 1 when a grid was read or RETURN pressed; 0 cancelled or failed.
int colgrid_pick(colgrid_state& st, int match);

// Codes of the radio keys as stored.
int colgrid_col_type_code(const std::string& key);
std::string colgrid_col_type_key(int code);
int colgrid_label_type_code(const std::string& key);
std::string colgrid_label_type_key(int code);
int colgrid_order_code(const std::string& key);
std::string colgrid_order_key(int code);

// The label after current: wrap counts the letter wraps so far.
std::string colgrid_next_label(const colgrid_labels& l, const std::string& current, int& wrap);
// The first count labels of a direction.
std::vector<std::string> colgrid_label_sequence(const colgrid_labels& l, int count);

// The dialog loop; 1 when the grid is to be built.
int colgrid_main(colgrid_state& st);
int colgrid_build(colgrid_state& st);

int cmd_colgrid();
