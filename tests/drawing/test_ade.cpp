/*
 * Checks how field texts in an entity's extended data become nested lists and go back into result
 * buffers. Reading gathers the program's own fields under their record style and the others under
 * "ADE"; writing goes through the groups in turn, so fields may change their order. The fixture's
 * tests cover the round trip, the parsing of one text, edited and new values, the length limit,
 * the flat list, and finally a real entity in the drawing. Lists are held by owning pointers, and
 * the groups must outlive the buffers they were read from.
 */
#include "drawing/ade.h"
#include "drawing/entmake.h"
#include "drawing_fixture.h"

#include "core/owned.h"
#include "core/settings.h"

#include <string>
#include <vector>

using planx::settings;

namespace {

using texts = std::vector<std::string>;

// Puts the fields between the data of two other applications, "OTHER" before and "LATER" after,
// each with a string of its own. A reader that took strings from outside the ADE part would show
// "not a field" among its results. The caller owns the list.
resbuf* ade_data(const texts& fields) {
    resbuf* head = ads_buildlist(-3, 1001, "OTHER", 1000, "not a field", 1001, "ADE", 1002, "{", 0);
    // The walk ends on the opening brace, where the fields are hung on.
    resbuf* tail = head;
    while (tail->rbnext) tail = tail->rbnext;
    // The right-hand assignment runs first: the new node is linked, then tail moves onto it. This
    // holds because each call builds a single node. With no fields the closing brace follows the
    // opening one directly.
    for (const auto& f : fields) tail = tail->rbnext = ads_buildlist(1000, f.c_str(), 0);
    tail->rbnext = ads_buildlist(1002, "}", 1001, "LATER", 1000, "not a field either", 0);
    return head;
}

// The groups as "group: name=value(#) ..." lines.
std::string show_groups(const nlist* groups) {
    std::string out;
    for (const nlist* g = groups; g; g = g->NEXT) {
        out += std::string(g->STR1) + ":";
        // The "#" marks a numeric field, and INT1 carries that flag. A blank stands before each
        // name, so the name " spaced " shows up after two.
        for (const nlist* f = g->NESTED; f; f = f->NEXT)
            out += std::string(" ") + f->STR1 + "=" + f->STR2 + (f->INT1 ? "#" : "");
        out += ";";
    }
    return out;
}

// Writes the groups and returns the strings alone, after checking that the list starts with -3 and
// an application name. Both nodes are expected even when there are no groups, as in the "no
// fields" row.
texts written(const nlist* groups) {
    rb_ptr out;
    ade_write_groups(groups, slot_of(out));
    texts t;
    EXPECT_EQ(out->restype, -3);
    EXPECT_EQ(out->rbnext->restype, 1001);
    for (resbuf* rb = out.get(); rb; rb = rb->rbnext)
        if (rb->restype == 1000) t.emplace_back(rb->resval.rstring);
    return t;
}

class Ade : public DrawingTest {};

TEST_F(Ade, ReadAndWriteBack) {
    // Each row gives the texts read, the groups they form and the texts written from them. In the
    // first row NOTE stands between two door_rec fields; it is grouped under ADE and so comes out
    // last. In the second, Door_Rec and door_rec are one group, which keeps the spelling met
    // first.
    struct Case {
        const char* what;
        texts in;
        const char* groups;
        texts out;
    } cases[] = {
        {"own and other fields",
         {"#_NRV|door_rec|COST=12", "NOTE=abc", "_NRV|door_rec|MAKER=x"},
         "door_rec: COST=12# MAKER=x;ADE: NOTE=abc;",
         {"#_NRV|door_rec|COST=12", "_NRV|door_rec|MAKER=x", "NOTE=abc"}},
        {"style names without regard to case",
         {"_NRV|Door_Rec|A=1", "_NRV|door_rec|B=2"},
         "Door_Rec: A=1 B=2;",
         {"_NRV|Door_Rec|A=1", "_NRV|Door_Rec|B=2"}},
        {"another application's separators are its own",
         {"URL=http://x?a=b", "#N=5|6", "PATH=C:\\TMP\\=X"},
         "ADE: URL=http://x?a=b N=5|6# PATH=C:\\TMP\\=X;",
         {"URL=http://x?a=b", "#N=5|6", "PATH=C:\\TMP\\=X"}},
        {"another application's field without a value",
         {"FLAG", " spaced = kept "},
         "ADE: FLAG=  spaced = kept ;",
         {"FLAG", " spaced = kept "}},
        {"escaped separators in own fields",
         {"_NRV|r|F=a\\|b\\=c", "_NRV|r|G\\=H=back\\\\slash"},
         "r: F=a|b=c G=H=back\\slash;",
         {"_NRV|r|F=a\\|b\\=c", "_NRV|r|G\\=H=back\\\\slash"}},
        {"the same name twice in a group",
         {"_NRV|r|A=1", "_NRV|r|A=2"},
         "r: A=1 A=2;",
         {"_NRV|r|A=1", "_NRV|r|A=2"}},
        {"no fields", {}, "", {}},
    };
    for (const auto& c : cases) {
        const rb_ptr xd{ade_data(c.in)};
        nlist_ptr groups;
        ade_read_groups(xd.get(), slot_of(groups));
        EXPECT_EQ(show_groups(groups.get()), c.groups) << c.what;
        EXPECT_EQ(written(groups.get()), c.out) << c.what;
    }
}

// Field texts taken apart, with and without escapes: the kind, the record style, name and value.
TEST_F(Ade, FieldTextsTakenApart) {
    // The style ends at the first bar without a backslash and the name at the first such equals
    // sign: "_NRV|a|b|c=d" gives a, "b|c" and d. An own field is complete only when a bar follows
    // its style. Other applications' texts are split at the first equals sign alone, so "#N=5|6"
    // keeps its bar.
    struct Case {
        const char* text;
        bool numeric, own, complete;
        const char *style, *name, *value;
    } cases[] = {
        {"#_NRV|door|cost=100", true, true, true, "door", "cost", "100"},
        {"_NRV|door|hardware=SET 1", false, true, true, "door", "hardware", "SET 1"},
        {"_NRV|r|a=b=c", false, true, true, "r", "a", "b=c"},
        {"_NRV|r|flag", false, true, true, "r", "flag", ""},
        {"_NRV|r|", false, true, true, "r", "", ""},
        {"_NRV|a|b|c=d", false, true, true, "a", "b|c", "d"},
        {"_NRV|door", false, true, false, "door", "", ""},
        {"_NRV", false, true, false, "", "", ""},
        {"_NRVX|a|b=c", false, true, true, "a", "b", "c"},
        {"#_NRV|s\\|t|n\\=m=v\\\\", true, true, true, "s|t", "n=m", "v\\"},
        {"_NRV|a\\|b", false, true, false, "a|b", "", ""},
        {"_NRV|r|n=a\\", false, true, true, "r", "n", "a\\"},
        {"supplier=acme", false, false, true, "", "supplier", "acme"},
        {"#N=5|6", true, false, true, "", "N", "5|6"},
        {"FLAG", false, false, true, "", "FLAG", ""},
    };
    // One object serves all rows, so a parse must reset each member: "supplier=acme" comes after a
    // row with style "r" and must leave the style empty.
    ade_field f;
    for (const auto& c : cases) {
        ade_field_parse(c.text, f);
        EXPECT_EQ(f.numeric, c.numeric) << c.text;
        EXPECT_EQ(f.own, c.own) << c.text;
        EXPECT_EQ(f.complete, c.complete) << c.text;
        EXPECT_EQ(f.style, c.style) << c.text;
        EXPECT_EQ(f.name, c.name) << c.text;
        EXPECT_EQ(f.value, c.value) << c.text;
    }
}

TEST_F(Ade, ChangedValuesAreWrittenWithTheirSeparatorsEscaped) {
    nlist_ptr groups;
    // The buffer list is a temporary freed at the end of this statement, so the groups need their
    // own copies of the strings.
    ade_read_groups(rb_ptr(ade_data({"_NRV|door_rec|COST=12", "NOTE=abc", "FLAG"})).get(), slot_of(groups));
    nlist_set_str(&groups->NESTED->STR2, "1|2=3");
    nlist* other = groups->NEXT;
    nlist_set_str(&other->NESTED->STR2, "new");
    other->NESTED->NEXT->INT1 = 1;  // now numeric: no longer as read
    texts out = written(groups.get());
    // FLAG was read without an equals sign and would go back that way; once changed it is written
    // in full, as "#FLAG=".
    EXPECT_EQ(out, (texts{"_NRV|door_rec|COST=1\\|2\\=3", "NOTE=new", "#FLAG="}));

    // And they read back as they were set.
    const rb_ptr again{ade_data(out)};
    nlist_ptr back;
    ade_read_groups(again.get(), slot_of(back));
    EXPECT_EQ(back->NESTED->STR2, std::string("1|2=3"));

    // A new field of the program's own.
    const nlist_ptr g{nlist_new("rec", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr)};
    nlist_insert(&g->NESTED, nlist_new("AREA", "12.5", nullptr, 1, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    EXPECT_EQ(written(g.get()), texts{"#_NRV|rec|AREA=12.5"});
}

TEST_F(Ade, LongTextsStopAtTheHostLimit) {
    const nlist_ptr g{nlist_new("r", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr)};
    // The limit counts the whole text: "_NRV|r|F=" takes 9 of the 255 characters and leaves 246 of
    // these 300.
    std::string value(300, 'v');
    nlist_insert(&g->NESTED, nlist_new("F", value.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    texts out = written(g.get());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 255u);
}

TEST_F(Ade, FlatFields) {
    // The flat list drops the styles: COST from b is a repeat of COST from a, and the first value,
    // 12, stays. The field without a second bar and the one without a name are left out.
    const rb_ptr xd{ade_data({"#_NRV|a|COST=12", "_NRV|b|COST=99", "NOTE=n", "_NRV|broken", "=nameless", "#X=1"})};
    for (int v : {0, 1}) {
        settings().verbose = v;
        dt::reset();
        nlist_ptr fields;
        ade_read_fields(xd.get(), slot_of(fields));
        std::string all;
        // INT2 is put straight after the value, so "NOTE=n-1" means the value n with INT2 at -1.
        for (nlist* f = fields.get(); f; f = f->NEXT)
            all += std::string(f->STR1) + "=" + f->STR2 + (f->INT1 ? "#" : "") + std::to_string(f->INT2) + ";";
        EXPECT_EQ(all, "COST=12#-1;NOTE=n-1;X=1#-1;");
        EXPECT_EQ(dt::printed(), v ? "\nWARNING: Multiple values found for tag \"COST\"." : "");
    }
}

TEST_F(Ade, EntityData) {
    // The host takes extended data only under a registered application name, so this comes before
    // the line is made.
    ASSERT_EQ(ads_regapp("ADE"), RTNORM);
    ent_line l;
    ent_init_line(l);
    l.end[X] = 1;
    const rb_ptr made{ads_buildlist(1001, "ADE", 1002, "{", 1000, "NOTE=a=b", 1002, "}", 0)};
    // The line only borrows the list; made still owns it and has to live until the entity is made.
    l.xdata = made.get();
    ASSERT_EQ(entmake_line(l, ENT_MAKE, COORD_WCS), 1);
    ads_name e;
    ASSERT_EQ(ads_entlast(e), RTNORM);
    rb_ptr entity, xd;
    ASSERT_EQ(ade_entget(e, slot_of(entity), slot_of(xd)), 1);
    ASSERT_NE(xd, nullptr);
    EXPECT_EQ(xd->restype, -3);
    for (resbuf* rb = entity.get(); rb; rb = rb->rbnext) EXPECT_NE(rb->restype, -3);
    nlist_ptr groups;
    ade_read_groups(xd.get(), slot_of(groups));
    xd.reset();
    // Change a value and hand the whole back to the modifier.
    nlist_set_str(&groups->NESTED->STR2, "c");
    // A raw pointer on purpose: the list is joined to the entity's chain below, whose owner then
    // frees both. A second owner would free it twice.
    resbuf* fresh = nullptr;
    ade_write_groups(groups.get(), &fresh);
    groups.reset();
    resbuf* tail = entity.get();
    while (tail->rbnext) tail = tail->rbnext;
    tail->rbnext = fresh;
    ASSERT_EQ(entmod_list(entity.get(), 0, nullptr), 1);
    entity.reset();
    ASSERT_EQ(ade_entget(e, slot_of(entity), slot_of(xd)), 1);
    ade_read_groups(xd.get(), slot_of(groups));
    EXPECT_EQ(show_groups(groups.get()), "ADE: NOTE=c;");
    entity.reset();
    xd.reset();

    ent_line bare;
    ent_init_line(bare);
    bare.end[Y] = 1;
    ASSERT_EQ(entmake_line(bare, ENT_MAKE, COORD_WCS), 1);
    ASSERT_EQ(ads_entlast(e), RTNORM);
    ASSERT_EQ(ade_entget(e, slot_of(entity), slot_of(xd)), 1);
    EXPECT_EQ(xd, nullptr);
}

}  // namespace
