// Picks and selection sets through scripted answers: type checks, nothing picked, keywords,
// snap, nested picks in blocks, dimensions, vertices and attributes, orientation picks, the
// pick-first set and the count of the sets held.
#include "core/owned.h"
#include "ctx_fixture.h"
#include "drawing/xtag.h"
#include "wall_engine/wall_baseline.h"

#include <gmock/gmock.h>

#include <map>

using planx::settings;

using namespace ctx_test;
using ::testing::HasSubstr;

namespace {

// Fixture that builds one drawing with its entities well apart, so a scripted point hits only the
// one meant. The tests write those points as literals worked out from the coordinates below:
// moving an entity here means changing the points and expected angles that depend on it.
class Pick : public CtxTest {
protected:
    // The arc has to stay the last entity made, because OwnerOfSubEntities relies on nothing
    // following it. The output is cleared at the end so that a test reads only what it caused
    // itself.
    void SetUp() override {
        CtxTest::SetUp();
        ids["line"] = line({0, 0, 0}, {10, 0, 0});
        ids["circle"] = circle({50, 50, 0}, 2);
        // A line inside block INNER inserted at (100, 100) turned by 0.25: it runs from (100, 100) four
        // units at that angle.
        block("INNER", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{4, 0, 0}}}});
        ids["insert"] = insert("INNER", {100, 100, 0}, 0.25);
        ids["pline"] = polyline({{0, 20, 0}, {10, 20, 0}, {10, 30, 0}});
        // An insert with one attribute at (200, 0).
        block("TAG",
              {{{0, str("LINE")}, {10, Point3{0, -5, 0}}, {11, Point3{1, -5, 0}}},
               {{0, str("ATTDEF")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {1, str("")}, {3, str("Tag?")}, {2, str("T")}}},
              2);
        // Group 66 announces attributes, so the insert stays open until the SEQEND. The make of
        // the SEQEND gives the id of the whole insert, which is why that one is kept as "tag".
        make({{0, str("INSERT")}, {66, S(1)}, {2, str("TAG")}, {10, Point3{200, 0, 0}}});
        make({{0, str("ATTRIB")}, {10, Point3{200, 0, 0}}, {40, 1.0}, {1, str("AB")}, {2, str("T")}});
        ids["tag"] = make({{0, str("SEQEND")}});
        ids["attrib"] = ent(ids["tag"]).subs.at(0);
        // A dimension drawn by its anonymous block.
        block("*D", {{{0, str("LINE")}, {10, Point3{300, 0, 0}}, {11, Point3{304, 0, 0}}}}, 1);
        // The block name is written out as *D1, so the block above must be the first anonymous
        // dimension block of the drawing.
        ids["dim"] = make({{0, str("DIMENSION")}, {2, str("*D1")}, {10, Point3{304, 0, 0}}, {13, Point3{300, -1, 0}},
                           {14, Point3{304, -1, 0}}});
        ids["text"] = make({{0, str("TEXT")}, {10, Point3{400, 0, 0}}, {40, 1.0}, {1, str("T")}, {50, 0.75}});
        ids["arc"] = make({{0, str("ARC")}, {10, Point3{500, 0, 0}}, {40, 5.0}, {50, 0.0}, {51, 1.5707963267948966}});
        clear_out();
    }

    // The block must exist, since the entry found is used without a check. An index past the last
    // member throws and fails the test.
    ObjId member(const char* block, std::size_t i) { return d().find_entry("BLOCK", block)->block->members().at(i); }

    // A nested pick at the point resolved with the flags.
    int nested(const char* at, int flags, ObjId* got) {
        answers({at});
        ads_name e, result;
        ads_point p;
        rb_ptr chain;
        // A pick that fails gives -1, which keeps it apart from the 0 of a resolve that was
        // cancelled or ran out of answers.
        if (!pick_nentity(nullptr, "\nPick: ", e, p, 0, nullptr, slot_of(chain), nullptr, nullptr, 0, nullptr)) return -1;
        int ok = resolve_nested_pick(e, result, chain.get(), flags);
        // On failure the caller's id keeps its old value.
        if (ok) *got = id_of(result);
        return ok;
    }

    // Filled by SetUp. Reading a key that was never stored gives 0 instead of an error, so a
    // misspelt key shows up only as a failed comparison.
    std::map<std::string, ObjId> ids;
};

TEST_F(Pick, EntityOfTheRequiredType) {
    // The first point is the top of the circle (centre 50,50, radius 2), so it picks an entity of
    // the wrong type and the question comes again. The second is the middle of the line.
    answers({"50,52", "5,0"});
    ads_name e;
    ads_point p;
    int none = -1;
    ASSERT_EQ(pick_entity(nullptr, "\nSelect line: ", e, p, "LINE", nullptr, 0, &none), 1);
    EXPECT_EQ(id_of(e), ids["line"]);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(p[X], 5);
    EXPECT_EQ(host::transcript().text().find("\nSelected entity is type CIRCLE, must be LINE.") != std::string::npos,
              true);
}

TEST_F(Pick, NothingPickedAsksAgainUnlessReturnIsAllowed) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int allow_none;
        int ok;
        // Stays at its starting -1 when the call fails, so cancel and end of input differ from an
        // entity picked (0) and from RETURN accepted (1).
        int none;
        int messages;
    } cases[] = {
        {"an empty spot is asked again", {"900,900", "5,0"}, 0, 1, 0, 1},
        {"an empty spot is asked again even when RETURN is allowed", {"900,900", "5,0"}, 1, 1, 0, 1},
        {"RETURN where it is allowed", {""}, 1, 1, 1, 0},
        {"RETURN where it is not", {"", "5,0"}, 0, 1, 0, 1},
        {"cancel", {"^C"}, 1, 0, -1, 0},
        {"end of input", {}, 0, 0, -1, 0},
    };
    // In the first case 900,900 hits nothing, prints the message once and asks again, then 5,0
    // picks the line: result 1, none 0, one message. A RETURN that is not allowed takes the same
    // path.
    for (const auto& c : cases) {
        clear_out();
        answers(c.lines);
        ads_name e;
        int none = -1;
        EXPECT_EQ(pick_entity(nullptr, "\nSelect: ", e, nullptr, nullptr, nullptr, c.allow_none, &none), c.ok)
            << c.what;
        EXPECT_EQ(none, c.none) << c.what;
        std::string t = out();
        std::size_t n = 0;
        // The search goes on one character past the last match, so repeated messages are counted
        // one by one.
        for (auto at = t.find("\nNo entity selected."); at != std::string::npos; at = t.find("\nNo entity selected.", at + 1))
            ++n;
        EXPECT_EQ(n, static_cast<std::size_t>(c.messages)) << c.what;
        // A miss sets no lasting error: ERRNO must read 0 after the call, whether it ended in a
        // pick, a RETURN or a cancel.
        EXPECT_EQ(host::get_errno(), 0) << c.what;
    }
}

TEST_F(Pick, KeywordsAndSnapComeBack) {
    settings().entsel_snap = 1;
    host::sv_set_int("snapmode", 1);
    answers({"Undo"});
    std::string kw;
    int none = -1;
    ads_name e;
    // A keyword counts as success with none at 0, so the caller has to look at the keyword string
    // before using the entity name.
    ASSERT_EQ(pick_entity("Undo eXit", "\nSelect or [Undo]: ", e, nullptr, nullptr, &kw, 0, &none), 1);
    EXPECT_EQ(kw, "Undo");
    EXPECT_EQ(none, 0);
    EXPECT_EQ(host::sv_get_int("snapmode"), 1);
    answers({"^C"});
    EXPECT_EQ(pick_entity(nullptr, "\nSelect: ", e, nullptr, nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(host::sv_get_int("snapmode"), 1);
    // The variable stack must be empty after a cancel too, or a value pushed for the pick would
    // stay in force after it.
    EXPECT_EQ(var_stack.get(), nullptr);
    // A keyword without a buffer for it.
    answers({"X"});
    // X is the capital part of eXit and is enough to match it. With nowhere to store the keyword
    // the call fails, as the caller could not tell it from a picked entity.
    EXPECT_EQ(pick_entity("Undo eXit", "\nSelect: ", e, nullptr, nullptr, nullptr, 0, nullptr), 0);
    EXPECT_THAT(out(), HasSubstr("RTKWORD returned but kword passed as NULL!"));
    EXPECT_EQ(host::sv_get_int("snapmode"), 1);
}

TEST_F(Pick, PicksRefusedWhileADialogIsActive) {
    dialog_up();
    answers({"5,0"});
    ads_name e;
    ads_point p = {0, 0, 0};
    EXPECT_EQ(pick_entity(nullptr, "\nSelect: ", e, nullptr, nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(pick_nentity(nullptr, "\nSelect: ", e, p, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr), 0);
    // The answer is still waiting, which shows that both calls gave up before reading any input.
    EXPECT_FALSE(host::input::source().exhausted());
}

TEST_F(Pick, NestedPicks) {
    // This is the line in the block definition, not a copy belonging to the insert.
    const ObjId inner_line = member("INNER", 0);
    struct Case {
        const char* what;
        // The point 100.9689,100.2474 lies one unit along the block's line: 100 + cos 0.25 and 100
        // + sin 0.25.
        const char* at;
        // With 0 a pick in a block asks which entity is meant, while a vertex or an attribute
        // gives its header unasked. The ASK flags turn that last step into a question, and
        // NEST_VERTEX and NEST_ATTRIB keep the sub-entity without one.
        int flags;
        std::vector<std::string> more;  // answers to the questions
        ObjId expect;
        // Null means only that the text is not checked, not that no question comes: the row that
        // answers N to the vertex question has null here.
        const char* asked;
    } cases[] = {
        {"RETURN takes the block", "100.9689,100.2474", 0, {""}, ids["insert"], "\nUse the block or the entity picked? Entity/<Block>: "},
        {"Entity takes the line", "100.9689,100.2474", 0, {"E"}, inner_line, "\nThe entity picked is a sub-entity of a block Insert."},
        {"0x10 takes the line unasked", "100.9689,100.2474", NEST_PICKED, {}, inner_line, nullptr},
        {"0x20 takes the insert unasked", "100.9689,100.2474", NEST_OUTER, {}, ids["insert"], nullptr},
        {"a vertex gives its polyline", "5,20", 0, {}, ids["pline"], nullptr},
        {"0x04 and RETURN give the polyline", "5,20", NEST_ASK_VERTEX, {""}, ids["pline"],
         "\nThe entity selected is a VERTEX, use its POLYLINE header instead? <Y>: "},
        {"0x04 and No keep the vertex", "5,20", NEST_ASK_VERTEX, {"N"}, ent(ids["pline"]).subs.at(0), nullptr},
        {"0x01 keeps the vertex", "5,20", NEST_VERTEX, {}, ent(ids["pline"]).subs.at(0), nullptr},
        {"an attribute gives its insert", "200.5,0.5", 0, {}, ids["tag"], nullptr},
        {"0x02 keeps the attribute", "200.5,0.5", NEST_ATTRIB, {}, ids["attrib"], nullptr},
        {"0x08 and No keep the attribute", "200.5,0.5", NEST_ASK_ATTRIB, {"No"}, ids["attrib"],
         "\nThe entity selected is an ATTRIBUTE, use its INSERT header instead? <Y>: "},
        {"inside a dimension the dimension", "302,0", 0, {}, ids["dim"], nullptr},
        {"inside a dimension with 0x20 too", "302,0", NEST_OUTER, {}, ids["dim"], nullptr},
        {"a top-level line is itself", "5,0", 0, {}, ids["line"], nullptr},
    };
    for (const auto& c : cases) {
        clear_out();
        std::vector<std::string> lines{c.at};
        lines.insert(lines.end(), c.more.begin(), c.more.end());
        answers(lines);
        ads_name e, result;
        ads_point p;
        rb_ptr chain;
        ASSERT_EQ(pick_nentity(nullptr, "\nPick: ", e, p, 0, nullptr, slot_of(chain), nullptr, nullptr, 0, nullptr), 1)
            << c.what;
        // A question the case has no answer for meets the end of the input and gives 0 here, so an
        // unexpected question fails the case.
        ASSERT_EQ(resolve_nested_pick(e, result, chain.get(), c.flags), 1) << c.what;
        // The resolve reads the chain, so it is released only afterwards.
        chain.reset();
        EXPECT_EQ(id_of(result), c.expect) << c.what;
        if (c.asked) {
            EXPECT_THAT(out(), HasSubstr(c.asked)) << c.what;
        }
        // The other side of the check: an answer left over means that an expected question was
        // never asked.
        EXPECT_TRUE(host::input::source().exhausted()) << c.what;
    }
}

TEST_F(Pick, CancelledQuestionGivesNothing) {
    ObjId got = 0;
    answers({});
    // The pick itself succeeds. The cancel goes to the question whether the block or the entity is
    // meant.
    answers({"100.9689,100.2474", "^C"});
    ads_name e, result;
    ads_point p;
    rb_ptr chain;
    ASSERT_EQ(pick_nentity(nullptr, "\nPick: ", e, p, 0, nullptr, slot_of(chain), nullptr, nullptr, 0, nullptr), 1);
    EXPECT_EQ(resolve_nested_pick(e, result, chain.get(), 0), 0);
    chain.reset();
    EXPECT_EQ(nested("5,20", NEST_ASK_VERTEX, &got), 0);  // the question meets the end of the input
}

TEST_F(Pick, PickAtAGivenPoint) {
    ads_name e;
    ads_point p = {5, 0, 0};
    ads_matrix m;
    int none = -1;
    // The 1 after the point makes the call use it as given, so no prompt is needed and no answer
    // is scripted.
    ASSERT_EQ(pick_nentity(nullptr, nullptr, e, p, 1, m, nullptr, nullptr, nullptr, 1, &none), 1);
    EXPECT_EQ(id_of(e), ids["line"]);
    // A top-level entity has no block transformation, so the matrix is the identity.
    EXPECT_EQ(m[0][0], 1);
    // Nothing there: none, without a question and without asking again.
    ads_point empty = {900, 900, 0};
    ASSERT_EQ(pick_nentity(nullptr, nullptr, e, empty, 1, nullptr, nullptr, nullptr, nullptr, 1, &none), 1);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(out().find("No entity selected."), std::string::npos);
}

TEST_F(Pick, Orientation) {
    struct Case {
        const char* what;
        const char* at;
        int ok;
        // For the arc, centre (500,0) and radius 5 from 0 to 90 degrees, the chord runs from
        // (505,0) to (500,5). Its direction (-5,5) is 135 degrees, or 2.356. The text and the
        // insert give their rotation, 0.75 and 0.25.
        double angle;
    } cases[] = {
        {"a line", "5,0", 1, 0.0},
        {"an arc from its start to its end point", "503.5355,3.5355", 1, 2.356194490192345},
        {"a text", "400.5,0.5", 1, 0.75},
        {"an insert", "100.9689,100.2474", 1, 0.25},
        {"a circle has none", "52,50", 0, 0},
    };
    for (const auto& c : cases) {
        clear_out();
        answers({c.at});
        double a = -9;
        EXPECT_EQ(pick_orientation(&a), c.ok) << c.what;
        if (c.ok) {
            EXPECT_NEAR(a, c.angle, 1e-4) << c.what;
        } else {
            // The whole output is compared, so the prompt, the echoed answer and the two message
            // lines must be all that is printed.
            EXPECT_EQ(out(), "\nSelect entity: " + std::string(c.at) +
                                 "\nEntity selected has no determinable orientation."
                                 "\nMust be a LINE, ARC, POLYLINE, TEXT, or INSERT entity.");
        }
    }
}

TEST_F(Pick, OrientationOfAPolylineSegment) {
    // The segment runs from (10,20) to (10,30) with its midpoint at (10,25). A pick below 25 would
    // be nearer the lower end and turn the direction round.
    answers({"10,27"});
    double a = 0;
    ASSERT_EQ(pick_orientation(&a), 1);
    // From the segment's midpoint to the nearer end point: up the second segment.
    EXPECT_NEAR(a, 1.5707963267948966, 1e-9);
}

TEST_F(Pick, OrientationOfAWallFollowsItsBaseline) {
    // Extended data is accepted only for registered applications, so both names are registered
    // before the entities that carry them are made.
    ASSERT_EQ(ads_regapp("_NRV_PLANX"), RTNORM);
    ASSERT_EQ(ads_regapp(wall_baseline_app), RTNORM);
    ObjId base = make({{0, str("LINE")}, {10, Point3{0, 100, 0}}, {11, Point3{0, 200, 0}},
                       {-3, std::monostate{}}, {1001, str(wall_baseline_app)}, {1070, S(12000)}, {1000, str("BASELINE")}});
    ASSERT_NE(base, 0u);
    ads_name base_name;
    name_of(base, base_name);
    std::string handle;
    // The wall refers to its baseline by handle in group 1005, so the baseline has to exist first.
    ASSERT_EQ(ent_handle(base_name, handle), 1);
    // A wall polyline drawn diagonally, pointing at its baseline.
    make({{0, str("POLYLINE")}, {66, S(1)}, {10, Point3{0, 0, 0}}, {70, S(0)}, {-3, std::monostate{}},
          {1001, str("_NRV_PLANX")}, {1070, S(12000)}, {1000, str("WALL")}, {1070, S(13000)}, {1005, handle}});
    make({{0, str("VERTEX")}, {10, Point3{600, 0, 0}}});
    make({{0, str("VERTEX")}, {10, Point3{610, 10, 0}}});
    ObjId wall = make({{0, str("SEQEND")}});
    ads_name wall_name, found;
    name_of(wall, wall_name);
    ASSERT_EQ(wall_get_baseline(wall_name, found), 1);
    EXPECT_EQ(id_of(found), base);
    // Given the baseline itself, the function returns that same entity. An entity without the
    // tags, as the plain line below, gives 0.
    ASSERT_EQ(wall_get_baseline(base_name, found), 1);
    EXPECT_EQ(id_of(found), base);
    ads_name other;
    name_of(ids["line"], other);
    EXPECT_EQ(wall_get_baseline(other, found), 0);

    // The point is on the wall's diagonal segment, whose own direction is 45 degrees (0.785). The
    // expected 1.5708 can only come from the vertical baseline.
    answers({"605,5"});
    double a = 0;
    ASSERT_EQ(pick_orientation(&a), 1);
    EXPECT_NEAR(a, 1.5707963267948966, 1e-9);
}

TEST_F(Pick, SetCountAndEmptyNames) {
    ads_name ss, none_name = {0, 0};
    ASSERT_EQ(ss_new(ss), 1);
    EXPECT_EQ(SS_count, 1);
    // An empty name holds no set, so freeing it must leave the count alone.
    ss_free(none_name);
    EXPECT_EQ(SS_count, 1);
    ss_free(ss);
    EXPECT_EQ(SS_count, 0);
    // A set the host no longer has: reported, the count stays.
    ss_free(ss);
    EXPECT_EQ(SS_count, 0);
    EXPECT_THAT(out(), HasSubstr("\nADS ERROR: "));
    // Starts at 5 so that the 0 written for a set that is gone can be seen.
    int32_t n = 5;
    ss_length(ss, &n);
    EXPECT_EQ(n, 0);
}

TEST_F(Pick, SelectionsCountAndRefuse) {
    settings().spy = 1;
    ads_name ss;
    int none = -1;
    const rb_ptr owned_filter{ads_buildlist(RTDXF0, "LINE", 0)};
    resbuf* filter = owned_filter.get();
    ASSERT_EQ(ss_get("_X", nullptr, nullptr, filter, ss, 0, &none), 1);
    EXPECT_EQ(SS_count, 1);
    EXPECT_THAT(out(), HasSubstr("\nSPY: Filtering in effect ...\n(0 . \"LINE\")"));
    EXPECT_THAT(out(), HasSubstr("\nSPY: SS_count++ (1) "));
    int32_t n = 0;
    ss_length(ss, &n);
    // The lines inside the block definitions are not selected, which leaves the one drawn by
    // SetUp.
    EXPECT_EQ(n, 1);
    ss_free(ss);
    EXPECT_THAT(out(), HasSubstr("\nSPY: SS_count-- (0) "));
    settings().spy = 0;
    const rb_ptr owned_nothing{ads_buildlist(RTDXF0, "SPLINE", 0)};
    resbuf* nothing = owned_nothing.get();
    clear_out();
    // The same empty result is a failure with a message when none is not allowed, and a success
    // with none set to 1 when it is. Neither call leaves a set to free, so the count ends at 0.
    EXPECT_EQ(ss_get("_X", nullptr, nullptr, nothing, ss, 0, &none), 0);
    EXPECT_THAT(out(), HasSubstr("\nNo entities were selected."));
    EXPECT_EQ(ss_get("_X", nullptr, nullptr, nothing, ss, 1, &none), 1);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(SS_count, 0);
}

TEST_F(Pick, GroupingByExtrusion) {
    make({{0, str("CIRCLE")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {210, Point3{1, 0, 0}}});
    // This normal is off the X axis by only 0.000001 and must still join the group of the circle
    // before it.
    make({{0, str("CIRCLE")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {210, Point3{1, 0, 0.000001}}});
    ads_name ss;
    ASSERT_EQ(ss_get("_X", nullptr, nullptr, nullptr, ss, 0, nullptr), 1);
    int32_t all = 0;
    ss_length(ss, &all);
    {
        std::vector<ss_group> groups = ss_group_by_normal(ss);
        ASSERT_EQ(groups.size(), 2u);
        // The selection itself and one set for each of the two groups.
        EXPECT_EQ(SS_count, 3);
        // The newest group first: the X direction, with both tilted circles.
        EXPECT_EQ(groups[0].normal[X], 1);
        int32_t n = 0;
        ss_length(groups[0].ss, &n);
        EXPECT_EQ(n, 2);
        ss_length(groups[1].ss, &n);
        // The remaining entities have the default Z normal and share the other group.
        EXPECT_EQ(n, all - 2);
    }
    EXPECT_EQ(SS_count, 1) << "the groups free their sets";
    ss_free(ss);
    EXPECT_EQ(SS_count, 0);
}

TEST_F(Pick, EraseASet) {
    ads_name ss;
    const rb_ptr filter{ads_buildlist(RTDXF0, "CIRCLE", 0)};
    ASSERT_EQ(ss_get("_X", nullptr, nullptr, filter.get(), ss, 0, nullptr), 1);
    // Erasing removes the entities but not the set, which still has to be freed.
    EXPECT_EQ(ss_erase(ss), 1);
    ss_free(ss);
    // With none allowed the result is 1 even when nothing is found. The count of 0 after it is
    // what proves the circle is gone.
    EXPECT_EQ(ss_get("_X", nullptr, nullptr, filter.get(), ss, 1, nullptr), 1);
    EXPECT_EQ(SS_count, 0);
}

TEST_F(Pick, OsnapPutsTheApertureBack) {
    host::sv_set_int("aperture", 10);
    // The two sizes differ, so an aperture left at the pickbox size would fail the check below.
    host::sv_set_int("pickbox", 4);
    // One unit short of the line's end at (10,0), which the end point snap has to reach.
    ads_point at = {9, 0, 0}, out_pt;
    ASSERT_EQ(osnap_point(at, "_END", out_pt), 1);
    EXPECT_NEAR(out_pt[X], 10, 1e-9);
    EXPECT_EQ(host::sv_get_int("aperture"), 10);
    EXPECT_EQ(var_stack.get(), nullptr);
}

TEST_F(Pick, OwnerOfSubEntities) {
    ads_name sub, owner;
    name_of(ent(ids["pline"]).subs.at(1), sub);
    ASSERT_EQ(ent_owner(sub, owner), 1);
    EXPECT_EQ(id_of(owner), ids["pline"]);
    name_of(ids["attrib"], sub);
    ASSERT_EQ(ent_owner(sub, owner), 1);
    EXPECT_EQ(id_of(owner), ids["tag"]);
    name_of(ids["arc"], sub);  // the newest entity: nothing follows
    EXPECT_EQ(ent_owner(sub, owner), 0);
    // A null chain has no last name to give, so the result is 0.
    EXPECT_EQ(rb_last_ename(nullptr, owner), 0);
}

}  // namespace
