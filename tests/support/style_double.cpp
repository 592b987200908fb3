/*
 * Stands in for the operations of six styled kinds, so that tests can follow a style through
 * reset, extended data, style files and merge without the tools. One template, kind_ops, builds
 * the operation table of each kind; most entries write to the log and then hand the record to a
 * helper shared by the kinds. The log, the list of used styles, the current names and the two
 * switches last for the whole process, so a test begins with install_doubles, which clears them,
 * and ends with remove_doubles.
 */
#include "support/style_double.h"

#include "core/context.h"
#include "drawing/style_merge.h"
#include "drawing/style_mesh.h"
#include "drawing/style_ops.h"
#include "drawing/style_swap.h"
#include "platform/fs/fs_file.h"
#include "support/hooks_double.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace style_doubles {

int refuse_files = 0;
int parl_result = 1;

std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

std::vector<std::string>& styles_in_use() {
    static std::vector<std::string> s;
    return s;
}

void record_reset(double_record& r) {
    r.description = standard_description;
    r.size = standard_size;
}

void record_decode(double_record& r, resbuf* xdata) {
    record_reset(r);
    xtag_get_string(xdata, STYLE_TAG_DESCRIPTION, r.description, 1);
    xtag_get_real(xdata, TAG_SIZE, &r.size, 1);
}

// Builds a new chain in *out. The old pointer is overwritten without being released, so the caller
// must not pass one that still owns a chain.
void record_encode(const double_record& r, const char* name, resbuf** out, const style_block_list* blocks, bool with_blocks) {
    *out = nullptr;
    xtag_set_string(out, STYLE_TAG_NAME, name, nullptr);
    xtag_set_string(out, STYLE_TAG_DESCRIPTION, r.description.c_str(), nullptr);
    xtag_set_real(out, TAG_SIZE, r.size, nullptr);
    if (with_blocks) style_put_blocks(out, blocks);
}

// Fills node from a generated insert and returns 1, or returns 0 with node untouched when the
// insert carries no style name. With both flags set, TAG_SIZE 36 and TAG_HEIGHT 80 give height 36,
// width 80, spring 116 and extra 40; the mode, variant and frame are fixed values a test can
// expect.
int index_generated(resbuf* xdata, style_block& node, bool sizes, bool extra) {
    std::string style;
    if (!xtag_get_string(xdata, TAG_INSERT_STYLE, style, 0)) return 0;
    node.style = style;
    if (!sizes) return 1;
    double w = 0, h = 0;
    xtag_get_real(xdata, TAG_SIZE, &w, 0);
    xtag_get_real(xdata, TAG_HEIGHT, &h, 0);
    node.height = w;
    node.width = h;
    node.spring = w + h;
    node.mode = 1;
    node.variant = 2;
    node.frame = 0.5;
    if (extra) node.extra = h / 2;
    return 1;
}

namespace {

// Same order as the prefixes in log and the slots of names().
constexpr int all_kinds[] = {STYLE_WINDOW, STYLE_DOOR, STYLE_WALL, STYLE_STAIR, STYLE_RECORD, STYLE_CASING};

std::array<std::string, 6>& names() {
    static std::array<std::string, 6> n;
    return n;
}

double_record& work(style_work& w) { return work_as<double_record>(w); }

// The kind's code less STYLE_WINDOW is the index here and in names(), so the six codes must follow
// each other in the order of the prefixes; a wall, for example, takes slot 2.
void log(int code, const char* op) {
    static const char* const prefix[] = {"window", "door", "wall", "stair", "rec", "casing"};
    calls().push_back(std::string(prefix[code - STYLE_WINDOW]) + "_style_" + op);
}

// A style file of two lines: "DESCRIPTION=text" and "SIZE=number".
int write_file(double_record& r, const char* path) {
    // Checked before the file is opened, so a refused write neither creates nor empties a file.
    if (refuse_files) return 0;
    std::ofstream out = planx::fs::open_out(path);
    if (!out) return 0;
    out << "DESCRIPTION=" << r.description << "\nSIZE=" << r.size << "\n";
    return out.good() ? 1 : 0;
}

int read_file(double_record& r, const char* path) {
    // Comes before the refusal and the open, so a failed read leaves the built-in values in the
    // record, not those of an earlier style.
    record_reset(r);
    if (refuse_files) return 0;
    std::ifstream in = planx::fs::open_in(path);
    if (!in) return 0;
    // Only the description is required: a file without SIZE reads well and keeps the built-in 36,
    // while one without DESCRIPTION gives 0 even if its size was taken.
    bool described = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("DESCRIPTION=", 0) == 0) {
            // 12 is the length of "DESCRIPTION=", as 5 is that of "SIZE=" below; the rest of the
            // line is kept as it stands, spaces included.
            r.description = line.substr(12);
            described = true;
        } else if (line.rfind("SIZE=", 0) == 0) {
            r.size = std::stod(line.substr(5));
        }
    }
    return described ? 1 : 0;
}

// The tool would regenerate the objects of the changed styles; the double counts those styles.
long update_changed(style_work& rec) {
    long n = 0;
    for (const style_entry& s : rec.styles)
        if (s.changed) ++n;
    calls().push_back(rec.kind.display_name + " update " + std::to_string(n));
    return n;
}

// Each merge works on a record of its own, with the descriptor filled for the kind, so nothing
// carries over from one merge to the next in the record.
void merge_part(int code) {
    double_record r;
    style_kind_init(code, r.kind);
    style_merge_part(r, update_changed);
}

// Gives 1 for a name absent from styles_in_use and 0 for one listed there. The match is exact,
// case included, and with the list empty every style counts as unused.
int unused(const char* name) {
    const auto& used = styles_in_use();
    return std::find(used.begin(), used.end(), name) == used.end() ? 1 : 0;
}

// The operations of one kind; Code picks its log name and what its inserts carry.
template <int Code>
style_kind_ops kind_ops() {
    // Walls and records have no block index: they write no block rows and get the unused operation
    // where the other four kinds get index_block.
    constexpr bool blocks = Code != STYLE_WALL && Code != STYLE_RECORD;
    style_kind_ops o;
    o.reset = [](style_work& w) {
        log(Code, "reset");
        record_reset(work(w));
    };
    o.from_xdata = [](style_work& w, resbuf* x) {
        log(Code, "from_xdata");
        record_decode(work(w), x);
    };
    o.to_xdata = [](style_work& w, const char* n, resbuf** out, const style_block_list* b) {
        log(Code, "to_xdata");
        record_encode(work(w), n, out, b, blocks);
    };
    o.write_file = [](style_work& w, const char* p) {
        log(Code, "write_file");
        return write_file(work(w), p);
    };
    o.read_file = [](style_work& w, const char* p) {
        log(Code, "read_file");
        return read_file(work(w), p);
    };
    // Decided at compile time for each kind, so a table has just one of the two set here. Neither
    // of them writes to the log.
    if constexpr (blocks)
        o.index_block = [](resbuf* x, style_block& n) {
            return index_generated(x, n, Code != STYLE_STAIR, Code == STYLE_DOOR || Code == STYLE_CASING);
        };
    else
        o.unused = unused;
    o.merge = [] {
        log(Code, "merge");
        merge_part(Code);
    };
    o.save_mesh = [](style_work& w) {
        log(Code, "save_mesh");
        return style_mesh_write(w);
    };
    // The pointer stays good after a later install, since the names sit in a static array that
    // never moves and installing only assigns new text to them.
    o.current_style = &names()[Code - STYLE_WINDOW];
    return o;
}

int parl_update(const ent_insert&, ent_insert* now, int sills) {
    calls().push_back("parl_opening_update sills=" + std::to_string(sills));
    // Done whatever parl_result says, so a test of a failing cut also sees the moved point.
    now->point[2] += 100.0;  // the cut may move the record; the swap keeps its own Z
    return parl_result;
}

int parl_recut(const ent_insert&, double old_width, double new_width, int sills) {
    // The widths are cut to whole numbers in the log: 36.75 shows as 36.
    calls().push_back("parl_opening_casing_recut " + std::to_string(static_cast<int>(old_width)) + "->" +
                      std::to_string(static_cast<int>(new_width)) + " sills=" + std::to_string(sills));
    return parl_result;
}

}  // namespace

// The pointers lead to the very strings the registered operations refer to, so writing through one
// changes that kind's current style.
std::vector<std::string*> current_names() {
    std::vector<std::string*> out;
    for (std::string& n : names()) out.push_back(&n);
    return out;
}

void install_doubles() {
    calls().clear();
    styles_in_use().clear();
    refuse_files = 0;
    parl_result = 1;
    // Assigned in place, not replaced, to keep the addresses held by earlier callers good.
    for (std::string& n : names()) n = "standard";
    // In place of the tools' own.
    for (int code : all_kinds) style_kind_unregister(code);
    // A failed registration is reported but does not end the function, so the hooks below are set
    // in any case.
    EXPECT_EQ(reg_all({
                  style_kind_register(STYLE_WINDOW, kind_ops<STYLE_WINDOW>()),
                  style_kind_register(STYLE_DOOR, kind_ops<STYLE_DOOR>()),
                  style_kind_register(STYLE_WALL, kind_ops<STYLE_WALL>()),
                  style_kind_register(STYLE_STAIR, kind_ops<STYLE_STAIR>()),
                  style_kind_register(STYLE_RECORD, kind_ops<STYLE_RECORD>()),
                  style_kind_register(STYLE_CASING, kind_ops<STYLE_CASING>()),
              }),
              reg_status::ok);
    planx::test::hooks_set([](tool_hooks& t) {
        t.parl_update = parl_update;
        t.parl_casing_recut = parl_recut;
    });
}

// Leaves the log, the used styles and the switches as they are, so a test can still read the calls
// afterwards; the next install clears them.
void remove_doubles() {
    for (int code : all_kinds) style_kind_unregister(code);
    planx::test::hooks_set([](tool_hooks& t) {
        t.parl_update = nullptr;
        t.parl_casing_recut = nullptr;
    });
}

}  // namespace style_doubles
