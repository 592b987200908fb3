// The grid columns of the six pages: heading, cell, value and number format.
#include "girderkit/gk_family.h"
#include "win/win_sim.h"

namespace gk {

namespace {

// The kind goes with the other entries of a row: N columns have a number format, F and H columns
// have a nonzero fourth entry and no format, and D columns have -1 in place of a value index.
constexpr Cell D = Cell::Designation;
constexpr Cell N = Cell::Number;
constexpr Cell F = Cell::Fraction;
constexpr Cell H = Cell::HalfFraction;

}  // namespace

// registerPage takes the dialog, picture and grid ids and the caption from here, so a page must be
// built with the same template and grid ids as its family.
const PageResources AngleFamily::resources{137, "Angles", 1011, 140, 1022};
const PageResources ChannelFamily::resources{133, "Channels", 1014, 141, 1023};
const PageResources SBeamFamily::resources{131, "S Beams", 1019, 144, 1025};
const PageResources WBeamFamily::resources{129, "W Beams", 1021, 145, 1018};
const PageResources TubingFamily::resources{135, "Tubing", 1015, 142, 1024};
const PageResources PipeFamily::resources{134, "Pipe", 1017, 143, 1020};

// The order of the rows is the order of the grid's columns, and the third entry is the index of
// the value in the record, counted like the fields of a catalogue line. Values 0 to 2 have no
// column of their own; they are the designation keys. The table is built at the first call and
// shared from then on, so the returned reference stays valid.
const std::vector<Column>& AngleFamily::columns() {
  static const std::vector<Column> c = {
      {"Size and Thickness\nIn.", D, -1, 0, ""}, {"k\nIn.", F, 3, 512, ""},
      {"Weight/Ft\nLb.", N, 4, 0, "b0.00"},     {"Area\nSq. In.", N, 5, 0, "b0.000"},
      {"Axis X-X\nI", N, 6, 0, "b0.000"},       {"Axis X-X\nS", N, 7, 0, "b0.000"},
      {"Axis X-X\nr", N, 8, 0, "b0.000"},       {"Axis X-X\ny", N, 9, 0, "b0.000"},
      {"Axis Y-Y\nI", N, 10, 0, "b0.000"},      {"Axis Y-Y\nS", N, 11, 0, "b0.000"},
      {"Axis Y-Y\nr", N, 12, 0, "b0.000"},      {"Axis Y-Y\nx", N, 13, 0, "b0.000"},
      {"Axis Z-Z\nr", N, 14, 0, "b0.000"},      {"Axis Z-Z\nTan ", N, 15, 0, "b0.000"}};
  return c;
}

// The columns do not follow the order of the values: area is value 2, depth is value 0, and the
// nominal weight, value 1, comes after the fastener. Web thickness, value 3, fills three columns,
// as a number, a fraction and a half. A column number must therefore be turned into a value index
// through this table.
const std::vector<Column>& ChannelFamily::columns() {
  static const std::vector<Column> c = {
      {"Designation", D, -1, 0, ""},
      {"Area\nSq. In.", N, 2, 0, "b0.00"},
      {"Depth\nIn.", N, 0, 0, "b0.00"},
      {"Web\nThickness", N, 3, 0, "b0.000"},
      {"Web\nThickness", F, 3, 16, ""},
      {"Half\nThickness", H, 3, 16, ""},
      {"Flange\nWidth", N, 4, 0, "b0.000"},
      {"Flange\nWidth", F, 4, 8, ""},
      {"Flange Avg.\nThickness", N, 5, 0, "b0.000"},
      {"Flange Avg.\nThickness", F, 5, 16, ""},
      {"Distance\nT", F, 6, 16, ""},
      {"Distance\nk", F, 7, 16, ""},
      {"Grip\nIn.", F, 8, 16, ""},
      {"Max. Flange\nFastener", F, 9, 16, ""},
      {"Nominal Wt./Ft.\nLb.", N, 1, 0, "b0.00"},
      {"x\nIn.", N, 10, 0, "b0.000"},
      {"Shear Center\nLocation", N, 11, 0, "b0.000"},
      {"d / A(f)", N, 12, 0, "b0.000"},
      {"Axis X-X\nI", N, 13, 0, "b0.00"},
      {"Axis X-X\nS", N, 14, 0, "b0.00"},
      {"Axis X-X\nr", N, 15, 0, "b0.00"},
      {"Axis Y-Y\nI", N, 16, 0, "b0.000"},
      {"Axis Y-Y\nS", N, 17, 0, "b0.000"},
      {"Axis Y-Y\nr", N, 18, 0, "b0.000"}};
  return c;
}

// Value 0 has no column of its own here; the depth columns show value 3. Values 9 and 10 are the
// grip and the fastener, so b(f) / 2 t(f) is value 11 and the later properties follow from there
// up to Z(y) at 25, the last of the 26 fields in a line.
const std::vector<Column>& SBeamFamily::columns() {
  static const std::vector<Column> c = {
      {"Designation", D, -1, 0, ""},
      {"Area\nSq. In.", N, 2, 0, "b0.00"},
      {"Depth\nIn.", N, 3, 0, "b0.00"},
      {"Depth\nIn.", F, 3, 8, ""},
      {"Web\nThickness", N, 4, 0, "b0.000"},
      {"Web\nThickness", F, 4, 16, ""},
      {"Half\nThickness", H, 4, 16, ""},
      {"Flange\nWidth", N, 5, 0, "b0.000"},
      {"Flange\nWidth", F, 5, 8, ""},
      {"Flange\nThickness", N, 6, 0, "b0.000"},
      {"Flange\nThickness", F, 6, 16, ""},
      {"Distance\nT", F, 7, 16, ""},
      {"Distance\nk", F, 8, 16, ""},
      {"Grip", F, 9, 16, ""},
      {"Max Flange\nFastener", F, 10, 16, ""},
      {"Nominal Wt./Ft.\nLb.", N, 1, 0, "b0.00"},
      {"b(f) / 2 t(f)", N, 11, 0, "b0.0"},
      {"F'(y)\nKsi", N, 12, 0, "bb.0"},
      {"d / t(w)", N, 13, 0, "b0.0"},
      {"Fm(y)\nKsi", N, 14, 0, "b0.0"},
      {"r(T)", N, 15, 0, "b0.00"},
      {"d / A(f)", N, 16, 0, "b0.00"},
      {"Axis X-X\nI", N, 17, 0, "b0.00"},
      {"Axis X-X\nS", N, 18, 0, "b0.00"},
      {"Axis X-X\nr", N, 19, 0, "b0.00"},
      {"Axis Y-Y\nI", N, 20, 0, "b0.000"},
      {"Axis Y-Y\nS", N, 21, 0, "b0.000"},
      {"Axis Y-Y\nr", N, 22, 0, "b0.000"},
      {"Torsional\nconstant (J)", N, 23, 0, "b0.00"},
      {"Z(x)", N, 24, 0, "b0.00"},
      {"Z(y)", N, 25, 0, "b0.000"}};
  return c;
}

// This looks like the S beam table, but value 9 is k1 and there are no grip and fastener columns.
// From b(f) / 2 t(f), value 10, each index is therefore one lower than for S beams, ending with
// Z(y) at 23. Rows cannot be copied from one table to the other without changing the index.
const std::vector<Column>& WBeamFamily::columns() {
  static const std::vector<Column> c = {
      {"Designation", D, -1, 0, ""},
      {"Area\nSq. In.", N, 2, 0, "b0.00"},
      {"Depth\nIn.", N, 3, 0, "b0.00"},
      {"Depth\nIn.", F, 3, 8, ""},
      {"Web\nThickness", N, 4, 0, "b0.000"},
      {"Web\nThickness", F, 4, 16, ""},
      {"Half\nThickness", H, 4, 16, ""},
      {"Flange\nWidth", N, 5, 0, "b0.000"},
      {"Flange\nWidth", F, 5, 8, ""},
      {"Flange\nThickness", N, 6, 0, "b0.000"},
      {"Flange\nThickness", F, 6, 16, ""},
      {"Distance\nT", F, 7, 16, ""},
      {"Distance\nk", F, 8, 16, ""},
      {"Distance\nk1", F, 9, 16, ""},
      {"Nominal Wt./Ft.\nLb.", N, 1, 0, "b0.00"},
      {"b(f) / 2 t(f)", N, 10, 0, "b0.0"},
      {"F'(y)\nKsi", N, 11, 0, "b0.0"},
      {"d / t(w)", N, 12, 0, "b0.0"},
      {"Fm(y)\nKsi", N, 13, 0, "b0.0"},
      {"r(T)", N, 14, 0, "b0.00"},
      {"d / A(f)", N, 15, 0, "b0.00"},
      {"Axis X-X\nI", N, 16, 0, "b0.00"},
      {"Axis X-X\nS", N, 17, 0, "b0.00"},
      {"Axis X-X\nr", N, 18, 0, "b0.00"},
      {"Axis Y-Y\nI", N, 19, 0, "b0.00"},
      {"Axis Y-Y\nS", N, 20, 0, "b0.00"},
      {"Axis Y-Y\nr", N, 21, 0, "b0.000"},
      {"Z(x)", N, 22, 0, "b0.00"},
      {"Z(y)", N, 23, 0, "b0.000"}};
  return c;
}

// Values 0 and 1 have no column of their own; they are the designation keys, and the two that
// Change may exchange. Wall thickness, value 2, appears both as a number and as a fraction.
const std::vector<Column>& TubingFamily::columns() {
  static const std::vector<Column> c = {
      {"Nominal\nSize", D, -1, 0, ""},    {"Wall\nThickness", N, 2, 0, "b0.0000"},
      {"Wall\nThickness", F, 2, 16, ""},  {"Weight/Ft\nLb.", N, 3, 0, "b0.00"},
      {"Area\nSq. In.", N, 4, 0, "b0.00"}, {"Ix", N, 5, 0, "b0.00"},
      {"Sx", N, 6, 0, "b0.00"},            {"Zx", N, 7, 0, "b0.00"},
      {"rx", N, 8, 0, "b0.00"},            {"Iy", N, 9, 0, "b0.00"},
      {"Sy", N, 10, 0, "b0.00"},           {"Zy", N, 11, 0, "b0.00"},
      {"ry", N, 12, 0, "b0.000"},          {"J", N, 13, 0, "b0.00"}};
  return c;
}

// Pipes have no designation column, in line with their empty list of designation keys. The
// strength has its own cell kind because field 0 is text, and the numeric values start at index 1.
const std::vector<Column>& PipeFamily::columns() {
  static const std::vector<Column> c = {
      {"Strength", Cell::Strength, 0, 0, ""},   {"Nominal\nDiameter", F, 1, 512, ""},
      {"Outside\nDiameter", N, 2, 0, "b0.000"}, {"Inside\nDiameter", N, 3, 0, "b0.000"},
      {"Wall\nThickness", N, 4, 0, "b0.000"},   {"Weight\nper Ft", N, 5, 0, "b0.00"},
      {"A", N, 6, 0, "b0.000"},                 {"I", N, 7, 0, "b0.000"},
      {"S", N, 8, 0, "b0.000"},                 {"r", N, 9, 0, "b0.000"},
      {"Schedule\nNo.", N, 10, 0, "b"}};
  return c;
}

namespace {

// Builds the dialog template of one family in memory, a picture with a grid below it, and
// registers it under the family's dialog id. The families differ only in their ids, caption and
// columns.
template <class Family>
void registerPage() {
  const PageResources& r = Family::resources;
  win::DialogTemplate t;
  t.caption = r.caption;
  t.style = WS_CHILD | WS_VISIBLE | WS_CAPTION;
  t.cx = 202;
  t.cy = 121;
  win::DialogItem picture;
  picture.className = "Static";
  picture.id = int(r.picture);
  picture.exStyle = WS_EX_CLIENTEDGE;
  picture.x = 7;
  picture.y = 7;
  picture.cx = 72;
  picture.cy = 64;
  win::DialogItem grid;
  grid.className = "PlanxDataTable";
  grid.id = int(r.grid);
  grid.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // The grid keeps the margin of 7 on three sides: 7 + 188 leaves 7 of the width 202, and 73 + 41
  // leaves 7 of the height 121. The picture ends at 7 + 64 = 71, just above it. A new template
  // size means new numbers here.
  grid.x = 7;
  grid.y = 73;
  grid.cx = 188;
  grid.cy = 41;
  // One grid column for each table row in the same order, so a grid column number is also an index
  // into columns(). Only the heading and the format go into the template; the cell kind and value
  // index remain in the table.
  for (const Column& c : Family::columns()) grid.gridColumns.push_back({c.heading, 64, c.format});
  // The items are copied here, so picture and grid must be complete before this line.
  t.items = {picture, grid};
  win::RegisterDialogTemplate(r.dialog, std::move(t));
}

}  // namespace

// The library's entry calls this on attach, which puts the templates in place before a page asks
// for one by its id. A new family needs a line here besides its resources and columns.
void RegisterPageResources() {
  registerPage<AngleFamily>();
  registerPage<ChannelFamily>();
  registerPage<SBeamFamily>();
  registerPage<WBeamFamily>();
  registerPage<TubingFamily>();
  registerPage<PipeFamily>();
}

}  // namespace gk
