// The drawing-info record read at load: which record is taken, what it brings back, what it is
// refused, and the per-drawing state every load starts from.
#include <gmock/gmock.h>

#include "doors_windows/dw_state.h"
#include "drafting/dr_state.h"
#include "drawing/al_map.h"
#include "drawing/style_ref.h"
#include "dwginfo_session.h"
#include "navigator/nav_state.h"
#include "openings/op_state.h"
#include "records/rec_state.h"
#include "stairs/stair_state.h"
#include "views/mat_state.h"
#include "views/multilvl.h"
#include "wall_engine/wall_state.h"

using planx::settings;

using namespace dwginfo_test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Loads fixture drawings into the program and checks which settings and tool state come out of the
// load. Preferences and the drawing are set up first, because the program reads both when it runs.
// Printed settings are checked through getvars, which sends one GETVAR line per name and picks the
// answers out of the session's output. State held in globals is copied by a callback that runs at
// the load, since the program's end releases some of it.
struct Load : DwgInfoSession {
    // The values GETVAR prints for the names, one line each, read after a load of the drawing.
    std::vector<std::string> getvars(const std::vector<std::string>& names) {
        std::vector<std::string> lines;
        for (const auto& n : names) lines.push_back("(NRV_PLANX_GETVAR \"" + n + "\")");
        run(lines);
        std::vector<std::string> values;
        std::string o = out();
        for (const auto& n : names) {
            // The echoed command is the key to its answer: the value is the text from the end of
            // the echo to the next newline. The first echo is the one found, so a name listed
            // twice gets the first answer both times.
            std::string cmd = "Command: (NRV_PLANX_GETVAR \"" + n + "\")\n";
            auto at = o.find(cmd);
            if (at == std::string::npos) {
                // A placeholder keeps the result as long as names, so callers can go on matching
                // values by index.
                values.push_back("(missing)");
                continue;
            }
            at += cmd.size();
            values.push_back(o.substr(at, o.find('\n', at) - at));
        }
        return values;
    }
};

// One setting and the exact text GETVAR prints for it: texts keep their quotes, as in "mm", and
// numbers have none, as in 96.
struct Expect {
    const char* name;
    const char* value;
};

TEST_F(Load, OwnRecordBringsBackItsSettings) {
    open_fixture("plan.dxf");
    const std::vector<Expect> cases = {
        {"baseunit", "\"mm\""}, {"draw_3d", "0"},     {"wallres", "96"},   {"wallauto", "2"},
        {"clone_props", "2"},   {"textpspace", "0"},  {"wallpouche", "1"}, {"autolayer", "1"},  // not in record
        {"user_i1", "1"},       {"user_i5", "5"},     {"user_r1", "1.5"},  {"user_r2", "2.5"},
        {"user_r3", "0.0"},  // the record holds two reals
        {"user_s1", "\"a\""},   {"user_s5", "\"e\""},
    };
    std::vector<std::string> names;
    for (const auto& c : cases) names.push_back(c.name);
    auto got = getvars(names);
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i], cases[i].value) << cases[i].name;
    // Metric follows from the base unit that came back, mm.
    EXPECT_EQ(settings().metric, 1);
}

TEST_F(Load, OwnRecordBringsBackTheToolsState) {
    open_fixture("plan.dxf");
    std::vector<std::string> texts;
    std::array<std::string, 4> nav;
    // The globals are copied while the program is still up, just after the load; the comparisons
    // can then wait until it has ended.
    run_inspecting_load([&] {
        texts = {report_last_template, keynote_file_name, mparl_last_template, multilvl_template_name,
                 multilvl_level_format};
        nav = nav_last_choice;
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"MyReport", "notes.key", "walls3", "tower", "Lv1-%s"}));
    EXPECT_EQ(nav, (std::array<std::string, 4>{"ArchLib", "Doors", "Swing", "Plan"}));
}

TEST_F(Load, VerboseLoadTellsWhatCameBack) {
    open_fixture("plan.dxf");
    // With no input lines, the output comes from the load and the end of the session alone.
    run({});
    const std::string o = out();
    for (const char* line :
         {"\nRetrieving previous PLANX drawing info ...", "\nPLANX baseunit is \"mm\" (millimeters).",
          "\nPreviously drawing in 2D.", "\nText paper space scaling is OFF", "\nAutomatic update of walls is PROMPT",
          "\n2D wall pouche is ON", "\nMenu \"planx\" used Autolayer listing \"arch\".", "\nRDX-90 materials are OFF.",
          "\nMultilevel status: OFF"})
        EXPECT_THAT(o, HasSubstr(line));
    EXPECT_THAT(o, Not(HasSubstr("SPY:")));
}

TEST_F(Load, QuietLoadSaysNothing) {
    set_pref("verbose", "0");
    // merged.dxf holds several records, the case that gives SPY lines when spy is on, so silence
    // here covers those as well.
    open_fixture("merged.dxf");
    run({});
    EXPECT_THAT(out(), Not(HasSubstr("PLANX drawing info")));
    EXPECT_THAT(out(), Not(HasSubstr("SPY:")));
}

TEST_F(Load, MenuMapIsKeptInMenuOrder) {
    // Has to come before open_fixture, which copies into whatever folder is set at that moment;
    // the saved drawing then stays in dxf-out.
    use_dxf_out();
    std::string path = open_fixture("plan.dxf");
    run({"SAVE"});
    auto recs = records_of(file_records(path), "PLANXVARS");
    // One record after the save means that saving did not add a second beside the one loaded. The
    // assert also guards recs[0] below.
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(group_texts(recs[0].data, 12040), (std::vector<std::string>{"design", "struct", "planx", "arch"}));
}

// Which record a drawing with several is read from, and what spy says about it.
struct RecordChoice {
    const char* fixture;
    // Tells which record was taken, as the fixtures' records differ here: 96 in a drawing's own
    // record, 12 in one from elsewhere.
    const char* wallres;
    std::vector<std::string> spy_lines;  // empty: no SPY line about the records
};

// merged.dxf also holds a record of its own name on another layer, which is no control record.
TEST_F(Load, TheOwnRecordWinsAndSpyTellsWhenThereIsMoreThanOne) {
    const std::vector<RecordChoice> cases = {
        {"merged.dxf",
         "96",
         {"\nSPY: Found 1 polymesh(s) with current drawing name.",
          "\nSPY: Found 1 polymesh(s) with other drawing names.",
          "\nSPY: Using first PLANXVARS polymesh from drawing \"merged\" ... "}},
        {"foreign.dxf", "12", {}},
        // A record of no kind is passed over with a warning; one of no name belongs to no drawing.
        {"noname.dxf",
         "12",
         {"\nWARNING: Xdata for tag 12000 missing or not in expected format.",
          "\nWARNING: Xdata for tag 10003 missing or not in expected format.",
          "\nSPY: Found 0 polymesh(s) with current drawing name.",
          "\nSPY: Found 2 polymesh(s) with other drawing names.",
          "\nSPY: Using first PLANXVARS polymesh from drawing \"???\" ... "}},
        {"plan.dxf", "96", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The framework has already run SetUp once, so that session is closed before a new one is
        // opened for the case. The preference and the fixture come after SetUp because they belong
        // to the new session; the framework's own TearDown closes the last one.
        TearDown();
        SetUp();
        set_pref("spy", "1");
        open_fixture(c.fixture);
        run({"(NRV_PLANX_GETVAR \"wallres\")"});
        std::string o = out();
        EXPECT_THAT(o, HasSubstr("(NRV_PLANX_GETVAR \"wallres\")\n" + std::string(c.wallres) + "\n"));
        if (c.spy_lines.empty()) {
            EXPECT_THAT(o, Not(HasSubstr("SPY: Found")));
        }
        // Each search starts at the previous hit, so the lines must appear in the listed order.
        // After a miss, at is npos and the remaining lines fail too.
        std::size_t at = 0;
        for (const auto& l : c.spy_lines) {
            at = o.find(l, at);
            EXPECT_NE(at, std::string::npos) << l;
        }
    }
}

TEST_F(Load, OutOfRangeIntegersGetTheirReplacements) {
    open_fixture("ranges.dxf");
    // A value of its own in the preferences shows that the user texts were left alone, not filled
    // from the record's four.
    set_pref("user_s1", "keep");
    const std::vector<Expect> cases = {
        {"wallres", "48"},      {"wallauto", "1"}, {"dbtrans", "1"},        {"attribstyle", "2"}, {"clone_props", "1"},
        {"fuzzpt", "4"},        {"fuzzreal", "8"}, {"user_s1", "\"keep\""},  // four texts of five: the user texts stay
        {"baseunit", "\"in\""},
    };
    std::vector<std::string> names;
    for (const auto& c : cases) names.push_back(c.name);
    auto got = getvars(names);
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i], cases[i].value) << cases[i].name;
    // The tolerances are derived from the replaced integers as negative powers of ten: 4 gives
    // 1e-4 and 8 gives 1e-8.
    EXPECT_DOUBLE_EQ(settings().fuzzpt_tol, 1e-4);
    EXPECT_DOUBLE_EQ(settings().fuzzreal_tol, 1e-8);
    EXPECT_THAT(alerts(), ::testing::Contains("Could not find baseunit \"furlong\",\nswitching to \"in\" (inches)."));
}

TEST_F(Load, NotReadWhenTheDrawingKeepsNoSettings) {
    set_pref("save_in_dwg", "0");
    open_fixture("plan.dxf");
    auto got = getvars({"wallres"});
    // plan.dxf's record would bring 96, so 48 shows that it was not read.
    EXPECT_EQ(got[0], "48");
    EXPECT_THAT(out(), HasSubstr("\nSkipping search for previous PLANX drawing info ..."));
    EXPECT_THAT(out(), Not(HasSubstr("Retrieving")));
}

TEST_F(Load, NoRecordKeepsTheDefaults) {
    // No fixture is opened, so the search finds no record to take.
    run({});
    EXPECT_THAT(out(), HasSubstr("\nRetrieving previous PLANX drawing info ...\nNo PLANX drawing info found, using "
                                 "defaults ..."));
}

// The material file of the record is checked; one that is gone falls back to the shipped one.
TEST_F(Load, MissingMaterialFileFallsBackToTheDefaults) {
    struct Case {
        bool shipped;
        const char* path_end;  // empty: no path
        int alerts_about_it;
    };
    for (const Case& c : {Case{true, "\\DEFAULTS\\RDXMAT.DFT", 0}, Case{false, "", 1}}) {
        SCOPED_TRACE(c.shipped);
        TearDown();
        SetUp();
        // An empty file is enough, since only its being there decides between the recorded path
        // and the alert.
        if (c.shipped) write_file(install / "Defaults" / "rdxmat.dft", "");
        open_fixture("plan.dxf");
        std::string seen;
        run_inspecting_load([&] { seen = mat_file_path; });
        // Every string ends with an empty one, so the case without a path needs an exact
        // comparison.
        if (*c.path_end) {
            EXPECT_THAT(seen, ::testing::EndsWith(c.path_end));
        } else {
            EXPECT_EQ(seen, "");
        }
        int n = 0;
        // Only alerts naming the material file count; others the load may raise do not disturb the
        // result.
        for (const auto& a : alerts()) n += a.find("RDXMAT.DFT") != std::string::npos;
        EXPECT_EQ(n, c.alerts_about_it);
    }
}

// Every tool's per-drawing state starts again at each load, whatever the last drawing left.
TEST_F(Load, EveryLoadResetsTheToolsState) {
    // The order matters: the first eight must return to "standard" and the last four to empty, and
    // the expected list below follows the same positions.
    std::vector<std::string*> texts = {&window_current_style, &door_current_style,     &wall_current_style,
                                       &stair_current_style,  &rec_current_style,      &casing_current_style,
                                       &report_last_template, &mparl_last_template,    &keynote_file_name,
                                       &mat_file_path,        &multilvl_template_name, &multilvl_level_format};
    // What the second load left, copied out before the program ends. The flags start false and the
    // numbers at -1, values the checks below reject, so a callback that never ran makes the test
    // fail.
    struct Seen {
        bool first_map = false;
        std::vector<std::string> texts;
        std::array<std::string, 4> nav;
        std::string mesh;
        int mesh_loaded = -1;
        control_handle mat, sld;
        bool map_empty = false;
        std::vector<std::string> clone;
        double clone_thickness = -1;
        bool entity_props_empty = false;
        int cmdecho = -1;
    } seen;
    auto set_real = [](const char* name, double v) {
        resbuf rb{};
        rb.restype = RTREAL;
        rb.resval.rreal = v;
        ads_setvar(name, &rb);
    };
    auto set_short = [](const char* name, int v) {
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = static_cast<short>(v);
        ads_setvar(name, &rb);
    };
    auto text = [](const char* s) { return std::string(s ? s : "(null)"); };

    // The first drawing's record fills the state; the tools leave more behind; then a second
    // drawing, with no record, is loaded while the program stays.
    open_fixture("plan.dxf");
    host::input::source().set_lines({});
    host::run_application(
        [&](int argc, char** argv) {
            auto& q = host::link::state().queue;
            // The request already at the front of the queue is the first load. Its callback runs
            // once that is answered, and so before the second load queued below.
            q.front().on_answer = [&](int) {
                // Proves that the first record did fill the map; without this, an empty map after
                // the second load would prove nothing.
                seen.first_map = al_menu_map.get() != nullptr;
                for (std::string* s : texts) *s = "left over";
                nav_last_choice = {"a", "b", "c", "d"};
                matbylayer_handle = {"1F", 1};
                sldshow_handle = {"2F", 1};
                style_mesh_handle_set(12, "3F", 1);
                nlist_set_str(&clone_entity_props->STR1, "WALLS");
                host::set_drawing(db::Drawing::new_drawing());
                host::set_drawing_path("");
                // Set after the new drawing is in place, so that the second load meets both
                // values: CLONE has to pick up the 2.5, and cmdecho has to go from 1 back to 0.
                set_real("thickness", 2.5);
                set_short("cmdecho", 1);
            };
            q.push_back({RQXLOAD, [&](int) {
                             for (std::string* s : texts) seen.texts.push_back(*s);
                             seen.nav = nav_last_choice;
                             // Starts as "?" so that the empty handle expected later can only have
                             // been written by the call. The extra byte is for the terminator.
                             char h[style_handle_max + 1] = "?";
                             style_mesh_handle_get(12, h, &seen.mesh_loaded);
                             seen.mesh = h;
                             seen.mat = matbylayer_handle;
                             seen.sld = sldshow_handle;
                             seen.map_empty = al_menu_map.get() == nullptr;
                             // If the list is missing, seen.clone stays empty and the comparison
                             // fails, instead of a null pointer being followed.
                             if (const nlist* n = clone_saved_props.get()) {
                                 seen.clone = {text(n->STR1), text(n->STR2), text(n->STR3)};
                                 seen.clone_thickness = n->REAL;
                             }
                             // The node itself must still exist after the reset; only its texts
                             // go, among them the "WALLS" put there after the first load.
                             seen.entity_props_empty =
                                 clone_entity_props.get() && !clone_entity_props->STR1 && !clone_entity_props->STR2;
                             resbuf v{};
                             EXPECT_EQ(ads_getvar("cmdecho", &v), RTNORM);
                             seen.cmdecho = v.resval.rint;
                         }});
            return planx_main(argc, argv);
        },
        {program()});
    EXPECT_TRUE(seen.first_map);
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"standard", "standard", "standard", "standard", "standard",
                                                    "standard", "standard", "standard", "", "", "", ""}));
    EXPECT_EQ(seen.nav, (std::array<std::string, 4>{}));
    EXPECT_EQ(seen.mesh, "");
    EXPECT_EQ(seen.mesh_loaded, 0);
    EXPECT_EQ(seen.mat.handle, "");
    EXPECT_EQ(seen.mat.valid, 0);
    EXPECT_EQ(seen.sld.handle, "");
    EXPECT_EQ(seen.sld.valid, 0);
    EXPECT_TRUE(seen.map_empty);
    // The 2.5 was set between the loads, so finding it here shows that CLONE's saved properties
    // were taken anew at the second load, not carried over from the first.
    EXPECT_EQ(seen.clone, (std::vector<std::string>{"0", "BYLAYER", "BYLAYER"}));
    EXPECT_DOUBLE_EQ(seen.clone_thickness, 2.5);
    EXPECT_TRUE(seen.entity_props_empty);
    EXPECT_EQ(seen.cmdecho, 0);
    // The end released CLONE's nodes with the rest of the program's state.
    EXPECT_EQ(clone_saved_props.get(), nullptr);
    EXPECT_EQ(clone_entity_props.get(), nullptr);
}

}  // namespace
