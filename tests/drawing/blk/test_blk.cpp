// Finding blocks in the drawing and the block directories, defining them from files, and the
// attributes of a new insert: prefill, prompts, the host's dialog, styling and reading back.
#include "core/ctx/ctx_fixture.h"
#include "core/dirs.h"
#include "core/owned.h"
#include "core/paths.h"
#include "drawing/blk.h"
#include "host/dxf/dxf.h"
#include "platform/fs/fs_path.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using planx::settings;
using planx::dirs;

namespace {

using namespace ctx_test;
namespace stdfs = std::filesystem;

// The default goes into group 1, the prompt into 3 and the tag into 2. The text height is fixed at
// 2.0, and flags of 2 mark the attribute as constant.
GroupList attdef(const char* tag, const char* def, const char* prompt, int flags, Point3 at = {0, 0, 0}) {
    return {{0, str("ATTDEF")}, {8, str("0")}, {10, at}, {40, 2.0}, {1, str(def)},
            {3, str(prompt)},   {2, str(tag)}, {70, S(flags)}};
}

// Gives a test its own directory tree under root, to be filled with add_dir() and drawing_file(),
// and builds inserts whose attributes can be read back with values().
class Blk : public CtxTest {
protected:
    planx::test::TempDir tmp{"planx-blk"};
    stdfs::path root = tmp.path();
    void TearDown() override {
        // The directory list is global. Left in place, it would send the next test's search into
        // directories that are removed along with tmp.
        dirs().blk_dirs.reset();
        CtxTest::TearDown();
    }
    // A block directory (upper-case names, as the program keeps them) searched after the others.
    std::string add_dir(const char* name) {
        stdfs::create_directories(root / name);
        std::string d = (root / name).string();
        // Adding at the end makes the search order the order of the add_dir() calls, which the
        // alert texts and the search in B after A depend on.
        nlist_add(slot_of(dirs().blk_dirs), d.c_str(), NLIST_LAST);
        return d;
    }
    // Writes only an end-of-file marker, which is enough where the search just has to find a file.
    // Missing parent directories are created, so a subdirectory such as SYM can be named directly.
    static void drawing_file(const stdfs::path& p) {
        stdfs::create_directories(p.parent_path());
        std::ofstream(p) << "  0\nEOF\n";
    }
    // An insert of the block with one ATTRIB per tag (value "-") and its SEQEND.
    void attributed_insert(const char* block, const std::vector<std::string>& tags, ads_name out) {
        // Group 66 set to 1 announces that attributes follow. The ATTRIB entities must then come
        // directly after the insert and be closed by a SEQEND.
        make({{0, str("INSERT")}, {66, S(1)}, {2, str(block)}, {10, Point3{0, 0, 0}}});
        for (const auto& t : tags)
            make({{0, str("ATTRIB")}, {10, Point3{0, 0, 0}}, {40, 2.0}, {1, str("-")}, {2, t}, {70, S(0)}});
        name_of(make({{0, str("SEQEND")}}), out);  // the complex entity is the insert
    }
    // The attribute values after the insert, in order.
    std::vector<std::string> values(const ads_name insert) {
        std::vector<std::string> v;
        ads_name e;
        // Works on a copy, because ads_entnext() writes the next name over the one it is given and
        // the caller's insert must stay as it is.
        ads_name_set(insert, e);
        while (ads_entnext(e, e) == RTNORM) {
            rb_ptr rb(ads_entget(e));
            const bool attrib = std::string(ent_assoc(rb.get(), 0)->resval.rstring) == "ATTRIB";
            if (attrib) v.push_back(ent_assoc(rb.get(), 1)->resval.rstring);
            // The first entity that is not an ATTRIB, normally the SEQEND, ends the walk, so
            // attributes of a later insert are not counted.
            if (!attrib) break;
        }
        return v;
    }
};

// The extension is cut from the name before the block table is searched. For a block already in
// the drawing the path comes back as the bare name, and the host is asked for nothing.
TEST_F(Blk, ABlockOfTheDrawingIsFoundWithoutTheDisk) {
    block("DOOR", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
    std::string name = "DOOR.DWG", path;
    EXPECT_EQ(blk_find("SYM", name, &path, 1, 1), 1);
    EXPECT_EQ(name, "DOOR");
    EXPECT_EQ(path, "DOOR");
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(host::transcript().alerts().empty());
}

// With check_drawing at 1 the alert also mentions the current drawing, and with 0 it speaks of the
// block file only. In both cases SYM is joined to the directories in search order.
TEST_F(Blk, AMissingBlockNamesEveryDirectorySearched) {
    const std::string a = add_dir("A"), b = add_dir("B");
    struct Case {
        int check_drawing;
        std::string alert;
    } cases[] = {
        {1, "The block \"SINK\" was not found in\nthe current drawing, or in the directory\n\"" +
                path_join(a, "SYM") + "\"\nor in \"" + path_join(b, "SYM") + "\""},
        {0, "The block file \"SINK\" was not found in\nthe directory \"" + path_join(a, "SYM") + "\"\nor in \"" +
                path_join(b, "SYM") + "\""},
    };
    for (const auto& c : cases) {
        // The alerts are counted per case, so those of the previous pass have to go first.
        host::transcript().clear();
        std::string name = "SINK";
        EXPECT_EQ(blk_find("SYM", name, nullptr, c.check_drawing, 1), 0);
        ASSERT_EQ(host::transcript().alerts().size(), 1u);
        EXPECT_EQ(host::transcript().alerts()[0], c.alert);
    }
    EXPECT_TRUE(requests.empty());
}

// The block is missing from A and present in B, so the search has to go on past the first
// directory. The file on disk is a DXF, yet the path handed out and sent to INSERT ends in DWG.
TEST_F(Blk, ABlockFileIsDefinedByAnInsertCancelledAtOnce) {
    add_dir("A");
    const std::string b = add_dir("B");
    drawing_file(root / "B" / "SYM" / "SINK.DXF");
    std::string name = "SINK", path;
    EXPECT_EQ(blk_find("SYM", name, &path, 1, 1), 1);
    std::string want = path_join(path_join(b, "SYM"), "SINK.DWG");
    EXPECT_EQ(path, want);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "_.INSERT|" + want);
    // The empty request after the INSERT is the cancel: the block is defined by then, and no
    // insert is to be placed.
    EXPECT_EQ(requests[1], "");
}

// The first call passes 0 and reports its failure as printed text, while the second passes 1 and
// raises an alert. The count of one alert therefore also shows that the first call raised none.
TEST_F(Blk, DefineFromFileTellsWhyItFailed) {
    drawing_file(root / "SINK.DXF");
    const std::string file = planx::fs::to_dos((root / "SINK.DWG").string());
    std::string name;
    // The host defines nothing: the block is missing after the INSERT.
    EXPECT_EQ(blk_define_from_file(file.c_str(), name, 0), 0);
    // The name is taken from the file path and is handed back even when the definition fails.
    EXPECT_EQ(name, "SINK");
    EXPECT_NE(out().find("\nCould not insert block \""), std::string::npos) << out();
    const std::string missing = planx::fs::to_dos((root / "NONE").string());
    EXPECT_EQ(blk_define_from_file(missing.c_str(), name, 1), 0);
    ASSERT_EQ(host::transcript().alerts().size(), 1u);
    EXPECT_EQ(host::transcript().alerts()[0].rfind("Could not locate block\n\"", 0), 0u);
    // Already defined: nothing asked of the host.
    block("SINK", {attdef("A", "", "A", 0)}, 2);
    // Drops what the failed call asked of the host, so that the empty list below speaks for the
    // last call alone.
    requests.clear();
    EXPECT_EQ(blk_define_from_file(file.c_str(), name, 1), 1);
    EXPECT_TRUE(requests.empty());
}

// The block's tag is "room" and the list's is "ROOM", so tags must match without regard to case.
// AREA has no attribute in the block, which is worth a warning but does not change the result of
// 1.
TEST_F(Blk, PrefillFillsByTagAndWarnsOfUnusedEntries) {
    block("ROOMTAG", {attdef("room", "", "Room number", 0)}, 2);
    ads_name ins;
    attributed_insert("ROOMTAG", {"room"}, ins);
    nlist_ptr pre;
    nlist_add(slot_of(pre), "ROOM", NLIST_LAST)->STR2 = nullptr;
    nlist_set_str(&pre->STR2, "101");
    nlist_add(slot_of(pre), "AREA", NLIST_LAST);
    settings().verbose = 1;
    // No answers are scripted, since a prefilled attribute must not be prompted for.
    answers({});
    EXPECT_EQ(blk_fill_attribs(ins, "ROOMTAG", 1, pre.get()), 1);
    EXPECT_EQ(values(ins), std::vector<std::string>{"101"});
    EXPECT_EQ(out().find("Room number"), std::string::npos);
    EXPECT_NE(out().find("\nWARNING: Expected to prefill attribute \"AREA\", did not find it."), std::string::npos);
    EXPECT_EQ(out().find("\"ROOM\", did not"), std::string::npos);
}

// With attreq at 0 the values are left alone. With attreq at 1, attdia decides between prompts on
// the command line and the host's DDATTE dialog.
TEST_F(Blk, AttributesAreAskedOrLeftToTheDialog) {
    struct Case {
        int attreq, attdia;
        std::vector<std::string> lines;
        int rc;
        std::vector<std::string> values;
        std::vector<std::string> requests;
        // Null where the output is not checked.
        const char* printed;
    } cases[] = {
        {0, 0, {}, 1, {"-", "-", "-"}, {}, nullptr},
        {1, 0, {"12", ""}, 1, {"12", "-", "B"}, {}, "\nLength: 12\nWidth <B>: "},
        {1, 1, {}, 1, {"-", "-", "-"}, {"_.DDATTE|?"}, nullptr},
        {1, 0, {"^C"}, 0, {"-", "-", "-"}, {}, "\nAttribute entry canceled ... entity removed."},
    };
    block("TAG", {attdef("LEN", "", "Length", 0), attdef("K", "C", "Const", 2), attdef("WID", "B", "Width", 0)}, 2);
    for (const auto& c : cases) {
        ads_name ins;
        // A fresh insert for each row, because the prompts write into the attributes and would
        // spoil the "-" values the next row expects.
        attributed_insert("TAG", {"LEN", "K", "WID"}, ins);
        host::sv_set_int("attreq", c.attreq);
        host::sv_set_int("attdia", c.attdia);
        requests.clear();
        clear_out();
        answers(c.lines);
        EXPECT_EQ(blk_fill_attribs(ins, "TAG", 1, nullptr), c.rc) << c.attreq << c.attdia;
        EXPECT_EQ(values(ins), c.values);
        EXPECT_EQ(requests, c.requests);
        if (c.printed) {
            EXPECT_NE(out().find(c.printed), std::string::npos) << out();
        }
    }
}

// The zero entity name and the attribute flag of 0 mean that there is no insert to walk. The entry
// is still reported as not found, and the call still succeeds.
TEST_F(Blk, APrefillListWithoutAttributesIsOnlyReported) {
    nlist_ptr pre;
    nlist_add(slot_of(pre), "ROOM", NLIST_LAST);
    pre->INT2 = 1;
    settings().spy = 1;
    ads_name none = {0, 0};
    EXPECT_EQ(blk_fill_attribs(none, "X", 0, pre.get()), 1);
    EXPECT_NE(out().find("\"ROOM\", did not find it."), std::string::npos);
}

TEST_F(Blk, AttributePropertiesAndValuesReadBack) {
    block("TAG", {attdef("LEN", "", "Length", 0)}, 2);
    ads_name ins;
    attributed_insert("TAG", {"LEN", "WID"}, ins);
    host::sv_set_str("textstyle", "STANDARD");
    // A 1 before a value applies it and a 0 skips it: the rotation becomes 0.5, while the height
    // stays at the 2.0 it was made with instead of dropping to 0.0.
    EXPECT_EQ(blk_set_attrib_props(ins, 1, 0.5, 0, 0.0, 1, nullptr), 1);
    ads_name e;
    // The entity after the insert is its first attribute, LEN.
    ASSERT_EQ(ads_entnext(ins, e), RTNORM);
    rb_ptr rb(ads_entget(e));
    EXPECT_NEAR(ent_assoc(rb.get(), 50)->resval.rreal, 0.5, 1e-12);
    EXPECT_NEAR(ent_assoc(rb.get(), 40)->resval.rreal, 2.0, 1e-12);
    nlist_ptr want;
    // Written in lower case to show that reading back ignores case too. NONE matches no attribute,
    // so the text it already holds must survive.
    nlist_add(slot_of(want), "wid", NLIST_LAST);
    nlist_add(slot_of(want), "NONE", NLIST_LAST);
    nlist_set_str(&want->NEXT->STR2, "kept");
    blk_get_attrib_values(ins, want.get());
    EXPECT_STREQ(want->STR2, "-");
    EXPECT_STREQ(want->NEXT->STR2, "kept");
}

// A cancel and an error both give 0, but only the error prints a message, since the user already
// knows of a cancel.
TEST_F(Blk, PauseAnswers) {
    struct Case {
        int host_rc;
        int rc;
        bool message;
    } cases[] = {{RTNORM, 1, false}, {RTCAN, 0, false}, {RTERROR, 0, true}};
    for (const auto& c : cases) {
        // Makes the recorder answer the host command with this case's code, whatever the command
        // is.
        recorder.answer = [&](const std::string&) { return c.host_rc; };
        clear_out();
        EXPECT_EQ(cmd_pause("STRETCH"), c.rc);
        EXPECT_EQ(out().find("Could not execute the STRETCH command.") != std::string::npos, c.message) << out();
    }
}

}  // namespace

namespace {

using namespace ctx_test;

// The host's own INSERT defines a block from a drawing file written by the host's writer.
TEST_F(Blk, TheHostsInsertDefinesTheBlockFromItsFile) {
    // One line is drawn and written out as SINK.DXF, then the drawing is replaced by an empty one,
    // so the block can only come from the file.
    host::set_drawing(db::Drawing::new_drawing());
    line({0, 0, 0}, {2, 0, 0});
    add_dir("LIB");
    ASSERT_FALSE(planx::dxf::dxf_write(host::drawing(), (root / "LIB" / "SINK.DXF").string()).has_value());
    host::set_drawing(db::Drawing::new_drawing());
    // Lets the INSERT reach the host instead of being recorded. Without this nothing would be read
    // from the file.
    recorder.uninstall();
    std::string name = "SINK", path;
    // A null subdirectory searches the block directories themselves, here LIB.
    ASSERT_EQ(blk_find(nullptr, name, &path, 1, 1), 1) << out();
    EXPECT_TRUE(tbl_exists("BLOCK", "SINK"));
    // Found in the drawing the second time.
    EXPECT_EQ(blk_find(nullptr, name, &path, 1, 1), 1);
    EXPECT_EQ(path, "SINK");
}

}  // namespace

namespace {

using namespace ctx_test;

// The leading ^ stands for a block directory and is replaced by A and then B, so "^\SYM\SINK" is
// looked for in A\SYM before it is found in B\SYM. Note that path comes before name here, unlike
// in blk_find().
TEST_F(Blk, AnExpandedReferenceIsLookedForInEachDirectory) {
    add_dir("A");
    add_dir("B");
    drawing_file(root / "B" / "SYM" / "SINK.DXF");
    std::string name, path;
    ASSERT_EQ(blk_find_expanded("^\\SYM\\SINK", &path, name, 1, 1), 1);
    EXPECT_EQ(name, "SINK");
    EXPECT_NE(path.find("SINK.D"), std::string::npos) << path;
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "_.INSERT|" + path);

    // The successful search left two requests behind, and the failed one must add none.
    requests.clear();
    EXPECT_EQ(blk_find_expanded("^\\SYM\\NONE.DWG", &path, name, 1, 1), 0);
    EXPECT_EQ(name, "NONE");
    ASSERT_EQ(host::transcript().alerts().size(), 1u);
    const std::string& alert = host::transcript().alerts()[0];
    // Only the start and the directory endings are compared, as the part between them depends on
    // where the temporary directory lies.
    EXPECT_EQ(alert.rfind("The block \"NONE\" was not found in\nthe current drawing, or in the directory\n\"", 0), 0u);
    EXPECT_NE(alert.find("\\A\\SYM\"\nor in \""), std::string::npos) << alert;
    EXPECT_NE(alert.find("\\B\\SYM\""), std::string::npos) << alert;
    EXPECT_TRUE(requests.empty());
}

}  // namespace
