// Navigator insertion through NRV_PLANX_NAVINSERT over the sample library: per block type the
// scales, the layer, the extended data in its order and the height above floor; the refusals.
#include "nav_run.h"

namespace nav_test {
namespace {

struct insert_case {
    const char* name;
    std::vector<std::string> lines;
    const char* block;
    const char* layer;
    pt at;
    double xs, ys, zs;
    std::vector<int> tags;
    std::vector<std::pair<int, std::string>> values;
};

const insert_case kInserts[] = {
    {"a real plan block with its slide",
     {"(NRV_PLANX_NAVINSERT \"15ptoi01\" \"^\\\\standard\" \"15ptoi01\" 2 \"^/standard(15ptoi01)\")", "#drag 10,10",
      "10,10", "0"},
     "15PTOI01", "PLUMBING", {10, 10, 0}, 1, 1, 1,
     {12000, 10054, 10055, 10057, 10056, 10050, 10051},
     {{12000, "NAV_BLK"}, {10054, "^\\standard"}, {10055, "15ptoi01"}, {10057, "2"},
      {10056, "^/standard(15ptoi01)"}, {10050, "^/15/15ptoi01"}, {10051, "^/15/15ztoi01"}}},
    {"a view outside 1-5 is plan; a slide that is no string is none",
     {"(NRV_PLANX_NAVINSERT \"15ptoi01\" \"^\\\\standard\" \"15ptoi01\" 9 5)", "#drag 1,2", "1,2", "90"},
     "15PTOI01", "PLUMBING", {1, 2, 0}, 1, 1, 1,
     {12000, 10054, 10055, 10057, 10050, 10051},
     {{10057, "2"}, {10050, "^/15/15ptoi01"}}},
    {"a plan entry keeps its height in the data only",
     {"(NRV_PLANX_NAVINSERT \"08pdnb01\" \"^\\\\standard\" \"08pdnb01\" 2)", "40", "#drag 5,5", "5,5", "0"},
     "08PDNB01", "DOORS", {5, 5, 0}, 1, 1, 1,
     {12000, 10054, 10055, 10057, 10050, 10051, 10053},
     {{10057, "2"}, {10050, "^/08/08pdnb01"}, {10051, "^/08/08zdnb01"}, {10053, "40"}}},
    {"a full 3D entry stands at its height",
     {"(NRV_PLANX_NAVINSERT \"15zurn01\" \"^\\\\standard\" \"15zurn01\" 5)", "", "#drag 5,5", "5,5", "0"},
     "15ZURN01", "PLUMBING", {5, 5, 24}, 1, 1, 1,
     {12000, 10054, 10055, 10057, 10050, 10051, 10053},
     {{10057, "5"}, {10050, "^/15/15purn01"}, {10051, "^/15/15zurn01"}, {10053, "24"}}},
    {"a schematic block takes its size from the defaults database",
     {"(NRV_PLANX_NAVINSERT \"01psbb01\" \"^\\\\standard\" \"01psbb01\" 2)", "#drag 3,4", "3,4", "0", "A1", "A-1"},
     "01PSBB01", nullptr, {3, 4, 0}, 0.5, 0.5, 0.5,
     {12000, 10054, 10055, 10057, 10050},
     {{10050, "^/01/01psbb01"}}},
    {"a unit_2xy door sized from the standards table",
     {"(NRV_PLANX_NAVINSERT \"08pdrr02\" \"^\\\\standard\" \"08pdrr02\" 2)", "[stdtbl2]", "list1=3", "list2=1",
      "!accept", "#drag 0,0", "0,0", "0"},
     "08PDRR02", "DOORS", {0, 0, 0}, 36, 1.75, 36,
     {12000, 10054, 10055, 10057, 10050, 10051, 10052},
     {{10050, "^/08/08pdrr02"}, {10051, "^/08/08zdrr14"}, {10052, "^/08/08zdrr02"}}},
};

class NavInsert : public NavRun {};

TEST_F(NavInsert, PerBlockType) {
    for (const insert_case& c : kInserts) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::string out = run(c.lines);
        const auto ins = inserts();
        ASSERT_EQ(ins.size(), 1u) << out;
        const insert& x = ins[0];
        EXPECT_EQ(x.block, c.block);
        if (c.layer) {
            EXPECT_EQ(x.layer, c.layer);
        }
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(x.p10[k], c.at[k], 1e-9);
        EXPECT_NEAR(x.xscale, c.xs, 1e-9);
        EXPECT_NEAR(x.yscale, c.ys, 1e-9);
        EXPECT_NEAR(x.zscale, c.zs, 1e-9);
        EXPECT_EQ(x.tags(), c.tags) << out;
        for (const auto& [tag, value] : c.values) EXPECT_EQ(x.tag(tag), value) << tag;
    }
}

TEST_F(NavInsert, RefusedCalls) {
    write_support("nav/test.nvi", "**bare\nDIR:^/15\nFUNC:blkins\n**lisp\nLISPFUNC:(princ)\n**short\nFUNC:blkins,real\n");
    struct refusal {
        const char* name;
        std::string call;
        const char* alert;  // or null for none
    };
    const refusal cases[] = {
        {"too few arguments", "(NRV_PLANX_NAVINSERT \"15ptoi01\" \"^\\\\standard\" \"15ptoi01\")", nullptr},
        {"a view that is no integer", "(NRV_PLANX_NAVINSERT \"15ptoi01\" \"^\\\\standard\" \"15ptoi01\" \"2\")", nullptr},
        {"nil for the tag", "(NRV_PLANX_NAVINSERT \"15ptoi01\" \"^\\\\standard\" nil 2)", nullptr},
        {"FUNC blkins alone", "(NRV_PLANX_NAVINSERT \"15ptoi01\" \"^\\\\test\" \"bare\" 2)",
         "ERROR: Unknown block type \"\"."},
        {"a LISP entry", "(NRV_PLANX_NAVINSERT \"x\" \"^\\\\test\" \"lisp\" 1)",
         "The specified Navigator entry is driven by a LISP routine.\nCannot re-enter AutoLISP at this point."},
        {"a missing tag", "(NRV_PLANX_NAVINSERT \"x\" \"^\\\\test\" \"none\" 1)",
         "Could not find the tag \"none\" in the file\n"},
        {"a block that is nowhere", "(NRV_PLANX_NAVINSERT \"nosuch\" \"^\\\\test\" \"short\" 2)",
         "The block \"nosuch\" was not found"},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = run({c.call});
        EXPECT_TRUE(inserts().empty()) << out;
        if (!c.alert) {
            EXPECT_TRUE(alerts().empty()) << out;
            continue;
        }
        ASSERT_FALSE(alerts().empty()) << out;
        EXPECT_EQ(alerts().back().rfind(c.alert, 0), 0u) << alerts().back();
    }
}

TEST_F(NavInsert, PlainEntryStartsTheHostInsert) {
    write_support("nav/test.nvi", "**plain\nDIR:^/15\nGRP:Toilets\n");
    const std::string out = run({"(NRV_PLANX_NAVINSERT \"15ptoi01\" \"^\\\\test\" \"plain\" 2)", "7,8", "", "", ""});
    const auto ins = inserts();
    ASSERT_EQ(ins.size(), 1u) << out;
    EXPECT_EQ(ins[0].block, "15PTOI01");
    EXPECT_NEAR(ins[0].p10[0], 7, 1e-9);
    // The host placed it: no navigator data.
    EXPECT_TRUE(ins[0].xdata.empty());
}

}  // namespace
}  // namespace nav_test
