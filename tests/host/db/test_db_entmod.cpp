#include "db_fixture.h"

using namespace planx::db;
using namespace planx::db::testing;
using planx::host::get_errno;

namespace {
const Point3 kP{1, 2, 0};
const Point3 kQ{4, 6, 0};
const Point3 kZ{0, 0, 1};
}  // namespace

TEST_F(DbTest, EntmodChangesTheGroupsGiven) {
    Name n = line(kP, kQ);
    EntRef id{id_of(n)};
    ASSERT_EQ(mod({{-1, id}, {0, str("LINE")}, {8, str("walls")}, {62, S{3}}, {11, Point3{9, 9, 0}}}), RTNORM);
    EXPECT_EQ(stable(*get(n)), (GroupList{{0, str("LINE")}, {8, str("WALLS")}, {62, S{3}}, {10, kP},
                                          {11, Point3{9, 9, 0}}, {210, kZ}}));
    EXPECT_NE(d().find_entry("LAYER", "WALLS"), nullptr) << "a new layer is made";
    // 62 256 is BYLAYER again: no longer listed.
    ASSERT_EQ(mod({{-1, id}, {62, S{256}}}), RTNORM);
    EXPECT_EQ(find_group(*get(n), 62), nullptr);
}

TEST_F(DbTest, EntmodRefusals) {
    Name n = line(kP, kQ, "LOCKED");
    Name free_line = line(kP, kQ);
    Name erased = line();
    ASSERT_EQ(ads_entdel(erased.data()), RTNORM);
    lock_layer("LOCKED");
    const struct {
        const char* what;
        GroupList list;
        int err;
    } cases[] = {
        {"no -1", {{0, str("LINE")}, {10, kP}}, 2},
        {"unknown name", {{-1, EntRef{999999}}, {10, kP}}, 2},
        {"locked layer", {{-1, EntRef{id_of(n)}}, {10, kQ}}, 35},
        {"erased entity", {{-1, EntRef{id_of(erased)}}, {10, kQ}}, 31},
        {"change of type", {{-1, EntRef{id_of(free_line)}}, {0, str("CIRCLE")}, {40, 1.0}}, 24},
        {"bad colour", {{-1, EntRef{id_of(free_line)}}, {62, S{300}}}, 27},
        {"missing linetype", {{-1, EntRef{id_of(free_line)}}, {6, str("HIDDEN")}}, 26},
        {"table entry other than DIMSTYLE", {{-1, EntRef{d().find_entry("LAYER", "0")->id}}, {62, S{1}}}, 36},
    };
    for (const auto& c : cases) {
        planx::host::set_errno(0);
        EXPECT_EQ(mod(c.list), RTERROR) << c.what;
        EXPECT_EQ(get_errno(), c.err) << c.what;
    }
    EXPECT_EQ(group_point(*get(free_line), 10), kP) << "a refused entmod changes nothing";
    EXPECT_EQ(ads_entmod(nullptr), RTERROR);
}

TEST_F(DbTest, EntmodOfASubEntity) {
    ASSERT_EQ(make({{0, str("POLYLINE")}, {66, S{1}}, {70, S{0}}}), RTNORM);
    ASSERT_EQ(make({{0, str("VERTEX")}, {10, kP}}), RTNORM);
    ASSERT_EQ(make({{0, str("VERTEX")}, {10, kQ}}), RTNORM);
    ASSERT_EQ(make({{0, str("SEQEND")}}), RTNORM);
    Name pl = last();
    Name v1{0, 0};
    ASSERT_EQ(ads_entnext(pl.data(), v1.data()), RTNORM);
    ASSERT_EQ(mod({{-1, EntRef{id_of(v1)}}, {42, 0.5}}), RTNORM);
    EXPECT_EQ(group_real(*get(v1), 42), 0.5);
    EXPECT_EQ(group_point(*get(v1), 10), kP);
}

TEST_F(DbTest, EntmodKeepsASpellingReadFromAFileUnlessChanged) {
    Name n = line();
    const Entity* e = d().entity(id_of(n));
    ensure_layer(d(), "X");
    d().edit_entry(d().find_entry("LAYER", "X")->id)->name = "Mixed";
    set_group(d().edit(e->id)->groups(), {8, str("Mixed")});
    ASSERT_EQ(mod({{-1, EntRef{e->id}}, {62, S{2}}}), RTNORM);
    EXPECT_EQ(group_str(e->groups(), 8), "Mixed") << "storage keeps it";
    EXPECT_EQ(group_str(*get(n), 8), "MIXED") << "the program sees it upper case";
}

TEST_F(DbTest, EntmodOnALayerWhoseNameCameFromAFile) {
    // Names read from files may be longer or use characters the host does not give new layers.
    Name n = line();
    std::string long_name(40, 'W');
    d().edit_entry(ensure_layer(d(), "X")->id)->name = long_name + "|DEP";
    set_group(d().edit(id_of(n))->groups(), {8, long_name + "|DEP"});
    EXPECT_EQ(mod({{-1, EntRef{id_of(n)}}, {62, S{2}}}), RTNORM);
    EXPECT_EQ(make({{0, str("LINE")}, {8, long_name + "|dep"}, {10, kP}, {11, kQ}}), RTNORM);
    EXPECT_EQ(make({{0, str("LINE")}, {8, long_name}, {10, kP}, {11, kQ}}), RTERROR) << "but no new one";
}

TEST_F(DbTest, DimstyleEntriesByEntmakeAndEntmod) {
    ASSERT_EQ(make({{0, str("DIMSTYLE")}, {2, str("arch")}, {70, S{0}}, {40, 48.0}, {140, 0.125}}), RTNORM);
    Name n{0, 0};
    ASSERT_EQ(ads_tblobjname("DIMSTYLE", "ARCH", n.data()), RTNORM);
    auto got = *get(n);
    EXPECT_EQ(got.at(0).code, -1);
    EXPECT_EQ(got.at(1), (Group{0, str("DIMSTYLE")}));
    EXPECT_EQ(got.at(2).code, 105) << "a DIMSTYLE's handle is in 105";
    EXPECT_EQ(stable(got),
              (GroupList{{0, str("DIMSTYLE")}, {2, str("ARCH")}, {70, S{0}}, {40, 48.0}, {140, 0.125}}));
    EXPECT_EQ(make({{0, str("DIMSTYLE")}, {2, str("ARCH")}}), RTERROR) << "exists already";
    EXPECT_EQ(get_errno(), 1);
    EXPECT_EQ(make({{0, str("DIMSTYLE")}, {70, S{0}}}), RTERROR);
    EXPECT_EQ(get_errno(), 47);

    ASSERT_EQ(mod({{-1, EntRef{id_of(n)}}, {40, 96.0}}), RTNORM);
    EXPECT_EQ(group_real(*get(n), 40), 96.0);
    EXPECT_EQ(mod({{-1, EntRef{id_of(n)}}, {2, str("STANDARD")}}), RTERROR) << "rename onto another entry";
    ASSERT_EQ(mod({{-1, EntRef{id_of(n)}}, {2, str("arch2")}}), RTNORM);
    EXPECT_NE(d().find_entry("DIMSTYLE", "ARCH2"), nullptr);
}

TEST_F(DbTest, EntmodOfRepeatedGroupsReplacesThemAll) {
    auto points = [](int n) {
        GroupList g;
        for (int i = 0; i < n; ++i) g.emplace_back(10, Point3{double(i), 0, 0});
        return g;
    };
    GroupList spline = {{0, str("SPLINE")}, {70, S{8}}, {71, S{3}}};
    GroupList three = points(3);
    spline.insert(spline.end(), three.begin(), three.end());
    ASSERT_EQ(make(spline), RTNORM);
    Name n = last();
    auto tens = [&] {
        GroupList out;
        GroupList all = *get(n);
        for (const auto& g : all)
            if (g.code == 10) out.push_back(g);
        return out;
    };
    EXPECT_EQ(tens(), points(3));
    for (int count : {2, 5, 1}) {
        GroupList m = {{-1, EntRef{id_of(n)}}};
        GroupList p = points(count);
        m.insert(m.end(), p.begin(), p.end());
        ASSERT_EQ(mod(m), RTNORM);
        EXPECT_EQ(tens(), points(count)) << count;
        EXPECT_EQ(group_int(*get(n), 71), 3) << "the other groups stay";
    }
}
