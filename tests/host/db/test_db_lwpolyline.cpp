// LWPOLYLINE of every form, through what a tool sees: read, entget of the polyline and its
// vertices, entmod of a vertex, saved, read again and saved again.
#include "db_fixture.h"

#include "host/dxf/dxf.h"
#include "host/dxf/dxf_read_parts.h"

#include <optional>
#include <string>
#include <vector>

using namespace planx::db;
using namespace planx::db::testing;

namespace {

struct Vertex {
    double x, y;
    std::optional<double> start, end;
    double bulge = 0;
};

// One form of polyline: its data as written (the tags after its subclass marker, the numbers
// in the writer's shortest form) and what entget must show of it.
struct Form {
    const char* what;
    int flags = 0;
    std::optional<double> width;  // 43
    double elevation = 0, thickness = 0;
    std::vector<Vertex> vertices;
    std::optional<Point3> extrusion;
    const char* xdata = "";  // tags after the data
};

std::string tag(int code, const std::string& value) {
    std::string c = std::to_string(code);
    return std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + "\n" + value + "\n";
}

// The numbers of the table below in the writer's form, spelt out rather than formatted here.
std::string num(double v) {
    struct Text {
        double v;
        const char* text;
    };
    static const Text kTexts[] = {{0, "0.0"},     {1, "1.0"},      {2.5, "2.5"},     {4, "4.0"},  {7, "7.0"},
                                  {0.5, "0.5"},   {-0.5, "-0.5"},  {0.25, "0.25"},   {0.1, "0.1"}, {0.2, "0.2"},
                                  {-1, "-1.0"},   {3, "3.0"},      {0.75, "0.75"},   {6, "6.0"}};
    for (const auto& t : kTexts)
        if (t.v == v) return t.text;
    ADD_FAILURE() << "no text for " << v;
    return "?";
}

std::string vertex_tags(const Vertex& v) {
    std::string s = tag(10, num(v.x)) + tag(20, num(v.y));
    if (v.start) s += tag(40, num(*v.start));
    if (v.end) s += tag(41, num(*v.end));
    if (v.bulge != 0) s += tag(42, num(v.bulge));
    return s;
}

// The tags after "AcDbPolyline" up to the next record, as the writer orders them.
std::string data_tags(const Form& f, const std::vector<Vertex>& vertices) {
    std::string s = tag(90, std::to_string(vertices.size())) + tag(70, std::to_string(f.flags));
    if (f.width) s += tag(43, num(*f.width));
    if (f.elevation != 0) s += tag(38, num(f.elevation));
    if (f.thickness != 0) s += tag(39, num(f.thickness));
    for (const auto& v : vertices) s += vertex_tags(v);
    if (f.extrusion)
        s += tag(210, num((*f.extrusion)[0])) + tag(220, num((*f.extrusion)[1])) + tag(230, num((*f.extrusion)[2]));
    return s + f.xdata;
}

// A file of one entity, without subclass markers (as an R12 program writes it).
std::string file_of(const Form& f) {
    return "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  5\n2A\n  8\nWALLS\n" + data_tags(f, f.vertices) +
           "  0\nENDSEC\n  0\nEOF\n";
}

// The tags of the saved LWPOLYLINE after its subclass marker; empty when there is none.
std::string saved_data(const std::string& text) {
    std::size_t at = text.find("\nLWPOLYLINE\n");
    if (at == std::string::npos) return {};
    std::size_t begin = text.find("100\nAcDbPolyline\n", at);
    if (begin == std::string::npos) return {};
    begin += 17;
    return text.substr(begin, text.find("  0\n", begin) - begin);
}

std::vector<Form> forms() {
    const Vertex a{0, 0}, b{4, 0};
    return {
        {"plain", 0, {}, 0, 0, {a, b}, {}, ""},
        {"bulges", 0, {}, 0, 0, {{0, 0, {}, {}, 1}, {4, 0, {}, {}, -0.5}, {4, 4}}, {}, ""},
        {"widths of each vertex", 0, {}, 0, 0, {{0, 0, 0.1, 0.2}, {4, 0, 0.2, 0.1, 0.5}, {6, 3, 0.25, 0.25}}, {}, ""},
        {"constant width", 0, 0.5, 0, 0, {a, b}, {}, ""},
        {"closed", 1, {}, 0, 0, {a, b, {4, 4}}, {}, ""},
        {"linetype generation", 128, {}, 0, 0, {a, b}, {}, ""},
        {"elevation", 0, {}, 2.5, 0, {a, b}, {}, ""},
        {"thickness", 0, {}, 0, 0.25, {a, b}, {}, ""},
        {"extrusion", 0, {}, 1, 0, {a, b}, Point3{0, 0, -1}, ""},
        {"extended data", 0, {}, 0, 0, {a, b}, {}, "1001\nPLANX\n1000\nwall 7\n1070\n3\n1040\n0.75\n"},
        {"everything", 129, 0.5, 2.5, 0.25, {{0, 0, 0.1, 0.2, 1}, {4, 0}, {4, 4, {}, {}, -0.5}}, Point3{0, 0, -1},
         "1001\nPLANX\n1000\nwall 7\n"},
    };
}

// A file of one entity in the form of R2000 and later: subclass markers, common groups under the
// entity's, kept tags under both (those of the vertex array are not carried over), brace groups.
std::string marked_file_of(const Form& f, bool paper) {
    std::string common = "100\nAcDbEntity\n";
    if (paper) common += " 67\n1\n";
    common += "  8\nWALLS\n  6\nDASHED\n 62\n5\n370\n25\n";
    return "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  5\n2A\n102\n{ACAD_REACTORS\n330\n1F\n102\n}\n330\n1F\n" +
           common + "100\nAcDbPolyline\n" + data_tags(f, f.vertices) + "  0\nENDSEC\n  0\nEOF\n";
}

// The entity's text from its 0 group up to the end of the section.
std::string_view entity_text(const std::string& file) {
    std::size_t begin = file.find("  0\nLWPOLYLINE\n");
    return std::string_view(file).substr(begin, file.find("  0\nENDSEC\n") - begin);
}

struct Lists {
    std::string type;
    GroupList groups;
    Kept kept;
    Xdata xdata;
    bool operator==(const Lists&) const = default;
};

// (read in place: a packed record stays packed)
Lists lists_of(const Entity& e) {
    GroupList g;
    Kept k;
    Xdata x;
    return {e.type, e.groups_view(g), e.kept_view(k), e.xdata_view(x)};
}

std::vector<std::byte> packed_groups_of(const Entity& e) { return {e.packed_groups().begin(), e.packed_groups().end()}; }

// Read into a drawing, a polyline is packed as it is read; read alone, it comes as lists that
// lwpolyline_to_polyline turns into the polyline and its parts. Both routes give the same records,
// packed to the same bytes.
TEST(DbLwpolylineRoutes, ReadIntoADrawingGivesTheRecordsOfTheListsRoute) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const Form& f : forms()) {
        files.emplace_back(std::string(f.what) + ", no markers", file_of(f));
        files.emplace_back(std::string(f.what) + ", markers", marked_file_of(f, false));
        files.emplace_back(std::string(f.what) + ", markers, paper space", marked_file_of(f, true));
    }
    for (const auto& [what, file] : files) {
        SCOPED_TRACE(what);
        auto r = planx::dxf::dxf_read_buffer(file);
        ASSERT_TRUE(r.ok()) << r.error.text();
        const Drawing& d = *r.drawing;
        ASSERT_EQ(d.entities().size(), 1u);
        const Entity* pl = d.entity(d.entities()[0]);
        ASSERT_NE(pl, nullptr);

        planx::dxf::Lexer lx(entity_text(file));
        std::vector<Owned<Entity>> parts;
        Owned<Entity> alone = planx::dxf::read_entity(lx, lx.next());
        planx::dxf::lwpolyline_to_polyline(*alone, parts);

        EXPECT_TRUE(pl->packed_state().groups) << "packed as read";
        std::vector<std::byte> expected;
        append_packed(alone->groups(), expected);
        EXPECT_EQ(packed_groups_of(*pl), expected) << "the polyline's packed groups";
        EXPECT_EQ(lists_of(*pl), lists_of(*alone));
        ASSERT_EQ(pl->subs.size(), parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Entity* sub = d.entity(pl->subs[i]);
            ASSERT_NE(sub, nullptr);
            expected.clear();
            append_packed(parts[i]->groups(), expected);
            EXPECT_EQ(packed_groups_of(*sub), expected) << "part " << i << "'s packed groups";
            EXPECT_EQ(lists_of(*sub), lists_of(*parts[i])) << "part " << i;
        }
    }
}

class DbLwpolyline : public DbTest {
protected:
    void open(const std::string& text) {
        auto r = planx::dxf::dxf_read_buffer(text);
        ASSERT_TRUE(r.ok()) << r.error.text();
        planx::host::set_drawing(std::move(r.drawing));
    }
    ObjId polyline() { return d().entities().at(0); }
    // The polyline and every part of it as entget shows them (without the names of this drawing:
    // the SEQEND's -2 names the polyline).
    std::vector<GroupList> seen() {
        std::vector<GroupList> out;
        const Entity* e = d().entity(polyline());
        if (e == nullptr) return out;
        auto shown = [&](ObjId id) {
            GroupList g = stable(get(name_of(id)).value_or(GroupList{}));
            std::erase_if(g, [](const Group& x) { return x.code == -2; });
            return g;
        };
        out.push_back(shown(e->id));
        for (ObjId id : e->subs) out.push_back(shown(id));
        return out;
    }
};

TEST_F(DbLwpolyline, EveryFormIsSeenAsItsPolylineAndSavedBackAsItWasRead) {
    for (const Form& f : forms()) {
        SCOPED_TRACE(f.what);
        open(file_of(f));
        // What a tool sees: the polyline and its vertices, through entget.
        const Entity* pl = d().entity(polyline());
        ASSERT_NE(pl, nullptr);
        ASSERT_EQ(pl->subs.size(), f.vertices.size() + 1) << "the vertices and their SEQEND";
        auto head = get(name_of(pl->id));
        ASSERT_TRUE(head);
        EXPECT_EQ(group_str(*head, 0), "POLYLINE");
        EXPECT_EQ(group_str(*head, 8), "WALLS");
        EXPECT_EQ(group_int(*head, 66), 1);
        EXPECT_EQ(group_int(*head, 70), f.flags);
        EXPECT_EQ(group_point(*head, 10), (Point3{0, 0, f.elevation}));
        EXPECT_EQ(group_real(*head, 39), f.thickness);
        EXPECT_EQ(group_real(*head, 40), f.width.value_or(0));
        EXPECT_EQ(group_real(*head, 41), f.width.value_or(0));
        EXPECT_EQ(group_point(*head, 210), f.extrusion.value_or(Point3{0, 0, 1}));
        for (std::size_t i = 0; i < f.vertices.size(); ++i) {
            const Vertex& v = f.vertices[i];
            auto got = get(name_of(pl->subs[i]));
            ASSERT_TRUE(got);
            EXPECT_EQ(group_str(*got, 0), "VERTEX") << i;
            EXPECT_EQ(group_str(*got, 8), "WALLS") << i;
            EXPECT_EQ(group_point(*got, 10), (Point3{v.x, v.y, f.elevation})) << i;
            EXPECT_EQ(group_real(*got, 40), v.start.value_or(0)) << i;
            EXPECT_EQ(group_real(*got, 41), v.end.value_or(0)) << i;
            EXPECT_EQ(group_real(*got, 42), v.bulge) << i;
            EXPECT_EQ(group_int(*got, 70), 0) << i;
        }
        auto end = get(name_of(pl->subs.back()));
        ASSERT_TRUE(end);
        EXPECT_EQ(group_str(*end, 0), "SEQEND");
        if (*f.xdata != '\0') {
            auto x = getx(name_of(pl->id), {"PLANX"});
            ASSERT_TRUE(x);
            EXPECT_EQ(group_str(*x, 1000), "wall 7");
        }

        // Saved: the same tags as read; read again and saved again: the same file.
        std::string text = planx::dxf::dxf_write_string(d());
        EXPECT_EQ(saved_data(text), data_tags(f, f.vertices));
        open(text);
        EXPECT_EQ(planx::dxf::dxf_write_string(d()), text) << "the second save";
    }
}

TEST_F(DbLwpolyline, AVertexChangedThroughEntmodReadsBackAsChanged) {
    for (const Form& f : forms()) {
        SCOPED_TRACE(f.what);
        open(file_of(f));
        const Entity* pl = d().entity(polyline());
        ASSERT_NE(pl, nullptr);
        Name second = name_of(pl->subs.at(1));
        auto before = get(second);
        ASSERT_TRUE(before);
        // Moved in the polyline's plane, with a bulge of its own.
        ASSERT_EQ(mod({{-1, EntRef{id_of(second)}}, {10, Point3{7, 1, f.elevation}}, {42, 0.25}}), RTNORM);
        auto after = get(second);
        ASSERT_TRUE(after);
        EXPECT_EQ(group_point(*after, 10), (Point3{7, 1, f.elevation}));
        EXPECT_EQ(group_real(*after, 42), 0.25);
        EXPECT_EQ(group_real(*after, 40), group_real(*before, 40)) << "what the change did not name stays";
        std::vector<GroupList> changed = seen();

        // (entmod gives the vertex its tangent, 50: the polyline is saved in its long form)
        std::string text = planx::dxf::dxf_write_string(d());
        open(text);
        EXPECT_EQ(seen(), changed) << "read back as it was changed";
        EXPECT_EQ(planx::dxf::dxf_write_string(d()), text) << "the second save";
    }
}

}  // namespace
