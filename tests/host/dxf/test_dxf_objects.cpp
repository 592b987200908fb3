// The objects the host reads as objects (dictionaries, layouts, plot settings, groups) and the
// ones it keeps as read, in files of other programs and in its own.
#include "host/db/db_objects.h"
#include "host/db/db_records.h"
#include "host/dxf/dxf.h"
#include "support/dxf_out.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace planx;

namespace {

// Binary mode hands the bytes over with their line ends unchanged. A file that cannot be opened
// gives an empty string and no error, so a missing fixture shows only in the caller's checks.
std::string fixture_text(const std::string& name) {
    std::ifstream f(std::string(PLANX_TEST_DATA) + "/" + name + ".dxf", std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

std::string hex(db::Handle h) { return db::handle_text(h); }

// The names of the layouts the root dictionary's layout dictionary holds, and the names of the
// block entries they stand for.
std::vector<std::string> layouts(const db::Drawing& d) {
    std::vector<std::string> out;
    const db::DbObject* dict = d.objects.named("ACAD_LAYOUT");
    if (dict == nullptr) return out;
    for (const db::DbObject* l : d.objects.in(*dict)) {
        // The layout holds a handle, which by_handle turns into a drawing id and record into the
        // record itself. The cast is valid only once the kind is checked; no record, or one of
        // another kind, gives a name such as "Layout1=?" and so a readable mismatch.
        const db::Record* block = d.record(d.by_handle(db::layout_block_record(*l)));
        const auto* entry = block != nullptr && block->kind == db::RecordKind::TableEntry
                                ? static_cast<const db::TableEntry*>(block)
                                : nullptr;
        out.push_back(db::layout_name(*l) + "=" + (entry != nullptr ? entry->name : "?"));
    }
    return out;
}

class DxfObjects : public ::testing::TestWithParam<const char*> {};

TEST_P(DxfObjects, DictionariesAndLayoutsOfAnotherProgramAreReadAsObjects) {
    auto r = dxf::dxf_read_buffer(fixture_text(GetParam()));
    ASSERT_TRUE(r.ok()) << r.error.text();
    const db::Objects& objects = r.drawing->objects;
    ASSERT_NE(objects.root(), nullptr);
    EXPECT_EQ(objects.root()->owner, 0u);
    EXPECT_EQ(layouts(*r.drawing), (std::vector<std::string>{"Model=*Model_Space", "Layout1=*Paper_Space"}));
    std::set<std::string> kept;
    for (const auto& o : objects.list) {
        if (o.type == "DICTIONARY" || o.type == "LAYOUT") {
            EXPECT_FALSE(o.kept()) << o.type << " " << hex(o.handle);
        }
        if (o.kept()) kept.insert(o.type);
    }
    EXPECT_TRUE(kept.count("MLINESTYLE")) << "other kinds stay as read";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DxfObjects,
                         ::testing::Values("sample_r2000", "sample_r2004", "sample_r2007", "sample_r2010",
                                           "sample_r2013", "sample_r2018"), planx::test::PrintedName());

TEST(DxfObjectsOwn, ANewDrawingGetsItsRootDictionaryAndLayouts) {
    auto d = db::Drawing::new_drawing();
    auto r = dxf::dxf_read_buffer(dxf::dxf_write_string(*d));
    ASSERT_TRUE(r.ok()) << r.error.text();
    const db::DbObject* root = r.drawing->objects.root();
    ASSERT_NE(root, nullptr);
    std::vector<std::string> names;
    for (const auto& e : db::dictionary_entries(*root)) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ACAD_GROUP", "ACAD_LAYOUT", "ACAD_MLINESTYLE", "ACAD_PLOTSETTINGS",
                                               "ACAD_PLOTSTYLENAME"}));
    EXPECT_EQ(layouts(*r.drawing), (std::vector<std::string>{"Model=*Model_Space", "Layout1=*Paper_Space"}));
    // Position 0 is Model because the comparison above expects that order; the tab number and plot
    // settings checked below belong to it.
    const db::DbObject* model = r.drawing->objects.in(*r.drawing->objects.named("ACAD_LAYOUT")).at(0);
    EXPECT_EQ(db::layout_tab(*model), 0);
    ASSERT_NE(db::plot_settings(*model), nullptr);
    EXPECT_EQ(db::group_str(*db::plot_settings(*model), 2), "none_device");
    EXPECT_EQ(r.drawing->objects.named("ACAD_PLOTSTYLENAME")->type, "ACDBDICTIONARYWDFLT");
    EXPECT_TRUE(r.drawing->objects.named("ACAD_PLOTSTYLENAME")->kept());
}

// A group of a line and a named page setup, added to a file of another program.
struct WithGroupAndSetup {
    std::string text;
    db::Handle line = 0, group = 0, setup = 0;
};

// Reads the fixture once to learn its handles, then splices the new objects in as text, so that
// they go through the parser like the rest of the file. The handles returned with the text let the
// caller find the additions.
WithGroupAndSetup with_group_and_setup() {
    WithGroupAndSetup w;
    w.text = fixture_text("sample_r2000");
    auto first = dxf::dxf_read_buffer(w.text);
    // ASSERT macros return without a value, which a function returning a struct cannot do, so a
    // failed read is reported with EXPECT.
    EXPECT_TRUE(first.ok());
    const db::Drawing& d = *first.drawing;
    for (db::ObjId id : d.entities())
        if (d.entity(id)->type == "LINE") {
            w.line = d.record(id)->handle;
            break;
        }
    // The handle seed of a DXF file is the next handle to give out, so numbers past it are not
    // taken by the fixture's own objects: with a seed of 0x100 the group gets 0x101 and the setup
    // 0x102.
    w.group = d.handseed() + 1;
    w.setup = d.handseed() + 2;
    // Finds the dictionary by its opening lines, type then handle, and from there the next group
    // code 0, which starts the following object. Inserting at next + 1 lands after the line break
    // that ends the dictionary's last value, so the name and handle become its last pair.
    auto add_entry = [&](const char* dictionary, const std::string& name, db::Handle h) {
        std::string head = "  0\nDICTIONARY\n  5\n" + hex(d.objects.named(dictionary)->handle) + "\n";
        std::size_t at = w.text.find(head);
        std::size_t next = w.text.find("\n  0\n", at + head.size());
        w.text.insert(next + 1, "  3\n" + name + "\n350\n" + hex(h) + "\n");
    };
    add_entry("ACAD_GROUP", "*A1", w.group);
    add_entry("ACAD_PLOTSETTINGS", "Setup1", w.setup);
    std::string objects = "  0\nGROUP\n  5\n" + hex(w.group) + "\n330\n" + hex(d.objects.named("ACAD_GROUP")->handle) +
                          "\n100\nAcDbGroup\n300\nwalls of the hall\n 70\n     1\n 71\n     1\n340\n" + hex(w.line) +
                          "\n  0\nPLOTSETTINGS\n  5\n" + hex(w.setup) + "\n330\n" +
                          hex(d.objects.named("ACAD_PLOTSETTINGS")->handle) +
                          "\n100\nAcDbPlotSettings\n  1\nSetup1\n  2\nnone_device\n  4\nISO_A3\n 40\n7.5\n 70\n688\n";
    std::size_t section = w.text.find("OBJECTS\n");
    // Sections all end with the same lines, so the search starts from the section's name; from the
    // start of the text it would stop at an earlier section's end.
    std::size_t end = w.text.find("  0\nENDSEC\n", section);
    w.text.insert(end, objects);
    return w;
}

TEST(DxfObjectsOwn, GroupsAndPageSetupsAreReadAsObjectsAndWrittenBack) {
    WithGroupAndSetup w = with_group_and_setup();
    auto r = dxf::dxf_read_buffer(w.text);
    ASSERT_TRUE(r.ok()) << r.error.text();
    const db::DbObject* group = r.drawing->objects.find(w.group);
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->kept());
    EXPECT_EQ(db::group_description(*group), "walls of the hall");
    EXPECT_EQ(db::group_members(*group), std::vector<db::Handle>{w.line});
    const db::DbObject* setup = r.drawing->objects.find(w.setup);
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(db::plot_settings(*setup), nullptr);
    EXPECT_EQ(db::group_str(*db::plot_settings(*setup), 4), "ISO_A3");
    EXPECT_EQ(db::group_real(*db::plot_settings(*setup), 40), 7.5);
    // Compares addresses: looking up by handle and walking the dictionary must reach one and the
    // same stored object.
    EXPECT_EQ(r.drawing->objects.in(*r.drawing->objects.named("ACAD_GROUP")).at(0), group);

    std::string out = test::dxf_out("objects_group_setup.dxf");
    ASSERT_FALSE(dxf::dxf_write(*r.drawing, out));
    auto back = dxf::dxf_read(out);
    ASSERT_TRUE(back.ok()) << back.error.text();
    EXPECT_EQ(back.drawing->objects, r.drawing->objects);
}

TEST(DxfObjectsOwn, AnObjectTheModelCannotHoldExactlyIsKeptAsRead) {
    // Three bodies state an owner of 0 in group 330, while the "no owner" body leaves the group
    // out. Those are different texts, and an object decoded with owner 0 could not tell them apart
    // when written.
    struct Case {
        const char* what;
        const char* body;  // after the handle
    } cases[] = {
        {"extended data", "330\n0\n100\nAcDbGroup\n300\nx\n1001\nACAD\n1000\nkept\n"},
        {"a brace group inside a subclass", "330\n0\n100\nAcDbGroup\n102\n{X\n300\nx\n102\n}\n"},
        {"no owner", "100\nAcDbGroup\n300\nx\n"},
        {"a bad number", "330\n0\n100\nAcDbGroup\n 70\nmany\n"},
    };
    for (const auto& c : cases) {
        std::string object = std::string("  0\nGROUP\n  5\nFFF0\n") + c.body;
        // The text has this one section with one object, so list[0] below is the object under
        // test.
        std::string text = "  0\nSECTION\n  2\nOBJECTS\n" + object + "  0\nENDSEC\n  0\nEOF\n";
        auto r = dxf::dxf_read_buffer(text);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error.text();
        ASSERT_EQ(r.drawing->objects.list.size(), 1u) << c.what;
        const db::DbObject& o = r.drawing->objects.list[0];
        EXPECT_TRUE(o.kept()) << c.what;
        EXPECT_EQ(o.handle, 0xFFF0u) << c.what;
        // The whole object is searched for as one string, so even the padding of a code such as "
        // 70" and the unreadable number "many" must come out as they went in.
        EXPECT_NE(dxf::dxf_write_string(*r.drawing).find(object), std::string::npos) << c.what << ": written unchanged";
    }
}

}  // namespace
