// Layer and block name questions: typed names, wildcards, "~" for the pickers and "=" for picks
// in the drawing, against a small drawing of layers, blocks and inserts.
#include "app/nameask.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/tables.h"
#include "drawing/tbl.h"
#include "drawing/xtag.h"
#include "host/db/db_resbuf.h"
#include "host/session/sv_vars.h"
#include "stdtbl_session.h"
#include "wall_engine/wall_baseline.h"

#include <gmock/gmock.h>

using namespace stdtbl_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using S = std::int16_t;
using db::Point3;
// Text group values are passed as std::string, just as the session's add_entry makers pass them,
// while integer groups go through S to get the 16-bit type.
inline std::string str(const char* s) { return s; }

// Drawing shared by the name questions. SetUp gives every test the layers; blocks and inserts come
// only with furniture() or block(), so a test can also start with none. Objects are made through
// ads_entmake, and the answers queued by actions() are then used by the question under test.
struct Names : StdtblSession {
    void SetUp() override {
        StdtblSession::SetUp();
        // The wildcard cases count on these names: "W*" finds WALL and WINDOW, thus two layers,
        // "WA*" finds WALL alone, and A-WALL matches neither because it starts with A.
        for (const char* l : {"WALL", "WINDOW", "DOOR", "A-WALL"}) add_layer(l);
        add_layer("LOCKED", 7, 4);
    }
    static void make(const db::GroupList& g) {
        // The smart pointer owns the converted list until the end of the helper, so it outlives
        // the ads_entmake call that reads it.
        db::ResbufPtr rb(db::groups_to_resbuf(host::drawing(), g));
        // ENDBLK answers with the block name made.
        int rc = ads_entmake(rb.get());
        // An ASSERT leaves only this helper: a failed make is recorded as a failure, but the
        // calling test goes on with its next statement.
        ASSERT_TRUE(rc == RTNORM || rc == RTKWORD) << rc;
    }
    // A definition is made in sequence, header, contents, ENDBLK, and exists only once ENDBLK is
    // made. Its line runs from x 0 to 10, so an insert at 200 can be picked at 205,0.
    static void block(const char* name, int flags = 0) {
        make({{0, str("BLOCK")}, {2, str(name)}, {70, S(flags)}, {10, Point3{0, 0, 0}}});
        make({{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{10, 0, 0}}});
        make({{0, str("ENDBLK")}});
    }
    static void insert(const char* name, double x) { make({{0, str("INSERT")}, {2, str(name)}, {10, Point3{x, 0, 0}}}); }
    // DESK, CHAIR and TABLE with an anonymous block; DESK inserted twice, CHAIR once.
    static void furniture() {
        for (const char* b : {"DESK", "CHAIR", "TABLE"}) block(b);
        // Flag 1 marks the block as anonymous, and the host completes the name "*U" with a number;
        // the cases below expect "*U1".
        block("*U", 1);
        // Inserts stand 100 apart and are 10 long, so a pick point touches one of them at most.
        // TABLE gets no insert, which separates "all blocks" from "all inserted blocks".
        insert("DESK", 100);
        insert("DESK", 200);
        insert("CHAIR", 300);
    }
    // Copies the names in list order, so the comparisons check the order too; a null list gives an
    // empty vector.
    static std::vector<std::string> names(const nlist* list) {
        std::vector<std::string> out;
        for (const nlist* n = list; n; n = n->NEXT) out.push_back(n->STR1);
        return out;
    }
};

TEST_F(Names, Wildcards) {
    struct Case {
        const char* text;
        int result;
    };
    // A backquote makes the next character literal, so "W`*" is plain while "A[]*" counts through
    // its star. A tilde counts only in front: "~X" is a wildcard, "X~" is not. Empty brackets do
    // not count, nor does a backquote with nothing after it.
    const Case cases[] = {
        {"A*", 1}, {"WALL", 0}, {"W`*", 0},   {"~X", 1}, {"X~", 0}, {"A[]", 0}, {"A[B]", 1}, {"A[]*", 1},
        {"A.B", 1}, {"W`", 0},  {"#1", 1},    {"A,B", 1}, {"A?", 1}, {"@", 1},   {"", 0},    {"`~A", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(is_wildcard(c.text), c.result) << c.text;
    EXPECT_EQ(is_wildcard(nullptr), 0);
}

TEST_F(Names, LayerQuestion) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* def;
        int flags;
        int result;
        const char* layer;
        const char* printed;
    };
    // A refused answer makes the question ask again, so a case that expects 0 ends its lines with
    // "^C". With "W*" then "door", the first answer matches two layers and is refused, and the
    // second gives DOOR.
    const Case cases[] = {
        {"a typed name, upper-cased", {"door"}, nullptr, 0, 1, "DOOR", "\n=/~/Layer name: door"},
        {"RETURN takes the default", {""}, "WALL", 0, 1, "WALL", "\n=/~/Layer name <WALL>: "},
        {"a wildcard of one layer", {"WA*"}, nullptr, 0, 1, "WALL", " Matches \"WALL\"."},
        {"a wildcard of two layers asks again",
         {"W*", "door"},
         nullptr,
         0,
         1,
         "DOOR",
         "\nA single layer name is required. 2 layers matched wildcard."},
        {"a wildcard of none", {"z*", "^C"}, nullptr, 0, 0, "", "\nLayer \"Z*\" does not exist, or no match found."},
        {"a missing layer", {"NEW", "^C"}, nullptr, 0, 0, "", "\nLayer \"NEW\" does not exist."},
        {"RETURN at the creation question is No",
         {"NEW", "", "^C"},
         nullptr,
         LAYER_NEW_OK,
         0,
         "",
         "\nLayer \"NEW\" does not exist.  Create it? <N>: \n=/~/Layer name: "},
        {"a locked layer is refused", {"locked", "^C"}, nullptr, 0, 0, "", "\nLocked layers are not allowed for this prompt."},
        {"a locked layer allowed", {"locked"}, nullptr, LAYER_LOCKED_OK, 1, "LOCKED", ""},
        {"the picker", {"~", "[get_layer]", "edit1=window", "!accept"}, nullptr, 0, 1, "WINDOW", ""},
        {"the picker cancelled", {"~", "^C"}, nullptr, 0, 0, "", ""},
        {"a cancel", {"^C"}, nullptr, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        clear_output();
        actions(c.lines);
        std::string layer;
        // With a default the question itself adds "<WALL>: " to the text, so the prompt is passed
        // without its colon; without a default the text is shown as given.
        EXPECT_EQ(ask_layer_name(c.def ? "Layer name " : "Layer name: ", c.def, layer, c.flags), c.result) << c.name;
        // The name is compared only after success, so these cases promise nothing about its
        // content when the question fails.
        if (c.result) {
            EXPECT_EQ(layer, c.layer) << c.name;
        }
        // An empty expected text is found in any output, so such cases check only result and name.
        EXPECT_THAT(out(), HasSubstr(c.printed)) << c.name;
        // No case here may create the layer, not even with LAYER_NEW_OK, since RETURN at the
        // creation question means No.
        EXPECT_FALSE(tbl_exists("LAYER", "NEW")) << c.name;
    }
}

TEST_F(Names, LayerQuestionCreatesMissingLayers) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* layer;
        bool asked;
    };
    // A typed name is confirmed on the command line, a name from the picker in the px_yes_nod
    // dialog. That is why "Create it?" is counted once in the output for FRESH and not at all for
    // OTHER.
    const Case cases[] = {
        {"after Yes", {"fresh", "Y"}, "FRESH", true},
        {"at once from the picker", {"~", "edit1=other", "!accept", "[px_yes_nod]", "!button1"}, "OTHER", false},
    };
    for (const auto& c : cases) {
        clear_output();
        actions(c.lines);
        std::string layer;
        ASSERT_EQ(ask_layer_name("Layer", nullptr, layer, LAYER_NEW_OK), 1) << c.name;
        EXPECT_EQ(layer, c.layer) << c.name;
        tbl_layer r;
        // The record is initialised before the read fills it; the read then proves that the layer
        // is really in the table and not just returned as a name.
        tbl_init_layer(r);
        ASSERT_EQ(tbl_read_layer(c.layer, r, 0, nullptr), 1) << c.name;
        EXPECT_EQ(r.color, 7) << c.name;
        EXPECT_EQ(count(out(), "Create it?"), c.asked ? 1 : 0) << c.name;
    }
}

TEST_F(Names, LayerOfAPickedObject) {
    make({{0, str("LINE")}, {8, str("DOOR")}, {10, Point3{0, 0, 0}}, {11, Point3{10, 0, 0}}});
    // A wall: its baseline keeps the wall's layer, the wall line itself sits on another layer.
    ASSERT_EQ(ads_regapp("_NRV_PLANX"), RTNORM);
    // Both applications must be registered before entities are made with extended data under their
    // names.
    ASSERT_EQ(ads_regapp(wall_baseline_app), RTNORM);
    // The baseline lies on WALL but records A-WALL as the wall's layer. As the wall line is on
    // WINDOW, the three names differ and the result shows which source was used.
    make({{0, str("LINE")}, {8, str("WALL")}, {10, Point3{0, 100, 0}}, {11, Point3{50, 100, 0}}, {-3, std::monostate{}},
          {1001, str(wall_baseline_app)}, {1070, S(WALL_TAG_KIND)}, {1000, str("BASELINE")},
          {1070, S(WALL_TAG_LAYER)}, {1000, str("A-WALL")}});
    ads_name base;
    // ads_entlast returns the newest entity, so the baseline's handle has to be fetched before the
    // wall line is made.
    ASSERT_EQ(ads_entlast(base), RTNORM);
    std::string handle;
    ASSERT_EQ(ent_handle(base, handle), 1);
    // The 1005 group ties this line to its baseline. A pick at 25,110 with the wall flag goes from
    // here by handle to the baseline and its recorded layer, A-WALL; without the flag it stops at
    // WINDOW.
    make({{0, str("LINE")}, {8, str("WINDOW")}, {10, Point3{0, 110, 0}}, {11, Point3{50, 110, 0}}, {-3, std::monostate{}},
          {1001, str("_NRV_PLANX")}, {1070, S(WALL_TAG_BASELINE)}, {1005, handle}});
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int wall_layer;
        int result;
        const char* layer;
        const char* printed;
    };
    const Case cases[] = {
        {"an entity's layer", {"5,0"}, 0, 1, "DOOR", " Layer \"DOOR\" selected. "},
        {"a wall's entity as picked", {"25,110"}, 0, 1, "WINDOW", " Layer \"WINDOW\" selected. "},
        {"a wall's layer", {"25,110"}, 1, 1, "A-WALL", " Wall layer \"A-WALL\" selected. "},
        {"the baseline's wall layer", {"25,100"}, 1, 1, "A-WALL", " Wall layer \"A-WALL\" selected. "},
        {"no wall: the entity's layer", {"5,0"}, 1, 1, "DOOR", " Layer \"DOOR\" selected. "},
        {"RETURN", {""}, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        clear_output();
        actions(c.lines);
        std::string layer;
        EXPECT_EQ(pick_layer_name(layer, c.wall_layer), c.result) << c.name;
        // Compared after RETURN as well: a pick of nothing leaves the name empty.
        EXPECT_EQ(layer, c.layer) << c.name;
        EXPECT_THAT(out(), HasSubstr(c.printed)) << c.name;
    }
    // Through the question, "=" with the wall flag.
    actions({"=", "25,110"});
    std::string layer;
    EXPECT_EQ(ask_layer_name("Layer", nullptr, layer, NAME_WALL_LAYER), 1);
    EXPECT_EQ(layer, "A-WALL");
}

TEST_F(Names, BlockNames) {
    furniture();
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* def;
        int flags;
        int result;
        std::vector<std::string> blocks;
        const char* printed;
    };
    // Two DESK inserts give one name, and results come sorted. The picker's rows are CHAIR, DESK,
    // TABLE, so "0 2" takes the first and last. "`*U*" matches only *U1, which is dropped without
    // BLK_ANON_OK, so the question is asked again.
    const Case cases[] = {
        {"a typed name", {"desk"}, nullptr, 0, 1, {"DESK"}, "\n=/~/Blocks: desk"},
        {"a wildcard, without anonymous blocks", {"*"}, nullptr, 0, 1, {"CHAIR", "DESK", "TABLE"}, ""},
        {"a wildcard with anonymous blocks", {"*"}, nullptr, BLK_ANON_OK, 1, {"*U1", "CHAIR", "DESK", "TABLE"}, ""},
        {"only anonymous blocks match", {"`*U*", "t*"}, nullptr, 0, 1, {"TABLE"}, "\nNo blocks selected."},
        {"a missing block", {"sofa", "^C"}, nullptr, 0, 0, {}, "\nBlock \"SOFA\" does not exist."},
        {"a wildcard of none", {"s*", "^C"}, nullptr, 0, 0, {}, "\nBlock \"S*\" does not exist, or no match found."},
        {"every insert after RETURN", {"=", ""}, nullptr, 0, 1, {"CHAIR", "DESK"},
         "\nSelect objects to specify block names (RETURN for all). "},
        {"inserts selected", {"=", "205,0", "105,0", ""}, nullptr, 0, 1, {"DESK"}, ""},
        {"the picker", {"~", "[get_block_multiple]", "list1=0 2", "!accept"}, nullptr, 0, 1, {"CHAIR", "TABLE"}, ""},
        {"RETURN takes the default", {""}, "chair", 0, 1, {"CHAIR"}, "\n=/~/Blocks <chair>: "},
    };
    for (const auto& c : cases) {
        clear_output();
        actions(c.lines);
        // Declared inside the loop so that each case starts with an empty list and frees its own
        // result.
        nlist_ptr list;
        std::string answer;
        EXPECT_EQ(ask_block_names(c.def ? "Blocks " : "Blocks: ", c.def, slot_of(list), answer, c.flags), c.result) << c.name;
        EXPECT_THAT(names(list.get()), ElementsAreArray(c.blocks)) << c.name;
        EXPECT_THAT(out(), HasSubstr(c.printed)) << c.name;
    }
}

TEST_F(Names, BlockNamesOfNoInserts) {
    // A definition alone is not enough: RETURN asks for all inserts, and there are none, so the
    // call ends with 0 and a null list.
    block("DESK");
    actions({"=", ""});
    nlist_ptr list;
    std::string answer;
    EXPECT_EQ(ask_block_names("Blocks", nullptr, slot_of(list), answer, 0), 0);
    EXPECT_EQ(list.get(), nullptr);
    EXPECT_THAT(out(), HasSubstr("\nThere are no blocks currently inserted in this drawing."));
}

TEST_F(Names, BlockName) {
    furniture();
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int flags;
        int result;
        const char* block;
        const char* printed;
    };
    // "`*U1" has no active wildcard and is looked up with its backquote, so it is not found even
    // with anonymous blocks allowed. "`*U*" is a wildcard and resolves to *U1; the match is
    // printed first, and only then does the flag decide whether it is accepted.
    const Case cases[] = {
        {"a typed name", {"table"}, 0, 1, "TABLE", ""},
        {"a wildcard of one block", {"c*"}, 0, 1, "CHAIR", " Matches \"CHAIR\"."},
        {"a wildcard of two asks again",
         {"[CD]*", "desk"},
         0,
         1,
         "DESK",
         "\nA single block name is required. 2 blocks matched wildcard."},
        {"a missing block", {"sofa", "^C"}, 0, 0, "", "\nBlock \"SOFA\" does not exist."},
        {"an escaped name is no wildcard", {"`*U1", "^C"}, BLK_ANON_OK, 0, "", "\nBlock \"`*U1\" does not exist."},
        {"an anonymous block refused", {"`*U*", "^C"}, 0, 0, "", " Matches \"*U1\"."},
        {"an anonymous block allowed", {"`*U*"}, BLK_ANON_OK, 1, "*U1", " Matches \"*U1\"."},
        {"a picked insert", {"=", "305,0"}, 0, 1, "CHAIR", " Block \"CHAIR\" selected. "},
        {"the picker", {"~", "[get_block]", "edit1=desk", "!accept"}, 0, 1, "DESK", ""},
    };
    for (const auto& c : cases) {
        clear_output();
        actions(c.lines);
        std::string block;
        EXPECT_EQ(ask_block_name("Block: ", nullptr, block, c.flags), c.result) << c.name;
        EXPECT_EQ(block, c.block) << c.name;
        EXPECT_THAT(out(), HasSubstr(c.printed)) << c.name;
    }
}

TEST_F(Names, NothingIsAskedDuringADialog) {
    // Bit 8 of CMDACTIVE means that a dialog is open.
    host::sv_set_cmdactive_hook([] { return 8; });
    // This answer names an existing layer, so a question that was asked after all would succeed
    // and show up as a result of 1.
    actions({"door"});
    std::string name;
    nlist_ptr list;
    EXPECT_EQ(ask_layer_name("Layer", nullptr, name, 0), 0);
    EXPECT_EQ(ask_block_name("Block", nullptr, name, 0), 0);
    EXPECT_EQ(ask_block_names("Blocks", nullptr, slot_of(list), name, 0), 0);
    EXPECT_EQ(pick_layer_name(name, 0), 0);
    EXPECT_EQ(pick_block_name(name), 0);
    EXPECT_EQ(pick_block_names(slot_of(list)), 0);
    EXPECT_EQ(list.get(), nullptr);
    EXPECT_THAT(out(), Not(HasSubstr("=/~/")));
    // The checks above are EXPECT, not ASSERT, so a failure still reaches this line, which wires
    // the host again after the replaced hook.
    host::wire_host_modules();
}

}  // namespace
