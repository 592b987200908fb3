// Editing a plan as a user does: k by k rooms of 120 by 100 drawn as LINEs, made walls by WALLS
// Add, one door per room placed by DOORS Add with its swing pick, a WALLS Update of every wall and
// a SAVE; then single edits (one wall moved, one door changed, U) and eight WALLS Updates of one
// wall each, a wall that holds a door. In 2D and 3D, at 264, 1,012 and 3,960 walls, with the undo
// journal on and off.
//
// Each run is a process of its own (its peak memory is its own) that runs the whole program over a
// script of typed lines; the time and the peak memory of each phase are taken where the script
// reaches the phase's marker (the peak is reset there).
//
// Usage: edit_bench [OUTPUT_FOLDER]        (drawings written there, default build/bench)
//        edit_bench OUTPUT_FOLDER 0|1 K [off]  (one run in this process, for a profiler)
//        edit_bench --script 0|1 K        (prints the script of one run)
// In a run in this process, EDIT_BENCH_PERF=FIFO EDIT_BENCH_PHASE=N sends "enable" and "disable"
// to a profiler's control fifo around phase N (perf record --delay=-1 --control=fifo:FIFO).
#include "bench/bench_host.h"
#include "host/db/db_drawing.h"
#include "host/host_setup.h"
#include "host/session/host_state.h"
#include "host/session/in_source.h"
#include "host/session/link_session.h"
#include "host/session/tr_transcript.h"
#include "program/planx_main.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <malloc.h>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace planx;
using bench::status_kb;

namespace {

// A profiler's control fifo, told to measure one phase only.
void profiler_control(int p) {
    const char* fifo = std::getenv("EDIT_BENCH_PERF");
    const char* phase = std::getenv("EDIT_BENCH_PHASE");
    if (!fifo || !phase) return;
    const int wanted = std::atoi(phase);
    if (p != wanted && p != wanted + 1) return;
    std::ofstream f(fifo);
    f << (p == wanted ? "enable" : "disable") << std::endl;
}

// The heap in use, in KB: what the program holds, whatever pages the allocator keeps besides
// (resident pages move with free lists and with what earlier phases gave back).
long heap_kb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

// Resets the peak resident size (VmHWM) to the present one.
void reset_peak() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// The phases of a run, in script order; each begins at its marker.
enum phase {
    ph_lines,
    ph_add,
    ph_doors,
    ph_update,
    ph_save,
    ph_move_wall,
    ph_door_edit,
    ph_undo,
    ph_door_walls,
    ph_end,
    ph_count
};
const char* const phase_names[ph_count] = {"lines",     "add",       "doors", "update",     "save",
                                           "move wall", "door edit", "U",     "door walls", "end"};

// The rooms whose door's wall is updated alone, spread over the plan and away from the middle
// room the single edits work in.
constexpr int door_walls = 8;
std::vector<std::pair<int, int>> door_wall_rooms(int k) {
    std::vector<std::pair<int, int>> rooms;
    for (int i : {k / 4, 3 * k / 4})
        for (int c : {1, 3, 5, 7}) rooms.emplace_back(i, c * k / 8);
    return rooms;
}

std::string pt(double x, double y) {
    std::ostringstream s;
    s.precision(15);
    s << x << "," << y;
    return s.str();
}

// Two comment lines mark a phase: the first may be looked at ahead by the command before, the
// second is read only once the command prompt is back.
void marker(std::string& s, int p) {
    s += ";@" + std::to_string(p) + "\n";
    s += ";@" + std::to_string(p) + "\n";
}

std::string script(int draw_3d, int k, bool undo) {
    std::string s = "(NRV_PLANX_SETVAR \"draw_3d\" " + std::to_string(draw_3d) + ")\n";
    if (!undo) s += "UNDO\nControl\nNone\n";
    marker(s, ph_lines);
    for (int i = 0; i <= k; ++i)
        for (int j = 0; j < k; ++j) {
            s += "LINE\n" + pt(120.0 * j, 100.0 * i) + "\n" + pt(120.0 * (j + 1), 100.0 * i) + "\n\n";
            s += "LINE\n" + pt(120.0 * i, 100.0 * j) + "\n" + pt(120.0 * i, 100.0 * (j + 1)) + "\n\n";
        }
    marker(s, ph_add);
    s += "NRV_PLANX_WALLS\nAdd\n[wall_add]\n!accept\nALL\n\n^C\n\n";
    marker(s, ph_doors);
    // One door in the south wall of each room, its swing into the room.
    s += "NRV_PLANX_DOORS\nAdd\n[door_add]\n!accept\n";
    const double swing = 21.2132034355964;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
            const double x = 120.0 * j + 60, y = 100.0 * i;
            s += pt(x, y) + "\n" + pt(x + swing - 15, y + swing) + "\n";
        }
    s += "\n[door_add]\n^C\n\n";
    marker(s, ph_update);
    s += "NRV_PLANX_WALLS\nUpdate\nALL\n\n\n\n";
    marker(s, ph_save);
    s += "SAVE\n";
    // An inner wall near the middle (X joints at both ends) moved across, and the door of the room
    // there (picked at its hinge) made wider: the same neighbourhood in every plan.
    const int m = k / 2;
    const double wx = 120.0 * m, wy = 100.0 * m + 50;
    marker(s, ph_move_wall);
    s += "NRV_PLANX_WALLS\nOptions\nV\nC\n" + pt(wx - 1, wy - 1) + "\n" + pt(wx + 1, wy + 1) + "\n\n0,0\n10,0\n\n\n";
    const double dx = 120.0 * m + 60, dy = 100.0 * m;
    marker(s, ph_door_edit);
    s += "NRV_PLANX_DOORS\nModify\nC\n" + pt(dx - 20, dy - 1) + "\n" + pt(dx - 10, dy + 1) +
         "\n\n[door_mod]\nedit3=36\n!accept\n\n";
    marker(s, ph_undo);
    if (undo) s += "U\n";
    // A WALLS Update of one door's wall at a time: a crossing of its baseline only, a fifth of the
    // way along, clear of the door and of the walls that meet it.
    marker(s, ph_door_walls);
    for (const auto& [i, j] : door_wall_rooms(k)) {
        const double x = 120.0 * j + 24, y = 100.0 * i;
        s += "NRV_PLANX_WALLS\nUpdate\nC\n" + pt(x - 1, y - 1) + "\n" + pt(x + 1, y + 1) + "\n\n\n\n";
    }
    marker(s, ph_end);
    return s;
}

// Processor time of the process so far, in seconds: a steadier measure than the clock on a busy
// machine, for the single runs.
double processor_time() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The user part of it: the kernel's part is mostly fresh pages zeroed, which comes in lumps of a
// few tens of milliseconds that land in a phase or not whatever the program does there.
double user_time() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec) + 1e-6 * static_cast<double>(u.ru_utime.tv_usec);
}

struct figures {
    double at[ph_count] = {};     // when each phase began
    double cpu[ph_count] = {};    // the processor time then
    double user[ph_count] = {};   // its user part
    long peak_kb[ph_count] = {};  // the peak within each phase, over the whole process
    long rss_kb[ph_count] = {};   // resident at the phase's start
    long heap_kb[ph_count] = {};  // the heap in use then
    std::size_t text_at[ph_count] = {};  // the transcript's length then
    long run_peak_kb = 0;      // the run's, up to the one-wall updates
    std::size_t entities = 0;  // the drawing's then
    int walls = 0, doors = 0;
    bool ok = false;
};

// The script line by line; the time at each marker's second line.
class marked_lines : public std::streambuf {
public:
    marked_lines(std::vector<std::string> lines, figures& f) : lines_(std::move(lines)), f_(f) {}

protected:
    int_type underflow() override {
        if (next_ >= lines_.size()) return traits_type::eof();
        const std::string& l = lines_[next_];
        if (l.rfind(";@", 0) == 0) {
            const int p = std::atoi(l.c_str() + 2);
            if (p >= 0 && p < ph_count && seen_ == p) {
                if (++half_ == 2) {
                    // The time taken here to look at memory (a walk of the heap's free lists)
                    // counts in no phase: the clocks are set back by it.
                    const double t = bench::now(), c = processor_time(), u = user_time();
                    f_.at[p] = t - skipped_;
                    f_.cpu[p] = c - skipped_cpu_;
                    f_.user[p] = u - skipped_user_;
                    if (p > 0) f_.peak_kb[p - 1] = status_kb("VmHWM:");
                    f_.rss_kb[p] = status_kb("VmRSS:");
                    f_.heap_kb[p] = heap_kb();
                    f_.text_at[p] = host::transcript().text().size();
                    // The run's figures as they stood before the one-wall updates were added.
                    if (p == ph_door_walls) {
                        f_.run_peak_kb = std::max(f_.peak_kb[ph_undo], f_.rss_kb[p]);
                        f_.entities = host::drawing().entities().size();
                    }
                    reset_peak();
                    skipped_ += bench::now() - t;
                    skipped_cpu_ += processor_time() - c;
                    skipped_user_ += user_time() - u;
                    profiler_control(p);
                    half_ = 0;
                    ++seen_;
                }
            }
        }
        line_ = l + "\n";
        ++next_;
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(line_[0]);
    }

private:
    std::vector<std::string> lines_;
    figures& f_;
    std::size_t next_ = 0;
    std::string line_;
    int seen_ = 0, half_ = 0;
    double skipped_ = 0, skipped_cpu_ = 0, skipped_user_ = 0;
};

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

figures run_once(const std::string& support, int k, int draw_3d, bool undo, const std::string& out) {
    figures f;
    f.walls = 2 * k * (k + 1);
    f.doors = k * k;
    std::filesystem::remove(out);
    host::reset_host();
    host::set_drawing(db::Drawing::new_drawing());
    host::set_drawing_path(out);
    marked_lines buf(split(script(draw_3d, k, undo)), f);
    std::istream in(&buf);
    host::input::source().set_stream(&in);
    host::transcript().set_output(nullptr);
    host::transcript().set_capture(true);
    const std::string program = (std::filesystem::path(support) / "planxwin").string();
    host::run_application(planx_main, {program});
    const std::string& t = host::transcript().text();
    // Every marker reached, the drawing saved, every door placed, and each single wall's update
    // of one wall.
    const std::string one_by_one =
        t.substr(std::min(f.text_at[ph_door_walls], t.size()), f.text_at[ph_end] - f.text_at[ph_door_walls]);
    const auto walls_of = [&](const char* what) { return count(one_by_one, what); };
    f.ok = f.at[ph_end] > 0 && std::filesystem::exists(out) &&
           count(t, "Select the door swing: ") == static_cast<std::size_t>(f.doors) &&
           walls_of("\n1 wall found.") == door_walls && walls_of("Updating walls: 1 ") == door_walls &&
           walls_of("Updating walls: 2 ") == 0;
    if (!f.ok) {
        std::fprintf(stderr, "edit_bench: %d by %d rooms: the run went astray; its transcript ends:\n", k, k);
        std::fprintf(stderr, "%s\n", t.substr(t.size() > 3000 ? t.size() - 3000 : 0).c_str());
    }
    return f;
}

figures run(const std::string& support, int k, int draw_3d, bool undo, const std::string& out) {
    figures f;
    if (!bench::in_child([&] { return run_once(support, k, draw_3d, undo, out); }, f) || !f.ok) {
        std::fprintf(stderr, "edit_bench: the run of %d by %d rooms failed\n", k, k);
        std::exit(1);
    }
    return f;
}

double span(const figures& f, int p) { return f.at[p + 1] - f.at[p]; }
double processor_span(const figures& f, int p) { return f.cpu[p + 1] - f.cpu[p]; }
double user_span(const figures& f, int p) { return f.user[p + 1] - f.user[p]; }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The best of runs, phase by phase (the peaks and the heap of the first).
class best_of {
public:
    void add(const figures& f) {
        update_cpu_.push_back(processor_span(f, ph_update));
        update_user_.push_back(user_span(f, ph_update));
        if (runs_++ == 0) {
            b_ = f;
            for (int p = 0; p + 1 < ph_count; ++p) {
                spans_[p] = span(f, p);
                cpu_[p] = processor_span(f, p);
            }
            return;
        }
        for (int p = 0; p + 1 < ph_count; ++p) {
            spans_[p] = std::min(spans_[p], span(f, p));
            cpu_[p] = std::min(cpu_[p], processor_span(f, p));
        }
    }
    // The update's processor time and its user part, the median of the runs and their least.
    double update_cpu_median() const { return median(update_cpu_); }
    double update_user_median() const { return median(update_user_); }
    double update_user_least() const { return *std::min_element(update_user_.begin(), update_user_.end()); }
    // Rebuilt as consecutive times.
    figures result() const {
        figures b = b_;
        for (int p = 1; p < ph_count; ++p) {
            b.at[p] = b.at[p - 1] + spans_[p - 1];
            b.cpu[p] = b.cpu[p - 1] + cpu_[p - 1];
        }
        return b;
    }

private:
    figures b_;
    double spans_[ph_count] = {}, cpu_[ph_count] = {};
    std::vector<double> update_cpu_, update_user_;
    int runs_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::string(argv[1]) == "--script") {
        std::fputs(script(std::atoi(argv[2]), std::atoi(argv[3]), true).c_str(), stdout);
        return 0;
    }
    const std::string dir = argc > 1 ? argv[1] : "build/bench";
    const std::string source = PLANX_SOURCE_DIR;
    const std::string support = dir + "/edit_support";
    std::filesystem::remove_all(support);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(source + "/support", support, std::filesystem::copy_options::recursive);
    if (argc > 3) {
        const int draw_3d = std::atoi(argv[2]), k = std::atoi(argv[3]);
        const bool undo = !(argc > 4 && std::string(argv[4]) == "off");
        figures f = run_once(support, k, draw_3d, undo, dir + "/edit_profile.dxf");
        for (int p = 0; p + 1 < ph_count; ++p)
            std::printf("%-10s %8.3f s  processor %8.4f s  peak %ld MB  heap grew %ld KB\n", phase_names[p], span(f, p),
                        f.cpu[p + 1] - f.cpu[p], f.peak_kb[p] / 1024, f.heap_kb[p + 1] - f.heap_kb[p]);
        return f.ok ? 0 : 1;
    }
    // The growth per doubling compares the best runs of two sizes: they are taken as many times
    // each and in turns (rounds of every size, with and without the journal), so that both see
    // the same spells of a shared machine and neither has more chances at a quiet one. A run is
    // quicker after one of its own size, which left the pages it needs free: with and without
    // the journal swap places every round, so that each follows one of its size in half the
    // rounds, at every size alike.
    constexpr int rounds = 6;
    constexpr int sizes[] = {11, 22, 44};
    constexpr int size_count = static_cast<int>(std::size(sizes));
    std::printf("edit_bench: plans of k x k rooms with a door each, typed as a user does; best of %d runs at each "
                "size, the sizes and UNDO on and off in turns\n",
                rounds);
    for (int draw_3d : {0, 1}) {
        const char* dim = draw_3d ? "3D" : "2D";
        const auto out_of = [&](int k) {
            return dir + "/edit_" + std::to_string(k) + (draw_3d ? "_3d" : "_2d") + ".dxf";
        };
        best_of with_at[size_count], without_at[size_count];
        for (int r = 0; r < rounds; ++r)
            for (int s = 0; s < size_count; ++s)
                for (const bool undo : {r % 2 == 0, r % 2 != 0})
                    (undo ? with_at[s] : without_at[s]).add(run(support, sizes[s], draw_3d, undo, out_of(sizes[s])));
        figures last;
        // The update's least user time in the plan before, and its medians of processor and user time.
        double last_user = 0, last_cpu_median = 0, last_user_median = 0;
        double small_edit[3] = {};
        for (int s = 0; s < size_count; ++s) {
            const int k = sizes[s], n = rounds;
            const best_of &with = with_at[s], &without = without_at[s];
            const figures on = with.result(), off = without.result();
            const double update = span(on, ph_update), save = span(on, ph_save);
            const double update_cpu = processor_span(on, ph_update), update_off_cpu = processor_span(off, ph_update);
            // What the journal keeps of the update: the heap in use the update leaves with UNDO
            // less without (the two runs allocate alike but for the journal). The update's own
            // growth is taken in resident pages, which count the pooled room it fills, without
            // UNDO.
            const long journal_kb = (on.heap_kb[ph_save] - on.heap_kb[ph_update]) -
                                    (off.heap_kb[ph_save] - off.heap_kb[ph_update]);
            const long grow_off = off.peak_kb[ph_update] - off.rss_kb[ph_update];
            const double per_wall = update / on.walls, per_door = span(on, ph_doors) / on.doors;
            std::printf("%s %5d walls %4d doors (%zu entities)\n", dim, on.walls, on.doors, on.entities);
            std::printf("   lines %.3f s  add %.3f s  doors %.3f s  update %.3f s  save %.3f s  update/save %.2f\n",
                        span(on, ph_lines), span(on, ph_add), span(on, ph_doors), update, save, update / save);
            std::printf("   journal: update %.3f s of processor time with UNDO, %.3f s without (%.0f %% of it); it keeps "
                        "%ld KB of the update (heap in use), which grew %.1f MB without it (%.0f %%)\n",
                        update_cpu, update_off_cpu, 100 * (update_cpu - update_off_cpu) / update_cpu, journal_kb,
                        grow_off / 1024.0, grow_off > 0 ? 100.0 * static_cast<double>(journal_kb) / grow_off : 0.0);
            // The same by the medians, and in user time (the kernel's page zeroing left out). The
            // kernel splits processor time into user and system by its clock ticks: in an update
            // of a few ticks the split says nothing, and is not shown.
            const auto share = [](double with_undo, double without) { return 100 * (with_undo - without) / with_undo; };
            std::printf("            median of the %d runs each %.3f / %.3f s (%.0f %%)", n, with.update_cpu_median(),
                        without.update_cpu_median(), share(with.update_cpu_median(), without.update_cpu_median()));
            if (update_off_cpu >= 0.05)
                std::printf("; user time %.3f / %.3f s (%.0f %%), median %.3f / %.3f s (%.0f %%)", with.update_user_least(),
                            without.update_user_least(), share(with.update_user_least(), without.update_user_least()),
                            with.update_user_median(), without.update_user_median(),
                            share(with.update_user_median(), without.update_user_median()));
            std::printf("\n");
            std::printf("   peak %ld MB with UNDO, %ld MB without: x%.2f\n", on.run_peak_kb / 1024,
                        off.run_peak_kb / 1024, static_cast<double>(on.run_peak_kb) / off.run_peak_kb);
            // The goal as written: a door against one WALLS Update of its wall, both in processor time.
            const double one_wall = processor_span(on, ph_door_walls) / door_walls;
            const double door_cpu = processor_span(on, ph_doors) / on.doors;
            std::printf("   a door placed %.3f ms, a wall updated %.3f ms: x%.2f; one WALLS Update of a door's wall: "
                        "%.3f ms; a door placed / that: x%.2f (processor time)\n",
                        1e3 * per_door, 1e3 * per_wall, per_door / per_wall, 1e3 * one_wall, door_cpu / one_wall);
            // A single edit is a few milliseconds: its processor time, which the machine's other
            // work moves little, is compared; the clock's is shown beside it.
            const double edits[3] = {processor_span(on, ph_move_wall), processor_span(on, ph_door_edit),
                                     processor_span(on, ph_undo)};
            std::printf("   wall moved %.1f ms  door changed %.1f ms  U %.2f ms of processor time (clock %.1f, %.1f, "
                        "%.2f ms)",
                        1e3 * edits[0], 1e3 * edits[1], 1e3 * edits[2], 1e3 * span(on, ph_move_wall),
                        1e3 * span(on, ph_door_edit), 1e3 * span(on, ph_undo));
            if (k == 11) std::copy(edits, edits + 3, small_edit);
            else
                std::printf("  (x%.2f x%.2f x%.2f the %d-wall plan's)", edits[0] / small_edit[0],
                            edits[1] / small_edit[1], edits[2] / small_edit[2], 2 * 11 * 12);
            std::printf("\n");
            if (last.walls) {
                const double doublings = std::log2(static_cast<double>(on.walls) / last.walls);
                // The update also by processor time and by its user part alone (the kernel's part,
                // fresh pages, comes in lumps), the least and the medians of the runs: the user part is
                // counted in clock ticks of a few milliseconds, which the medians ride over.
                std::printf("   per doubling of walls: update x%.2f, doors x%.2f, save x%.2f, peak x%.2f; update by "
                            "processor time x%.2f, by user time x%.2f (%.3f -> %.3f s); medians x%.2f, x%.2f\n",
                            std::pow(update / span(last, ph_update), 1 / doublings),
                            std::pow(span(on, ph_doors) / span(last, ph_doors), 1 / doublings),
                            std::pow(save / span(last, ph_save), 1 / doublings),
                            std::pow(static_cast<double>(on.run_peak_kb) / last.run_peak_kb, 1 / doublings),
                            std::pow(update_cpu / processor_span(last, ph_update), 1 / doublings),
                            std::pow(with.update_user_least() / last_user, 1 / doublings), last_user,
                            with.update_user_least(),
                            std::pow(with.update_cpu_median() / last_cpu_median, 1 / doublings),
                            std::pow(with.update_user_median() / last_user_median, 1 / doublings));
            }
            std::fflush(stdout);
            last = on;
            last_user = with.update_user_least();
            last_cpu_median = with.update_cpu_median();
            last_user_median = with.update_user_median();
        }
    }
    std::printf("goals: update/save at most 2.5 (2D) and 2 (3D); journal under 10 %% of the update's time and growth;"
                " 3D peak with UNDO at most x1.3; per doubling at most x2.1; a door at most x3 a wall (and x3 one WALLS Update of its wall);"
                " single edits at most x2 the small plan's\n");
    return 0;
}
