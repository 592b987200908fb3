// What a user waits for, as whole planx processes, each beside a floor measured in the same run:
//  - open+save of drawings of every common entity kind (an R2000 and an R2018 file, grown to the
//    sizes asked for) against a copy floor: the file read, scanned with number parsing, written
//    back and synced;
//  - the peak memory of that run per byte of file (above planx on a new drawing);
//  - growth: the same at half the size, so that each size and its half make a pair (N and 2N);
//  - each open+save and floor run twice a round: as it comes, and primed (the bench touches and
//    frees a little more memory than the largest run takes just before it), so that every run
//    starts with the same supply of recently freed memory; see prime() for why;
//  - 10,000 host commands, 1,000 LISP expressions and 10,000 UNDO steps, each also at a larger
//    count (twice, ten and twenty times, four times) so that the growth shows whether the cost is
//    linear.
//
// Usage: open_save_bench [FOLDER [SIZE_MB...]]   (default build/bench 10 50 200; the drawings,
// scripts and outputs go in FOLDER; PLANX_BENCH_EXE=path runs another build's planx;
// OPEN_SAVE_BENCH_KEEP=1 keeps the drawings grown, NAME_SIZEmb.dxf in FOLDER)
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <chrono>

namespace fs = std::filesystem;

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpu_of(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void spill(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// A DXF file as its pairs of lines (code, value), the line ends dropped.
struct Pair {
    std::string code, value;
};

std::vector<Pair> pairs_of(const std::string& text) {
    std::vector<Pair> out;
    std::istringstream in(text);
    std::string c, v;
    auto chomp = [](std::string& s) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
    };
    while (std::getline(in, c) && std::getline(in, v)) {
        chomp(c);
        chomp(v);
        out.push_back({c, v});
    }
    return out;
}

int code_of(const Pair& p) {
    int c = 0;
    std::string_view s(p.code);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    std::from_chars(s.data(), s.data() + s.size(), c);
    return c;
}

bool handle_code(int c) { return c == 5 || (c >= 320 && c <= 369) || c == 1005; }

// The sample drawing with its entities repeated until the file is about `mb` megabytes. Every
// copy gets handles of its own above the file's; references between the entities of one copy
// (a vertex's owner, an attribute's insert) follow them, references elsewhere (block records,
// objects) stay. Viewports are not repeated: paper space keeps its one.
std::string grow(const std::string& sample, double mb) {
    std::vector<Pair> p = pairs_of(sample);
    std::size_t begin = 0, end = 0;
    for (std::size_t i = 1; i < p.size(); ++i)
        if (code_of(p[i]) == 2 && p[i].value == "ENTITIES" && p[i - 1].value == "SECTION") begin = i + 1;
        else if (begin != 0 && end == 0 && code_of(p[i]) == 0 && p[i].value == "ENDSEC") end = i;
    std::vector<Pair> chunk;
    bool skip = false;
    for (std::size_t i = begin; i < end; ++i) {
        if (code_of(p[i]) == 0) skip = p[i].value == "VIEWPORT";
        if (!skip) chunk.push_back(p[i]);
    }
    unsigned long long top = 0;
    std::map<unsigned long long, unsigned long long> own;  // a handle of the chunk -> its index
    for (const Pair& q : p)
        if (handle_code(code_of(q))) top = std::max(top, std::stoull(q.value, nullptr, 16));
    for (const Pair& q : chunk)
        if (code_of(q) == 5) own.emplace(std::stoull(q.value, nullptr, 16), own.size());
    std::size_t chunk_bytes = 0;
    for (const Pair& q : chunk) chunk_bytes += q.code.size() + q.value.size() + 2;
    std::size_t copies = std::max<std::size_t>(1, static_cast<std::size_t>(mb * 1e6 / static_cast<double>(chunk_bytes)));

    std::string out;
    out.reserve(static_cast<std::size_t>(mb * 1.05e6) + sample.size());
    auto put = [&](const std::string& c, const std::string& v) {
        out += c;
        out += '\n';
        out += v;
        out += '\n';
    };
    char hex[32];
    auto hex_of = [&](unsigned long long h) {
        auto r = std::to_chars(hex, hex + sizeof hex, h, 16);
        std::string s(hex, r.ptr);
        for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return s;
    };
    unsigned long long seed = top + 1 + copies * own.size();
    for (std::size_t i = 0; i < begin; ++i) {
        if (i > 0 && p[i - 1].value == "$HANDSEED" && code_of(p[i]) == 5) put(p[i].code, hex_of(seed));
        else put(p[i].code, p[i].value);
    }
    for (std::size_t k = 0; k < copies; ++k)
        for (const Pair& q : chunk) {
            if (handle_code(code_of(q))) {
                auto it = own.find(std::stoull(q.value, nullptr, 16));
                if (it != own.end()) {
                    put(q.code, hex_of(top + 1 + k * own.size() + it->second));
                    continue;
                }
            }
            put(q.code, q.value);
        }
    for (std::size_t i = end; i < p.size(); ++i) put(p[i].code, p[i].value);
    return out;
}

bool real_code(int c) {
    return (c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) || (c >= 460 && c <= 469) ||
           (c >= 1010 && c <= 1059);
}

double own_cpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return cpu_of(u);
}

// The floor: what any program that opens and saves the file must at least do. Its processor time
// (user and system), as planx's is measured; `wall` gets the wall time.
double copy_floor_s(const std::string& in, const std::string& out, double& wall) {
    double t0 = now(), c0 = own_cpu();
    std::string text = slurp(in);
    double sum = 0;
    std::size_t at = 0;
    bool is_code = true;
    int code = 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        const char* b = text.data() + at;
        const char* e = text.data() + nl;
        while (b < e && *b == ' ') ++b;
        if (is_code) {
            std::from_chars(b, e, code);
        } else if (real_code(code)) {
            double v = 0;
            std::from_chars(b, e, v);
            sum += v;
        } else if (code >= 60 && code <= 99) {
            int v = 0;
            std::from_chars(b, e, v);
            sum += v;
        }
        is_code = !is_code;
        at = nl + 1;
    }
    int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok || sum == 12345.678) std::fprintf(stderr, "copy floor: cannot write %s\n", out.c_str());
    wall = now() - t0;
    return own_cpu() - c0;
}

// A figure of /proc/self/status in kB ("VmHWM:", "VmRSS:"), 0 when missing.
long status_kb(const std::string& key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

// Sets this process's peak resident size (VmHWM) back to what is resident now.
void reset_peak() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// On a virtual machine that hands free memory back to its host (free page reporting), memory
// freed a couple of seconds ago costs some ten times more at its first touch than memory just
// freed. A run that follows a smaller one finds only part of what it needs warm, one that follows
// a larger one all of it, so the doubling measured the order of the runs. Touching and freeing
// `mb` megabytes in whole huge pages right before a run leaves it that much warm memory, the same
// for every run. Returns the seconds it took.
double prime(double mb) {
    const double t0 = now();
    constexpr std::size_t huge = std::size_t{2} << 20;
    const std::size_t n = (static_cast<std::size_t>(mb * 1e6) + huge - 1) / huge * huge;
    void* p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return 0;
    ::madvise(p, n, MADV_HUGEPAGE);
    bool populated = false;
#ifdef MADV_POPULATE_WRITE
    populated = ::madvise(p, n, MADV_POPULATE_WRITE) == 0;
#endif
    if (!populated)
        for (std::size_t at = 0; at < n; at += 4096) static_cast<volatile char*>(p)[at] = 1;
    ::munmap(p, n);
    return now() - t0;
}

struct Run {
    double seconds = 0;  // wall
    double cpu = 0;      // user and system: what the figures compare, steady on a shared machine
    long peak_kb = 0;
    double system = 0;   // of cpu, the kernel's (page faults, writes): it swings most
};

// One planx process: its times and its peak resident memory.
Run planx(const std::string& folder, const std::string& drawing, const std::string& script, const std::string& out) {
    // PLANX_BENCH_EXE names another build's planx, to set two builds side by side.
    const char* exe = std::getenv("PLANX_BENCH_EXE");
    std::vector<std::string> args{exe != nullptr && *exe != '\0' ? exe : PLANX_EXE};
    if (!drawing.empty()) args.push_back(drawing);
    args.insert(args.end(), {"-s", script});
    if (!out.empty()) args.insert(args.end(), {"-o", out});
    std::string log = folder + "/planx_bench.log";
    double t0 = now();
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    Run r{now() - t0, cpu_of(use), use.ru_maxrss,
          static_cast<double>(use.ru_stime.tv_sec) + static_cast<double>(use.ru_stime.tv_usec) * 1e-6};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "planx failed (see %s)\n", log.c_str());
        std::exit(1);
    }
    return r;
}

// Rounds of open+save at each size and its half.
constexpr int kRounds = 5;

// The best of `n` runs: the machine is shared, and the best run is the code's own speed.
template <class F>
double best(int n, F f) {
    double t = 1e30;
    for (int i = 0; i < n; ++i) t = std::min(t, f());
    return t;
}

struct OpenSave {
    double mb, floor_s, planx_s, bytes_per_byte, floor_wall, planx_wall;
    double user_s, system_s;  // each part's best, apart
    double prime_mb, prime_s;  // what each primed run was given, and the priming's time per run
};

// One size and its half, measured in turns: the floor and planx at the half, then at the whole,
// round after round, so that the doubling compares runs from the same spells of a shared machine
// (each size's best of its rounds). Each round runs the four as they come (as the bench always
// has), then the four again, each primed.
struct Measured {
    std::string in;
    double size = 0, floor = 1e30, t = 1e30, floor_wall = 1e30, planx_wall = 1e30, user = 1e30, system = 1e30;
    long peak = 0;
};

// One floor run and one planx run of `x`, each primed with `prime_mb` when that is above 0;
// `taken_kb` keeps the largest memory a run took.
void measure(Measured& x, const std::string& floor_out, const std::string& out, const std::string& folder,
             const std::string& empty_script, long& taken_kb, double prime_mb, double& prime_s) {
    double wall = 0;
    if (prime_mb > 0) prime_s += prime(prime_mb);
    const long rss = status_kb("VmRSS:");
    reset_peak();
    x.floor = std::min(x.floor, copy_floor_s(x.in, floor_out, wall));
    taken_kb = std::max(taken_kb, status_kb("VmHWM:") - rss);  // the floor's own growth
    x.floor_wall = std::min(x.floor_wall, wall);
    if (prime_mb > 0) prime_s += prime(prime_mb);
    Run r = planx(folder, x.in, empty_script, out);
    taken_kb = std::max(taken_kb, r.peak_kb);
    x.peak = std::max(x.peak, r.peak_kb);
    x.planx_wall = std::min(x.planx_wall, r.seconds);
    x.t = std::min(x.t, r.cpu);
    x.user = std::min(x.user, r.cpu - r.system);
    x.system = std::min(x.system, r.system);
}

// The pair primed, then as it comes.
struct SizePair {
    OpenSave half, whole, half_as_is, whole_as_is;
};

SizePair open_save_pair(const std::string& folder, const std::string& sample, const std::string& name, double mb,
                        const std::string& empty_script, long base_kb) {
    Measured m[2], as_is[2];
    const double sizes[2] = {mb / 2, mb};
    for (int s = 0; s < 2; ++s) {
        m[s].in = folder + "/" + name + "_" + std::to_string(sizes[s]).substr(0, std::to_string(sizes[s]).find('.')) + "mb.dxf";
        spill(m[s].in, grow(sample, sizes[s]));
        m[s].size = static_cast<double>(fs::file_size(m[s].in));
        as_is[s].in = m[s].in;
        as_is[s].size = m[s].size;
    }
    const int n = kRounds;
    std::string out = folder + "/" + name + "_out.dxf";
    const std::string floor_out = folder + "/" + name + "_copy.dxf";
    // A run takes its peak and, for the file it writes, the file's size in cached pages: every
    // primed run gets a tenth over the largest peak seen and the whole size's file.
    long taken_kb = 0;
    double prime_mb = 0, prime_s = 0, none = 0;
    for (int i = 0; i < n; ++i) {
        for (Measured& x : as_is) measure(x, floor_out, out, folder, empty_script, taken_kb, 0, none);
        prime_mb = 1.1 * (static_cast<double>(taken_kb) * 1024 + m[1].size) / 1e6;
        for (Measured& x : m) measure(x, floor_out, out, folder, empty_script, taken_kb, prime_mb, prime_s);
    }
    // The drawings are large and the disk is shared: none is kept, unless OPEN_SAVE_BENCH_KEEP
    // asks to keep the drawings read (for a profiler).
    fs::remove(out);
    fs::remove(folder + "/" + name + "_copy.dxf");
    auto result = [&](const Measured& x, long peak) {
        return OpenSave{x.size / 1e6, x.floor, x.t, static_cast<double>(peak - base_kb) * 1024 / x.size, x.floor_wall,
                        x.planx_wall, x.user, x.system, prime_mb, prime_s / (4 * n)};
    };
    // The peak is the largest of either way's runs.
    SizePair r{result(m[0], std::max(m[0].peak, as_is[0].peak)), result(m[1], std::max(m[1].peak, as_is[1].peak)),
               result(as_is[0], std::max(m[0].peak, as_is[0].peak)), result(as_is[1], std::max(m[1].peak, as_is[1].peak))};
    if (std::getenv("OPEN_SAVE_BENCH_KEEP") == nullptr)
        for (const Measured& x : m) fs::remove(x.in);
    return r;
}

// The primed figures, then the same runs as they come (the bench's measure before the priming).
void print_open_save(const char* version, const SizePair& p) {
    const OpenSave &r = p.whole, &half = p.half, &a = p.whole_as_is, &ah = p.half_as_is;
    std::printf("%s %6.1f MB  open+save %6.2f s (%5.1f MB/s)  copy floor %6.3f s  x%4.2f of floor  "
                "peak %4.2f bytes/byte  doubling x%4.2f (floor x%4.2f; user x%4.2f, system x%4.2f)  [wall %.2f s, "
                "floor %.3f s]  unprimed: doubling x%4.2f (floor x%4.2f; user x%4.2f, system x%4.2f), %.2f s, x%4.2f of "
                "floor  [primed with %.0f MB, %.2f s a run]\n",
                version, r.mb, r.planx_s, r.mb / r.planx_s, r.floor_s, r.planx_s / r.floor_s, r.bytes_per_byte,
                r.planx_s / half.planx_s, r.floor_s / half.floor_s, r.user_s / half.user_s, r.system_s / half.system_s,
                r.planx_wall, r.floor_wall, a.planx_s / ah.planx_s, a.floor_s / ah.floor_s, a.user_s / ah.user_s,
                a.system_s / ah.system_s, a.planx_s, a.planx_s / a.floor_s, r.prime_mb, r.prime_s);
    std::fflush(stdout);
}

std::string script(const std::string& folder, const std::string& name, const std::string& line, int n,
                   const std::string& tail = {}) {
    std::string path = folder + "/" + name + "_" + std::to_string(n) + ".scr";
    std::string text;
    for (int i = 0; i < n; ++i) text += line;
    text += tail;
    spill(path, text);
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "build/bench";
    std::vector<double> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atof(argv[i]));
    if (sizes.empty()) sizes = {10, 50, 200};
    fs::create_directories(folder);
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) < 0) load[0] = -1;
    std::printf("open_save_bench: load %.1f at the start\n", load[0]);

    std::string empty = script(folder, "empty", "", 0);
    Run base = planx(folder, "", empty, "");
    std::printf("planx on a new drawing, nothing done: %.3f s, peak %ld MB\n", base.cpu, base.peak_kb / 1024);
    std::printf("times are processor time (user and system) of the best of %d rounds, each the floor and planx at "
                "half the size, then at the size; each run primed: right before it the bench touches and frees a tenth "
                "more memory than the largest run took (its peak and its output's cached pages), as this machine hands "
                "memory freed seconds ago back to its host and a first touch of that costs some ten times more, so "
                "that every run starts with the same warm supply (unprimed: the same rounds' runs without it)\n",
                kRounds);

    const std::string data = std::string(PLANX_SOURCE_DIR) + "/tests/host/dxf/data/";
    for (auto [version, file] : {std::pair{"R2000", "sample_r2000.dxf"}, std::pair{"R2018", "sample_r2018.dxf"}}) {
        std::string sample = slurp(data + file);
        for (double mb : sizes) {
            print_open_save(version, open_save_pair(folder, sample, version, mb, empty, base.peak_kb));
        }
    }

    // Host work at the command line: the time above planx doing nothing, at N and 2N.
    auto above = [&](const std::string& scr) {
        return std::max(1e-6, best(5, [&] { return planx(folder, "", scr, "").cpu; }) - base.cpu);
    };
    const std::string line = "LINE\n0,0\n1,1\n\n";
    double lines_n = above(script(folder, "lines", line, 10000));
    double lines_2n = above(script(folder, "lines", line, 20000));
    std::printf("%-18s %6d: %7.3f s (%6.1f us each)   x2: %7.3f s, growth x%4.2f\n", "host commands", 10000, lines_n,
                lines_n / 10000 * 1e6, lines_2n, lines_2n / lines_n);
    // A thousand expressions cost little beside starting planx: their growth is taken at ten times that.
    const std::string expr = "(setq a (+ 1 (* 2 3)))\n";
    double lisp_n = above(script(folder, "lisp", expr, 1000));
    double lisp_10n = above(script(folder, "lisp", expr, 10000));
    double lisp_20n = above(script(folder, "lisp", expr, 20000));
    std::printf("%-18s %6d: %7.3f s (%6.1f us each)   10,000: %7.3f s, 20,000: %7.3f s, growth x%4.2f\n",
                "LISP expressions", 1000, lisp_n, lisp_n / 1000 * 1e6, lisp_10n, lisp_20n, lisp_20n / lisp_10n);
    // UNDO after the lines, ten times over with a REDO after each, so that its cost stands out of
    // the lines' own spread: the run's less the lines'. The pair is N and 4N: linear is x4, a cost
    // growing with the square x16.
    auto undo_redo = [&](int n) {
        std::string again;
        for (int i = 0; i < 10; ++i) again += "UNDO\n" + std::to_string(n) + "\nREDO\n";
        return std::max(1e-6, above(script(folder, "undo", line, n, again)) - above(script(folder, "lines", line, n)));
    };
    double undo_n = undo_redo(10000), undo_4n = undo_redo(40000);
    std::printf("%-18s %6d: %7.3f s for ten UNDO and REDO (%5.2f us a step each way)   x4: %7.3f s, growth x%4.2f "
                "(linear x4)\n", "UNDO steps", 10000, undo_n, undo_n / 10000 / 20 * 1e6, undo_4n, undo_4n / undo_n);
    if (getloadavg(load, 3) < 0) load[0] = -1;
    std::printf("open_save_bench: load %.1f at the end\n", load[0]);
    return 0;
}
