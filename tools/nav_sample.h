// The navigator's sample block library "standard": its entries in index order with the lines of
// their data sections, and its description texts. make_nav_library writes the index, data and
// description files from it and make_library_slides the slide library of its entries.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace planx::tools::shipped {

// Keeps a small block library as two constant tables: entries in a fixed order, each with its
// ready-made data lines, and longer description texts looked up by tag. Each accessor builds its
// table on the first call and returns the same one afterwards. The tables are joined only by
// strings: a DESCRIPTION line starting with the reference ^\standard names a text after its
// semicolon, while SWAP and RELATED_SLIDES lines name blocks of other entries. Nothing here checks
// these links, so a renamed tag or block must be followed through every line that mentions it.
inline constexpr const char* nav_library = "standard";
// How the index names its data and description files, and its slides.
inline constexpr const char* nav_data_ref = "^\\standard";

// An aggregate filled by position, so the table below depends on the order of the members. A new
// member belongs at the end with a default, as slide_scale has, or every row must change.
struct NavEntry {
    // Rows of one division stand together, and so do the rows of one group within it. Keep this
    // when inserting a row, since the table's order is the index order.
    const char* division;
    const char* group;
    // Equal to the tag except for the function items, where 01pgsc01 has the tag gscale and
    // NRV_PLANX_DOORADD the tag dooradd.
    const char* block;   // the block name; for a function item the name the browser shows
    // It cannot be derived from the block name: 08zdrr02 is 'q', 01psep03 is 'e' and 01pucs01 is
    // 'z'. The letter that ends a RELATED_SLIDES line agrees with the view of the entry it names.
    char view;           // 'p' plan, 'e' elevation, 'q' quick 3D, 'z' full 3D, 'f' function item
    // Must be unique in the table, because it names both a section and a slide.
    const char* tag;     // its section in the data file, and its slide's name
    // Where it is set it equals the first two characters of the block name. Test for null before
    // making a string of it: the dooradd row has none.
    const char* folder;  // the library folder of the block its slide shows; null: a card
    // Order matters, since a line such as ATTRIBUTES->: opens a list that runs to its
    // <-ATTRIBUTES: line. A description can be a reference, a list written in place, or both, as
    // in 01pspc01.
    std::vector<std::string> section;  // the lines of its data section
    // How its slide shows a block of unit size: at the size of a common insert of it.
    std::array<double, 3> slide_scale{1, 1, 1};
};

// Swap lines go both ways: 08pdrr02 names 08zdrr02 and 08zdrr14, and each of those names the other
// two. Adding or removing a view therefore means editing all its partners, and a HEIGHT_OFF line
// has to match in both blocks of a pair. The leaves and tables give a slide scale, for example 36,
// 1.75, 80 for a leaf in 3D; rows that leave it out keep 1, 1, 1.
inline const std::vector<NavEntry>& nav_entries() {
    // Built once, even if threads make the first call together. As the function is inline, all
    // source files that include the header share this one table.
    static const std::vector<NavEntry> entries{
        {"Annotation", "Bubbles and Symbols", "01psbd01", 'p', "01psbd01", "01",
         {"DIR:^/01", "GRP:Detail_Tags", "FUNC:blkins,schem,in,,Detail_bubble_dia,t,f,t,f,t", "ATTRIBUTES->:",
          "NUMBER,1", "SHEET,A-1", "<-ATTRIBUTES:", "DESCRIPTION->:", "Detail bubble, 1/2\" across as plotted,",
          "with the detail number over the sheet number.", "<-DESCRIPTION:"}},
        {"Annotation", "Bubbles and Symbols", "01psbb01", 'p', "01psbb01", "01",
         {"DIR:^/01", "GRP:Extelev", "FUNC:blkins,schem,in,,Exterior_elev_sym,t,f,t,f,t", "DESCRIPTION->:",
          "Elevation or section bubble.", "<-DESCRIPTION:"}},
        {"Annotation", "Bubbles and Symbols", "01psfn01", 'p', "01psfn01", "01",
         {"DIR:^/01", "GRP:Finish_Tags", "FUNC:blkins,schem,in,,Finish_sym,f,f,t,t,t", "DESCRIPTION->:",
          "Round finish symbol.", "<-DESCRIPTION:"}},
        {"Annotation", "Bubbles and Symbols", "01psfn02", 'p', "01psfn02", "01",
         {"DIR:^/01", "GRP:Finish_Tags", "FUNC:blkins,schem,in,,Finish_sym,f,f,t,t,t", "DESCRIPTION->:",
          "Diamond finish symbol.", "<-DESCRIPTION:"}},
        {"Annotation", "Bubbles and Symbols", "01psep03", 'e', "01psep03", "01",
         {"DIR:^/01", "GRP:Elevation_Tags", "FUNC:blkins,schem,in,,Elevation_point_sym,f,f,f,t,t", "DESCRIPTION->:",
          "Elevation point symbol for elevations and sections.", "<-DESCRIPTION:"}},
        {"Annotation", "Bubbles and Symbols", "01pgsc01", 'f', "gscale", "01",
         {"LISPFUNC:(C:NRV_PLANX_GSCALE \"01pgsc01\")", "DESCRIPTION:planx;NAVIGATOR"}},
        {"Annotation", "Tags", "01psdw01", 'p', "01psdw01", "01",
         {"DIR:^/01", "GRP:Doortags", "FUNC:blkins,unit_1s,in,^/navsizes,tag_sizes,f,f,t,t,t", "ATTRIBUTES->:",
          "NUMBER,101", "<-ATTRIBUTES:", "DESCRIPTION:^\\standard;tags"}},
        {"Annotation", "Tags", "01pspc01", 'p', "01pspc01", "01",
         {"DIR:^/01", "GRP:Layout", "FUNC:blkins,unit_2xy,in,^/navsizes,rooms,f,t,f,f,t", "RECORDS:area",
          "ATTRIBUTES->:", "NAME,OFFICE", "<-ATTRIBUTES:", "DESCRIPTION:^\\standard;tags", "DESCRIPTION->:",
          "The area bubble is sized by a room of the standards table.", "<-DESCRIPTION:"}},
        {"Doors", "Leaves", "08pdrr02", 'p', "08pdrr02", "08",
         {"DIR:^/08", "GRP:Doors", "FUNC:blkins,unit_2xy,in,^/navsizes,door_plans,t,t,f,f,f", "SWAP_QUICK:^/08/08zdrr02",
          "SWAP_3D:^/08/08zdrr14", "RECORDS:door", "RELATED_SLIDES->:", "^/standard(08zdrr02);q",
          "^/standard(08zdrr14);z", "<-RELATED_SLIDES:", "DESCRIPTION:^\\standard;leaves"},
         {36, 1.75, 36}},
        {"Doors", "Leaves", "08zdrr02", 'q', "08zdrr02", "08",
         {"DIR:^/08", "GRP:Doors", "FUNC:blkins,unit_3,in,^/navsizes,door_leaves,t,t,f,f,f", "SWAP_2D:^/08/08pdrr02",
          "SWAP_3D:^/08/08zdrr14", "RECORDS:door", "RELATED_SLIDES->:", "^/standard(08pdrr02);p",
          "^/standard(08zdrr14);z", "<-RELATED_SLIDES:", "DESCRIPTION:^\\standard;leaves"},
         {36, 1.75, 80}},
        {"Doors", "Leaves", "08zdrr14", 'z', "08zdrr14", "08",
         {"DIR:^/08", "GRP:Doors", "FUNC:blkins,unit_3,in,^/navsizes,door_leaves,t,t,f,f,f", "SWAP_2D:^/08/08pdrr02",
          "SWAP_QUICK:^/08/08zdrr02", "RECORDS:door", "RELATED_SLIDES->:", "^/standard(08pdrr02);p",
          "^/standard(08zdrr02);q", "<-RELATED_SLIDES:", "DESCRIPTION:^\\standard;leaves"},
         {36, 1.75, 80}},
        {"Doors", "Leaves", "NRV_PLANX_DOORADD", 'f', "dooradd", nullptr,
         {"FUNC:NRV_PLANX_DOORADD,standard", "DESCRIPTION:planx;DOORS,Add"}},
        {"Doors", "Hardware", "08pdnb01", 'p', "08pdnb01", "08",
         {"DIR:^/08", "GRP:Doors", "FUNC:blkins,real,in,,,t,t,f,f,f", "SWAP_3D:^/08/08zdnb01", "HEIGHT_OFF:[36][915]",
          "DESCRIPTION:^\\standard;hardware"}},
        {"Doors", "Hardware", "08zdnb01", 'z', "08zdnb01", "08",
         {"DIR:^/08", "GRP:Doors", "FUNC:blkins,real,in,,,t,t,f,f,f", "SWAP_2D:^/08/08pdnb01", "HEIGHT_OFF:[36][915]",
          "DESCRIPTION:^\\standard;hardware"}},
        {"Furniture", "Seating", "12pstg02", 'p', "12pstg02", "12",
         {"DIR:^/12", "GRP:Chairs", "FUNC:blkins,real,in,,,t,t,f,t,f", "SWAP_QUICK:^/12/12qstg02", "SWAP_3D:^/12/12zstg02",
          "DESCRIPTION:^\\standard;chairs"}},
        {"Furniture", "Seating", "12qstg02", 'q', "12qstg02", "12",
         {"DIR:^/12", "GRP:Chairs", "FUNC:blkins,real,in,,,t,t,f,t,f", "SWAP_2D:^/12/12pstg02", "SWAP_3D:^/12/12zstg02",
          "DESCRIPTION:^\\standard;chairs"}},
        {"Furniture", "Seating", "12zstg02", 'z', "12zstg02", "12",
         {"DIR:^/12", "GRP:Chairs", "FUNC:blkins,real,in,,,t,t,f,t,f", "SWAP_2D:^/12/12pstg02", "SWAP_QUICK:^/12/12qstg02",
          "DESCRIPTION:^\\standard;chairs"}},
        {"Furniture", "Tables", "12ptbl01", 'p', "12ptbl01", "12",
         {"DIR:^/12", "GRP:Chairs", "FUNC:blkins,unit_3,in,^/navsizes,tables,t,t,f,f,f", "SWAP_3D:^/12/12ztbl01",
          "DESCRIPTION->:", "Rectangular table sized from the standards table.", "<-DESCRIPTION:"},
         {60, 30, 29}},
        {"Furniture", "Tables", "12ztbl01", 'z', "12ztbl01", "12",
         {"DIR:^/12", "GRP:Chairs", "FUNC:blkins,unit_3,in,^/navsizes,tables,t,t,f,f,f", "SWAP_2D:^/12/12ptbl01",
          "DESCRIPTION->:", "Rectangular table sized from the standards table.", "<-DESCRIPTION:"},
         {60, 30, 29}},
        {"Toilets", "Fixtures", "15ptoi01", 'p', "15ptoi01", "15",
         {"DIR:^/15", "GRP:Toilets", "FUNC:blkins,real,in,,,t,t,f,f,f", "SWAP_3D:^/15/15ztoi01",
          "RELATED_SLIDES->:", "^/standard(15ztoi01);z", "<-RELATED_SLIDES:", "DESCRIPTION:^\\standard;fixtures"}},
        {"Toilets", "Fixtures", "15ztoi01", 'z', "15ztoi01", "15",
         {"DIR:^/15", "GRP:Toilets", "FUNC:blkins,real,in,,,t,t,f,f,f", "SWAP_2D:^/15/15ptoi01",
          "RELATED_SLIDES->:", "^/standard(15ptoi01);p", "<-RELATED_SLIDES:", "DESCRIPTION:^\\standard;fixtures"}},
        {"Toilets", "Fixtures", "15purn01", 'p', "15purn01", "15",
         {"DIR:^/15", "GRP:Urinals", "FUNC:blkins,real,in,,,t,t,f,f,f", "SWAP_3D:^/15/15zurn01", "HEIGHT_OFF:[24][610]",
          "DESCRIPTION:^\\standard;fixtures"}},
        {"Toilets", "Fixtures", "15zurn01", 'z', "15zurn01", "15",
         {"DIR:^/15", "GRP:Urinals", "FUNC:blkins,real,in,,,t,t,f,f,f", "SWAP_2D:^/15/15purn01", "HEIGHT_OFF:[24][610]",
          "DESCRIPTION:^\\standard;fixtures"}},
        {"Views", "UCS", "01pucs01", 'z', "01pucs01", "01",
         {"DIR:^/01", "GRP:Nucs", "FUNC:blkins,unit_1,in,^/navsizes,tripod,t,f,f,f,f", "DESCRIPTION->:",
          "Axis tripod sized from the standards table.", "<-DESCRIPTION:"}},
    };
    // The table is never changed after it is built, so references and pointers to its entries stay
    // good until the program's static objects are destroyed.
    return entries;
}

// One text can serve several entries: "leaves" is named by all three door leaf blocks. References
// that begin with planx; do not point into this table.
struct NavText {
    // Has to match the word after the semicolon in the DESCRIPTION lines exactly.
    const char* tag;
    // Broken by hand, one element for each line of text, so an element may end in the middle of a
    // sentence.
    std::vector<std::string> lines;
};

// The mounting heights are repeated here in words: 36" for the knob and 24" for the urinal also
// stand in the HEIGHT_OFF lines of their entries. Change both together.
inline const std::vector<NavText>& nav_texts() {
    static const std::vector<NavText> texts{
        {"tags", {"Tags carry the number or name of what they mark.", "Their attributes are asked when they are placed."}},
        {"leaves",
         {"Door leaves of the door tools' library: the plan leaf, the flush", "leaf as quick 3D and the six-panel leaf in full 3D,",
          "sized by width, thickness and height from the standards table."}},
        {"hardware", {"Round door knob, 36\" above the floor.", "Drawn full size in inches."}},
        {"chairs", {"Side chair drawn full size in inches, facing along X."}},
        {"fixtures",
         {"Toilet and urinal fixtures drawn full size in inches from the wall outwards.",
          "The urinal is mounted 24\" above the floor."}},
    };
    return texts;
}

}  // namespace planx::tools::shipped
