// The commands that make entities: the answers the application sends, the entities left, and
// the storage conventions (world points for LINE, POINT, 3DFACE; entity-system points for the rest).
#include "cmd_fixture.h"

#include <numbers>

namespace planx::host::cmd::testing {
namespace {

constexpr double kPi = std::numbers::pi;

// Looks up each sub-entity id in the current drawing and keeps the stored order. For a polyline
// that means the vertices first and the SEQEND last, so the tests can index vertices directly and
// expect one element more than there are vertices.
std::vector<const db::Entity*> subs_of(const db::Entity* e) {
    std::vector<const db::Entity*> out;
    for (db::ObjId s : e->subs) out.push_back(drawing().entity(s));
    return out;
}

TEST_F(CmdTest, LineTakesCurrentPropertiesAndCloses) {
    db::ensure_layer(drawing(), "WALLS");
    sv_set_str("clayer", "WALLS");
    sv_set_str("cecolor", "1");
    sv_set_real("thickness", 2.5);
    // Close draws the third side from (4,3) back to the start point and ends the command, so three
    // lines exist and the last one runs from (4,3) to (0,0).
    ASSERT_EQ(send({S("_.LINE"), P(0, 0), P(4, 0), P(4, 3), S("_Close")}), RTNORM);
    EXPECT_FALSE(cmd_active());
    ASSERT_EQ(live_count(), 3u);
    const db::Entity* l = last();
    EXPECT_EQ(db::group_str(l->groups(), 8), "WALLS");
    EXPECT_EQ(db::group_int(l->groups(), 62), 1);
    EXPECT_DOUBLE_EQ(db::group_real(l->groups(), 39), 2.5);
    expect_point(db::group_point(l->groups(), 10), {4, 3, 0});
    expect_point(db::group_point(l->groups(), 11), {0, 0, 0});
}

TEST_F(CmdTest, LineDirectDistanceFollowsTheLastSegment) {
    // A bare number is a distance along the direction of the segment before it. That segment goes
    // straight up from (1,1) to (1,3), so 2 more units end at (1,5).
    ASSERT_EQ(send({S("_.LINE"), P(1, 1), P(1, 3), R(2), kEnter}), RTNORM);
    expect_point(db::group_point(last()->groups(), 11), {1, 5, 0});
}

TEST_F(CmdTest, LineContinuesFromTheLastLine) {
    ASSERT_EQ(send({S("_.LINE"), P(0, 0), P(2, 0), kEnter}), RTNORM);
    // Enter at the first prompt takes the end of the last line, (2,0), as the new start point.
    ASSERT_EQ(send({S("_.LINE"), kEnter, P(2, 2), kEnter}), RTNORM);
    expect_point(db::group_point(last()->groups(), 10), {2, 0, 0});
}

TEST_F(CmdTest, LineUndoTakesBackTheLastSegment) {
    // Undo removes the segment (2,0)-(2,2) and steps the current point back to (2,0), so the next
    // answer draws (2,0)-(5,0). Without the step back it would start at (2,2).
    ASSERT_EQ(send({S("_.LINE"), P(0, 0), P(2, 0), P(2, 2), S("_Undo"), P(5, 0), kEnter}), RTNORM);
    EXPECT_EQ(live_count(), 2u);
    expect_point(db::group_point(last()->groups(), 10), {2, 0, 0});
    expect_point(db::group_point(last()->groups(), 11), {5, 0, 0});
}

TEST_F(CmdTest, LineInARotatedUcsStoresWorldPoints) {
    // Turned by 90 degrees about Z, the UCS has its X axis along world Y. The answer (1,0) is
    // therefore stored as world (0,1).
    ASSERT_EQ(send({S("_.UCS"), S("_Z"), R(90)}), RTNORM);
    ASSERT_EQ(send({S("_.LINE"), P(0, 0), P(1, 0), kEnter}), RTNORM);
    expect_point(db::group_point(last()->groups(), 11), {0, 1, 0});
}

TEST_F(CmdTest, PlineWithWidthArcAndClose) {
    // Enter at the ending width accepts the starting width, which is why groups 40 and 41 of the
    // first vertex are both 0.5. Close then returns from (0,4) to the start without adding a fifth
    // vertex.
    ASSERT_EQ(send({S("_.PLINE"), P(0, 0), S("_Width"), R(0.5), kEnter, P(4, 0), S("_Arc"), P(4, 4), S("_Line"),
                    P(0, 4), S("_Close")}),
              RTNORM);
    const db::Entity* pl = last();
    ASSERT_EQ(pl->type, "POLYLINE");
    // Bit 1 of group 70 marks the polyline as closed.
    EXPECT_EQ(db::group_int(pl->groups(), 70), 1);
    auto v = subs_of(pl);
    ASSERT_EQ(v.size(), 5u);  // four vertices and the SEQEND
    EXPECT_EQ(v[4]->type, "SEQEND");
    EXPECT_DOUBLE_EQ(db::group_real(v[0]->groups(), 40), 0.5);
    EXPECT_DOUBLE_EQ(db::group_real(v[0]->groups(), 41), 0.5);
    // The arc leaves (4,0) going east and ends at (4,4): a half circle turning left.
    EXPECT_NEAR(db::group_real(v[1]->groups(), 42), 1.0, 1e-12);
    // Group 42 is the bulge, the tangent of a quarter of the arc's angle: 180 degrees gives
    // tan(45) = 1. It sits on the vertex where the segment starts, so the arc is on v[1] at (4,0),
    // and the return to straight segments shows on v[2] at (4,4).
    EXPECT_DOUBLE_EQ(db::group_real(v[2]->groups(), 42), 0.0);
    expect_point(db::group_point(v[3]->groups(), 10), {0, 4, 0});
}

TEST_F(CmdTest, PlineUndoAndTooFewVertices) {
    // Undo takes back the one segment and leaves a lone start point. Ending there is not an error,
    // but no entity is made.
    ASSERT_EQ(send({S("_.PLINE"), P(0, 0), P(1, 0), S("_Undo"), kEnter}), RTNORM);
    EXPECT_EQ(live_count(), 0u);
    // Two different widths make a tapered segment: group 40 holds the width at its start, group 41
    // the width at its end.
    ASSERT_EQ(send({S("_.PLINE"), P(0, 0), S("_Width"), R(0.1), R(0.2), P(3, 0), kEnter}), RTNORM);
    auto v = subs_of(last());
    EXPECT_DOUBLE_EQ(db::group_real(v[0]->groups(), 40), 0.1);
    EXPECT_DOUBLE_EQ(db::group_real(v[0]->groups(), 41), 0.2);
}

// PLINE keeps the segments given when it is ended by an empty call or cancelled: the way the
// drawing aids end it after sending points one call at a time.
TEST_F(CmdTest, PlineKeepsItsSegmentsWhenCancelled) {
    struct Case {
        const char* what;
        std::vector<std::vector<A>> calls;  // an empty call ends the command
        std::vector<std::string> script;
        // Left empty when the row expects no entity at all.
        std::vector<Point3> vertices;
    } cases[] = {
        {"an empty call", {{S("_.PLINE"), P(0, 0), P(5, 0), P(5, 5)}, {}}, {}, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}},
        {"points one call at a time, Undo among them",
         {{S("_.PLINE"), P(0, 0)}, {P(10, 0)}, {P(10, 5)}, {S("_Undo")}, {P(20, 0)}, {}},
         {},
         {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}},
        {"a cancel at a pause", {{S("_.PLINE"), P(0, 0), P(3, 0), kPause}}, {"^C"}, {{0, 0, 0}, {3, 0, 0}}},
        {"nothing but a start point", {{S("_.PLINE"), P(0, 0)}, {}}, {}, {}},
    };
    for (const Case& k : cases) {
        // A fresh drawing for every row keeps the entity counts, and the U at the end, limited to
        // that row's polyline.
        set_drawing(db::Drawing::new_drawing());
        // The script has to be in place before the calls, because the pause in the third row takes
        // its "^C" from there.
        script(k.script);
        for (const auto& call : k.calls) {
            if (call.empty()) ads_command(RTNONE);
            else send(call);
        }
        EXPECT_FALSE(cmd_active()) << k.what;
        // With a start point alone there is no polyline to examine and no step of its own for U to
        // take back, so the row ends here.
        if (k.vertices.empty()) {
            EXPECT_EQ(live_count(), 0u) << k.what;
            continue;
        }
        ASSERT_EQ(live_count(), 1u) << k.what;
        const db::Entity* pl = last();
        ASSERT_EQ(pl->type, "POLYLINE") << k.what;
        auto v = subs_of(pl);
        // One more than the vertices, for the SEQEND.
        ASSERT_EQ(v.size(), k.vertices.size() + 1) << k.what;
        for (std::size_t i = 0; i < k.vertices.size(); ++i) expect_point(db::group_point(v[i]->groups(), 10), k.vertices[i]);
        // The polyline kept is the command's own step.
        ASSERT_EQ(send({S("_.U")}), RTNORM);
        // One U removes the whole polyline, however many calls supplied its points.
        EXPECT_EQ(live_count(), 0u) << k.what;
    }
}

// A typed angle "<<a" is decimal degrees counter-clockwise from east whatever the angle units,
// base and direction; "<a" is an angle in the current units.
TEST_F(CmdTest, TypedAnglesAtTheRotationPrompt) {
    // Group 50 is expected in radians, counter-clockwise from east, whatever was typed. "<<45"
    // gives pi/4 even with a base of pi/2 and the direction reversed. "<100" under aunits 2 is 100
    // grads, a quarter turn, and "<0.5" under aunits 3 is already in radians. The plain "30" is
    // read in the current units, degrees in that row.
    struct Case {
        int aunits;
        double angbase;
        int angdir;
        const char* typed;
        double radians;
    } cases[] = {
        {0, 0, 0, "<<45", kPi / 4},      {3, 0, 0, "<<45", kPi / 4},    {0, kPi / 2, 1, "<<45", kPi / 4},
        {2, 0, 0, "<<90", kPi / 2},      {1, 0, 0, "<<12.5", 12.5 * kPi / 180},
        {3, 0, 0, "<0.5", 0.5},          {2, 0, 0, "<100", kPi / 2},    {0, 0, 0, "30", kPi / 6},
    };
    for (const auto& k : cases) {
        sv_set_int("aunits", k.aunits);
        sv_set_real("angbase", k.angbase);
        sv_set_int("angdir", k.angdir);
        ASSERT_EQ(send({S("_.TEXT"), S("_Ce"), P(0, 0), R(1), S(k.typed), S("X")}), RTNORM) << k.typed << transcript().text();
        EXPECT_NEAR(db::group_real(last()->groups(), 50), k.radians, 1e-12) << k.typed << " in units " << k.aunits;
    }
    // Back to plain degrees from east, so that the refusal below comes from the text "<<x", which
    // holds no number, and not from the settings left by the last row.
    sv_set_int("aunits", 0);
    sv_set_real("angbase", 0);
    sv_set_int("angdir", 0);
    EXPECT_EQ(send({S("_.TEXT"), P(0, 0), R(1), S("<<x"), S("X")}), RTERROR);
}

TEST_F(CmdTest, ArcThroughThreePoints) {
    // The three points lie on the unit circle about the origin, so the arc runs from angle 0 at
    // (1,0) to pi at (-1,0).
    ASSERT_EQ(send({S("_.ARC"), P(1, 0), P(0, 1), P(-1, 0)}), RTNORM);
    const db::Entity* a = last();
    ASSERT_EQ(a->type, "ARC");
    expect_point(db::group_point(a->groups(), 10), {0, 0, 0});
    EXPECT_NEAR(db::group_real(a->groups(), 40), 1.0, 1e-12);
    EXPECT_NEAR(db::group_real(a->groups(), 50), 0.0, 1e-12);
    EXPECT_NEAR(db::group_real(a->groups(), 51), kPi, 1e-12);
}

TEST_F(CmdTest, ArcClockwisePointsGiveTheSameCounterClockwiseArc) {
    // ARC entities run counter-clockwise from group 50 to group 51. Points given clockwise must
    // have their ends swapped: (-1,0) comes first here but becomes the end angle, pi. Stored
    // unswapped, the arc would be the lower half of the circle.
    ASSERT_EQ(send({S("_.ARC"), P(-1, 0), P(0, 1), P(1, 0)}), RTNORM);
    EXPECT_NEAR(db::group_real(last()->groups(), 50), 0.0, 1e-12);
    EXPECT_NEAR(db::group_real(last()->groups(), 51), kPi, 1e-12);
}

TEST_F(CmdTest, ArcContinuesTangentFromTheLastLine) {
    ASSERT_EQ(send({S("_.LINE"), P(0, 0), P(2, 0), kEnter}), RTNORM);
    // Enter at the first prompt starts the arc at the line's end, (2,0), heading east as the line
    // did. The centre must then lie straight above the start, and being equally far from (2,2) it
    // falls at (2,1), with radius 1.
    ASSERT_EQ(send({S("_.ARC"), kEnter, P(2, 2)}), RTNORM);
    expect_point(db::group_point(last()->groups(), 10), {2, 1, 0});
    EXPECT_NEAR(db::group_real(last()->groups(), 40), 1.0, 1e-12);
}

TEST_F(CmdTest, ArcOfCollinearPointsFails) {
    // No circle passes through three points on one straight line, so the command fails and adds
    // nothing.
    EXPECT_EQ(send({S("_.ARC"), P(0, 0), P(1, 0), P(2, 0)}), RTERROR);
    EXPECT_EQ(live_count(), 0u);
}

struct CircleCase {
    const char* name;
    // What follows "_.CIRCLE" at the prompts; the test puts the command name in front.
    std::vector<A> answers;
    Point3 center;
    double radius;
};

class Circles : public CmdTest, public ::testing::WithParamInterface<CircleCase> {};

// A row's centre and radius are worked out from its answers. A diameter of 4 gives radius 2, a
// second point at (0,5) gives its distance from the centre, 5, and the two points of 2P are the
// ends of a diameter, so (0,0) and (4,0) give centre (2,0).
TEST_P(Circles, Make) {
    std::vector<A> a{S("_.CIRCLE")};
    a.insert(a.end(), GetParam().answers.begin(), GetParam().answers.end());
    ASSERT_EQ(send(a), RTNORM);
    ASSERT_EQ(last()->type, "CIRCLE");
    expect_point(db::group_point(last()->groups(), 10), GetParam().center);
    EXPECT_NEAR(db::group_real(last()->groups(), 40), GetParam().radius, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(All, Circles,
                         ::testing::Values(CircleCase{"radius", {P(1, 2), R(3)}, {1, 2, 0}, 3},
                                           CircleCase{"radius text", {S("1,2"), S("3")}, {1, 2, 0}, 3},
                                           CircleCase{"diameter", {P(0, 0), S("_Diameter"), R(4)}, {0, 0, 0}, 2},
                                           CircleCase{"abbreviated", {P(0, 0), S("D"), R(4)}, {0, 0, 0}, 2},
                                           CircleCase{"point on it", {P(0, 0), P(0, 5)}, {0, 0, 0}, 5},
                                           CircleCase{"2P", {S("_2P"), P(0, 0), P(4, 0)}, {2, 0, 0}, 2},
                                           CircleCase{"3P", {S("_3P"), P(1, 0), P(0, 1), P(-1, 0)}, {0, 0, 0}, 1}),
                         [](const auto& info) {
                             // GoogleTest accepts letters, digits and underscores in test names,
                             // so "point on it" becomes "point_on_it". Names must also differ from
                             // one another after this replacement. The cast matters because
                             // isalnum is undefined for negative char values.
                             std::string n = info.param.name;
                             for (auto& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST_F(CmdTest, CircleInATiltedUcsIsStoredInItsEntitySystem) {
    ASSERT_EQ(send({S("_.UCS"), S("_X"), R(90)}), RTNORM);
    ASSERT_EQ(send({S("_.CIRCLE"), P(0, 0), R(1)}), RTNORM);
    // Group 210 is the normal of the entity system. Turning the UCS 90 degrees about X carries its
    // Z axis from (0,0,1) to (0,-1,0), and the circle must take that direction.
    Point3 n = db::group_point(last()->groups(), 210);
    expect_point(n, {0, -1, 0});
}

TEST_F(CmdTest, DoughnutIsAClosedWidePolyline) {
    // The answers are the inner and outer diameters. Radii 1 and 2 give a ring 1 wide with its
    // centre line at radius 1.5, so the vertices lie at x = 5 - 1.5 and 5 + 1.5. Two bulges of 1,
    // each a half circle, close the ring.
    ASSERT_EQ(send({S("_.DOUGHNUT"), R(2), R(4), P(5, 5), kEnter}), RTNORM);
    const db::Entity* pl = last();
    ASSERT_EQ(pl->type, "POLYLINE");
    EXPECT_EQ(db::group_int(pl->groups(), 70), 1);
    auto v = subs_of(pl);
    ASSERT_EQ(v.size(), 3u);
    expect_point(db::group_point(v[0]->groups(), 10), {3.5, 5, 0});
    expect_point(db::group_point(v[1]->groups(), 10), {6.5, 5, 0});
    EXPECT_DOUBLE_EQ(db::group_real(v[0]->groups(), 40), 1.0);
    EXPECT_DOUBLE_EQ(db::group_real(v[1]->groups(), 42), 1.0);
}

TEST_F(CmdTest, PointIsStoredInTheWorld) {
    // With the origin moved to (10,10), the answer (1,1) becomes (11,11) in the world.
    ASSERT_EQ(send({S("_.UCS"), S("_Origin"), P(10, 10)}), RTNORM);
    ASSERT_EQ(send({S("_.POINT"), P(1, 1)}), RTNORM);
    expect_point(db::group_point(last()->groups(), 10), {11, 11, 0});
}

TEST_F(CmdTest, ThreeDFaceChainsFaces) {
    // The first Enter, at the fourth corner, finishes a triangle whose third and fourth corners
    // coincide at (1,1). The next face starts from those corners and asks for two more, which go
    // into groups 12 and 13. The second Enter ends the command.
    ASSERT_EQ(send({S("_.3DFACE"), P(0, 0), P(1, 0), P(1, 1), kEnter, P(2, 2), P(0, 2), kEnter}), RTNORM);
    EXPECT_EQ(live_count(), 2u);
    const db::Entity* f = last();
    expect_point(db::group_point(f->groups(), 10), {1, 1, 0});  // the last two corners of the first face
    expect_point(db::group_point(f->groups(), 12), {2, 2, 0});
    expect_point(db::group_point(f->groups(), 13), {0, 2, 0});
}

TEST_F(CmdTest, ThreeDFaceInvisibleEdge) {
    // "I" given before a corner hides the edge that starts there. Here it is the first edge, bit 1
    // of group 70.
    ASSERT_EQ(send({S("_.3DFACE"), S("I"), P(0, 0), P(1, 0), P(1, 1), P(0, 1), kEnter}), RTNORM);
    EXPECT_EQ(db::group_int(last()->groups(), 70), 1);
}

TEST_F(CmdTest, TextLeftWithHeightRotationAndText) {
    ASSERT_EQ(send({S("_.TEXT"), P(1, 2), R(0.5), R(90), S("Room 101")}), RTNORM);
    const db::Entity* t = last();
    ASSERT_EQ(t->type, "TEXT");
    expect_point(db::group_point(t->groups(), 10), {1, 2, 0});
    EXPECT_DOUBLE_EQ(db::group_real(t->groups(), 40), 0.5);
    EXPECT_NEAR(db::group_real(t->groups(), 50), kPi / 2, 1e-12);
    EXPECT_EQ(db::group_str(t->groups(), 1), "Room 101");
    EXPECT_EQ(db::group_str(t->groups(), 7), "STANDARD");
    // The height answered also becomes the current text size.
    EXPECT_DOUBLE_EQ(sv_get_real("textsize"), 0.5);
}

// Expected values for one justification keyword: h is group 72 and v is group 73. "AB" at height 1
// counts as 2 wide, so centring moves the start 1 to the left and right justification 2. Middle
// lowers it by 0.5 and top by 1, while the bottom rows keep it at y = 10.
struct JustCase {
    const char* keyword;
    int h, v;
    Point3 start;  // first alignment point for "AB" at height 1 at (10,10), rotation 0
};

class Justified : public CmdTest, public ::testing::WithParamInterface<JustCase> {};

TEST_P(Justified, ThroughJustAndDirect) {
    // The keyword must work both after Just and directly at the start point prompt, with the same
    // result.
    for (bool direct : {false, true}) {
        std::vector<A> a{S("_.TEXT")};
        if (!direct) a.push_back(S("_Just"));
        a.insert(a.end(), {S(GetParam().keyword), P(10, 10), R(1), R(0), S("AB")});
        ASSERT_EQ(send(a), RTNORM) << GetParam().keyword;
        const db::Entity* t = last();
        EXPECT_EQ(db::group_int(t->groups(), 72), GetParam().h);
        EXPECT_EQ(db::group_int(t->groups(), 73), GetParam().v);
        // Group 11 keeps the point answered, and group 10 is the start computed from it. For MC
        // that is (10 - 2/2, 10 - 1/2) = (9, 9.5).
        expect_point(db::group_point(t->groups(), 11), {10, 10, 0});
        expect_point(db::group_point(t->groups(), 10), GetParam().start);
    }
}

INSTANTIATE_TEST_SUITE_P(All, Justified,
                         ::testing::Values(JustCase{"_Center", 1, 0, {9, 10, 0}}, JustCase{"_Ce", 1, 0, {9, 10, 0}},
                                           JustCase{"Middle", 4, 0, {9, 9.5, 0}}, JustCase{"_Right", 2, 0, {8, 10, 0}},
                                           JustCase{"_TL", 0, 3, {10, 9, 0}}, JustCase{"MC", 1, 2, {9, 9.5, 0}},
                                           JustCase{"_BR", 2, 1, {8, 10, 0}},
                                           // The long names of the two-letter justifications.
                                           JustCase{"TCenter", 1, 3, {9, 9, 0}}, JustCase{"_BLeft", 0, 1, {10, 10, 0}},
                                           JustCase{"mright", 2, 2, {8, 9.5, 0}}, JustCase{"_TLe", 0, 3, {10, 9, 0}}),
                         [](const auto& info) {
                             std::string n = info.param.keyword;
                             for (auto& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             // The index keeps test names distinct even if two keywords turn into
                             // the same text.
                             return n + "_" + std::to_string(info.index);
                         });

TEST_F(CmdTest, TextJustifyLeftIsThePlainStartPoint) {
    ASSERT_EQ(send({S("_.TEXT"), S("_Just"), S("_Left"), P(3, 4), R(1), R(0), S("L")}), RTNORM);
    expect_point(db::group_point(last()->groups(), 10), {3, 4, 0});
    EXPECT_EQ(db::group_int(last()->groups(), 72), 0);
    EXPECT_EQ(db::group_int(last()->groups(), 73), 0);
}

TEST_F(CmdTest, TextFitAndAlignTakeTwoPoints) {
    // Aligned asks for neither height nor rotation, as both follow from the two points. Four
    // characters over a length of 4 give a height of 1.
    ASSERT_EQ(send({S("_.TEXT"), S("_Just"), S("_Aligned"), P(0, 0), P(4, 0), S("ABCD")}), RTNORM);
    EXPECT_DOUBLE_EQ(db::group_real(last()->groups(), 40), 1.0);
    EXPECT_EQ(db::group_int(last()->groups(), 72), 3);
    // Fit does ask for a height and stretches the width instead. "ABCD" at height 1 is 4 wide, so
    // a length of 8 needs a width factor of 2 in group 41.
    ASSERT_EQ(send({S("_.TEXT"), S("_Fit"), P(0, 0), P(8, 0), R(1), S("ABCD")}), RTNORM);
    EXPECT_DOUBLE_EQ(db::group_real(last()->groups(), 41), 2.0);
}

TEST_F(CmdTest, TextOfAFixedHeightStyleSkipsTheHeight) {
    db::GroupList style{{0, std::string("STYLE")}, {2, std::string("FIXED")}, {70, std::int16_t{0}}, {40, 2.0},
                        {41, 1.0}, {50, 0.0}, {71, std::int16_t{0}}, {42, 0.2}, {3, std::string("txt")}};
    auto* e = drawing().find_entry("STYLE", "STANDARD");
    ASSERT_NE(e, nullptr);
    // A second style with a fixed height, made like the STANDARD one.
    auto n = std::make_unique<db::TableEntry>();
    n->type = "STYLE";
    n->name = "FIXED";
    // Copying the STANDARD groups supplies the values a style needs; the height in group 40 is
    // then replaced by 2, which makes it fixed.
    n->groups() = e->groups();
    db::set_group(n->groups(), {40, 2.0});
    db::ObjId id = drawing().add(std::move(n));
    drawing().place(id);
    // The height prompt is skipped for this style, so R(45) answers the rotation. If the prompt
    // appeared, 45 would be taken as the height. The style is found although it is typed in lower
    // case.
    ASSERT_EQ(send({S("_.TEXT"), S("_Style"), S("fixed"), P(0, 0), R(45), S("Hi")}), RTNORM);
    EXPECT_DOUBLE_EQ(db::group_real(last()->groups(), 40), 2.0);
    EXPECT_NEAR(db::group_real(last()->groups(), 50), kPi / 4, 1e-12);
    EXPECT_EQ(db::group_str(last()->groups(), 7), "FIXED");
    EXPECT_EQ(send({S("_.TEXT"), S("_Style"), S("nosuch")}), RTERROR);
}

TEST_F(CmdTest, DtextWritesLinesBelowEachOther) {
    // Each line becomes a TEXT entity of its own, 5/3 of the height below the one before: 3 * 5/3
    // = 5, so "two" starts at y = 10 - 5. Enter on an empty line ends the command.
    ASSERT_EQ(send({S("_.DTEXT"), P(0, 10), R(3), R(0), S("one"), S("two"), kEnter}), RTNORM);
    EXPECT_EQ(live_count(), 2u);
    expect_point(db::group_point(last()->groups(), 10), {0, 5, 0});
}

TEST_F(CmdTest, EmptyTextMakesNothing) {
    // An empty string ends the command normally, without leaving an invisible entity behind.
    ASSERT_EQ(send({S("_.TEXT"), P(0, 0), R(1), R(0), kEnter}), RTNORM);
    EXPECT_EQ(live_count(), 0u);
}

}  // namespace
}  // namespace planx::host::cmd::testing
