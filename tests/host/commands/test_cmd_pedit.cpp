// PEDIT with the answer sequences the drafting and generator tools send: lines and arcs turned
// into polylines, joins in every order and direction, widths, closing, fitting and splining; the
// polyline joined keeps its name and handle and is the last entity; refusals change nothing; U
// takes each command back whole. Lengths are worked out from the pieces, not from the host.
#include "cmd_fixture.h"
#include "host/db/db_records.h"
#include "support/dxf_out.h"

#include <algorithm>
#include <functional>
#include <numbers>

namespace planx::host::cmd::testing {
namespace {

// Drives PEDIT over entities made directly with entmake or pline and reads the result back as
// plain vertex lists, whose lengths are summed here. A typical test builds the pieces, takes the
// drawing's text as a snapshot, sends the answers, checks the polyline left and sends U to compare
// with the snapshot. The pieces have to exist before the snapshot and before every_entity is
// called, since both see the drawing as it is at that moment. A table of rows runs the same check
// over many answer sequences.
constexpr double kPi = std::numbers::pi;
using G = db::GroupList;
using S16 = std::int16_t;

// Follows the polyline's own list of parts, so the order is that of the path. Erased parts and the
// closing SEQEND are passed over. The fields of Vx are filled as x, y, bulge, start width and end
// width, the order used in the literals throughout these tests.
std::vector<Vx> vertices_of(const db::Entity& pl) {
    std::vector<Vx> out;
    for (db::ObjId s : pl.subs) {
        const db::Entity* v = drawing().entity(s);
        if (v == nullptr || v->erased || v->type != "VERTEX") continue;
        Point3 p = db::group_point(v->groups(), 10);
        out.push_back({p[0], p[1], db::group_real(v->groups(), 42), db::group_real(v->groups(), 40),
                       db::group_real(v->groups(), 41)});
    }
    return out;
}

// A segment of chord c and bulge b is an arc of included angle 4 atan(b): its length is
// c * angle / (2 sin(angle / 2)).
double segment_length(const Vx& a, const Vx& b) {
    double c = std::hypot(b.x - a.x, b.y - a.y);
    // A straight segment has to leave here, because its angle is 0 and the formula below would
    // divide 0 by 0. For a bulge of 1 on a chord of 10 the angle is pi and the length 10 * pi / 2
    // = 5 pi; the sign of the bulge tells the side and does not change the length.
    if (a.bulge == 0) return c;
    double angle = 4 * std::atan(std::abs(a.bulge));
    return c * angle / (2 * std::sin(angle / 2));
}

// Bulges belong to the vertex a segment starts from, so the closing segment takes that of the last
// vertex. Writing i + 1 < size keeps an empty list from wrapping round, and a lone vertex has no
// closing segment.
double length_of(const std::vector<Vx>& v, bool closed) {
    double sum = 0;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) sum += segment_length(v[i], v[i + 1]);
    if (closed && v.size() > 1) sum += segment_length(v.back(), v.front());
    return sum;
}

A line(double x0, double y0, double x1, double y1) {
    return entmake({{0, std::string("LINE")}, {10, Point3{x0, y0, 0}}, {11, Point3{x1, y1, 0}}});
}
// Counter-clockwise from `from` to `to` (degrees).
A arc(double cx, double cy, double r, double from, double to) {
    return entmake({{0, std::string("ARC")}, {10, Point3{cx, cy, 0}}, {40, r}, {50, from * kPi / 180}, {51, to * kPi / 180}});
}
// The set is fixed when this is called, not when PEDIT reads it. It therefore takes in the entity
// picked for editing as well, and in the tests that use it that entity must not be joined to
// itself or counted twice.
A every_entity() {
    ads_name ss;
    EXPECT_EQ(ads_ssget("_X", nullptr, nullptr, nullptr, ss), RTNORM);
    return PICKS(ss);
}

class PeditTest : public CmdTest {
protected:
    // The last vertex is compared by position alone, since on an open polyline its bulge and
    // widths describe no segment. The size check leaves this helper at once, so the indexing below
    // it stays in range, but the calling test carries on.
    void expect_vertices(const std::vector<Vx>& got, const std::vector<Vx>& want, const std::string& what) {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " vertex " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " vertex " << i;
            if (i + 1 < want.size()) {
                EXPECT_NEAR(got[i].bulge, want[i].bulge, 1e-9) << what << " vertex " << i;
                EXPECT_NEAR(got[i].start, want[i].start, 1e-12) << what << " vertex " << i;
                EXPECT_NEAR(got[i].end, want[i].end, 1e-12) << what << " vertex " << i;
            }
        }
    }
};

// A line, then an arc, a line and a polyline with a bulge and widths meeting it end to end: the
// line turned into a polyline and joined with the three in any order and either way round gives
// one polyline running from the line's start.
TEST_F(PeditTest, JoinsInEveryOrderAndDirectionGiveOnePolyline) {
    // The bulge 1 at (10,0) is the half circle up to (10,10), and 0.5 with widths 1 to 2 is the
    // curved piece of the joined polyline. Whatever way round a piece was drawn, its values must
    // come out as seen from the line's start.
    const std::vector<Vx> kWant = {{0, 0}, {10, 0, 1}, {10, 10}, {0, 10, 0.5, 1, 2}, {0, 20}, {5, 20}};
    // 10 + a half circle of radius 5 + 10 + an arc of bulge 0.5 on a chord of 10 + 5.
    const double theta = 4 * std::atan(0.5);
    const double kLength = 10 + 5 * kPi + 10 + 10 * theta / (2 * std::sin(theta / 2)) + 5;
    // next_permutation reaches all six orders only when it starts from the sorted one. With four
    // ways of turning the pieces that makes the 24 runs counted at the end, which shows that the
    // loop did not stop early.
    std::vector<int> order = {0, 1, 2};
    int runs = 0;
    do {
        for (int turned = 0; turned < 4; ++turned) {  // bit 0 turns the line round, bit 1 the polyline
            SCOPED_TRACE("order " + std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]) +
                         " turned " + std::to_string(turned));
            // A fresh drawing for each run keeps the counts of live entities and the last entity
            // free of what the run before left.
            set_drawing(db::Drawing::new_drawing());
            A base = line(0, 0, 10, 0);
            std::vector<A> pieces(3);
            // The pieces are made in the order under test and picked in the same order further
            // down, so both their age and their place in the selection vary.
            for (int k : order) {
                if (k == 0) pieces[0] = arc(10, 5, 5, -90, 90);
                if (k == 1) pieces[1] = turned & 1 ? line(0, 10, 10, 10) : line(10, 10, 0, 10);
                // Turned round, the curved segment starts at (0,20) instead of (0,10). Its bulge
                // then changes sign and its widths swap, so {-0.5, 2, 1} here describes the same
                // shape as {0.5, 1, 2}.
                if (k == 2)
                    pieces[2] = turned & 2 ? pline({{5, 20}, {0, 20, -0.5, 2, 1}, {0, 10}})
                                           : pline({{0, 10, 0.5, 1, 2}, {0, 20}, {5, 20}});
            }
            std::vector<A> answers{S("_.PEDIT"), base, S("_Yes"), S("_Join")};
            for (int k : order) answers.push_back(pieces[static_cast<std::size_t>(k)]);
            answers.insert(answers.end(), {kEnter, S("_X")});
            ASSERT_EQ(send(answers), RTNORM) << transcript().text();
            auto pls = live("POLYLINE");
            ASSERT_EQ(pls.size(), 1u);
            EXPECT_EQ(live_count(), 1u) << "the pieces joined are erased";
            EXPECT_EQ(last(), pls[0]) << "the joined polyline is the last entity";
            auto v = vertices_of(*pls[0]);
            expect_vertices(v, kWant, "joined");
            EXPECT_NEAR(length_of(v, false), kLength, 1e-9);
            // The count is of segments, not of entities: one for the arc, one for the line and two
            // for the polyline.
            EXPECT_TRUE(said("4 segments added to polyline"));
            ++runs;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(runs, 24);
    ASSERT_FALSE(dxf::dxf_write(drawing(), planx::test::dxf_out("cmd_pedit_join.dxf")).has_value());
}

// The parallel-line tool keeps the polyline it picked; the property-line tool asks for the last
// entity: both find the joined polyline, whichever is older.
TEST_F(PeditTest, JoinedPolylineKeepsItsNameAndHandleAndIsTheLastEntity) {
    A pl = pline({{0, 10}, {0, 20}});
    // The handle is noted before the command, because the join has to change the entity in place
    // rather than make a new one. It is later looked up as text and must lead to the same entity.
    db::Handle handle = drawing().entity(id_of(pl))->handle;
    line(0, 0, 0, 10);
    line(0, 20, 5, 20);
    // The text is made last of all, so that the joined polyline can be the last entity only if the
    // command moved it there.
    entmake({{0, std::string("TEXT")}, {10, Point3{50, 50, 0}}, {40, 1.0}, {1, std::string("newest")}});
    ASSERT_EQ(send({S("_.PEDIT"), pl, S("_Join"), every_entity(), kEnter, S("_X")}), RTNORM) << transcript().text();
    const db::Entity* joined = drawing().entity(id_of(pl));
    ASSERT_NE(joined, nullptr);
    EXPECT_FALSE(joined->erased);
    EXPECT_EQ(joined->handle, handle);
    EXPECT_EQ(last(), joined);
    ads_name h;
    ASSERT_EQ(ads_handent(db::handle_text(handle).c_str(), h), RTNORM);
    EXPECT_EQ(db::name_id(drawing(), h), id_of(pl));
    // One line is added in front of the old start and the other behind the old end, so the
    // polyline's first vertex is no longer the one it was made with.
    expect_vertices(vertices_of(*joined), {{0, 0}, {0, 10}, {0, 20}, {5, 20}}, "joined");
    EXPECT_EQ(live_count(), 2u);  // the text stays
}

TEST_F(PeditTest, SegmentJoinedToTheAcceptedPolylineIsTheLastEntity) {
    ASSERT_EQ(send({S("_.PEDIT"), line(0, 0, 3, 4), S("_Yes"), kEnter}), RTNORM);
    A accepted = last_name();
    ASSERT_EQ(send({S("_.PEDIT"), line(3, 4, 3, 10), S("_Yes"), kEnter}), RTNORM);
    A segment = last_name();
    entmake({{0, std::string("TEXT")}, {10, Point3{50, 50, 0}}, {40, 1.0}, {1, std::string("label")}});
    std::string before = without_handseed(dxf_text());
    // The polyline picked first survives and the one in the selection is erased, even though that
    // one holds the start of the path. The first Enter ends the selection and the second the
    // command.
    ASSERT_EQ(send({S("_.PEDIT"), segment, S("_Join"), accepted, kEnter, kEnter}), RTNORM);
    EXPECT_EQ(last(), drawing().entity(id_of(segment)));
    EXPECT_TRUE(drawing().entity(id_of(accepted))->erased);
    auto v = vertices_of(*last());
    expect_vertices(v, {{0, 0}, {3, 4}, {3, 10}}, "joined");
    // The pieces are 5 (a 3-4-5 triangle) and 6 long.
    EXPECT_NEAR(length_of(v, false), 11, 1e-12);
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(without_handseed(dxf_text()), before);
    // Undo has to give back the order of the entities too, with the text newest again.
    EXPECT_EQ(last()->type, "TEXT");
}

// The sequences the tools send, each row the entities it needs and the answers: what is left in
// the drawing, and U takes the command back.
struct SequenceRow {
    const char* label;
    std::function<std::vector<A>()> setup;  // makes the entities; the answers
    std::size_t vertices;
    // The exact value of group 70 is compared, so a stray bit fails the row. In these rows 1 is
    // closed, 2 fitted and 4 splined.
    int flags;
    // Both the start and the end width of every vertex must equal this, the last vertex included.
    double width;
    // Measured along the stored vertices, with the closing segment added when the closed bit is
    // set.
    double length;
    bool then_empty_call = false;  // the command is ended by an empty call
};

class PeditSequences : public PeditTest, public ::testing::WithParamInterface<SequenceRow> {};

// An open chain from (0,0): 10 east, a half circle up to (10,10), 10 west.
std::vector<A> open_chain() { return {line(0, 0, 10, 0), arc(10, 5, 5, -90, 90), line(10, 10, 0, 10)}; }
// Two lines of 10 and half the circumference of a circle of radius 5.
const double kChain = 20 + 5 * kPi;

// In each setup the entities must be made before the answers are put together, because
// every_entity selects on the spot. Some setups drop what open_chain returns, as its pieces then
// reach PEDIT through that selection.
const SequenceRow kRows[] = {
    {"leader_arcs_then_an_empty_call",
     [] {
         // Two quarter circles of radius 5, from (0,0) to (5,5) and on to (10,0), which makes 2 *
         // 2.5 pi = 5 pi. The Enter in the answers ends the selection only, so PEDIT is still
         // waiting for an option when they run out.
         A a1 = arc(0, 5, 5, 270, 360), a2 = arc(10, 5, 5, 180, 270);
         return std::vector<A>{S("_.PEDIT"), a1, S("_Yes"), S("_Join"), a2, kEnter};
     },
     3, 0, 0, 5 * kPi, true},
    {"segment_turned_into_a_polyline", [] { return std::vector<A>{S("_.PEDIT"), line(0, 0, 3, 4), S("_Yes"), kEnter}; },
     2, 0, 0, 5},
    {"line_turned_and_joined_with_its_set",
     [] {
         auto c = open_chain();
         return std::vector<A>{S("_.PEDIT"), c[0], S("_Yes"), S("_Join"), every_entity(), kEnter, S("_X")};
     },
     4, 0, 0, kChain},
    {"open_polyline_joined_with_its_set",
     [] {
         A pl = pline({{0, 10}, {0, 20}});
         open_chain();
         return std::vector<A>{S("_.PEDIT"), pl, S("_Join"), every_entity(), kEnter, S("_X")};
     },
     5, 0, 0, kChain + 10},
    {"join_width_close",
     [] {
         // The path runs (0,20), (0,10), (10,10), (10,0), (0,0), which is five vertices. Closing
         // it adds the way from (0,0) back to (0,20), the extra 20 in the length.
         A pl = pline({{0, 10}, {0, 20}});
         open_chain();
         return std::vector<A>{S("_.PEDIT"), pl, S("_Join"), every_entity(), kEnter, S("_Width"), R(0.5), S("_Close"),
                               S("_X")};
     },
     5, 1, 0.5, kChain + 10 + 20},
    {"line_joined_then_width",
     [] {
         auto c = open_chain();
         return std::vector<A>{S("_.PEDIT"), c[0], S("_Yes"), S("_Join"), every_entity(), kEnter, S("_Width"), R(0.25),
                               S("_X")};
     },
     4, 0, 0.25, kChain},
    {"closed_polyline_width",
     [] { return std::vector<A>{S("_.PEDIT"), pline({{0, 0}, {4, 0}, {4, 3}}, 1), S("_Width"), R(2), S("_X")}; }, 3, 1, 2,
     12},
    {"width_then_return",
     [] { return std::vector<A>{S("_.PEDIT"), pline({{0, 0}, {4, 0}, {4, 3}}), S("_Width"), R(1), kEnter}; }, 3, 0, 1, 7},
    {"fit", [] { return std::vector<A>{S("_.PEDIT"), pline({{0, 0}, {4, 0}, {4, 3}}), S("_Fit"), kEnter}; }, 3, 2, 0, 7},
    {"spline", [] { return std::vector<A>{S("_.PEDIT"), pline({{0, 0}, {4, 0}, {4, 3}}), S("_S"), kEnter}; }, 3, 4, 0, 7},
    {"spline_then_decurve",
     [] { return std::vector<A>{S("_.PEDIT"), pline({{0, 0}, {4, 0}, {4, 3}}, 2), S("_S"), S("_D"), kEnter}; }, 3, 0, 0,
     7},
    {"outline_joined_then_two_returns",
     [] {
         auto c = open_chain();
         return std::vector<A>{S("_.PEDIT"), c[1], S("_Yes"), S("_Join"), every_entity(), kEnter, kEnter};
     },
     4, 0, 0, kChain},
    // The chain closed by a line back to its start: one closed polyline, its start given once.
    {"outline_that_comes_back_to_its_start",
     [] {
         // The last line ends where the first one starts. The join must notice this, set the
         // closed bit and not repeat (0,0), so four vertices carry four segments.
         auto c = open_chain();
         line(0, 10, 0, 0);
         return std::vector<A>{S("_.PEDIT"), c[2], S("_Yes"), S("_Join"), every_entity(), kEnter, kEnter};
     },
     4, 1, 0, kChain + 10},
};

TEST_P(PeditSequences, LeaveThePolylineTheToolExpects) {
    const SequenceRow& row = GetParam();
    // The setup has to run before the snapshot, otherwise U would be compared with a drawing that
    // lacks the pieces it brings back.
    std::vector<A> answers = row.setup();
    std::string before = without_handseed(dxf_text());
    ASSERT_EQ(send(answers), RTNORM) << transcript().text();
    EXPECT_EQ(cmd_active(), row.then_empty_call);
    // An empty call cancels whatever is still waiting. What was joined up to then has to stay, as
    // the checks that follow are the same for these rows.
    if (row.then_empty_call) ads_command(RTNONE);
    EXPECT_FALSE(cmd_active());
    auto pls = live("POLYLINE");
    ASSERT_EQ(pls.size(), 1u);
    EXPECT_EQ(live_count(), 1u);
    EXPECT_EQ(last(), pls[0]);
    const db::Entity& pl = *pls[0];
    auto v = vertices_of(pl);
    EXPECT_EQ(v.size(), row.vertices);
    int flags = db::group_int(pl.groups(), 70);
    EXPECT_EQ(flags, row.flags);
    for (const Vx& x : v) {
        EXPECT_DOUBLE_EQ(x.start, row.width);
        EXPECT_DOUBLE_EQ(x.end, row.width);
    }
    EXPECT_NEAR(length_of(v, flags & 1), row.length, 1e-9);
    if (flags & 4) {
        EXPECT_EQ(db::group_int(pl.groups(), 75), 6);
    }
    // The row's label goes into the file name and into the name of the test case, so it must be
    // unique and made of letters, digits and underscores.
    ASSERT_FALSE(dxf::dxf_write(drawing(), planx::test::dxf_out(std::string("cmd_pedit_") + row.label + ".dxf")).has_value());
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(without_handseed(dxf_text()), before);
}

INSTANTIATE_TEST_SUITE_P(All, PeditSequences, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PeditTest, UTakesTheCommandBackWhole) {
    auto c = open_chain();
    std::string before = without_handseed(dxf_text());
    ASSERT_EQ(send({S("_.PEDIT"), c[0], S("_Yes"), S("_Join"), every_entity(), kEnter, S("_Width"), R(1), S("_Close"),
                    S("_X")}),
              RTNORM);
    // Without this a PEDIT that did nothing would pass the undo check.
    ASSERT_NE(without_handseed(dxf_text()), before);
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(without_handseed(dxf_text()), before);
    ASSERT_EQ(send({S("_.REDO")}), RTNORM);
    auto pls = live("POLYLINE");
    ASSERT_EQ(pls.size(), 1u);
    EXPECT_EQ(vertices_of(*pls[0]).size(), 4u);
    EXPECT_EQ(live_count(), 1u);
}

TEST_F(PeditTest, LineTurnedIntoAPolylineKeepsItsProperties) {
    ASSERT_EQ(send({S("_.LAYER"), S("_Make"), S("PROP"), kEnter}), RTNORM);
    ASSERT_EQ(send({S("'_.LINETYPE"), S("_Load"), S("DASHED"), S("acad.lin"), kEnter}), RTNORM);
    // Layer 0 is made current again so that PROP, found later on the polyline and on its parts,
    // can have come only from the line and not from the current layer.
    ASSERT_EQ(send({S("_.LAYER"), S("_Set"), S("0"), kEnter}), RTNORM);
    A l = entmake({{0, std::string("LINE")}, {8, std::string("PROP")}, {6, std::string("DASHED")}, {62, S16{0}},
                   {39, 1.5}, {10, Point3{1, 1, 0}}, {11, Point3{4, 5, 0}}});
    ASSERT_EQ(send({S("_.PEDIT"), l, S("_Yes"), kEnter}), RTNORM);
    // Turning a line into a polyline makes a new entity and erases the line, so its name no longer
    // leads to a live one.
    EXPECT_TRUE(drawing().entity(id_of(l))->erased);
    const db::Entity* pl = last();
    ASSERT_EQ(pl->type, "POLYLINE");
    EXPECT_EQ(db::group_str(pl->groups(), 8), "PROP");
    EXPECT_EQ(db::group_str(pl->groups(), 6), "DASHED");
    // The default of 256 is what a missing colour group would give, which tells a lost colour from
    // a kept 0.
    EXPECT_EQ(db::group_int(pl->groups(), 62, 256), 0) << "BYBLOCK stays BYBLOCK";
    EXPECT_DOUBLE_EQ(db::group_real(pl->groups(), 39), 1.5);
    for (db::ObjId s : pl->subs) EXPECT_EQ(db::group_str(drawing().entity(s)->groups(), 8), "PROP");
    expect_vertices(vertices_of(*pl), {{1, 1}, {4, 5}}, "turned");
    // The answer No leaves the line as it is.
    A other = line(0, 0, 1, 0);
    ASSERT_EQ(send({S("_.PEDIT"), other, S("_No")}), RTNORM);
    EXPECT_EQ(last()->type, "LINE");
}

TEST_F(PeditTest, ArcTurnedIntoAPolylineKeepsItsBulge) {
    // A quarter circle of radius 2 about (1,1): bulge tan(90 deg / 4).
    ASSERT_EQ(send({S("_.PEDIT"), arc(1, 1, 2, 0, 90), S("_Yes"), kEnter}), RTNORM);
    expect_vertices(vertices_of(*last()), {{3, 1, std::tan(kPi / 8)}, {1, 3}}, "arc");
}

TEST_F(PeditTest, WhatDoesNotMeetOrLiesElsewhereIsNotJoined) {
    // The selection holds this polyline too, so none of the four entities may be joined: it cannot
    // meet itself, and the closed one has no free end although it touches (0,0).
    A pl = pline({{0, 0}, {10, 0}});
    line(10.001, 0, 20, 0);                                                       // a gap
    entmake({{0, std::string("LINE")}, {10, Point3{0, 0, 5}}, {11, Point3{-5, 0, 5}}});  // above the plane
    pline({{0, 0}, {-5, -5}, {0, -10}}, 1);                                        // closed
    ASSERT_EQ(send({S("_.PEDIT"), pl, S("_Join"), every_entity(), kEnter, S("_X")}), RTNORM);
    EXPECT_TRUE(said("0 segments added to polyline"));
    EXPECT_EQ(live_count(), 4u);
    EXPECT_EQ(vertices_of(*drawing().entity(id_of(pl))).size(), 2u);
}

TEST_F(PeditTest, UndoTakesBackTheLastOption) {
    A pl = pline({{0, 0}, {4, 0}, {4, 3}});
    // Undo within the command goes back one option. Close is taken back, so group 70 is 0 again,
    // while the width of 1 set before it stays.
    ASSERT_EQ(send({S("_.PEDIT"), pl, S("_Width"), R(1), S("_Close"), S("_Undo"), S("_X")}), RTNORM);
    const db::Entity* e = drawing().entity(id_of(pl));
    EXPECT_EQ(db::group_int(e->groups(), 70), 0);
    for (const Vx& v : vertices_of(*e)) EXPECT_DOUBLE_EQ(v.start, 1);
}

TEST_F(PeditTest, MeshesAndThreeDimensionalPolylinesTakeTheirOptions) {
    // A polyline with its vertices is made over several calls, header first and SEQEND last. The
    // tests keep the answer of the SEQEND call as the pick for the whole. The 2 by 2 mesh here
    // needs exactly four vertices between the two.
    entmake({{0, std::string("POLYLINE")}, {66, S16{1}}, {10, Point3{0, 0, 0}}, {70, S16{16}}, {71, S16{2}}, {72, S16{2}}});
    for (Point3 p : {Point3{0, 0, 0}, Point3{0, 1, 0}, Point3{1, 0, 0}, Point3{1, 1, 1}})
        entmake({{0, std::string("VERTEX")}, {10, p}, {70, S16{64}}});
    A mesh = entmake({{0, std::string("SEQEND")}});
    // Each option adds its own bit to the 16 of the mesh: 4 for the smooth surface and 32 for
    // closing in the N direction. Decurving afterwards has to clear the 4 and keep the 32.
    ASSERT_EQ(send({S("_.PEDIT"), mesh, S("_S"), S("_Nclose"), kEnter}), RTNORM) << transcript().text();
    const db::Entity* m = drawing().entity(id_of(mesh));
    EXPECT_EQ(db::group_int(m->groups(), 70), 16 | 4 | 32);
    EXPECT_EQ(db::group_int(m->groups(), 75), 6);
    ASSERT_EQ(send({S("_.PEDIT"), mesh, S("_D"), kEnter}), RTNORM);
    EXPECT_EQ(db::group_int(drawing().entity(id_of(mesh))->groups(), 70), 16 | 32);

    entmake({{0, std::string("POLYLINE")}, {66, S16{1}}, {10, Point3{0, 0, 0}}, {70, S16{8}}});
    for (Point3 p : {Point3{0, 0, 0}, Point3{1, 0, 1}, Point3{2, 1, 1}})
        entmake({{0, std::string("VERTEX")}, {10, p}, {70, S16{32}}});
    A poly3d = entmake({{0, std::string("SEQEND")}});
    // The 3D polyline keeps its 8 and gains 4 and 1, giving 13. It closes with the same option and
    // bit as a plane polyline.
    ASSERT_EQ(send({S("_.PEDIT"), poly3d, S("_S"), S("_Close"), kEnter}), RTNORM);
    EXPECT_EQ(db::group_int(drawing().entity(id_of(poly3d))->groups(), 70), 8 | 4 | 1);

    A pl = pline({{0, 0}, {4, 0}});
    ASSERT_EQ(send({S("_.PEDIT"), pl, S("_Ltype"), S("_ON"), kEnter}), RTNORM);
    EXPECT_EQ(db::group_int(drawing().entity(id_of(pl))->groups(), 70), 128);
    ASSERT_FALSE(dxf::dxf_write(drawing(), planx::test::dxf_out("cmd_pedit_meshes.dxf")).has_value());
}

// What PEDIT refuses leaves the drawing byte for byte as it was.
TEST_F(PeditTest, RefusalsLeaveTheDrawingAsItWas) {
    A text = entmake({{0, std::string("TEXT")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {1, std::string("t")}});
    A circle = entmake({{0, std::string("CIRCLE")}, {10, Point3{0, 0, 0}}, {40, 1.0}});
    A pl = pline({{0, 0}, {4, 0}, {4, 3}});
    auto c = open_chain();
    // A polyface of three corner vertices and one face record, which names the corners by their
    // numbers 1, 2 and 3, counted from one. The counts in groups 71 and 72 of the header match
    // what follows.
    entmake({{0, std::string("POLYLINE")}, {66, S16{1}}, {10, Point3{0, 0, 0}}, {70, S16{64}}, {71, S16{3}}, {72, S16{1}}});
    for (Point3 p : {Point3{0, 0, 0}, Point3{1, 0, 0}, Point3{0, 1, 0}})
        entmake({{0, std::string("VERTEX")}, {10, p}, {70, S16{192}}});
    entmake({{0, std::string("VERTEX")}, {10, Point3{0, 0, 0}}, {70, S16{128}}, {71, S16{1}}, {72, S16{2}}, {73, S16{3}}});
    A face = entmake({{0, std::string("SEQEND")}});
    entmake({{0, std::string("POLYLINE")}, {66, S16{1}}, {10, Point3{0, 0, 0}}, {70, S16{8}}});
    for (Point3 p : {Point3{0, 0, 0}, Point3{1, 0, 1}}) entmake({{0, std::string("VERTEX")}, {10, p}, {70, S16{32}}});
    A poly3d = entmake({{0, std::string("SEQEND")}});
    // Two rows get some way before they fail: one has closed the polyline, the other has turned a
    // line and joined the chain. For these the refusal has to take the finished steps back as
    // well.
    struct Case {
        const char* what;
        std::vector<A> answers;
    } cases[] = {
        {"a text", {S("_.PEDIT"), text}},
        {"a circle", {S("_.PEDIT"), circle, S("_Width"), R(1)}},
        {"a polyface width", {S("_.PEDIT"), face, S("_Width"), R(1), kEnter}},
        {"a polyface fit", {S("_.PEDIT"), face, S("_Fit"), kEnter}},
        {"a negative width", {S("_.PEDIT"), pl, S("_Width"), R(-1)}},
        {"edit vertex", {S("_.PEDIT"), pl, S("_Close"), S("_Edit")}},
        {"fit of a 3D polyline", {S("_.PEDIT"), poly3d, S("_Fit")}},
        {"an unknown option after a join",
         {S("_.PEDIT"), c[0], S("_Yes"), S("_Join"), every_entity(), kEnter, S("_Bogus")}},
    };
    for (const Case& k : cases) {
        // All cases share one drawing, so the snapshot is taken anew for each. A case that did
        // leave something behind is then reported by itself and does not make the later ones fail
        // the comparison.
        std::string before = without_handseed(dxf_text());
        EXPECT_EQ(send(k.answers), RTERROR) << k.what;
        EXPECT_FALSE(cmd_active()) << k.what;
        EXPECT_EQ(without_handseed(dxf_text()), before) << k.what;
    }
}

}  // namespace
}  // namespace planx::host::cmd::testing
