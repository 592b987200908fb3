// The RECORDS command run as a user runs it: the styles dialog with its field and value
// sub-dialogs, records typed in the add dialog and given to picked objects, and the modify
// dialog over objects that carry records.
#include "rec_session.h"

#include "records/rec_command.h"
#include "records/rec_style_ops.h"
#include "support/drawing_builder.h"

namespace rec_test {
namespace {

using planx::test::add_line;
using texts = std::vector<std::string>;
using style_list = std::vector<std::pair<std::string, std::string>>;

class RecordsCommand : public RecSession {
protected:
    // The drawing's record styles before the run.
    void styles(const style_list& list) {
        // Writes the styles into the drawing's mesh and then empties the tool, so that what a test
        // sees afterwards must have been read back from the drawing.
        tool.styles.clear();
        for (const auto& [name, text] : list) load_style(name, text);
        ASSERT_EQ(rec_style_save_mesh(tool), 1);
        tool.styles.clear();
    }
    // The lines in before run ahead of the command, for instance to set a variable. "Exit" is
    // added to leave the command's prompt, and the output is cleared first so that the returned
    // text belongs to this run alone.
    std::string records(const texts& lines, const texts& before = {}) {
        texts all = before;
        all.push_back("NRV_PLANX_RECORDS");
        all.insert(all.end(), lines.begin(), lines.end());
        all.push_back("Exit");
        clear_output();
        run(all);
        return out();
    }
};

// The name is turned to lower case in place even when it is refused, and the alert quotes that
// form. The last argument is the index of the field being renamed, -1 for a new one: "Cost" may
// keep its name as field 0, but clashes with it as a new field. Names of 31 characters pass, 32 do
// not.
TEST_F(RecordsCommand, FieldNameRule) {
    struct row {
        const char* typed;
        int self;
        int valid;
        const char* stored;
        const char* alert;
    } rows[] = {
        {"Room_No", -1, 1, "room_no", ""},
        {"room no", -1, 0, "room no", "Field names can consist only of letters, numbers, and '_'."},
        {"COST", -1, 0, "cost", "The Field \"cost\" already exists."},
        {"Cost", 0, 1, "cost", ""},
        {"a23456789012345678901234567890b", -1, 1, "a23456789012345678901234567890b", ""},
        {"a234567890123456789012345678901b", -1, 0, "a234567890123456789012345678901b",
         "Field names cannot exceed 31 characters."},
        {"x-y", -1, 0, "x-y", "Field names can consist only of letters, numbers, and '_'."},
    };
    from_summary(tool, "|cost:N=");
    for (const row& r : rows) {
        // Alerts pile up over the rows, so each row compares the count before and after its own
        // call.
        const std::size_t before = alerts().size();
        std::string name = r.typed;
        EXPECT_EQ(rec_field_name_valid(tool.fields, name, r.self), r.valid) << r.typed;
        EXPECT_EQ(name, r.stored);
        if (*r.alert) {
            ASSERT_EQ(alerts().size(), before + 1) << r.typed;
            EXPECT_EQ(alerts().back(), r.alert);
        } else {
            EXPECT_EQ(alerts().size(), before) << r.typed;
        }
    }
}

// Refused entries leave the sub-dialog open for another try, and an empty entry ends the adding.
// "bad name" fails on its blank, "twelve" on the numeric type and the second "12" as a duplicate.
TEST_F(RecordsCommand, StylesDialogAddsFieldsAndValues) {
    styles({{"door", "Doors|cost:N=*0"}});
    records({"Styles", "[record_styles]", "list1=0", "!button3", "[tag_add]", "rrow1=rb2", "edit1=Room_No", "rrow1=rb3",
             "edit1=Open", "edit1=bad name", "edit1=", "[record_styles]", "list2=0", "!button6", "[defval_add]",
             "edit1=12", "edit1=twelve", "edit1=12", "edit1=", "[record_styles]", "edit1=Door data", "!accept"});
    // The fields come back sorted by name, not in the order typed, and the boolean field has
    // received its TRUE and FALSE values without any being entered. The "standard" style appears
    // although only "door" was set up.
    EXPECT_EQ(drawing_styles(),
              (style_list{{"door", "Door data|cost:N=*0,12;open:B=TRUE,*FALSE;room_no:N="}, {"standard", "|"}}));
    EXPECT_EQ(alerts(), (texts{"Field names can consist only of letters, numbers, and '_'.",
                               "This value is not in a valid format.", "The Value \"12\" already exists."}));
}

// Changes are made in the dialog before the cancel. An accepted run leaves a "standard" style
// beside "door"; its absence here shows that no styles were written.
TEST_F(RecordsCommand, CancelledStylesDialogChangesNothing) {
    styles({{"door", "Doors|cost:N=*0"}});
    db::ObjId door = add_line({0, 0, 0}, {10, 0, 0});
    set_ade(door, {"#_NRV|door|cost=5"});
    records({"Styles", "[record_styles]", "list1=0", "!button4", "!button3", "[tag_add]", "edit1=new", "edit1=",
             "[record_styles]", "^C"});
    EXPECT_EQ(drawing_styles(), (style_list{{"door", "Doors|cost:N=*0"}}));
    EXPECT_EQ(ade_texts(door), (texts{"#_NRV|door|cost=5"}));
}

// Follows changes made in the dialog through to an object. The list is sorted again after each
// change: once frame has become material, the fields are cost, hinge, material, so the second
// "list2=1" picks hinge, and "list2=2" picks material to make WD its default.
TEST_F(RecordsCommand, FieldChangesReachTheObjects) {
    styles({{"door", "|cost:N=*0,5;frame:C=*HM,WD;hinge:C=*LEFT"}});
    db::ObjId door = add_line({0, 0, 0}, {10, 0, 0});
    set_ade(door, {"#_NRV|door|cost=5", "_NRV|door|frame=WD", "_NRV|door|hinge=RIGHT"});
    const std::string text =
        records({"Styles", "[record_styles]", "list1=0",
                 // cost: N to C loses its values; frame renamed; WD made the default; hinge a boolean.
                 "list2=0", "!button5", "[tag_mod]", "rrow1=rb1", "!accept", "[record_styles]", "list2=1", "!button5",
                 "[tag_mod]", "edit1=Material", "!accept", "[record_styles]", "list2=1", "!button5", "[tag_mod]",
                 "rrow1=rb3", "!accept", "[record_styles]", "list2=2", "list3=1", "toggle1=1",
                 // A boolean's values stay.
                 "list2=1", "!button7", "!button6", "!accept"});
    // Making hinge a boolean replaces its values by TRUE and FALSE, with FALSE the default, and
    // cost has no values left after its change of type.
    EXPECT_EQ(drawing_styles(), (style_list{{"door", "|cost:C=;hinge:B=TRUE,*FALSE;material:C=HM,*WD"}, {"standard", "|"}}));
    // The renamed field keeps the object's WD under its new name. The numeric 5 of cost is reset
    // to the new empty default, while RIGHT stays in hinge, as neither character nor boolean
    // fields carry the "#" marker.
    EXPECT_EQ(ade_texts(door), (texts{"_NRV|door|material=WD", "_NRV|door|cost=", "_NRV|door|hinge=RIGHT"}));
    EXPECT_EQ(alerts(), (texts{"Boolean Fields can only consist of TRUE or FALSE",
                               "Boolean Fields can only consist of TRUE or FALSE"}));
    EXPECT_NE(text.find("1 entity was updated to reflect the style changes."), std::string::npos) << text;
}

// Each entry fills the current field and moves on to the next: "yes" is stored as TRUE, and 1'6"
// as 18 (12 + 6) because lunits is set to 4 beforehand. The second pass only picks y for field c,
// so TRUE and 18 are carried over from the first.
TEST_F(RecordsCommand, AddTypesValuesFieldAfterField) {
    styles({{"door", "|b:B=TRUE,*FALSE;c:C=*x,y;n:N=*1"}, {"empty", "kept|"}});
    db::ObjId first = add_line({0, 0, 0}, {10, 0, 0});
    db::ObjId second = add_line({0, 5, 0}, {10, 5, 0});
    const std::string text = records({"Add", "[record_add]", "list1=0", "list2=0", "edit1=yes", "edit1=any text",
                                      "edit1=1'6\"",
                                      // After the last field the first is current again.
                                      "edit1=t", "!accept", "5,0", "", "[record_add]", "list2=1", "pop1=1",
                                      "!accept", "5,5", "", "[record_add]", "^C"},
                                     {"(setvar \"lunits\" 4)"});
    EXPECT_EQ(ade_texts(first), (texts{"_NRV|door|b=TRUE", "_NRV|door|c=any text", "#_NRV|door|n=18"}));
    EXPECT_EQ(ade_texts(second), (texts{"_NRV|door|b=TRUE", "_NRV|door|c=y", "#_NRV|door|n=18"}));
    // Each pass reports its own single object, hence two messages for one entity and none for two.
    EXPECT_EQ(count(text, "Record style \"door\" added to 1 entity."), 2) << text;
    // The style without fields was not offered, and is still in the drawing: Add saves no style.
    EXPECT_EQ(drawing_styles(), (style_list{{"door", "|b:B=TRUE,*FALSE;c:C=*x,y;n:N=*1"}, {"empty", "kept|"}}));
}

// A style exists but has no fields, so the command stops with an alert before opening its dialog;
// the script therefore holds no dialog input.
TEST_F(RecordsCommand, AddNeedsAStyleWithFields) {
    styles({{"empty", "|"}});
    records({"Add"});
    EXPECT_EQ(alerts(), (texts{"A Record style with at least 1 Field must exist\nin order to add Records to an object."}));
    EXPECT_EQ(drawing_styles(), (style_list{{"empty", "|"}}));
}

// Both objects carry door, but only the first carries room. Field f differs between them and is
// not touched in the dialog, so each keeps its own number, while g is set to b on both and room is
// taken off the first.
TEST_F(RecordsCommand, ModifyChangesAndRemovesRecords) {
    styles({{"door", "|f:N=;g:C=a,b"}, {"room", "|r:C="}});
    db::ObjId a = add_line({0, 0, 0}, {10, 0, 0});
    db::ObjId b = add_line({0, 5, 0}, {10, 5, 0});
    set_ade(a, {"#_NRV|door|f=10", "_NRV|door|g=a", "_NRV|room|r=1"});
    set_ade(b, {"#_NRV|door|f=12", "_NRV|door|g=a"});
    const std::string text = records({"Modify", "5,0", "5,5", "", "[record_mod]", "list2=1", "pop1=1", "list1=1",
                                      "!button1", "!accept"});
    EXPECT_EQ(ade_texts(a), (texts{"#_NRV|door|f=10", "_NRV|door|g=b"}));
    EXPECT_EQ(ade_texts(b), (texts{"#_NRV|door|f=12", "_NRV|door|g=b"}));
    // The message gives 2 although three records are touched, the removed one included.
    EXPECT_NE(text.find("2 Records were modified."), std::string::npos) << text;
}

}  // namespace
}  // namespace rec_test
