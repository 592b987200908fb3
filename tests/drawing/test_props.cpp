// Component property lists in their two stored forms: "PROPS" lines and extended-data groups.
#include "core/dfl.h"
#include "core/owned.h"
#include "drawing/props.h"
#include "drawing_fixture.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

using ::testing::ElementsAre;

// Gives each test a fresh list of two components. owned holds the list and frees it; list is a
// plain pointer to its head for handing to the calls, and is valid only as long as owned keeps
// that list.
struct Props : DrawingTest {
    nlist_ptr owned;
    nlist* list = nullptr;
    void SetUp() override {
        DrawingTest::SetUp();
        owned.reset(builtin());
        list = owned.get();
    }
    void TearDown() override {
        // The list is released before the base fixture takes the drawing down.
        owned.reset();
        DrawingTest::TearDown();
    }
    // The two door components of the examples.
    static nlist* builtin() {
        nlist* l = nullptr;
        const ads_real m1[3] = {1, 0, 2}, m2[3] = {0, 3, 0};
        // Inserting by STR1 in ascending order puts Frame at the head, which the tests rely on
        // when they change list->STR1 directly. The number 6034 is the id kept in REAL, and the
        // three marks go to POINT.
        nlist_insert(&l, props_node_new("Frame", 1, "Doors", "A-DOOR-FRAM", 3, "DASHED", "WOOD", 6034, m1), NLIST_STR1_UP);
        nlist_insert(&l, props_node_new("Glass", 0, "Doors", "A-GLAZ", 4, "CONTINUOUS", "GLASS", 6035, m2),
                     NLIST_STR1_UP);
        return l;
    }
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // Reads a written line back as a style reader does.
    void merge_line(const std::string& line, nlist* into) {
        std::string key, value;
        split_key_value(line, key, value);
        // Starts as all null, so a line with fewer fields leaves no stray pointers. The strings
        // are released again after the merge.
        char* f[props_fields] = {};
        split_fields(value, f, props_fields, ',', 0);
        props_merge(f, into);
        fields_free(f, props_fields);
    }
};

// The marks aren't part of a line, so a reader has to merge into a list that already has them.
TEST_F(Props, Lines) {
    std::ostringstream out;
    props_write(out, list);
    EXPECT_THAT(lines(out.str()), ElementsAre("PROPS               : Frame,1,Doors,A-DOOR-FRAM,3,DASHED,WOOD,6034",
                                              "PROPS               : Glass,0,Doors,A-GLAZ,4,CONTINUOUS,GLASS,6035"));
}

TEST_F(Props, MergeALine) {
    // The last field, the id, decides which component is changed; the name doesn't, so Frame can
    // be renamed to Jamb. A line whose id is unknown or lacking leaves the component as it was.
    struct Case {
        const char* line;
        const char* name;
        int mode, color;
        const char* layer;
    };
    const Case cases[] = {
        {"PROPS: Jamb,2,Doors,L1,5,DOT,NONE,6034", "Jamb", 2, 5, "L1"},
        {"PROPS: Jamb,2,Doors,L1,5,DOT,NONE,6034.0", "Jamb", 2, 5, "L1"},  // a zero fraction
        {"PROPS: Jamb,2,Doors,L1,5,DOT,NONE,6099", "Frame", 1, 3, "A-DOOR-FRAM"},  // no such id
        {"PROPS: Jamb,2", "Frame", 1, 3, "A-DOOR-FRAM"},  // no id: matches nothing
        {"PROPS: Jamb,2,,,,,,6034", "Jamb", 2, 0, ""},  // short fields become empty and 0
    };
    for (const auto& c : cases) {
        // Built anew for each row, because a merge changes the list in place.
        const nlist_ptr owned_l{builtin()};
        nlist* l = owned_l.get();
        merge_line(c.line, l);
        nlist* n = nlist_find_real(l, 6034);
        ASSERT_NE(n, nullptr);
        EXPECT_STREQ(n->STR1, c.name) << c.line;
        EXPECT_EQ(n->INT1, c.mode) << c.line;
        EXPECT_EQ(n->INT2, c.color) << c.line;
        EXPECT_STREQ(n->STR3, c.layer) << c.line;
        EXPECT_EQ(n->POINT[2], 2.0) << "marks never change";
    }
}

TEST_F(Props, NamesWithCommasSurviveTheLine) {
    nlist_set_str(&list->STR1, "Frame, outer");
    nlist_set_str(&list->STR3, "A,B");
    std::ostringstream out;
    props_write(out, list);
    const nlist_ptr back{builtin()};
    // A comma taken as a separator would push the id out of its place and the merge would find no
    // component, so the new name arriving also proves that the fields stayed aligned.
    for (const auto& l : lines(out.str())) merge_line(l, back.get());
    EXPECT_STREQ(back->STR1, "Frame, outer");
    EXPECT_STREQ(back->STR3, "A,B");
    EXPECT_EQ(back->REAL, 6034);
}

TEST_F(Props, ExtendedDataRoundTrip) {
    rb_ptr owned_chain;
    props_to_xdata(slot_of(owned_chain), 12010, list);
    resbuf* chain = owned_chain.get();
    std::vector<int> types;
    for (resbuf* rb = chain; rb; rb = rb->rbnext) types.push_back(rb->restype);
    // The item types of one component: name, mode, two strings, colour, two strings, the marks as
    // a point, and the id last. Around the components stand the tag, an opening brace and a
    // closing brace.
    const std::vector<int> one = {1000, 1070, 1000, 1000, 1070, 1000, 1000, 1010, 1070};
    std::vector<int> want = {1070, 1002};
    for (int i = 0; i < 2; ++i) want.insert(want.end(), one.begin(), one.end());
    want.push_back(1002);
    EXPECT_EQ(types, want);

    // Built-in names come back whatever the stored names say.
    nlist_ptr fresh{builtin()};
    nlist_set_str(&fresh->STR3, "OTHER");
    // Steps over the tag and the opening brace to the name of the first component.
    resbuf* stored = chain->rbnext->rbnext;
    // The chain owns its strings, so the old one is freed and the new one comes from the same
    // heap.
    free(stored->resval.rstring);
    stored->resval.rstring = strdup("Rahmen");
    // Merge 1 matches by id: the component keeps the name Frame, while its layer OTHER is replaced
    // by the stored one.
    props_from_xdata(chain, 12010, slot_of(fresh), 1);
    ASSERT_EQ(nlist_count(fresh.get()), 2);
    nlist* f = nlist_find_real(fresh.get(), 6034);
    EXPECT_STREQ(f->STR1, "Frame");
    EXPECT_STREQ(f->STR2, "Doors");
    EXPECT_STREQ(f->STR3, "A-DOOR-FRAM");
    EXPECT_EQ(f->INT1, 1);
    EXPECT_EQ(f->INT2, 3);
    EXPECT_STREQ(f->STR4, "DASHED");
    EXPECT_STREQ(f->STR5, "WOOD");
    EXPECT_EQ(f->POINT[0], 1.0);
    EXPECT_EQ(f->POINT[2], 2.0);
    fresh.reset();

    // Merge 0 adds by the stored names, the first of a name winning.
    nlist_ptr walls;
    // The list starts empty, so the components are made from the stored data and sorted by the
    // stored names, which puts Rahmen after Glass.
    props_from_xdata(chain, 12010, slot_of(walls), 0);
    std::vector<std::string> names;
    for (nlist* n = walls.get(); n; n = n->NEXT) names.push_back(n->STR1);
    EXPECT_THAT(names, ElementsAre("Glass", "Rahmen"));
}

TEST_F(Props, ShortGroupsKeepTheCompleteComponents) {
    rb_ptr chain;
    props_to_xdata(slot_of(chain), -1, list);
    EXPECT_EQ(chain->restype, 1002) << "no tag item";

    chain.reset();
    props_to_xdata(slot_of(chain), 12010, list);
    // Drop the last component's id item.
    resbuf* rb = chain.get();
    // Counts to the item in front of the id. The tag and brace are 2 items, the first component
    // has 9 and the second 8 before its id, so the id is at index 19 and the walk stops at index
    // 18.
    int n = 0;
    while (rb->rbnext && ++n < 2 + 9 + 8) rb = rb->rbnext;
    rb_ptr id{rb->rbnext};
    rb->rbnext = id->rbnext;
    // Cut before the release, since freeing a chain follows its links and would take the closing
    // brace as well.
    id->rbnext = nullptr;
    id.reset();
    nlist_ptr got;
    props_from_xdata(chain.get(), 12010, slot_of(got), 0);
    // Glass lacks its id and is dropped whole, while Frame, complete before it, is kept.
    ASSERT_EQ(nlist_count(got.get()), 1);
    EXPECT_STREQ(got->STR1, "Frame");
    got.reset();
    props_from_xdata(chain.get(), 12999, slot_of(got), 0);
    EXPECT_EQ(got, nullptr) << "absent tag";
}

}  // namespace
