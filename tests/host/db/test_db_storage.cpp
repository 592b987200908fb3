#include "host/db/db_chunk.h"
#include "host/db/db_drawing.h"
#include "platform/fs/fs_codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>

#include <sys/mman.h>
#include <unistd.h>

using namespace planx::db;

TEST(DbStorage, NewDrawingHasTheHostsDefaults) {
    auto d = Drawing::new_drawing();
    struct Case { const char* table; const char* name; } cases[] = {
        {"LAYER", "0"}, {"LTYPE", "CONTINUOUS"}, {"LTYPE", "BYLAYER"}, {"LTYPE", "BYBLOCK"},
        {"STYLE", "STANDARD"}, {"DIMSTYLE", "STANDARD"}, {"APPID", "ACAD"}, {"VPORT", "*ACTIVE"},
        {"layer", "0"}, {"ltype", "continuous"},
    };
    // The last two cases spell table and entry in small letters, so both parts of the lookup must
    // ignore case.
    for (const auto& c : cases) EXPECT_NE(d->find_entry(c.table, c.name), nullptr) << c.table << " " << c.name;
    // Both the number of tables and their order are held to: a table added or moved to either end
    // fails here.
    EXPECT_EQ(d->tables().size(), 9u);
    EXPECT_EQ(d->tables().front().name, "VPORT");
    EXPECT_EQ(d->tables().back().name, "BLOCK");
}

TEST(DbStorage, HandlesAreNeverReusedAndStayAboveOnesRead) {
    Drawing d;
    auto e = std::make_unique<Entity>();
    e->handle = 0x100;
    ObjId a = d.add(std::move(e));
    // This entity comes without a handle, so add must give it one. It has to lie above 0x100, the
    // handle just read in, or a later record could take a handle the file already uses.
    ObjId b = d.add(std::make_unique<Entity>());
    EXPECT_EQ(d.by_handle(0x100), a);
    EXPECT_GT(d.record(b)->handle, Handle{0x100});
    EXPECT_EQ(d.by_handle(d.record(b)->handle), b);
    // An id that was never given out yields null, and so does asking for a table entry by the id
    // of an entity, two lines on. Callers can test the pointer and need not check the id or kind
    // first.
    EXPECT_EQ(d.record(999), nullptr);
    EXPECT_EQ(d.entity(a)->kind, RecordKind::Entity);
    EXPECT_EQ(d.table_entry(a), nullptr);
}

namespace {

// A record read from a file: its lists packed in the drawing's store.
ObjId add_packed(Drawing& d, GroupList groups, Kept kept = {}, Xdata xdata = {}) {
    auto e = std::make_unique<Entity>();
    e->type = "LINE";
    e->groups() = std::move(groups);
    e->kept() = std::move(kept);
    e->xdata() = std::move(xdata);
    // Packing has to come before add, because the move into add leaves e null.
    d.pack(*e);
    return d.add(std::move(e));
}

// The same lists packed value by value, as the reader packs them.
void build(PackBuilder& b, std::size_t run, const Group& g) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The branches are chosen at compile time, since v has another type in each. There is
            // no final else, so a value kind added to Value needs its own branch here, or its
            // groups are dropped without a word from the compiler.
            if constexpr (std::is_same_v<T, std::monostate>) b.none(run, g.code);
            else if constexpr (std::is_same_v<T, std::string>) b.text(run, g.code, v);
            else if constexpr (std::is_same_v<T, double>) b.real(run, g.code, v);
            else if constexpr (std::is_same_v<T, Point3>) b.point(run, g.code, v);
            else if constexpr (std::is_same_v<T, std::int16_t>) b.int16(run, g.code, v);
            else if constexpr (std::is_same_v<T, std::int32_t>) b.int32(run, g.code, v);
            else if constexpr (std::is_same_v<T, std::int64_t>) b.int64(run, g.code, v);
            else if constexpr (std::is_same_v<T, Binary>) b.binary(run, g.code, v);
            else if constexpr (std::is_same_v<T, EntRef>) b.ename(run, g.code, v);
        },
        g.value);
}

}  // namespace

TEST(DbStorage, PackedListsDecodeToWhatWasPacked) {
    const std::string long_text(300, 'x');  // a length of more than one byte
    struct Case {
        const char* what;
        GroupList groups;
        Kept kept;
        Xdata xdata;
    } cases[] = {
        {"every value kind",
         {{8, std::string("WALLS")}, {10, Point3{1.5, -2.25, 1e300}}, {40, -0.0}, {62, std::int16_t{-7}},
          {90, std::int32_t{-100000}}, {160, std::int64_t{1} << 40}, {-2, EntRef{42}}, {310, Binary{0, 255, 7}},
          {0, Value{}}},
         {}},
        {"points in a plane and out of it",
         {{10, Point3{1, 2, 0}}, {11, Point3{3, 4, -0.0}}, {1010, Point3{0, 0, 0}}, {210, Point3{0, 0, 1}}},
         {}},
        {"numbers a float holds, and not, in the groups and the extended data",
         {{40, 2.5}, {41, 0.1}, {42, 3.0e38}, {43, 1e39}, {10, Point3{76.5, 2.75, 81.5}}, {11, Point3{76.5, 2.75, 0}},
          {12, Point3{76.5, 1.0 / 3, 0}}, {13, Point3{1, 2, -0.0}}, {14, Point3{1, 2, 1.0 / 3}}},
         {},
         {{"PLANX", {{1040, 2.5}, {1010, Point3{76.5, 2.75, 81.5}}, {1011, Point3{1, 2, 0}}}}}},
        {"reals at 0, at -0 and beside them, in the groups and the extended data",
         {{40, 0.0}, {41, -0.0}, {42, 1e-310}, {50, 0.0}},
         {},
         {{"PLANX", {{1040, 0.0}, {1041, -0.0}, {1070, std::int16_t{1}}, {1042, 0.0}}}}},
        {"empty and long texts", {{1, std::string()}, {3, long_text}, {1000, std::string("a\0b", 3)}}, {}},
        {"layer and linetype names (by number) beside other texts and the same names in the extended data",
         {{8, std::string("WALLS")}, {6, std::string("CONTINUOUS")}, {8, std::string("WALLS")}, {6, std::string()},
          {8, long_text}, {7, std::string("WALLS")}, {1, std::string("CONTINUOUS")}, {2, std::string("WALLS")}},
         {{"AcDbEntity", {{8, "WALLS"}}}},
         {{"PLANX", {{1000, std::string("WALLS")}, {1003, std::string("CONTINUOUS")}}}}},
        {"kept runs",
         {},
         {{"", {{102, "{ACAD_REACTORS"}, {330, "1F"}, {102, "}"}}},
          {"AcDbEntity", {{370, "-1"}, {420, long_text}}},
          {"AcDbText", {}}}},
        {"extended data",
         {{8, std::string("0")}},
         {},
         {{"PLANX", {{1000, std::string("wall")}, {1002, std::string("{")}, {1010, Point3{1, 2, 3}}, {1070, std::int16_t{4}},
                     {1002, std::string("}")}}},
          {"EMPTY", {}},
          {"LONG", {{1000, long_text}}}}},
        {"nothing", {}, {}, {}},
    };
    for (const auto& c : cases) {
        Drawing d;
        ObjId id = add_packed(d, c.groups, c.kept, c.xdata);
        const Record& r = *d.record(id);
        EXPECT_EQ(!r.packed_groups().empty(), !c.groups.empty()) << c.what;
        EXPECT_EQ(!r.packed_kept().empty(), !c.kept.empty()) << c.what;
        EXPECT_EQ(!r.packed_xdata().empty(), !c.xdata.empty()) << c.what;
        EXPECT_EQ(r.has_kept(), !c.kept.empty()) << c.what;
        EXPECT_EQ(r.has_xdata(), !c.xdata.empty()) << c.what;
        std::vector<std::string> apps, want;
        r.each_xdata_app([&](std::string_view a) { apps.emplace_back(a); });
        for (const auto& x : c.xdata) want.push_back(x.app);
        EXPECT_EQ(apps, want) << c.what;
        EXPECT_EQ(r.groups(), c.groups) << c.what;
        EXPECT_EQ(r.kept(), c.kept) << c.what;
        EXPECT_EQ(r.xdata(), c.xdata) << c.what;
        EXPECT_TRUE(r.packed_groups().empty()) << c.what << ": decoded once asked for";

        // Built value by value, in runs given out of order: the same bytes. The builder is reused
        // from case to case, as the reader reuses it.
        static PackBuilder b;
        b.clear();
        // The first groups in runs of their own, the rest in the last run, given last run first.
        constexpr std::size_t last = PackBuilder::kRuns - 1;
        for (std::size_t i = last; i < c.groups.size(); ++i) build(b, last, c.groups[i]);
        for (std::size_t i = std::min(last, c.groups.size()); i-- > 0;) build(b, i, c.groups[i]);
        for (const auto& k : c.kept) {
            if (k.tags.empty()) continue;  // a run of no tags is not a thing the reader makes
            for (const auto& t : k.tags) b.keep(k.subclass, t.code, t.value);
        }
        for (const auto& x : c.xdata) {
            b.app(x.app);
            for (const auto& g : x.groups) build(b, PackBuilder::kXdata, g);
        }
        Kept kept_made;
        for (const auto& k : c.kept)
            if (!k.tags.empty()) kept_made.push_back(k);
        PackStore store;
        PackedLists packed = pack_lists(store, c.groups, kept_made, c.xdata);
        std::vector<std::byte> got(b.size());
        PackedLists made = b.write(got.data());
        EXPECT_EQ(made.groups, packed.groups) << c.what;
        EXPECT_EQ(made.kept, packed.kept) << c.what;
        EXPECT_EQ(made.xdata, packed.xdata) << c.what;
        ASSERT_EQ(got.size(), packed.groups + packed.kept + packed.xdata) << c.what;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), packed.data)) << c.what;

        // A record made afresh and kept packed (its lists straight to the store), then packed
        // again with one list decoded (the rest copied as packed): the same bytes each time.
        auto bytes_of = [](const Record& rec) {
            std::vector<std::byte> all(rec.packed_groups().begin(), rec.packed_groups().end());
            all.insert(all.end(), rec.packed_kept().begin(), rec.packed_kept().end());
            all.insert(all.end(), rec.packed_xdata().begin(), rec.packed_xdata().end());
            return all;
        };
        auto fresh = d.make<Entity>();
        fresh->type = "LINE";
        fresh->groups() = c.groups;
        fresh->kept() = kept_made;
        fresh->xdata() = c.xdata;
        d.keep_packed(*fresh);
        EXPECT_EQ(bytes_of(*fresh), got) << c.what << ": made afresh";
        static_cast<void>(fresh->xdata());
        d.keep_packed(*fresh);
        EXPECT_EQ(bytes_of(*fresh), got) << c.what << ": packed again";
        EXPECT_EQ(std::as_const(*fresh).groups(), c.groups) << c.what;
        EXPECT_EQ(std::as_const(*fresh).kept(), kept_made) << c.what;
        EXPECT_EQ(std::as_const(*fresh).xdata(), c.xdata) << c.what;
        GroupList groups;
        Kept kept;
        Xdata xdata;
        b.unpack(groups, kept, xdata);
        EXPECT_EQ(groups, c.groups) << c.what;
        EXPECT_EQ(kept, kept_made) << c.what;
        EXPECT_EQ(xdata, c.xdata) << c.what;
        EXPECT_TRUE(r.packed_kept().empty()) << c.what;
        EXPECT_TRUE(r.packed_xdata().empty()) << c.what;
    }
}

TEST(DbStorage, APackedPointKeepsTheSignOfItsZero) {
    Drawing d;
    ObjId id = add_packed(d, {{10, Point3{1, 2, -0.0}}, {11, Point3{1, 2, 0.0}}, {40, -0.0}, {41, 0.0}});
    const GroupList& g = d.record(id)->groups();
    EXPECT_TRUE(std::signbit(std::get<Point3>(g[0].value)[2]));
    EXPECT_FALSE(std::signbit(std::get<Point3>(g[1].value)[2]));
    EXPECT_TRUE(std::signbit(std::get<double>(g[2].value))) << "a real of -0";
    EXPECT_FALSE(std::signbit(std::get<double>(g[3].value))) << "a real of 0";
}

TEST(DbStorage, APackedRecordIsReadWithoutDecodingAndCopiedDecoded) {
    Drawing d;
    GroupList groups{{8, std::string("DOORS")}, {10, Point3{1, 2, 3}}, {8, std::string("second")}};
    Xdata xdata{{"PLANX", {{1070, std::int16_t{1}}}}};
    ObjId id = add_packed(d, groups, {{"AcDbEntity", {{370, "25"}}}}, xdata);
    const Record& r = *d.record(id);
    struct Case {
        int code;
        bool found;
        Value value;
    } cases[] = {{8, true, std::string("DOORS")}, {10, true, Point3{1, 2, 3}}, {62, false, {}}};
    // Code 8 stands twice in the list and find must give the first, DOORS, not "second". Code 62
    // is absent, and then g.value is not looked at.
    for (const auto& c : cases) {
        Group g;
        bool found = r.find(c.code, g);
        EXPECT_EQ(found, c.found) << c.code;
        EXPECT_EQ(found ? g.value : Value{}, c.value) << c.code;
    }
    EXPECT_FALSE(r.packed_groups().empty()) << "find decodes nothing";

    // A copy may outlive the store: it holds the lists themselves, and the original stays packed.
    Entity copy(static_cast<const Entity&>(r));
    EXPECT_TRUE(copy.packed_groups().empty());
    EXPECT_TRUE(copy.packed_kept().empty());
    EXPECT_FALSE(r.packed_groups().empty());
    EXPECT_TRUE(copy.packed_xdata().empty());
    EXPECT_EQ(copy.groups(), groups);
    EXPECT_EQ(copy.xdata(), xdata);
    // r.kept() decodes the original's kept list, so it is asked for last.
    EXPECT_EQ(copy.kept(), r.kept());
}

TEST(DbStorage, UndoOfAnEditOfAPackedRecordRestoresItsLists) {
    Drawing d;
    GroupList groups{{8, std::string("0")}, {10, Point3{0, 0, 0}}, {11, Point3{5, 5, 0}}};
    Kept kept{{"AcDbEntity", {{370, "-3"}}}};
    Xdata xdata{{"PLANX", {{1000, std::string("door")}}}};
    ObjId id = add_packed(d, groups, kept, xdata);
    d.place(id);
    // Drops whatever placing the record left in the journal, so that the steps below begin with
    // CHANGE.
    d.journal().clear();
    d.journal().begin_step("CHANGE");
    // The record is still packed when the edit begins, so the journal has to bring back lists that
    // were never decoded before the change.
    set_group(d.edit(id)->groups(), {8, std::string("MOVED")});
    d.edit(id)->kept().clear();
    d.edit(id)->xdata().clear();
    d.journal().end_step();
    EXPECT_EQ(group_str(d.record(id)->groups(), 8), "MOVED");
    // One call takes back all three edits, as they were made between the same begin_step and
    // end_step.
    d.journal().steps(1);
    EXPECT_EQ(d.record(id)->groups(), groups);
    EXPECT_EQ(d.record(id)->kept(), kept);
    EXPECT_EQ(d.record(id)->xdata(), xdata);
    d.journal().redo();
    EXPECT_EQ(group_str(d.record(id)->groups(), 8), "MOVED");
    EXPECT_TRUE(d.record(id)->kept().empty());
    EXPECT_TRUE(d.record(id)->xdata().empty());
}

TEST(DbStorage, HandleIndexFindsWhatAMapFinds) {
    // Consecutive handles (a file's), scattered ones, large ones and one named twice.
    std::vector<std::pair<Handle, ObjId>> named;
    // The ids are kept apart from the handles (handle 1 has id 11), so an index that gave back the
    // handle itself would fail.
    for (Handle h = 1; h <= 5000; ++h) named.push_back({h, h + 10});
    for (Handle h = 1; h <= 200; ++h) named.push_back({h * 1000003, h});
    named.push_back({~Handle{0}, 7});
    // Handle 42 had id 52 from the first loop and must now give 99.
    named.push_back({42, 99});  // again: the later name holds
    HandleIndex index;
    std::unordered_map<Handle, ObjId> map;
    for (auto [h, id] : named) {
        index.set(h, id);
        map[h] = id;
    }
    // Setting handle 0 has to be ignored, since the loop over absent handles below expects find(0)
    // to be 0.
    index.set(0, 5);  // no handle: never named
    for (auto [h, id] : map) EXPECT_EQ(index.find(h), id) << h;
    // 5001 lies just past the consecutive run and 1000002 just below the first scattered handle,
    // where an index that is off by one would answer wrongly.
    for (Handle h : {Handle{0}, Handle{5001}, Handle{1000002}, Handle{1} << 40}) EXPECT_EQ(index.find(h), 0u) << h;
    HandleIndex empty;
    EXPECT_EQ(empty.find(1), 0u);
}

// A paged array holds what a vector holds, however it grows (element by element, by jumps within
// a page and across several), reads added by a jump as value-initialised, and never moves an
// element once it is in.
TEST(DbStorage, PagedArrayHoldsWhatAVectorHoldsAndKeepsItsPlaces) {
    using Paged = PagedArray<std::uint32_t, 4>;  // pages of 16
    struct Step {
        const char* what;
        std::size_t push = 0, grow_to = 0;
    } steps[] = {
        {"pushed into the first page", 5},  {"pushed to its end", 11},  {"pushed into the next", 1},
        {"grown within a page", 0, 20},     {"grown to a page's end", 0, 32}, {"grown across pages", 0, 75},
        {"grown to no more", 0, 40},        {"pushed after a jump", 30},
    };
    Paged paged;
    std::vector<std::uint32_t> vec;
    std::vector<const std::uint32_t*> places;
    std::uint32_t next = 1;
    for (const auto& s : steps) {
        for (std::size_t i = 0; i < s.push; ++i) {
            paged.push_back(next);
            vec.push_back(next++);
        }
        if (s.grow_to > vec.size()) vec.resize(s.grow_to, 0);
        paged.grow_to(s.grow_to);
        ASSERT_EQ(paged.size(), vec.size()) << s.what;
        for (std::size_t i = 0; i < vec.size(); ++i) ASSERT_EQ(paged[i], vec[i]) << s.what << ": " << i;
        EXPECT_EQ(paged.back(), vec.back()) << s.what;
        for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(&paged[i], places[i]) << s.what << ": " << i;
        for (std::size_t i = places.size(); i < vec.size(); ++i) places.push_back(&paged[i]);
    }
    EXPECT_TRUE(Paged().empty());
}

// A record's kind is one shared copy of its text: whatever texts come and in whatever order (alike
// in their first bytes, their lengths or their last, with a NUL inside, again after others), each
// reads back as given and compares as the texts do.
TEST(DbStorage, RecordKindsReadAndCompareAsTheirTexts) {
    std::vector<std::string> texts = {"LINE", "LINES", "LIN", "line", "", "ACAD_PROXY_ENTITY", "ACAD_PROXY_ENTITZ",
                                      "ACAD_PROXY_ENTXTY",  // (the first bytes, the length and the last of another)
                                      std::string("A\0B", 3), std::string("A\0C", 3), std::string(100, 'X'),
                                      std::string(99, 'X') + "Y"};
    for (int i = 0; i < 12; ++i) texts.push_back("KIND" + std::to_string(i));
    std::vector<std::string> order = texts;
    order.insert(order.end(), texts.rbegin(), texts.rend());
    std::vector<RecordType> kinds;
    for (const auto& t : order) {
        Entity e;
        e.type = t;
        kinds.push_back(Entity(e).type);  // (a copy keeps it)
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        ASSERT_EQ(kinds[i].str(), order[i]) << i;
        EXPECT_EQ(kinds[i].size(), order[i].size()) << i;
        for (std::size_t j = 0; j < order.size(); ++j) {
            EXPECT_EQ(kinds[i] == kinds[j], order[i] == order[j]) << i << " " << j;
            EXPECT_EQ(kinds[i] == order[j], order[i] == order[j]) << i << " " << j;
            EXPECT_EQ(kinds[i] == std::string_view(order[j]), order[i] == order[j]) << i << " " << j;
            EXPECT_EQ(kinds[i] <=> kinds[j], order[i] <=> order[j]) << i << " " << j;
            EXPECT_EQ(kinds[i] <=> order[j], order[i] <=> order[j]) << i << " " << j;
        }
    }
    EXPECT_TRUE(RecordType().empty());
    EXPECT_EQ(RecordType(), RecordType(""));
}

TEST(DbStorage, HandleIndexFindsWhatAMapFindsHoweverTheHandlesCome) {
    using Seq = std::vector<Handle>;
    auto run = [](Handle from, Handle to, Handle step) {
        Seq s;
        for (Handle h = from; h <= to; h += step) s.push_back(h);
        return s;
    };
    auto join = [](std::initializer_list<Seq> parts) {
        Seq s;
        for (const auto& p : parts) s.insert(s.end(), p.begin(), p.end());
        return s;
    };
    Seq down;
    for (Handle h = 9000; h >= 1; --h) down.push_back(h);
    // Some reserve room first, for as many handles as they name and a top (a drawing being read
    // reserves by its count and its seed): the same finds, whether the room is right or not.
    struct Case {
        const char* what;
        Seq handles;
        std::size_t reserve_n = 0;
        Handle reserve_top = 0;
    } cases[] = {
        {"in order from 1", run(1, 20000, 1)},
        {"in order from far up", run(Handle{1} << 36, (Handle{1} << 36) + 3000, 1)},
        {"newest first", down},
        {"every third", run(3, 30000, 3)},
        {"sparse, then dense below them", join({run(5000, 200000, 5000), run(1, 60000, 1)})},
        {"far ones first, which the dense run then covers", join({run(6000, 9000, 500), run(1, 12000, 1)})},
        {"a dense run, a gap and another", join({run(1, 4000, 1), run(50000, 52000, 1), run(4001, 60000, 1)})},
        {"named twice: the later holds", join({run(1, 3000, 1), run(1, 3000, 7), run(100000, 100100, 1),
                                                run(100000, 100100, 3)})},
        {"reserved for them, then more past the top", join({run(1, 20000, 1), run(20001, 45000, 1)}), 20000, 20001},
        {"reserved to a top far above", join({run(1, 5000, 1), run(Handle{1} << 40, (Handle{1} << 40) + 10, 1)}),
         5010, (Handle{1} << 40) + 11},
        {"reserved with gaps below the top", run(2, 30000, 2), 15000, 30001},
        {"reserved too little", run(1, 20000, 1), 10, 20},
        {"reserved with no top", run(1, 20000, 1), 20000, 0},
    };
    for (const auto& c : cases) {
        HandleIndex index;
        if (c.reserve_n != 0) index.reserve(c.reserve_n, c.reserve_top);
        std::unordered_map<Handle, ObjId> map;
        ObjId id = 0;
        for (Handle h : c.handles) {
            index.set(h, ++id);
            map[h] = id;
        }
        Handle top = 0;
        for (auto [h, named] : map) {
            top = std::max(top, h);
            ASSERT_EQ(index.find(h), named) << c.what << ": " << h;
        }
        // Handles never named, just past, between and far above those named.
        for (Handle h = 0; h < 200; ++h)
            if (!map.count(h)) {
                EXPECT_EQ(index.find(h), 0u) << c.what << ": " << h;
            }
        for (Handle h : {top + 1, top + 4097, top * 3 + 1, ~Handle{0}})
            if (!map.count(h)) {
                EXPECT_EQ(index.find(h), 0u) << c.what << ": " << h;
            }
        for (Handle h = 1; h < top && h < 300000; h += 97)
            if (!map.count(h)) {
                EXPECT_EQ(index.find(h), 0u) << c.what << ": " << h;
            }
    }
}

TEST(DbStorage, ARecordInTheDrawingsRoomOrOnTheHeapIsUndoneAndRedoneInPlace) {
    for (bool pooled : {true, false}) {
        Drawing d;
        // The two ways to own a new record: make places it in the drawing's own room, owned wraps
        // one from the heap. What follows must come out the same for both.
        Owned<Entity> e = pooled ? d.make<Entity>() : owned(std::make_unique<Entity>());
        EXPECT_EQ(e->room.pooled(), pooled);
        e->type = "LINE";
        e->groups() = {{8, std::string("0")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 1, 0}}};
        ObjId id = d.add(std::move(e));
        // Kept to compare with after each undo and redo: the record has to stay at this address,
        // not merely come back with equal content.
        const Record* at = d.record(id);

        // Placed in a step, then taken out by undo: the journal's record stays valid, and redo
        // puts the same record back.
        d.journal().begin_step("LINE");
        d.place(id);
        d.journal().end_step();
        d.journal().steps(1);
        EXPECT_EQ(d.record(id), at) << pooled;
        // Undoing the placement leaves the record reachable by its id but marked dead, so a lookup
        // by id alone does not say that a record is live.
        EXPECT_TRUE(d.record(id)->dead()) << pooled;
        d.journal().redo();
        EXPECT_FALSE(d.record(id)->dead()) << pooled;

        // An edit undone puts the content back into the record where it is, which keeps its room.
        d.journal().begin_step("CHANGE");
        set_group(d.edit(id)->groups(), {8, std::string("MOVED")});
        d.journal().end_step();
        d.journal().steps(1);
        EXPECT_EQ(d.record(id), at) << pooled;
        // The edit's undo restores content only. Were the room restored from a saved copy, a
        // pooled record would come back marked as the heap's.
        EXPECT_EQ(d.record(id)->room.pooled(), pooled);
        EXPECT_EQ(group_str(d.record(id)->groups(), 8), "0") << pooled;
        d.journal().redo();
        EXPECT_EQ(d.record(id)->room.pooled(), pooled);
        EXPECT_EQ(group_str(d.record(id)->groups(), 8), "MOVED") << pooled;

        // A copy is the heap's, whatever the room of what it copies.
        Entity copy(*d.entity(id));
        EXPECT_FALSE(copy.room.pooled());
    }
}

TEST(DbStorage, HugePagesAreLeftAfterSlowFaultsInARowAndTriedAgainNowAndThen) {
    // A character per full chunk: f a huge page that came quickly, s one that came slowly, u and e
    // just under and at the slow mark, - a chunk of small pages (no huge page asked for), and ~
    // the small ones before a huge page is tried again (all but one of kProbeEvery).
    struct Case {
        const char* what;
        const char* chunks;
    } cases[] = {
        {"all quick", "ffffffffffff"},
        {"slow ones apart", "fsfffsffsfsf"},
        {"just under the mark, in a row", "uuuuuuuu"},
        {"at the mark, in a row", "ee~ff"},
        {"two slow in a row, a quick try brings them back", "ss~ffff"},
        {"a slow try keeps them left", "ss~s~s~f"},
        {"back, then one slow does not leave them", "fss~fsfsf"},
        {"back, then two slow again", "ss~fss~f"},
        {"a quick one between starts the count again", "sfss~f"},
    };
    using std::chrono::microseconds;
    for (const auto& c : cases) {
        std::string want;
        for (const char* at = c.chunks; *at != '\0'; ++at)
            want += *at == '~' ? std::string(HugePageTrend::kProbeEvery - 1, '-') : std::string(1, *at);
        HugePageTrend trend;
        std::string got;
        for (const char* at = want.c_str(); *at != '\0'; ++at) {
            if (!trend.take_huge()) {
                got += '-';
                continue;
            }
            got += *at == '-' ? '?' : *at;
            const microseconds took = *at == 'f' ? microseconds(150)
                                      : *at == 'u' ? HugePageTrend::kSlow - microseconds(1)
                                      : *at == 'e' ? HugePageTrend::kSlow
                                                   : microseconds(2500);
            trend.noted(took);
        }
        EXPECT_EQ(got, want) << c.what;
    }
}

TEST(DbStorage, FullChunksAreMappedAloneAndGoBackWhole) {
    // Full chunks made and dropped in turns ('+' makes one, a digit drops the one made that many
    // places before the last): each kept one lies on a huge page's bound, apart from the others,
    // and keeps its bytes; a dropped one's every page has left the process, and nothing beside it
    // went with it.
    struct Again {
        ~Again() { huge_page_trend().reset(); }
    } again;
    const auto mapped = [](const std::byte* p) {  // the page that holds p
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        unsigned char v = 0;
        return ::mincore(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(p) / page * page), page, &v) == 0;
    };
    const char* runs[] = {"+", "+0", "++0+1", "+++1+0+2", "++++3210"};
    for (const bool huge : {true, false}) {
        huge_page_trend().reset();
        if (!huge)
            for (int i = 0; i < HugePageTrend::kSlowInRow; ++i) huge_page_trend().noted(HugePageTrend::kSlow);
        for (const char* run : runs) {
            std::vector<std::pair<Chunk, unsigned char>> kept;
            unsigned char fill = 0;
            for (const char* at = run; *at != '\0'; ++at) {
                if (*at == '+') {
                    Chunk c = new_chunk();
                    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(c.get()) % kChunkSize, 0u) << run;
                    std::memset(c.get(), ++fill, kChunkSize);
                    kept.emplace_back(std::move(c), fill);
                    continue;
                }
                const std::size_t back = static_cast<std::size_t>(*at - '0');
                ASSERT_LT(back, kept.size()) << run;
                const auto gone = kept.begin() + static_cast<std::ptrdiff_t>(kept.size() - 1 - back);
                const std::byte* from = gone->first.get();
                kept.erase(gone);
                for (std::size_t off = 0; off < kChunkSize; off += 64 << 10) EXPECT_FALSE(mapped(from + off)) << run;
                EXPECT_FALSE(mapped(from + kChunkSize - 1)) << run;
            }
            for (const auto& [c, f] : kept) {
                EXPECT_TRUE(mapped(c.get()) && mapped(c.get() + kChunkSize - 1)) << run;
                EXPECT_TRUE(std::all_of(c.get(), c.get() + kChunkSize, [&](std::byte b) { return b == std::byte{f}; }))
                    << run;
            }
        }
    }
}

TEST(DbStorage, ARunHoldsTheBytesOfEachOfItsChunksAndNoneBesideThem) {
    // Runs of chunks taken in turns ('g' the next of the run for a few bytes, 'G' for a full
    // chunk's worth, 'o' one of its own of 100 KB, 'O' of 3 MB, '1' of one byte). Every chunk's
    // first and last byte, its end, a piece over its end, the byte before it and pieces between
    // chunks are asked of the run, against what the chunks taken say.
    struct Again {
        ~Again() { huge_page_trend().reset(); }
    } again;
    const char* runs[] = {"", "g", "1", "gggggggg", "ggggggggGGG", "goOg1gGoO", "OOoo11", "gGgGoGOG1G"};
    for (const bool huge : {true, false}) {
        huge_page_trend().reset();
        if (!huge)
            for (int i = 0; i < HugePageTrend::kSlowInRow; ++i) huge_page_trend().noted(HugePageTrend::kSlow);
        for (const char* run : runs) {
            ChunkRun chunks;
            std::vector<std::pair<std::uintptr_t, std::size_t>> taken;
            for (const char* at = run; *at != '\0'; ++at) {
                std::size_t size = 0;
                const std::byte* p = nullptr;
                switch (*at) {
                case 'g': p = chunks.grow(16, size); break;
                case 'G': p = chunks.grow(kChunkSize, size); break;
                case 'o': p = chunks.own(size = 100 << 10); break;
                case 'O': p = chunks.own(size = 3 << 20); break;
                default: p = chunks.own(size = 1); break;
                }
                taken.emplace_back(reinterpret_cast<std::uintptr_t>(p), size);
            }
            const auto in_one = [&](std::uintptr_t at, std::size_t n) {
                return std::any_of(taken.begin(), taken.end(), [&](const auto& c) {
                    return at >= c.first && at + n >= at && at + n <= c.first + c.second;
                });
            };
            std::vector<std::pair<std::uintptr_t, std::size_t>> asked = {{0, 0}, {0, 1}, {~std::uintptr_t{0} - 8, 1}};
            for (const auto& [from, size] : taken) {
                for (const std::size_t n : {std::size_t{0}, std::size_t{1}, size})
                    asked.emplace_back(from, n);
                asked.emplace_back(from + size - 1, 1);
                asked.emplace_back(from + size - 1, 2);
                asked.emplace_back(from + size, 0);
                asked.emplace_back(from + size, 1);
                asked.emplace_back(from + size / 2, size - size / 2);
                asked.emplace_back(from + size / 2, size - size / 2 + 1);
                asked.emplace_back(from - 1, 1);
                asked.emplace_back(from - 1, 0);
                asked.emplace_back(from + size + 4096, 8);
            }
            for (const auto& [at, n] : asked)
                EXPECT_EQ(chunks.holds(reinterpret_cast<const std::byte*>(at), n), in_one(at, n))
                    << run << " at " << at << " n " << n << (huge ? " huge" : " small");
        }
    }
}

TEST(DbStorage, StoresGiveRoomsThatStayApartAndKeepTheirBytesAsTheyGrow) {
    // Runs of room asked for one after another: small ones across the first (small) chunks and
    // the larger ones after them, pieces just over and under a quarter of a full chunk (those
    // over get a block of their own), and a full chunk's worth; with huge pages asked for, and with
    // them left (full chunks of small pages, made present at once).
    struct Again {  // huge pages wanted again, however the loop ends
        ~Again() { huge_page_trend().reset(); }
    } again;
    for (const bool huge : {true, false}) {
        HugePageTrend& trend = huge_page_trend();
        trend.reset();
        if (!huge)
            for (int i = 0; i < HugePageTrend::kSlowInRow; ++i) trend.noted(HugePageTrend::kSlow);
        struct Case {
            const char* what;
            std::size_t count, size;
        } cases[] = {
            {"small", 5000, 24},
            {"just under the first chunk", 3, kFirstChunkSize - 8},
            {"a quarter chunk", 5, kChunkSize / 4},
            {"just over a quarter chunk", 3, kChunkSize / 4 + 1},
            {"small again", 20000, 100},
            {"a whole chunk", 2, kChunkSize},
            {"odd sizes", 3000, 1013},
        };
        PackStore store;
        struct Piece {
            std::byte* at;
            std::size_t size;
            unsigned char fill;
        };
        std::vector<Piece> pieces;
        unsigned char fill = 0;
        for (const auto& c : cases)
            for (std::size_t i = 0; i < c.count; ++i) {
                std::byte* at = store.allocate(c.size);
                std::memset(at, ++fill, c.size);
                pieces.push_back({at, c.size, fill});
            }
        for (const auto& p : pieces)
            ASSERT_TRUE(std::all_of(p.at, p.at + p.size, [&](std::byte b) { return b == std::byte{p.fill}; }))
                << p.size;
        std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.at < b.at; });
        for (std::size_t i = 1; i < pieces.size(); ++i)
            ASSERT_LE(pieces[i - 1].at + pieces[i - 1].size, pieces[i].at) << pieces[i].size;
        // A full chunk on either route starts on a huge page's bound.
        Chunk whole = new_chunk();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(whole.get()) % kChunkSize, 0u) << huge;
        std::memset(whole.get(), 7, kChunkSize);
        EXPECT_EQ(whole[kChunkSize - 1], std::byte{7});
    }

    // Records made in the drawing's room, many more than its first chunks hold: each keeps what
    // was set in it.
    Drawing d;
    std::vector<ObjId> ids;
    for (Handle h = 1; h <= 40000; ++h) {
        Owned<Entity> e = d.make<Entity>();
        e->handle = h;
        e->type = h % 2 ? "LINE" : "A KIND WHOSE NAME IS LONGER THAN A SHORT STRING";
        e->owner = h * 3;
        ids.push_back(d.add(std::move(e)));
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Entity* e = d.entity(ids[i]);
        Handle h = i + 1;
        ASSERT_EQ(d.by_handle(h), ids[i]);
        ASSERT_TRUE(e->room.pooled());
        ASSERT_EQ(e->type, h % 2 ? "LINE" : "A KIND WHOSE NAME IS LONGER THAN A SHORT STRING") << h;
        ASSERT_EQ(e->owner, h * 3);
    }
}

TEST(DbStorage, APlaceGivenBackIsTakenAgainOnlyByWhatFitsIt) {
    PackStore store, other;
    struct Case {
        const char* what;
        std::size_t held, asked;
        bool from_other;
        bool taken;
    } cases[] = {
        {"the same size", 64, 64, false, true},
        {"a little less", 100, 90, false, true},
        {"one byte more", 64, 65, false, false},
        {"too small to keep", 10, 10, false, false},
        {"too large to keep", 8192, 8192, false, false},
        {"another store's", 64, 64, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::byte* at = (c.from_other ? other : store).allocate(c.held);
        store.release(at, c.held);
        std::byte* again = store.allocate(c.asked);
        EXPECT_EQ(again == at, c.taken);
        // What is taken is handed out once.
        EXPECT_NE(store.allocate(c.asked), again);
    }
}

// Records whose extended data grows and shrinks again and again, moving to larger places and
// giving theirs back: each keeps its own lists.
TEST(DbStorage, RecordsChangedAgainAndAgainKeepTheirOwnLists) {
    Drawing d;
    d.journal().set_enabled(false);
    std::vector<ObjId> ids;
    std::vector<Xdata> expected;
    for (int i = 0; i < 50; ++i) {
        ids.push_back(add_packed(d, {{8, std::string("0")}, {10, Point3{double(i), 0, 0}}}));
        expected.emplace_back();
    }
    std::uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 3000; ++round) {
        const std::size_t i = next() % ids.size();
        Xdata x{{"PLANX", {{1000, std::string(next() % 200, char('a' + round % 26))}, {1071, std::int32_t(round)}}}};
        ASSERT_TRUE(d.replace_lists(ids[i], nullptr, Xdata(x), nullptr));
        expected[i] = std::move(x);
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Record* r = d.record(ids[i]);
        EXPECT_EQ(Record(*r).xdata(), expected[i]) << i;
        EXPECT_EQ(group_point(Record(*r).groups(), 10)[0], double(i));
        EXPECT_TRUE(r->packed_state().groups && r->packed_state().xdata == !expected[i].empty());
    }
}

TEST(DbStorage, ARecordKeepsTheCodePageOfItsViewFormAndForgetsItWhenItsGroupsChange) {
    using planx::fs::CodePage;
    const CodePage* pages[] = {&CodePage::named("ANSI_1252"), &CodePage::named("ANSI_1251"),
                               &CodePage::named("ANSI_932"), nullptr, &CodePage::named("ANSI_1251")};
    Entity a, b;
    for (const CodePage* cp : pages) {
        a.set_view_form(cp);
        b.set_view_form(cp == pages[0] ? pages[1] : pages[0]);
        EXPECT_EQ(a.view_form(), cp);
        EXPECT_NE(b.view_form(), cp);
        Entity copy(a);
        EXPECT_EQ(copy.view_form(), nullptr) << "a copy is looked at anew";
        a.groups().push_back({8, std::string("0")});
        EXPECT_EQ(a.view_form(), nullptr);
    }
}
