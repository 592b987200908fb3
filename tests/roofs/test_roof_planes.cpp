// Picking projection planes (a 3DFACE, a polyface face, a roof face by component) and the walls
// command's projection of wall heights onto them, on baselines made here as the wall tool keeps
// them: a LINE whose baseline data holds its start and end wall heights (13003, 13004).
#include "core/owned.h"
#include "roof_session.h"

#include "core/nlist.h"
#include "core/tool_hooks.h"
#include "drawing/calc.h"
#include "host/session/in_source.h"
#include "support/case_names.h"
#include "support/hooks_double.h"
#include "support/session.h"

#include <gmock/gmock.h>

#include <cstring>

namespace roof_test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using lines = std::vector<std::string>;

// Extended data is stored and fetched under this name: baseline() writes the heights with it and
// heights() asks for it alone, so both must use the same string.
constexpr const char* baseline_app = "_NRV_PLANX_BASELINE";

// Fixture that calls roof_walls_project directly on a group of baselines instead of going through
// the walls command. baseline() builds the group, project() scripts the answers and makes the
// call, and heights() reads the result back from the drawing, not from memory.
class Planes : public RoofRun {
protected:
    // Null until the first baseline() call. Resetting it makes the next baseline start a fresh
    // group, which a test that loops relies on.
    nlist_ptr groups;
    ads_name set = {0, 0};

    // The group is dropped before the base class tears down. Left to the destructor, it would live
    // on until after that teardown.
    void TearDown() override {
        groups.reset();
        RoofRun::TearDown();
    }

    // A baseline from a to b with both wall heights h, added to the one group (world UCS).
    std::string baseline(pt a, pt b, double h) {
        // An entity can carry extended data only under a registered application name. The result
        // is not checked, because every further baseline registers the same name again.
        ads_regapp(baseline_app);
        // Each 1070 tag is followed directly by its value, and heights() depends on that pairing:
        // 13003 then the start height, 13004 then the end height.
        const rb_ptr list{ads_buildlist(RTDXF0, "LINE", 8, "WALL-BASE", 10, a.data(), 11, b.data(), -3, 1001,
                                        baseline_app, 1070, 12000, 1000, "BASELINE", 1070, 13003, 1040, h, 1070, 13004,
                                        1040, h, 0)};
        EXPECT_EQ(ads_entmake(list.get()), RTNORM);
        ads_name e;
        ads_entlast(e);
        // Only the first baseline creates the node and its selection set; later ones join the same
        // set, so one projection covers them all. The normal 0,0,1 is what makes it a world UCS
        // group.
        if (!groups) {
            const ads_point z = {0, 0, 1};
            groups.reset(nlist_new(nullptr, nullptr, nullptr, 0, 0, 0.0, z, nullptr));
            // With both names null, ads_ssadd makes a new empty set, whose name is then copied
            // into the node.
            ads_ssadd(nullptr, nullptr, set);
            ads_name_set(set, groups->ENAME);
        }
        // The set is passed both as the one to extend and as the result, so the line is added in
        // place.
        ads_ssadd(e, groups->ENAME, groups->ENAME);
        // Group 5 is the entity's handle. Tests keep it so that heights() can look the line up
        // again after the projection.
        const rb_ptr h5{ads_entget(e)};
        std::string handle;
        for (resbuf* rb = h5.get(); rb; rb = rb->rbnext)
            if (rb->restype == 5) handle = rb->resval.rstring;
        return handle;
    }

    // Returns the start and end wall heights now stored on the line with this handle.
    static std::pair<double, double> heights(const std::string& handle) {
        ads_name e;
        EXPECT_EQ(ads_handent(handle.c_str(), e), RTNORM);
        // A list of one node that limits ads_entgetx to the baseline's own extended data. The cast
        // is needed because rstring is not const, though the name is only passed in.
        resbuf app{nullptr, RTSTR, {}};
        app.resval.rstring = const_cast<char*>(baseline_app);
        const rb_ptr list{ads_entgetx(e, &app)};
        // A tag that is not found leaves -1, so lost data fails a comparison instead of passing
        // for a height of 0.
        double h[2] = {-1, -1};
        // The loop stops before the last node because a match reads the one after it. The tag
        // gives the index: 13003 - 13003 = 0 for the start, 13004 - 13003 = 1 for the end.
        for (resbuf* rb = list.get(); rb && rb->rbnext; rb = rb->rbnext)
            if (rb->restype == 1070 && (rb->resval.rint == 13003 || rb->resval.rint == 13004) &&
                rb->rbnext->restype == 1040)
                h[rb->resval.rint - 13003] = rb->rbnext->resval.rreal;
        return {h[0], h[1]};
    }

    // The walls command's Project option on the group, answering its prompts with these lines.
    int project(const lines& answers) {
        // State and transcript are reset before the answers are queued, so a test may call this
        // twice and the text it checks comes from the latest call. The result is 1 once a plane
        // has been accepted, even if no height changes, and 0 when the answers end without one.
        planx::test::reset_program();
        calc_init();
        planx::test::clear_transcript();
        planx::host::input::source().set_lines(answers);
        return roof_walls_project(groups.get());
    }
};

// One projection of one baseline. The wanted heights are measured from the baseline, not from z 0.
struct project_case {
    const char* what;
    lines plane;            // drawn first
    lines answers;          // to the pick
    double h0;              // both heights before
    pt from, to;            // the baseline
    double want0, want1;    // the heights after
    const char* alert;      // shown instead, heights unchanged; null when none
};

// A plane rising from z 80 at x = 0 to z 130 at x = 100, as a 3DFACE.
const lines sloped = {"3DFACE", "0,-50,80", "100,-50,130", "100,150,130", "0,150,80", ""};

// The sloped plane is z = 80 + x / 2, so x = 20 gives 90 and x = 80 gives 120; from a baseline at
// z 30 those become heights 60 and 90. At z 100 the start would be 90 - 100 = -10, and one end
// below the baseline is enough to leave both heights alone. An empty answer to the prompt counts
// as yes.
const project_case project_cases[] = {
    {"raised to a level face", {"3DFACE", "-50,-50,96", "150,-50,96", "150,150,96", "-50,150,96", ""},
     {"-50,0", "Y"}, 0, {0, 0, 0}, {100, 0, 0}, 96, 96, nullptr},
    {"lowered to a level face", {"3DFACE", "-50,-50,96", "150,-50,96", "150,150,96", "-50,150,96", ""},
     {"-50,0", ""}, 120, {0, 0, 0}, {100, 0, 0}, 96, 96, nullptr},
    {"up a slope", sloped, {"0,0", "Yes"}, 0, {20, 10, 0}, {80, 10, 0}, 90, 120, nullptr},
    {"a baseline above the floor", sloped, {"0,0", "Y"}, 50, {20, 10, 30}, {80, 10, 30}, 60, 90, nullptr},
    {"a plane below the baseline", sloped, {"0,0", "Y"}, 50, {20, 10, 100}, {80, 10, 100}, 50, 50,
     "The plane lies below the wall baseline."},
    {"a plane crossing the baseline", sloped, {"0,0", "Y"}, 50, {20, 10, 100}, {100, 10, 100}, 50, 50,
     "The plane lies below the wall baseline."},
    {"a vertical plane", wall_face(200, -50, 150, 0, 100), {"0,200", "Y"}, 50, {0, 0, 0}, {100, 0, 0}, 50, 50,
     "No Planar intersection found."},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of project_case;
// otherwise a failing row is printed as raw bytes.
void PrintTo(const project_case& c, std::ostream* os) { *os << c.what; }

class Project : public Planes, public ::testing::WithParamInterface<project_case> {};

// The call returns 1 for the refused rows too, so it is the alert and the unchanged heights that
// tell them apart.
TEST_P(Project, SetsTheHeightsUpToThePlane) {
    const project_case& c = GetParam();
    run(c.plane);
    std::string b = baseline(c.from, c.to, c.h0);
    EXPECT_EQ(project(c.answers), 1);
    auto [h0, h1] = heights(b);
    EXPECT_NEAR(h0, c.want0, 1e-9);
    EXPECT_NEAR(h1, c.want1, 1e-9);
    if (c.alert) {
        EXPECT_THAT(alerts(), Contains(c.alert));
    } else {
        EXPECT_THAT(alerts(), IsEmpty());
    }
    EXPECT_THAT(planx::test::transcript_text(), HasSubstr("\nProjecting walls..."));
}

INSTANTIATE_TEST_SUITE_P(Roofs, Project, ::testing::ValuesIn(project_cases), planx::test::PrintedName());

// With the hook null the call ends at the message, so no group is needed. The whole transcript is
// compared, hence the clearing just before.
TEST_F(Planes, WithoutTheRoofToolTheWallsCannotBeProjected) {
    planx::test::hooks_double no_roofs([](tool_hooks& t) { t.walls_project = nullptr; });
    planx::test::clear_transcript();
    EXPECT_EQ(roof_walls_project(nullptr), 0);
    EXPECT_EQ(planx::test::transcript_text(), "\nThe Roofs tool is not available in this build.");
}

// An empty pick ends the command at once. Answering No turns down that face without ending it, so
// the second call stops only for want of input.
TEST_F(Planes, NothingPickedChangesNoWall) {
    run(sloped);
    std::string b = baseline({0, 0, 0}, {100, 0, 0}, 50);
    EXPECT_EQ(project({""}), 0);
    EXPECT_EQ(heights(b), std::make_pair(50.0, 50.0));
    EXPECT_EQ(project({"0,0", "No"}), 0);  // then the input runs out
    EXPECT_EQ(heights(b), std::make_pair(50.0, 50.0));
}

// BLOCK takes the face out of the drawing and INSERT puts it back in the same place, so the pick
// at 0,50 lands on its left edge, now inside a block reference.
TEST_F(Planes, AFaceInsideABlockIsRefused) {
    run({"3DFACE", "0,0,10", "100,0,10", "100,100,10", "0,100,10", "", "BLOCK", "PANEL", "0,0", "L", "", "INSERT",
         "PANEL", "0,0", "1", "1", "0"});
    baseline({0, 0, 0}, {100, 0, 0}, 50);
    EXPECT_EQ(project({"0,50"}), 0);
    EXPECT_THAT(planx::test::transcript_text(),
                HasSubstr("\nThe selected entity is part of a block and cannot be used."));
}

// The baseline is itself a LINE, so it is kept at y = 50, away from the pick at 50,0, to make sure
// the refused entity is the plain line.
TEST_F(Planes, OtherEntitiesAreRefusedByType) {
    run({"LINE", "0,0", "100,0", ""});
    baseline({0, 50, 0}, {100, 50, 0}, 50);
    EXPECT_EQ(project({"50,0"}), 0);
    EXPECT_THAT(planx::test::transcript_text(),
                HasSubstr("\nSelected entity is of type LINE, must be a 3DFACE or Polyface Mesh."));
}

// A polyface mesh of one level face at z 100, with the wall tool's kind when given; the handle of
// its face record.
std::string level_mesh(const char* kind) {
    ads_regapp("_NRV_PLANX");
    // A polyface mesh is made as a sequence: header (70 = 64), corner vertices, face records,
    // SEQEND. The kind travels as extended data on the header.
    const rb_ptr head{kind ? ads_buildlist(RTDXF0, "POLYLINE", 66, 1, 70, 64, -3, 1001, "_NRV_PLANX", 1070, 12000, 1000,
                                           kind, 0)
                           : ads_buildlist(RTDXF0, "POLYLINE", 66, 1, 70, 64, 0)};
    EXPECT_EQ(ads_entmake(head.get()), RTNORM);
    const ads_point corners[4] = {{-50, -50, 100}, {150, -50, 100}, {150, 150, 100}, {-50, 150, 100}};
    for (const auto& c : corners) {
        // Flag 192 is 128 + 64, a corner of a polyface mesh; 128 alone, used below, marks a face
        // record.
        const rb_ptr v{ads_buildlist(RTDXF0, "VERTEX", 10, c, 70, 192, 0)};
        EXPECT_EQ(ads_entmake(v.get()), RTNORM);
    }
    const ads_point origin = {0, 0, 0};
    // Groups 71 to 74 are the face's corners, counted from 1 in the order the vertices were made.
    // The point of a face record carries no geometry.
    const rb_ptr f{ads_buildlist(RTDXF0, "VERTEX", 10, origin, 70, 128, 71, 1, 72, 2, 73, 3, 74, 4, 0)};
    EXPECT_EQ(ads_entmake(f.get()), RTNORM);
    const rb_ptr end{ads_buildlist(RTDXF0, "SEQEND", 0)};
    EXPECT_EQ(ads_entmake(end.get()), RTNORM);
    // The face record is the fifth entity after the header.
    ads_name e;
    // ads_entlast gives the header, not a vertex, so the walk passes the four corners and stops at
    // the face on the fifth step.
    ads_entlast(e);
    for (int i = 0; i < 5; ++i) ads_entnext(e, e);
    const rb_ptr list{ads_entget(e)};
    std::string handle;
    for (resbuf* rb = list.get(); rb; rb = rb->rbnext)
        if (rb->restype == 5) handle = rb->resval.rstring;
    return handle;
}

TEST_F(Planes, AFaceOfAPolyfaceMeshIsAPlane) {
    const struct {
        const char* kind;
        const char* label;
    } meshes[] = {{"WALL", "Wall face"}, {nullptr, "generic Polyface"}};
    // The prompt's wording follows the kind stored on the header: WALL gives "Wall face", and no
    // kind gives the generic label.
    for (const auto& m : meshes) {
        run({});
        std::string face = level_mesh(m.kind);
        std::string b = baseline({0, 0, 0}, {100, 0, 0}, 10);
        EXPECT_EQ(project({by_handle(face), "Y"}), 1);
        EXPECT_THAT(planx::test::transcript_text(), HasSubstr(std::string("\nProject onto this ") + m.label + "? <Y>: Y"));
        EXPECT_EQ(heights(b), std::make_pair(100.0, 100.0));
        // Without this the second pass would add its baseline to the first pass's group and
        // project both.
        groups.reset();
    }
}

// A hip 240 by 360 on walls 6 thick, with its interior: the interior plane over the wall
// corner1-corner2 rises from the inner face of that wall (y = 6) at TOW with the pitch, 6 on 12.
class RoofFaces : public Planes {
protected:
    roof hip;
    void build(bool interior) {
        // The interior toggle has to come before !accept, which closes the dialog and starts the
        // corner picks.
        run(lines{"NRV_PLANX_ROOFS", "Add", "[roof_add]"} + (interior ? lines{"!toggle2"} : lines{}) +
            lines{"!accept", "0,0", "240,0", "240,360", "", "", "^C", ""});
        auto all = roofs();
        // A failed ASSERT leaves only build(), not the calling test, and hip then stays empty.
        ASSERT_EQ(all.size(), 1u);
        hip = all[0];
    }
};

// The user picks an exterior face, but the heights come from the interior plane of the same edge:
// z = (y - 6) / 2, so y = 30 gives 12 and y = 60 gives 27.
TEST_F(RoofFaces, AnExteriorFacePicksTheInteriorFaceOfItsEdge) {
    build(true);
    std::string b = baseline({50, 30, 0}, {150, 60, 0}, 0);
    const face* f = hip.find(0, 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(project({by_handle(f->handle), ""}), 1);
    EXPECT_THAT(planx::test::transcript_text(), HasSubstr("Cycle roof faces/project onto this exterior roof face? <Y>: "));
    auto [h0, h1] = heights(b);
    EXPECT_NEAR(h0, (30 - 6) * 0.5, 1e-9);
    EXPECT_NEAR(h1, (60 - 6) * 0.5, 1e-9);
}

// The starting height of 40 is not zero, so an untouched wall can be told from one that was reset.
TEST_F(RoofFaces, ARoofWithoutInteriorFacesGivesNoPlane) {
    build(false);
    std::string b = baseline({50, 30, 0}, {150, 60, 0}, 40);
    EXPECT_EQ(project({by_handle(hip.find(0, 2)->handle)}), 0);
    EXPECT_THAT(alerts(), Contains("Could not find the interior roof planes of the selected Roof."));
    EXPECT_EQ(heights(b), std::make_pair(40.0, 40.0));
}

// Cycling starts at the first interior face, so three Next answers reach the fourth and one more
// runs past the end. Soffit has no faces and asks again, Change goes back to the component
// question, and choosing Interior starts over from the first face; three more Next answers then
// reach edge 2.
TEST_F(RoofFaces, CyclingGoesThroughAComponentsFaces) {
    build(true);
    std::string b = baseline({50, 30, 0}, {150, 60, 0}, 0);
    // The interior faces stand in the order of edges 1, 3, 4, 2; past the last the component is
    // asked again, and a component without faces asks once more.
    EXPECT_EQ(project({by_handle(hip.find(0, 3)->handle), "Cycle", "Next", "Next", "Next", "Next", "Soffit",
                       "Interior", "Change", "Interior", "Next", "Next", "Next", "Select"}),
              1);
    std::string out = planx::test::transcript_text();
    EXPECT_THAT(out, HasSubstr("\nSearching for roof faces ... "));
    EXPECT_THAT(out, HasSubstr("\nNo more roof faces for interior component ...\nFasica/Soffit/Interior/<Exterior>: Soffit"));
    EXPECT_THAT(out, HasSubstr("\nNo more roof faces for soffit component ...\nFasica/Soffit/Interior/<Exterior>: Interior"));
    EXPECT_THAT(out, HasSubstr("\nChange component/Select this interior component roof face/<Next>: Change"));
    EXPECT_THAT(out, HasSubstr("\nChange component/Select this interior component roof face/<Next>: Select"));
    // No answer is turned down, which shows the script stays in step with the prompts.
    EXPECT_THAT(out, ::testing::Not(HasSubstr("Invalid")));
    // The face chosen is the fourth, over edge 2.
    auto [h0, h1] = heights(b);
    // The same 12 and 27 as when edge 2 is picked directly, although the pick here was the face of
    // edge 3.
    EXPECT_NEAR(h0, (30 - 6) * 0.5, 1e-9);
    EXPECT_NEAR(h1, (60 - 6) * 0.5, 1e-9);
}

// The child roof keeps its parent's handle (17612), the edge code of the picked face as text
// (17614) and the four corners of that face (17610).
TEST_F(RoofRun, AProjectedRoofOnARoofFaceRemembersTheFace) {
    run(lines{"NRV_PLANX_ROOFS", "Add", "[roof_add]", "!accept", "0,0", "240,0", "240,360", "", "", "^C", ""});
    roof parent = roofs()[0];
    const face* f = parent.find(0, 3);
    ASSERT_NE(f, nullptr);
    // The three footprint corners come first, then the parent's face picked by its handle and
    // confirmed with Y.
    run({"NRV_PLANX_ROOFS", "Add", "[roof_add]", "pop1=5", "!accept", "400,100", "400,220", "300,220",
         by_handle(f->handle), "Y", "", "", "^C", ""});
    auto all = roofs();
    ASSERT_EQ(all.size(), 2u);
    const roof& child = all[1];
    EXPECT_EQ(child.tag(17612), std::vector<std::string>{parent.handle});
    EXPECT_EQ(child.tag(17614), std::vector<std::string>{"3"});
    auto plane = child.points(17610);
    ASSERT_EQ(plane.size(), 4u);
    // Corners are compared one by one, so their order must match the parent face as well as their
    // positions.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(plane[i][k], f->corners[i][k], 1e-9);
}

}  // namespace
}  // namespace roof_test
