// Report generation over many objects: a drawing of N doors and windows as the object tools leave
// them (kind, style, sizes and a record each, on their layers), the shipped door and window
// schedules collected, condensed, sorted, placed as report blocks and written as comma-delimited
// files; against the time to read those objects' extended data once. Printed for N = 10,000 and
// 20,000: the ratio of the report to the reading (the target is at most 3), and the time per
// object at 20,000 against 10,000 (near 1 when the cost is linear). Each size is the best of a
// few runs in a process of its own; the steps (collect and condense, sort, place, write) are
// printed against the read too.
//
// Usage: report_bench (PERF_CTL_FD: a perf record --control descriptor, enabled around the
// schedules only)
#include "core/hostcall.h"
#include "core/settings.h"
#include "drawing/calc.h"
#include "drawing/xtag.h"
#include "host/host_setup.h"
#include "host/session/in_source.h"
#include "host/session/tr_transcript.h"
#include "program/planx_register.h"
#include "records/rep_def.h"
#include "records/rep_output.h"
#include "records/rep_rows.h"
#include "records/rep_template.h"

#include "bench_host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using planx::bench::now;
namespace db = planx::db;

constexpr int kSizes[] = {10000, 20000};
constexpr int kRuns = 3;

std::string str(const char* s) { return s; }

resbuf* text_rb(int code, const std::string& s) {
    resbuf* rb = ads_newrb(code);
    rb->resval.rstring = static_cast<char*>(std::malloc(s.size() + 1));
    std::copy(s.c_str(), s.c_str() + s.size() + 1, rb->resval.rstring);
    return rb;
}

// One door or window: an insert with its kind, style, sizes and a record with cost and more.
void object(int i, bool door) {
    planx::bench::entmake({{0, str("INSERT")}, {8, str(door ? "DOORS" : "WINDOWS")}, {2, str("B")},
                           {10, db::Point3{static_cast<double>(i), 0, 0}}});
    ads_name e;
    ads_entlast(e);
    resbuf* x = nullptr;
    const char* styles[] = {"hm", "wd", "al", "gl"};
    xtag_set_string(&x, 12000, door ? "DOOR" : "WINDOW", "_NRV_PLANX");
    xtag_set_string(&x, 10001, styles[i % 4], "_NRV_PLANX");
    xtag_set_real(&x, 18801, 24 + 6 * (i % 3), "_NRV_PLANX");
    xtag_set_real(&x, 18802, 80 + 4 * (i % 2), "_NRV_PLANX");
    resbuf* tail = x;
    while (tail->rbnext) tail = tail->rbnext;
    const std::string style = door ? "door" : "window";
    tail->rbnext = text_rb(1001, "ADE");
    tail = tail->rbnext;
    const std::vector<std::string> fields =
        door ? std::vector<std::string>{"#_NRV|door|cost=" + std::to_string(100 + 25 * (i % 3)),
                                        "_NRV|door|exterior=FALSE", "_NRV|door|fire_rating=20 MIN",
                                        "_NRV|door|hardware=SET 1", "supplier=acme"}
             : std::vector<std::string>{"#_NRV|window|cost=" + std::to_string(200 + 10 * (i % 2)),
                                        "_NRV|window|glazing=CLEAR", "_NRV|window|operable=TRUE"};
    tail->rbnext = text_rb(1002, "{");
    tail = tail->rbnext;
    for (const std::string& f : fields) {
        tail->rbnext = text_rb(1000, f);
        tail = tail->rbnext;
    }
    tail->rbnext = text_rb(1002, "}");
    resbuf* list = ads_entget(e);
    resbuf* end = list;
    while (end->rbnext) end = end->rbnext;
    end->rbnext = x;
    if (ads_entmod(list) != RTNORM) std::abort();
    ads_relrb(list);
}

struct times {
    double read = 0, report = 0;
    double collect = 0, sort = 0, place = 0, write = 0;  // the report's steps
};

// While profiling: perf's control descriptor (PERF_CTL_FD), so that only the schedules are sampled.
void perf_ctl(const char* what) {
    static const int fd = [] {
        const char* v = std::getenv("PERF_CTL_FD");
        return v ? std::atoi(v) : -1;
    }();
    if (fd >= 0 && write(fd, what, std::strlen(what)) < 0) std::abort();
}

void schedule(const char* name, const char* layer, const std::string& dir, times& t) {
    report_def def;
    std::ifstream in(std::string(PLANX_SOURCE_DIR) + "/support/template/reports/" + name);
    std::stringstream text;
    text << in.rdbuf();
    std::istringstream lines(text.str());
    report_template_parse(def, lines, 1.0);
    def.template_path = name;
    ads_name set;
    resbuf* filter = ads_buildlist(8, layer, 0);
    if (ads_ssget("_X", nullptr, nullptr, filter, set) != RTNORM) std::abort();
    ads_relrb(filter);
    int32_t n = 0;
    ads_sslength(set, &n);

    // Reading every object's extended data once.
    resbuf all{nullptr, RTSTR, {}};
    all.resval.rstring = const_cast<char*>("*");
    double t0 = now();
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        ads_ssname(set, i, e);
        ads_relrb(ads_entgetx(e, &all));
    }
    t.read += now() - t0;

    perf_ctl("enable\n");
    t0 = now();
    report_rows rows;
    std::vector<std::string> handles;
    // Collected and condensed in one pass, as REPORTS does.
    if (report_collect_condensed(set, def.fields, rows, handles, nullptr) != 1) std::abort();
    const double t1 = now();
    report_eval_functions(def.fields, rows);
    report_sort(def.fields, rows);
    report_concatenate(def.fields, rows);
    const double t2 = now();
    planx::host::input::source().set_lines({"0,0"});
    if (report_place(def, rows, handles) != 1) std::abort();
    const double t3 = now();
    def.output_file = dir + "\\" + name + ".csv";
    if (report_write_file(def, rows) != 1) std::abort();
    const double t4 = now();
    perf_ctl("disable\n");
    t.report += t4 - t0;
    t.collect += t1 - t0;
    t.sort += t2 - t1;
    t.place += t3 - t2;
    t.write += t4 - t3;
    ads_ssfree(set);
}

times measure(int size) {
    planx::host::reset_host();
    // As the console runs: the transcript goes out through a buffered stream and is not kept.
    std::FILE* out = std::fopen("/dev/null", "w");
    if (!out) std::abort();
    planx::host::transcript().set_output(out);
    planx::host::transcript().set_capture(false);
    host_calls_set(host_calls_ads());
    if (planx_register() != reg_status::ok) std::abort();
    settings_defaults();
    planx::settings().verbose = 0;
    calc_init();
    ads_regapp("_NRV_PLANX");
    ads_regapp("ADE");
    planx::bench::entmake({{0, str("BLOCK")}, {2, str("B")}, {70, std::int16_t(0)}, {10, db::Point3{0, 0, 0}}});
    planx::bench::entmake({{0, str("LINE")}, {10, db::Point3{0, 0, 0}}, {11, db::Point3{1, 0, 0}}});
    planx::bench::entmake({{0, str("ENDBLK")}});
    for (int i = 0; i < size / 2; ++i) object(i, true);
    for (int i = 0; i < size / 2; ++i) object(i, false);
    char tmpl[] = "/tmp/report-bench-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    const std::string dir = std::string("C:") + tmpl;
    times t;
    schedule("doors.rpt", "DOORS", dir, t);
    schedule("windows.rpt", "WINDOWS", dir, t);
    std::string cmd = std::string("rm -rf ") + tmpl;
    if (std::system(cmd.c_str()) != 0) std::abort();
    planx::host::transcript().set_output(nullptr);
    std::fclose(out);
    return t;
}

// The best of kRuns runs, each in a process of its own.
times best(int size) {
    times out{1e30, 1e30};
    for (int r = 0; r < kRuns; ++r) {
        times t;
        if (!planx::bench::in_child([&] { return measure(size); }, t)) {
            std::fprintf(stderr, "report_bench: run of %d objects failed\n", size);
            std::exit(1);
        }
        if (t.report < out.report) out = t;
    }
    return out;
}

}  // namespace

int main() {
    double per_object[2] = {0, 0};
    int k = 0;
    for (int size : kSizes) {
        const times t = best(size);
        std::printf("report_bench: %d objects: read %.3f s, schedules %.3f s, ratio %.2f\n", size, t.read, t.report,
                    t.report / t.read);
        std::printf("report_bench: %d objects: against the read: collect %.2f, sort %.2f, place %.2f, write %.2f\n",
                    size, t.collect / t.read, t.sort / t.read, t.place / t.read, t.write / t.read);
        per_object[k++] = t.report / size;
    }
    std::printf("report_bench: time per object at %d against %d: %.2f\n", kSizes[1], kSizes[0],
                per_object[1] / per_object[0]);
    return 0;
}
