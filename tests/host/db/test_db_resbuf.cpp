/*
 * Chains of result buffers are built with ads_buildlist, ads_newrb and groups_to_resbuf, checked
 * node by node, and read back into group lists with resbuf_to_groups. Nodes are linked through
 * rbnext, and a chain owns its nodes, texts and binary chunks until ads_relrb or a ResbufPtr
 * releases it. Tests on DbTest also need a drawing, d(), whose tag is the second half of the
 * entity names it gives out. Since released nodes, texts and list room may be used again, several
 * tests work in rounds, so that later reads meet what earlier ones gave back. Leaks and bad frees
 * show only when a sanitizer is on.
 */
#include "db_fixture.h"

#include <cstdlib>
#include <cstring>

using namespace planx::db;
using namespace planx::db::testing;

namespace {

// Collects the restype of each node up to the null link; a null chain gives an empty list. The
// chain is only looked at and stays the caller's.
std::vector<int> types(const resbuf* rb) {
    std::vector<int> t;
    for (; rb != nullptr; rb = rb->rbnext) t.push_back(rb->restype);
    return t;
}

}  // namespace

TEST(DbResbuf, BuildlistTypesAndValues) {
    ads_point p{1, 2, 3};
    ads_name n{7, 9};
    // Arguments are pairs of type and value, ended by a 0. That is why the entity type goes in as
    // RTDXF0: a plain 0 would end the list, though the node comes back with restype 0. The type
    // decides how the next argument is read, so a real has to be written 2.5 and not as an int.
    ResbufPtr rb(ads_buildlist(RTDXF0, "LINE", 8, "WALLS", 10, p, 62, 3, 40, 2.5, RTSTR, "x", RTSHORT, -4, RTLONG,
                               70000, RTREAL, 0.5, RTPOINT, p, RT3DPOINT, p, RTENAME, n, 1071, 123456, 0));
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(types(rb.get()), (std::vector<int>{0, 8, 10, 62, 40, RTSTR, RTSHORT, RTLONG, RTREAL, RTPOINT,
                                                 RT3DPOINT, RTENAME, 1071}));
    const resbuf* r = rb.get();
    EXPECT_STREQ(r->resval.rstring, "LINE");
    // Two links on from the first node, past code 8, to the point of code 10.
    r = r->rbnext->rbnext;
    EXPECT_EQ(r->resval.rpoint[2], 3.0);
    r = r->rbnext;
    EXPECT_EQ(r->resval.rint, 3);
    r = r->rbnext;
    EXPECT_EQ(r->resval.rreal, 2.5);
    r = r->rbnext->rbnext;
    EXPECT_EQ(r->resval.rint, -4);
    r = r->rbnext;
    // 70000 does not fit 16 bits; cut to them it would read 4464.
    EXPECT_EQ(r->resval.rlong, 70000);
    // Steps over RTREAL to RTPOINT. That node and the RT3DPOINT after it were given the same p,
    // whose Z is 3, so the difference comes from the type alone.
    r = r->rbnext->rbnext;
    EXPECT_EQ(r->resval.rpoint[2], 0.0) << "a 2D point carries no Z";
    r = r->rbnext;
    EXPECT_EQ(r->resval.rpoint[2], 3.0);
    r = r->rbnext;
    EXPECT_EQ(r->resval.rlname[0], 7);
    EXPECT_EQ(r->resval.rlname[1], 9);
    // Extended data code 1071 is a long, so its value is in rlong, where that of code 62 is in
    // rint.
    EXPECT_EQ(r->rbnext->resval.rlong, 123456);
}

TEST(DbResbuf, ListMarkersTakeNoValue) {
    // A marker wrongly given a value would swallow the type after it: if RTLB took one, RTSTR
    // would vanish and "a" would be read as a type.
    ResbufPtr rb(ads_buildlist(RTLB, RTSTR, "a", RTDOTE, RTSHORT, 1, RTLE, -3, 1001, "APP", RTNIL, RTT, 0));
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(types(rb.get()), (std::vector<int>{RTLB, RTSTR, RTDOTE, RTSHORT, RTLE, -3, 1001, RTNIL, RTT}));
}

TEST(DbResbuf, UnknownTypeGivesNull) {
    // The unknown type follows a good pair, and still the whole call gives null, not a chain of
    // one node.
    EXPECT_EQ(ads_buildlist(RTSTR, "a", 4242, 1, 0), nullptr);
    EXPECT_EQ(ads_buildlist(10, nullptr, 0), nullptr) << "a point without storage";
}

TEST(DbResbuf, NullStringBecomesEmpty) {
    // The cast gives the variadic argument the pointer type that RTSTR reads. The empty text
    // belongs to ads_buildlist: ads_newrb(RTSTR) leaves rstring null.
    ResbufPtr rb(ads_buildlist(RTSTR, static_cast<const char*>(nullptr), 0));
    ASSERT_NE(rb, nullptr);
    EXPECT_STREQ(rb->resval.rstring, "");
}

TEST(DbResbuf, BinaryChunksAreCopied) {
    // The zero in the middle would end a C string, so the copy must go by clen.
    char bytes[] = {1, 0, 2};
    ads_binary b{3, bytes};
    ResbufPtr rb(ads_buildlist(1004, &b, 0));
    ASSERT_NE(rb, nullptr);
    ASSERT_EQ(rb->resval.rbinary.clen, 3);
    // The chain needs a buffer of its own, because this one is on the stack and must not be freed
    // with the chain.
    EXPECT_NE(rb->resval.rbinary.buf, bytes);
    EXPECT_EQ(std::memcmp(rb->resval.rbinary.buf, bytes, 3), 0);
}

TEST(DbResbuf, NewrbAndRelrbOwnStrings) {
    resbuf* rb = ads_newrb(RTSTR);
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->resval.rstring, nullptr);
    // The node takes over this copy, so it must come from the heap; a literal could not be freed
    // on release.
    rb->resval.rstring = dup_cstr("owned");
    // A node linked by hand is released with the first: ads_relrb follows rbnext.
    rb->rbnext = ads_newrb(RTSHORT);
    EXPECT_EQ(ads_relrb(rb), RTNORM);  // the sanitizer reports a leak when the string stays
    EXPECT_EQ(ads_relrb(nullptr), RTNORM);
}

TEST(DbResbuf, ReleasedNodesComeBackEmpty) {
    // Nodes released with values and links in them are handed out again: each must start as new.
    const int kinds[] = {RTSTR, RT3DPOINT, RTENAME, RTSHORT, RTREAL, 1004, RTLB};
    for (int round = 0; round < 3; ++round) {
        ads_point p{1, 2, 3};
        ads_name n{7, 9};
        // Five nodes with a text, a point, a name and a real in them go straight back, so the
        // nodes asked for below may be ones that held values.
        ASSERT_EQ(ads_relrb(ads_buildlist(RTSTR, "text", RT3DPOINT, p, RTENAME, n, RTREAL, 2.5, RTSTR, "more", 0)),
                  RTNORM);
        for (int type : kinds) {
            resbuf* rb = ads_newrb(type);
            ASSERT_NE(rb, nullptr);
            EXPECT_EQ(rb->restype, type);
            EXPECT_EQ(rb->rbnext, nullptr) << "type " << type;
            // resval is a union, so its three doubles are read whatever the type: a pointer, name
            // or number left from an earlier use would show as something other than 0.
            EXPECT_EQ(rb->resval.rpoint[0], 0.0) << "type " << type;
            EXPECT_EQ(rb->resval.rpoint[1], 0.0) << "type " << type;
            EXPECT_EQ(rb->resval.rpoint[2], 0.0) << "type " << type;
            // Giving the node back at once lets the next type in the list receive it.
            ads_relrb(rb);
        }
    }
}

TEST(DbResbuf, ANodeUnlinkedAndFreedByTheCallerLeavesTheRestWhole) {
    ResbufPtr rb(ads_buildlist(RTSTR, "a", RTSTR, "b", RTSTR, "c", 0));
    ASSERT_NE(rb, nullptr);
    resbuf* mid = rb->rbnext;
    // The link is taken from mid before mid is freed; afterwards it could no longer be read.
    rb->rbnext = mid->rbnext;
    // The text goes first, as the node holds the one pointer to it.
    std::free(mid->resval.rstring);
    std::free(mid);  // the sanitizer reports a bad free unless each node is a block of its own
    // Made while the first chain is still alive, so neither may end up with a node or text of the
    // other.
    ResbufPtr again(ads_buildlist(RTSTR, "d", RTSTR, "e", 0));
    EXPECT_EQ(types(rb.get()), (std::vector<int>{RTSTR, RTSTR}));
    EXPECT_STREQ(rb->rbnext->resval.rstring, "c");
    EXPECT_STREQ(again->rbnext->resval.rstring, "e");
}

TEST_F(DbTest, TextsOfEveryLengthComeBackWholeFromReleasedBlocks) {
    // Around each room a released text block may have: each text read again must be its own,
    // whether the caller left its block to the release, freed it itself or put one of its own.
    const std::size_t lengths[] = {0,  1,  2,  3,  4,  5,  7,  8,  9,  14, 15, 16, 17, 23, 24,
                                   31, 32, 33, 47, 48, 49, 63, 64, 65, 80, 200};
    GroupList texts;
    // Every byte of a text differs from its neighbours: a part copied to the wrong place shows.
    for (std::size_t n : lengths) {
        std::string t;
        // The first letter moves with the length: 3 gives "def" and 4 gives "efgh", so a
        // neighbour's text left in a reused block is also told apart.
        for (std::size_t i = 0; i < n; ++i) t += static_cast<char>('a' + (n + i) % 26);
        texts.emplace_back(1000, t);
    }
    // Round 0 leaves all texts to the release, round 1 swaps some, round 2 frees some, and round 3
    // reads what comes back after that.
    for (int round = 0; round < 4; ++round) {
        resbuf* rb = groups_to_resbuf(d(), texts);
        // The chain is read back before any of its texts are touched below.
        auto back = resbuf_to_groups(d(), rb);
        ASSERT_TRUE(back) << "round " << round;
        EXPECT_EQ(*back, texts) << "round " << round;
        std::size_t i = 0;
        for (resbuf* p = rb; p != nullptr; p = p->rbnext, ++i) {
            ASSERT_EQ(std::strlen(p->resval.rstring), lengths[i]) << "round " << round;
            // Nodes 0, 3, 6 and so on get a block from strdup, which the release must take like
            // one of its own.
            if (round == 1 && i % 3 == 0) {
                std::free(p->resval.rstring);
                p->resval.rstring = strdup("the caller's own");
            }
            if (round == 2 && i % 3 == 1) {
                char* kept = p->resval.rstring;
                // The node goes to the release with a null text, which must be passed over and not
                // freed a second time.
                p->resval.rstring = nullptr;
                std::free(kept);  // the sanitizer reports a bad free unless it is a block of its own
            }
        }
        ads_relrb(rb);
    }
}

TEST_F(DbTest, GroupsRoundTripThroughResbufs) {
    GroupList g = {{-1, EntRef{3}},
                   {0, str("LINE")},
                   {10, Point3{1, 2, 3}},
                   {40, 1.5},
                   {62, S{5}},
                   {90, std::int32_t{-7}},
                   {1, str("")},
                   {3, str("a text longer than any short string kept inside its own object")},
                   {70, S{-32768}},
                   {160, std::int64_t{1} << 40},
                   {210, Point3{0, 0, -1}},
                   {-3, std::monostate{}},
                   {1001, str("APP")},
                   {1002, str("{")},
                   {1004, Binary{1, 2}},
                   {1004, Binary{}},
                   {1010, Point3{-1, 0.5, 7}},
                   {1040, -0.25},
                   {1070, S{-3}},
                   {1002, str("}")},
                   {1071, std::int32_t{9}}};
    ResbufPtr rb(groups_to_resbuf(d(), g));
    // The first group has code -1, so the first node holds a name, and its second half is the
    // drawing's tag.
    EXPECT_EQ(rb->resval.rlname[1], d().tag);
    auto back = resbuf_to_groups(d(), rb.get());
    ASSERT_TRUE(back);
    // Empty text and empty binary must come back as groups with empty values, not be dropped, and
    // 1 << 40 must keep its bits above the 32nd.
    EXPECT_EQ(*back, g);
}

TEST_F(DbTest, PointerCodesAreNamesInResultBuffers) {
    Name a = line();
    std::string h = handle_text(d().record(id_of(a))->handle);
    // 330 gets the handle of a live record, 360 a handle that names none in this drawing.
    ResbufPtr rb(groups_to_resbuf(d(), {{330, h}, {360, str("FFFFF")}}));
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(Name({rb->resval.rlname[0], rb->resval.rlname[1]}), a);
    // An unresolved handle still makes a node, with a nil name, so the chain keeps its length and
    // order.
    EXPECT_TRUE(ads_name_nil(rb->rbnext->resval.rlname));
    ads_name n{a[0], a[1]};
    ResbufPtr built(ads_buildlist(330, n, 0));  // released without taking the name for a string
    ASSERT_NE(built, nullptr);
    // The way back gives an EntRef with the record's id, not the handle text that groups_to_resbuf
    // accepts.
    EXPECT_EQ(*resbuf_to_groups(d(), built.get()), (GroupList{{330, EntRef{id_of(a)}}}));
}

TEST_F(DbTest, NamesOfAnotherDrawingDoNotResolve) {
    Name n = line();
    EXPECT_NE(id_of(n), 0u);
    Name other = n;
    // The first half still names a live record; one step in the tag is enough to make the name
    // foreign.
    other[1] += 1;
    EXPECT_EQ(id_of(other), 0u);
    EXPECT_FALSE(get(other));
    // Read straight after the failed get, which sets it.
    EXPECT_EQ(planx::host::get_errno(), 2);
    // The fixture's drawing is still open here, so two live drawings must have different tags, and
    // 0 is never one.
    auto next = Drawing::new_drawing();
    EXPECT_NE(next->tag, d().tag);
    EXPECT_NE(next->tag, 0);
}

TEST(DbResbuf, KindsOfTypesAskedAgainAreTheSame) {
    // The first answer is kept: asked a second time, each type must answer as it did first.
    const struct {
        int type;
        GroupKind kind;
    } cases[] = {
        {RTSTR, GroupKind::String},   {RTDXF0, GroupKind::String},  {0, GroupKind::String},
        {8, GroupKind::String},       {10, GroupKind::Point},       {RTPOINT, GroupKind::Point},
        {RT3DPOINT, GroupKind::Point}, {40, GroupKind::Real},       {RTANG, GroupKind::Real},
        {62, GroupKind::Int16},       {RTSHORT, GroupKind::Int16},  {90, GroupKind::Int32},
        {RTLONG, GroupKind::Int32},   {330, GroupKind::EName},      {360, GroupKind::EName},
        {RTENAME, GroupKind::EName},  {RTPICKS, GroupKind::EName},  {1004, GroupKind::Binary},
        {RTBINARY, GroupKind::Binary}, {RTLB, GroupKind::None},     {RTLE, GroupKind::None},
        {RTNIL, GroupKind::None},     {-3, GroupKind::None},        {-1, GroupKind::EName},
    };
    // The second round asks all types again after the others were answered, so an answer kept in
    // the wrong place shows as well.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) EXPECT_EQ(resbuf_kind(c.type), c.kind) << "type " << c.type << " round " << round;
    // The two answers are held against each other, not against a fixed kind.
    EXPECT_EQ(resbuf_kind(70000), resbuf_kind(70000)) << "a type outside 16 bits is answered each time";
}

TEST_F(DbTest, ValuelessTypesReadAsEmptyGroupsAndUnknownOnesAsNone) {
    const struct {
        int type;
        bool read;  // false: the chain is refused
    } cases[] = {{RTLB, true}, {RTLE, true}, {RTDOTE, true}, {RTNIL, true}, {RTT, true}, {RTVOID, true},
                 {RTNONE, true}, {-3, true}, {4242, false}, {-4242, false}};
    for (const auto& c : cases) {
        // ads_newrb makes a node even of type 4242, which ads_buildlist refuses, so the refusal
        // tested here is that of resbuf_to_groups.
        ResbufPtr rb(ads_newrb(c.type));
        ASSERT_NE(rb, nullptr);
        auto got = resbuf_to_groups(d(), rb.get());
        ASSERT_EQ(got.has_value(), c.read) << "type " << c.type;
        if (c.read) {
            // The group's code is the node's type unchanged, with no value beside it.
            EXPECT_EQ(*got, (GroupList{{c.type, std::monostate{}}})) << "type " << c.type;
        }
    }
}

// A list read into the room of one given back (of any size, its groups still there) reads as it
// does into fresh room.
TEST_F(DbTest, ListsReadIntoRoomGivenBackReadWhole) {
    auto texts = [](std::size_t n) {
        GroupList g;
        // Texts of 40 characters, whose letter starts again at 'a' with the 27th.
        for (std::size_t i = 0; i < n; ++i) g.emplace_back(1000, std::string(40, char('a' + i % 26)));
        return g;
    };
    const struct {
        const char* what;
        GroupList back;  // given back before the read
        GroupList read;
    } cases[] = {
        {"a short list into a long room", texts(40), {{0, str("LINE")}, {10, Point3{1, 2, 3}}, {11, Point3{4, 5, 6}}}},
        {"a long list into a short room", texts(2), texts(30)},
        {"into room too large to keep", texts(200), {{0, str("POINT")}, {10, Point3{1, 2, 0}}}},
        {"into no room", {}, {{0, str("CIRCLE")}, {40, 2.5}, {62, S{3}}, {-3, std::monostate{}}, {1001, str("A")}}},
        {"every kind of value", texts(3),
         {{0, str("LINE")}, {39, 1.5}, {70, S{-2}}, {90, std::int32_t{7}}, {160, std::int64_t{1} << 40},
          {1, str("a text longer than any short string kept inside its own object")}, {1004, Binary{1, 2, 3}},
          {-3, std::monostate{}}, {1071, std::int32_t{-9}}}},
        {"an empty list", texts(5), {}},
    };
    for (const auto& c : cases) {
        ResbufPtr rb(groups_to_resbuf(d(), c.read));
        auto fresh = resbuf_to_groups(d(), rb.get());
        ASSERT_TRUE(fresh) << c.what;
        // The case is const, so a copy is given away, with its groups still in it for the next
        // read to meet.
        give_back_room(GroupList(c.back));
        auto again = resbuf_to_groups(d(), rb.get());
        ASSERT_TRUE(again) << c.what;
        EXPECT_EQ(*again, c.read) << c.what;
        // fresh is compared after the second read, which also shows that the later list did not
        // take over its room.
        EXPECT_EQ(*fresh, c.read) << c.what;
        // Handing back the list just read leaves filled room for the refused read below.
        give_back_room(std::move(*fresh));
        // A chain refused after room was given back leaves nothing of it behind.
        ResbufPtr bad(ads_newrb(4242));
        // Type 4242 makes the read give no list at all, and the next case starts from whatever
        // room this leaves.
        EXPECT_FALSE(resbuf_to_groups(d(), bad.get())) << c.what;
    }
}
