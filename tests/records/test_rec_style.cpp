// Record styles in their two stored forms: the extended data of a mesh vertex and the REC file.
// Every form reads back as it was written; values that would read as something else are escaped;
// a file's bad lines are refused one by one and the rest kept.
#include "core/owned.h"
#include "rec_session.h"

#include "drawing/xitems.h"
#include "records/rec_style_ops.h"

namespace rec_test {
namespace {

using RecordStyle = RecSession;

// Styles given in name order, as the decoder keeps them.
const char* const styles[] = {
    "|",
    "Cost data|cost:N=*100,250",
    "Door schedule data|cost:N=*0;exterior:B=TRUE,*FALSE;fire_rating:C=*NONE,20 MIN,45 MIN;number:C=",
    "every kind|a_bool:B=*TRUE,FALSE;b_char:C=x,y,*z;c_num:N=1.5,-2,*1e+20",
    // Texts that would read as a default marker or as its escape.
    "escapes|bang:C=!x,*!y,\\!z,\\\\,\\x,plain\\,!",
    "|a_field_name_of_sixty_characters_which_is_longer_than_allowed:C=v",
    "blanks kept|room name:C=  two  words  ,x",
};

TEST_F(RecordStyle, ExtendedDataReadsBackAsWritten) {
    for (const char* s : styles) {
        from_summary(tool, s);
        rb_ptr xdata;
        rec_style_to_xdata(tool, "name", slot_of(xdata));
        record_tool back;
        rec_style_from_xdata(back, xdata.get());
        EXPECT_EQ(summary(back), s);
    }
}

TEST_F(RecordStyle, FileReadsBackAsWritten) {
    for (const char* s : styles) {
        // Blanks at the ends of a value do not survive the line format; inside they do.
        if (std::string(s).find("  two") != std::string::npos) continue;
        from_summary(tool, s);
        const std::string path = rec_file("style.rec", "");
        ASSERT_EQ(rec_style_write_file(tool, path.c_str()), 1);
        record_tool back;
        ASSERT_EQ(rec_style_read_file(back, path.c_str()), 1);
        EXPECT_EQ(summary(back), s);
    }
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(out(), "") << "no warning";
}

TEST_F(RecordStyle, FileHasTheDataFileForm) {
    from_summary(tool, "Cost data|cost:N=*100,250");
    const std::string path = rec_file("cost.rec", "");
    ASSERT_EQ(rec_style_write_file(tool, path.c_str()), 1);
    const std::string text = read_file(path);
    const std::string body = "DESCRIPTION         : Cost data\n"
                             "TAG                 : cost,1\n"
                             "VAL                 : !100\n"
                             "VAL                 : 250\n";
    ASSERT_GE(text.size(), body.size());
    EXPECT_EQ(text.substr(text.size() - body.size()), body);
    EXPECT_EQ(count(text.substr(0, text.size() - body.size()), "##"), 3);
}

// Decoding data as other writers leave it: fields in any order, unknown type codes, several
// defaults, a field cut short.
TEST_F(RecordStyle, DecodesStoredData) {
    struct field_items {
        const char* name;  // null: the name item is missing
        int type;
        std::vector<const char*> values;
    };
    struct row {
        const char* what;
        std::vector<field_items> fields;
        const char* expected;
        const char* first_default;  // default_value of the first field
    } rows[] = {
        {"sorted by name", {{"zeta", 0, {"a"}}, {"Alpha", 1, {"!3"}}, {"mid", 2, {"TRUE", "!FALSE"}}},
         "d|Alpha:N=*3;mid:B=TRUE,*FALSE;zeta:C=a", "3"},
        {"type 7 is a character field", {{"f", 7, {"x"}}}, "d|f:C=x", ""},
        {"the last default counts", {{"f", 0, {"!a", "b", "!c"}}}, "d|f:C=*a,b,*c", "c"},
        {"a field without a name ends the decoding", {{"f", 1, {"1"}}, {nullptr, 0, {"x"}}, {"g", 0, {}}},
         "d|f:N=1", ""},
        {"no fields", {}, "d|", ""},
    };
    for (const row& r : rows) {
        xgroup_builder items;
        items.add(safe_newrb(-3));
        items.add(xitem_text(1001, "_NRV_PLANX"));
        items.add(xitem_int(10001));
        items.add(xitem_text(1000, "s"));
        items.add(xitem_int(12001));
        items.add(xitem_text(1000, "d"));
        items.add(xitem_int(17700));
        items.add(xitem_text(1002, "{"));
        for (const field_items& f : r.fields) {
            items.add(xitem_text(1002, "{"));
            if (f.name) items.add(xitem_text(1000, f.name));
            items.add(xitem_int(f.type));
            for (const char* v : f.values) items.add(xitem_text(1000, v));
            items.add(xitem_text(1002, "}"));
        }
        items.add(xitem_text(1002, "}"));
        rec_style_from_xdata(tool, items.head.get());
        EXPECT_EQ(summary(tool), r.expected) << r.what;
        if (!tool.fields.empty()) {
            EXPECT_EQ(tool.fields[0].default_value, r.first_default) << r.what;
            EXPECT_EQ(tool.field, 0) << r.what;
        } else {
            EXPECT_EQ(tool.field, -1) << r.what;
        }
    }
}

TEST_F(RecordStyle, StandardHasNothing) {
    from_summary(tool, "something|f:C=x");
    rec_style_reset(tool);
    rb_ptr xdata;
    rec_style_to_xdata(tool, "standard", slot_of(xdata));
    rec_style_from_xdata(tool, xdata.get());
    EXPECT_EQ(summary(tool), "|");
    EXPECT_EQ(tool.field, -1);
}

// Each bad line of a file is refused with one warning; what the other lines say is kept.
TEST_F(RecordStyle, FileLinesRefusedOneByOne) {
    struct row {
        const char* what;
        std::string body;
        const char* expected;
        int warnings;
        const char* warning;  // a text the transcript holds
    } rows[] = {
        {"VAL before any TAG", "VAL : x\nVAL : y\nTAG : f,0\nVAL : z\n", "|f:C=z", 2, "VAL tag found without TAG!"},
        {"unknown key", "COLOR : red\nTAG : f,0\n", "|f:C=", 1, "Invalid tag \"COLOR\""},
        {"type outside 0 to 2 is character", "TAG : f,7\nVAL : a\n", "|f:C=a", 0, ""},
        {"type that is no number", "TAG : f,x\nVAL : a\nTAG : g,1\n", "|g:N=", 2, "Invalid value \"f,x\" for TAG"},
        {"TAG without a name", "TAG : ,1\nTAG : g,0\n", "|g:C=", 1, "Invalid value \",1\" for TAG"},
        {"numeric value that is no number", "TAG : n,1\nVAL : 12\nVAL : twelve\nVAL : !3.5\n", "|n:N=12,*3.5", 1,
         "Invalid value \"twelve\" for VAL"},
        {"boolean keeps TRUE and FALSE", "TAG : b,2\nVAL : maybe\nVAL : !true\n", "|b:B=*TRUE,FALSE", 1,
         "Invalid value \"maybe\" for VAL"},
        {"boolean without values", "TAG : b,2\n", "|b:B=TRUE,*FALSE", 0, ""},
        {"description too long", std::string("DESCRIPTION : ").append(255, 'd').append("\nTAG : f,0\n"), "|f:C=", 1,
         "for DESCRIPTION"},
        {"value too long", std::string("TAG : f,0\nVAL : ").append(256, 'v').append("\nVAL : ok\n"), "|f:C=ok", 1,
         "for VAL"},
        {"a field named twice", "TAG : f,0\nVAL : a\nTAG : f,1\nVAL : 2\n", "|f:N=2", 0, ""},
        {"blanks in names kept, at the ends dropped", "TAG :  room name , 1 \nVAL : 3\n", "|room name:N=3", 0, ""},
        {"a NUL in a name", std::string("TAG : a\0b,0\nTAG : g,0\n", 22), "|g:C=", 1, "for TAG"},
        {"comments and blank lines", "# note\n\nTAG : f,0\n   \n", "|f:C=", 0, ""},
    };
    for (const row& r : rows) {
        clear_output();
        const std::string path = rec_file("bad.rec", r.body);
        ASSERT_EQ(rec_style_read_file(tool, path.c_str()), 1) << r.what;
        EXPECT_EQ(summary(tool), r.expected) << r.what;
        const std::string text = out();
        EXPECT_EQ(count(text, "\n"), r.warnings) << r.what << ": " << text;
        EXPECT_NE(text.find(r.warning), std::string::npos) << r.what << ": " << text;
    }
}

TEST_F(RecordStyle, MissingFiles) {
    EXPECT_EQ(rec_style_read_file(tool, (style_dir / "none.rec").string().c_str()), 0);
    EXPECT_NE(out().find("(read)"), std::string::npos);
    from_summary(tool, "d|f:C=x");
    EXPECT_EQ(rec_style_write_file(tool, (style_dir / "no" / "such.rec").string().c_str()), 0);
    EXPECT_NE(out().find("(write)"), std::string::npos);
}

// Values that begin with "!" read back as themselves from a file, while old files' "!" still
// marks the default.
TEST_F(RecordStyle, DefaultMarkerAndEscapes) {
    struct row {
        const char* stored;
        const char* text;
        bool is_default;
    } rows[] = {
        {"!100", "100", true},  {"100", "100", false},   {"\\!100", "!100", false}, {"!\\!100", "!100", true},
        {"\\\\!", "\\!", false}, {"\\x", "\\x", false},  {"\\", "\\", false},      {"!", "", true},
        {"", "", false},
    };
    for (const row& r : rows) {
        record_value v = rec_value_decode(r.stored);
        EXPECT_EQ(v.text, r.text) << r.stored;
        EXPECT_EQ(v.is_default, r.is_default) << r.stored;
        EXPECT_EQ(rec_value_encode(v), r.stored) << r.stored;
    }
}

}  // namespace
}  // namespace rec_test
