// Entities read again and again are answered from their kept view: every read must give what the
// view built afresh gives, through every kind of change between the reads.
#include "db_fixture.h"

#include "host/db/db_entities.h"
#include "host/db/db_viewcache.h"
#include "platform/fs/fs_codepage.h"

#include <functional>
#include <map>
#include <optional>

using namespace planx::db;
using namespace planx::db::testing;

namespace {

const Point3 kO{0, 0, 0}, kP{3, 1, 0}, kQ{5, 7, 0};

class DbViewCache : public DbTest {
protected:
    void TearDown() override {
        planx::fs::set_ansi_code_page("ANSI_1252");
        DbTest::TearDown();
    }

    // A record added as a file leaves it: its groups as read, not in the stored form.
    ObjId as_read(const char* type, GroupList groups, bool packed) {
        auto e = std::make_unique<Entity>();
        e->type = type;
        e->groups() = std::move(groups);
        ObjId id = d().add(std::move(e));
        d().place(id);
        if (packed) d().pack(*d().edit(id));
        return id;
    }

    // The list built afresh from the record, as a chain and back; nothing for an entity no read finds.
    std::optional<GroupList> afresh(ObjId id) {
        const Record* r = resolve(d(), name_of(id).data());
        if (r == nullptr || r->erased) return std::nullopt;
        return take(groups_to_resbuf(d(), entity_view(d(), *d().entity(id))));
    }
};

}  // namespace

TEST_F(DbViewCache, ReadsAgreeWithTheViewBuiltAfreshThroughEveryChange) {
    regapp("APP");
    std::map<std::string, ObjId> probes;
    probes["made line"] = id_of(line(kO, kP, "walls"));
    probes["line as read"] = as_read("LINE", {{8, str("\xE9t\xE9")}, {10, kO}, {11, kQ}}, false);
    probes["packed text as read"] =
        as_read("TEXT", {{1, str("Study")}, {10, kP}, {40, 0.3}, {7, str("standard")}}, true);
    ASSERT_EQ(make({{0, str("CIRCLE")}, {10, kP}, {40, 2.0}, {-3, {}}, {1001, str("APP")}, {1000, str("x")}}), RTNORM);
    probes["circle with extended data"] = id_of(last());
    ASSERT_EQ(make({{0, str("POLYLINE")}, {66, S{1}}, {70, S{1}}}), RTNORM);
    ASSERT_EQ(make({{0, str("VERTEX")}, {10, kP}}), RTNORM);
    ASSERT_EQ(make({{0, str("SEQEND")}}), RTNORM);
    const Entity* pl = d().entity(id_of(last()));
    ASSERT_EQ(pl->subs.size(), 2u);
    probes["vertex"] = pl->subs[0];
    probes["seqend"] = pl->subs[1];

    auto set_layer = [&](ObjId id, const char* layer) {
        GroupList g = *get(name_of(id));
        set_group(g, {8, str(layer)});
        ASSERT_EQ(mod(g), RTNORM);
    };
    Name made = name_of(probes["made line"]);
    // Each step with whether it changes what a read of some probe gives (extended data included).
    const struct {
        const char* what;
        bool changes;
        std::function<void()> change;
    } steps[] = {
        {"first reads", false, [] {}},
        {"entmod of a layer", true, [&] { set_layer(probes["made line"], "OTHER"); }},
        {"entmod of a vertex", true, [&] {
             GroupList g = *get(name_of(probes["vertex"]));
             set_group(g, {10, kQ});
             ASSERT_EQ(mod(g), RTNORM);
         }},
        {"the host's own edit", true, [&] { set_group(d().edit(probes["line as read"])->groups(), {11, kP}); }},
        {"undone", true, [&] { d().journal().steps(1); }},
        {"redone", true, [&] { d().journal().redo(); }},
        {"undone twice", true, [&] { d().journal().steps(2); }},
        {"erased", true, [&] { ASSERT_EQ(ads_entdel(made.data()), RTNORM); }},
        {"unerased", true, [&] { ASSERT_EQ(ads_entdel(made.data()), RTNORM); }},
        {"packed as a reader packs", false, [&] { d().pack(*d().edit(probes["line as read"])); }},
        {"extended data replaced", true,
         [&] { ASSERT_EQ(mod({{-1, EntRef{probes["circle with extended data"]}}, {-3, {}}, {1001, str("APP")},
                              {1000, str("y")}}), RTNORM); }},
        {"another code page", true, [] { planx::fs::set_ansi_code_page("DOS850"); }},
        {"the first code page again", true, [] { planx::fs::set_ansi_code_page("ANSI_1252"); }},
        {"another entity made", false, [&] { line(kQ, kO, "walls"); }},
        {"a making undone", false, [&] { d().journal().steps(1); }},
        {"everything undone", true, [&] { d().journal().back(); }},
        {"and redone", true, [&] { d().journal().redo(); }},
    };
    std::map<std::string, std::optional<GroupList>> before;
    for (const auto& s : steps) {
        s.change();
        std::map<std::string, std::optional<GroupList>> now;
        for (const auto& [what, id] : probes) {
            auto want = afresh(id);
            auto with_x = getx(name_of(id), {"*"});
            for (int read = 1; read <= 3; ++read) {
                EXPECT_EQ(get(name_of(id)), want) << s.what << ": " << what << ", read " << read;
                EXPECT_EQ(getx(name_of(id), {"*"}), with_x) << s.what << ": " << what << ", read " << read;
            }
            ASSERT_EQ(with_x.has_value(), want.has_value()) << s.what << ": " << what;
            if (want) {
                ASSERT_GE(with_x->size(), want->size()) << s.what << ": " << what;
                EXPECT_EQ(GroupList(with_x->begin(), with_x->begin() + static_cast<std::ptrdiff_t>(want->size())), *want)
                    << s.what << ": " << what << ", the extended data come after the view";
                // So that the reads after the first were answered from what was kept, or from the
                // groups of an entity stored in the view's form.
                GroupList scratch;
                const Entity& e = *d().entity(id);
                EXPECT_TRUE(stored_entity_view(d(), e, scratch).groups != nullptr || kept_entity_view(d(), e) != nullptr)
                    << s.what << ": " << what;
            }
            now[what] = with_x;
        }
        if (!before.empty()) {
            EXPECT_EQ(now != before, s.changes) << s.what;
        }
        before = std::move(now);
    }
}

TEST_F(DbViewCache, AnEntityOfAnotherDrawingUnderTheSameIdIsNotTakenForIt) {
    ObjId first = id_of(line(kO, kP, "A"));
    for (int read = 0; read < 2; ++read) ASSERT_TRUE(get(name_of(first)));
    planx::host::reset_host();
    ASSERT_EQ(make({{0, str("CIRCLE")}, {8, str("B")}, {10, kP}, {40, 2.0}}), RTNORM);
    ObjId second = id_of(last());
    ASSERT_EQ(second, first) << "the same id in the new drawing";
    for (int read = 1; read <= 3; ++read) EXPECT_EQ(get(name_of(second)), afresh(second)) << "read " << read;
    EXPECT_EQ(group_str(*get(name_of(second)), 0), "CIRCLE");
}

TEST_F(DbViewCache, AReadOnceEntityIsNotKeptAndAFilterKeepsAtOnce) {
    const Entity& a = *d().entity(id_of(line(kO, kP)));
    EXPECT_EQ(kept_entity_view(d(), a), nullptr) << "a first read";
    const GroupList* kept = kept_entity_view(d(), a);
    ASSERT_NE(kept, nullptr) << "a second read";
    EXPECT_EQ(*kept, entity_view(d(), a));
    const Entity& b = *d().entity(id_of(line(kP, kQ)));
    ASSERT_NE(kept_entity_view(d(), b, true), nullptr);
    EXPECT_EQ(*kept_entity_view(d(), b), entity_view(d(), b));
}

// An entity made or changed is listed as stored, without a second look; a copy of the record is
// listed the long way (normalised, names put upper case). Both must give the same view, and the
// short way must be the one taken where it is expected.
TEST_F(DbViewCache, MadeEntitiesListedAsStoredAgreeWithTheLongWay) {
    regapp("APP");
    using Lists = std::vector<GroupList>;
    const struct {
        const char* what;
        Lists made;                        // entmake calls in order; the last main entity is looked at
        std::optional<GroupList> changed;  // then an entmod of it (-1 added), if any
        bool short_way;                    // the main entity is read as stored
        const char* code_page = nullptr;   // set after making
    } rows[] = {
        {"line, lower case layer", {{{0, str("line")}, {8, str("walls")}, {10, kO}, {11, kP}}}, {}, true},
        {"circle, colour and thickness given as defaults",
         {{{0, str("CIRCLE")}, {62, S{256}}, {39, 0.0}, {10, kP}, {40, 2.0}}}, {}, true},
        {"solid of three corners", {{{0, str("SOLID")}, {10, kO}, {11, kP}, {12, kQ}}}, {}, true},
        {"text, lower case style, groups out of order",
         {{{0, str("TEXT")}, {40, 0.3}, {1, str("Study")}, {7, str("standard")}, {10, kP}, {8, str("notes")}}}, {},
         true},
        {"arc with extended data",
         {{{0, str("ARC")}, {10, kO}, {40, 1.0}, {50, 0.5}, {51, 2.0}, {-3, {}}, {1001, str("APP")}, {1000, str("x")}}},
         {}, true},
        {"point with a normal", {{{0, str("POINT")}, {10, kQ}, {210, Point3{0, 0, -1}}}}, {}, true},
        {"polyline with vertices",
         {{{0, str("POLYLINE")}, {8, str("walls")}, {66, S{1}}, {70, S{1}}},
          {{0, str("VERTEX")}, {10, kP}, {42, 0.5}},
          {{0, str("VERTEX")}, {10, kQ}, {8, str("other")}},
          {{0, str("SEQEND")}}},
         {}, true},
        {"polyface mesh, counts filled in",
         {{{0, str("POLYLINE")}, {66, S{1}}, {70, S{64}}},
          {{0, str("VERTEX")}, {10, kO}, {70, S{192}}},
          {{0, str("VERTEX")}, {10, kP}, {70, S{192}}},
          {{0, str("VERTEX")}, {10, kQ}, {70, S{192}}},
          {{0, str("VERTEX")}, {10, kO}, {70, S{128}}, {71, S{1}}, {72, S{2}}, {73, S{3}}},
          {{0, str("SEQEND")}}},
         {}, false},
        {"line changed: lower case layer, a colour",
         {{{0, str("LINE")}, {8, str("walls")}, {10, kO}, {11, kP}}},
         GroupList{{8, str("other")}, {62, S{3}}}, true},
        {"circle changed: extended data replaced",
         {{{0, str("CIRCLE")}, {10, kP}, {40, 2.0}, {-3, {}}, {1001, str("APP")}, {1000, str("x")}}},
         GroupList{{40, 3.0}, {-3, {}}, {1001, str("APP")}, {1000, str("y")}}, true},
        {"made under one code page, read under another",
         {{{0, str("LINE")}, {8, str("\xE9tage")}, {10, kO}, {11, kP}}}, {}, false, "DOS850"},
    };
    for (const auto& row : rows) {
        for (const auto& list : row.made) ASSERT_EQ(make(list), RTNORM) << row.what;
        ObjId id = id_of(last());
        if (row.changed) {
            GroupList change = *row.changed;
            change.insert(change.begin(), {-1, EntRef{id}});
            ASSERT_EQ(mod(change), RTNORM) << row.what;
        }
        if (row.code_page) planx::fs::set_ansi_code_page(row.code_page);
        const Entity& main = *d().entity(id);
        EXPECT_EQ(main.view_form() == &planx::fs::ansi_code_page(), row.short_way) << row.what;
        std::vector<ObjId> ids{id};
        ids.insert(ids.end(), main.subs.begin(), main.subs.end());
        for (ObjId each : ids) {
            const Entity& e = *d().entity(each);
            Entity copy(e);
            ASSERT_EQ(copy.view_form(), nullptr) << row.what;
            EXPECT_EQ(entity_view(d(), e), entity_view(d(), copy)) << row.what << ", entity " << each;
            EXPECT_EQ(get(name_of(each)), take(groups_to_resbuf(d(), entity_view(d(), copy))))
                << row.what << ", entity " << each;
        }
        planx::fs::set_ansi_code_page("ANSI_1252");
    }
}

TEST_F(DbViewCache, AChangeOfAnEntityAsReadIsListedTheLongWay) {
    ObjId id = as_read("LINE", {{8, str("walls")}, {10, kO}, {11, kQ}}, false);
    ASSERT_EQ(mod({{-1, EntRef{id}}, {62, S{2}}}), RTNORM);
    const Entity& e = *d().entity(id);
    EXPECT_EQ(e.view_form(), nullptr) << "its stored names were as read";
    EXPECT_EQ(group_str(*get(name_of(id)), 8), "WALLS");
    EXPECT_EQ(entity_view(d(), e), entity_view(d(), Entity(e)));
}

// A made entity's handle is written straight into its list: every length of handle must read as
// the long way writes it, and as the record's own handle in upper-case hex.
TEST_F(DbViewCache, HandlesOfEveryLengthAreListedAsTheLongWayWritesThem) {
    const struct {
        Handle handle;
        const char* text;
    } rows[] = {
        {0x2F, "2F"},
        {0xA0, "A0"},
        {0x100, "100"},
        {0xFFFF, "FFFF"},
        {0x10000, "10000"},
        {0xABCDEF12, "ABCDEF12"},
        {0x123456789ABCDEFull, "123456789ABCDEF"},
        {0xFEDCBA9876543210ull, "FEDCBA9876543210"},
    };
    line(kO, kP, "walls");  // its layer made beforehand: each line below takes just its own handle
    for (const auto& row : rows) {
        d().note_handle(row.handle - 1);
        ASSERT_EQ(d().handseed(), row.handle) << "the rows ascend";
        ObjId id = id_of(line(kO, kP, "walls"));
        const Entity& e = *d().entity(id);
        ASSERT_EQ(e.handle, row.handle);
        ASSERT_EQ(e.view_form(), &planx::fs::ansi_code_page()) << row.text << ": the short way";
        auto got = get(name_of(id));
        ASSERT_TRUE(got) << row.text;
        EXPECT_EQ(group_str(*got, 5), row.text);
        EXPECT_EQ(got, take(groups_to_resbuf(d(), entity_view(d(), Entity(e))))) << row.text;
    }
}

// What a filter passes is read again soon: its view is kept at once, unless the entity is stored
// in the view's form, whose reads need no view kept.
TEST_F(DbViewCache, AFilterKeepsTheViewOfWhatItPassesUnlessStoredAsTheView) {
    const struct {
        const char* what;
        std::function<ObjId()> make_one;
        bool kept;
    } rows[] = {
        {"made line", [&] { return id_of(line(kO, kP, "walls")); }, false},
        {"line as read", [&] { return as_read("LINE", {{8, str("walls")}, {10, kO}, {11, kQ}}, false); }, true},
        {"packed text as read",
         [&] { return as_read("TEXT", {{1, str("Study")}, {10, kP}, {40, 0.3}}, true); }, true},
    };
    for (const auto& row : rows) {
        const Entity& e = *d().entity(row.make_one());
        keep_entity_view(d(), e);
        const GroupList* kept = kept_entity_view(d(), e);
        EXPECT_EQ(kept != nullptr, row.kept) << row.what;
        if (kept != nullptr) {
            EXPECT_EQ(*kept, entity_view(d(), e)) << row.what;
        }
        EXPECT_EQ(get(name_of(e.id)), take(groups_to_resbuf(d(), entity_view(d(), e)))) << row.what;
    }
}
