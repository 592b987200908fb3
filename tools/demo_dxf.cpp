// The demo until the console exists: opens a drawing, adds a few entities through the drawing
// database, and saves it.
//
// Usage: demo_dxf INPUT.dxf OUTPUT.dxf
#include "host/dxf/dxf.h"
#include "tools/tool_drawing.h"

#include <cstdio>

using namespace planx;
using namespace planx::tools;
using db::Point3;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: demo_dxf INPUT.dxf OUTPUT.dxf\n");
        return 2;
    }
    auto r = dxf::dxf_read(argv[1]);
    if (!r.ok()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], r.error.text().c_str());
        return 1;
    }
    db::Drawing& d = *r.drawing;
    std::printf("read %s: %zu entities\n", argv[1], d.entities.size());
    // A window opening in the north wall and a second room label.
    add_entity(d, "LINE", {{8, str("WALLS")}, {10, Point3{3.0, 4.5, 0}}, {11, Point3{3.0, 4.26, 0}}});
    add_entity(d, "LINE", {{8, str("WALLS")}, {10, Point3{4.2, 4.5, 0}}, {11, Point3{4.2, 4.26, 0}}});
    add_entity(d, "CIRCLE", {{8, str("TEXT")}, {10, Point3{3.0, 2.2, 0}}, {40, 0.5}});
    add_entity(d, "TEXT", {{8, str("TEXT")}, {10, Point3{2.5, 1.5, 0}}, {40, 0.2}, {1, str("24.0 m2")}});
    if (auto err = dxf::dxf_write(d, argv[2])) {
        std::fprintf(stderr, "%s\n", err->text().c_str());
        return 1;
    }
    std::printf("wrote %s: %zu entities\n", argv[2], d.entities.size());
    return 0;
}
