// Generated-block lists: both stored forms, the older form's derived values, indexing from the
// drawing's inserts, rewriting them into the mesh, condensing equal blocks and moving inserts.
#include "core/settings.h"
#include "style_fixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <iterator>

using planx::settings;

namespace {

using namespace style_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Follows a style's block list from extended data to the drawing and back. A test picks a kind
// with use(), adds styles to rec, places inserts with generated() or insert(), runs one operation,
// and then compares the block names left in the lists or referenced by the inserts. Lists are
// compared in order, because reading and condensing both have a defined order. Settings such as
// spy and fuzzreal_tol are set before the operation they affect.
const ads_point old_pt = {10, 36, 2}, pt123 = {1, 2, 3}, pt120 = {1, 2, 0};

class StyleBlocks : public StyleTest {
protected:
    // Copies the names in list order, so comparisons against it check the order as well as the
    // content.
    static std::vector<std::string> block_list_names(const style_block_list& list) {
        std::vector<std::string> out;
        for (const style_block& n : list) out.push_back(n.name);
        return out;
    }
    // Extended data holding one group under a tag, as another program version left it.
    static resbuf* with_group(int tag, resbuf* inner) {
        // The items are wrapped before they go under the tag, so the tag holds one complete group;
        // a null inner gives an empty group. The caller owns the returned chain.
        resbuf* xdata = nullptr;
        xdata_wrap_group(&inner);
        xtag_put(&xdata, tag, inner, nullptr);
        return xdata;
    }
};

struct put_row {
    int code;
    bool extra;  // the kind keeps the extra real
};

TEST_F(StyleBlocks, BothFormsRoundTripForEachBlockKind) {
    for (const put_row row : {put_row{STYLE_WINDOW, false}, put_row{STYLE_DOOR, true}, put_row{STYLE_STAIR, false},
                              put_row{STYLE_CASING, true}}) {
        use(row.code);
        SCOPED_TRACE(rec.kind.display_name);
        style_block_list blocks;
        ads_point p1 = {30, 80, 2.5}, p2 = {36, 84, 3};
        double x1 = 4.25, x2 = 0.0;
        // The extra real is given for all four kinds here, so the check further down shows that
        // window and stair do not return it.
        blocks.push_back(block_node("*U3", p1, 1, 7, 0.75, &x1));
        // For door and casing the extra real is 0.0 and not absent.
        blocks.push_back(block_node("*U9", p2, 2, 8, 1.5, row.extra ? &x2 : nullptr));
        rb_ptr xdata;
        xtag_set_string(slot_of(xdata), STYLE_TAG_NAME, "oak", nullptr);
        style_put_blocks(slot_of(xdata), &blocks);
        // Writing again replaces the values instead of adding to them.
        style_put_blocks(slot_of(xdata), &blocks);

        style_block_list back = style_get_blocks(xdata.get(), rec.kind);
        // Reading puts each entry at the front, so the list comes back reversed: *U3 was added
        // first and is now second.
        ASSERT_THAT(block_list_names(back), ElementsAre("*U9", "*U3"));
        const style_block& b = *std::next(back.begin());
        EXPECT_EQ(b.height, 30);
        EXPECT_EQ(b.width, 80);
        EXPECT_EQ(b.spring, 2.5);
        EXPECT_EQ(b.mode, 1);
        EXPECT_EQ(b.variant, 7);
        EXPECT_EQ(b.frame, 0.75);
        if (row.extra) {
            ASSERT_TRUE(b.extra.has_value());
            EXPECT_EQ(*b.extra, 4.25);
        } else {
            EXPECT_FALSE(b.extra.has_value());
        }
    }
}

// The index finds and drops rows by block name as the host compares names (case-insensitive,
// the first of equal names), and hands its rows on whole.
TEST_F(StyleBlocks, IndexRowsByName) {
    // "*u2" and "*U2" count as the same name, so finding or erasing either one hits the earlier
    // row. After one erase, "*U2" is still there.
    style_block_list list;
    for (const char* n : {"*U1", "*u2", "*U2", "*U3"}) list.push_back(block_node(n, pt123, 1, 0, 0.0, nullptr));
    ASSERT_NE(list.find("*U2"), nullptr);
    EXPECT_EQ(list.find("*U2")->name, "*u2");
    EXPECT_EQ(list.find("*U9"), nullptr);
    EXPECT_TRUE(list.erase_name("*u2"));
    EXPECT_THAT(block_list_names(list), ElementsAre("*U1", "*U2", "*U3"));
    EXPECT_FALSE(list.erase_name("*U9"));
    const style_block* last = list.find("*U3");
    // Erasing by pointer goes by the row itself, not by its name. The pointer must not be used
    // after this.
    EXPECT_TRUE(list.erase(last));
    const style_block stranger = block_node("*U1", pt123, 1, 0, 0.0, nullptr);
    EXPECT_FALSE(list.erase(&stranger)) << "a row of no list, though its name is there";
    // take() leaves the source empty and usable, and append() adds the taken rows behind those
    // already there, so *U7 stays first.
    style_block_list taken = list.take();
    EXPECT_TRUE(list.empty());
    list.push_back(block_node("*U7", pt123, 1, 0, 0.0, nullptr));
    list.append(std::move(taken));
    EXPECT_THAT(block_list_names(list), ElementsAre("*U7", "*U1", "*U2"));
}

TEST_F(StyleBlocks, EmptyListIsStoredAsEmptyGroups) {
    rb_ptr xdata;
    xtag_set_string(slot_of(xdata), STYLE_TAG_NAME, "oak", nullptr);
    // A null list is still written: both tags get an opening and a closing brace with nothing
    // between them.
    style_put_blocks(slot_of(xdata), nullptr);
    for (int tag : {STYLE_TAG_BLOCKS_OLD, STYLE_TAG_BLOCKS}) {
        resbuf* t = xtag_find(xdata.get(), tag, nullptr);
        ASSERT_NE(t, nullptr) << tag;
        ASSERT_TRUE(xcur_is_open(t->rbnext));
        EXPECT_TRUE(xcur_is_close(t->rbnext->rbnext));
    }
    EXPECT_TRUE(style_get_blocks(xdata.get(), rec.kind).empty());
}

// The older form keeps x, y and the second integer in z; the rest follows from y.
TEST_F(StyleBlocks, OlderFormDerivesTheMissingValues) {
    for (int kind : {STYLE_WINDOW, STYLE_DOOR, STYLE_STAIR, STYLE_CASING}) {
        use(kind);
        // The point (10,36,2) gives height 10, width 36 and variant 2. The spring is derived as 36
        // times the cosine of 30 degrees, 31.1769, and the extra real as half of 36, 18. All four
        // kinds get the extra real here, even those that do not keep it in the newer form.
        resbuf* inner = ads_buildlist(1000, "*U4", 1010, old_pt, 1070, 5, 1040, 1.5, 0);
        const rb_ptr xdata{with_group(STYLE_TAG_BLOCKS_OLD, inner)};
        const style_block_list list = style_get_blocks(xdata.get(), rec.kind);
        ASSERT_FALSE(list.empty()) << kind;
        EXPECT_EQ(list.size(), 1u);
        const style_block* back = &list.front();
        EXPECT_EQ(back->name, "*U4");
        EXPECT_EQ(back->height, 10);
        EXPECT_EQ(back->width, 36);
        EXPECT_NEAR(back->spring, 31.1769, 1e-4);
        EXPECT_EQ(back->mode, 5);
        EXPECT_EQ(back->variant, 2);
        EXPECT_EQ(back->frame, 1.5);
        ASSERT_TRUE(back->extra.has_value());
        EXPECT_EQ(*back->extra, 18.0);
    }
}

// The second integer of the older form is a real in a damaged drawing too: it is truncated and
// held to the range of a 1070 item, never converted out of range.
TEST_F(StyleBlocks, OlderFormIntegerIsTruncatedAndHeld) {
    // Truncation goes toward zero, so -2.7 becomes -2 and not -3. Values beyond the 16-bit range
    // stop at its ends and NaN becomes 0, because converting such doubles straight to an integer
    // is undefined in C++.
    const struct {
        double z;
        int int2;
    } rows[] = {{2.9, 2}, {-2.7, -2}, {1e12, 32767}, {-1e12, -32768}, {std::nan(""), 0}};
    for (const auto& row : rows) {
        const ads_point p = {10, 36, row.z};
        const rb_ptr xdata{
            with_group(STYLE_TAG_BLOCKS_OLD, ads_buildlist(1000, "*U4", 1010, p, 1070, 5, 1040, 1.5, 0))};
        const style_block_list back = style_get_blocks(xdata.get(), rec.kind);
        ASSERT_FALSE(back.empty()) << row.z;
        EXPECT_EQ(back.front().variant, row.int2) << row.z;
    }
}

struct read_row {
    const char* what;
    int tag;
    std::vector<std::string> expected;
};

TEST_F(StyleBlocks, ReadingStopsAtTheFirstBadEntry) {
    // A complete entry has six values between its braces: name, point, integer, real, integer,
    // real.
    auto good = [](const char* name) {
        return ads_buildlist(1002, "{", 1000, name, 1010, pt123, 1070, 1, 1040, 1.0, 1070, 2, 1040,
                             0.5, 1002, "}", 0);
    };
    // The group form: a good entry, one missing its last real (closed, so skipped), a good one.
    resbuf* groups = good("*U1");
    rb_last(groups)->rbnext =
        ads_buildlist(1002, "{", 1000, "*U2", 1010, pt123, 1070, 1, 1040, 1.0, 1070, 2, 1002, "}", 0);
    // The entry for *U2 closes where its second real should be, so it alone is passed over. *U1
    // and *U3 are read, and front insertion lists them as *U3, *U1.
    rb_last(groups)->rbnext = good("*U3");
    resbuf* bad_group = with_group(STYLE_TAG_BLOCKS, groups);
    // An inner group that is not closed after its six values.
    resbuf* unclosed_items = ads_buildlist(1002, "{", 1000, "*U5", 1010, pt123, 1070, 1, 1040, 1.0,
                                           1070, 2, 1040, 0.5, 1000, "extra", 1002, "}", 0);
    // The entry for *U5 has its six values and is kept, but a text stands where its closing brace
    // should be. Reading stops there and never reaches *U6.
    rb_last(unclosed_items)->rbnext = good("*U6");
    resbuf* unclosed = with_group(STYLE_TAG_BLOCKS, unclosed_items);
    // The flat form: a run missing its real ends the reading.
    resbuf* flat_items = ads_buildlist(1000, "*U7", 1010, pt120, 1070, 1, 1040, 1.0, 1000, "*U8", 1010,
                                       pt120, 1070, 1, 1000, "*U9", 0);
    // A flat run is name, point, integer, real. *U7 is complete; *U8 is followed by the next name
    // instead of its real, so reading ends with *U7 alone.
    resbuf* flat = with_group(STYLE_TAG_BLOCKS_OLD, flat_items);
    // With both tags the group form alone is read, even when it is empty.
    resbuf* both = with_group(STYLE_TAG_BLOCKS, nullptr);
    xtag_put(&both, STYLE_TAG_BLOCKS_OLD, ads_buildlist(1002, "{", 1000, "*U10", 1010, pt120, 1070, 1,
                                                        1040, 1.0, 1002, "}", 0),
             nullptr);
    struct {
        const char* what;
        resbuf* xdata;
        std::vector<std::string> expected;
    } rows[] = {
        {"short entry skipped", bad_group, {"*U3", "*U1"}},
        {"unclosed entry", unclosed, {"*U5"}},
        {"short run", flat, {"*U7"}},
        {"group form wins", both, {}},
    };
    for (auto& row : rows) {
        // The owner frees the row's chain at the end of each pass, whether or not the comparison
        // holds.
        const rb_ptr owner{row.xdata};
        EXPECT_EQ(block_list_names(style_get_blocks(row.xdata, rec.kind)), row.expected) << row.what;
    }
}

TEST_F(StyleBlocks, KindsWithoutBlocksReadNone) {
    style_block_list blocks;
    ads_point p = {1, 2, 3};
    blocks.push_back(block_node("*U1", p, 1, 2, 3.0, nullptr));
    rb_ptr xdata;
    // The data is written with blocks in it, so the empty results below come from the kind asked
    // for and not from missing data.
    style_put_blocks(slot_of(xdata), &blocks);
    for (int kind : {STYLE_WALL, STYLE_RECORD}) {
        use(kind);
        EXPECT_TRUE(style_get_blocks(xdata.get(), rec.kind).empty());
    }
}

TEST_F(StyleBlocks, AttachFindsTheStyleByName) {
    style_entry* oak = add_style("oak", "Oak", 30.0);
    ads_point p = {1, 2, 3};
    double x = 0.5;
    oak->blocks.push_back(block_node("*U1", p, 1, 2, 3.0, &x));
    // An empty chain counts as success and stays empty.
    resbuf* none = nullptr;
    EXPECT_EQ(style_attach_blocks(rec.styles, &none, nullptr), 1);
    EXPECT_EQ(none, nullptr);

    rb_ptr data;
    // The name matches "oak" without regard to case, and the style's list is then written into
    // this chain.
    xtag_set_string(slot_of(data), STYLE_TAG_NAME, "OAK", nullptr);
    EXPECT_EQ(style_attach_blocks(rec.styles, slot_of(data), nullptr), 1);
    EXPECT_THAT(block_list_names(style_get_blocks(data.get(), rec.kind)), ElementsAre("*U1"));

    rb_ptr unknown;
    // An unknown style returns 0 and leaves the chain without a block tag.
    xtag_set_string(slot_of(unknown), STYLE_TAG_NAME, "pine", nullptr);
    EXPECT_EQ(style_attach_blocks(rec.styles, slot_of(unknown), nullptr), 0);
    EXPECT_EQ(xtag_find(unknown.get(), STYLE_TAG_BLOCKS, nullptr), nullptr);
    rb_ptr nameless;
    // Data with no name tag cannot be matched to a style, so it also returns 0, but prints a
    // message.
    xtag_set_string(slot_of(nameless), STYLE_TAG_DESCRIPTION, "x", nullptr);
    EXPECT_EQ(style_attach_blocks(rec.styles, slot_of(nameless), nullptr), 0);
    EXPECT_THAT(out(), HasSubstr("10001"));
}

// Each block is indexed once, from its first insert of the kind; other kinds and gone styles
// are left out.
TEST_F(StyleBlocks, IndexFromInserts) {
    add_style("oak", "Oak", 30.0);
    add_style("pine", "Pine", 28.0);
    std::string shared = anon_block(), single = anon_block(), orphan = anon_block(), window = anon_block();
    // Three inserts share one block, so a row added per insert would list it three times.
    for (double x : {0.0, 10.0, 20.0}) generated(shared, "DOOR", "oak", 30, 80, {x, 0, 0});
    // The style is spelled "PINE" here and "pine" in the list, and the block must still be filed
    // under it.
    generated(single, "DOOR", "PINE", 28, 84);
    generated(orphan, "DOOR", "gone", 28, 84);
    // This insert names an existing style but belongs to the window kind, while the record is set
    // to doors, so it must not show up under oak.
    generated(window, "WINDOW", "oak", 48, 36);
    settings().spy = 1;
    style_index_blocks(rec);
    const style_entry* oak = rec.styles.find("oak");
    ASSERT_THAT(block_list_names(oak->blocks), ElementsAre(shared));
    EXPECT_EQ(oak->blocks.front().height, 30);
    EXPECT_EQ(oak->blocks.front().spring, 110);
    ASSERT_TRUE(oak->blocks.front().extra.has_value());
    EXPECT_EQ(*oak->blocks.front().extra, 40);
    EXPECT_THAT(block_list_names(rec.styles.find("pine")->blocks), ElementsAre(single));
    EXPECT_THAT(out(), HasSubstr("\nU_ERROR: Could not locate style for a Ublock!"));
    EXPECT_THAT(out(), HasSubstr("\nSPY: Indexing block \"" + shared + "\" ..."));
    EXPECT_EQ(SS_count, 0);

    // Indexing again starts from empty lists.
    style_index_blocks(rec);
    // If the old rows were kept, the second pass would leave oak with two rows for the same block.
    EXPECT_EQ(rec.styles.find("oak")->blocks.size(), 1u);
}

TEST_F(StyleBlocks, IndexWithoutInsertsEmptiesTheLists) {
    style_entry* oak = add_style("oak", "Oak", 30.0);
    ads_point p = {1, 2, 3};
    // No insert in the drawing uses this block, so the row is stale and indexing must remove it
    // even though it finds nothing to add.
    oak->blocks.push_back(block_node("*U1", p, 1, 2, 3.0, nullptr));
    settings().spy = 1;
    style_index_blocks(rec);
    EXPECT_TRUE(oak->blocks.empty());
    EXPECT_THAT(out(), HasSubstr("\nSPY: No Door blocks to index ..."));
}

// A load that had to search rebuilds the lists from the inserts and writes them into the mesh.
TEST_F(StyleBlocks, SearchedLoadRewritesTheMeshLists) {
    add_style("oak", "Oak", 30.0);
    save_and_forget();
    std::string block = anon_block();
    // The insert is made after the styles were saved, so the stored mesh does not list this block
    // yet.
    generated(block, "DOOR", "oak", 30, 80);
    // With no remembered mesh, the load has to search the drawing, and that path triggers the
    // rebuilding.
    style_mesh_refs_clear();
    ASSERT_EQ(style_load(rec), 1);
    EXPECT_THAT(out(), HasSubstr("\nResolving Door block references ..."));
    EXPECT_THAT(block_list_names(rec.styles.find("oak")->blocks), ElementsAre(block));

    // Read through the remembered mesh, without indexing.
    rec.styles.clear();
    // Without this, the message of the first load would still be in the text and the check below
    // would fail.
    clear_out();
    ASSERT_EQ(style_load(rec), 1);
    EXPECT_THAT(out(), Not(HasSubstr("Resolving")));
    // This load did no indexing, so the block can only have come from the list that the first load
    // wrote into the mesh.
    EXPECT_THAT(block_list_names(rec.styles.find("oak")->blocks), ElementsAre(block));
}

TEST_F(StyleBlocks, UpdateWithoutMeshAlerts) {
    // No styles were saved, so there is no mesh to update. The call still returns 1, and the
    // failure shows only as an alert.
    EXPECT_EQ(style_update_block_lists(rec), 1);
    EXPECT_THAT(alerts(), ElementsAre("Could not update style Ublock list."));
}

class Condense : public StyleBlocks {
protected:
    // Two blocks of one style with their inserts; sizes and extra real as given.
    style_entry* style_with(const char* name, int changed, ads_point p1, ads_point p2, int i2a, int i2b, double xa,
                      double xb, std::string& a, std::string& b) {
        style_entry* s = add_style(name, name, 30.0);
        s->changed = changed;
        a = anon_block();
        b = anon_block();
        // The inserts take the object kind of the record in use, so use() must be called before
        // this helper for kinds other than door.
        generated(a, rec.kind.object_kind.c_str(), name, p1[0], p1[1]);
        generated(b, rec.kind.object_kind.c_str(), name, p2[0], p2[1]);
        // The rows are filled in directly and not by indexing, so a test can choose the variant
        // and extra real freely. block_node copies the extra value, so passing the address of a
        // parameter is enough.
        s->blocks.push_back(block_node(a.c_str(), p1, 1, i2a, 0.0, &xa));
        s->blocks.push_back(block_node(b.c_str(), p2, 1, i2b, 0.0, &xb));
        return s;
    }
    std::vector<std::string> insert_blocks() {
        std::vector<std::string> out;
        ads_name ss;
        const rb_ptr filter{ads_buildlist(RTDXF0, "INSERT", 0)};
        // "_X" searches the whole drawing. When nothing matches, no set is made and the result
        // stays empty.
        if (ads_ssget("_X", nullptr, nullptr, filter.get(), ss) == RTNORM) {
            int32_t n = 0;
            ads_sslength(ss, &n);
            for (int32_t i = 0; i < n; ++i) {
                ads_name e;
                ads_ssname(ss, i, e);
                out.push_back(block_of(id_of(e)));
            }
            ads_ssfree(ss);
        }
        return out;
    }
};

TEST_F(Condense, EqualDoorBlocksOfAChangedStyleBecomeOne) {
    settings().fuzzreal_tol = 1e-6;
    // Heights and springs differ by 1e-7 and the extra reals by 5e-7, all within the tolerance of
    // 1e-6, so the blocks count as equal. The later one, b, is kept and the insert of a moves to
    // it.
    ads_point p1 = {30, 80, 110}, p2 = {30 + 1e-7, 80, 110 - 1e-7};
    std::string a, b;
    style_entry* s = style_with("oak", 1, p1, p2, 2, 2, 4.0, 4.0 + 5e-7, a, b);
    style_condense_blocks(rec);
    EXPECT_THAT(block_list_names(s->blocks), ElementsAre(b));
    EXPECT_THAT(insert_blocks(), ElementsAre(b, b));
}

// Describes one departure from the equal pair. The first block has variant 2 and extra real 4.0;
// i2b and xb are the second block's values, and dx is added to its height.
struct apart_row {
    const char* what;
    int kind;
    int changed;
    int i2b;
    double xb;
    double dx;
};

TEST_F(Condense, BlocksThatStayApart) {
    settings().fuzzreal_tol = 1e-6;
    // Each row breaks one condition for merging. The size difference of 1e-3 is a thousand times
    // the tolerance. The window and stair rows hold equal values, so there only the unchanged
    // style or the kind keeps the blocks apart.
    const apart_row rows[] = {
        {"door INT2 differs", STYLE_DOOR, 1, 3, 4.0, 0},
        {"door extra real differs", STYLE_DOOR, 1, 2, 4.1, 0},
        {"door size differs", STYLE_DOOR, 1, 2, 4.0, 1e-3},
        {"window style not changed", STYLE_WINDOW, 0, 2, 4.0, 0},
        {"stairs never condense", STYLE_STAIR, 1, 2, 4.0, 0},
    };
    for (const apart_row& row : rows) {
        use(row.kind);
        // Each row starts with no styles, so "oak" names only the style made for that row.
        rec.styles.clear();
        ads_point p1 = {30, 80, 110}, p2 = {30 + row.dx, 80, 110};
        std::string a, b;
        style_entry* s = style_with("oak", row.changed, p1, p2, 2, row.i2b, 4.0, row.xb, a, b);
        style_condense_blocks(rec);
        EXPECT_EQ(s->blocks.size(), 2u) << row.what;
    }
}

// Windows compare the three sizes only.
TEST_F(Condense, WindowsIgnoreTheOtherValues) {
    use(STYLE_WINDOW);
    ads_point p = {48, 36, 84};
    std::string a, b;
    // The variants 2 and 5 and the extra reals 1.0 and 9.0 differ, while the three sizes are the
    // same.
    style_entry* s = style_with("wide", 1, p, p, 2, 5, 1.0, 9.0, a, b);
    std::string other;
    // The row asked about is itself in the list and must not be reported as its own match; the
    // answer is b.
    EXPECT_EQ(style_find_equal_block(STYLE_WINDOW, s->blocks, s->blocks.front(), other), 1);
    EXPECT_EQ(other, b);
    // The same rows give no match when compared as stairs, because the kind decides and not the
    // values.
    EXPECT_EQ(style_find_equal_block(STYLE_STAIR, s->blocks, s->blocks.front(), other), 0);
}

// Three equal blocks: the last in the list survives and every insert moves onto it.
TEST_F(Condense, LastOfEqualBlocksSurvives) {
    ads_point p = {30, 80, 110};
    std::string a, b;
    style_entry* s = style_with("oak", 1, p, p, 2, 2, 4.0, 4.0, a, b);
    std::string c = anon_block();
    generated(c, "DOOR", "oak", 30, 80);
    double x = 4.0;
    // This row matches the other two in sizes, variant and extra real. The insert of a must end on
    // c, not on b, which is dropped from the list as well.
    s->blocks.push_back(block_node(c.c_str(), p, 1, 2, 0.0, &x));
    style_condense_blocks(rec);
    EXPECT_THAT(block_list_names(s->blocks), ElementsAre(c));
    EXPECT_THAT(insert_blocks(), ElementsAre(c, c, c));
}

TEST_F(StyleBlocks, RedirectMovesEveryInsertAndKeepsItsData) {
    block("OLD", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
    block("NEW", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{0, 1, 0}}}});
    // This insert carries style data, the next one has none, and the third already uses NEW. All
    // three must end on NEW.
    ObjId first = generated("OLD", "DOOR", "oak", 30, 80);
    ObjId second = insert("OLD", {5, 5, 0});
    ObjId other = insert("NEW", {9, 9, 0});
    settings().spy = 1;
    EXPECT_EQ(blk_redirect_inserts("OLD", "NEW"), 1);
    EXPECT_EQ(block_of(first), "NEW");
    EXPECT_EQ(block_of(second), "NEW");
    EXPECT_EQ(block_of(other), "NEW");
    EXPECT_THAT(out(), HasSubstr("\nSPY: Condensing duplicate blocks: (NEW, OLD) --> NEW ..."));
    ads_name e;
    name_of(first, e);
    rb_ptr xdata;
    ASSERT_EQ(xdata_get(e, xtag_default_app, slot_of(xdata)), 1);
    std::string style;
    // The style name is read back to show that changing the block reference did not drop the
    // insert's extended data.
    EXPECT_EQ(xtag_get_string(xdata.get(), TAG_INSERT_STYLE, style, 0), 1);
    EXPECT_EQ(style, "oak");
    // No insert of the block: nothing to do.
    EXPECT_EQ(blk_redirect_inserts("OLD", "NEW"), 1);
    EXPECT_EQ(SS_count, 0);
}

// A name with wildcard characters selects only its own inserts.
TEST_F(StyleBlocks, RedirectTakesTheNameLiterally) {
    // In the host's wildcard patterns a dot matches any single character that is neither letter
    // nor digit. Used as a pattern, "A.B" would also select the inserts of "A-B". "AXB" shows that
    // a letter in that place is not taken either.
    for (const char* name : {"A.B", "A-B", "AXB", "NEW"})
        block(name, {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
    ObjId dot = insert("A.B", {0, 0, 0});
    ObjId dash = insert("A-B", {1, 0, 0});
    ObjId x = insert("AXB", {2, 0, 0});
    // Only the insert of "A.B" may move, so the name has to reach the selection filter with its
    // dot taken literally.
    EXPECT_EQ(blk_redirect_inserts("A.B", "NEW"), 1);
    EXPECT_EQ(block_of(dot), "NEW");
    EXPECT_EQ(block_of(dash), "A-B");
    EXPECT_EQ(block_of(x), "AXB");
}

}  // namespace
