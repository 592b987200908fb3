// Edge visibility: edges hidden through every face at the pick point (shared edges, polyface
// triangles, faces inside blocks and entities lying on top set aside for the pick), the hide that
// always ends, and edges shown again one by one.
#include "vw_run.h"

#include <gmock/gmock.h>

namespace vw_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The square A (0,0)-(10,10) and its neighbour B to the east; they share x = 10.
const std::string kFaceA = "(entmake '((0 . \"3DFACE\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0) (12 10.0 10.0 0.0) (13 0.0 10.0 0.0)))";
const std::string kFaceB = "(entmake '((0 . \"3DFACE\") (10 10.0 0.0 0.0) (11 20.0 0.0 0.0) (12 20.0 10.0 0.0) (13 10.0 10.0 0.0)))";
// A face shrunk to one point on the shared edge: the host finds it there, but it has no edge.
const std::string kFacePoint = "(entmake '((0 . \"3DFACE\") (10 10.0 5.0 0.0) (11 10.0 5.0 0.0) (12 10.0 5.0 0.0) (13 10.0 5.0 0.0)))";
const std::string kLineOnEdge = "(entmake '((0 . \"LINE\") (10 10.0 -5.0 0.0) (11 10.0 15.0 0.0)))";
// The block FB holds face B; inserted at the origin it lies where B would.
const std::vector<std::string> kBlockB = {
    "(entmake '((0 . \"BLOCK\") (2 . \"FB\") (70 . 0) (10 0.0 0.0 0.0)))",
    "(entmake '((0 . \"3DFACE\") (10 10.0 0.0 0.0) (11 20.0 0.0 0.0) (12 20.0 10.0 0.0) (13 10.0 10.0 0.0)))",
    "(entmake '((0 . \"ENDBLK\")))",
    "(entmake '((0 . \"INSERT\") (2 . \"FB\") (10 0.0 0.0 0.0)))",
};
// The square split along its diagonal into two triangles of one polyface mesh: 1 2 3 and 1 3 4.
// The diagonal is the closing edge (3 back to 1) of the first and the first edge of the second.
const std::vector<std::string> kPfaceTriangles = {
    "(entmake '((0 . \"POLYLINE\") (66 . 1) (10 0.0 0.0 0.0) (70 . 64) (71 . 4) (72 . 2)))",
    "(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0) (70 . 192)))",
    "(entmake '((0 . \"VERTEX\") (10 10.0 0.0 0.0) (70 . 192)))",
    "(entmake '((0 . \"VERTEX\") (10 10.0 10.0 0.0) (70 . 192)))",
    "(entmake '((0 . \"VERTEX\") (10 0.0 10.0 0.0) (70 . 192)))",
    "(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0) (70 . 128) (71 . 1) (72 . 2) (73 . 3) (74 . 0)))",
    "(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0) (70 . 128) (71 . 1) (72 . 3) (73 . 4) (74 . 0)))",
    "(entmake '((0 . \"SEQEND\")))",
};

// The polyface meshes of the drawing (the program's control records are 3D polylines too).
std::vector<entity> meshes_of(const std::vector<entity>& polylines) {
    std::vector<entity> out;
    for (const entity& p : polylines)
        if (p.flags & 64) out.push_back(p);
    return out;
}

std::vector<std::string> lines_of(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out = out + p;
    return out;
}

struct HideCase {
    const char* label;
    std::vector<std::string> drawing;
    std::string pick;
    const char* message;
    std::vector<int> face_flags;                 // group 70 of each live 3DFACE afterwards
    std::vector<std::array<int, 4>> pface;       // corner numbers of each face record afterwards
    std::size_t lines = 0, inserts = 0;          // what must still be there
};

const HideCase kHides[] = {
    {"shared_edge_of_two_faces", {kFaceA, kFaceB}, "10,5", "\n2 edges hidden.", {2, 8}, {}},
    {"line_on_top_is_set_aside", {kFaceA, kLineOnEdge}, "10,5", "\n1 edge hidden.", {2}, {}, 1},
    {"face_in_block_is_left_alone", lines_of({{kFaceA}, kBlockB}), "10,5", "\n1 edge hidden.", {2}, {}, 0, 1},
    {"face_without_edges_does_not_stop_the_hide", {kFaceA, kFaceB, kFacePoint}, "10,5", "\n2 edges hidden.",
     {2, 8, 0}, {}},
    {"face_without_edges_alone", {kFacePoint}, "10,5", "\nNo 3D Faces or Polyfaces found at selected point.", {0}, {}},
    {"closing_edge_of_a_triangle", kPfaceTriangles, "5,5", "\n2 edges hidden.", {}, {{{1, 2, -3, 0}}, {{-1, 3, 4, 0}}}},
    {"outer_edge_of_a_triangle", kPfaceTriangles, "10,5", "\n1 edge hidden.", {}, {{{1, -2, 3, 0}}, {{1, 3, 4, 0}}}},
    {"corner_hides_both_edges_there", {kFaceA}, "10,10", "\n2 edges hidden.", {6}, {}},
    {"nothing_but_a_line", {kLineOnEdge}, "10,5", "\nNo 3D Faces or Polyfaces found at selected point.", {}, {}, 1},
};

class EdgeRun : public VwRun {};

TEST_F(EdgeRun, HideEveryFaceAtThePoint) {
    for (const HideCase& c : kHides) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        const std::string out = run(c.drawing + std::vector<std::string>{"NRV_PLANX_EDGEOFF", c.pick, ""});
        EXPECT_THAT(out, HasSubstr(c.message));
        // The command asks for the next edge after reporting.
        EXPECT_THAT(out, HasSubstr(std::string(c.message) + "\n3D Face or Polyface edge to hide: "));
        auto faces = entities("3DFACE");
        ASSERT_EQ(faces.size(), c.face_flags.size()) << out;
        for (std::size_t i = 0; i < faces.size(); ++i) EXPECT_EQ(faces[i].flags, c.face_flags[i]) << i;
        auto meshes = meshes_of(entities("POLYLINE"));
        if (!c.pface.empty()) {
            ASSERT_EQ(meshes.size(), 1u);
            std::vector<std::array<int, 4>> got;
            for (const entity& v : meshes[0].vertices)
                if ((v.flags & 192) == 128) got.push_back(v.corners);
            EXPECT_EQ(got, c.pface);
        }
        EXPECT_EQ(entities("LINE").size(), c.lines);
        EXPECT_EQ(entities("INSERT").size(), c.inserts);
        if (c.inserts) {
            auto inside = block("FB");
            ASSERT_EQ(inside.size(), 1u);
            EXPECT_EQ(inside[0].flags, 0);
        }
    }
}

TEST_F(EdgeRun, HideTwiceAtOnePointFindsNothingMore) {
    const std::string out = run({kFaceA, kFaceB, "NRV_PLANX_EDGEOFF", "10,5", "10,5", ""});
    EXPECT_THAT(out, HasSubstr("\n2 edges hidden."));
    // The second pick finds no visible edge there any more.
    EXPECT_THAT(out, HasSubstr("\nNo entity selected."));
    auto faces = entities("3DFACE");
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].flags, 2);
    EXPECT_EQ(faces[1].flags, 8);
}

TEST_F(EdgeRun, SplframeIsTurnedOff) {
    const std::string out = run({"(setvar \"SPLFRAME\" 1)", kFaceA, "NRV_PLANX_EDGEOFF", ""});
    EXPECT_THAT(out, HasSubstr("\nNOTE: Turning SPLFRAME off to hide invisible edges."));
    EXPECT_EQ(var_int("SPLFRAME"), 0);
}

TEST_F(EdgeRun, ShowEdgesAgain) {
    const std::string hidden_a = "(entmake '((0 . \"3DFACE\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0) (12 10.0 10.0 0.0) "
                                 "(13 0.0 10.0 0.0) (70 . 6)))";
    const std::string out = run({hidden_a, kFaceB, kLineOnEdge,
                                 "NRV_PLANX_EDGEON",
                                 "10,-3",  // the line
                                 "20,5",   // face B: nothing hidden
                                 "5,0",    // face A by its bottom edge
                                 "20,5",   // an edge of B while A is shown
                                 "5,10",   // A's top edge: shown for good
                                 "5,0",    // its bottom edge was never hidden
                                 "",       // A's right edge stays hidden
                                 "^C"});
    EXPECT_THAT(out, HasSubstr("\nSelected entity is of type LINE, no invisible edges."));
    EXPECT_THAT(out, HasSubstr("\nAll edges are visible."));
    EXPECT_THAT(out, HasSubstr("\nSelected edge is not part of the original entity."));
    EXPECT_THAT(out, HasSubstr("\nSelected edge is already visible."));
    auto faces = entities("3DFACE");
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].flags, 2);  // the top edge (bit 4) shown, the right one (bit 2) kept hidden
    EXPECT_EQ(faces[1].flags, 0);
}

TEST_F(EdgeRun, ShowPfaceEdgeAndRefuseBlocks) {
    std::vector<std::string> lines = kPfaceTriangles;
    lines = lines + std::vector<std::string>{"NRV_PLANX_EDGEOFF", "5,5", "", "NRV_PLANX_EDGEON", "2,0",
                                             // the first triangle: its closing edge shown again
                                             "5,5", ""};
    lines = lines + kBlockB + std::vector<std::string>{"NRV_PLANX_EDGEON", "20,5", ""};
    const std::string out = run(lines);
    EXPECT_THAT(out, HasSubstr("\n2 edges hidden."));
    EXPECT_THAT(out, HasSubstr("\nThe selected entity is part of a block and cannot be used."));
    auto meshes = meshes_of(entities("POLYLINE"));
    ASSERT_EQ(meshes.size(), 1u);
    std::vector<std::array<int, 4>> got;
    for (const entity& v : meshes[0].vertices)
        if ((v.flags & 192) == 128) got.push_back(v.corners);
    EXPECT_EQ(got, (std::vector<std::array<int, 4>>{{1, 2, 3, 0}, {-1, 3, 4, 0}}));
}

TEST_F(EdgeRun, RefusedInPerspective) {
    const std::string out = run({kFaceA, "(command \"_.DVIEW\" \"\" \"_Distance\" 100 \"\")", "NRV_PLANX_EDGEOFF"});
    EXPECT_THAT(out, Not(HasSubstr("edge to hide")));
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back(), "This command is not allowed while in perspective view.");
}

}  // namespace
}  // namespace vw_test
