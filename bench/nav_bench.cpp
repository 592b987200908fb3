// The navigator's browser on a library of 10,000 entries and on one twice that size: the index
// read into its divisions, groups and view lists, then every group's plan list numbered into
// pages and the first page of each drawn (the sixteen slide paths taken), against reading the
// index's lines once. Prints both times, their ratio (at most 3 wanted) and the growth when the
// library doubles (about 2 wanted).
//
// Usage: nav_bench [OUTPUT_FOLDER]   (the libraries are written there, default build/bench)
#include "core/nlist.h"
#include "core/settings.h"
#include "host/session/tr_transcript.h"
#include "navigator/nav_browser.h"
#include "navigator/nav_files.h"
#include "platform/fs/fs_file.h"
#include "platform/fs/fs_path.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// n entries in 10 divisions of 10 groups, plan, quick and full 3D entries and a function item
// in every group.
std::string write_library(const std::filesystem::path& dir, int n) {
    std::filesystem::create_directories(dir);
    const std::string path = (dir / ("lib" + std::to_string(n) + ".nvx")).string();
    std::ofstream out(path);
    const int per_group = n / 100;
    const char views[] = {'p', 'p', 'q', 'z'};
    int k = 0;
    for (int d = 0; d < 10; ++d) {
        out << "***Division " << d << "\n";
        for (int g = 0; g < 10; ++g) {
            out << "**Group " << g << "\n";
            for (int i = 0; i < per_group; ++i, ++k) {
                const char v = i == 0 ? 'f' : views[i % 4];
                out << "^/lib" << n << "(b" << k << ");" << "block" << k << ";" << v << ";^\\lib" << n << ";b" << k
                    << "\n";
            }
        }
    }
    return planx::fs::to_dos(path);
}

// Reading the index's lines once, as any reader of it must.
double read_lines(const std::string& path) {
    const double t = now();
    std::ifstream in = planx::fs::open_in(path);
    std::string line;
    std::size_t chars = 0;
    while (nav_read_line(in, line)) chars += line.size();
    const double dt = now() - t;
    if (chars == 0) std::printf("empty library\n");
    return dt;
}

// What opening the browser on the library does before the user acts, for every group in turn.
double open_browser(const std::string& path) {
    const double t = now();
    nav_index index;
    if (!nvx_read(path, index)) return -1;
    std::size_t slides = 0;
    for (nav_division& d : index)
        for (nav_group& g : d.groups) {
            auto* list = const_cast<std::vector<nav_item>*>(nav_view_list(g, "plan"));
            for (std::size_t i = 0; i < list->size(); ++i) {
                (*list)[i].index = static_cast<int>(i);
                (*list)[i].page = static_cast<int>(i) / nav_page_size + 1;
            }
            for (std::size_t i = 0; i < list->size() && i < nav_page_size; ++i) slides += (*list)[i].slide_path.size();
        }
    const double dt = now() - t;
    if (slides == 0) std::printf("no slides\n");
    return dt;
}

double best(double (*fn)(const std::string&), const std::string& path) {
    double b = 1e9;
    for (int i = 0; i < 5; ++i) b = std::min(b, fn(path));
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    planx::host::transcript().set_output(nullptr);
    planx::host::transcript().set_capture(false);
    nlist_add(slot_of(planx::dirs().sld_dirs), "C:\\PLANX\\SLDS", NLIST_LAST);
    const std::filesystem::path dir = std::filesystem::path(argc > 1 ? argv[1] : "build/bench") / "nav";
    double open_small = 0;
    for (int n : {10000, 20000}) {
        const std::string path = write_library(dir, n);
        const double lines = best(read_lines, path), open = best(open_browser, path);
        std::printf("nav_bench: %d entries: read lines %.4f s, open browser %.4f s, ratio %.2f (at most 3)\n", n, lines,
                    open, open / lines);
        if (n == 10000) open_small = open;
        else std::printf("nav_bench: doubling the library: %.2f times (about 2)\n", open / open_small);
    }
    return 0;
}
