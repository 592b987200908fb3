// Walls drawn by the engine: styles of given components saved in the drawing, baselines, the
// whole regeneration run, and readers of what it made. The geometry the tests compare is computed
// here from the entities alone (convex hulls and areas of plan points), never by the engine's own
// helpers.
#pragma once

#include "wall_engine/baseline_group.h"
#include "wall_engine/wall_line.h"
#include "walls/walls_fixture.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace walls_test {

// A component of a test style: offset from the baseline to its right side, thickness, elevation,
// height (0 with follows set), follows the wall's top, elevation from the top, priority, and the
// layer its PROPS entry fixes ("0": the wall layer).
struct comp_spec {
    const char* name;
    double offset, thickness;
    double elevation = 0.0, height = 0.0;
    int follows = 1, from_top = 0, priority = 50;
    const char* layer = "0";
    const char* pouche = nullptr;  // a pattern, or "SOLID": the pouche on, scale and angle automatic
    const char* ltype = nullptr;  // the PROPS entry's linetype and material, kept as given
    const char* material = nullptr;
};

// One entity a wall drawing made.
struct made_entity {
    std::string type, layer, handle, ltype;
    int role = -1;  // 13009 of a LINE
    P a{}, b{};     // a LINE's ends (WCS)
};

// A plan point (x, y).
using XY = std::array<double, 2>;

class WallEngineTest : public WallsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Saves a style of those components (pouches off) as one of the drawing's wall styles.
    void style(const char* name, const std::vector<comp_spec>& comps);
    // A baseline of that style with both heights, extruded along normal; its handle.
    std::string wall(P from, P to, const char* style = "standard", double height = 96.0,
                     const char* layer = "A-WALL_BLINE", P normal = {0, 0, 1});
    // walls_update with force over every baseline of the drawing (or the given ones, in order).
    void regenerate();
    void regenerate(const std::vector<std::string>& handles);
    // walls_update over those baselines with the undo group and force given.
    static void update(const std::vector<std::string>& handles, int undo_group, int force);
    // A new selection set of the baselines (the caller frees it).
    static void baseline_set(const std::vector<std::string>& handles, ads_name set);
    // Erases the baselines made so far with what they list, for a new plan in the same drawing.
    void clear_walls();

public:
    // The entities a baseline lists under 13001 (LINEs with their ends, other kinds by type).
    static std::vector<made_entity> made_by(const std::string& baseline);
    // Every entity of the drawing that carries wall data, and every one that is not erased.
    static std::vector<std::string> wall_entities();
    // The LINEs of a baseline (role 0) on one layer, as plan points.
    static std::vector<XY> line_points(const std::string& baseline, const char* layer = nullptr);
    // The plan area of the bottom faces (level faces at the lowest vertex) of the meshes a
    // baseline lists.
    static double bottom_area(const std::string& baseline);

protected:
    std::vector<std::string> baselines;
};

// A wall session over the drawing's baselines with the wall styles loaded, for the engine's
// steps one by one; the group of the layer with normal (0,0,1) is the current group.
class session_scope {
public:
    explicit session_scope(wall_tool_rec& rec, const char* layer = "A-WALL_BLINE");
    ~session_scope();
    session_scope(const session_scope&) = delete;
    session_scope& operator=(const session_scope&) = delete;
    // The wall_line of the baseline (built when not yet), null when it cannot be had.
    wall_line* line(const std::string& baseline);
    baseline_group* group = nullptr;

private:
    wall_tool_rec& rec_;
};

// The name of a table case as a test name: its name with every other character than letters and
// digits made "_".
template <class T>
std::string case_name(const testing::TestParamInfo<T>& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

// The convex hull of the points, counter-clockwise, collinear points dropped.
std::vector<XY> hull(std::vector<XY> points);
double area(const std::vector<XY>& polygon);

// The closed outlines that line segments form when chained end to end (ends equal in x, y and z
// within 1e-6), each as its plan area and its number of corners (collinear points dropped),
// sorted by area then corners. Clean joints leave every end shared by exactly two segments: open
// is the number of ends that are not.
struct outline {
    double area = 0.0;
    int corners = 0;
};
struct outlines {
    std::vector<outline> loops;
    int open = 0;
};
outlines chain(const std::vector<made_entity>& lines);
// The ends of LINEs that lie on no other LINE of the list (in plan, within 1e-6): a clean joint
// leaves none.
int loose_ends(const std::vector<made_entity>& lines);

// A polyface mesh as its vertices and faces, with each face's layer.
struct mesh {
    int vertices = 0, faces = 0;
    std::vector<std::string> face_layers;
    P low{}, high{};  // extent of the vertices (WCS)
};
mesh mesh_of(const std::string& handle);
// Each made entity of the baselines as a text of its kind and layer with its ends (a LINE) or its
// vertex and face counts and extent (a mesh), in world coordinates to 1e-4, sorted.
std::vector<std::string> world_shapes(const std::vector<std::string>& baselines);

}  // namespace walls_test
