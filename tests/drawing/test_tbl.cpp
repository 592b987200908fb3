/*
 * Checks the reading of symbol tables by adding entries to the fixture's drawing and comparing the
 * records that come back. One reader serves both lookups by name and walks: a null name takes the
 * next entry, and the first flag starts the walk over, so the walk's position is state shared
 * between calls. Records are plain structures, but the extended data and linetype dashes hanging
 * from them are chains that the tests take into owning pointers. The block test depends on order,
 * as the header, the contents and the end have to be made in turn.
 */
#include "core/owned.h"
#include "drawing/entmake.h"
#include "drawing/tbl.h"
#include "drawing_fixture.h"

#include <cstring>
#include <string>

namespace {

using S = std::int16_t;

class Tables : public DrawingTest {};

TEST_F(Tables, LayerStates) {
    // A negative colour number means the layer is off, so -3 reads back as colour 3 with off set.
    // The last argument holds the state bits, 1 for frozen and 4 for locked, and 5 for both.
    add_layer("ARCH", -3, 0);
    add_layer("FROZEN", 2, 1);
    add_layer("LOCKED", 4, 4);
    add_layer("BOTH", 5, 5);
    tbl_layer r;
    // The lookup ignores case, and the record gets the name as the table spells it.
    ASSERT_EQ(tbl_read_layer("arch", r, 0, nullptr), 1);
    EXPECT_STREQ(r.name, "ARCH");
    EXPECT_EQ(r.color, 3);
    EXPECT_EQ(r.off, 1);
    EXPECT_EQ(r.frozen, 0);
    EXPECT_STREQ(r.ltype, "CONTINUOUS");
    EXPECT_STREQ(r.type, "LAYER");
    EXPECT_STRNE(r.handle, "0");
    EXPECT_FALSE(ads_name_nil(r.ename));
    ASSERT_EQ(tbl_read_layer("BOTH", r, 0, nullptr), 1);
    EXPECT_EQ(r.frozen, 1);
    EXPECT_EQ(r.locked, 1);
    EXPECT_EQ(r.off, 0);
    EXPECT_EQ(tbl_read_layer("NONE", r, 0, nullptr), 0);
    EXPECT_STREQ(r.name, "BOTH");  // left as it was
    EXPECT_EQ(dt::printed(), "");

    EXPECT_EQ(layer_is_locked("LOCKED"), 1);
    EXPECT_EQ(layer_is_locked("FROZEN"), 0);
    EXPECT_EQ(layer_is_frozen("FROZEN"), 1);
    EXPECT_EQ(layer_is_frozen("NONE"), 0);
    nlist_ptr locked;
    tbl_locked_layers(slot_of(locked));
    std::string names;
    for (nlist* n = locked.get(); n; n = n->NEXT) names += std::string(n->STR1) + ";";
    EXPECT_EQ(names, "BOTH;LOCKED;");  // the reverse of the table's order
    nlist_ptr frozen;
    tbl_frozen_layers(slot_of(frozen));
    // FROZEN and BOTH: a layer that is frozen and locked appears in both lists.
    EXPECT_EQ(nlist_count(frozen.get()), 2);
}

TEST_F(Tables, WalksAndNames) {
    add_layer("ARCH");
    add_layer("WALLS");
    tbl_layer r;
    std::string walked;
    // Only the first call may pass 1; passing it each time would return layer 0 for ever. The walk
    // ends when the reader returns 0.
    for (int first = 1; tbl_read_layer(nullptr, r, first, nullptr); first = 0) walked += std::string(r.name) + ";";
    EXPECT_EQ(walked, "0;ARCH;WALLS;");
    // A read by name with first set lets the walk go on after it.
    ASSERT_EQ(tbl_read_layer("ARCH", r, 1, nullptr), 1);
    ASSERT_EQ(tbl_read_layer(nullptr, r, 0, nullptr), 1);
    EXPECT_STREQ(r.name, "WALLS");

    tbl_view v;
    EXPECT_EQ(tbl_read_view(nullptr, v, 1, nullptr), 0);  // an empty table

    nlist_ptr found;
    EXPECT_EQ(tbl_match_names("LAYER", "a*", slot_of(found)), 1);  // the pattern is upper-cased
    ASSERT_EQ(nlist_count(found.get()), 1);
    EXPECT_STREQ(found->STR1, "ARCH");
    found.reset();
    EXPECT_EQ(tbl_match_names("LAYER", "*", slot_of(found)), 1);
    EXPECT_EQ(nlist_count(found.get()), 3);
    found.reset();
    EXPECT_EQ(tbl_match_names("LAYER", "Z*", slot_of(found)), 0);
    EXPECT_EQ(found, nullptr);
    // Without a list to fill, the call only tells whether anything matches.
    EXPECT_EQ(tbl_match_names("LAYER", "W*", nullptr), 1);
    EXPECT_EQ(tbl_exists("LAYER", "walls"), 1);
    EXPECT_EQ(tbl_exists("LAYER", "roof"), 0);
    EXPECT_EQ(tbl_exists("LTYPE", "CONTINUOUS"), 1);
}

TEST_F(Tables, DefaultsOfMissingGroups) {
    // Of the dimension values only group 40 is given, so 48.0 is the one that comes from the
    // entry. The other numbers checked are defaults the reader fills in for absent groups.
    const rb_ptr list{ads_buildlist(RTDXF0, "DIMSTYLE", 2, "ARCH", 70, 0, 40, 48.0, 0)};
    ASSERT_EQ(ads_entmake(list.get()), RTNORM);
    tbl_dimstyle d;
    ASSERT_EQ(tbl_read_dimstyle("ARCH", d, 0, nullptr), 1);
    EXPECT_EQ(d.r40[0], 48.0);
    EXPECT_EQ(d.r40[1], 0.18);
    EXPECT_EQ(d.r40[2], 0.0625);
    EXPECT_EQ(d.r140[3], 25.4);
    EXPECT_EQ(d.r140[7], 0.09);
    EXPECT_EQ(d.s71[2], 1);
    EXPECT_EQ(d.s71[3], 1);
    EXPECT_EQ(d.s170[1], 2);
    EXPECT_STRNE(d.handle, "0");  // from group 105

    tbl_style st;
    ASSERT_EQ(tbl_read_style("STANDARD", st, 0, nullptr), 1);
    EXPECT_STREQ(st.name, "STANDARD");
    tbl_vport vp;
    // The init calls fill a record with defaults without touching the drawing, so these checks
    // need no entry in the table.
    tbl_init_vport(vp);
    EXPECT_EQ(vp.lens, 50.0);
    tbl_ucs u;
    tbl_init_ucs(u);
    EXPECT_EQ(u.xaxis[X], 1.0);
    EXPECT_EQ(u.yaxis[Y], 1.0);
    tbl_view v;
    tbl_init_view(v);
    EXPECT_EQ(v.lens, 50.0);
    EXPECT_EQ(v.direction[Z], 1.0);
    tbl_ltype lt;
    tbl_init_ltype(lt);
    EXPECT_EQ(lt.alignment, 65);
    EXPECT_STREQ(lt.name, "CONTINUOUS");
}

TEST_F(Tables, LinetypeDashesOnlyWhenAsked) {
    add_entry("LTYPE", "DASHED",
              {{70, S{0}}, {3, std::string("__ __")}, {72, S{65}}, {73, S{2}}, {40, 0.75}, {49, 0.5}, {49, -0.25}});
    tbl_ltype lt;
    // The fourth argument asks for the dashes. Without it the count and the pattern length are
    // still read, and the chain pointer is null.
    ASSERT_EQ(tbl_read_ltype("DASHED", lt, 0, 0, nullptr), 1);
    EXPECT_EQ(lt.dashes, nullptr);
    EXPECT_EQ(lt.dash_count, 2);
    EXPECT_EQ(lt.length, 0.75);
    ASSERT_EQ(tbl_read_ltype("DASHED", lt, 0, 1, nullptr), 1);
    // The chain now belongs to the caller. It holds just the values of the 49 groups in their
    // stored order, with the gap negative.
    const rb_ptr dashes{lt.dashes};
    ASSERT_NE(lt.dashes, nullptr);
    EXPECT_EQ(lt.dashes->resval.rreal, 0.5);
    ASSERT_NE(lt.dashes->rbnext, nullptr);
    EXPECT_EQ(lt.dashes->rbnext->resval.rreal, -0.25);
    EXPECT_EQ(lt.dashes->rbnext->rbnext, nullptr);
}

TEST_F(Tables, ExtendedDataOfEntries) {
    ASSERT_EQ(ads_regapp("_NRV_PLANX"), RTNORM);
    ASSERT_EQ(ads_regapp("OTHER"), RTNORM);
    auto& e = add_entry("LAYER", "TAGGED", {{70, S{0}}, {62, S{7}}, {6, std::string("CONTINUOUS")}});
    e.xdata().push_back({"_NRV_PLANX", {{1070, S{12000}}}});
    e.xdata().push_back({"OTHER", {{1000, std::string("o")}}});
    tbl_layer r;
    // The last argument selects the applications: a star takes all, the empty string gives the
    // data of _NRV_PLANX, and null asks for none.
    ASSERT_EQ(tbl_read_layer("TAGGED", r, 0, "*"), 1);
    rb_ptr xdata{r.xdata};
    int apps = 0;
    // Each application's data begins with a 1001 item holding its name, so counting these counts
    // the applications.
    for (resbuf* rb = r.xdata; rb; rb = rb->rbnext) apps += rb->restype == 1001;
    EXPECT_EQ(apps, 2);
    // Released before the next read, which puts a new chain into r.xdata; the old pointer must not
    // be used after this.
    xdata.reset();
    ASSERT_EQ(tbl_read_layer("TAGGED", r, 0, ""), 1);
    xdata.reset(r.xdata);
    ASSERT_NE(r.xdata, nullptr);
    EXPECT_STREQ(r.xdata->resval.rstring, "_NRV_PLANX");
    xdata.reset();
    ASSERT_EQ(tbl_read_layer("TAGGED", r, 0, nullptr), 1);
    EXPECT_EQ(r.xdata, nullptr);

    const rb_ptr list{tbl_entry_xdata("LAYER", "TAGGED", "OTHER")};
    ASSERT_NE(list, nullptr);
    bool other = false;
    for (resbuf* rb = list.get(); rb; rb = rb->rbnext)
        other |= rb->restype == 1001 && !std::strcmp(rb->resval.rstring, "OTHER");
    EXPECT_TRUE(other);
    EXPECT_EQ(tbl_entry_xdata("LAYER", "NONE", nullptr), nullptr);

    // Clears the error number and the printed text, so that the message checked below comes from
    // this call alone.
    planx::host::set_errno(0);
    dt::reset();
    // An entry list without group 2 has no name to look up, so the call fails and says so.
    rb_ptr nameless{ads_buildlist(RTDXF0, "LAYER", 70, 0, 0)};
    EXPECT_EQ(tbl_entry_with_xdata(slot_of(nameless), "LAYER", nullptr), 0);
    EXPECT_EQ(dt::printed(), "\nU_ERROR: Could not access ACAD dbase, ent_assoc(2).");
}

TEST_F(Tables, BlockFlags) {
    tbl_block b;
    tbl_init_block(b);
    // The name is only a stem: the host completes it when the block is ended, and entmake_endblk
    // hands back the full name, which the later calls have to use.
    ent_set_text(b.name, "*U");
    b.flags = BLK_ANONYMOUS;
    ASSERT_EQ(entmake_block(b, ENT_MAKE, COORD_WCS), 1);
    ent_point p;
    ent_init_point(p);
    ASSERT_EQ(entmake_point(p, ENT_MAKE, COORD_WCS), 1);
    char name[32] = "";
    ASSERT_EQ(entmake_endblk(name, sizeof name), 1);
    EXPECT_EQ(std::strncmp(name, "*U", 2), 0);
    EXPECT_GT(std::strlen(name), 2u);
    // Set to 9 so that a zero afterwards shows the call wrote it.
    int xref = 9, dep = 9, anon = 9;
    ASSERT_EQ(blk_flags(name, &xref, &dep, &anon), 1);
    EXPECT_EQ(xref, 0);
    EXPECT_EQ(dep, 0);
    // A flag that is set comes back as its bit value, not as 1.
    EXPECT_EQ(anon, BLK_ANONYMOUS);
    EXPECT_EQ(blk_flags("NOPE", &xref, nullptr, nullptr), 0);
    // Filled beforehand to show that for a block that is no external reference the path is emptied
    // as well as 0 returned.
    char path[256] = "junk";
    EXPECT_EQ(blk_xref_path(name, path, sizeof path), 0);
    EXPECT_STREQ(path, "");

    add_entry("BLOCK", "XR", {{70, S{BLK_XREF}}, {1, std::string("C:\\DWG\\XR.DWG")}, {10, planx::db::Point3{0, 0, 0}}});
    ASSERT_EQ(tbl_exists("BLOCK", "XR"), 1);
    EXPECT_EQ(blk_xref_path("XR", path, sizeof path), 1);
    EXPECT_STREQ(path, "C:\\DWG\\XR.DWG");
    ASSERT_EQ(blk_flags("XR", &xref, &dep, &anon), 1);
    EXPECT_EQ(xref, BLK_XREF);
    tbl_block back;
    ASSERT_EQ(tbl_read_block(name, back, 0, nullptr), 1);
    // The point made between header and end gives the block a first entity.
    EXPECT_FALSE(ads_name_nil(back.first));
    // Masked, because other bits may be set in the flags read back.
    EXPECT_EQ(back.flags & BLK_ANONYMOUS, BLK_ANONYMOUS);
}

}  // namespace
