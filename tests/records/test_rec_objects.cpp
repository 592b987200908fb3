// Records on objects: which styles new objects get and with what values, records added to and
// gathered from selected objects, changed and removed, and every object brought in line after
// its style changed.
#include "core/owned.h"
#include "rec_session.h"

#include "core/support.h"
#include "platform/fs/fs_path.h"
#include "drawing/ade.h"
#include "host/db/db_resbuf.h"
#include "records/rec_style_ops.h"
#include "records/rec_objects.h"
#include "records/rec_objmap.h"
#include "records/rec_state.h"
#include "support/drawing_builder.h"

namespace rec_test {
namespace {

using RecordObjects = RecSession;
using planx::test::add_line;
using texts = std::vector<std::string>;

// A missing name is turned into an empty text, as a std::string cannot be built from a null
// pointer.
std::vector<std::string> names_of(const nlist* list) {
    std::vector<std::string> out;
    for (; list; list = list->NEXT) out.push_back(list->STR1 ? list->STR1 : "");
    return out;
}

// An object_record as "style{field=value#,...}" texts, "#" marking a numeric field.
std::vector<std::string> groups_of(const nlist* groups) {
    std::vector<std::string> out;
    for (const nlist* g = groups; g; g = g->NEXT) {
        std::string s = std::string(g->STR1) + "{";
        for (const nlist* f = g->NESTED; f; f = f->NEXT)
            s += std::string(f != g->NESTED ? "," : "") + f->STR1 + "=" + (f->STR2 ? f->STR2 : "") + (f->INT1 == 1 ? "#" : "");
        out.push_back(s + "}");
    }
    return out;
}

// The result tells whether the kind has a line, not whether it names a style: BASELINE gives 1
// with an empty list, an unknown kind gives 0.
TEST_F(RecordObjects, MapFileNamesTheStylesOfEachKind) {
    struct row {
        const char* what;
        const char* file;  // null: the file is missing
        const char* kind;
        int result;
        std::vector<std::string> names;
    } rows[] = {
        {"missing: doors", nullptr, "DOOR", 1, {"door"}},
        {"missing: walls have a line without styles", nullptr, "BASELINE", 1, {}},
        {"missing: area boundaries", nullptr, "AREABND", 1, {"area"}},
        {"keys are matched with their case", nullptr, "door", 0, {}},
        {"a kind without a line", "DOOR: a\n", "WINDOW", 0, {}},
        {"names sorted, blanks dropped", "DOOR: zeta, Alpha ,mid dle\n", "DOOR", 1, {"Alpha", "middle", "zeta"}},
        {"the list ends at an empty name", "DOOR: b,a,,c\n", "DOOR", 1, {"a", "b"}},
        {"ten names at most", "DOOR: l,k,j,i,h,g,f,e,d,c,b,a\n", "DOOR", 1, {"c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}},
        {"the first line counts", "# comment\nDOOR: one\nDOOR: two\n", "DOOR", 1, {"one"}},
    };
    // Only the first ten names are taken, and the sorting follows: from l down to a, the ten from
    // l to c remain and come back as c to l. Blanks are dropped inside a name too, "mid dle"
    // becoming "middle".
    for (const row& r : rows) {
        const stdfs::path file = install / "Defaults" / "recobmap.dfl";
        // The file of the row before must go, or a row meant to run without one would read it.
        stdfs::remove(file);
        if (r.file) write_file(file, r.file);
        nlist_ptr names;
        EXPECT_EQ(recobmap_styles(r.kind, slot_of(names)), r.result) << r.what;
        EXPECT_EQ(names_of(names.get()), r.names) << r.what;
        // Asking for styles while the file is missing creates it with the built-in lines, so it
        // must be found afterwards. An unresolved path yields an empty text here and fails the
        // comparison below.
        if (!r.file) {
            std::string made;
            ASSERT_EQ(support_file("defaults", "recobmap.dfl", made, 0), 1) << r.what;
            const std::string text = read_file(planx::fs::resolve(made).value_or(""));
            EXPECT_NE(text.find("\nDOOR: door\nWINDOW: window\nCASING: casing\nBASELINE: \nAREABND: area\n"),
                      std::string::npos)
                << "[" << text << "]";
        }
    }
}

// The three names take three ways: window is already in the drawing, door is imported from its
// file in the style folder, and nosuch is found in neither place and ends in an alert.
TEST_F(RecordObjects, DefaultRecordsImportMissingStyles) {
    // The "!" marks the default value, and the number after a field's name sets its type, 1 for
    // the numeric cost and 0 for the character fields.
    rec_file("door.rec", "DESCRIPTION : Doors\nTAG : cost,1\nVAL : !25\nTAG : frame,0\nVAL : HM\nVAL : !WD\nTAG : note,0\n");
    load_style("window", "|glazing:C=*CLEAR");
    ASSERT_EQ(rec_style_save_mesh(tool), 1);
    // Emptied after the save, so window has to come from the drawing's mesh.
    tool.styles.clear();
    nlist_ptr names;
    for (const char* n : {"door", "window", "nosuch"}) nlist_add(slot_of(names), n, NLIST_LAST);
    nlist_ptr records;
    EXPECT_EQ(rec_default_records(names.get(), slot_of(records)), 1);
    // New objects get the default of each field: 25 and WD are marked with "!", and note, which
    // has no values, gets an empty text. The imported style's group follows that of the style
    // already present.
    EXPECT_EQ(groups_of(records.get()), (texts{"window{glazing=CLEAR}", "door{cost=25#,frame=WD,note=}"}));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].find("It will not be automatically attached to new objects."), std::string::npos);
    EXPECT_NE(alerts()[0].find("NOSUCH"), std::string::npos) << alerts()[0];
    // The imported style is in the drawing now; asking again adds no group twice.
    EXPECT_EQ(drawing_styles().size(), 3u) << "door, window and standard";
    EXPECT_EQ(rec_default_records(names.get(), slot_of(records)), 1);
    EXPECT_EQ(groups_of(records.get()).size(), 2u);
}

// After a style changed, each object's record of it holds exactly the style's fields: new ones
// with their default, values whose numeric marker no longer suits the type reset, the rest kept.
TEST_F(RecordObjects, UpdateBringsObjectsInLineWithTheirStyle) {
    struct row {
        const char* what;
        const char* style;  // the style "door" as changed
        texts before, after;
    } rows[] = {
        {"a field renamed", "|price:N=*0;frame:C=*HM", {"#_NRV|door|cost=12", "_NRV|door|frame=WD"},
         {"#_NRV|door|price=0", "_NRV|door|frame=WD"}},
        {"N to C resets numeric values", "|cost:C=*none", {"#_NRV|door|cost=12"}, {"_NRV|door|cost=none"}},
        {"C to N resets texts", "|cost:N=*1", {"_NRV|door|cost=abc"}, {"#_NRV|door|cost=1"}},
        {"a boolean keeps TRUE", "|b:B=TRUE,*FALSE", {"_NRV|door|b=TRUE"}, {"_NRV|door|b=TRUE"}},
        {"a field removed", "|keep:C=", {"_NRV|door|keep=1", "_NRV|door|gone=2"}, {"_NRV|door|keep=1"}},
        {"other styles and applications untouched", "|n:C=*d",
         {"other=1", "_NRV|room|x=2", "_NRV|DOOR|n=3"}, {"other=1", "_NRV|room|x=2", "_NRV|DOOR|n=3"}},
        {"style names without case", "|n:C=*d;m:C=*e", {"_NRV|Door|n=3"}, {"_NRV|Door|m=e", "_NRV|Door|n=3"}},
    };
    // The rows show two finer points. A renamed field is unknown to the update, which compares
    // names only: price starts at its default 0 and the 12 of cost is lost. New fields are written
    // ahead of the kept ones, as m is before n.
    for (const row& r : rows) {
        tool.styles.clear();
        load_style("door", r.style);
        // The flag selects the styles to update. It is not set here for room, whose field x is no
        // longer in its style, and the object's x=2 therefore stays.
        tool.styles.find("door")->changed = 1;
        load_style("room", "|y:C=");
        db::ObjId id = add_line({0, 0, 0}, {1, 0, 0});
        set_ade(id, r.before);
        // Starts at -1 so that a call that leaves the count unset cannot pass for one that found
        // nothing to change.
        long count = -1;
        clear_output();
        EXPECT_EQ(rec_update_objects(tool, &count), 1);
        EXPECT_EQ(ade_texts(id), r.after) << r.what;
        // An object whose texts come out the same is not counted, and no message is given for it.
        EXPECT_EQ(count, r.before == r.after ? 0 : 1) << r.what;
        EXPECT_EQ(out().find("Updated 1 entity using Record style \"door\".") != std::string::npos, r.before != r.after)
            << r.what << out();
        ads_name e;
        db::make_name(host::drawing(), id, e);
        // Erased so that the next row's update meets its own object only.
        ads_entdel(e);
    }
}

// The whole record of the style is exchanged, not merged: the field old disappears, and the new
// fields stand where the former record was, between the other application's text and the room
// record.
TEST_F(RecordObjects, AddReplacesTheRecordOfTheStyle) {
    load_style("door", "|cost:N=*0;frame:C=*HM");
    rec_current_style = "door";
    // Loads the fields of door into the tool; the values set on them next are what the objects
    // receive, in place of the defaults 0 and HM.
    rec_style_from_xdata(tool, tool.styles.find("door")->xdata.get());
    tool.fields[0].value = "150";
    tool.fields[1].value = "WD";
    db::ObjId line = add_line({0, 0, 0}, {10, 0, 0});
    set_ade(line, {"other=1", "_NRV|door|cost=3", "_NRV|door|old=x", "_NRV|room|n=1"});
    db::ObjId bare = add_line({0, 5, 0}, {10, 5, 0});
    // The first two points lie on the same line, which is still counted once, so the message
    // speaks of 2 entities.
    actions({"2,0", "8,0", "5,5", ""});
    EXPECT_EQ(rec_add_to_objects(tool), 1);
    EXPECT_EQ(ade_texts(line), (texts{"other=1", "#_NRV|door|cost=150", "_NRV|door|frame=WD", "_NRV|room|n=1"}));
    EXPECT_EQ(ade_texts(bare), (texts{"#_NRV|door|cost=150", "_NRV|door|frame=WD"}));
    EXPECT_NE(out().find("Record style \"door\" added to 2 entities."), std::string::npos) << out();
    actions({});
    EXPECT_EQ(rec_add_to_objects(tool), 0) << "no selection";
}

// Runs the modify steps in the order needed: gather records from a selection into groups, edit the
// groups, then write them back to the same selection set.
TEST_F(RecordObjects, ModifyKeepsVaryingValuesAndRemovesStyles) {
    load_style("door", "Doors|f:N=;g:C=a,b");
    db::ObjId ids[3];
    const char* f[] = {"10", "10", "12"};
    for (int i = 0; i < 3; ++i) {
        // The lines lie 5 units apart, so each of the points picked below meets one of them.
        ids[i] = add_line({0, i * 5.0, 0}, {10, i * 5.0, 0});
        set_ade(ids[i], {"#_NRV|door|f=" + std::string(f[i]), "_NRV|door|g=a", "_NRV|gone|h=1", "keep=1"});
    }
    add_line({0, 20, 0}, {10, 20, 0});
    tool.mode = REC_MODE_MODIFY;
    ads_name objects;
    // The set is created empty here for the gathering to fill, and has to be freed by the caller
    // after the last use.
    ASSERT_EQ(ads_ssadd(nullptr, nullptr, objects), RTNORM);
    // The last point picks the line without records, which is filtered out and reported instead of
    // failing the selection.
    actions({"5,0", "5,5", "5,10", "5,20", ""});
    ASSERT_EQ(rec_gather_from_objects(tool, objects), 1);
    ASSERT_EQ(tool.groups.size(), 2u);
    EXPECT_EQ(tool.groups[0].style, "door");
    EXPECT_EQ(tool.groups[0].count, 3);
    EXPECT_EQ(tool.groups[0].description, "Doors");
    // Field f holds 10, 10 and 12, so its value is replaced by a marker text and its varies flag
    // is set; g is the same on all three objects and shows its value.
    EXPECT_EQ(tool.groups[0].fields[0].value, "*VARIES*");
    EXPECT_TRUE(tool.groups[0].fields[0].varies);
    EXPECT_EQ(tool.groups[0].fields[1].value, "a");
    EXPECT_EQ(tool.groups[1].style, "gone");
    EXPECT_NE(out().find("1 entity without Records was filtered out."), std::string::npos) << out();
    tool.groups[0].fields[1].value = "b";
    // A style is removed by naming it here, in whatever case, besides taking its group out of the
    // list.
    tool.removed = {"GONE"};
    tool.groups.erase(tool.groups.begin() + 1);
    long count = 0;
    EXPECT_EQ(rec_modify_objects(tool, objects, &count), 1);
    // Counts objects, not records: each of the three has one record changed and one removed.
    EXPECT_EQ(count, 3);
    // The marker text for f is not written back: every object still has its own number, and the
    // text that belongs to no record is kept.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ade_texts(ids[i]), (texts{"#_NRV|door|f=" + std::string(f[i]), "_NRV|door|g=b", "keep=1"})) << i;
    ads_ssfree(objects);
}

// The two ways of gathering nothing have different results: -1 when objects were picked but none
// carries records, 0 when the selection itself is empty.
TEST_F(RecordObjects, GatherWithoutRecordsAsksAgain) {
    add_line({0, 0, 0}, {10, 0, 0});
    ads_name objects;
    ASSERT_EQ(ads_ssadd(nullptr, nullptr, objects), RTNORM);
    actions({"5,0", ""});
    EXPECT_EQ(rec_gather_from_objects(tool, objects), -1);
    EXPECT_NE(out().find("No entities selected contained Records."), std::string::npos);
    actions({});
    EXPECT_EQ(rec_gather_from_objects(tool, objects), 0);
    ads_ssfree(objects);
}

TEST_F(RecordObjects, FieldCatalogueListsEveryField) {
    load_style("alpha", "|a1:N=;a2:B=TRUE,*FALSE");
    load_style("beta", "|b1:C=");
    ASSERT_EQ(rec_style_save_mesh(tool), 1);
    nlist_ptr list;
    EXPECT_EQ(rec_field_catalogue(slot_of(list)), 1);
    std::vector<std::string> got;
    for (const nlist* n = list.get(); n; n = n->NEXT) got.push_back(std::string(n->STR1) + "." + n->STR2 + ":" + n->STR3);
    // The catalogue comes back to front: the last style first, and within alpha field a2 before
    // a1.
    EXPECT_EQ(got, (texts{"beta.b1:C", "alpha.a2:B", "alpha.a1:N"}));
}

}  // namespace
}  // namespace rec_test
