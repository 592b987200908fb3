// Makes the sample multilevel templates of the install tree, written as the level editor writes a
// template: the data-file header, the description, one line a level and each overlay with the
// state of every level.
//   make_level_templates <output folder>
// office.lvl is an office building in inches, with prefix levels, a named UCS and a level
// description holding ";"; hotel_mm.lvl a hotel laid out in millimetres, with suffix levels (its
// heights written in inches, as every template keeps them).
#include "core/dfl.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace stdfs = std::filesystem;

namespace {

struct Level {
    const char* id;
    const char* description;
    int mode;  // 0 prefix, 1 suffix
    const char* overlay;
    const char* ucs;
    double origin[3], x_dir[3], y_dir[3];
    double elevation, ceiling;  // in the template's own unit
};

struct LevelState {
    const char* id;
    int on, thawed, unlocked;
};

struct Overlay {
    const char* name;
    std::vector<LevelState> levels;
};

struct Template {
    const char* file;
    const char* description;
    double inches_per_unit;
    std::vector<Level> levels;
    std::vector<Overlay> overlays;  // in ascending name order, as the editor keeps them
};

constexpr double kMm = 1 / 25.4;

#define WORLD_AXES \
    {0, 0, 0}, {1, 0, 0}, { 0, 1, 0 }

const Template templates[] = {
    {"office.lvl",
     "Three-storey office with basement and roof",
     1,
     {
         {"B1_", "Basement, parking and plant", 0, "*CURRENT*", "*CURRENT*", WORLD_AXES, -144, 108},
         {"L1_", "Ground floor; lobby and shops", 0, "Ground only", "*WORLD*", WORLD_AXES, 0, 120},
         {"L2_", "Second floor offices", 0, "Upper floors", "*CURRENT*", WORLD_AXES, 168, 108},
         {"L3_", "Third floor offices", 0, "Upper floors", "*CURRENT*", WORLD_AXES, 324, 108},
         {"RF_", "Roof and plant screen", 0, "*CURRENT*", "ROOF", {0, 0, 480}, {1, 0, 0}, {0, 1, 0}, 480, 96},
     },
     {
         {"All levels", {{"B1_", 1, 1, 1}, {"L1_", 1, 1, 1}, {"L2_", 1, 1, 1}, {"L3_", 1, 1, 1}, {"RF_", 1, 1, 1}}},
         {"Ground only", {{"B1_", 0, 0, 0}, {"L1_", 1, 1, 1}, {"L2_", 0, 1, 1}, {"L3_", 0, 1, 1}, {"RF_", 0, 0, 1}}},
         {"Upper floors", {{"B1_", 0, 0, 0}, {"L1_", 1, 1, 0}, {"L2_", 1, 1, 1}, {"L3_", 1, 1, 1}, {"RF_", 1, 1, 1}}},
     }},
    {"hotel_mm.lvl",
     "Hotel in millimetres: parking, podium and guest floors",
     kMm,
     {
         {"_P1", "Parking", 1, "Podium", "*CURRENT*", WORLD_AXES, -3500, 2400},
         {"_00", "Ground floor, reception and restaurant", 1, "Podium", "*WORLD*", WORLD_AXES, 0, 3600},
         {"_01", "First floor guest rooms", 1, "Guest floors", "*CURRENT*", WORLD_AXES, 4500, 3000},
         {"_02", "Second floor guest rooms", 1, "Guest floors", "*CURRENT*", WORLD_AXES, 8000, 3000},
         {"_03", "Third floor guest rooms", 1, "Guest floors", "*CURRENT*", WORLD_AXES, 11500, 3000},
     },
     {
         {"Guest floors", {{"_P1", 0, 0, 0}, {"_00", 1, 1, 0}, {"_01", 1, 1, 1}, {"_02", 1, 1, 1}, {"_03", 1, 1, 1}}},
         {"Podium", {{"_P1", 1, 1, 1}, {"_00", 1, 1, 1}, {"_01", 0, 1, 1}, {"_02", 0, 0, 1}, {"_03", 0, 0, 1}}},
     }},
};

#undef WORLD_AXES

std::string g15(double v) { return dfl_real(v); }

std::string level_value(const Level& l, double to_inches) {
    std::string v = std::string(l.id) + ";" + escape_sep(l.description, ';') + ";" + std::to_string(l.mode) + ";" +
                    l.overlay + ";" + l.ucs;
    for (const double* p : {l.origin, l.x_dir, l.y_dir})
        for (int i = 0; i < 3; ++i) v += ";" + g15(p[i]);
    return v + ";" + g15(l.elevation * to_inches) + ";" + g15(l.ceiling * to_inches);
}

bool write_template(const Template& t, const stdfs::path& file) {
    std::ofstream out(file, std::ios::binary);
    dfl_header(out);
    out << dfl_item("DESCRIPTION", t.description);
    for (const Level& l : t.levels) out << dfl_item("LEVEL", level_value(l, t.inches_per_unit));
    for (const Overlay& o : t.overlays) {
        out << dfl_item("OVERLAY", o.name);
        for (const LevelState& s : o.levels)
            out << dfl_item("O_LEVEL", std::string(s.id) + ";" + std::to_string(s.on) + ";" + std::to_string(s.thawed) +
                                           ";" + std::to_string(s.unlocked));
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_level_templates <output folder>\n", stderr);
        return 2;
    }
    const stdfs::path dir = argv[1];
    stdfs::create_directories(dir);
    for (const Template& t : templates)
        if (!write_template(t, dir / t.file)) {
            std::fprintf(stderr, "make_level_templates: cannot write %s\n", (dir / t.file).string().c_str());
            return 1;
        }
    return 0;
}
