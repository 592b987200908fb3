// The drawing-info record written on save: one record branded with the drawing's name, the
// style records following a new name, the commands that write nothing, and a write that fails.
#include <gmock/gmock.h>

#include "dwginfo_session.h"
#include "host/session/link_state.h"
#include "navigator/nav_state.h"
#include "records/rec_state.h"
#include "views/multilvl.h"

using namespace dwginfo_test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

struct Save : DwgInfoSession {
    void SetUp() override {
        DwgInfoSession::SetUp();
        use_dxf_out();
    }
};

constexpr const char* save_failed = "Could not save PLANX variables in drawing.";

// A save replaces every drawing-info record by one of its own, named after the file saved.
TEST_F(Save, OneRecordBrandedWithTheSavedName) {
    struct Case {
        const char* fixture;
        const char* command;  // the file name is added for SAVEAS
        const char* saved_as;
        const char* owner;
    };
    const Case cases[] = {
        {"merged.dxf", "SAVE", "merged.dxf", "merged"},
        {"merged.dxf", "SAVEAS", "Renamed.dxf", "renamed"},
        {"foreign.dxf", "SAVE", "foreign.dxf", "foreign"},
        {"styles.dxf", "SAVE", "styles.dxf", "styles"},
        {"noname.dxf", "SAVE", "noname.dxf", "noname"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.command);
        TearDown();
        SetUp();
        use_dxf_out(std::to_string(++n));
        open_fixture(c.fixture);
        std::string saved = folder + "/" + c.saved_as;
        run({std::string(c.command) == "SAVE" ? "SAVE" : "SAVEAS " + saved});
        auto recs = records_of(file_records(saved), "PLANXVARS");
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(recs[0].owner, c.owner);
        // The end of the session wrote the record again, still only one.
        EXPECT_EQ(records_of(memory_records(), "PLANXVARS").size(), 1u);
    }
}

// The requests that write the record, and the one that does not.
TEST_F(Save, EndAndUnloadWriteTheRecordQuitDoesNot) {
    struct Case {
        const char* line;
        std::size_t records;
    };
    for (const Case& c : {Case{"END", 1}, Case{"UNLOAD", 1}, Case{"QUIT", 0}}) {
        SCOPED_TRACE(c.line);
        TearDown();
        SetUp();
        run({c.line});
        EXPECT_EQ(records_of(memory_records(), "PLANXVARS").size(), c.records);
    }
}

TEST_F(Save, RecordHoldsEveryPartInOrder) {
    std::string saved = folder + "/order.dxf";
    run({"(NRV_PLANX_SETVAR \"user_s3\" \"Mixed Case\")", "SAVEAS " + saved});
    auto recs = records_of(file_records(saved), "PLANXVARS");
    ASSERT_EQ(recs.size(), 1u);
    std::vector<int> tags;
    const auto& g = recs[0].data;
    for (std::size_t i = 0; i + 1 < g.size(); i += 2) {
        ASSERT_EQ(g[i].code, 1070) << "item " << i;
        tags.push_back(std::get<std::int16_t>(g[i].value));
        // A group's items up to its closing brace belong to the tag.
        if (g[i + 1].code == 1002)
            while (i + 1 < g.size() && !(g[i + 1].code == 1002 && *g[i + 1].str() == "}")) ++i;
    }
    EXPECT_EQ(tags, (std::vector<int>{12000, 10003, 12030, 12020, 12021, 12070, 12071, 12072, 12073, 12074,
                                      12080, 12092, 12096, 12095, 12081, 12082, 12083, 12084, 12085, 12086,
                                      12087, 12088, 12097, 12089, 12090, 12091, 29218, 12045, 12046, 12047,
                                      12048, 12049, 12093, 12094, 12060, 12904, 12905, 12906, 12040}));
    EXPECT_EQ(group_texts(g, 12906), (std::vector<std::string>{"", "", "Mixed Case", "", ""}));
    EXPECT_EQ(tag_int(g, 12073), 48);
    // The polyline is the hidden 3D polyline of two vertices on the control layer.
    auto r = planx::dxf::dxf_read(saved);
    ASSERT_TRUE(r.ok());
    for (db::ObjId id : r.drawing->entities()) {
        const db::Entity* e = r.drawing->entity(id);
        if (!e || e->type != "POLYLINE") continue;
        EXPECT_EQ(db::group_int(e->groups(), 60), 1);
        EXPECT_EQ(db::group_int(e->groups(), 70), 8);
        ASSERT_EQ(e->subs.size(), 3u);
        for (int i = 0; i < 2; ++i) {
            const db::Entity* v = r.drawing->entity(e->subs[i]);
            EXPECT_EQ(v->type, "VERTEX");
            EXPECT_EQ(db::group_int(v->groups(), 70), 32);
            EXPECT_EQ(db::group_str(v->groups(), 8), "_NRV_CONTROL");
        }
        EXPECT_EQ(r.drawing->entity(e->subs[2])->type, "SEQEND");
    }
}

// The texts the record keeps in lower case are lower case in the program's memory too.
TEST_F(Save, SettingsComeBackFromTheSavedDrawing) {
    std::string saved = folder + "/round.dxf";
    run({"(NRV_PLANX_SETVAR \"wallres\" 120)", "(NRV_PLANX_SETVAR \"baseunit\" \"mm\")",
         "(NRV_PLANX_SETVAR \"user_i2\" -7)", "(NRV_PLANX_SETVAR \"user_r5\" 0.125)",
         "(NRV_PLANX_SETVAR \"user_s2\" \"Two\")", "(NRV_PLANX_SETVAR \"wallauto\" 0)", "SAVEAS " + saved});
    // A fresh program and install; the saved drawing survives the change.
    std::string text = read_file(saved);
    TearDown();
    SetUp();
    write_file(saved, text);
    open_file(saved);
    run({"(NRV_PLANX_GETVAR \"wallres\")", "(NRV_PLANX_GETVAR \"baseunit\")", "(NRV_PLANX_GETVAR \"user_i2\")",
         "(NRV_PLANX_GETVAR \"user_r5\")", "(NRV_PLANX_GETVAR \"user_s2\")", "(NRV_PLANX_GETVAR \"wallauto\")"});
    std::string o = out();
    for (const char* want : {"\"wallres\")\n120\n", "\"baseunit\")\n\"mm\"\n", "\"user_i2\")\n-7\n",
                             "\"user_r5\")\n0.125\n", "\"user_s2\")\n\"Two\"\n", "\"wallauto\")\n0\n"})
        EXPECT_THAT(o, HasSubstr(want));
    EXPECT_THAT(o, HasSubstr("\nAutomatic update of walls is OFF"));
    EXPECT_THAT(o, Not(HasSubstr("SPY: Found")));
}

TEST_F(Save, LowerCaseTextsAreLowerCaseInMemory) {
    std::string saved = open_fixture("plan.dxf");
    run({"SAVE"});
    auto recs = records_of(file_records(saved), "PLANXVARS");
    ASSERT_EQ(recs.size(), 1u);
    // The navigator's index and the report template lose their capitals; the level format and
    // the navigator's other texts keep theirs.
    EXPECT_EQ(group_texts(recs[0].data, 12060), (std::vector<std::string>{"archlib", "Doors", "Swing", "Plan"}));
    const db::Group* format = tag_value(recs[0].data, 12049);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(*format->str(), "Lv1-%s");
    const db::Group* report = tag_value(recs[0].data, 12045);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(*report->str(), "myreport");
    EXPECT_EQ(nav_last_choice[0], "archlib");
    EXPECT_EQ(report_last_template, "myreport");
    EXPECT_EQ(multilvl_level_format, "Lv1-%s");
}

// Saving under a new name gives the drawing's style and slide-show records that name; records
// of other drawings, other kinds and records without a name keep what they had.
TEST_F(Save, SaveAsRebrandsTheDrawingsStyleRecords) {
    struct Case {
        const char* command;
        std::vector<std::pair<std::string, std::string>> after;  // kind, owner in drawing order
    };
    const Case cases[] = {
        {"SAVEAS",
         {{"WALLSTYLE", "NEWNAME"},
          {"DOORSTYLE", "house"},
          {"WINSTYLE", "NEWNAME"},
          {"SLDSHOWS", "NEWNAME"},
          {"MATBYLAYER", "styles"},
          {"STAIRSTYLE", "(none)"},
          {"wallstyle", "styles"},
          {"PLANXVARS", "newname"}}},
        {"SAVE",
         {{"WALLSTYLE", "styles"},
          {"DOORSTYLE", "house"},
          {"WINSTYLE", "STYLES"},
          {"SLDSHOWS", "styles"},
          {"MATBYLAYER", "styles"},
          {"STAIRSTYLE", "(none)"},
          {"wallstyle", "styles"},
          {"PLANXVARS", "styles"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        TearDown();
        SetUp();
        use_dxf_out(c.command);
        std::string path = open_fixture("styles.dxf");
        std::string saved = std::string(c.command) == "SAVE" ? path : folder + "/newname.dxf";
        run({std::string(c.command) == "SAVE" ? "SAVE" : "SAVEAS " + saved});
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& r : file_records(saved)) got.emplace_back(r.kind, r.owner);
        EXPECT_EQ(got, c.after);
    }
}

// The name to brand with comes from the host's savename when it names another file than
// savefile; a SAVEAS the host gives no name warns and keeps the drawing's name.
TEST_F(Save, TheNewNameComesFromSavename) {
    struct Case {
        const char* command;
        const char* savename;
        const char* savefile;
        const char* wall_owner;
        const char* record_owner;
        bool warned;
    };
    const Case cases[] = {
        {"SAVEAS", "", "", "styles", "styles", true},
        {"SAVE", "", "", "styles", "styles", false},
        {"SAVE", "other\\STYLES.DXF", "styles.dxf", "styles", "styles", false},
        {"SAVE", "Next.dxf", "styles.dxf", "NEXT", "next", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.savename);
        TearDown();
        SetUp();
        open_fixture("styles.dxf");
        std::vector<ControlRecord> after;
        host::input::source().set_lines({});
        host::run_application(
            [&](int argc, char** argv) {
                auto& q = host::link::state().queue;
                q.front().on_answer = [&](int) {
                    host::set_var_string("CMDNAMES", c.command);
                    host::set_var_string("SAVENAME", c.savename);
                    host::set_var_string("SAVEFILE", c.savefile);
                };
                q.push_back({RQSAVE, [&](int) { after = memory_records(); }});
                return planx_main(argc, argv);
            },
            {program()});
        ASSERT_EQ(after.size(), 8u);
        EXPECT_EQ(after[0].kind, "WALLSTYLE");
        EXPECT_EQ(after[0].owner, c.wall_owner);
        EXPECT_EQ(after[7].kind, "PLANXVARS");
        EXPECT_EQ(after[7].owner, c.record_owner);
        const std::string warning =
            "\nWARNING: An AutoCAD bug prevents recording the correct drawing name"
            "\nfor PLANX style definitions. Do not merge this drawing with another"
            "\nwithout first running the command \"NRV_PLANX_BRAND\" and then"
            "\nsaving the drawing again with QSAVE.\n";
        EXPECT_EQ(out().find(warning) != std::string::npos, c.warned);
    }
}

// Saving while the drawing keeps no settings leaves its records as they were.
TEST_F(Save, NothingWrittenWhenTheDrawingKeepsNoSettings) {
    std::string path = open_fixture("merged.dxf");
    run({"(NRV_PLANX_SETVAR \"save_in_dwg\" 0)", "SAVE"});
    auto recs = records_of(file_records(path), "PLANXVARS");
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].owner, "house");
    EXPECT_EQ(recs[1].owner, "merged");
    EXPECT_THAT(out(), HasSubstr("\nSkipping save of PLANX drawing info ..."));
}

// A save request that comes while the host is being configured writes nothing.
TEST_F(Save, ConfigWritesNothing) {
    struct Case {
        const char* command;
        std::size_t records;
    };
    for (const Case& c : {Case{"CONFIG", 0}, Case{"CONFIGX", 1}, Case{"QSAVE", 1}}) {
        SCOPED_TRACE(c.command);
        TearDown();
        SetUp();
        std::string command = c.command;
        host::input::source().set_lines({});
        host::run_application(
            [&](int argc, char** argv) {
                auto& q = host::link::state().queue;
                q.front().on_answer = [command](int) { host::set_var_string("CMDNAMES", command); };
                q.push_back(
                    {RQSAVE, [&](int) { EXPECT_EQ(records_of(memory_records(), "PLANXVARS").size(), c.records); }});
                return planx_main(argc, argv);
            },
            {program()});
    }
}

// A record that cannot be made leaves the old one in the drawing and says so, verbose or not.
TEST_F(Save, FailedWriteKeepsTheOldRecord) {
    std::string path = open_fixture("plan.dxf");
    const std::size_t entities_before = host::drawing().entities().size();
    // More than one entity's extended data can hold.
    std::string big(17000, 'x');
    run({"(NRV_PLANX_SETVAR \"verbose\" 0)", "(NRV_PLANX_SETVAR \"wallres\" 200)",
         "(NRV_PLANX_SETVAR \"user_s1\" \"" + big + "\")", "SAVE"});
    EXPECT_THAT(alerts(), ::testing::Contains(save_failed));
    auto recs = records_of(file_records(path), "PLANXVARS");
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].owner, "plan");
    EXPECT_EQ(tag_int(recs[0].data, 12073), 96);
    // Nothing half made stays behind.
    int live = 0;
    for (db::ObjId id : host::drawing().entities()) {
        const db::Entity* e = host::drawing().entity(id);
        live += e && !e->erased && !e->dead();
    }
    EXPECT_EQ(static_cast<std::size_t>(live), entities_before);
}

// Saved under a new name, the style records take it even when the record cannot be written.
TEST_F(Save, FailedWriteUnderANewNameStillRebrands) {
    open_fixture("styles.dxf");
    std::string saved = folder + "/newname.dxf";
    std::string big(17000, 'x');
    run({"(NRV_PLANX_SETVAR \"user_s1\" \"" + big + "\")", "SAVEAS " + saved});
    EXPECT_THAT(alerts(), ::testing::Contains(save_failed));
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& r : file_records(saved)) got.emplace_back(r.kind, r.owner);
    const std::vector<std::pair<std::string, std::string>> expected = {
        // The old record stays where it was.
        {"PLANXVARS", "styles"}, {"WALLSTYLE", "NEWNAME"},  {"DOORSTYLE", "house"}, {"WINSTYLE", "NEWNAME"},
        {"SLDSHOWS", "NEWNAME"}, {"MATBYLAYER", "styles"}, {"STAIRSTYLE", "(none)"}, {"wallstyle", "styles"},
    };
    EXPECT_EQ(got, expected);
}

}  // namespace
