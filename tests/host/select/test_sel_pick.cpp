#include "host/db/db_resbuf.h"
#include "select_fixture.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

using namespace planx;
using namespace planx::select;
using namespace planx::select::testing;

namespace {

class PickTest : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        // A line inside INNER, inserted into OUTER at (10, 0), OUTER inserted at (100, 100) twice
        // as large: the line runs from (120, 100) to (122, 100).
        block("INNER", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
        block("OUTER", {{{0, str("INSERT")}, {2, str("INNER")}, {10, Point3{10, 0, 0}}}});
        ids["outer"] = insert("OUTER", {100, 100, 0}, 2);
        ids["pline"] = polyline({{0, 10, 0}, {5, 10, 0}, {5, 15, 0}});
        // An insert with one attribute "AB", one unit high, at (50, 0).
        block("TAG",
              {{{0, str("LINE")}, {10, Point3{0, -5, 0}}, {11, Point3{1, -5, 0}}},
               {{0, str("ATTDEF")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {1, str("")}, {3, str("Tag?")}, {2, str("T")}}},
              {0, 0, 0}, 2);
        make({{0, str("INSERT")}, {66, S(1)}, {2, str("TAG")}, {10, Point3{50, 0, 0}}});
        make({{0, str("ATTRIB")}, {10, Point3{50, 0, 0}}, {40, 1.0}, {1, str("AB")}, {2, str("T")}});
        ids["tag"] = make({{0, str("SEQEND")}});
        ids["attrib"] = ent(ids["tag"]).subs.at(0);
        // A polyface mesh of one square face whose edge from corner 4 back to 1 is hidden.
        make({{0, str("POLYLINE")}, {66, S(1)}, {70, S(64)}, {71, S(4)}, {72, S(1)}});
        for (Point3 p : {Point3{0, 30, 0}, Point3{4, 30, 0}, Point3{4, 34, 0}, Point3{0, 34, 0}})
            make({{0, str("VERTEX")}, {10, p}, {70, S(192)}});
        make({{0, str("VERTEX")}, {10, Point3{0, 0, 0}}, {70, S(128)}, {71, S(1)}, {72, S(2)}, {73, S(3)}, {74, S(-4)}});
        ids["pface"] = make({{0, str("SEQEND")}});
        // A 3D face whose fourth edge is hidden.
        ids["face"] = make({{0, str("3DFACE")}, {10, Point3{20, 30, 0}}, {11, Point3{24, 30, 0}},
                            {12, Point3{24, 34, 0}}, {13, Point3{20, 34, 0}}, {70, S(8)}});
        // A dimension drawn by its block.
        block("*D", {{{0, str("LINE")}, {10, Point3{60, 0, 0}}, {11, Point3{64, 0, 0}}}}, {0, 0, 0}, 1);
        ids["dim"] = make({{0, str("DIMENSION")}, {2, str("*D1")}, {10, Point3{64, 0, 0}}, {13, Point3{60, -1, 0}},
                           {14, Point3{64, -1, 0}}});
    }

    // The block member of a definition by its position.
    ObjId member(const char* block, std::size_t i) { return d().find_entry("BLOCK", block)->block->members().at(i); }
    // The sub-entities of a complex entity.
    ObjId sub(ObjId owner, std::size_t i) { return ent(owner).subs.at(i); }

    std::map<std::string, ObjId> ids;
};

std::vector<ObjId> chain_ids(const db::Drawing& d, resbuf* chain) {
    std::vector<ObjId> out;
    for (resbuf* rb = chain; rb; rb = rb->rbnext) {
        EXPECT_EQ(rb->restype, RTENAME);
        out.push_back(db::name_id(d, rb->resval.rlname));
    }
    return out;
}

}  // namespace

TEST_F(PickTest, NestedPicksNameTheInnermostEntity) {
    ObjId inner_insert = member("OUTER", 0);
    struct Case {
        const char* what;
        std::string line;
        ObjId entity;
        std::vector<ObjId> chain;
    } cases[] = {
        {"a line inside a nested insert", "121,100", member("INNER", 0), {inner_insert, ids["outer"]}},
        {"the first vertex's segment", "2.5,10", sub(ids["pline"], 0), {}},
        {"the second vertex's segment", "5,12", sub(ids["pline"], 1), {}},
        {"an attribute", "51,0.5", ids["attrib"], {}},
        {"the insert's own geometry", "50.5,-5", member("TAG", 0), {ids["tag"]}},
        {"a face record of a polyface mesh", "2,30", sub(ids["pface"], 4), {}},
        {"a visible edge of a 3D face", "22,30", ids["face"], {}},
        {"a line of a dimension", "62,0", member("*D1", 0), {ids["dim"]}},
    };
    for (const auto& c : cases) {
        answers({c.line});
        ads_name e;
        ads_point p;
        ads_matrix m;
        resbuf* chain = nullptr;
        ASSERT_EQ(ads_nentselp("\nPick: ", e, p, 0, m, &chain), RTNORM) << c.what;
        const db::ResbufPtr chain_owner(chain);
        EXPECT_EQ(id_of(e), c.entity) << c.what;
        EXPECT_EQ(chain_ids(d(), chain), c.chain) << c.what;
    }
}

TEST_F(PickTest, NestedPickGivesTheBlockMatrix) {
    answers({"121,100"});
    ads_name e;
    ads_point p;
    ads_matrix m;
    resbuf* chain = nullptr;
    ASSERT_EQ(ads_nentselp(nullptr, e, p, 0, m, &chain), RTNORM);
    const db::ResbufPtr chain_owner(chain);
    Mat4 t = Mat4::from_ads(m);
    expect_near(sel_apply_point(t, {0, 0, 0}), {120, 100, 0});
    expect_near(sel_apply_point(t, {1, 0, 0}), {122, 100, 0});
    EXPECT_EQ(t.m[3][3], 1);
    expect_near({p[0], p[1], p[2]}, {121, 100, 0});
    // At the top the matrix is the identity.
    answers({"51,0.5"});
    ASSERT_EQ(ads_nentselp(nullptr, e, p, 0, m, nullptr), RTNORM);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(m[i][j], i == j ? 1.0 : 0.0);
}

TEST_F(PickTest, HiddenEdgesAreNotPicked) {
    for (const char* at : {"0,32", "20,32"}) {  // the polyface's and the 3D face's hidden edge
        answers({at});
        ads_name e;
        ads_point p;
        EXPECT_EQ(ads_nentselp(nullptr, e, p, 0, nullptr, nullptr), RTERROR) << at;
        EXPECT_EQ(host::get_errno(), 7) << at;
    }
}

TEST_F(PickTest, PickAtAGivenPointAsksNothing) {
    answers({"999,999"});
    ads_name e;
    ads_point p = {121, 100, 0};
    resbuf* chain = nullptr;
    ASSERT_EQ(ads_nentselp("\nPick: ", e, p, 1, nullptr, &chain), RTNORM);
    const db::ResbufPtr chain_owner(chain);
    EXPECT_EQ(id_of(e), member("INNER", 0));
    EXPECT_EQ(chain_ids(d(), chain).size(), 2u);
    EXPECT_EQ(out().find("Pick: "), std::string::npos);
    EXPECT_EQ(host::input::source().next(), std::optional<std::string>("999,999"));
    ads_point miss = {500, 500, 0};
    EXPECT_EQ(ads_nentselp(nullptr, e, miss, 1, nullptr, &chain), RTERROR);
    EXPECT_EQ(host::get_errno(), 7);
    EXPECT_EQ(chain, nullptr);
}

TEST_F(PickTest, EntselAnswers) {
    struct Case {
        std::vector<std::string> lines;
        int rc;
        ObjId entity;
        int errno_;
    } cases[] = {
        {{"121,100"}, RTNORM, ids["outer"], 0},  // the entity of the drawing, not the block member
        {{"5,12"}, RTNORM, ids["pline"], 0},
        {{"51,0.5"}, RTNORM, ids["tag"], 0},
        {{"121.3,100.04"}, RTNORM, ids["outer"], 0},  // within the pick box
        {{"121.3,100.1"}, RTERROR, 0, 7},              // just outside it
        {{"300,300"}, RTERROR, 0, 7},
        {{""}, RTERROR, 0, 52},
        {{"^C"}, RTCAN, 0, 0},
        {{}, RTCAN, 0, 0},
        {{"frob", "2.5,10"}, RTNORM, ids["pline"], 0},  // asked again
        {{"(ent " + std::to_string(ids["face"]) + ")"}, RTNORM, ids["face"], 0},
        {{"(pt 2.5 10)"}, RTNORM, ids["pline"], 0},
    };
    for (const auto& c : cases) {
        answers(c.lines);
        host::set_errno(0);
        ads_name e;
        ads_point p;
        std::string what = c.lines.empty() ? "(end)" : c.lines[0];
        EXPECT_EQ(ads_entsel("\nSelect object: ", e, p), c.rc) << what;
        if (c.rc == RTNORM) {
            EXPECT_EQ(id_of(e), c.entity) << what;
        }
        EXPECT_EQ(host::get_errno(), c.errno_) << what;
    }
    EXPECT_NE(out().find("Select object: frob\n*Invalid selection*\nSelect object: 2.5,10"), std::string::npos)
        << out();
}

// Traced (or at an interactive console), a pick prompt first lists what was drawn since the last
// line of input, each with a point that picks it alone: four trial swings of a door, a quarter
// arc of radius 3 with its leaf, mirrored about one point, are told apart by points on their arcs
// (the leaves of two swings lie on one line, the arcs' ends meet). What was drawn before that line is not listed, nor
// is anything at the next pick or without the trace.
TEST_F(PickTest, ATracedPickListsWhatWasDrawnForIt) {
    block("SWING", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{0, 1, 0}}},
                    {{0, str("ARC")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {50, 0.0}, {51, 90.0}}});
    const double signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    auto swings = [&] {
        answers({"10,10"});
        host::input::source().next();  // the line that placed them
        std::vector<ObjId> made;
        for (const auto& s : signs)
            made.push_back(make({{0, str("INSERT")}, {2, str("SWING")}, {10, Point3{10, 10, 0}}, {41, 3 * s[0]},
                                 {42, 3 * s[1]}, {43, 1.0}}));
        return made;
    };
    for (bool traced : {false, true}) {
        SCOPED_TRACE(traced);
        host::transcript().clear();
        host::transcript().set_tracing(traced);
        const std::vector<ObjId> made = swings();
        answers({"^C"});
        ads_name e;
        ads_point p;
        ASSERT_EQ(ads_entsel("\nSelect the door swing: ", e, p), RTCAN);
        const std::string text = out();
        if (!traced) {
            EXPECT_EQ(text.find("Drawn to pick from"), std::string::npos) << text;
            for (ObjId id : made) ads_entdel(name_of(id).data());
            continue;
        }
        const std::string head = "Drawn to pick from (a point on each):\n";
        const std::size_t at = text.find(head);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_LT(at, text.find("Select the door swing: ")) << "listed before the prompt";
        std::istringstream lines(text.substr(at + head.size()));
        std::vector<std::string> points;
        for (std::string line; std::getline(lines, line) && line.rfind("  ", 0) == 0;) {
            const std::string kind = "  INSERT \"SWING\" on layer \"0\": ";
            ASSERT_EQ(line.rfind(kind, 0), 0u) << line;
            points.push_back(line.substr(kind.size()));
        }
        ASSERT_EQ(points.size(), 4u) << text;
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            double x = 0, y = 0;
            ASSERT_EQ(std::sscanf(points[i].c_str(), "%lf,%lf", &x, &y), 2) << points[i];
            // On the swing's own arc (drawn as short segments), inside its own quarter.
            EXPECT_NEAR(std::hypot(x - 10, y - 10), 3, 0.01);
            EXPECT_GT((x - 10) * signs[i][0], 0.5);
            EXPECT_GT((y - 10) * signs[i][1], 0.5);
            // The point picks that swing; nothing new is listed at this prompt.
            host::transcript().clear();
            answers({points[i]});
            ASSERT_EQ(ads_entsel("\nSelect the door swing: ", e, p), RTNORM);
            EXPECT_EQ(id_of(e), made[i]);
            EXPECT_EQ(out().find("Drawn to pick from"), std::string::npos) << out();
        }
        for (ObjId id : made) ads_entdel(name_of(id).data());
    }
    host::transcript().set_tracing(false);
}

TEST_F(PickTest, EntselTakesTheKeywordsOfInitget) {
    answers({"u"});
    initget(0, "Undo eXit");
    ads_name e;
    ads_point p;
    ASSERT_EQ(ads_entsel("\nSelect object or [Undo/eXit]: ", e, p), RTKWORD);
    EXPECT_EQ(host::input::last_keyword(), "Undo");
    // The keywords were for that one prompt.
    answers({"u"});
    EXPECT_NE(ads_entsel(nullptr, e, p), RTKWORD);
    answers({"anything"});
    initget(RSG_OTHER, nullptr);
    ASSERT_EQ(ads_entsel(nullptr, e, p), RTKWORD);
    EXPECT_EQ(host::input::last_keyword(), "anything");
}

TEST_F(PickTest, PointsAreInTheCurrentUcs) {
    host::sv_set_point("ucsorg", {100, 100, 0});
    answers({"21,0"});
    ads_name e;
    ads_point p;
    ASSERT_EQ(ads_entsel(nullptr, e, p), RTNORM);
    EXPECT_EQ(id_of(e), ids["outer"]);
    expect_near({p[0], p[1], p[2]}, {21, 0, 0});  // handed back as given
}

TEST_F(PickTest, BulgedSegmentsArePickedOnTheirArc) {
    ObjId pl = polyline({{0, 50, 0}, {4, 50, 0}}, {1.0});  // the half circle below (2, 50)
    for (const char* miss : {"2,50", "2,52"}) {
        answers({miss});
        ads_name e;
        ads_point p;
        EXPECT_EQ(ads_entsel(nullptr, e, p), RTERROR) << miss;
    }
    answers({"2,48"});
    ads_name e;
    ads_point p;
    ASSERT_EQ(ads_nentselp(nullptr, e, p, 0, nullptr, nullptr), RTNORM);
    EXPECT_EQ(id_of(e), sub(pl, 0));
}
