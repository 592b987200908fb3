// HATCH: the answer sequences the tools send, the clipped lines of its "*X" block checked against
// the boundaries, the ACAD data the tools read back, and the refusals.
#include "cmd_fixture.h"
#include "host/ads/ads_entity.h"
#include "host/db/db_xdata.h"
#include "host/dxf/dxf.h"
#include "support/dxf_out.h"

#include <cmath>
#include <numbers>

namespace planx::host::cmd::testing {
namespace {

constexpr double kPi = std::numbers::pi;

// An upright rectangle given by its lower left and upper right corners. Both tests compare against
// x0 and y0 as the smaller values, so corners given the other way round would make holds() false
// for each point.
struct Box {
    double x0, y0, x1, y1;
    // Strictly inside: the tolerance shrinks the rectangle, so a point on a side is not held. That
    // keeps holds() and on_edge() from both answering true for a point exactly on the outline.
    bool holds(double x, double y, double tol = 1e-9) const {
        return x > x0 + tol && x < x1 - tol && y > y0 + tol && y < y1 - tol;
    }
    // A band around the four sides. The in_x and in_y checks keep the prolongation of a side out:
    // for a room 10 by 8, the point (10, 9) has the right x for the right side but fails in_y.
    bool on_edge(double x, double y, double tol = 1e-6) const {
        bool in_x = x > x0 - tol && x < x1 + tol, in_y = y > y0 - tol && y < y1 + tol;
        return (in_y && (std::abs(x - x0) < tol || std::abs(x - x1) < tol)) ||
               (in_x && (std::abs(y - y0) < tol || std::abs(y - y1) < tol));
    }
};

// A hatch line as read from the block; its length is taken in plan, without z.
struct Seg {
    Point3 a, b;
    double length() const { return std::hypot(b[0] - a[0], b[1] - a[1]); }
};

// The boundary helpers draw through the real commands and return the new entity's name as a list
// of answers, which hatch() splices into its own call. The readers then go from the insert to its
// block and to the block's members.
class HatchTest : public CmdTest {
public:
    // The cases' own drawings are made through these.
    using CmdTest::send;
    // The name comes back through the parameter because a fatal gtest assertion needs a function
    // returning void. A failure ends only this helper, not the test that called it. Ask straight
    // after drawing, since the newest entity is what it names.
    void name_last(ads_name n) { ASSERT_EQ(ads_entlast(n), RTNORM); }
    // A closed polyline through the corners; its name.
    std::vector<A> pline(std::vector<std::pair<double, double>> pts) {
        std::vector<A> a{S("_.PLINE")};
        for (auto [x, y] : pts) a.push_back(P(x, y));
        a.push_back(S("_Close"));
        EXPECT_EQ(send(a), RTNORM);
        ads_name n;
        name_last(n);
        return {E(n)};
    }
    // Counter-clockwise from the lower left corner. The corners go to PLINE as typed points, so
    // under a turned UCS the rectangle turns with it.
    std::vector<A> box(const Box& b) { return pline({{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}}); }
    std::vector<A> circle(double x, double y, double r) {
        EXPECT_EQ(send({S("_.CIRCLE"), P(x, y), R(r)}), RTNORM);
        ads_name n;
        name_last(n);
        return {E(n)};
    }
    // HATCH with the pattern answers, then the boundaries and the end of the selection.
    int hatch(std::vector<A> answers, const std::vector<std::vector<A>>& boundaries) {
        // The answers are a copy, so putting the command name in front leaves a case table's list
        // as it was. With no boundaries the closing Enter is the first answer to the selection,
        // which is how the refusals ask for an empty one.
        answers.insert(answers.begin(), S("_.HATCH"));
        for (const auto& b : boundaries) answers.insert(answers.end(), b.begin(), b.end());
        answers.push_back(kEnter);
        return send(answers);
    }
    // The hatch insert and the members of its block.
    const db::TableEntry* block_of(const db::Entity& ins) {
        // Group 2 of an INSERT is the name of the block it shows.
        return drawing().find_entry("BLOCK", db::group_str(ins.groups(), 2));
    }
    // A missing block gives an empty list, so a test sees it as a wrong count of lines.
    std::vector<const db::Entity*> members(const db::Entity& ins) {
        std::vector<const db::Entity*> out;
        const db::TableEntry* b = block_of(ins);
        if (b == nullptr || !b->block) return out;
        for (db::ObjId id : b->block->members()) out.push_back(drawing().entity(id));
        return out;
    }
    std::vector<Seg> lines_of(const db::Entity& ins) {
        std::vector<Seg> out;
        for (const db::Entity* m : members(ins)) {
            // A member of another type is reported but still added, so the counts that follow
            // cover the whole block.
            EXPECT_EQ(m->type, "LINE");
            out.push_back({db::group_point(m->groups(), 10), db::group_point(m->groups(), 11)});
        }
        return out;
    }
    // An empty list when the entity has no ACAD data; callers compare sizes before they index.
    db::GroupList acad_data(const db::Entity& e) {
        for (const auto& s : e.xdata())
            if (s.app == "ACAD") return s.groups;
        return {};
    }
};

TEST_F(HatchTest, UserPatternInARoomWithAnIsland) {
    // Lines y = 1 .. 7 across a room 10 by 8; y = 3, 4 and 5 cross the island too.
    Box room{0, 0, 10, 8}, island{3, 2.5, 7, 5.5};
    // The layer is made first, so that clayer names one the drawing has.
    db::ensure_layer(drawing(), "HATCH");
    sv_set_str("clayer", "HATCH");
    sv_set_str("cecolor", "3");
    // After the pattern name come the angle, the spacing and whether to cross the lines with a
    // second set.
    ASSERT_EQ(hatch({S("_U"), R(0), R(1), S("_No")}, {box(room), box(island)}), RTNORM) << transcript().text();
    EXPECT_FALSE(cmd_active());
    const db::Entity* ins = last();
    ASSERT_EQ(ins->type, "INSERT");
    EXPECT_EQ(db::group_str(ins->groups(), 2).substr(0, 2), "*X");
    EXPECT_EQ(db::group_str(ins->groups(), 8), "HATCH");
    EXPECT_EQ(db::group_int(ins->groups(), 62), 3);
    // Bit 1 of a block's group 70 marks it as anonymous.
    EXPECT_EQ(db::group_int(block_of(*ins)->groups(), 70) & 1, 1);
    auto segs = lines_of(*ins);
    // y = 1, 2, 6 and 7 pass clear of the island and stay whole; y = 3, 4 and 5 are each cut into
    // two pieces, which makes ten. The sides at y = 0 and y = 8 get no line of their own.
    ASSERT_EQ(segs.size(), 4u + 3u * 2u);
    for (const Seg& s : segs) {
        EXPECT_NEAR(s.a[1], s.b[1], 1e-9);
        EXPECT_NEAR(s.a[1], std::round(s.a[1]), 1e-9) << "a line off the spacing";
        for (const Point3& p : {s.a, s.b}) EXPECT_TRUE(room.on_edge(p[0], p[1]) || island.on_edge(p[0], p[1]));
        // Ends on an outline do not prove a line was cut. An uncut line at y = 4 would also end on
        // the room's sides, but its middle (5, 4) lies in the island and fails here.
        double mx = (s.a[0] + s.b[0]) / 2, my = (s.a[1] + s.b[1]) / 2;
        EXPECT_TRUE(room.holds(mx, my) && !island.holds(mx, my)) << mx << "," << my;
    }
    // The variable keeps the name without its underscore, while the ACAD data of the next test
    // keeps the answer as sent, "_U".
    EXPECT_EQ(sv_get_str("hpname"), "U");
    EXPECT_DOUBLE_EQ(sv_get_real("hpspace"), 1);
    // dxf_write returns an error if there is one, so an empty result is success.
    ASSERT_FALSE(dxf::dxf_write(drawing(), planx::test::dxf_out("cmd_hatch_room.dxf")).has_value());
}

TEST_F(HatchTest, AcadDataDescribesThePattern) {
    // Angles are answered in degrees and stored in radians: 90 becomes pi/2 and 45 becomes pi/4.
    // The order differs too: the user pattern is answered angle first and then spacing, but in the
    // data the spacing comes first, as the scale does for a named pattern.
    struct Case {
        const char* what;
        std::vector<A> answers;
        db::GroupList data;
    } cases[] = {
        {"a named pattern",
         {S("ANSI31"), R(2), R(90)},
         {{1000, std::string("HATCH")}, {1002, std::string("{")}, {1070, std::int16_t{3}}, {1000, std::string("ANSI31")},
          {1040, 2.0}, {1040, kPi / 2}, {1002, std::string("}")}}},
        {"the user-defined pattern, double",
         {S("_U"), R(45), R(0.5), S("_Yes")},
         {{1000, std::string("HATCH")}, {1002, std::string("{")}, {1070, std::int16_t{4}}, {1000, std::string("_U")},
          {1040, 0.5}, {1040, kPi / 4}, {1070, std::int16_t{1}}, {1002, std::string("}")}}},
    };
    for (const auto& c : cases) {
        auto room = box({0, 0, 4, 4});
        ASSERT_EQ(hatch(c.answers, {room}), RTNORM) << c.what << transcript().text();
        db::GroupList got = acad_data(*last());
        // Fatal, because the loop below indexes the expected list by the positions of the one
        // read.
        ASSERT_EQ(got.size(), c.data.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].code, c.data[i].code) << c.what << " item " << i;
            // Reals get a tolerance since the angle has been converted; strings and integers must
            // match exactly, their stored type included.
            if (auto* r = std::get_if<double>(&c.data[i].value))
                EXPECT_NEAR(std::get<double>(got[i].value), *r, 1e-12) << c.what << " item " << i;
            else
                EXPECT_EQ(got[i].value, c.data[i].value) << c.what << " item " << i;
        }
    }
}

TEST_F(HatchTest, NamedPatternLineCount) {
    // ANSI31 at scale 8: lines at 45 degrees one unit apart through the origin, y - x = k sqrt 2;
    // in a room 10 by 8 k runs from -7 to 5.
    ASSERT_EQ(hatch({S("ansi31"), R(8), R(0)}, {box({0, 0, 10, 8})}), RTNORM) << transcript().text();
    auto segs = lines_of(*last());
    // y - x goes from -10 at the corner (10, 0) to 8 at (0, 8). Divided by sqrt 2 that is -7.07 to
    // 5.66, and the whole numbers between are the 13 lines. The pattern name is sent in small
    // letters and is still found.
    ASSERT_EQ(segs.size(), 13u);
    for (const Seg& s : segs) {
        // atan2 depends on which end comes first, so this also holds each line to running from its
        // lower left end to its upper right one.
        EXPECT_NEAR(std::atan2(s.b[1] - s.a[1], s.b[0] - s.a[0]), kPi / 4, 1e-9);
        double k = (s.a[1] - s.a[0]) / std::sqrt(2.0);
        EXPECT_NEAR(k, std::round(k), 1e-9);
    }
}

TEST_F(HatchTest, DefaultsComeFromTheHatchVariables) {
    // The tools' own answers: everything at its default, then the boundary and the end.
    sv_set_str("hpname", "_U");
    sv_set_real("hpspace", 2);
    sv_set_int("hpdouble", 1);
    // Four Enters for the user pattern: name, angle, spacing and double. A named pattern asks for
    // the name, scale and angle only, hence three further down.
    ASSERT_EQ(hatch({kEnter, kEnter, kEnter, kEnter}, {box({0, 0, 10, 8})}), RTNORM) << transcript().text();
    // y = 2, 4, 6 and x = 2, 4, 6, 8.
    EXPECT_EQ(lines_of(*last()).size(), 7u);
    sv_set_str("hpname", "ANSI31");
    sv_set_real("hpscale", 8);
    // The variable holds radians, unlike the angle answered to the command.
    sv_set_real("hpang", kPi / 2);
    ASSERT_EQ(hatch({kEnter, kEnter, kEnter}, {box({0, 0, 10, 8})}), RTNORM) << transcript().text();
    auto segs = lines_of(*last());
    // y + x goes from 0 to 18, and 18 / sqrt 2 is 12.73, so k ends at 12. The line for k = 0 would
    // only touch the corner (0, 0).
    ASSERT_EQ(segs.size(), 12u);  // the 45-degree lines turned a quarter: y + x = k sqrt 2, k 1 .. 12
    for (const Seg& s : segs) EXPECT_NEAR(std::atan2(s.b[1] - s.a[1], s.b[0] - s.a[0]), 3 * kPi / 4, 1e-9);
}

TEST_F(HatchTest, TheToolsAnswersWithASelectionSet) {
    // The pouche of the parallel-line tool: pattern, scale and angle (or angle, spacing and
    // double for U) at their defaults, the boundary as a selection set, and the end.
    struct Case {
        const char* pattern;
        std::vector<A> defaults;
        std::size_t lines;
    } cases[] = {
        {"ANSI31", {kEnter, kEnter, kEnter}, 13},  // at scale 8, as above
        {"_U", {kEnter, kEnter, kEnter, kEnter}, 7},  // y = 1 .. 7
    };
    for (const auto& c : cases) {
        auto room = box({0, 0, 10, 8});
        ads_name set;
        // With no set given, ads_ssadd makes a new one holding the entity; it has to be freed at
        // the end of the round.
        ASSERT_EQ(ads_ssadd(room[0].n, nullptr, set), RTNORM);
        sv_set_str("hpname", c.pattern);
        // Both variables are set in each round, though ANSI31 takes its size from hpscale and the
        // user pattern from hpspace.
        sv_set_real("hpscale", 8);
        sv_set_real("hpspace", 1);
        std::vector<A> a{S("_.HATCH")};
        a.insert(a.end(), c.defaults.begin(), c.defaults.end());
        // The whole set is one answer; the Enter after it ends the selection.
        a.push_back(PICKS(set));
        a.push_back(kEnter);
        ASSERT_EQ(send(a), RTNORM) << c.pattern << transcript().text();
        EXPECT_FALSE(cmd_active()) << c.pattern;
        EXPECT_EQ(lines_of(*last()).size(), c.lines) << c.pattern;
        ads_ssfree(set);
    }
}

TEST_F(HatchTest, CurvedBoundaries) {
    struct Case {
        const char* what;
        // A function rather than ready names, because the drawing is reset before each case and
        // the boundaries must be drawn in the new one.
        std::function<std::vector<std::vector<A>>(HatchTest&)> boundaries;
        std::vector<double> lengths;  // of the lines y = -2.5, -1.5 ... from the bottom up
    };
    // The width of a circle of radius r at height y from its centre. For r = 3 and y = 0.5 it is
    // 5.916; taking away the inner circle's 1.732 leaves 4.184 for the two pieces beside it.
    auto chord = [](double r, double y) { return 2 * std::sqrt(r * r - y * y); };
    Case cases[] = {
        {"a circle", [](HatchTest& t) { return std::vector<std::vector<A>>{t.circle(0, 0, 3)}; },
         {chord(3, 2.5), chord(3, 1.5), chord(3, 0.5), chord(3, 0.5), chord(3, 1.5), chord(3, 2.5)}},
        {"a circle in a circle",
         [](HatchTest& t) { return std::vector<std::vector<A>>{t.circle(0, 0, 3), t.circle(0, 0, 1)}; },
         {chord(3, 2.5), chord(3, 1.5), chord(3, 0.5) - chord(1, 0.5), chord(3, 0.5) - chord(1, 0.5), chord(3, 1.5),
          chord(3, 2.5)}},
        {"a half disc of a bulged polyline",
         [](HatchTest&) {
             // From (-3,0) to (3,0) a bulge of 1 turns counter-clockwise through (0,-3).
             EXPECT_EQ(ads::make_entity({{0, std::string("POLYLINE")}, {66, std::int16_t{1}}, {70, std::int16_t{1}}}),
                       RTNORM);
             // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle.
             EXPECT_EQ(ads::make_entity({{0, std::string("VERTEX")}, {10, Point3{-3, 0, 0}}, {42, 1.0}}), RTNORM);
             // No bulge here: the closing side back to (-3, 0) is straight, and only the lower
             // half of the disc is enclosed.
             EXPECT_EQ(ads::make_entity({{0, std::string("VERTEX")}, {10, Point3{3, 0, 0}}}), RTNORM);
             EXPECT_EQ(ads::make_entity({{0, std::string("SEQEND")}}), RTNORM);
             ads_name n;
             ads_entlast(n);
             return std::vector<std::vector<A>>{{E(n)}};
         },
         {chord(3, 2.5), chord(3, 1.5), chord(3, 0.5)}},
        {"lines and an arc",
         [](HatchTest& t) {
             // A square 6 wide from y = -3 to 0 under an arc of radius 3 from (3,0) to (-3,0).
             std::vector<std::vector<A>> out;
             // Only the left, bottom and right sides are drawn. The top is left open for the arc,
             // so HATCH has to join four separate entities end to end. Below y = 0 the lines are 6
             // long, above it they are chords of the arc.
             for (auto [a, b] : {std::pair{P(-3, 0), P(-3, -3)}, {P(-3, -3), P(3, -3)}, {P(3, -3), P(3, 0)}}) {
                 EXPECT_EQ(t.send({S("_.LINE"), a, b, kEnter}), RTNORM);
                 ads_name n;
                 ads_entlast(n);
                 out.push_back({E(n)});
             }
             // Start, a point on the way and end: the middle point sends the arc over the top.
             EXPECT_EQ(t.send({S("_.ARC"), P(3, 0), P(0, 3), P(-3, 0)}), RTNORM);
             ads_name n;
             ads_entlast(n);
             out.push_back({E(n)});
             return out;
         },
         {6, 6, 6, chord(3, 0.5), chord(3, 1.5), chord(3, 2.5)}},
    };
    for (auto& c : cases) {
        reset_host();
        auto boundaries = c.boundaries(*this);
        // The pattern starts half a line off the origin.
        sv_set_point("snapbase", {0, 0.5, 0});
        ASSERT_EQ(hatch({S("_U"), R(0), R(1), S("_No")}, boundaries), RTNORM) << c.what << transcript().text();
        auto segs = lines_of(*last());
        // The heights are compared exactly, since a tolerance would not give std::sort a
        // consistent order. Pieces of one line still end up side by side, because the next line is
        // a whole unit away.
        std::sort(segs.begin(), segs.end(), [](const Seg& a, const Seg& b) {
            return a.a[1] != b.a[1] ? a.a[1] < b.a[1] : std::min(a.a[0], a.b[0]) < std::min(b.a[0], b.b[0]);
        });
        // Pieces of one line (either side of an island) add up.
        std::vector<double> got;
        for (std::size_t i = 0; i < segs.size(); ++i) {
            // Only the neighbour before needs a look after the sort, and i > 0 guarantees that got
            // already has an entry to add to.
            if (i > 0 && std::abs(segs[i].a[1] - segs[i - 1].a[1]) < 1e-9)
                got.back() += segs[i].length();
            else
                got.push_back(segs[i].length());
        }
        ASSERT_EQ(got.size(), c.lengths.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.lengths[i], 1e-6) << c.what << " line " << i;
    }
}

TEST_F(HatchTest, SolidFillsTheRoomButTheIsland) {
    Box room{0, 0, 10, 8}, island{3, 2, 6, 6};
    ASSERT_EQ(hatch({S("SOLID"), kEnter, kEnter}, {box(room), box(island)}), RTNORM) << transcript().text();
    // Summing areas checks the fill without fixing how HATCH splits it into pieces.
    double area = 0;
    for (const db::Entity* m : members(*last())) {
        ASSERT_EQ(m->type, "SOLID");
        Point3 c[4];
        // Groups 10 to 13 are the corners. A SOLID stores its last two crosswise, so taking them
        // in stored order would trace a bow tie and give the wrong area.
        for (int i = 0; i < 4; ++i) c[i] = db::group_point(m->groups(), 10 + i);
        // Outline 0, 1, 3, 2 by the shoelace formula.
        const Point3* o[4] = {&c[0], &c[1], &c[3], &c[2]};
        double a = 0;
        for (int i = 0; i < 4; ++i) a += (*o[i])[0] * (*o[(i + 1) % 4])[1] - (*o[(i + 1) % 4])[0] * (*o[i])[1];
        // The sign only tells which way a piece is wound, so it is dropped before adding.
        area += std::abs(a) / 2;
    }
    // The room is 10 by 8 and the island 3 by 4.
    EXPECT_NEAR(area, 80 - 12, 1e-9);
}

TEST_F(HatchTest, InARotatedUcsTheLinesFollowItsAxes) {
    // A UCS point (x, y) now lies at (-y, x) in the world, so the box below covers world x from -3
    // to 0 and y from 0 to 4.
    ASSERT_EQ(send({S("_.UCS"), S("_Z"), R(90)}), RTNORM);
    ASSERT_EQ(hatch({S("_U"), R(0), R(1), S("_No")}, {box({0, 0, 4, 3})}), RTNORM) << transcript().text();
    // The UCS's X axis is the world's Y: the lines run along world Y, at world x = -1 and -2.
    auto segs = lines_of(*last());
    ASSERT_EQ(segs.size(), 2u);
    for (const Seg& s : segs) EXPECT_NEAR(s.a[0], s.b[0], 1e-9);
}

TEST_F(HatchTest, ListingAndRefusals) {
    script({"ANSI3*"});
    // The script answers the pause with the wildcard to list. HATCH then asks for the pattern
    // again, takes the scale and angle at their defaults and is left waiting for a boundary.
    ASSERT_EQ(send({S("_.HATCH"), S("?"), kPause, S("ANSI31"), kEnter, kEnter}), RTNORM);
    EXPECT_TRUE(cmd_active());
    EXPECT_TRUE(said("ANSI31 - ANSI Iron, Brick, Stone masonry"));
    EXPECT_FALSE(said("ANGLE - "));
    // An empty call cancels the waiting HATCH.
    ASSERT_EQ(ads_command(RTNONE), RTNORM);

    // Each case must fail and leave nothing behind. The first three are refused at the name or the
    // scale, so their answers stop there.
    struct Case {
        const char* what;
        std::vector<A> answers;
        std::function<std::vector<std::vector<A>>(HatchTest&)> boundaries;
    } cases[] = {
        {"an unknown pattern", {S("NOSUCH")}, [](HatchTest&) { return std::vector<std::vector<A>>{}; }},
        {"a style the host does not draw", {S("ANSI31,O")}, [](HatchTest&) { return std::vector<std::vector<A>>{}; }},
        {"a zero scale", {S("ANSI31"), R(0)}, [](HatchTest&) { return std::vector<std::vector<A>>{}; }},
        {"nothing selected", {S("ANSI31"), R(1), R(0)}, [](HatchTest&) { return std::vector<std::vector<A>>{}; }},
        {"an open boundary", {S("ANSI31"), R(1), R(0)},
         [](HatchTest& t) {
             // LINE leaves two entities here and only the second is selected.
             EXPECT_EQ(t.send({S("_.LINE"), P(0, 0), P(4, 0), P(4, 4), kEnter}), RTNORM);
             ads_name n;
             ads_entlast(n);
             return std::vector<std::vector<A>>{{E(n)}};
         }},
        {"text only", {S("ANSI31"), R(1), R(0)},
         [](HatchTest& t) {
             EXPECT_EQ(t.send({S("_.TEXT"), P(0, 0), R(1), R(0), S("X")}), RTNORM);
             ads_name n;
             ads_entlast(n);
             return std::vector<std::vector<A>>{{E(n)}};
         }},
        {"a circle standing across the UCS", {S("ANSI31"), R(1), R(0)},
         [](HatchTest&) {
             // The circle's normal is the X axis, so seen in plan it is edge on and encloses
             // nothing.
             EXPECT_EQ(ads::make_entity({{0, std::string("CIRCLE")}, {10, Point3{0, 0, 0}}, {40, 1.0},
                                         {210, Point3{1, 0, 0}}}),
                       RTNORM);
             ads_name n;
             ads_entlast(n);
             return std::vector<std::vector<A>>{{E(n)}};
         }},
        {"a spacing far too dense", {S("_U"), R(0), R(1e-6), S("_No")},
         [](HatchTest& t) { return std::vector<std::vector<A>>{t.box({0, 0, 10, 8})}; }},
    };
    for (auto& c : cases) {
        reset_host();
        auto boundaries = c.boundaries(*this);
        // Counted after the boundaries are drawn, so only something HATCH left would change it.
        std::size_t before = live_count();
        EXPECT_EQ(hatch(c.answers, boundaries), RTERROR) << c.what;
        EXPECT_FALSE(cmd_active()) << c.what;
        EXPECT_EQ(live_count(), before) << c.what;
        // In a fresh drawing the first hatch block is *X1; finding none shows that the definition
        // did not stay behind either.
        EXPECT_EQ(drawing().find_entry("BLOCK", "*X1"), nullptr) << c.what;
    }
}

TEST_F(HatchTest, OneUndoStepTakesTheHatchAway) {
    auto room = box({0, 0, 4, 4});
    std::size_t before = live_count();
    ASSERT_EQ(hatch({S("ANSI31"), R(1), R(0)}, {room}), RTNORM);
    // Only the insert counts as live; the lines belong to the block.
    EXPECT_EQ(live_count(), before + 1);
    // One U has to remove the insert and the block definition together. The boundary was drawn by
    // a command of its own and stays.
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(live_count(), before);
    EXPECT_EQ(drawing().find_entry("BLOCK", "*X1"), nullptr);
    EXPECT_EQ(last()->type, "POLYLINE");
}

TEST_F(HatchTest, TheApplicationsOpenBlockStaysOpen) {
    auto room = box({0, 0, 4, 4});
    // The definition is left open while HATCH runs, and HATCH has to make its own block meanwhile.
    // The room was drawn before this, so it is not part of the definition.
    ASSERT_EQ(ads::make_entity({{0, std::string("BLOCK")}, {2, std::string("*nrv")}, {70, std::int16_t{1}},
                                {10, Point3{0, 0, 0}}}),
              RTNORM);
    ASSERT_EQ(hatch({S("ANSI31"), R(1), R(0)}, {room}), RTNORM) << transcript().text();
    ASSERT_NE(drawing().find_entry("BLOCK", "*X1"), nullptr);
    // The hatch insert went into the application's definition, which ends as it would have.
    ASSERT_EQ(ads::make_entity({{0, std::string("ENDBLK")}}), RTKWORD);
    const db::TableEntry* b = drawing().find_entry("BLOCK", db::db_last_block_name(drawing()));
    ASSERT_NE(b, nullptr);
    // An anonymous block gets a name from the host, so "*nrv" is not kept and the entry is looked
    // up by the last block name.
    EXPECT_EQ(b->name.substr(0, 2), "*U");
    ASSERT_EQ(b->block->members().size(), 1u);
    EXPECT_EQ(db::group_str(drawing().entity(b->block->members()[0])->groups(), 2), "*X1");
}

}  // namespace
}  // namespace planx::host::cmd::testing
