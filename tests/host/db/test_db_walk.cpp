/*
 * Exercises the calls that walk, erase and look up drawing entities, checking result codes and
 * errno against the fixture's database. A test makes lines and polylines in a known order, then
 * compares the names it kept with what a walk, the last-entity call or a handle lookup returns.
 * Two tests also put records straight into the database, one for bulk and one for a foreign
 * entity. Erasing is a toggle, so the order of entdel calls decides what is visible at each check.
 */
#include "db_fixture.h"

using namespace planx::db;
using namespace planx::db::testing;
using planx::host::get_errno;

namespace {
const Point3 kO{0, 0, 0};
}  // namespace

class DbWalk : public DbTest {
protected:
    // The same name is passed as input and output, so the call must read it before writing the
    // next one. Any result but RTNORM ends the loop, so a failure looks the same as the end of the
    // drawing.
    std::vector<Name> walk() {
        std::vector<Name> out;
        Name n{0, 0};
        for (int r = ads_entnext(nullptr, n.data()); r == RTNORM; r = ads_entnext(n.data(), n.data()))
            out.push_back(n);
        return out;
    }
    // Adds vertices + 2 records: the POLYLINE, its vertices and the closing SEQEND, so polyline(2)
    // takes four steps of a walk. The name returned is the POLYLINE's, because last() passes over
    // sub-entities.
    Name polyline(int vertices) {
        EXPECT_EQ(make({{0, str("POLYLINE")}, {66, S{1}}}), RTNORM);
        for (int i = 0; i < vertices; ++i) EXPECT_EQ(make({{0, str("VERTEX")}, {10, Point3{double(i), 0, 0}}}), RTNORM);
        EXPECT_EQ(make({{0, str("SEQEND")}}), RTNORM);
        return last();
    }
    std::string handle(const Name& n) { return group_str(*get(n), 5); }
};

TEST_F(DbWalk, CreationOrderWithSubEntitiesAfterTheirOwner) {
    Name a = line();
    Name pl = polyline(2);
    Name b = line();
    auto names = walk();
    // One line, four polyline records and one line make 6, which puts b at index 5.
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

TEST_F(DbWalk, EmptyDrawing) {
    Name n{0, 0};
    EXPECT_EQ(ads_entnext(nullptr, n.data()), RTERROR);
    EXPECT_EQ(ads_entlast(n.data()), RTERROR);
    EXPECT_EQ(get_errno(), 10);
}

TEST_F(DbWalk, LongWalksStayLinear) {
    // Many vertices walked one by one: a lookup from the start at each step would not finish.
    Name pl = polyline(1);
    const Entity* e = d().entity(id_of(pl));
    std::vector<ObjId> subs = e->subs;
    for (int i = 0; i < 30000; ++i) {
        auto v = std::make_unique<Entity>();
        v->type = "VERTEX";
        v->owner = e->id;
        v->groups() = {{8, str("0")}, {10, kO}};
        // The last element of subs is the SEQEND, so each vertex goes in before it.
        subs.insert(subs.end() - 1, d().add(std::move(v)));
    }
    d().edit_entity(id_of(pl))->subs = subs;
    // One POLYLINE, 30001 vertices and one SEQEND.
    EXPECT_EQ(walk().size(), 30003u);
    // Many polylines: the walk goes back from each one's vertices to the drawing's list.
    for (int i = 0; i < 500; ++i) polyline(1);
    EXPECT_EQ(walk().size(), 30003u + 3 * 500);
}

TEST_F(DbWalk, EntdelToggles) {
    Name a = line();
    Name pl = polyline(2);
    Name b = line();
    // Handles are read while the entities are live: get gives nothing for an erased one, and
    // handle dereferences its result.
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
    // The line is made before its layer is locked, so only the erase meets the lock.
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
    // Handles are hexadecimal text matched in either case, but a trailing space, an unused number
    // or more digits than 64 bits hold must fail.
    const struct {
        std::string text;
        int result;
    } cases[] = {
        {h, RTNORM}, {lower, RTNORM}, {"", RTERROR}, {"XYZ", RTERROR}, {"0", RTERROR},
        {"FFFFFF", RTERROR}, {h + " ", RTERROR}, {"11111111111111111", RTERROR},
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
    d().place(hid);
    Name b = line();
    auto names = walk();
    EXPECT_EQ(names, (std::vector<Name>{a, b}));
    EXPECT_FALSE(get(name_of(hid)));
    Name n{0, 0};
    // The handle is taken from the record itself, because get refuses a foreign entity.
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
    // An update is logged with mode 0 and a null name with id 0; the two refused calls leave no
    // event.
    EXPECT_EQ(planx::host::ads::redraw_log(), (std::vector<planx::host::ads::RedrawEvent>{{id_of(a), 0}, {id_of(a), 3}, {0, 0}}));
    planx::host::ads::clear_redraw_log();
    EXPECT_TRUE(planx::host::ads::redraw_log().empty());
}
