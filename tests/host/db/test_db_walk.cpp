/*
 * Steps through a drawing with ads_entnext, ads_entlast and ads_handent while its entities are
 * erased, restored, moved and undone, and checks which of them those calls give. The fixture's
 * walk() collects the names ads_entnext yields from a null start, and the tests hold that list
 * against the entities they made or the ids walk_next yields. The table of edits works on one
 * drawing from row to row, so a row starts from the state the rows above it left. The last test
 * turns to the drawing's change log and its cursors.
 */
#include "db_fixture.h"
#include "host/db/db_entities.h"
#include "host/db/db_erase.h"

#include <algorithm>
#include <functional>

using namespace planx::db;
using namespace planx::db::testing;
using planx::host::get_errno;

namespace {
const Point3 kO{0, 0, 0};
}  // namespace

// The counts in these tests rest on how a polyline is walked: its main entity, its vertices, then
// its SEQEND, so polyline(n) gives n + 2 names.
class DbWalk : public DbTest {
protected:
    // The same buffer goes in as the current name and comes out as the next, so ads_entnext has to
    // read its argument before it writes the result. The loop stops at the first answer that is
    // not RTNORM, so the end of the drawing and a failure look alike here.
    std::vector<Name> walk() {
        std::vector<Name> out;
        Name n{0, 0};
        for (int r = ads_entnext(nullptr, n.data()); r == RTNORM; r = ads_entnext(n.data(), n.data()))
            out.push_back(n);
        return out;
    }
    // Group 66 of 1 opens a sequence that runs until SEQEND; last() then names the polyline, not
    // the SEQEND. The checks are EXPECT and not ASSERT because an ASSERT cannot stand in a
    // function that returns a value.
    Name polyline(int vertices) {
        EXPECT_EQ(make({{0, str("POLYLINE")}, {66, S{1}}}), RTNORM);
        for (int i = 0; i < vertices; ++i) EXPECT_EQ(make({{0, str("VERTEX")}, {10, Point3{double(i), 0, 0}}}), RTNORM);
        EXPECT_EQ(make({{0, str("SEQEND")}}), RTNORM);
        return last();
    }
    // The list from get() is dereferenced unchecked, so the entity must be live: a test takes the
    // handle before it erases.
    std::string handle(const Name& n) { return group_str(*get(n), 5); }
};

TEST_F(DbWalk, CreationOrderWithSubEntitiesAfterTheirOwner) {
    Name a = line();
    Name pl = polyline(2);
    Name b = line();
    auto names = walk();
    // One line, four names for the polyline (main entity, two vertices, SEQEND) and one line make
    // 6; b is therefore at index 5.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], a);
    EXPECT_EQ(names[1], pl);
    EXPECT_EQ(names[5], b);
    Name past = b;
    EXPECT_EQ(ads_entnext(b.data(), past.data()), RTERROR);
    EXPECT_EQ(get_errno(), 8);
    Name nil{0, 0};
    Name first{0, 0};
    ASSERT_EQ(ads_entnext(nil.data(), first.data()), RTNORM) << "a nil name starts at the beginning";
    EXPECT_EQ(first, a);
}

// A walk from the start begins where the last one found its first entity, past the entities it
// stepped over, while none of those changed: after each edit of a table (entities erased at the
// front, brought back, moved to the front, taken out, a polyline erased without its vertices,
// undone, beyond what the change log keeps) the walk's first entity and the whole walk are the
// plain walk's from the drawing's first entity.
TEST_F(DbWalk, AWalkFromTheStartBeginsWhereThePlainWalkFindsItsFirst) {
    // The rows below name lines by index: 0 to 11 stand between the two polylines, 12 to 15 after
    // the second, and the row that makes a line appends 16. Moving a row or changing these counts
    // shifts what the indices mean.
    std::vector<Name> lines;
    Name front_pl = polyline(2);
    for (int i = 0; i < 12; ++i) lines.push_back(line({double(i), 0, 0}, {double(i), 1, 0}));
    Name pl = polyline(1);
    for (int i = 0; i < 4; ++i) lines.push_back(line({double(i), 2, 0}, {double(i), 3, 0}));
    // The expected list comes from walk_next, asked id by id from 0, and not from ads_entnext,
    // whose remembered start is what is being tested.
    auto plain = [&] {
        std::vector<ObjId> out;
        for (ObjId id = walk_next(d(), 0); id != 0; id = walk_next(d(), id)) out.push_back(id);
        return out;
    };
    // ads_entdel toggles, so the same call erases a live line and brings back an erased one; which
    // of the two a row does depends on the rows before it.
    auto del = [&](const Name& n) { ASSERT_EQ(ads_entdel(n.data()), RTNORM); };
    // Bundles an edit into one journal step, so that steps(1) in the next row takes the whole edit
    // back, however many entities it touched.
    auto step = [&](const std::function<void()>& edit) {
        d().journal().begin_step("EDIT");
        edit();
        d().journal().end_step();
    };
    const struct {
        const char* what;
        std::function<void()> edit;
    } edits[] = {
        {"as made", [] {}},
        {"the front polyline and the first lines erased",
         [&] { step([&] { del(front_pl); for (int i = 0; i < 6; ++i) del(lines[i]); }); }},
        {"one more erased behind them", [&] { step([&] { del(lines[6]); }); }},
        {"a line among those passed over brought back", [&] { step([&] { del(lines[2]); }); }},
        {"that undone", [&] { d().journal().steps(1); }},
        {"a live line moved to the front", [&] { step([&] { d().unplace(id_of(lines[10])); d().place(id_of(lines[10]), 0); }); }},
        {"that undone", [&] { d().journal().steps(1); }},
        {"an erased line taken out of the list", [&] { step([&] { d().unplace(id_of(lines[1])); }); }},
        {"the front polyline brought back without its vertices",
         [&] { step([&] { ASSERT_TRUE(set_erased(d(), id_of(front_pl), false)); }); }},
        {"and erased again without them, its vertices left to walk",
         [&] {
             // set_erased acts on the one entity it is given. The vertices are made live first and
             // then their owner alone is erased, which leaves live vertices behind an erased
             // polyline at the front of the list.
             step([&] {
                 for (ObjId v : d().entity(id_of(front_pl))->subs) ASSERT_TRUE(set_erased(d(), v, false));
                 ASSERT_TRUE(set_erased(d(), id_of(front_pl), true));
             });
         }},
        {"its vertices erased too", [&] { step([&] { for (ObjId v : d().entity(id_of(front_pl))->subs) ASSERT_TRUE(set_erased(d(), v, true)); }); }},
        {"one vertex of the polyline passed over brought back",
         [&] { step([&] { ASSERT_TRUE(set_erased(d(), d().entity(id_of(front_pl))->subs.front(), false)); }); }},
        {"that undone", [&] { d().journal().steps(1); }},
        {"everything erased", [&] { step([&] { del(pl); for (std::size_t i = 7; i < lines.size(); ++i) del(lines[i]); }); }},
        {"a line made", [&] { lines.push_back(line({9, 9, 0}, {9, 8, 0})); }},
        {"many changes, beyond what the change log keeps, then the first lines brought back",
         [&] {
             // The line made in the row before is the last in the vector and the one live line at
             // this point, so these changes fall behind the erased entities at the front.
             for (int i = 0; i < 70000; ++i) ASSERT_EQ(mod({{-1, EntRef{id_of(lines.back())}}, {11, Point3{double(i), 1, 0}}}), RTNORM);
             step([&] { for (int i : {0, 2, 3}) del(lines[i]); });
         }},
        {"all of it undone", [&] { d().journal().back(); }},
    };
    // Set before the first row, so that back() in the last row has this point to return to.
    d().journal().mark();
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        e.edit();
        const std::vector<ObjId> expected = plain();
        Name first{0, 0};
        const int rc = ads_entnext(nullptr, first.data());
        // 0 stands for no entity on both sides, which is how the row that erases everything is
        // compared; id_of is asked only after a successful call.
        EXPECT_EQ(rc == RTNORM ? id_of(first) : 0, expected.empty() ? 0 : expected.front()) << e.what;
        std::vector<ObjId> walked;
        // walk() starts from null again with nothing changed since the call above, so the start is
        // looked up a second time from the same state.
        for (const Name& n : walk()) walked.push_back(id_of(n));
        EXPECT_EQ(walked, expected) << e.what;
    }
}

TEST_F(DbWalk, EmptyDrawing) {
    Name n{0, 0};
    EXPECT_EQ(ads_entnext(nullptr, n.data()), RTERROR);
    EXPECT_EQ(ads_entlast(n.data()), RTERROR);
    // The errno belongs to ads_entlast, the later of the two failing calls.
    EXPECT_EQ(get_errno(), 10);
}

TEST_F(DbWalk, LongWalksStayLinear) {
    // Many vertices walked one by one: a lookup from the start at each step would not finish.
    Name pl = polyline(1);
    const Entity* e = d().entity(id_of(pl));
    // The list grows in a copy and goes back by a single edit of the polyline, instead of one edit
    // for each of the 30,000 vertices.
    std::vector<ObjId> subs = e->subs;
    for (int i = 0; i < 30000; ++i) {
        auto v = std::make_unique<Entity>();
        v->type = "VERTEX";
        v->owner = e->id;
        v->groups() = {{8, str("0")}, {10, kO}};
        // Inserted before the last element, so the SEQEND keeps its place at the end. The vertices
        // are added but not placed: they are reached through their owner's subs.
        subs.insert(subs.end() - 1, d().add(std::move(v)));
    }
    d().edit_entity(id_of(pl))->subs = subs;
    // One main entity, the first vertex, 30,000 more and the SEQEND make 30,003; each polyline(1)
    // made below adds 3.
    EXPECT_EQ(walk().size(), 30003u);
    // Many polylines: the walk goes back from each one's vertices to the drawing's list.
    for (int i = 0; i < 500; ++i) polyline(1);
    EXPECT_EQ(walk().size(), 30003u + 3 * 500);
}

TEST_F(DbWalk, EntdelToggles) {
    Name a = line();
    Name pl = polyline(2);
    Name b = line();
    // Both handles are read now, since an erased entity gives no list to read them from.
    std::string hb = handle(b);
    std::string hp = handle(pl);
    ASSERT_EQ(ads_entdel(b.data()), RTNORM);
    EXPECT_FALSE(get(b)) << "an erased entity has no list";
    EXPECT_EQ(get_errno(), 17);
    Name n{0, 0};
    EXPECT_EQ(ads_handent(hb.c_str(), n.data()), RTERROR) << "nor a handle";
    EXPECT_EQ(get_errno(), 13);
    EXPECT_EQ(last(), pl) << "entlast skips it";
    ASSERT_EQ(ads_entdel(pl.data()), RTNORM);
    EXPECT_EQ(walk(), std::vector<Name>{a}) << "the walk skips erased entities and their vertices";
    EXPECT_EQ(mod({{-1, EntRef{id_of(pl)}}, {62, S{1}}}), RTERROR);
    EXPECT_EQ(get_errno(), 31);

    ASSERT_EQ(ads_entdel(b.data()), RTNORM) << "a second entdel restores";
    ASSERT_EQ(ads_entdel(pl.data()), RTNORM);
    EXPECT_EQ(walk().size(), 6u);
    EXPECT_EQ(last(), b);
    ASSERT_EQ(ads_handent(hp.c_str(), n.data()), RTNORM);
    EXPECT_EQ(n, pl) << "the same name as before";
}

TEST_F(DbWalk, EntdelRefusals) {
    Name pl = polyline(1);
    Name v{0, 0};
    ASSERT_EQ(ads_entnext(pl.data(), v.data()), RTNORM);
    EXPECT_EQ(ads_entdel(v.data()), RTERROR) << "a vertex goes only with its polyline";
    EXPECT_EQ(get_errno(), 2);
    // The line is made while the layer is still free; the lock comes afterwards, so the refusal is
    // that of the erasing.
    Name locked = line({0, 0, 0}, {1, 1, 0}, "L");
    lock_layer("L");
    EXPECT_EQ(ads_entdel(locked.data()), RTERROR);
    EXPECT_EQ(get_errno(), 35);
    Name layer{0, 0};
    ASSERT_EQ(ads_tblobjname("LAYER", "0", layer.data()), RTNORM);
    EXPECT_EQ(ads_entdel(layer.data()), RTERROR) << "a table entry is not an entity";
}

TEST_F(DbWalk, HandentResolvesLiveHandlesOnly) {
    Name a = line();
    std::string h = handle(a);
    std::string lower = h;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Up to 16 hex digits are read, leading zeros included: padded to 16 the handle resolves,
    // padded to 17 it is refused though its value is the same. The characters /, :, @, G, ` and g
    // are the ASCII neighbours of 0-9, A-F and a-f, so they catch a range check that is off by
    // one.
    const struct {
        std::string text;
        int result;
    } cases[] = {
        {h, RTNORM}, {lower, RTNORM}, {"", RTERROR}, {"XYZ", RTERROR}, {"0", RTERROR},
        {"FFFFFF", RTERROR}, {h + " ", RTERROR}, {"11111111111111111", RTERROR},
        {"00" + h, RTNORM}, {std::string(16 - h.size(), '0') + h, RTNORM},
        {std::string(17 - h.size(), '0') + h, RTERROR}, {"0x" + h, RTERROR}, {"+" + h, RTERROR},
        {"-" + h, RTERROR}, {" " + h, RTERROR}, {h + "G", RTERROR}, {h + "g", RTERROR},
        {h + "/", RTERROR}, {h + ":", RTERROR}, {h + "@", RTERROR}, {h + "`", RTERROR},
        {std::string("0000"), RTERROR},
    };
    for (const auto& c : cases) {
        Name n{0, 0};
        EXPECT_EQ(ads_handent(c.text.c_str(), n.data()), c.result) << '"' << c.text << '"';
        if (c.result == RTNORM) EXPECT_EQ(n, a);
        else EXPECT_EQ(get_errno(), 13);
    }
    EXPECT_EQ(ads_handent(nullptr, Name{}.data()), RTERROR);
}

TEST_F(DbWalk, ForeignEntitiesAreInvisible) {
    Name a = line();
    auto hatch = std::make_unique<Entity>();
    hatch->type = "HATCH";
    hatch->foreign = true;
    hatch->groups() = {{8, str("0")}};
    ObjId hid = d().add(std::move(hatch));
    // Placed between a and b, so the walk has to step over it and not merely stop before it.
    d().place(hid);
    Name b = line();
    auto names = walk();
    EXPECT_EQ(names, (std::vector<Name>{a, b}));
    EXPECT_FALSE(get(name_of(hid)));
    Name n{0, 0};
    // The handle comes from the record, because get() finds nothing for a foreign entity.
    EXPECT_EQ(ads_handent(handle_text(d().record(hid)->handle).c_str(), n.data()), RTERROR);
    ASSERT_EQ(ads_entdel(b.data()), RTNORM);
    EXPECT_EQ(last(), a) << "entlast passes the foreign one";
}

TEST_F(DbWalk, EntupdAndRedrawAreRecorded) {
    Name a = line();
    ASSERT_EQ(ads_entupd(a.data()), RTNORM);
    ASSERT_EQ(ads_redraw(a.data(), 3), RTNORM);
    ASSERT_EQ(ads_redraw(nullptr, 0), RTNORM);
    EXPECT_EQ(ads_redraw(a.data(), 5), RTERROR);
    EXPECT_EQ(ads_entupd(Name{0, 0}.data()), RTERROR);
    // Five calls leave three events: ads_entupd is logged as mode 0 and a null name as id 0, while
    // the refused mode 5 and the nil name leave none.
    EXPECT_EQ(planx::host::ads::redraw_log(), (std::vector<planx::host::ads::RedrawEvent>{{id_of(a), 0}, {id_of(a), 3}, {0, 0}}));
    planx::host::ads::clear_redraw_log();
    EXPECT_TRUE(planx::host::ads::redraw_log().empty());
}

// The change log read in place holds what a copy of it holds, from every cursor (the first one
// kept, the middle, the end) and after the log dropped its older half; the cursors it no longer
// holds, and those ahead of it, are refused by both.
TEST_F(DbWalk, TheChangesReadInPlaceAreTheChangesCopied) {
    std::vector<Name> made;
    for (int i = 0; i < 5; ++i) made.push_back(line({double(i), 0, 0}, {double(i), 1, 0}));
    const std::uint64_t early = d().change_cursor();
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::uint64_t end = d().change_cursor();
        // In the first check early equals end, so early + 1 is already ahead of the log; in the
        // second early lies in the dropped half.
        for (std::uint64_t cursor : {std::uint64_t{0}, early, early + 1, end / 2, end - 1, end, end + 1}) {
            std::vector<ObjId> copied;
            const bool copy = d().changes_since(cursor, copied);
            const auto in_place = d().changes_after(cursor);
            ASSERT_EQ(copy, in_place.has_value()) << cursor;
            if (copy) {
                // The form with both ends of both ranges also fails on differing lengths.
                EXPECT_TRUE(std::equal(copied.begin(), copied.end(), in_place->begin(), in_place->end())) << cursor;
            }
        }
    };
    check("a few made");
    // Edits enough to make the log drop its older half (more than 65,536 changes).
    const ObjId id = static_cast<ObjId>(made[2][0]);
    // An edit counts as a change even though nothing is altered. Odd turns touch the third line
    // and even turns go round all five, so the ids in the log vary.
    for (int i = 0; i < 70000; ++i) d().edit(i % 2 ? id : static_cast<ObjId>(made[i % 5][0]));
    // Makes sure the older half is really gone; without this the second check might never meet a
    // refused early cursor.
    EXPECT_FALSE(d().changes_after(early).has_value());
    check("the log's older half dropped");
}
