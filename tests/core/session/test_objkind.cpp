// Object kinds: what picked entities resolve to, and the selection filters built on that.
#include "app/objkind.h"
#include "core/dialogs/dlg_session.h"
#include "core/owned.h"
#include "core/rbuf.h"

#include <gmock/gmock.h>

using planx::settings;

using namespace core_test;
using ::testing::HasSubstr;

namespace {

// The fixture draws the entities that every test picks from: two walls linked to one baseline, a
// door reached from both a marker and a tag, a swappable block and two lines without application
// data. A link stores the handle of its target, so the target has to be made before whatever
// points at it: baseline before the walls, door before marker and tag. The output is cleared last,
// so a test reads only what it caused itself.
struct Kinds : DlgSession {
    ads_name baseline{}, wall1{}, wall2{}, door{}, marker{}, tag{}, swap{}, plain1{}, plain2{};

    void SetUp() override {
        DlgSession::SetUp();
        // Extended data is accepted only under a registered application name, so both names are
        // registered before the first entity is made.
        ads_regapp("_NRV_PLANX");
        ads_regapp("_NRV_PLANX_BASELINE");
        make(baseline, "_NRV_PLANX_BASELINE", {{12000, "BASELINE"}});
        make(wall1, "_NRV_PLANX", {{12000, "WALL"}}, 13000, baseline);
        make(wall2, "_NRV_PLANX", {{12000, "WALL"}}, 13000, baseline);
        make(door, "_NRV_PLANX", {{12000, "DOOR"}});
        make(marker, "_NRV_PLANX_BASELINE", {{12000, "S_DOOR"}}, 18807, door);
        make(tag, "_NRV_PLANX", {{12000, "TAG"}}, 10025, door);
        make(swap, "_NRV_PLANX", {{12000, "SWAP_BLK"}});
        make(plain1, nullptr, {});
        make(plain2, nullptr, {});
        clear_output();
    }

    // A line with the application's tags (texts), and a handle tag pointing at link.
    void make(ads_name out, const char* app, std::vector<std::pair<int, const char*>> tags, int link_tag = 0,
              const ads_name link = nullptr) {
        ads_point a = {0, 0, 0}, b = {1, 1, 0};
        // The first group goes in as RTDXF0 because a plain 0 type would end the argument list at
        // once.
        rb_ptr e(ads_buildlist(RTDXF0, "LINE", 10, a, 11, b, 0));
        if (app) {
            resbuf* x = ads_buildlist(-3, 1001, app, 0);
            resbuf* tail = x;
            while (tail->rbnext) tail = tail->rbnext;
            // Each tag is a 1070 number followed by its 1000 text. With the link added, wall1
            // carries 1070 12000, 1000 "WALL", 1070 13000 and 1005 with the baseline's handle.
            for (auto& [t, v] : tags) {
                // The new pieces hang on the last node, and the tail then moves to their end.
                // Without that walk the next piece would overwrite the link and drop the text
                // node.
                tail->rbnext = ads_buildlist(1070, t, 1000, v, 0);
                while (tail->rbnext) tail = tail->rbnext;
            }
            if (link_tag) {
                std::string h;
                ent_handle(link, h);
                tail->rbnext = ads_buildlist(1070, link_tag, 1005, h.c_str(), 0);
            }
            // Until now x is a chain of its own. Joined to the end of the entity list it is passed
            // on, and held by e, as one list.
            resbuf* end = e.get();
            while (end->rbnext) end = end->rbnext;
            end->rbnext = x;
        }
        // A failed ASSERT leaves only this helper, not the test that called it, and the name in
        // out then keeps its old value.
        ASSERT_EQ(ads_entmake(e.get()), RTNORM);
        ads_entlast(out);
    }
    static bool same(const ads_name a, const ads_name b) { return a[0] == b[0] && a[1] == b[1]; }
};

TEST_F(Kinds, WhatPicksResolveTo) {
    struct Case {
        const char* name;
        int64_t* ent;
        int follow, announce;
        int result;
        const char* kind;
        int64_t* becomes;
    };
    // The wall's own text is WALL, but its link makes it resolve to the baseline. The tag rows
    // differ only in follow: with 0 the tag stays itself, with 1 both kind and entity become the
    // door's. A plain line still gives 1, with an empty kind.
    const Case cases[] = {
        {"baseline", baseline, 0, 0, 1, "BASELINE", baseline},
        {"wall entity", wall1, 0, 0, 1, "BASELINE", baseline},
        {"door marker", marker, 0, 0, 1, "DOOR", door},
        {"door", door, 0, 0, 1, "DOOR", door},
        {"tag without follow", tag, 0, 0, 1, "TAG", tag},
        {"tag followed", tag, 1, 0, 1, "DOOR", door},
        {"swappable block", swap, 0, 0, 1, "NAV_BLK", swap},
        {"plain line", plain1, 0, 0, 1, "", plain1},
    };
    for (const auto& c : cases) {
        // object_kind replaces the name it is given, so it works on a copy and the fixture's names
        // stay good for later rows.
        ads_name e = {c.ent[0], c.ent[1]};
        // The junk text shows that kind is overwritten even where the answer is empty.
        std::string kind = "junk";
        EXPECT_EQ(object_kind(e, kind, c.follow, c.announce), c.result) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_TRUE(same(e, c.becomes)) << c.name;
    }
    // The loop followed a tag with announce 0, so the message must be absent here. The call below
    // turns announce on.
    EXPECT_THAT(out(), ::testing::Not(HasSubstr("Tag selected")));
    ads_name e = {tag[0], tag[1]};
    std::string kind;
    object_kind(e, kind, 1, 1);
    EXPECT_THAT(out(), HasSubstr("\nTag selected, referencing tagged object ..."));
}

TEST_F(Kinds, StaleLinks) {
    // Deleting the targets leaves the handles stored in marker, wall1 and tag pointing at erased
    // entities. Such a pick must give 0 and an empty kind, not the kind of the picked entity
    // itself.
    ads_entdel(door);
    ads_entdel(baseline);
    for (int64_t* ent : {marker, wall1, tag}) {
        ads_name e = {ent[0], ent[1]};
        std::string kind = "junk";
        EXPECT_EQ(object_kind(e, kind, 1, 0), 0);
        EXPECT_EQ(kind, "");
    }
    settings().spy = 1;
    ads_name e = {tag[0], tag[1]};
    std::string kind;
    object_kind(e, kind, 1, 0);
    EXPECT_THAT(out(), HasSubstr("\nSPY: stale handle (tag link)."));
}

TEST_F(Kinds, TagsLeadingRoundInACircle) {
    // A tag of itself, and two tags of each other: no object, and no endless walk.
    ads_name self{}, ring_a{}, ring_b{};
    // An entity has no handle before it exists, so make cannot close a circle. Only ring_b can be
    // linked at once; self and ring_a get their links afterwards.
    make(self, "_NRV_PLANX", {{12000, "TAG"}});
    make(ring_a, "_NRV_PLANX", {{12000, "TAG"}});
    make(ring_b, "_NRV_PLANX", {{12000, "TAG"}}, 10025, ring_a);
    auto link = [](const ads_name from, const ads_name to) {
        std::string h;
        ent_handle(to, h);
        // ads_entget without an application list returns no extended data. The appended -3 group
        // therefore has to repeat the TAG text along with the link, since ads_entmod replaces that
        // application's data as a whole.
        rb_ptr list(ads_entget(from));
        resbuf* end = list.get();
        while (end->rbnext) end = end->rbnext;
        end->rbnext = ads_buildlist(-3, 1001, "_NRV_PLANX", 1070, 12000, 1000, "TAG", 1070, 10025, 1005, h.c_str(), 0);
        EXPECT_EQ(ads_entmod(list.get()), RTNORM);
    };
    link(self, self);
    link(ring_a, ring_b);
    settings().spy = 1;
    // Starting at ring_a the walk goes to ring_b and back to ring_a. The output is cleared for
    // each start, so each one has to report the circle itself.
    for (int64_t* ent : {self, ring_a, ring_b}) {
        clear_output();
        ads_name e = {ent[0], ent[1]};
        std::string kind = "junk";
        EXPECT_EQ(object_kind(e, kind, 1, 0), 0);
        EXPECT_EQ(kind, "");
        EXPECT_THAT(out(), HasSubstr("\nSPY: tag link leads round in a circle."));
    }
    settings().spy = 0;
}

TEST_F(Kinds, Filters) {
    ads_name src, dst;
    ASSERT_EQ(ads_ssadd(wall1, nullptr, src), RTNORM);
    // The null set in the first ads_ssadd creates src; these calls add to it in place, which gives
    // five entities.
    for (int64_t* e : {wall2, door, plain1, plain2}) ads_ssadd(e, src, src);
    // Door, plain1 and plain2 are the three filtered out. The two walls pass but resolve to the
    // same baseline, which enters dst once.
    ASSERT_EQ(ss_keep_kind(src, dst, "BASELINE", "wall", 1), 1);
    int32_t n = 0;
    ads_sslength(dst, &n);
    EXPECT_EQ(n, 1) << "both wall entities lead to one baseline";
    EXPECT_THAT(out(), HasSubstr("\n3 entities filtered out, 1 wall(s) selected."));
    ads_ssfree(dst);

    ads_name openings;
    ads_ssfree(src);
    ads_ssadd(marker, nullptr, src);
    ads_ssadd(door, src, src);
    // The marker resolves to the door that is also in the set, so two picks give one opening.
    // Nothing was filtered out, and the message leaves that part off.
    ASSERT_EQ(ss_keep_openings(src, openings, 1), 1);
    ads_sslength(openings, &n);
    EXPECT_EQ(n, 1);
    EXPECT_THAT(out(), HasSubstr("\n1 opening(s) selected."));
    ads_ssadd(plain1, src, src);
    ss_keep_openings(src, openings, 1);
    EXPECT_THAT(out(), HasSubstr("\n1 entity filtered out, 1 openings(s) selected."));
    ads_ssfree(src);
}

}  // namespace
