/*
 * Builds drawings in memory or reads DXF text and fixtures, passes them through the writer and the
 * reader, and checks the model that comes back or the text that was written. Small helpers near
 * the top add entities, collect those of a drawing and load files as bytes. Many tests save what
 * they read a second time and compare it with the first save, so a writer that alters its own
 * output, or a handle given twice, shows up there. The preparation tests compare an ordinary save
 * with one whose prepared_at was reset. No drawing is shared between tests.
 */
#include "host/db/db_records.h"
#include "host/dxf/dxf.h"
#include "host/dxf/dxf_value.h"
#include "support/dxf_out.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <set>

using namespace planx;
using db::Group;
using db::Point3;

namespace {

std::string fixture(const std::string& name) { return std::string(PLANX_TEST_DATA) + "/" + name + ".dxf"; }

// The file is opened as binary so that line ends arrive as they are on disk and two files can be
// compared byte for byte. A file that cannot be opened gives an empty string, not an error.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Adds a record by one of two routes. With owner 0 it is placed as an entity of the drawing; with
// an owner it goes to the end of that entity's subs and is not placed. The owner must be in the
// drawing already. Sub-entities keep the order of the calls, so a SEQEND has to be added last.
db::ObjId add_entity(db::Drawing& d, const char* type, db::GroupList groups, db::ObjId owner = 0) {
    auto e = std::make_unique<db::Entity>();
    e->type = type;
    e->groups() = std::move(groups);
    e->owner = owner;
    // The record is handed over here, so e must not be used afterwards; the rest goes by the id.
    db::ObjId id = d.add(std::move(e));
    if (owner != 0)
        d.edit_entity(owner)->subs.push_back(id);
    else
        d.place(id);
    return id;
}

// Every entity reachable from the drawing, sub-entities and block members too.
std::vector<const db::Entity*> all_entities(const db::Drawing& d) {
    std::vector<const db::Entity*> out;
    // Goes one level down, which is enough for the vertices, attributes and SEQEND of a complex
    // entity. Erased entities are not filtered out.
    auto walk = [&](db::ObjId id) {
        out.push_back(d.entity(id));
        for (auto s : d.entity(id)->subs) out.push_back(d.entity(s));
    };
    for (auto id : d.entities()) walk(id);
    // The definition is dereferenced without a check, so each entry of the BLOCK table must hold
    // one when this is called.
    for (auto id : d.table("BLOCK")->entries())
        for (auto m : d.table_entry(id)->block->members()) walk(m);
    return out;
}

TEST(DxfModel, NewDrawingWrittenByUsLoadsElsewhereAndReadsBack) {
    auto d = db::Drawing::new_drawing();
    add_entity(*d, "LINE", {{8, std::string("WALLS")}, {10, Point3{0, 0, 0}}, {11, Point3{5, 0, 0}}});
    // Kept to the end of the test: its handle and extended data are what the entity read back is
    // compared with, so the pointer must stay good while more entities are added.
    auto line = d->edit(d->entities().back());
    // The 1002 groups open and close a list in the extended data and have to balance. The whole
    // list, braces included, must come back equal.
    line->xdata().push_back({"PLANX", {{1000, std::string("wall")}, {1002, std::string("{")}, {1070, std::int16_t{2}},
                                     {1002, std::string("}")}}});
    db::ObjId pl = add_entity(*d, "POLYLINE", {{8, std::string("0")}, {66, std::int16_t{1}}, {70, std::int16_t{1}}});
    for (double x : {0.0, 1.0, 2.0}) add_entity(*d, "VERTEX", {{8, std::string("0")}, {10, Point3{x, x, 0}}}, pl);
    add_entity(*d, "SEQEND", {{8, std::string("0")}}, pl);
    // Group 67 set to 1 puts the text in paper space. After the read it is still found through
    // entities(), third after the line and the polyline.
    add_entity(*d, "TEXT", {{67, std::int16_t{1}}, {8, std::string("0")}, {10, Point3{1, 1, 0}}, {40, 2.5},
                            {1, std::string("line\nbreak")}});

    std::string path = test::dxf_out("new_drawing.dxf");
    ASSERT_FALSE(dxf::dxf_write(*d, path));
    auto back = dxf::dxf_read(path);
    ASSERT_TRUE(back.ok()) << back.error.text();
    auto& r = *back.drawing;
    // The test enters neither PLANX nor WALLS in a table. Finding both after the read shows that
    // the save made entries for names that only entities mention.
    EXPECT_NE(r.find_entry("APPID", "PLANX"), nullptr) << "applications of extended data are registered";
    EXPECT_NE(r.find_entry("LAYER", "WALLS"), nullptr) << "layers that entities name exist";
    EXPECT_NE(r.find_entry("BLOCK", "*Model_Space"), nullptr);
    EXPECT_NE(r.find_entry("BLOCK", "*Paper_Space"), nullptr);
    ASSERT_EQ(r.entities().size(), 3u);
    auto* l = r.entity(r.entities()[0]);
    EXPECT_EQ(l->handle, line->handle);
    EXPECT_EQ(l->xdata(), line->xdata());
    // Three vertices and the SEQEND. They count as parts of the polyline, which is why entities()
    // holds three and not seven.
    EXPECT_EQ(r.entity(r.entities()[1])->subs.size(), 4u);
    auto* t = r.entity(r.entities()[2]);
    EXPECT_EQ(db::group_int(t->groups(), 67), 1);
    EXPECT_EQ(db::group_str(t->groups(), 1), "line\nbreak") << "a line break is written ^J and read back";

    // Saving the drawing read back gives the same handles to the parts the first save added.
    std::string again = test::dxf_out("new_drawing_again.dxf");
    ASSERT_FALSE(dxf::dxf_write(r, again));
    // Lengths are compared here, not contents. OddFilesSaveTheSameTwice and
    // SavingTwiceGivesTheSameFile compare the text itself.
    EXPECT_EQ(slurp(path).size(), slurp(again).size());
}

// Group 66 and the sub-entities given here disagree in several ways, and the save has to settle it
// from the parts really present. An insert with one ATTRIB and flag 0 reads back with two parts,
// the ATTRIB and a SEQEND added for it; an insert with no attributes reads back with none, even if
// it was flagged or held a lone SEQEND. A polyline ends with a SEQEND even without vertices, hence
// 1 for the last case.
TEST(DxfModel, ComplexEntitiesAreWrittenSoThatTheyReadBack) {
    auto d = db::Drawing::new_drawing();
    struct Case {
        const char* what;
        const char* type;
        int flag66;
        std::vector<const char*> subs;
        std::size_t subs_read;
    } cases[] = {
        {"insert flagged but without attributes", "INSERT", 1, {}, 0},
        {"insert with only a SEQEND", "INSERT", 0, {"SEQEND"}, 0},
        {"insert with attributes, no flag", "INSERT", 0, {"ATTRIB"}, 2},
        {"polyline without SEQEND", "POLYLINE", 1, {"VERTEX", "VERTEX"}, 3},
        {"polyline without vertices", "POLYLINE", 0, {}, 1},
    };
    // The inserts below name block B, so its definition is entered first. The emplace gives the
    // table entry an empty definition, which makes it more than a bare name.
    auto door = std::make_unique<db::TableEntry>();
    door->type = "BLOCK";
    door->name = "B";
    door->groups() = {{70, std::int16_t{0}}, {10, Point3{0, 0, 0}}};
    door->block.emplace();
    d->place(d->add(std::move(door)));
    for (const auto& c : cases) {
        db::GroupList g = {{8, std::string("0")}, {66, std::int16_t(c.flag66)}, {10, Point3{0, 0, 0}}};
        if (std::string(c.type) == "INSERT") g.emplace_back(2, std::string("B"));
        db::ObjId id = add_entity(*d, c.type, g);
        for (const char* s : c.subs) {
            db::GroupList sg = {{8, std::string("0")}, {10, Point3{1, 1, 0}}};
            // An attribute needs more than a place: 40 is its height, 1 its value and 2 its tag.
            if (std::string(s) == "ATTRIB") {
                sg.emplace_back(40, 1.0);
                sg.emplace_back(1, std::string("v"));
                sg.emplace_back(2, std::string("T"));
            }
            add_entity(*d, s, sg, id);
        }
    }
    std::string path = test::dxf_out("complex.dxf");
    ASSERT_FALSE(dxf::dxf_write(*d, path));
    auto r = dxf::dxf_read(path);
    ASSERT_TRUE(r.ok()) << r.error.text();
    // The later loop pairs entity i with case i, which holds only if nothing was dropped or added
    // at the top level.
    ASSERT_EQ(r.drawing->entities().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(r.drawing->entity(r.drawing->entities()[i])->subs.size(), cases[i].subs_read) << cases[i].what;
}

// A save that fails must leave the file of the last good save untouched and clear up after itself.
// The first write gives that good file, and the bad circles are then added to the same drawing.
TEST(DxfModel, FailedSaveLeavesTheOldFile) {
    auto d = db::Drawing::new_drawing();
    add_entity(*d, "LINE", {{8, std::string("0")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}});
    std::string path = test::dxf_out("atomic.dxf");
    ASSERT_FALSE(dxf::dxf_write(*d, path));
    // Read after the good save and held for both cases, since neither failed save may change a
    // byte of it.
    std::string before = slurp(path);

    struct Case {
        const char* what;
        Group bad;
    } cases[] = {
        {"a code the format lacks", {5000, std::string("x")}},
        {"a point in a real group", {40, Point3{1, 2, 3}}},
    };
    for (const auto& c : cases) {
        add_entity(*d, "CIRCLE", {{8, std::string("0")}, {10, Point3{0, 0, 0}}, c.bad});
        // The error is an optional: empty means the save worked, so this test asks for a value
        // where the others assert there is none.
        auto err = dxf::dxf_write(*d, path);
        ASSERT_TRUE(err) << c.what;
        EXPECT_FALSE(err->message.empty());
        EXPECT_EQ(slurp(path), before) << c.what;
        // The circle just added is the last entity. It is marked erased so that the next case
        // fails for its own bad group and not for this one; the erased circle stays in the list,
        // and the next one goes behind it.
        d->edit(d->entities().back())->erased = true;
    }
    // The dot at the end of the name searched for matters: atomic.dxf itself does not match, while
    // a temporary with a suffix after it, such as atomic.dxf.1, does.
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(f.path().filename().string().find("atomic.dxf."), std::string::npos) << "temporary left behind";
}

// A number that is not finite costs its entity (with its parts), never the drawing: the rest is
// saved and a warning names what was left out.
TEST(DxfModel, AnEntityHoldingANumberThatIsNotFiniteIsLeftOut) {
    // Static, so that the lambdas below that capture nothing can still use them.
    static const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const db::GroupList line = {{8, std::string("0")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}};
    struct Case {
        const char* what;
        std::function<void(db::Drawing&)> add;  // the bad entity or variable
        const char* named;                       // in the warning
    } cases[] = {
        {"infinite radius", [](db::Drawing& d) { add_entity(d, "CIRCLE", {{8, std::string("0")}, {10, Point3{0, 0, 0}}, {40, inf}}); },
         "(CIRCLE)"},
        {"NaN in a point", [](db::Drawing& d) { add_entity(d, "POINT", {{8, std::string("0")}, {10, Point3{1, nan, 0}}}); },
         "(POINT)"},
        {"infinity in extended data",
         [&](db::Drawing& d) {
             // The line's own groups are sound here and the infinity sits in its extended data
             // alone; that is enough to leave the entity out.
             db::ObjId id = add_entity(d, "LINE", line);
             d.edit(id)->xdata().push_back({"PLANX", {{1040, -inf}}});
         },
         "(LINE)"},
        {"a vertex of a polyline",
         [](db::Drawing& d) {
             // The bad vertex takes the whole polyline with it, the good vertex and the SEQEND
             // included, and the one warning names the polyline and not the vertex.
             db::ObjId pl = add_entity(d, "POLYLINE", {{8, std::string("0")}, {66, std::int16_t{1}}});
             add_entity(d, "VERTEX", {{8, std::string("0")}, {10, Point3{0, 0, 0}}}, pl);
             add_entity(d, "VERTEX", {{8, std::string("0")}, {10, Point3{inf, 0, 0}}}, pl);
             add_entity(d, "SEQEND", {{8, std::string("0")}}, pl);
         },
         "(POLYLINE)"},
        {"a header variable", [](db::Drawing& d) { d.edit_header_var("$TEXTSIZE").groups = {{40, nan}}; }, "$TEXTSIZE"},
    };
    // The bad item goes between a good line and a good text. Both must survive, in their order,
    // which shows that the writer carried on past the bad one.
    for (const auto& c : cases) {
        auto d = db::Drawing::new_drawing();
        add_entity(*d, "LINE", line);
        c.add(*d);
        add_entity(*d, "TEXT", {{8, std::string("0")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {1, std::string("after")}});
        std::string path = test::dxf_out("not_finite.dxf");
        std::vector<dxf::DxfError> warnings;
        ASSERT_FALSE(dxf::dxf_write(*d, path, &warnings)) << c.what;
        // Exactly one, so an entity left out is not told again for its parts.
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].text().find(c.named), std::string::npos) << c.what << ": " << warnings[0].text();
        auto back = dxf::dxf_read(path);
        ASSERT_TRUE(back.ok()) << c.what << ": " << back.error.text();
        std::vector<std::string> kinds;
        for (auto id : back.drawing->entities()) kinds.push_back(back.drawing->entity(id)->type);
        EXPECT_EQ(kinds.front(), "LINE") << c.what;
        EXPECT_EQ(kinds.back(), "TEXT") << c.what;
        // This holds for the header variable too: leaving out $TEXTSIZE costs no entity.
        EXPECT_EQ(kinds.size(), 2u) << c.what << ": only the bad one is left out";
    }
}

// The column and row counts of an insert: other programs draw nothing of an insert of 0 columns,
// which is what the model holds for a single one.
TEST(DxfModel, ASingleInsertIsWrittenWithoutItsCounts) {
    // Counts of 0 and 1 both mean a single column or row, and neither is written for an insert
    // made by the program. Each count is judged by itself: 1 column and 2 rows give group 71
    // alone.
    auto d = db::Drawing::new_drawing();
    auto block = std::make_unique<db::TableEntry>();
    block->type = "BLOCK";
    block->name = "B";
    block->groups() = {{70, std::int16_t{0}}, {10, Point3{0, 0, 0}}};
    block->block.emplace();
    d->place(d->add(std::move(block)));
    struct Case {
        const char* what;
        std::int16_t columns, rows;
        const char* written;  // the counts in the file, "" for none
    } cases[] = {
        {"single, as the model holds it", 0, 0, ""},
        {"single, counted", 1, 1, ""},
        {"three columns", 3, 0, " 70\n3\n"},
        {"two rows", 1, 2, " 71\n2\n"},
    };
    for (const auto& c : cases) {
        add_entity(*d, "INSERT", {{8, std::string("0")}, {2, std::string("B")}, {10, Point3{0, 0, 0}},
                                  {70, c.columns}, {71, c.rows}, {44, 1.0}, {45, 1.0}});
        std::string text = dxf::dxf_write_string(*d);
        // The search starts at the ENTITIES section and takes the first INSERT there. That is the
        // current case's, because those of earlier cases are erased and so not written.
        std::size_t at = text.find("\nINSERT\n", text.find("ENTITIES"));
        ASSERT_NE(at, std::string::npos) << c.what;
        // The record ends where the next line with code 0 begins; starting at + 1 steps past the
        // line end that opens the match.
        std::string entity = text.substr(at, text.find("\n  0\n", at + 1) - at);
        std::string counts;
        // The code line takes four characters, so the value starts at p + 4 and is copied up to
        // and including its line end. For three columns that gives " 70\n3\n". Groups 70 and 71
        // are looked for in that order, and one that is absent adds nothing.
        for (const char* code : {" 70\n", " 71\n"})
            if (std::size_t p = entity.find(code); p != std::string::npos)
                counts += entity.substr(p, entity.find('\n', p + 4) - p + 1);
        EXPECT_EQ(counts, c.written) << c.what;
        // Without this the next case would find this insert first and measure the wrong one.
        d->edit(d->entities().back())->erased = true;
    }
    // A file's own counts are written back as it had them.
    const char* file = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nB\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
                       "  0\nENDBLK\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  5\n20\n  8\n0\n  2\nB\n"
                       " 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n0\n 71\n0\n  0\nENDSEC\n  0\nEOF\n";
    // The same zeros that are left out above are kept here, because they were in the file that was
    // read.
    auto r = dxf::dxf_read_buffer(file);
    ASSERT_TRUE(r.ok()) << r.error.text();
    std::string text = dxf::dxf_write_string(*r.drawing);
    EXPECT_NE(text.find(" 70\n0\n 71\n0\n"), std::string::npos);
}

// A lightweight polyline is held in the model as a POLYLINE with VERTEX parts and a SEQEND. The
// program thus sees one form of polyline, and the vertices get the elevation as their z.
TEST(DxfModel, LightweightPolylineBecomesPolylineWithVertices) {
    auto r = dxf::dxf_read(fixture("sample_r2000"));
    ASSERT_TRUE(r.ok()) << r.error.text();
    // The fixture may hold more than one polyline, so the wanted one is known by three marks:
    // extended data, flag 70 of exactly 1 (closed) and a z of 1.0 in group 10. If several match,
    // the last wins.
    const db::Entity* found = nullptr;
    for (auto id : r.drawing->entities()) {
        auto* e = r.drawing->entity(id);
        if (e->type == "POLYLINE" && !e->xdata().empty() && db::group_int(e->groups(), 70) == 1 &&
            db::group_point(e->groups(), 10)[2] == 1.0)
            found = e;
    }
    ASSERT_NE(found, nullptr) << "the closed LWPOLYLINE at elevation 1";
    // Three vertices and the SEQEND that closes the list.
    ASSERT_EQ(found->subs.size(), 4u);
    auto* v1 = r.drawing->entity(found->subs[1]);
    EXPECT_EQ(v1->type, "VERTEX");
    // The file gives x and y for the vertex; the z of 1 comes from the polyline's elevation.
    EXPECT_EQ(db::group_point(v1->groups(), 10), (Point3{5, 0, 1}));
    // 40 and 41 are the widths at the start and end of the segment that leaves this vertex, and 42
    // is its bulge, where 1.0 is a half circle.
    EXPECT_EQ(db::group_real(v1->groups(), 40), 0.2);
    EXPECT_EQ(db::group_real(v1->groups(), 41), 0.1);
    EXPECT_EQ(db::group_real(v1->groups(), 42), 1.0);
    EXPECT_EQ(r.drawing->entity(found->subs[3])->type, "SEQEND");
    EXPECT_EQ(v1->owner, found->id);
    EXPECT_EQ(found->xdata().size(), 2u);
}

// A small file with one LWPOLYLINE: two vertices, a bulge, a constant width, at elevation 2.
const char* kLightweightFile =
    "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  5\n20\n  8\nWALLS\n 90\n2\n 70\n1\n 43\n0.5\n 38\n2.0\n"
    " 10\n0.0\n 20\n0.0\n 42\n1.0\n 10\n4.0\n 20\n0.0\n  0\nENDSEC\n  0\nEOF\n";

// Lists the polyline kinds found after ENTITIES, with a space after each. They are grouped by kind
// and not in file order, so one polyline of two vertices gives "POLYLINE VERTEX VERTEX ". The line
// ends around each name keep POLYLINE from matching inside LWPOLYLINE; a SEQEND is not listed.
std::string entity_kinds(const std::string& text) {
    std::string kinds;
    std::size_t at = text.find("ENTITIES");
    for (const char* k : {"\nLWPOLYLINE\n", "\nPOLYLINE\n", "\nVERTEX\n"})
        for (std::size_t p = text.find(k, at); p != std::string::npos; p = text.find(k, p + 1))
            kinds += std::string(k).substr(1, std::string(k).size() - 2) + " ";
    return kinds;
}

// Read as LWPOLYLINE, the entity may be changed freely in the model, and the save decides by what
// it then holds. It goes back to LWPOLYLINE while that form can carry everything, and becomes a
// POLYLINE with vertices once something has no place there.
TEST(DxfModel, LightweightPolylineIsWrittenBackAsLongAsItIsOne) {
    struct Case {
        const char* what;
        std::function<void(db::Drawing&, db::Entity& pl, db::Entity& v1)> change;
        const char* kinds;  // the kinds the saved file holds
    };
    // Replaces the value of the first group with this code, or adds the group at the end if the
    // entity has none. No second group of the same code is made.
    auto set = [](db::Entity& e, int code, db::Value v) {
        for (auto& g : e.groups())
            if (g.code == code) {
                g.value = v;
                return;
            }
        e.groups().emplace_back(code, v);
    };
    // The pairs show where the limit lies. The file's elevation is 2.0, so a vertex moved to z 2
    // is still in the plane and one at z 3 is not. The file gives one constant width of 0.5, so an
    // end width of 0.25 leaves two differing widths that cannot be written as one. Tangents,
    // spline flags and a vertex's extended data have no place in the light form, while an erased
    // vertex is simply not written.
    const Case cases[] = {
        {"untouched", [](auto&, auto&, auto&) {}, "LWPOLYLINE "},
        {"a vertex moved", [&](auto&, auto&, auto& v) { set(v, 10, Point3{1, 1, 2}); }, "LWPOLYLINE "},
        {"opened", [&](auto&, auto& pl, auto&) { set(pl, 70, std::int16_t{0}); }, "LWPOLYLINE "},
        {"a vertex off its plane", [&](auto&, auto&, auto& v) { set(v, 10, Point3{1, 1, 3}); },
         "POLYLINE VERTEX VERTEX "},
        {"spline fit", [&](auto&, auto& pl, auto&) { set(pl, 70, std::int16_t{4}); }, "POLYLINE VERTEX VERTEX "},
        {"a tangent", [&](auto&, auto&, auto& v) { set(v, 50, 0.5); }, "POLYLINE VERTEX VERTEX "},
        {"two default widths", [&](auto&, auto& pl, auto&) { set(pl, 41, 0.25); }, "POLYLINE VERTEX VERTEX "},
        {"a vertex's own data", [](auto&, auto&, auto& v) { v.xdata().push_back({"PLANX", {{1000, std::string("x")}}}); },
         "POLYLINE VERTEX VERTEX "},
        {"a vertex erased", [](auto&, auto&, auto& v) { v.erased = true; }, "LWPOLYLINE "},
    };
    for (const auto& c : cases) {
        auto r = dxf::dxf_read_buffer(kLightweightFile);
        ASSERT_TRUE(r.ok()) << r.error.text();
        db::Drawing& d = *r.drawing;
        db::Entity& pl = *d.edit_entity(d.entities()[0]);
        // The first sub-entity is the first vertex, at 0,0; it is the one that the cases call a
        // vertex.
        c.change(d, pl, *d.edit_entity(pl.subs[0]));
        std::string text = dxf::dxf_write_string(d);
        EXPECT_EQ(entity_kinds(text), c.kinds) << c.what;
        // What was written reads back as the program saw it.
        auto back = dxf::dxf_read_buffer(text);
        ASSERT_TRUE(back.ok()) << c.what << ": " << back.error.text();
        const db::Entity& pl2 = *back.drawing->entity(back.drawing->entities()[0]);
        // The polyline's handle from the file lasts through both forms.
        EXPECT_EQ(pl2.handle, 0x20u) << c.what;
        // The groups of the parts are compared as lists, so order and values both count. Parts
        // erased by a case are skipped on the left, as the file does not hold them.
        std::vector<db::GroupList> before, after;
        for (auto id : pl.subs)
            if (!d.entity(id)->erased) before.push_back(d.entity(id)->groups());
        for (auto id : pl2.subs) after.push_back(back.drawing->entity(id)->groups());
        EXPECT_EQ(before, after) << c.what;
        // Saving the drawing read back gives the same file: the vertices' handles come and go.
        EXPECT_EQ(dxf::dxf_write_string(*back.drawing), text) << c.what;
    }
}

// An R12 file has no layouts, while the file written needs one for each paper space. Besides the
// active paper space there are two more here, each with a line in it, so three layouts must be
// made, and each must be tied to its own block.
TEST(DxfModel, EveryPaperSpaceOfAnR12DrawingGetsItsLayout) {
    auto block = [](const char* name, const std::string& members) {
        return std::string("  0\nBLOCK\n  8\n0\n  2\n") + name + "\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\n" + name +
               "\n" + members + "  0\nENDBLK\n  8\n0\n";
    };
    // The 67 marks the line as paper space even though it stands inside a block definition.
    const std::string line = "  0\nLINE\n 67\n1\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n";
    const std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
                             "  0\nSECTION\n  2\nBLOCKS\n" + block("$MODEL_SPACE", "") + block("$PAPER_SPACE", "") +
                             block("*Paper_Space0", line) + block("*Paper_Space1", line) +
                             "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
    auto r = dxf::dxf_read_buffer(text);
    ASSERT_TRUE(r.ok()) << r.error.text();
    std::string path = test::dxf_out("paper_spaces_r12.dxf");
    ASSERT_FALSE(dxf::dxf_write(*r.drawing, path));
    auto back = dxf::dxf_read(path);
    ASSERT_TRUE(back.ok()) << back.error.text();
    // Each paper space's record names a LAYOUT whose record is it, and the layouts have names of their own.
    std::set<std::string> names;
    for (const char* name : {"*Paper_Space", "*Paper_Space0", "*Paper_Space1"}) {
        const db::TableEntry* b = back.drawing->find_entry("BLOCK", name);
        ASSERT_NE(b, nullptr) << name;
        std::string layout;
        // Group 340 of a block record points to its layout. The program does not use it, so it is
        // looked for among the groups kept from the file.
        for (const auto& k : b->block->record_kept)
            for (const auto& t : k.tags)
                if (t.code == 340) layout = t.value;
        ASSERT_FALSE(layout.empty()) << name << " has no layout";
        // Text that is no handle becomes 0 here, so a broken reference ends in the assertion below
        // and not in an access to an empty optional.
        const db::DbObject* object = back.drawing->objects.find(db::parse_handle(layout).value_or(0));
        ASSERT_NE(object, nullptr) << name << ": layout " << layout << " missing";
        EXPECT_EQ(object->type, "LAYOUT") << name;
        // The link is followed back as well: the record names the layout, and the layout has to
        // name the same record. Two spaces sharing one layout would fail here for one of them.
        std::string owner = db::handle_text(db::layout_block_record(*object)), title = db::layout_name(*object);
        EXPECT_EQ(owner, db::handle_text(b->handle)) << name;
        EXPECT_TRUE(names.insert(title).second) << name << ": layout name " << title << " twice";
    }
}

// Code working on the model should meet an entity's own data and nothing of how the file is built.
// Handles, markers, owners, braces, extended data and lineweights must not appear among the
// groups; what the model has no use for is found in kept().
TEST(DxfModel, ProgramViewHoldsNoFileStructure) {
    auto r = dxf::dxf_read(fixture("sample_r2018"));
    ASSERT_TRUE(r.ok()) << r.error.text();
    std::set<db::Handle> handles;
    int foreign = 0, paper = 0;
    for (const auto* e : all_entities(*r.drawing)) {
        EXPECT_TRUE(handles.insert(e->handle).second) << "handle " << e->handle << " twice";
        // The seed is the next handle to give out, so one at or above it could be given a second
        // time.
        EXPECT_LT(e->handle, r.drawing->handseed());
        // A foreign entity is counted and then skipped, since the rules below are for the kinds
        // the model knows.
        if (e->foreign) {
            ++foreign;
            continue;
        }
        for (const auto& g : e->groups()) {
            EXPECT_TRUE(g.code != 0 && g.code != 5 && g.code != 100 && g.code != 330 && g.code != 102 &&
                        g.code < 1000 && g.code != 370)
                << e->type << " holds group " << g.code;
        }
        if (e->block == 0 && db::group_int(e->groups(), 67) == 1) ++paper;
        // Common groups come first.
        bool kind_started = false;
        // Once a group of the entity's own kind has been seen, no layer, colour, linetype or paper
        // space group may follow. Codes 8, 67, 62 and 6 count as common; MTEXT is left out of this
        // rule.
        for (const auto& g : e->groups()) {
            bool common = g.code == 8 || g.code == 67 || g.code == 62 || g.code == 6;
            EXPECT_FALSE(common && kind_started && e->type != "MTEXT") << e->type << " group " << g.code;
            kind_started = kind_started || !common;
        }
    }
    EXPECT_EQ(foreign, 1) << "the HATCH";
    EXPECT_EQ(paper, 3) << "line, text and viewport of the paper layout";
    const auto* layer = r.drawing->find_entry("LAYER", "WALLS");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(db::group_int(layer->groups(), 62), 3);
    // The lineweight may not show among the groups, yet it must not be lost, so it has to turn up
    // in one of the kept parts.
    bool lineweight_kept = false;
    for (const auto& k : layer->kept())
        for (const auto& t : k.tags) lineweight_kept = lineweight_kept || t.code == 370;
    EXPECT_TRUE(lineweight_kept);
    // Names are found whatever their case, and the same entry is returned.
    EXPECT_EQ(r.drawing->find_entry("LAYER", "walls"), layer);
    // The literal is split because a hex escape takes every hex digit that follows it: unsplit,
    // the 25 and the C would be read as part of the escapes before them.
    EXPECT_EQ(db::group_str(r.drawing->entity(r.drawing->entities()[4])->groups(), 1), "Grundri\xDF \xD8" "25 \xB0" "C")
        << "UTF-8 text read into the code page";
}

// Of four lines, two have no handle and two both claim 40. One may keep 40, and the other three
// need handles of their own, which makes four different ones.
TEST(DxfModel, FreshHandlesForFilesWithoutThemOrWithDuplicates) {
    const std::string line = "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n";
    std::string text = "  0\nSECTION\n  2\nENTITIES\n" + line + line +
                       "  0\nLINE\n  5\n40\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n" +
                       "  0\nLINE\n  5\n40\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDSEC\n  0\nEOF\n";
    auto r = dxf::dxf_read_buffer(text);
    ASSERT_TRUE(r.ok()) << r.error.text();
    std::set<db::Handle> handles;
    for (auto id : r.drawing->entities()) handles.insert(r.drawing->record(id)->handle);
    EXPECT_EQ(handles.size(), 4u);
    EXPECT_TRUE(handles.count(0x40));
    for (auto h : handles) EXPECT_GE(h, 0x40u) << "fresh handles stay above the ones read";
    ASSERT_FALSE(dxf::dxf_write(*r.drawing, test::dxf_out("fresh_handles.dxf")));
}

// Found by fuzzing: files whose second save differed from the first (a table's handle not kept
// clear of the fresh handles given later; names with control characters written escaped but read
// without; a table's kept groups written into the list of dimension styles; a kept value that
// lost one of its trailing carriage returns at each save; a table named BLOCK taken for blocks).
TEST(DxfModel, OddFilesSaveTheSameTwice) {
    const std::string line = "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n";
    // These wrap the records in a section but leave out the end of the file, which the loop adds
    // once, so that a case can join tables and entities.
    auto entities = [](const std::string& e) { return "  0\nSECTION\n  2\nENTITIES\n" + e + "  0\nENDSEC\n"; };
    auto tables = [](const std::string& t) { return "  0\nSECTION\n  2\nTABLES\n" + t + "  0\nENDSEC\n"; };
    const std::pair<const char*, std::string> cases[] = {
        {"table handle", tables("  0\nTABLE\n  2\nVPORT\n  5\n8\n  0\nENDTAB\n") + entities(line)},
        {"header name", "  0\nSECTION\n  2\nHEADER\n  9\n$ODD^INAME\n  1\nx\n  0\nENDSEC\n" + entities(line)},
        {"application name", entities(line + "1001\nA^IB\n1000\nx\n")},
        {"carriage returns", entities("  0\nXLINE\n  8\n0\n  1\nx\r\r\r\n")},
        {"a table named BLOCK", tables("  0\nTABLE\n  2\nBLOCK\n  0\nBLOCK\n  2\nB\n 62\n7\n  6\nDASHED\n  0\nENDTAB\n")},
        {"dimension style table",
         tables("  0\nTABLE\n  2\nDIMSTYLE\n  5\nA\n100\nAcDbSymbolTable\n 70\n0\n100\nAcDbOddTable\n 72\n1\n"
                "  0\nENDTAB\n")},
    };
    for (const auto& [what, text] : cases) {
        auto r = dxf::dxf_read_buffer(text + "  0\nEOF\n");
        ASSERT_TRUE(r.ok()) << what << ": " << r.error.text();
        std::string once = dxf::dxf_write_string(*r.drawing);
        std::set<std::string> handles;
        // The pattern is five characters long, so the handle starts at at + 5 and runs to the end
        // of its line. A value used twice under group 5 fails at the insert.
        for (std::size_t at = once.find("\n  5\n"); at != std::string::npos; at = once.find("\n  5\n", at + 1)) {
            std::size_t v = at + 5;
            std::string handle = once.substr(v, once.find('\n', v) - v);
            EXPECT_TRUE(handles.insert(handle).second) << what << ": handle " << handle << " twice";
        }
        auto back = dxf::dxf_read_buffer(once);
        ASSERT_TRUE(back.ok()) << what << ": " << back.error.text();
        // Compared as text: the second save must add, drop and move nothing.
        EXPECT_EQ(dxf::dxf_write_string(*back.drawing), once) << what;
    }
}

// The file already uses *U7, so the next anonymous number is 8; starting again lower could give a
// new block a name that is taken.
TEST(DxfModel, AnonymousBlockNamesContinueAfterTheHighestRead) {
    std::string text = "  0\nSECTION\n  2\nBLOCKS\n"
                       "  0\nBLOCK\n  8\n0\n  2\n*U7\n 70\n1\n 10\n0\n 20\n0\n  0\nENDBLK\n  8\n0\n"
                       "  0\nBLOCK\n  8\n0\n  2\n$MODEL_SPACE\n 70\n0\n 10\n0\n 20\n0\n  0\nENDBLK\n  8\n0\n"
                       "  0\nENDSEC\n  0\nEOF\n";
    auto r = dxf::dxf_read_buffer(text);
    ASSERT_TRUE(r.ok()) << r.error.text();
    EXPECT_EQ(r.drawing->next_anonymous(), 8);
    // The R12 name $MODEL_SPACE is turned into the later one on reading, so the rest of the
    // program looks for a single name.
    EXPECT_NE(r.drawing->find_entry("BLOCK", "*Model_Space"), nullptr);
    // The test for layout blocks ignores case and accepts a number after the paper space name. An
    // anonymous block such as *U7 begins with the same star and must not pass.
    EXPECT_TRUE(dxf::dxf_is_layout_block("*MODEL_SPACE"));
    EXPECT_TRUE(dxf::dxf_is_layout_block("*Paper_Space3"));
    EXPECT_FALSE(dxf::dxf_is_layout_block("*U7"));
}

// Found by fuzzing: groups kept from a file without subclass markers went before the owner and
// made the file written unreadable.
TEST(DxfModel, KeptGroupsOfR12RecordsStayInTheirPart) {
    // Three records hold groups the model does not use: a table head, a block and a line. The
    // block's embedded object has a name group of its own, X, which must not replace the block's
    // name T.
    std::string text = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 999\nx\n340\n1F\n  0\nENDTAB\n  0\nENDSEC\n"
                       "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nT\n 70\n0\n101\nEmbedded Object\n  2\nX\n"
                       "  0\nENDBLK\n  8\n0\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n"
                       " 11\n1\n 21\n1\n370\n25\n101\nEmbedded Object\n 70\n1\n  0\nENDSEC\n  0\nEOF\n";
    auto r = dxf::dxf_read_buffer(text);
    ASSERT_TRUE(r.ok()) << r.error.text();
    std::string out = test::dxf_out("r12_kept.dxf");
    ASSERT_FALSE(dxf::dxf_write(*r.drawing, out));
    auto back = dxf::dxf_read(out);
    ASSERT_TRUE(back.ok()) << back.error.text();
    ASSERT_NE(back.drawing->find_entry("BLOCK", "T"), nullptr);
    ASSERT_EQ(back.drawing->entities().size(), 1u);
    const auto* line = back.drawing->entity(back.drawing->entities()[0]);
    // The kind's own part of an R12 record is its R2000 subclass once written.
    auto tags = [](const db::Kept& k) {
        // Subclass names are left out of the comparison on purpose, since they differ between an
        // R12 record and the same record once written; codes, values and their order must agree.
        std::vector<std::string> out;
        for (const auto& part : k)
            for (const auto& t : part.tags) out.push_back(std::to_string(t.code) + " " + t.value);
        return out;
    };
    EXPECT_EQ(tags(line->kept()), tags(r.drawing->entity(r.drawing->entities()[0])->kept()));
    EXPECT_EQ(line->kept().front().subclass, "AcDbLine");
    // The 70 after the embedded object's marker belongs to that object, and the line's own end
    // point is still whole. The file gives no z, which reads as 0.
    EXPECT_EQ(db::group_point(line->groups(), 11), (Point3{1, 1, 0}));
}

TEST(DxfModel, DrawingNamesDenoteTheirDxfFile) {
    // The new extension follows the case of the old: .DWG and .Dwg give .DXF, .dwg gives .dxf.
    // Only an ending of the last part of the path counts, so the folder dir.dwg stays as it is,
    // and a name without the ending is passed through.
    struct Case {
        const char* given;
        const char* file;
    } cases[] = {
        {"PLAN.DWG", "PLAN.DXF"}, {"plan.dwg", "plan.dxf"}, {"dir.dwg/plan", "dir.dwg/plan"},
        {"plan.dxf", "plan.dxf"}, {"C:\\X\\PLAN.Dwg", "C:\\X\\PLAN.DXF"}, {"plan", "plan"},
    };
    for (const auto& c : cases) EXPECT_EQ(dxf::dxf_file_name(c.given), c.file) << c.given;

    // Saving and opening NAME.DWG use the NAME.DXF beside it, also when its case differs.
    std::string dir = std::filesystem::path(test::dxf_out("x")).parent_path().string();
    auto d = db::Drawing::new_drawing();
    ASSERT_FALSE(dxf::dxf_write(*d, dir + "/named.dwg"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/named.dxf"));
    EXPECT_TRUE(dxf::dxf_read(dir + "/NAMED.dwg").ok() == false) << "a different base name is another file";
    // This name turns into named.DXF, while the file on disk is named.dxf. It opens all the same,
    // because the case of the extension is forgiven and that of the base name is not.
    EXPECT_TRUE(dxf::dxf_read(dir + "/named.DWG").ok());
}

// The model does not know the HATCH kind, so its record has to pass through as text. It is cut out
// from its kind line up to the next code 0 and compared, handle included, with the fixture itself.
TEST(DxfModel, ForeignEntitiesAreWrittenBackUnchanged) {
    auto r = dxf::dxf_read(fixture("sample_r2000"));
    ASSERT_TRUE(r.ok());
    std::string text = dxf::dxf_write_string(*r.drawing);
    std::string original = slurp(fixture("sample_r2000"));
    auto hatch_of = [](const std::string& t) {
        // A text without a HATCH leaves npos here, and substr then throws, so a hatch that was
        // lost fails the test too.
        auto at = t.find("\nHATCH\n");
        return t.substr(at, t.find("\n  0\n", at) - at);
    };
    EXPECT_EQ(hatch_of(text), hatch_of(original));
}

}  // namespace

namespace {

// Found by fuzzing: files whose structure our writer changed on the first save, so that the second
// save differed or handles were given twice.
TEST(DxfModel, SavingTwiceGivesTheSameFile) {
    // Used twice in the first case, so the handles 20 and 21 and the name B all occur twice in
    // that file.
    const std::string blk = "  0\nBLOCK\n  5\n20\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n  2\nB\n 70\n0\n"
                            " 10\n0\n 20\n0\n  0\nENDBLK\n  5\n21\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd\n";
    // The record gives two names, X under the symbol table marker and B under the block record
    // marker; the block defined below is B.
    const std::string rec = "  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n1\n  0\nBLOCK_RECORD\n  5\n1F\n100\nAcDbSymbolTableRecord\n"
                            "  2\nX\n100\nAcDbBlockTableRecord\n  2\nB\n  0\nENDTAB\n";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"a block defined twice", "  0\nSECTION\n  2\nTABLES\n" + rec + "  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n" + blk +
                                      blk + "  0\nENDSEC\n  0\nEOF\n"},
        {"an R12 record's unknown group", "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\nt\n"
                                          "370\n25\n 73\n1\n  0\nENDSEC\n  0\nEOF\n"},
        {"a common group among the kind's", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n30\n100\nAcDbEntity\n  8\n0\n"
                                            "100\nAcDbLine\n 62\n1\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDSEC\n  0\nEOF\n"},
        {"an embedded object before the next marker",
         "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  5\n31\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n0\n 20\n0\n"
         " 40\n1\n  1\nt\n101\nEmbedded Object\n 70\n1\n100\nAcDbText\n 73\n2\n  0\nENDSEC\n  0\nEOF\n"},
    };
    for (const auto& c : cases) {
        auto r = dxf::dxf_read_buffer(c.text);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error.text();
        // The first save may differ from the odd input. From then on the file must be stable: read
        // back and saved again, it gives the same text.
        std::string first = dxf::dxf_write_string(*r.drawing);
        auto back = dxf::dxf_read_buffer(first);
        ASSERT_TRUE(back.ok()) << c.what << ": " << back.error.text();
        EXPECT_EQ(dxf::dxf_write_string(*back.drawing), first) << c.what;
        // Run on the first save, where a block defined twice would otherwise carry its handles
        // over twice.
        std::set<std::string> handles;
        for (std::size_t at = first.find("\n  5\n"); at != std::string::npos; at = first.find("\n  5\n", at + 1)) {
            std::size_t v = at + 5;
            EXPECT_TRUE(handles.insert(first.substr(v, first.find('\n', v) - v)).second) << c.what;
        }
    }
}

// A definition erased when the drawing is first saved and brought back before the next save: its
// polyline without a SEQEND was closed all the same, and the file reads back as it was written.
TEST(DxfModel, AComplexEntityOfAnErasedDefinitionIsClosedForItsReturn) {
    auto d = db::Drawing::new_drawing();
    auto def = std::make_unique<db::TableEntry>();
    def->type = "BLOCK";
    def->name = "B";
    def->groups() = {{70, std::int16_t{0}}, {10, Point3{0, 0, 0}}};
    def->block.emplace();
    db::ObjId block = d->add(std::move(def));
    d->place(block);
    auto pl = std::make_unique<db::Entity>();
    pl->type = "POLYLINE";
    pl->groups() = {{8, std::string("0")}, {66, std::int16_t{1}}, {10, Point3{0, 0, 0}}};
    // Set before the entity is placed, so that it becomes a member of the definition and not an
    // entity of the drawing.
    pl->block = block;
    db::ObjId member = d->add(std::move(pl));
    d->place(member);
    // No SEQEND is added: closing the polyline is left to the save.
    add_entity(*d, "VERTEX", {{8, std::string("0")}, {10, Point3{1, 1, 0}}}, member);
    d->edit_entry(block)->erased = true;
    // Saved while the definition is erased. The text itself is of no interest here; what counts is
    // the state this save leaves behind for the next one.
    EXPECT_FALSE(dxf::dxf_write_string(*d).empty());
    // Back in use, the definition is now written with its polyline, whose end must be there
    // although the polyline itself was not touched since the last save.
    d->edit_entry(block)->erased = false;
    std::string text = dxf::dxf_write_string(*d);
    auto r = dxf::dxf_read_buffer(text);
    ASSERT_TRUE(r.ok()) << r.error.text();
    const db::TableEntry* b = r.drawing->find_entry("BLOCK", "B");
    ASSERT_TRUE(b != nullptr && b->block && b->block->members().size() == 1u);
    const db::Entity* read = r.drawing->entity(b->block->members()[0]);
    // The one vertex and the SEQEND that was added for it.
    ASSERT_EQ(read->subs.size(), 2u);
    EXPECT_EQ(r.drawing->entity(read->subs[1])->type, "SEQEND");
    std::ofstream(test::dxf_out("erased_definition_back.dxf")) << text;
}

// A drawing saved again, or saved after it was read, is prepared only for what changed since:
// what the changes name is in the file as when the whole drawing is prepared (the drawing read
// alike, changed alike, and prepared whole).
TEST(DxfModel, ASaveAfterChangesHoldsWhatTheyNeed) {
    // Its tables hold each layer and application the entities name, and the polyline has its
    // SEQEND. That is what lets the drawing count as prepared as soon as it is read.
    const std::string text =
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n2\n"
        "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n  0\nLAYER\n  2\nL1\n 70\n0\n 62\n1\n  6\nCONTINUOUS\n"
        "  0\nENDTAB\n  0\nTABLE\n  2\nAPPID\n 70\n2\n  0\nAPPID\n  2\nACAD\n 70\n0\n  0\nAPPID\n  2\nAPP1\n 70\n0\n"
        "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
        "  0\nLINE\n  8\nL1\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n1001\nAPP1\n1000\nx\n"
        "  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0\n 20\n0\n  0\nVERTEX\n  8\n0\n 10\n0\n 20\n0\n"
        "  0\nVERTEX\n  8\n0\n 10\n5\n 20\n0\n  0\nSEQEND\n  8\n0\n  0\nENDSEC\n  0\nEOF\n";
    // Returns the id of the first entity of the kind, or 0 if there is none. The cases pass the
    // result straight on, so the text above must hold the kind they ask for.
    auto first_of = [](db::Drawing& d, const char* type) {
        for (auto id : d.entities())
            if (d.entity(id)->type == type) return id;
        return db::ObjId{0};
    };
    auto add_entry = [](db::Drawing& d, const char* table, const char* name) {
        auto e = std::make_unique<db::TableEntry>();
        e->type = table;
        e->name = name;
        e->groups() = {{70, std::int16_t{0}}};
        d.place(d.add(std::move(e)));
    };
    // Each change is made to several separate drawings, so make may depend on nothing but the
    // drawing it is given.
    struct Change {
        const char* what;
        std::function<void(db::Drawing&)> make;
        const char* needed;  // text the saved file must hold
    } changes[] = {
        {"an entity moved to a new layer",
         [&](db::Drawing& d) { db::find_group(d.edit_entity(first_of(d, "LINE"))->groups(), 8)->value = "MOVED"; },
         "  2\nMOVED\n"},
        {"extended data of a new application",
         [&](db::Drawing& d) { d.edit_entity(first_of(d, "LINE"))->xdata().push_back({"NEWAPP", {{1000, "x"}}}); },
         "  2\nNEWAPP\n"},
        {"a polyline's SEQEND erased",
         [&](db::Drawing& d) { d.edit_entity(d.entity(first_of(d, "POLYLINE"))->subs.back())->erased = true; },
         "SEQEND"},
        {"a polyline moved to a new layer, its SEQEND erased",
         [&](db::Drawing& d) {
             db::ObjId pl = first_of(d, "POLYLINE");
             // The last sub-entity is the SEQEND, as the file has it. The polyline is left without
             // an end, and the save must give it one again.
             d.edit_entity(d.entity(pl)->subs.back())->erased = true;
             db::find_group(d.edit_entity(pl)->groups(), 8)->value = "PLMOVED";
         },
         "  2\nPLMOVED\n"},
        {"a new entity on a new layer",
         [&](db::Drawing& d) {
             add_entity(d, "LINE", {{8, std::string("ADDED")}, {10, Point3{0, 0, 0}}, {11, Point3{2, 2, 0}}});
         },
         "  2\nADDED\n"},
        {"a layer and an application entered, an entity moved there",
         [&](db::Drawing& d) {
             // Here the entries exist before the entity names them, so the save must use them and
             // not add a second pair.
             add_entry(d, "LAYER", "ENTERED");
             add_entry(d, "APPID", "APP2");
             db::ObjId line = first_of(d, "LINE");
             db::find_group(d.edit_entity(line)->groups(), 8)->value = "ENTERED";
             d.edit_entity(line)->xdata().push_back({"APP2", {{1000, "y"}}});
         },
         "  2\nENTERED\n"},
        {"the layer entry an unchanged entity names erased",
         [&](db::Drawing& d) { d.edit_entry(d.find_entry("LAYER", "L1")->id)->erased = true; }, "  2\nL1\n"},
        {"the application entry an unchanged entity names renamed",
         [&](db::Drawing& d) { d.edit_entry(d.find_entry("APPID", "APP1")->id)->name = "APP9"; }, "  2\nAPP1\n"},
    };
    // The whole drawing prepared: the route every other one must agree with.
    auto whole = [](const std::string& read, const Change& c) {
        auto r = dxf::dxf_read_buffer(read);
        EXPECT_TRUE(r.ok()) << r.error.text();
        // Reset before the change is made, so the save finds no mark to start from and looks at
        // the whole drawing.
        r.drawing->prepared_at.reset();
        c.make(*r.drawing);
        return dxf::dxf_write_string(*r.drawing);
    };
    for (const auto& c : changes) {
        // Changed after it was read: a file whose tables hold what it names is as prepared.
        auto r = dxf::dxf_read_buffer(text);
        ASSERT_TRUE(r.ok()) << r.error.text();
        // If the reader left the drawing unprepared, both routes would be the same one and the
        // comparison below would prove nothing.
        EXPECT_TRUE(r.drawing->prepared_at.has_value()) << c.what;
        c.make(*r.drawing);
        std::string read_then = dxf::dxf_write_string(*r.drawing);
        EXPECT_NE(read_then.find(c.needed), std::string::npos) << c.what;
        EXPECT_EQ(read_then, whole(text, c)) << c.what;
        // Changed after a save.
        auto s = dxf::dxf_read_buffer(text);
        ASSERT_TRUE(s.ok()) << s.error.text();
        // This save leaves the drawing prepared, and the change comes after it, so the next save
        // has only that change to deal with.
        std::string first = dxf::dxf_write_string(*s.drawing);
        c.make(*s.drawing);
        std::string again = dxf::dxf_write_string(*s.drawing);
        EXPECT_NE(again.find(c.needed), std::string::npos) << c.what;
        // Compared with a drawing read from the first save and not from the original text, because
        // the parts that save added, and their handles, are in both drawings then.
        EXPECT_EQ(again, whole(first, c)) << c.what;
        // c is a reference into the array, so the difference of the addresses is the index of the
        // case and gives each its own file name.
        std::ofstream(test::dxf_out(std::string("saved_again_") + std::to_string(&c - changes) + ".dxf")) << again;
    }
}

// A file that names a layer or an application its tables lack, or holds a complex entity without
// its end, is read unprepared: its first save looks at every entity and adds what is missing.
TEST(DxfModel, AFileLackingWhatItNamesIsPreparedWholeAtItsSave) {
    const std::string tables = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
                               "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n  0\nENDTAB\n"
                               "  0\nTABLE\n  2\nAPPID\n 70\n1\n  0\nAPPID\n  2\nACAD\n 70\n0\n  0\nENDTAB\n  0\nENDSEC\n";
    // Blocks go before the entities and may be left out, in which case the file has no BLOCKS
    // section.
    auto file = [&](const std::string& entities, const std::string& blocks = {}) {
        return tables + blocks + "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
    };
    const std::string line = "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n";
    struct Case {
        const char* what;
        std::string text;
        // Whether the reader may mark the drawing as prepared: true when nothing it names is
        // missing. The recovered polyline counts as prepared too, since the reader itself added
        // the end that was missing.
        bool prepared;
        const char* needed;  // text the saved file must hold
        bool recover = false;
    } cases[] = {
        {"all it names entered", file(line), true, "LINE"},
        {"a layer not entered", file("  0\nLINE\n  8\nNOLAYER\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"), false,
         "  2\nNOLAYER\n"},
        {"a sub-entity's layer not entered",
         file("  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0\n 20\n0\n  0\nVERTEX\n  8\nVLAYER\n 10\n0\n 20\n0\n"
              "  0\nSEQEND\n  8\n0\n"),
         false, "  2\nVLAYER\n"},
        {"an application not entered", file(line + "1001\nNOAPP\n1000\nx\n"), false, "  2\nNOAPP\n"},
        {"a polyline without its SEQEND, recovered (closed as it is read)",
         file("  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0\n 20\n0\n  0\nVERTEX\n  8\n0\n 10\n0\n 20\n0\n" + line),
         true, "SEQEND", true},
        {"a block member on a layer not entered",
         file(line, "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nB\n 70\n0\n 10\n0\n 20\n0\n"
                    "  0\nLINE\n  8\nMEMBER\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDBLK\n  8\n0\n  0\nENDSEC\n"),
         false, "  2\nMEMBER\n"},
    };
    for (const auto& c : cases) {
        auto r = dxf::dxf_read_buffer(c.text, {.recover = c.recover});
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error.text();
        // A mark set wrongly would let the save skip the search for missing entries, and the file
        // would name a layer its tables do not have.
        EXPECT_EQ(r.drawing->prepared_at.has_value(), c.prepared) << c.what;
        std::string saved = dxf::dxf_write_string(*r.drawing);
        EXPECT_NE(saved.find(c.needed), std::string::npos) << c.what;
        // Read a second time because the first drawing has been saved by now, and a save can add
        // entries to it.
        auto whole = dxf::dxf_read_buffer(c.text, {.recover = c.recover});
        ASSERT_TRUE(whole.ok()) << c.what;
        // With the mark gone the whole drawing is prepared. The cases read as unprepared must come
        // out the same either way, and so must the prepared ones.
        whole.drawing->prepared_at.reset();
        EXPECT_EQ(saved, dxf::dxf_write_string(*whole.drawing)) << c.what;
    }
}

}  // namespace

// The file holds degrees, the program's lists radians; what is read and written back keeps its text.
TEST(DxfModel, AnglesAreRadiansInTheModelAndDegreesInTheFile) {
    // Codes stand without their usual padding, and the insert comes before the section that
    // defines its block; the reader has to take both.
    const std::string text =
        "0\nSECTION\n2\nENTITIES\n"
        "0\nARC\n5\n20\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n50\n30\n51\n123.456789\n"
        "0\nTEXT\n5\n21\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nx\n50\n90\n51\n15\n"
        "0\nINSERT\n5\n22\n8\n0\n2\nB\n10\n0\n20\n0\n30\n0\n50\n-45\n"
        "0\nLINE\n5\n23\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
        "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
        "0\nEOF\n";
    auto r = dxf::dxf_read_buffer(text);
    ASSERT_TRUE(r.ok()) << r.error.text();
    const double deg = 3.14159265358979323846 / 180.0;
    // The text expected includes the padded code and the line ends, so 50 is not found inside
    // another value. Whole degrees are written with a decimal: 30 in the file comes back as 30.0.
    struct Case {
        db::Handle handle;
        int code;
        double radians;
        const char* written;
    } cases[] = {
        {0x20, 50, 30 * deg, "\n 50\n30.0\n"},
        {0x20, 51, 123.456789 * deg, "\n 51\n123.456789\n"},
        {0x21, 50, 90 * deg, "\n 50\n90.0\n"},
        {0x21, 51, 15 * deg, "\n 51\n15.0\n"},
        {0x22, 50, -45 * deg, "\n 50\n-45.0\n"},
    };
    // Written once, before any change is made, so it shows the angles as they were read.
    std::string out = dxf::dxf_write_string(*r.drawing);
    for (const auto& c : cases) {
        const db::Entity* e = r.drawing->entity(r.drawing->by_handle(c.handle));
        ASSERT_NE(e, nullptr);
        // Compared within a few units in the last place, as the reader may round its product
        // otherwise than the one formed here. The written text above is held to the exact digits.
        EXPECT_DOUBLE_EQ(db::group_real(e->groups(), c.code), c.radians) << e->type << " " << c.code;
        EXPECT_NE(out.find(c.written), std::string::npos) << e->type << " " << c.code;
    }
    // A value the program sets in radians is written as the degrees it stands for.
    db::set_group(r.drawing->edit(r.drawing->by_handle(0x20))->groups(), {50, 3.14159265358979323846 / 4});
    EXPECT_NE(dxf::dxf_write_string(*r.drawing).find("\n 50\n45.0\n"), std::string::npos);
}
