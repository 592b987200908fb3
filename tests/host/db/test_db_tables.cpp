/*
 * Checks the symbol table side of the host interface against a drawing that the fixture supplies
 * through d(). Some tests go through the ads_ calls, which report by return code and get_errno();
 * others call the lookups beneath them, such as find_entry, layer_state and same_name, directly.
 * Entries are made with ensure_layer, with make, or by hand with add and place, and then changed
 * through edit or edit_entry so that the journal can take changes back. Several tests are
 * sequences in which a check depends on the calls before it, so their statements and table rows
 * cannot be reordered freely.
 */
#include "db_fixture.h"

#include <functional>

using namespace planx::db;
using namespace planx::db::testing;
using planx::host::get_errno;

namespace {
const Point3 kO{0, 0, 0};
}

class DbTables : public DbTest {
protected:
    // The first call passes 1 to restart the walk and the later ones pass 0 to go on, until an
    // empty result ends the loop. The walk of that table is therefore left at its end.
    std::vector<std::string> names(const char* table) {
        std::vector<std::string> out;
        for (auto e = take(ads_tblnext(table, 1)); e; e = take(ads_tblnext(table, 0))) out.push_back(group_str(*e, 2));
        return out;
    }
};

TEST_F(DbTables, TblnextWalksInCreationOrderUpperCase) {
    ensure_layer(d(), "walls");
    ensure_layer(d(), "DOORS");
    // Puts mixed case into the entry directly, so the "WALLS" expected below shows that the
    // listing gives capitals whatever case is stored.
    d().edit_entry(d().find_entry("LAYER", "WALLS")->id)->name = "Walls";  // as if read from a file
    EXPECT_EQ(names("LAYER"), (std::vector<std::string>{"0", "WALLS", "DOORS"}));
    EXPECT_EQ(names("layer"), names("LAYER"));
    EXPECT_EQ(names("LTYPE"), (std::vector<std::string>{"BYBLOCK", "BYLAYER", "CONTINUOUS"}));
    EXPECT_FALSE(take(ads_tblnext("LAYER", 0))) << "stays at the end";
    EXPECT_FALSE(take(ads_tblnext("NOTATABLE", 1)));
    EXPECT_EQ(get_errno(), 18);
}

TEST_F(DbTables, TblsearchAndItsNextFlag) {
    ensure_layer(d(), "A");
    ensure_layer(d(), "B");
    auto layer = take(ads_tblsearch("LAYER", "a", 0));
    ASSERT_TRUE(layer);
    // The whole list is compared, so order counts and an extra group fails. Unlike the entget
    // result further down, it has no -1 or 5 group.
    EXPECT_EQ(*layer, (GroupList{{0, str("LAYER")}, {2, str("A")}, {70, S{0}}, {62, S{7}}, {6, str("CONTINUOUS")}}));
    EXPECT_FALSE(take(ads_tblsearch("LAYER", "C", 0)));
    EXPECT_FALSE(take(ads_tblsearch("LAYER", nullptr, 0)));
    // Restarting returns "0", which leaves A next. The search for A without the flag must not move
    // the walk, or the following tblnext would give B.
    ASSERT_TRUE(take(ads_tblnext("LAYER", 1)));
    ASSERT_TRUE(take(ads_tblsearch("LAYER", "A", 0)));
    EXPECT_EQ(group_str(*take(ads_tblnext("LAYER", 0)), 2), "A") << "without the flag tblnext goes on as before";
    // The walk has already passed A here. Finding "0" with the flag sets it back to just after
    // "0", so A comes a second time instead of B.
    ASSERT_TRUE(take(ads_tblsearch("LAYER", "0", 1)));
    EXPECT_EQ(group_str(*take(ads_tblnext("LAYER", 0)), 2), "A") << "with it tblnext follows the entry found";
}

TEST_F(DbTables, ErasedAndHiddenEntriesAreNotListed) {
    ensure_layer(d(), "GONE");
    d().edit(d().find_entry("LAYER", "GONE")->id)->erased = true;
    EXPECT_EQ(names("LAYER"), std::vector<std::string>{"0"});
    // These entries are live and placed in the table, yet neither the walk nor a search by name
    // may return them.
    for (const char* n : {"*Model_Space", "*Paper_Space0"}) {
        auto e = std::make_unique<TableEntry>();
        e->type = "BLOCK";
        e->name = n;
        e->block.emplace();
        d().place(d().add(std::move(e)));
    }
    EXPECT_TRUE(names("BLOCK").empty());
    EXPECT_FALSE(take(ads_tblsearch("BLOCK", "*MODEL_SPACE", 0)));
}

TEST_F(DbTables, TblobjnameNamesWorkWithEntget) {
    Name n{0, 0};
    ASSERT_EQ(ads_tblobjname("LAYER", "0", n.data()), RTNORM);
    auto got = *get(n);
    // The -1 group comes first and refers back to the very name that was asked about.
    EXPECT_EQ(got.at(0), (Group{-1, EntRef{id_of(n)}}));
    EXPECT_EQ(got.at(1), (Group{0, str("LAYER")}));
    EXPECT_EQ(got.at(2).code, 5);
    EXPECT_EQ(group_str(got, 2), "0");
    EXPECT_EQ(ads_tblobjname("LAYER", "NOPE", n.data()), RTERROR);
    EXPECT_EQ(ads_tblobjname("NOPE", "0", n.data()), RTERROR);
    EXPECT_EQ(get_errno(), 18);
}

TEST_F(DbTables, BlockEntries) {
    ASSERT_EQ(make({{0, str("BLOCK")}, {2, str("door")}, {70, S{2}}, {10, Point3{1, 1, 0}}}), RTNORM);
    ASSERT_EQ(make({{0, str("POINT")}, {10, kO}}), RTNORM);
    // The three calls build one block in sequence: BLOCK opens it, POINT goes inside, and ENDBLK
    // closes it, answering RTKWORD where the others answer RTNORM.
    ASSERT_EQ(make({{0, str("ENDBLK")}}), RTKWORD);
    auto e = *take(ads_tblsearch("BLOCK", "DOOR", 0));
    // Must stop the test on a mismatch, because the lines below take four groups by iterator and
    // then index e[4], the reference to the block's first entity.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(GroupList(e.begin(), e.begin() + 4),
              (GroupList{{0, str("BLOCK")}, {2, str("DOOR")}, {70, S{2}}, {10, Point3{1, 1, 0}}}));
    Name first = name_of(std::get<EntRef>(e[4].value).id);
    EXPECT_EQ(group_str(*get(first), 0), "POINT");
    Name n{0, 0};
    ASSERT_EQ(ads_tblobjname("BLOCK", "door", n.data()), RTNORM);
    EXPECT_EQ(group_str(*get(n), 0), "BLOCK");
}

TEST_F(DbTables, Regapp) {
    // Row order matters: "planx" fails with 53 only because "PLANX" was registered by the row
    // before it. A name already present gives 53, an empty, null or ill-formed one gives 83.
    const struct {
        const char* app;
        int result, err;
    } cases[] = {
        {"PLANX", RTNORM, 0}, {"planx", RTERROR, 53}, {"ACAD", RTERROR, 53}, {"", RTERROR, 83},
        {"BAD*NAME", RTERROR, 83}, {nullptr, RTERROR, 83}, {"OTHER_APP", RTNORM, 0},
    };
    for (const auto& c : cases) {
        // Clears what the previous row left; otherwise the 83 of the null row could still be read
        // after "OTHER_APP" succeeds.
        planx::host::set_errno(0);
        EXPECT_EQ(ads_regapp(c.app), c.result) << (c.app ? c.app : "null");
        EXPECT_EQ(get_errno(), c.err) << (c.app ? c.app : "null");
    }
    EXPECT_EQ(names("APPID"), (std::vector<std::string>{"ACAD", "PLANX", "OTHER_APP"}));
}

TEST_F(DbTest, TextboxFollowsTheFontModel) {
    // Width is characters times height times the group 41 factor, which counts as 1 when absent:
    // "ABCD" gives 4 * 2.0 * 0.5 = 4.0. In the special characters row %%d and %%% count as one
    // character each and %%u as none, leaving 7. "%%1271" is the code %%127 followed by a plain 1,
    // so 2. Empty text has no height either, and the insertion point and rotation in the entity
    // list do not change the box.
    const struct {
        const char* what;
        GroupList list;
        Point3 corner;
    } cases[] = {
        {"height and width", {{1, str("ABCD")}, {40, 2.0}, {41, 0.5}}, {4.0, 2.0, 0}},
        {"blanks count", {{1, str("a b ")}, {40, 1.0}}, {4.0, 1.0, 0}},
        {"special characters", {{1, str("90%%d %%uX%%u %%%")}, {40, 1.0}}, {7.0, 1.0, 0}},
        {"numbered character", {{1, str("%%1271")}, {40, 1.0}}, {2.0, 1.0, 0}},
        {"empty", {{1, str("")}, {40, 3.0}}, {0.0, 0.0, 0}},
        {"as an entity list", {{0, str("TEXT")}, {8, str("0")}, {10, Point3{5, 5, 0}}, {1, str("XY")}, {40, 0.25},
                               {50, 1.0}}, {0.5, 0.25, 0}},
        {"default height", {{1, str("XY")}}, {0.4, 0.2, 0}},
    };
    for (const auto& c : cases) {
        ResbufPtr rb(groups_to_resbuf(d(), c.list));
        // Filled with nines so that an expected zero can only come from the call having written
        // it.
        ads_point a{9, 9, 9}, b{9, 9, 9};
        ASSERT_EQ(ads_textbox(rb.get(), a, b), RTNORM) << c.what;
        EXPECT_EQ(Point3({a[0], a[1], a[2]}), Point3({0, 0, 0})) << c.what;
        EXPECT_DOUBLE_EQ(b[0], c.corner[0]) << c.what;
        EXPECT_DOUBLE_EQ(b[1], c.corner[1]) << c.what;
    }
}

TEST_F(DbTest, TextboxUsesTheStylesWidthAndFixedHeight) {
    Record* st = d().edit(d().find_entry("STYLE", "STANDARD")->id);
    // The text list below carries neither 40 nor 41, so both values must come from the style: 2
    // characters * 3.0 * 0.8 = 4.8 wide and 3.0 high.
    set_group(st->groups(), {40, 3.0});
    set_group(st->groups(), {41, 0.8});
    ResbufPtr rb(groups_to_resbuf(d(), {{1, str("AB")}, {7, str("standard")}}));
    ads_point a, b;
    ASSERT_EQ(ads_textbox(rb.get(), a, b), RTNORM);
    EXPECT_DOUBLE_EQ(b[0], 2 * 3.0 * 0.8);
    EXPECT_DOUBLE_EQ(b[1], 3.0);
    ResbufPtr bad(groups_to_resbuf(d(), {{1, str("AB")}, {7, str("NOSTYLE")}}));
    EXPECT_EQ(ads_textbox(bad.get(), a, b), RTERROR);
    EXPECT_EQ(planx::host::get_errno(), 28);
    // A list without group 1 is an error, whereas a group 1 holding an empty string is accepted
    // and gives an empty box.
    ResbufPtr none(groups_to_resbuf(d(), {{40, 1.0}}));
    EXPECT_EQ(ads_textbox(none.get(), a, b), RTERROR);
    EXPECT_EQ(planx::host::get_errno(), 47);
}

// A lookup finds an entry by the name it has now, whatever changed it, and only while it is live.
TEST_F(DbTables, LookupsFollowEveryChangeOfAnEntry) {
    // Captured by reference, since the steps are built before the first of them assigns it.
    ObjId id = 0;
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* finds;  // a spelling that finds the entry afterwards (null: none)
        const char* lost;   // one that finds nothing
    } steps[] = {
        {"made", [&] { id = ensure_layer(d(), "Walls")->id; }, "walls", "doors"},
        {"renamed", [&] { d().edit_entry(id)->name = "Doors"; }, "DOORS", "walls"},
        {"rename undone", [&] { d().journal().steps(1); }, "Walls", "doors"},
        {"rename redone", [&] { d().journal().redo(); }, "doors", "walls"},
        {"renamed again", [&] { d().edit_entry(id)->name = "Stairs"; }, "STAIRS", "doors"},
        {"erased", [&] { d().edit(id)->erased = true; }, nullptr, "stairs"},
        {"erase undone", [&] { d().journal().steps(1); }, "stairs", nullptr},
        {"taken out", [&] { d().unplace(id); }, nullptr, "stairs"},
        {"put back by undo", [&] { d().journal().steps(1); }, "stairs", nullptr},
    };
    // Each step starts from the state the last one left, and steps(1) takes back the change just
    // before it. The name runs Walls, Doors, Walls, Doors, Stairs, so a step inserted before an
    // undo changes what that undo reverts.
    for (const auto& s : steps) {
        s.change();
        if (s.finds != nullptr) {
            const TableEntry* e = d().find_entry("LAYER", s.finds);
            ASSERT_NE(e, nullptr) << s.what;
            EXPECT_EQ(e->id, id) << s.what;
        }
        if (s.lost != nullptr) {
            EXPECT_EQ(d().find_entry("LAYER", s.lost), nullptr) << s.what;
        }
    }
}

TEST_F(DbTables, LayerStateFollowsEveryChangeOfTheTable) {
    // The state read afresh from the entry, as every caller read it before it was kept.
    auto plain = [&](const char* name) {
        // A name that finds no entry keeps the defaults, which layer_state must match for "none"
        // and for an erased layer.
        LayerState s;
        if (const TableEntry* e = d().find_entry("LAYER", name)) {
            // Bit 1 of group 70 means frozen and bit 4 locked, so 5 is both. A negative group 62
            // means off, and a missing one is read as 7, which is on.
            s.frozen = (group_int(e->groups(), 70) & 1) != 0;
            s.locked = (group_int(e->groups(), 70) & 4) != 0;
            s.off = group_int(e->groups(), 62, 7) < 0;
        }
        return s;
    };
    ObjId id = 0;
    // The explicit reference return is needed: plain auto would return a copy, and set_group would
    // then leave the entry unchanged.
    auto groups = [&]() -> GroupList& { return d().edit_entry(id)->groups(); };
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"made", [&] { id = ensure_layer(d(), "Walls")->id; }},
        {"frozen", [&] { set_group(groups(), {70, S{1}}); }},
        {"frozen and locked", [&] { set_group(groups(), {70, S{5}}); }},
        {"thawed, still locked", [&] { set_group(groups(), {70, S{4}}); }},
        {"turned off", [&] { set_group(groups(), {62, S{-7}}); }},
        {"off undone", [&] { d().journal().steps(1); }},
        {"off redone", [&] { d().journal().redo(); }},
        {"renamed", [&] { d().edit_entry(id)->name = "Doors"; }},
        {"rename undone", [&] { d().journal().steps(1); }},
        {"erased", [&] { d().edit(id)->erased = true; }},
        {"erase undone", [&] { d().journal().steps(1); }},
        {"unlocked", [&] { set_group(groups(), {70, S{0}}); }},
        {"another layer locked", [&] { set_group(d().edit_entry(ensure_layer(d(), "DOORS")->id)->groups(), {70, S{4}}); }},
        {"another drawing", [&] {
             // The new drawing has a layer of the same name, while the old one was left turned
             // off. State carried over from the old drawing would show up here, and id must be
             // fetched again because it belonged to that drawing.
             planx::host::reset_host();
             id = ensure_layer(d(), "walls")->id;
         }},
    };
    // Whether an entry of the table is locked, looked at afresh.
    auto some_locked = [&] {
        const Table* t = d().table("LAYER");
        if (t != nullptr)
            for (ObjId e : t->entries())
                if ((group_int(d().table_entry(e)->groups(), 70) & 4) != 0) return true;
        return false;
    };
    for (const auto& s : steps) {
        s.change();
        // Asked after every step, so an answer kept from one step is there to go stale at the
        // next. The "unlocked" step turns it false and "another layer locked" turns it true
        // through a different entry.
        EXPECT_EQ(any_layer_locked(d()), some_locked()) << s.what;
        for (const char* name : {"walls", "WALLS", "Doors", "0", "none"}) {
            const LayerState kept = layer_state(d(), name), fresh = plain(name);
            // None locked in the table: no layer of any name is.
            if (!any_layer_locked(d())) {
                EXPECT_FALSE(fresh.locked) << s.what << ": " << name;
            }
            EXPECT_EQ(kept.frozen, fresh.frozen) << s.what << ": " << name;
            EXPECT_EQ(kept.off, fresh.off) << s.what << ": " << name;
            EXPECT_EQ(kept.locked, fresh.locked) << s.what << ": " << name;
            EXPECT_EQ(layer_locked(d(), name), fresh.locked) << s.what << ": " << name;
        }
    }
}

TEST_F(DbTables, OfTwoSpellingsReadFromAFileTheFirstIsFound) {
    std::vector<ObjId> ids;
    for (const char* n : {"Mixed", "MIXED"}) {
        // Built by hand and placed so that the table holds two entries whose names differ only in
        // case.
        auto e = std::make_unique<TableEntry>();
        e->type = "LAYER";
        e->name = n;
        ids.push_back(d().add(std::move(e)));
        d().place(ids.back());
    }
    EXPECT_EQ(d().find_entry("LAYER", "mixed")->id, ids[0]);
    // Taking the first out must uncover the second, so a lookup cannot simply forget a name when
    // one of its entries leaves.
    d().unplace(ids[0]);
    EXPECT_EQ(d().find_entry("LAYER", "mixed")->id, ids[1]) << "the other while the first is out";
}

TEST(DbNames, NamesCompareWithoutRegardToCaseByTheCodePage) {
    // A trailing blank counts as a difference, and the byte E9 matches C9 but not a plain E. A hex
    // escape runs on through any hex digits after it, so a letter from A to F placed directly
    // behind one would be swallowed; the t used here is not one.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"A-WALL", "A-WALL", true},   {"A-WALL", "a-wall", true},  {"Layer1", "LAYER1", true},
        {"", "", true},               {"A", "B", false},           {"AB", "A", false},
        {"WALL", "WALL ", false},     {"\xE9t\xE9", "\xC9T\xC9", true}, {"\xE9", "E", false},
        {"_NRV_PLANX_BASELINE", "_nrv_planx_baseline", true},      {"_NRV_PLANX", "_NRV_PLANY", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(same_name(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(same_name(c.b, c.a), c.same) << c.b << " / " << c.a;
        // Ties same_name to upper: two names are the same exactly when their capitals are equal,
        // so the two must change together.
        EXPECT_EQ(same_name(c.a, c.b), upper(c.a) == upper(c.b)) << c.a << " / " << c.b << ": as their capitals compare";
    }
}
