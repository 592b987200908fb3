// DXF read and write throughput and the memory a load takes, on generated drawings of about
// 5 and 50 MB: lines, polylines, inserts with attributes, text and extended data.
//
// Usage: dxf_bench [OUTPUT_FOLDER]   (the drawings are written there, default build/bench)
#include "bench/bench_host.h"
#include "host/dxf/dxf.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace planx;
using bench::status_kb;
using db::Point3;

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

db::ObjId add(db::Drawing& d, const char* type, db::GroupList g, db::ObjId owner = 0) {
    auto e = std::make_unique<db::Entity>();
    e->type = type;
    e->groups() = std::move(g);
    e->owner = owner;
    db::ObjId id = d.add(std::move(e));
    if (owner != 0)
        d.edit_entity(owner)->subs.push_back(id);
    else
        d.place(id);
    return id;
}

// One storey's worth of drafting: walls, a room outline, a tagged door and its label.
void unit(db::Drawing& d, int i) {
    double x = (i % 200) * 12.5, y = (i / 200) * 9.75;
    auto s = [](const char* v) { return db::Value(std::string(v)); };
    for (int k = 0; k < 4; ++k) {
        db::ObjId l = add(d, "LINE", {{8, s("WALLS")}, {10, Point3{x + k * 0.1234567, y, 0}},
                                      {11, Point3{x + 10.0 / 3 + k, y + 7.25, 0}}});
        d.edit(l)->xdata().push_back({"PLANX", {{1000, s("wall")}, {1002, s("{")}, {1040, 0.24},
                                                {1070, std::int16_t(k)}, {1002, s("}")}}});
    }
    db::ObjId pl = add(d, "POLYLINE", {{8, s("ROOMS")}, {66, std::int16_t{1}}, {70, std::int16_t{1}}});
    for (int k = 0; k < 6; ++k)
        add(d, "VERTEX", {{8, s("ROOMS")}, {10, Point3{x + k * 1.7, y + (k % 2) * 3.3, 0}}, {70, std::int16_t{0}}}, pl);
    add(d, "SEQEND", {{8, s("ROOMS")}}, pl);
    db::ObjId ins = add(d, "INSERT", {{8, s("DOORS")}, {66, std::int16_t{1}}, {2, s("DOOR")},
                                      {10, Point3{x + 2.5, y, 0}}, {50, 90.0}});
    for (const char* tag : {"MARK", "WIDTH"})
        add(d, "ATTRIB", {{8, s("DOORS")}, {10, Point3{x + 2.7, y + 0.2, 0}}, {40, 0.2}, {1, s("D-0815")},
                          {2, s(tag)}, {70, std::int16_t{0}}}, ins);
    add(d, "SEQEND", {{8, s("DOORS")}}, ins);
    add(d, "TEXT", {{8, s("TEXT")}, {10, Point3{x + 1, y + 1, 0}}, {40, 0.35}, {1, s("Living room 24.5 m2")}});
}

std::unique_ptr<db::Drawing> make(int units) {
    auto d = db::Drawing::new_drawing();
    // Made for a file, not edited: nothing for the journal.
    db::Journal::Quiet quiet(d->journal());
    auto app = std::make_unique<db::TableEntry>();
    app->type = "APPID";
    app->name = "PLANX";
    app->groups() = {{70, std::int16_t{0}}};
    d->place(d->add(std::move(app)));
    auto door = std::make_unique<db::TableEntry>();
    door->type = "BLOCK";
    door->name = "DOOR";
    door->groups() = {{70, std::int16_t{2}}, {10, Point3{0, 0, 0}}};
    door->block.emplace();
    d->place(d->add(std::move(door)));
    for (int i = 0; i < units; ++i) unit(*d, i);
    return d;
}

// Loads a file in a fresh process and reports the peak memory the load added, in kB.
long load_peak_kb(const std::string& path) {
    pid_t pid = fork();
    if (pid == 0) {
        execl("/proc/self/exe", "dxf_bench", "--load", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? 0 : -1;
}

struct Figures {
    double mb, write_s, read_s, first_read_s;
};

Figures run(const std::string& dir, double target_mb) {
    // Size one drawing, then scale the number of units to the target.
    auto probe = make(200);
    double per_unit = static_cast<double>(dxf::dxf_write_string(*probe).size()) / 200;
    int units = static_cast<int>(target_mb * 1e6 / per_unit);
    auto d = make(units);
    std::string path = dir + "/bench_" + std::to_string(static_cast<int>(target_mb)) + "mb.dxf";
    // Best of three runs each: the machine is shared, and the best run is the code's own speed.
    double write_s = 1e9, read_s = 1e9, first_read_s = 0;
    for (int run = 0; run < 3; ++run) {
        double t0 = now();
        if (auto err = dxf::dxf_write(*d, path)) {
            std::fprintf(stderr, "%s\n", err->text().c_str());
            std::exit(1);
        }
        write_s = std::min(write_s, now() - t0);
    }
    d.reset();
    std::size_t entities = 0;
    for (int run = 0; run < 3; ++run) {
        double t0 = now();
        auto r = dxf::dxf_read(path);
        double t = now() - t0;
        read_s = std::min(read_s, t);
        if (run == 0) first_read_s = t;  // into a fresh heap, as when a session opens a drawing
        if (!r.ok()) {
            std::fprintf(stderr, "%s\n", r.error.text().c_str());
            std::exit(1);
        }
        entities = r.drawing->entities().size();
    }
    double mb = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::printf("%6.1f MB  %8zu entities  write %6.1f MB/s (%.3f s)  read %6.1f MB/s (%.3f s), first read %6.1f MB/s\n",
                mb, entities, mb / write_s, write_s, mb / read_s, read_s, mb / first_read_s);
    std::fflush(stdout);
    load_peak_kb(path);
    return {mb, write_s, read_s, first_read_s};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load") {
        long base = status_kb("VmRSS:");
        auto size = std::filesystem::file_size(argv[2]);
        auto r = dxf::dxf_read(argv[2]);
        long peak = status_kb("VmHWM:");
        double ratio = static_cast<double>(peak - base) * 1024 / static_cast<double>(size);
        std::printf("          load peak %ld MB above start = %.2f x file size%s\n", (peak - base) / 1024, ratio,
                    r.ok() ? "" : " (load failed)");
        return r.ok() ? 0 : 1;
    }
    std::string dir = argc > 1 ? argv[1] : "build/bench";
    std::filesystem::create_directories(dir);
    Figures small = run(dir, 5), big = run(dir, 50);
    double size = big.mb / small.mb;
    std::printf("50 MB / 5 MB: size x%.1f, write time x%.1f, read time x%.1f, first read x%.1f (limit x11)\n", size,
                big.write_s / small.write_s, big.read_s / small.read_s, big.first_read_s / small.first_read_s);
    return 0;
}
