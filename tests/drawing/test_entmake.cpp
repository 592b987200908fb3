// What the builders correct and how they report what the host refuses.
#include "drawing/ent.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing_fixture.h"

#include "core/owned.h"
#include "core/rbuf.h"
#include "core/settings.h"
#include "host/db/db_drawing.h"
#include "host/db/db_group.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

using planx::settings;

namespace {

using S = std::int16_t;

// Fixture for the tests below. A test fills in a record, passes it to a builder, then checks four
// things: the return value, what the builder changed in the caller's record, what the drawing now
// holds, and what was printed or alerted. The static helpers read back from the drawing, so a
// value corrected only on its way to the host can be told apart from one also corrected in the
// record.
class Builders : public DrawingTest {
protected:
    // Extended data are accepted only under a registered application name, so the name used by the
    // chains below is registered before a test body runs.
    void SetUp() override {
        DrawingTest::SetUp();
        ASSERT_EQ(ads_regapp("_NRV_PLANX"), RTNORM);
        add_layer("WALLS");
    }
    // Sets or clears bit 4 of the layer's flags, group 70, directly in the host's table and leaves
    // the other bits alone: flags 1 become 5 when locked and 1 again when unlocked. No command is
    // issued, so a command hook can call this to play the host's part. It returns void because
    // ASSERT_NE needs that.
    static void set_locked(const char* name, bool locked) {
        auto* e = planx::host::drawing().find_entry("LAYER", name);
        ASSERT_NE(e, nullptr);
        int flags = planx::db::group_int(e->groups(), 70);
        planx::db::set_group(planx::host::drawing().edit(e->id)->groups(), {70, S(locked ? (flags | 4) : (flags & ~4))});
    }
    // Returned by value, so a test can spoil a name, a colour or the chain of its own copy without
    // touching another record.
    static ent_line line_record() {
        ent_line l;
        ent_init_line(l);
        l.end[X] = 1;
        return l;
    }
    // Fills e with the name of the newest entity and returns its group list, which the caller
    // owns. The check is an EXPECT because a fatal assertion cannot be used in a function that
    // returns a value.
    static rb_ptr last_list(ads_name e) {
        EXPECT_EQ(ads_entlast(e), RTNORM);
        return rb_ptr(ads_entget(e));
    }
    // The request is a single string item on the stack, which is all ads_entgetx needs to select
    // one application. A name of "*" selects the data of every registered application.
    static rb_ptr last_xlist(const char* app) {
        ads_name e;
        EXPECT_EQ(ads_entlast(e), RTNORM);
        resbuf apps{};
        apps.restype = RTSTR;
        apps.resval.rstring = const_cast<char*>(app);
        return rb_ptr(ads_entgetx(e, &apps));
    }
};

// Checks the colour in the drawing and the colour left in the record separately, because they can
// differ.
TEST_F(Builders, ColourCorrections) {
    // 300 lies above 256, so 7 is both written and put back into the record, with a warning. 65539
    // is cut to its low 16 bits, which gives 3; that is in range, so 3 is written, nothing is
    // printed and the record still says 65539.
    struct Case {
        int color, written, kept;
        bool warned;
    } cases[] = {
        {300, 7, 7, true}, {256, 256, 256, false}, {0, 0, 0, false}, {-5, 7, 7, true},
        {257, 7, 7, true}, {65536 + 3, 3, 65536 + 3, false},  // taken as a 16-bit value
    };
    for (const auto& c : cases) {
        // The printed text is compared as a whole, so the output of the previous row has to be
        // cleared first.
        dt::reset();
        ent_line l = line_record();
        l.h.color = c.color;
        ASSERT_EQ(entmake_line(l, ENT_MAKE, COORD_WCS), 1) << c.color;
        EXPECT_EQ(l.h.color, c.kept) << c.color;
        EXPECT_EQ(dt::printed() == "\nWARNING: Entity color out of range, switching to color 7.", c.warned)
            << c.color << dt::printed();
        ads_name e;
        rb_ptr list = last_list(e);
        resbuf* g = ent_assoc(list.get(), 62);
        // The list leaves out group 62 for an entity coloured by layer, so a missing group counts
        // as 256.
        EXPECT_EQ(g ? g->resval.rint : 256, c.written) << c.color;
    }
}

// Unlike an empty layer name, a replaced linetype is put back into the record. An empty name
// becomes BYLAYER silently. A name the drawing lacks becomes CONTINUOUS with a warning, but
// without that warning when it contains a bar, as in XREF|DASHED.
TEST_F(Builders, LinetypeCorrections) {
    struct Case {
        const char* given;
        const char* kept;
        bool warned;
    } cases[] = {
        {"", "BYLAYER", false},
        {"BYBLOCK", "BYBLOCK", false},
        {"bylayer", "bylayer", false},  // checked like any other name, and found
        {"CONTINUOUS", "CONTINUOUS", false},
        {"DASHED", "CONTINUOUS", true},
        {"XREF|DASHED", "CONTINUOUS", false},
    };
    for (const auto& c : cases) {
        dt::reset();
        ent_line l = line_record();
        ent_set_text(l.h.ltype, c.given);
        ASSERT_EQ(entmake_line(l, ENT_MAKE, COORD_WCS), 1) << c.given;
        EXPECT_STREQ(l.h.ltype, c.kept) << c.given;
        // The expected warning is built from the name in the table, because by now the builder may
        // have overwritten the one in the record.
        std::string warning = std::string("\nWARNING: Could not use linetype \"") + c.given +
                              "\", switching to \"CONTINUOUS\".";
        EXPECT_EQ(dt::printed() == warning, c.warned) << c.given << dt::printed();
    }
}

// The current layer is filled in only in what goes to the host: the entity lands on WALLS while
// the record still holds the empty name.
TEST_F(Builders, EmptyLayerMeansTheCurrentLayer) {
    ASSERT_EQ(planx::host::sv_set_str("clayer", "WALLS"), RTNORM);
    ent_line l = line_record();
    ent_set_text(l.h.layer, "");
    ASSERT_EQ(entmake_line(l, ENT_MAKE, COORD_WCS), 1);
    ads_name e;
    ASSERT_EQ(ads_entlast(e), RTNORM);
    char layer[32];
    ASSERT_EQ(ent_get_layer(e, layer), 1);
    EXPECT_STREQ(layer, "WALLS");
    EXPECT_STREQ(l.h.layer, "");
}

// Only a scale of exactly zero is replaced, by 0.00001, and only in the drawing; the record keeps
// 0.0. The negative z scale passes unchanged, so the correction is not a lower limit.
TEST_F(Builders, ZeroInsertScale) {
    tbl_block b;
    tbl_init_block(b);
    ent_set_text(b.name, "B");
    ASSERT_EQ(entmake_block(b, ENT_MAKE, COORD_WCS), 1);
    ent_line l = line_record();
    ASSERT_EQ(entmake_line(l, ENT_MAKE, COORD_WCS), 1);
    // Closes the definition opened above. The line made in between belongs to block B, and the
    // insert has to wait until the block is complete.
    ASSERT_EQ(entmake_endblk(nullptr, 0), 1);
    ent_insert ins;
    ent_init_insert(ins);
    ent_set_text(ins.block, "B");
    ins.xscale = 0.0;
    ins.yscale = 2.0;
    ins.zscale = -1.0;
    ASSERT_EQ(entmake_insert(ins, ENT_MAKE, COORD_WCS), 1);
    EXPECT_EQ(ins.xscale, 0.0);
    ads_name e;
    ASSERT_EQ(ads_entlast(e), RTNORM);
    ent_insert back;
    ASSERT_EQ(ent_read_insert(e, back, COORD_WCS, nullptr, nullptr), 1);
    EXPECT_EQ(back.xscale, 0.00001);
    EXPECT_EQ(back.yscale, 2.0);
    EXPECT_EQ(back.zscale, -1.0);

    // The same record now names a block that was never defined. The builder returns 0, and the
    // report names both the block and the kind of entity.
    ent_set_text(ins.block, "NOPE");
    EXPECT_EQ(entmake_insert(ins, ENT_MAKE, COORD_WCS), 0);
    EXPECT_NE(dt::printed().find("\nERROR: Blkname = \"NOPE\"\nU_ERROR: Attempting ads_entmake() of \"INSERT\" entity ..."),
              std::string::npos);
}

// The material goes into _NRV_RDX extended data only for new entities of the kinds that carry
// it, with a real material, when the setting allows.
TEST_F(Builders, MaterialExtendedData) {
    // Each row changes one condition against the plain line row. Setting 2 still writes the
    // material for a line but not for a 3dface, and only the exact spelling BYLAYER counts as no
    // material, so "bylayer" is written like a real name.
    struct Case {
        const char* what;
        int kind;
        int materials_setting;
        const char* material;
        int mode;
        bool written;
    } cases[] = {
        {"line", ET_LINE, 1, "BRICK", ENT_MAKE, true},
        {"line, setting 2", ET_LINE, 2, "BRICK", ENT_MAKE, true},
        {"line, setting off", ET_LINE, 0, "BRICK", ENT_MAKE, false},
        {"line, BYLAYER", ET_LINE, 1, "BYLAYER", ENT_MAKE, false},
        {"line, bylayer", ET_LINE, 1, "bylayer", ENT_MAKE, true},  // compared exactly
        {"line, empty", ET_LINE, 1, "", ENT_MAKE, false},
        {"line, modified", ET_LINE, 1, "BRICK", ENT_MODIFY, false},
        {"text", ET_TEXT, 1, "BRICK", ENT_MAKE, false},
        {"point", ET_POINT, 1, "BRICK", ENT_MAKE, false},
        {"3dface, setting 1", ET_3DFACE, 1, "BRICK", ENT_MAKE, true},
        {"3dface, setting 2", ET_3DFACE, 2, "BRICK", ENT_MAKE, false},
        {"circle", ET_CIRCLE, 1, "GLASS", ENT_MAKE, true},
    };
    for (const auto& c : cases) {
        // The setting is shared state, not part of the record, so every row sets it before
        // building.
        settings().materials = c.materials_setting;
        ent_any a;
        a.type = c.kind;
        // The type has to be known first: the code selects which of the record kinds behind a.rec
        // is initialised.
        ent_init_code(c.kind, a.rec);
        if (c.kind == ET_LINE) a.store.line.end[X] = 1;
        if (c.kind == ET_3DFACE) a.store.face.p2[X] = a.store.face.p3[Y] = 1;
        if (c.kind == ET_TEXT) ent_set_text(a.store.text.value, "t");
        // Three items: the application name, a number and a text. The count at the end of the loop
        // relies on this.
        ent_any_set_xdata(a, ads_buildlist(1001, "_NRV_PLANX", 1070, 12000, 1000, "OWN", 0));
        // A modification needs an entity that exists, so one is made first and its name is copied
        // into the header, where the builder looks for its target.
        if (c.mode == ENT_MODIFY) {
            ASSERT_EQ(entmake_any(a, ENT_MAKE, COORD_WCS), 1);
            ads_name e;
            ASSERT_EQ(ads_entlast(e), RTNORM);
            ads_name_set(e, a.header()->ename);
        }
        // Set only after the preparatory make above. Otherwise that make would already write the
        // material, and the modified row could not show that a modification adds none.
        ent_set_text(a.header()->material, c.material);
        ASSERT_EQ(entmake_any(a, c.mode, COORD_WCS), 1) << c.what;
        rb_ptr list = last_xlist("*");
        ASSERT_NE(list.get(), nullptr);
        resbuf* rdx = nullptr;
        resbuf* own = nullptr;
        // Each 1001 item starts the data of one application, so finding both names shows that the
        // material was added beside the record's own data and did not replace them.
        for (resbuf* rb = list.get(); rb; rb = rb->rbnext)
            if (rb->restype == 1001) {
                if (std::strcmp(rb->resval.rstring, "_NRV_RDX") == 0) rdx = rb;
                if (std::strcmp(rb->resval.rstring, "_NRV_PLANX") == 0) own = rb;
            }
        EXPECT_NE(own, nullptr) << c.what;
        EXPECT_EQ(rdx != nullptr, c.written) << c.what;
        if (rdx) {
            // The material section is read in order: the 1001 name, a 1070 item holding 29000,
            // then the material as text.
            ASSERT_NE(rdx->rbnext, nullptr);
            EXPECT_EQ(rdx->rbnext->restype, 1070);
            EXPECT_EQ(rdx->rbnext->resval.rint, 29000);
            ASSERT_NE(rdx->rbnext->rbnext, nullptr);
            EXPECT_STREQ(rdx->rbnext->rbnext->resval.rstring, c.material);
        }
        // The record's own chain is left as it was.
        int items = 0;
        // Had the builder linked its three material items into this chain, the count would be 6.
        for (resbuf* rb = ent_any_xdata(a); rb; rb = rb->rbnext) ++items;
        EXPECT_EQ(items, 3) << c.what;
        list.reset();
        ent_any_free(a);
    }
}

// A 1005 item whose entity has been erased is stored as "0", while one whose entity is alive is
// stored unchanged.
TEST_F(Builders, StaleHandlesBecomeZero) {
    ent_line other = line_record();
    ASSERT_EQ(entmake_line(other, ENT_MAKE, COORD_WCS), 1);
    ads_name oe;
    ASSERT_EQ(ads_entlast(oe), RTNORM);
    ent_line alive = line_record();
    ASSERT_EQ(entmake_line(alive, ENT_MAKE, COORD_WCS), 1);
    ads_name ae;
    ASSERT_EQ(ads_entlast(ae), RTNORM);
    std::string gone, kept;
    ASSERT_EQ(ent_handle(oe, gone), 1);
    ASSERT_EQ(ent_handle(ae, kept), 1);
    ASSERT_EQ(ads_entdel(oe), RTNORM);

    ent_line l = line_record();
    // The numbers in front of the handles keep the two links apart. The erased one comes first, so
    // the expected result is "0;" followed by the live handle.
    const rb_ptr l_xdata(ads_buildlist(1001, "_NRV_PLANX", 1070, 13000, 1005, gone.c_str(), 1070, 13001, 1005, kept.c_str(), 0));
    l.xdata = l_xdata.get();  // lent to the record
    ASSERT_EQ(entmake_line(l, ENT_MAKE, COORD_WCS), 1);
    EXPECT_STREQ(l.xdata->rbnext->rbnext->resval.rstring, gone.c_str());  // the record keeps its handle
    rb_ptr list = last_xlist("_NRV_PLANX");
    std::string handles;
    for (resbuf* rb = list.get(); rb; rb = rb->rbnext)
        if (rb->restype == 1005) handles += std::string(rb->resval.rstring) + ";";
    EXPECT_EQ(handles, "0;" + kept + ";");

    // Raw lists get the same treatment.
    rb_ptr raw(ads_buildlist(RTDXF0, "POINT", 10, l.start, -3, 1001, "_NRV_PLANX", 1005, gone.c_str(), 0));
    EXPECT_EQ(entmake_list(raw.get()), 1);
    // This walks the caller's list, not the drawing: in a raw list the stale handle is overwritten
    // in place, whereas a record's chain is left untouched.
    resbuf* h = raw.get();
    while (h && h->restype != 1005) h = h->rbnext;
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(h->resval.rstring, "0");
}

// A record's extended data reach the host as the same chain given raw: the record made or
// modified through its builder and a raw list of the same groups give the same stored data,
// whether the chain has its own -3, holds handles alive or gone, or values of every kind; the
// record's own chain is left as it was.
TEST_F(Builders, RecordChainAndRawListAgree) {
    ent_line gone_line = line_record(), kept_line = line_record();
    ASSERT_EQ(entmake_line(gone_line, ENT_MAKE, COORD_WCS), 1);
    ads_name ge, ke;
    ASSERT_EQ(ads_entlast(ge), RTNORM);
    ASSERT_EQ(entmake_line(kept_line, ENT_MAKE, COORD_WCS), 1);
    ASSERT_EQ(ads_entlast(ke), RTNORM);
    std::string gone, kept;
    ASSERT_EQ(ent_handle(ge, gone), 1);
    ASSERT_EQ(ent_handle(ke, kept), 1);
    ASSERT_EQ(ads_entdel(ge), RTNORM);
    const ads_point p = {1, 2, 3};
    struct Case {
        const char* what;
        int mode;
        int leading_marker;  // the chain begins with its own -3
        int null_handle;     // the last 1005 has no text
        // Builds a fresh chain at each call, because the record's holder and the raw list each
        // free their own. The lambdas capture by reference, so the handles and the point must
        // outlive the table.
        std::function<resbuf*()> chain;
    } cases[] = {
        {"live handle", ENT_MAKE, 0, 0, [&] { return ads_buildlist(1001, "_NRV_PLANX", 1070, 13000, 1005, kept.c_str(), 0); }},
        {"own marker", ENT_MAKE, 1, 0, [&] { return ads_buildlist(1001, "_NRV_PLANX", 1000, "X", 1005, kept.c_str(), 0); }},
        {"gone handle", ENT_MAKE, 0, 0,
         [&] { return ads_buildlist(1001, "_NRV_PLANX", 1005, kept.c_str(), 1005, gone.c_str(), 0); }},
        {"link to no entity", ENT_MAKE, 0, 0,
         [&] { return ads_buildlist(1001, "_NRV_PLANX", 1005, kept.c_str(), 1005, "0", 1000, "Z", 0); }},
        {"link to no entity, modified", ENT_MODIFY, 0, 0,
         [&] { return ads_buildlist(1001, "_NRV_PLANX", 1005, "0", 1005, kept.c_str(), 0); }},
        {"handle without text", ENT_MAKE, 0, 1,
         [&] { return ads_buildlist(1001, "_NRV_PLANX", 1005, kept.c_str(), 1005, kept.c_str(), 0); }},
        {"every value kind", ENT_MAKE, 0, 0,
         [&] {
             // 70000 does not fit a 16-bit 1070 item, so it goes in a 1071. The L matters: the
             // argument list is variadic and nothing would convert an int to the long that is
             // read.
             return ads_buildlist(1001, "_NRV_PLANX", 1002, "{", 1040, 2.5, 1010, p, 1071, 70000L, 1070, 7, 1002, "}",
                                  0);
         }},
        {"live handle, modified", ENT_MODIFY, 0, 0,
         [&] { return ads_buildlist(1001, "_NRV_PLANX", 1070, 13001, 1005, kept.c_str(), 0); }},
        {"gone handle, modified", ENT_MODIFY, 1, 0,
         [&] { return ads_buildlist(1001, "_NRV_PLANX", 1005, gone.c_str(), 1000, "Y", 0); }},
    };
    // Joins the items into one string, so a single comparison covers their number, order, types
    // and values.
    auto texts = [](const resbuf* rb) {
        std::string out;
        for (; rb; rb = rb->rbnext) out += rb_to_text(rb, 0) + ";";
        return out;
    };
    // Starts at the -3 marker, because the entity name and handle before it differ between two
    // entities. Without extended data the result is an empty string.
    auto stored = [&](const ads_name e) {
        resbuf apps{};
        apps.restype = RTSTR;
        apps.resval.rstring = const_cast<char*>("_NRV_PLANX");
        rb_ptr list(ads_entgetx(e, &apps));
        const resbuf* x = list.get();
        while (x && x->restype != -3) x = x->rbnext;
        return texts(x);
    };
    for (const auto& c : cases) {
        // Applies the row's two flags to a new chain, so the record and the raw list get the same
        // variations.
        auto chain = [&] {
            resbuf* x = c.chain();
            if (c.null_handle) {
                resbuf* last = nullptr;
                for (resbuf* rb = x; rb; rb = rb->rbnext)
                    if (rb->restype == 1005) last = rb;
                // The text is released before the pointer is cleared, since freeing the chain
                // later could no longer reach it. Rows with this flag must contain a 1005 item, or
                // last would be null.
                std::free(last->resval.rstring);
                last->resval.rstring = nullptr;
            }
            if (c.leading_marker) {
                resbuf* m = ads_newrb(-3);
                m->rbnext = x;
                x = m;
            }
            return x;
        };
        ent_line l = line_record();
        ads_name made;
        // The line is first made without extended data, so whatever is found on it afterwards came
        // from the modification.
        if (c.mode == ENT_MODIFY) {
            ASSERT_EQ(entmake_line(l, ENT_MAKE, COORD_WCS), 1);
            ASSERT_EQ(ads_entlast(made), RTNORM);
            ads_name_set(made, l.h.ename);
        }
        const rb_ptr l_xdata(chain());
        l.xdata = l_xdata.get();  // lent to the record
        const std::string before = texts(l.xdata);
        ASSERT_EQ(entmake_line(l, c.mode, COORD_WCS), 1) << c.what;
        if (c.mode == ENT_MAKE) {
            ASSERT_EQ(ads_entlast(made), RTNORM);
        }
        EXPECT_EQ(texts(l.xdata), before) << c.what;

        ads_name raw_made;
        rb_ptr raw(ads_buildlist(RTDXF0, "LINE", 10, l.start, 11, l.end, 0));
        // A modification needs only the entity name and the groups to change, so the geometry list
        // is replaced by a single -1 item before the chain is attached.
        if (c.mode == ENT_MODIFY) {
            ASSERT_EQ(entmake_list(raw.get()), 1);
            ASSERT_EQ(ads_entlast(raw_made), RTNORM);
            raw.reset(ads_buildlist(-1, raw_made, 0));
        }
        resbuf* x = chain();
        // A raw list needs the -3 marker in front of its extended data, while a record's chain may
        // omit it. It is added only if the row did not already supply one.
        if (x->restype != -3) {
            resbuf* m = ads_newrb(-3);
            m->rbnext = x;
            x = m;
        }
        resbuf* tail = raw.get();
        while (tail->rbnext) tail = tail->rbnext;
        // From here raw owns the chain as well, so the reset below frees both.
        tail->rbnext = x;
        ASSERT_EQ(c.mode == ENT_MAKE ? entmake_list(raw.get()) : entmod_list(raw.get(), 0, nullptr), 1) << c.what;
        if (c.mode == ENT_MAKE) {
            ASSERT_EQ(ads_entlast(raw_made), RTNORM);
        }
        raw.reset();
        EXPECT_EQ(stored(made), stored(raw_made)) << c.what;
        // Two entities without any extended data would also compare equal; this makes sure there
        // was something to compare.
        EXPECT_NE(stored(made).find("1001 . \"_NRV_PLANX\""), std::string::npos) << c.what;
    }
}

// A chain lent to many records is checked once: xdata_sent_as_is says whether it would reach the
// host as it stands, and a text or insert made through the checked builders with such a chain is
// stored exactly as through the plain ones.
TEST_F(Builders, CheckedChainsAreStoredAsUnchecked) {
    tbl_block b;
    tbl_init_block(b);
    ent_set_text(b.name, "B");
    ASSERT_EQ(entmake_block(b, ENT_MAKE, COORD_WCS), 1);
    ent_line in_block = line_record();
    ASSERT_EQ(entmake_line(in_block, ENT_MAKE, COORD_WCS), 1);
    ASSERT_EQ(entmake_endblk(nullptr, 0), 1);
    ent_line gone_line = line_record(), kept_line = line_record();
    ads_name ge, ke;
    ASSERT_EQ(entmake_line(gone_line, ENT_MAKE, COORD_WCS), 1);
    ASSERT_EQ(ads_entlast(ge), RTNORM);
    ASSERT_EQ(entmake_line(kept_line, ENT_MAKE, COORD_WCS), 1);
    ASSERT_EQ(ads_entlast(ke), RTNORM);
    std::string gone, kept;
    ASSERT_EQ(ent_handle(ge, gone), 1);
    ASSERT_EQ(ent_handle(ke, kept), 1);
    ASSERT_EQ(ads_entdel(ge), RTNORM);
    const ads_point p = {1, 2, 3};
    struct Case {
        const char* what;
        // 1 when the chain needs no change before it is sent. The handle "0" passes because it is
        // already the form a stale link is given; an erased entity's handle or a 1005 without text
        // does not.
        int as_is;
        std::function<resbuf*()> chain;
    } cases[] = {
        {"live handles", 1,
         [&] { return ads_buildlist(1001, "_NRV_PLANX", 1070, 5, 1002, "{", 1005, kept.c_str(), 1005, kept.c_str(),
                                    1002, "}", 0); }},
        {"a link to no entity among live ones", 1,
         [&] { return ads_buildlist(1001, "_NRV_PLANX", 1005, kept.c_str(), 1005, "0", 1000, "x", 0); }},
        {"a gone handle among live ones", 0,
         [&] { return ads_buildlist(1001, "_NRV_PLANX", 1005, kept.c_str(), 1005, gone.c_str(), 0); }},
        {"values of every kind", 1,
         [&] { return ads_buildlist(1001, "_NRV_PLANX", 1040, 2.5, 1010, p, 1071, 70000L, 1000, "x", 0); }},
        {"a handle without text", 0,
         [&] {
             resbuf* x = ads_buildlist(1001, "_NRV_PLANX", 1000, "x", 1005, kept.c_str(), 0);
             // The third item is the 1005: its text is freed first and then cleared, leaving a
             // handle item with a null string.
             std::free(x->rbnext->rbnext->resval.rstring);
             x->rbnext->rbnext->resval.rstring = nullptr;
             return x;
         }},
    };
    // Compares the whole entity, not only its extended data. The entity name (-1), the handle (5)
    // and the owner (330) are skipped, as they identify one entity and would make equal copies
    // look different.
    auto stored = [](const ads_name e) {
        resbuf apps{};
        apps.restype = RTSTR;
        apps.resval.rstring = const_cast<char*>("*");
        rb_ptr list(ads_entgetx(e, &apps));
        std::string out;
        for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
            if (rb->restype != -1 && rb->restype != 5 && rb->restype != 330) out += rb_to_text(rb, 0) + ";";
        return out;
    };
    for (const auto& c : cases) {
        const rb_ptr x(c.chain());
        EXPECT_EQ(xdata_sent_as_is(x.get()), c.as_is) << c.what;
        // The checked builders are used only with chains that passed the test, so the other rows
        // end here.
        if (!c.as_is) continue;
        ent_text t;
        ent_init_text(t);
        ent_set_text(t.value, "cell");
        // One chain is lent to all four entities of this row, and x frees it once at the end of
        // the pass. A builder that altered or freed it would spoil the later ones.
        t.xdata = x.get();
        ads_name plain, checked;
        ASSERT_EQ(entmake_text(t, ENT_MAKE, COORD_WCS), 1) << c.what;
        ASSERT_EQ(ads_entlast(plain), RTNORM);
        ASSERT_EQ(entmake_text_checked(t, ENT_MAKE, COORD_WCS), 1) << c.what;
        ASSERT_EQ(ads_entlast(checked), RTNORM);
        EXPECT_EQ(stored(plain), stored(checked)) << c.what;
        EXPECT_NE(stored(checked).find("1001 . \"_NRV_PLANX\""), std::string::npos) << c.what;

        ent_insert ins;
        ent_init_insert(ins);
        ent_set_text(ins.block, "B");
        ins.xdata = x.get();
        ASSERT_EQ(entmake_insert(ins, ENT_MAKE, COORD_WCS), 1) << c.what;
        ASSERT_EQ(ads_entlast(plain), RTNORM);
        ASSERT_EQ(entmake_insert_checked(ins, ENT_MAKE, COORD_WCS), 1) << c.what;
        ASSERT_EQ(ads_entlast(checked), RTNORM);
        EXPECT_EQ(stored(plain), stored(checked)) << c.what;
    }
}

// Goes through the refusals one by one and clears the printed text before each, so a message that
// is found belongs to the call just made.
TEST_F(Builders, Reports) {
    dt::reset();
    ent_line l = line_record();
    // An empty type is caught before the host is asked: the complete output is this one message,
    // with no host error after it.
    ent_set_text(l.h.type, "");
    EXPECT_EQ(entmake_line(l, ENT_MAKE, COORD_WCS), 0);
    EXPECT_EQ(dt::printed(), "\nU_ERROR-P: No entity type specified in entmake_props().");

    dt::reset();
    ent_circle c;
    ent_init_circle(c);
    c.extrusion[Z] = 0;  // refused by the host
    EXPECT_EQ(entmake_circle(c, ENT_MAKE, COORD_STORED), 0);
    EXPECT_NE(dt::printed().find("\nU_ERROR: Attempting ads_entmake() of \"CIRCLE\" entity ...\nADS ERROR"),
              std::string::npos)
        << dt::printed();

    dt::reset();
    ent_line m = line_record();
    EXPECT_EQ(entmake_line(m, ENT_MODIFY, COORD_WCS), 0);  // never read: no entity to modify
    EXPECT_NE(dt::printed().find("\nU_ERROR: Attempting ads_entmod() of \"LINE\" entity ..."), std::string::npos);

    dt::reset();
    EXPECT_EQ(entmake_endblk(nullptr, 0), 0);  // no block open
    EXPECT_NE(dt::printed().find("\"ENDBLK\""), std::string::npos);

    dt::reset();
    // The list has a start point but no end point in group 11, so the host refuses it. Raw lists
    // get a general message that does not name the kind.
    rb_ptr bad(ads_buildlist(RTDXF0, "LINE", 10, l.start, 0));
    EXPECT_EQ(entmake_list(bad.get()), 0);
    EXPECT_NE(dt::printed().find("Could not make entity, ads_entmake()."), std::string::npos);
}

TEST_F(Builders, NothingIsWrittenWhileADialogIsActive) {
    // Bit 8 of CMDACTIVE means that a dialog is active.
    planx::host::sv_set_cmdactive_hook([] { return 8; });
    ent_line l = line_record();
    EXPECT_EQ(entmake_line(l, ENT_MAKE, COORD_WCS), 0);
    ASSERT_EQ(dt::alerts().size(), 1u);
    EXPECT_EQ(dt::alerts()[0], "P-ERROR:\nA Dialog is active and is preventing the use of a function!");
    ads_name e;
    // The drawing had no entities at the start of the test, so a failing ads_entlast shows that
    // none was made.
    EXPECT_NE(ads_entlast(e), RTNORM);
}

TEST_F(Builders, LockedLayers) {
    ent_line l = line_record();
    ent_set_text(l.h.layer, "WALLS");
    ASSERT_EQ(entmake_line(l, ENT_MAKE, COORD_WCS), 1);
    ads_name e1, e2;
    ASSERT_EQ(ads_entlast(e1), RTNORM);
    ASSERT_EQ(entmake_line(l, ENT_MAKE, COORD_WCS), 1);
    ASSERT_EQ(ads_entlast(e2), RTNORM);
    // Locked only after both lines exist, so that the refusals below concern modification and not
    // creation.
    set_locked("WALLS", true);

    // The builder names the kind and the layer.
    ent_line r;
    // Reading the entity gives the record its name and layer, which a modification needs.
    ASSERT_EQ(ent_read_line(e1, r, COORD_WCS, nullptr, nullptr), 1);
    EXPECT_EQ(entmake_line(r, ENT_MODIFY, COORD_WCS), 0);
    ASSERT_EQ(dt::alerts().size(), 1u);
    EXPECT_EQ(dt::alerts()[0], "Modification of LINE entity denied.\nLayer \"WALLS\" is locked.");

    // Unlocked for the change and locked again.
    dt::reset();
    // Stands in for the host's LAYER command: the lock bit changes only if the exact unlock or
    // lock line arrives. A command with other wording would leave the layer locked and the
    // modification refused.
    dt::set_command_hook([](const std::string& line) {
        if (line == "'_.LAYER|_Unlock|WALLS|") set_locked("WALLS", false);
        if (line == "'_.LAYER|_Lock|WALLS|") set_locked("WALLS", true);
        return RTNORM;
    });
    rb_ptr list(ads_entget(e1));
    resbuf* tail = list.get();
    while (tail->rbnext) tail = tail->rbnext;
    tail->rbnext = ads_buildlist(62, 1, 0);
    // The 1 allows unlocking. Two commands are expected, one before the change and one after it,
    // and no alert.
    EXPECT_EQ(entmod_list(list.get(), 1, nullptr), 1);
    list.reset();
    EXPECT_EQ(dt::commands().size(), 2u);
    EXPECT_TRUE(dt::alerts().empty());
    // Read from the layer table itself, because counting commands would not show that the layer
    // ended up locked.
    int lockflags = planx::db::group_int(planx::host::drawing().find_entry("LAYER", "WALLS")->groups(), 70);
    EXPECT_EQ(lockflags & 4, 4);

    // Without unlocking, each locked layer is reported once.
    dt::reset();
    // Shared by both calls below. The first refusal alerts and adds WALLS to the list; the second
    // finds the name there and stays silent, so two refusals give one alert and one entry.
    nlist_ptr reported;
    for (const int64_t* name : {e1, e2}) {
        rb_ptr lst(ads_entget(name));
        EXPECT_EQ(entmod_list(lst.get(), 0, slot_of(reported)), 0);
    }
    EXPECT_EQ(dt::alerts().size(), 1u);
    EXPECT_EQ(dt::alerts()[0], "Modification of entity denied.\nLayer \"WALLS\" is locked.");
    EXPECT_EQ(nlist_count(reported.get()), 1);
}

// Two kinds that entmake_any does not write, with opposite results: MTEXT is reported as unknown
// and returns 0, while a viewport is passed over and returns 1. A result of 1 therefore does not
// prove that an entity was made.
TEST_F(Builders, AnyRecordKindsWithoutBuilders) {
    ent_any a;
    a.type = ET_MTEXT;
    ent_init_mtext(a.store.mtext);
    EXPECT_EQ(entmake_any(a, ENT_MAKE, COORD_STORED), 0);
    EXPECT_EQ(dt::printed(), "\nUnknown entity type encountered! (\"MTEXT\")");
    ent_any v;
    v.type = ET_VIEWPORT;
    ent_init_viewport(v.store.viewport);
    EXPECT_EQ(entmake_any(v, ENT_MAKE, COORD_STORED), 1);
    ads_name e;
    EXPECT_NE(ads_entlast(e), RTNORM);  // nothing written
}

TEST_F(Builders, FaceVerticesAndMarkers) {
    ent_polyline pl;
    ent_init_polyline(pl);
    // In DXF terms 64 marks a polyface mesh, and the 192 given to the vertices below is 128 + 64,
    // a location vertex of such a mesh.
    pl.flags = 64;
    ASSERT_EQ(entmake_polyline(pl, ENT_MAKE, COORD_STORED), 1);
    ent_vertex t;
    ent_init_vertex(t);
    t.flags = 192;
    const ads_point a = {0, 0, 0}, b = {1, 0, 0}, c = {1, 1, 0};
    // No fourth corner is passed, yet four vertices are written, the last repeating the third.
    ASSERT_EQ(entmake_face_vertices(t, a, b, c, nullptr, pl.extrusion), 1);
    ent_seqend s;
    ent_init_seqend(s);
    ASSERT_EQ(entmake_seqend(s, ENT_MAKE, 0, &pl.h), 1);
    ads_name pe, v;
    ASSERT_EQ(ads_entlast(pe), RTNORM);
    // ads_entlast gives the polyline header, not its vertices. The walk starts from a copy of that
    // name, and each ads_entnext call replaces v with the next vertex.
    ads_name_set(pe, v);
    ads_point got[4];
    for (auto& g : got) {
        ASSERT_EQ(ads_entnext(v, v), RTNORM);
        ent_vertex r;
        ASSERT_EQ(ent_read_vertex(v, r, COORD_WCS, nullptr, nullptr, nullptr), 1);
        ads_point_set(r.point, g);
    }
    EXPECT_EQ(got[1][X], 1.0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got[3][i], got[2][i]);

    ads_name marker;
    ASSERT_EQ(entmake_marker_point(marker), 1);
    ent_point p;
    ASSERT_EQ(ent_read_point(marker, p, COORD_WCS, nullptr, nullptr), 1);
    EXPECT_EQ(p.h.invisible, 1);
    EXPECT_EQ(p.point[X], 0.0);

    mesh_face* head = nullptr;
    mesh_face* tail = nullptr;
    int count = 0;
    // The first face becomes both head and tail; the second is linked behind it and becomes the
    // new tail. The address of count serves as the data pointer only to show that it is stored as
    // given.
    mesh_face_add(&head, &tail, &count, 1, 2, 3, nullptr);
    mesh_face_add(&head, &tail, &count, 4, 5, 6, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(head->next, tail);
    EXPECT_EQ(tail->c, 6);
    EXPECT_EQ(tail->data, &count);
    // The list has exactly two nodes, head and tail, so these two calls free all of it.
    std::free(head);
    std::free(tail);
}

TEST_F(Builders, CancelAbandonsAComplexEntity) {
    ent_polyline pl;
    ent_init_polyline(pl);
    // The header alone leaves the host waiting for vertices and an end. That pending state is what
    // the cancel has to clear.
    ASSERT_EQ(entmake_polyline(pl, ENT_MAKE, COORD_STORED), 1);
    EXPECT_TRUE(planx::db::db_making_complex(planx::host::drawing()));
    entmake_cancel();
    EXPECT_FALSE(planx::db::db_making_complex(planx::host::drawing()));
}

}  // namespace
