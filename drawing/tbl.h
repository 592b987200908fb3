// Typed records of the nine symbol tables with their readers, and the small questions about
// table entries every tool asks (exists, wildcard names, locked and frozen layers, block flags).
#pragma once

#include "ads.h"
#include "core/nlist.h"

#include <cstddef>

using tbl_name_text = char[256];  // names of up to 255 characters, as drawings hold them
using tbl_long_text = char[256];
using tbl_handle_text = char[50];

// The four fields that end every table record.
#define TBL_TAIL            \
    ads_name ename;         \
    tbl_name_text type;     \
    tbl_handle_text handle; \
    resbuf* xdata

struct tbl_appid {
    tbl_name_text name;  // 2
    int flags;           // 70
    TBL_TAIL;
};

// Block flags the program tests.
enum { BLK_ANONYMOUS = 1, BLK_XREF = 4, BLK_XREF_DEPENDENT = 16 };

struct tbl_block {
    ads_name first;        // -2
    tbl_long_text xref;    // 1
    tbl_name_text name;    // 2
    ads_point base;        // 10
    int flags;             // 70
    TBL_TAIL;
};

struct tbl_layer {
    tbl_name_text name;   // 2
    tbl_name_text ltype;  // 6
    int color;            // 62, absolute value
    int flags;            // 70
    int frozen;           // flags bit 1
    int off;              // the host's colour was negative
    int locked;           // flags bit 4
    TBL_TAIL;
};

struct tbl_ltype {
    tbl_name_text name;         // 2
    tbl_long_text description;  // 3
    double length;              // 40
    resbuf* dashes;             // one real per 49, only when asked for
    int flags;                  // 70
    int alignment;              // 72
    int dash_count;             // 73
    TBL_TAIL;
};

struct tbl_style {
    tbl_name_text name;      // 2
    tbl_name_text font;      // 3
    tbl_name_text bigfont;   // 4
    double height;           // 40
    double width;            // 41
    double last_height;      // 42
    double oblique;          // 50
    int flags;               // 70
    int gen_flags;           // 71
    TBL_TAIL;
};

struct tbl_ucs {
    tbl_name_text name;  // 2
    ads_point origin;    // 10
    ads_point xaxis;     // 11
    ads_point yaxis;     // 12
    int flags;           // 70
    TBL_TAIL;
};

struct tbl_view {
    tbl_name_text name;  // 2
    ads_point center;    // 10
    ads_point direction; // 11
    ads_point target;    // 12
    double height, width, lens, front, back, twist;  // 40, 41, 42, 43, 44, 50
    int flags;           // 70
    int view_mode;       // 71
    TBL_TAIL;
};

struct tbl_vport {
    tbl_name_text name;  // 2
    ads_point lower_left, upper_right, center, snap_base, snap_spacing, grid_spacing, direction, target;  // 10..17
    double height, aspect, lens, front, back, snap_rotation, twist;  // 40..44, 50, 51
    int status, id, flags, view_mode, zoom, fast_zoom, ucs_icon, snap, grid, snap_style, snap_isopair;  // 68..78
    TBL_TAIL;
};

struct tbl_dimstyle {
    tbl_name_text name;   // 2
    tbl_long_text post, apost;  // 3, 4
    tbl_name_text blk, blk1, blk2;  // 5, 6, 7
    double r40[9];        // 40 .. 48
    double r140[8];       // 140 .. 147
    int flags;            // 70
    int s71[8];           // 71 .. 78
    int s170[9];          // 170 .. 178
    int u270[6];          // 270 .. 275
    int s280[9];          // 280 .. 288
    ads_name txsty;       // 340
    TBL_TAIL;
};

void tbl_init_appid(tbl_appid& r);
void tbl_init_block(tbl_block& r);
void tbl_init_dimstyle(tbl_dimstyle& r);
void tbl_init_layer(tbl_layer& r);
void tbl_init_ltype(tbl_ltype& r);
void tbl_init_style(tbl_style& r);
void tbl_init_ucs(tbl_ucs& r);
void tbl_init_view(tbl_view& r);
void tbl_init_vport(tbl_vport& r);

// Readers: by name (first non-zero lets a walk continue after it) or, with a null name, the next
// entry (first non-zero starts from the first). app as ent_get_list takes it. 1 or 0.
int tbl_read_appid(const char* name, tbl_appid& r, int first, const char* app);
int tbl_read_block(const char* name, tbl_block& r, int first, const char* app);
int tbl_read_dimstyle(const char* name, tbl_dimstyle& r, int first, const char* app);
int tbl_read_layer(const char* name, tbl_layer& r, int first, const char* app);
int tbl_read_ltype(const char* name, tbl_ltype& r, int first, int dashes, const char* app);
int tbl_read_style(const char* name, tbl_style& r, int first, const char* app);
int tbl_read_ucs(const char* name, tbl_ucs& r, int first, const char* app);
int tbl_read_view(const char* name, tbl_view& r, int first, const char* app);
int tbl_read_vport(const char* name, tbl_vport& r, int first, const char* app);

int tbl_exists(const char* table, const char* name);
// Names matching the wildcard (upper-cased), sorted; with a null list 1 at the first match.
int tbl_match_names(const char* table, const char* pattern, nlist** list);
resbuf* tbl_entry_xdata(const char* table, const char* name, const char* app);
int tbl_entry_with_xdata(resbuf** entry, const char* table, const char* app);
void tbl_locked_layers(nlist** list);
void tbl_frozen_layers(nlist** list);
int layer_is_locked(const char* layer);
int layer_is_frozen(const char* layer);

// Block questions.
int blk_xref_path(const char* block, char* out, std::size_t size);
int blk_flags(const char* block, int* xref, int* dependent, int* anonymous);
