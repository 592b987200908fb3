// TABSURF: reading polylines into sweep lists, and the command run on scripted answers.
#include "app/cmdtable.h"
#include "core/owned.h"
#include "drawing/calc.h"
#include "drawing/ent.h"
#include "drawing/entmake.h"
#include "host/session/in_source.h"
#include "openings/sweep/tabsurf.h"
#include "openings/test_sweep_fixture.h"
#include "support/session.h"
#include "support/test_host.h"

#include <string>

namespace {

using namespace sweep_test;

// Checks how stored polylines become sweep lists, and how the command behaves from its prompts to
// the meshes it leaves. Test polylines are made as real entities and known by their handles, which
// are turned into scripted picks. A run loads the script, calls the command's handler through the
// command table and returns the transcript, after which the fixture reads the meshes back from the
// drawing. The drawing is not emptied between runs of one test, so a later count includes the
// meshes of earlier runs.
struct vtx {
    double x, y, z, bulge = 0;
    int flags = 0;
};

// Looks for group 5, the handle, in the last entity's data. The string is copied out before the
// list is released on return. Vertices and SEQEND are passed over by ads_entlast, so after a
// polyline this is the handle of its POLYLINE.
std::string last_handle() {
    ads_name e;
    EXPECT_EQ(ads_entlast(e), RTNORM);
    const rb_ptr list{ads_entget(e)};
    std::string handle;
    for (resbuf* rb = list.get(); rb; rb = rb->rbnext)
        if (rb->restype == 5) handle = rb->resval.rstring;
    return handle;
}

// A POLYLINE with its vertices as stored (ECS of a 2D one), its SEQEND; its handle.
std::string polyline(int flags, pt extrusion, const std::vector<vtx>& vertices) {
    ent_polyline pl;
    ent_init_polyline(pl);
    pl.flags = flags;
    pl.extrusion[X] = extrusion.x;
    pl.extrusion[Y] = extrusion.y;
    pl.extrusion[Z] = extrusion.z;
    // The order is fixed: header, vertices, then the SEQEND that completes the entity, and only
    // then can its handle be asked for. The checks are EXPECT because gtest's ASSERT macros cannot
    // be used in a function that returns a value.
    EXPECT_EQ(entmake_polyline(pl, ENT_MAKE, COORD_STORED), 1);
    for (const vtx& v : vertices) {
        ent_vertex r;
        ent_init_vertex(r);
        r.point[X] = v.x;
        r.point[Y] = v.y;
        r.point[Z] = v.z;
        r.bulge = v.bulge;
        r.flags = v.flags;
        EXPECT_EQ(entmake_vertex(r, ENT_MAKE, COORD_STORED, pl.extrusion), 1);
    }
    ent_seqend s;
    ent_init_seqend(s);
    EXPECT_EQ(entmake_seqend(s, ENT_MAKE, 0, &pl.h), 1);
    return last_handle();
}

// The answer to a selection prompt is a Lisp expression, so handle 2A becomes (handent "2A").
std::string pick(const std::string& handle) { return "(handent \"" + handle + "\")"; }

using TabsurfTest = SweepTest;

TEST_F(TabsurfTest, ReadingPolylines) {
    const struct {
        const char* name;
        int flags;
        std::vector<vtx> vertices;
        std::vector<node> want;
    } cases[] = {
        {"open", 0, {{0, 0, 0, 0.5}, {4, 0, 0}, {4, 4, 0}}, {{0, 0, 0, 0.5}, {4, 0, 0}, {4, 4, 0}}},
        // A closed polyline ends on its first vertex again, bulge and all.
        {"closed", 1, {{0, 0, 0, 0.5}, {4, 0, 0}, {4, 4, 0}}, {{0, 0, 0, 0.5}, {4, 0, 0}, {4, 4, 0}, {0, 0, 0, 0.5}}},
        // Closed and fitted: the first vertex is not used, and a frame point ends the list.
        {"closed_fitted",
         5,
         {{0, 0, 0, 0, 8}, {1, 0, 0, 0, 8}, {2, 1, 0, 0, 8}, {9, 9, 0, 0, 16}},
         {{1, 0, 0}, {2, 1, 0}, {1, 0, 0}}},
        {"three_d", 8, {{0, 0, 0, 0, 32}, {0, 0, 5, 0, 32}, {5, 0, 5, 0, 32}}, {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}}},
    };
    for (const auto& c : cases) {
        th::reset();
        const std::string h = polyline(c.flags, {0, 0, 1}, c.vertices);
        ads_name e;
        ASSERT_EQ(ads_handent(h.c_str(), e), RTNORM);
        nlist_ptr list;
        ASSERT_EQ(tabsurf_read_polyline(e, slot_of(list)), 1) << c.name;
        // The polyline's flags go into the list unchanged, so a closed one still counts as closed
        // although its first point has been repeated at the end.
        EXPECT_EQ(list->INT2, c.flags) << c.name;
        EXPECT_EQ(list->POINT[Z], 1.0) << c.name;
        const std::vector<node> got = list_nodes(list.get());
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.want[i].x, 1e-12) << c.name << i;
            EXPECT_NEAR(got[i].y, c.want[i].y, 1e-12) << c.name << i;
            EXPECT_NEAR(got[i].z, c.want[i].z, 1e-12) << c.name << i;
            // Bulges are carried over as stored, with no arithmetic, so they are compared exactly.
            EXPECT_EQ(got[i].bulge, c.want[i].bulge) << c.name << i;
            EXPECT_EQ(got[i].hide_start, 0);
            EXPECT_EQ(got[i].hide_end, 0);
        }
    }
}

// Here the header is followed directly by its SEQEND. A plain pointer is enough for the result, as
// the call must leave it null and there is nothing to free.
TEST_F(TabsurfTest, ANonPolylineOrAPolylineWithoutVerticesGivesNothing) {
    const std::string h = polyline(0, {0, 0, 1}, {});
    ads_name e;
    ASSERT_EQ(ads_handent(h.c_str(), e), RTNORM);
    nlist* list = nullptr;
    EXPECT_EQ(tabsurf_read_polyline(e, &list), 0);
    EXPECT_EQ(list, nullptr);
}

// The command on scripted answers; the transcript.
std::string run(const std::vector<std::string>& lines) {
    planx::host::input::source().set_lines(lines);
    // Clearing first makes the returned text, and later calls of th::printed(), cover the latest
    // run alone.
    planx::test::clear_transcript();
    const cmd_entry* c = nullptr;
    for (int i = 0; i < cmd_table_size && !c; ++i)
        if (const cmd_entry* e = cmd_find(i); e && std::string(e->name) == "C:NRV_PLANX_TABSURF") c = e;
    EXPECT_NE(c, nullptr);
    // EXPECT_NE does not stop the function, so a missing command must be guarded against here.
    if (c) c->handler();
    // Drops answers the command did not consume, such as those after a failed sweep, so they
    // cannot reach a later prompt.
    planx::host::input::source().set_lines({});
    return th::printed();
}

class TabsurfRun : public TabsurfTest {
protected:
    // Handles of the two polylines, made afresh for every test.
    std::string profile, path;
    void SetUp() override {
        // The base sets up the session first; the polylines below are made in its drawing.
        TabsurfTest::SetUp();
        // A profile across the X axis (its ECS: x along world Y, y along world Z) and a path
        // along X in plan.
        profile = polyline(0, {1, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        path = polyline(0, {0, 0, 1}, {{0, 0, 0}, {10, 0, 0}});
    }
};

TEST_F(TabsurfRun, StraightPairWithoutArcQuestions) {
    // With no bulge in either polyline the two arc questions are not asked, so the script must
    // hold no answers for them, or the later answers would go to the wrong prompts.
    const std::string out = run({pick(profile), pick(path), ""});
    EXPECT_EQ(out.find("Number of arc segments"), std::string::npos);
    EXPECT_NE(out.find("Select the polyline profile to be tabulated: "), std::string::npos);
    EXPECT_NE(out.find("Select the direction path: "), std::string::npos);
    const std::vector<mesh> meshes = drawing_meshes();
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0].faces.size(), 2u);
    // Face 1 joins the second and third profile points to their copies at the path's end. Corner 2
    // is the copy of the third point: stored as (1, 1, 0), it is (0, 1, 1) in the world and
    // reaches x = 10.
    const auto c = meshes[0].corners(1);
    EXPECT_NEAR(c[2].x, 10, 1e-9);
    EXPECT_NEAR(c[2].y, 1, 1e-9);
    EXPECT_NEAR(c[2].z, 1, 1e-9);
    EXPECT_EQ(meshes[0].hidden(0), 0);
}

// Four chords per circle are 90 degrees each, so the half circle gives two bands of two faces.
// Suppression hides the section between the chords, which is the end edge of the first band (4)
// and the start edge of the second (1); the sections at the path's own ends stay drawn.
TEST_F(TabsurfRun, ArcQuestionsSetTheChordsAndTheSuppression) {
    const std::string arc = polyline(0, {0, 0, 1}, {{0, 0, 0, 1}, {10, 0, 0}});
    const struct {
        const char* answer;
        std::vector<int> hidden;
    } cases[] = {{"No", {0, 0}}, {"", {4, 1}}, {"Yes", {4, 1}}};
    for (const auto& c : cases) {
        run({pick(profile), pick(arc), "4", c.answer, ""});
        const std::vector<mesh> meshes = drawing_meshes();
        ASSERT_FALSE(meshes.empty()) << c.answer;
        // Every pass adds a mesh to the same drawing, and the newest comes last.
        const mesh& m = meshes.back();
        ASSERT_EQ(m.faces.size(), 2u * 2u) << c.answer;  // two chords of the half circle
        // Faces are stored band by band, two to a band, so 2 * band is the first face of each.
        for (std::size_t band = 0; band < 2; ++band) EXPECT_EQ(m.hidden(2 * band), c.hidden[band]) << c.answer;
    }
    EXPECT_NE(th::printed().find("Suppress vertical tessellations on arc segments? <Y>: "), std::string::npos);
}

TEST_F(TabsurfRun, ClosedProfileAddsAFaceWhoseCornersCoincide) {
    const std::string closed = polyline(1, {1, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    run({pick(closed), pick(path), ""});
    const std::vector<mesh> meshes = drawing_meshes();
    ASSERT_EQ(meshes.size(), 1u);
    // Four points (the first repeated) and the closing face.
    ASSERT_EQ(meshes[0].faces.size(), 4u);
    // The four listed points give three faces, and the closed flag adds one from the last point
    // back to the first. Both lie at the same place, so corners 0 and 1 of that face coincide.
    const auto c = meshes[0].corners(3);
    EXPECT_NEAR(c[0].y, c[1].y, 1e-12);
    EXPECT_NEAR(c[0].z, c[1].z, 1e-12);
}

TEST_F(TabsurfRun, A3dProfileIsRefusedAndAskedAgain) {
    const std::string poly3d = polyline(8, {0, 0, 1}, {{0, 0, 0, 0, 32}, {0, 0, 5, 0, 32}});
    // The second pick answers the repeated profile prompt; had the 3D polyline been accepted, that
    // pick would have been taken as the path.
    run({pick(poly3d), pick(profile), pick(path), ""});
    ASSERT_FALSE(th::alerts().empty());
    EXPECT_EQ(th::alerts()[0], "3D Polylines and Polygon or Polyface meshes cannot be used.");
    EXPECT_EQ(drawing_meshes().size(), 1u);
}

TEST_F(TabsurfRun, PolyfacePathIsRefusedAndOnlyThePathAskedAgain) {
    run({pick(profile), pick(path), ""});
    // Nothing may be drawn between the run and this call: the handle is the mesh's only because it
    // is the last entity.
    const std::string mesh_handle = last_handle();
    const std::string out = run({pick(profile), pick(mesh_handle), pick(path), ""});
    ASSERT_EQ(th::alerts().size(), 1u);
    EXPECT_EQ(th::alerts()[0], "Polygon and Polyface meshes cannot be used.");
    // One prompt for the profile before the end, two for the path.
    std::size_t paths = 0;
    for (std::size_t at = out.find("Select the direction path: "); at != std::string::npos;
         at = out.find("Select the direction path: ", at + 1))
        ++paths;
    // Two path prompts show that the refusal repeated that question alone. The script gives the
    // profile once, so asking for it again would have shifted the remaining answers.
    EXPECT_EQ(paths, 2u);
    EXPECT_EQ(drawing_meshes().size(), 2u);
}

TEST_F(TabsurfRun, CancelOrAFailedSweepEndsWithNothingMade) {
    const std::string arc = polyline(0, {0, 0, 1}, {{0, 0, 0, 1}, {10, 0, 0}});
    const std::string back = polyline(0, {0, 0, 1}, {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}});
    run({pick(profile), pick(arc), "^C"});
    EXPECT_TRUE(drawing_meshes().empty());
    // A usable pair follows the failing one, so a command that carried on would leave a mesh; an
    // empty drawing therefore proves that it stopped.
    run({pick(profile), pick(back), pick(profile), pick(path), ""});
    EXPECT_TRUE(drawing_meshes().empty());  // the command ended at the failure
    ASSERT_FALSE(th::alerts().empty());
    EXPECT_EQ(th::alerts().back(), "Could not compute 3D included angle.");
}

}  // namespace
