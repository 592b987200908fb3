// Steel sections from the shipped section tables: the four kinds with their table names and
// field counts, the table reader that fills the section list, the list rows the dialog shows and
// the outline of a section (its corner points and the corners rounded, in drawing order).
#pragma once

#include "ads.h"
#include "core/nlist.h"

#include <string>
#include <vector>

enum { STEEL_S_BEAM = 0, STEEL_W_BEAM = 1, STEEL_ANGLE = 2, STEEL_CHANNEL = 3 };

struct steel_kind_info {
    const char* table;        // also the dialog's name
    int fields;               // per table line
    const char* description;  // for automatic layering
    int group_tag;            // automatic-layering group
};
const steel_kind_info& steel_kind(int kind);

// One section node: STR1 the list row, STR2 the block name, STR3 field 2, POINT fields 3 to 5;
// S and W beams: RB one 3D point of fields 6 to 8, W beams REAL field 9; angles and channels
// REAL field 6. Appended in file order. 1, or 0 when the file cannot be read.
int steel_read_table(const char* path, int kind, nlist** sections);

// The list row of one table line (its fields as read, field 1 first): fields 3 and 4 in five
// characters around " x ", the dimensions after them in eight each, every field cut to its
// width. Without show_depth field 3 is a single blank (a row of the same depth as the one before).
void steel_row_text(const std::vector<std::string>& fields, int show_depth, std::string& out);

// A corner rounded by the fillet of this radius: the corner's index among the outline points.
struct steel_fillet {
    int corner;
    double radius;
};
// The outline of a section about the base point c: closed, each point joined to the next and the
// last to the first; the fillets in the order they are made; the line the join starts from (the
// line from point join to the next).
struct steel_outline {
    std::vector<std::vector<double>> points;  // x, y, z
    std::vector<steel_fillet> fillets;
    int join = 0;
};
void steel_outline_of(int kind, const nlist* section, const ads_point c, steel_outline& out);
