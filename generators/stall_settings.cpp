/*
 * Ties the keys of the running-defaults files to the members of the working record, and does the
 * arithmetic that fits stalls to a row. Tables of keys and accessors drive reading, writing,
 * loading and saving alike, with a flag that narrows them to the urinal keys. A run goes from
 * built-in defaults to the settings file and then to the values the commands work with; at the end
 * the values return to the defaults before the file is written. stall_fit and fixture_height_of
 * work on the loaded sets and do not touch the files.
 */
#include "generators/stall_sets.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/dlg.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "platform/fs/fs_file.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <strings.h>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

// get returns a reference into the given record, so one entry serves both for reading a length and
// for storing it.
struct size_key {
    const char* key;
    bool urinal;  // urinals.dfl holds it too
    size_triple& (*get)(stall_work&);
};

// A length added here is read, written, loaded and saved without further code, and the order here
// is the order in the file. Entries marked false are skipped in a urinal run, so their values stay
// unloaded there.
const size_key size_keys[] = {
    {"STALL_LEN", true, [](stall_work& w) -> size_triple& { return w.stalls.length; }},
    {"STALL_MAX_LEN", true, [](stall_work& w) -> size_triple& { return w.stalls.max_length; }},
    {"STALL_MIN_LEN", true, [](stall_work& w) -> size_triple& { return w.stalls.min_length; }},
    {"STALL_WID", true, [](stall_work& w) -> size_triple& { return w.stalls.width; }},
    {"STALL_MAX_WID", true, [](stall_work& w) -> size_triple& { return w.stalls.max_width; }},
    {"STALL_MIN_WID", true, [](stall_work& w) -> size_triple& { return w.stalls.min_width; }},
    {"STALL_HT", true, [](stall_work& w) -> size_triple& { return w.stalls.height; }},
    {"STALL_MAX_HT", true, [](stall_work& w) -> size_triple& { return w.stalls.max_height; }},
    {"STALL_MIN_HT", true, [](stall_work& w) -> size_triple& { return w.stalls.min_height; }},
    {"STALL_THICK", true, [](stall_work& w) -> size_triple& { return w.stalls.thickness; }},
    {"STALL_FLR_GAP", true, [](stall_work& w) -> size_triple& { return w.stalls.floor_gap; }},
    {"TP_HT", false, [](stall_work& w) -> size_triple& { return w.fixtures.paper_height; }},
    {"TP_WALL_OFFSET", false, [](stall_work& w) -> size_triple& { return w.fixtures.paper_offset; }},
    {"SEAT_HT", false, [](stall_work& w) -> size_triple& { return w.fixtures.seat_height; }},
    {"DOOR_WIDTH", false, [](stall_work& w) -> size_triple& { return w.door.width; }},
    {"RAIL_DIA", false, [](stall_work& w) -> size_triple& { return w.rails.dia; }},
    {"MAX_RAIL_DIA", false, [](stall_work& w) -> size_triple& { return w.rails.max_dia; }},
    {"MIN_RAIL_DIA", false, [](stall_work& w) -> size_triple& { return w.rails.min_dia; }},
    {"RAIL_HT", false, [](stall_work& w) -> size_triple& { return w.rails.height; }},
    {"MAX_RAIL_HT", false, [](stall_work& w) -> size_triple& { return w.rails.max_height; }},
    {"MIN_RAIL_HT", false, [](stall_work& w) -> size_triple& { return w.rails.min_height; }},
    {"RAIL_WID", false, [](stall_work& w) -> size_triple& { return w.rails.width; }},
    {"RAIL_LEN", false, [](stall_work& w) -> size_triple& { return w.rails.length; }},
    {"RAIL_DEPTH", false, [](stall_work& w) -> size_triple& { return w.rails.depth; }},
};

// Only the plan and model references of a block go through the file, as two fields separated by a
// comma.
struct block_key {
    const char* key;
    bool urinal;
    block_item& (*get)(stall_work&);
};

const block_key block_keys[] = {
    {"FIXTURE_BLKNAME", true, [](stall_work& w) -> block_item& { return w.fixtures.fixture; }},
    {"STALL_BLKNAME", true, [](stall_work& w) -> block_item& { return w.stalls.stall; }},
    {"SEAT_BLKNAME", false, [](stall_work& w) -> block_item& { return w.fixtures.seat; }},
    {"TP_BLKNAME", false, [](stall_work& w) -> block_item& { return w.fixtures.paper; }},
    {"STR_BLKNAME", false, [](stall_work& w) -> block_item& { return w.rails.straight; }},
    {"RND_BLKNAME", false, [](stall_work& w) -> block_item& { return w.rails.corner; }},
    {"DOOR_BLKNAME", false, [](stall_work& w) -> block_item& { return w.door.door; }},
};

// There is no urinal flag here, because reading and writing pass over the whole table for urinals.
struct switch_key {
    const char* key;
    int& (*get)(stall_work&);
};

const switch_key switch_keys[] = {
    {"SEAT_DISPENSER", [](stall_work& w) -> int& { return w.fixtures.seat_on; }},
    {"TP_DISPENSER", [](stall_work& w) -> int& { return w.fixtures.paper_on; }},
    {"HANDICAP", [](stall_work& w) -> int& { return w.rails.handicap; }},
};

// Only the two defaults are set; value stays as it was until load_values picks one of them.
void set(size_triple& t, double inch, double mm) {
    t.inch = inch;
    t.mm = mm;
}

// One name yields the plan and model references and their slides: "toi06" gives "^/15/15ptoi06"
// with the slide "^/15(15ptoi06)", and the same with z for the model. The plan reference must keep
// the form used for the default fixture, since fixture_height_of finds the icon by it.
fixture_icon icon(const char* name, double inch, double mm) {
    const std::string n = name;
    return {"", "^/15/15p" + n, "^/15(15p" + n + ")", "^/15/15z" + n, "^/15(15z" + n + ")", inch, mm};
}

// What toilets and urinals start from alike: the stall block and its heights, then the kind and
// its plan sizes {inches, millimetres}: width, least and most width, then length likewise.
void common_defaults(stall_work& w, bool toilets, int kind, const char* kind_name, const double (&plan)[6][2]) {
    w.toilets = toilets;
    w.stalls.stall = {"", "^/15/15ptsp04", "^/15/15ztsp04"};
    set(w.stalls.height, 60, 1500);
    set(w.stalls.min_height, 36, 900);
    set(w.stalls.max_height, 200, 5100);
    set(w.stalls.thickness, 1, 25);
    set(w.stalls.floor_gap, 12, 300);
    w.stalls.kind = kind;
    w.stalls.kind_name = kind_name;
    // The order must match the rows of plan. For toilets the fourth row, {60, 1500}, lands in the
    // length.
    size_triple* sizes[] = {&w.stalls.width,  &w.stalls.min_width,  &w.stalls.max_width,
                            &w.stalls.length, &w.stalls.min_length, &w.stalls.max_length};
    for (int i = 0; i < 6; ++i) set(*sizes[i], plan[i][0], plan[i][1]);
}

void read_settings(stall_work& w, int id, bool urinal) {
    std::string path;
    // Without a file to read, the defaults already in the record are written to the path and stay
    // in force, so the built-in defaults must be set before this runs.
    if (!dfl_read_path(id, path)) {
        if (urinal) urinals_write_settings(w, path);
        else toilets_write_settings(w, path);
        return;
    }
    // Icons are gathered apart so that the file's list replaces the built-in one as a whole. A
    // file without icon entries leaves the built-in list in place.
    std::vector<fixture_icon> icons;
    dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        for (const block_key& k : block_keys) {
            if (key != k.key || (urinal && !k.urinal)) continue;
            dfl_fields<2> f;
            split_fields(value, f.f, 2, ',', 1);
            k.get(w).plan = f.at(1);
            k.get(w).model = f.at(2);
        }
        for (const size_key& k : size_keys) {
            if (key != k.key || (urinal && !k.urinal)) continue;
            double a = 0.0, b = 0.0;
            // Both numbers must parse and be zero or more. Otherwise the pair is left as it was
            // and a warning names the key, so one bad number also discards its partner.
            if (dfl_pair_parse(value, a, b) && a >= 0.0 && b >= 0.0)
                set(k.get(w), a, b);
            else
                dfl_warn_value(key, "defaults file", path);
        }
        // A switch is on only when its text begins with 1; an empty value or a word such as Yes
        // turns it off.
        if (!urinal)
            for (const switch_key& k : switch_keys)
                if (key == k.key) k.get(w) = !value.empty() && value[0] == '1' ? 1 : 0;
        if (key == "FIXTURE_ICON") {
            // The seven fields come in the order write_settings puts them: text, plan, plan slide,
            // model, model slide, inches, millimetres. A height that is not given counts as 0.
            dfl_fields<7> f;
            split_fields(value, f.f, 7, ',', 0);
            icons.push_back({f.at(1), f.at(2), f.at(3), f.at(4), f.at(5), f.given(6) ? f.real(6) : 0.0,
                             f.given(7) ? f.real(7) : 0.0});
        }
    });
    if (!icons.empty()) w.fixtures.icons = std::move(icons);
}

void write_settings(stall_work& m, const std::string& path, bool urinal) {
    // The whole text is built before the file is opened. Lengths are written from the inch and mm
    // defaults and not from value, so changes made during a run reach the file only after
    // save_values.
    std::ostringstream text;
    dfl_header(text);
    for (const block_key& k : block_keys)
        if (!urinal || k.urinal) text << dfl_item(k.key, k.get(m).plan + "," + k.get(m).model);
    for (const size_key& k : size_keys)
        if (!urinal || k.urinal)
            text << dfl_item(k.key, dfl_pair_text(k.get(m).inch, k.get(m).mm));
    if (!urinal)
        for (const switch_key& k : switch_keys) text << dfl_item(k.key, std::to_string(k.get(m)));
    for (const fixture_icon& i : m.fixtures.icons)
        text << dfl_item("FIXTURE_ICON", i.text + "," + i.plan + "," + i.plan_slide + "," + i.model + "," +
                                             i.model_slide + "," + dfl_real(i.inch) + "," + dfl_real(i.mm));
    std::ofstream out = planx::fs::open_out(path, true);
    if (!out.is_open()) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return;
    }
    out << text.str();
}

void load_values(stall_work& w, bool urinal) {
    // The factor for loading and the one for saving are asked for with opposite flags; the two
    // functions have to stay a pair, or lengths would drift from run to run.
    const double f = unit_system_factor(true);
    for (const size_key& k : size_keys) {
        if (urinal && !k.urinal) continue;
        size_triple& t = k.get(w);
        // The drawing's unit system picks the default: a toilet stall width starts from 900 in a
        // metric drawing and from 36 otherwise, times the factor.
        t.value = (settings().metric ? t.mm : t.inch) * f;
    }
}

void save_values(stall_work& w, bool urinal) {
    const double f = unit_system_factor(false);
    for (const size_key& k : size_keys) {
        if (urinal && !k.urinal) continue;
        // Only the default of the unit system in use is replaced. A width changed in a metric
        // drawing alters the 900 and leaves the 36 inches alone.
        size_triple& t = k.get(w);
        (settings().metric ? t.mm : t.inch) = t.value * f;
    }
}

}  // namespace

void toilets_defaults(stall_work& w) {
    common_defaults(w, true, 100, "toilet", {{36, 900}, {20, 500}, {120, 3050}, {60, 1500}, {36, 900}, {240, 6100}});
    set(w.fixtures.paper_height, 18, 450);
    set(w.fixtures.paper_offset, 20, 500);
    set(w.fixtures.seat_height, 36, 900);
    set(w.door.width, 30, 750);
    set(w.rails.dia, 2, 50);
    set(w.rails.min_dia, 0.5, 12);
    set(w.rails.max_dia, 10, 250);
    set(w.rails.length, 36, 900);
    set(w.rails.width, 30, 750);
    set(w.rails.height, 32, 800);
    set(w.rails.min_height, 24, 580);
    set(w.rails.max_height, 60, 1500);
    set(w.rails.depth, 4, 100);
    w.fixtures.seat_on = w.fixtures.paper_on = 1;
    w.rails.handicap = 0;
    w.fixtures.fixture = {"", "^/15/15ptoi06", "^/15/15ztoi06"};
    w.fixtures.seat = {"", "^/10/10pbac12", "^/10/10zbac12"};
    w.fixtures.paper = {"", "^/10/10pbac01", "^/10/10zbac01"};
    w.rails.straight = {"", "^/15/15ptrl01", "^/15/15ztrl01"};
    w.rails.corner = {"", "^/15/15ptrl02", "^/15/15ztrl02"};
    w.door.door = {"", "^/15/15ptsd03", "^/15/15ztsd03"};
    // The list is emptied first because the icons are appended one by one; a second call would
    // otherwise double them.
    w.fixtures.icons.clear();
    for (const char* n : {"bdt01", "toi01", "toi02", "toi03", "toi04", "toi05", "toi06", "toi07", "toi08", "toi09",
                          "toi10", "toi11", "toi12"})
        w.fixtures.icons.push_back(icon(n, 0, 0));
}

void urinals_defaults(stall_work& w) {
    common_defaults(w, false, 101, "urinal", {{30, 750}, {12, 300}, {192, 4800}, {18, 450}, {6, 150}, {36, 900}});
    w.fixtures.seat_on = w.fixtures.paper_on = 0;
    w.fixtures.fixture = {"", "^/15/15purn02", "^/15/15zurn02"};
    // The two numbers are the height above the floor in inches and millimetres. The default
    // fixture, urn02, has 0 for both.
    w.fixtures.icons = {icon("urn01", 24, 600), icon("urn02", 0, 0), icon("urn04", 24, 600), icon("urn05", 0, 0),
                        icon("urn06", 24, 600)};
}

// These wrappers fix the file id and the urinal flag of each command. Reading and writing must
// agree on the flag, or keys written would be ignored when read.
void toilets_read_settings(stall_work& w) { read_settings(w, toilets_dfl_id, false); }
void urinals_read_settings(stall_work& w) { read_settings(w, urinals_dfl_id, true); }
void toilets_write_settings(stall_work& w, const std::string& path) { write_settings(w, path, false); }
void urinals_write_settings(stall_work& w, const std::string& path) { write_settings(w, path, true); }
void toilets_load_values(stall_work& w) { load_values(w, false); }
void urinals_load_values(stall_work& w) { load_values(w, true); }
void toilets_save_values(stall_work& w) { save_values(w, false); }
void urinals_save_values(stall_work& w) { save_values(w, true); }

// Needs row_angle and row_length to be set. Width and pitch are equal afterwards, whichever of
// them was the source.
void stall_fit(stall_set& s, int from_pitch) {
    if (from_pitch) s.width.value = s.pitch;
    else s.pitch = s.width.value;
    s.candidates[0] = s.row_angle + pi / 2;
    s.candidates[1] = s.row_angle - pi / 2;
    // The small allowance keeps a stall that fits exactly when rounding leaves the row a hair
    // short: 179.99999 at a pitch of 36 still gives 5, not 4. The leftover can then be slightly
    // negative. A row of 200 gives 5 with 20 left, and a pitch of zero or less gives no stalls and
    // leaves the whole row.
    s.count = s.pitch > 0 ? static_cast<int>((s.row_length + 0.0001) / s.pitch) : 0;
    s.leftover = s.row_length - s.pitch * s.count;
}

double fixture_height_of(const fixture_set& f, const std::string& plan) {
    // The references are compared without regard to case, and the first match wins.
    for (const fixture_icon& i : f.icons)
        if (strcasecmp(i.plan.c_str(), plan.c_str()) == 0) {
            // The icon holds plain inches and millimetres, so the figure for the drawing's unit
            // system is converted to the base unit before it is returned.
            double h = settings().metric ? i.mm : i.inch;
            unit_convert(settings().metric ? "mm" : "in", unit_base().c_str(), h, &h);
            return h;
        }
    return 0.0;
}
