// Makes examples/sample.dxf with our own writer: the walls of a small room, a door block with
// attributes inserted in one wall, a room label and extended data on the walls.
//
// Usage: make_sample_dxf OUTPUT.dxf
#include "host/dxf/dxf.h"
#include "tools/tool_drawing.h"

#include <cstdio>

using namespace planx;
using namespace planx::tools;
using db::Point3;

// Builds a small drawing in memory and writes it out in a single step at the end. Table entries
// come first, then the DOOR block's contents, then the walls, the door insert with its attributes,
// and the label. The last argument of add_entity puts an entity into the block, while the id
// before it ties attributes to their insert. The result is 2 for wrong usage and 1 when writing
// fails.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_dxf OUTPUT.dxf\n");
        return 2;
    }
    auto d = db::Drawing::new_drawing();
    add_entry(*d, "LAYER", "WALLS", {{70, std::int16_t{0}}, {62, std::int16_t{1}}, {6, str("CONTINUOUS")}});
    add_entry(*d, "LAYER", "DOORS", {{70, std::int16_t{0}}, {62, std::int16_t{3}}, {6, str("CONTINUOUS")}});
    add_entry(*d, "LAYER", "TEXT", {{70, std::int16_t{0}}, {62, std::int16_t{7}}, {6, str("CONTINUOUS")}});
    // Extended data must name a registered application, so this entry has to exist for the "PLANX"
    // data on the walls.
    add_entry(*d, "APPID", "PLANX", {{70, std::int16_t{0}}});

    // The door: leaf, swing and two attributes.
    const db::TableEntry& door = add_entry(*d, "BLOCK", "DOOR", {{70, std::int16_t{2}}, {10, Point3{0, 0, 0}}});
    // Layer "0" inside a block lets the geometry take the layer of its insert, here DOORS. The
    // leaf runs from the hinge to (0, 0.9), and the quarter arc from (0.9, 0) ends at that tip.
    add_entity(*d, "LINE", {{8, str("0")}, {10, Point3{0, 0, 0}}, {11, Point3{0, 0.9, 0}}}, 0, &door);
    add_entity(*d, "ARC", {{8, str("0")}, {10, Point3{0, 0, 0}}, {40, 0.9}, {50, 0.0}, {51, 90.0}}, 0, &door);
    // In a definition, group 1 is the default value, 3 the prompt and 2 the tag. The 2 in the
    // block's group 70 announces that it holds such definitions.
    add_entity(*d, "ATTDEF", {{8, str("0")}, {10, Point3{0.1, 0.1, 0}}, {40, 0.15}, {1, str("D1")},
                              {3, str("Door mark")}, {2, str("MARK")}, {70, std::int16_t{0}}}, 0, &door);
    add_entity(*d, "ATTDEF", {{8, str("0")}, {10, Point3{0.1, -0.15, 0}}, {40, 0.15}, {1, str("900")},
                              {3, str("Width (mm)")}, {2, str("WIDTH")}, {70, std::int16_t{0}}}, 0, &door);

    // Outer and inner faces of four walls, 0.24 thick, with the wall data on each line.
    const double w = 6.0, h = 4.5, t = 0.24;
    const Point3 outer[] = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
    // Corners run in the same order as in outer, so one index picks both faces of a wall; inner
    // corner 2 is (5.76, 4.26).
    const Point3 inner[] = {{t, t, 0}, {w - t, t, 0}, {w - t, h - t, 0}, {t, h - t, 0}};
    for (int i = 0; i < 4; ++i) {
        for (const Point3* ring : {outer, inner}) {
            // The modulo closes the ring: for i = 3 the line goes from corner 3 back to corner 0.
            db::ObjId id = add_entity(*d, "LINE", {{8, str("WALLS")}, {10, ring[i]}, {11, ring[(i + 1) % 4]}});
            // Both faces of a wall carry the same number, 0 to 3, after the thickness. The 1002
            // braces must stay paired.
            d->edit(id)->xdata().push_back({"PLANX", {{1000, str("wall")}, {1002, str("{")}, {1040, t},
                                                      {1070, std::int16_t(i)}, {1002, str("}")}}});
        }
    }
    // Group 66 set to 1 says that attributes follow, which obliges the sequence to end with a
    // SEQEND.
    db::ObjId ins = add_entity(*d, "INSERT", {{8, str("DOORS")}, {66, std::int16_t{1}}, {2, str("DOOR")},
                                              {10, Point3{1.0, 0, 0}}});
    // Attribute positions are drawing coordinates, not block ones: the definition's x of 0.1 plus
    // the insert's 1.0 gives 1.1. Tags repeat those of the definitions.
    add_entity(*d, "ATTRIB", {{8, str("DOORS")}, {10, Point3{1.1, 0.1, 0}}, {40, 0.15}, {1, str("D1")},
                              {2, str("MARK")}, {70, std::int16_t{0}}}, ins);
    add_entity(*d, "ATTRIB", {{8, str("DOORS")}, {10, Point3{1.1, -0.15, 0}}, {40, 0.15}, {1, str("900")},
                              {2, str("WIDTH")}, {70, std::int16_t{0}}}, ins);
    // Has to follow the last ATTRIB and precede the next ordinary entity, since it closes the
    // insert's attribute list.
    add_entity(*d, "SEQEND", {{8, str("DOORS")}}, ins);
    add_entity(*d, "TEXT", {{8, str("TEXT")}, {10, Point3{2.5, 2.0, 0}}, {40, 0.3}, {1, str("Living room")}});

    if (auto err = dxf::dxf_write(*d, argv[1])) {
        std::fprintf(stderr, "%s\n", err->text().c_str());
        return 1;
    }
    return 0;
}
