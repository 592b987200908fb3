// Makers for what the tests put in the host's current drawing: symbol-table entries (layers,
// linetypes, text styles) as the host's own commands would leave them, and entities and blocks
// made through ads_entmake.
#pragma once

#include "host/db/db_drawing.h"

#include <string>
#include <vector>

namespace planx::test {

// A table entry with its name first and then the groups; returned for more groups.
db::TableEntry& add_table_entry(const char* table, const char* name, db::GroupList groups);
void add_layer(const char* name, int color = 7, int flags = 0, const char* ltype = "CONTINUOUS");
// A linetype of these dash lengths.
void add_ltype(const char* name, const std::vector<double>& dashes);
// A text style: fixed height (0 none), width factor, last height, oblique angle, generation flags.
void add_text_style(const char* name, double fixed, double width = 1.0, double last = 0.2, double oblique = 0.0,
                    int gen = 0);

// An entity made through ads_entmake (a failure is a test failure); the id of the last entity.
db::ObjId make_entity(const db::GroupList& groups);
db::ObjId add_line(db::Point3 a, db::Point3 b, const char* layer = "0");
db::ObjId add_circle(db::Point3 center, double radius);
// A block definition of these members.
void add_block(const char* name, const std::vector<db::GroupList>& members, int flags = 0);
db::ObjId add_insert(const char* block, db::Point3 at, double rotation = 0);
db::ObjId add_polyline(const std::vector<db::Point3>& points);

}  // namespace planx::test
