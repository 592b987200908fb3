/*
 * Checks the calls on selection sets: a set is known by a name, filled by ads_ssadd or ads_ssget,
 * read by position or membership, and given up by ads_ssfree. Refusals are judged by the return
 * code and mostly by the error number too, which is cleared first where an old value could
 * mislead. Open sets, the previous selection and the error number outlast a single call, so the
 * order of calls within a test matters. The last test runs rows of adds and deletes against a
 * plain vector.
 */
#include "select_fixture.h"

#include <algorithm>
#include <vector>

using namespace planx;
using namespace planx::select;
using namespace planx::select::testing;

// Adds b before a, against the order of drawing, so that the positions read back can only be the
// order of adding.
TEST_F(SelectTest, SetCallsKeepEachEntityOnceInOrder) {
    ObjId a = line({0, 0, 0}, {1, 0, 0}), b = line({0, 1, 0}, {1, 1, 0});
    ads_name ss;
    ASSERT_EQ(ads_ssadd(nullptr, nullptr, ss), RTNORM);  // a new empty set
    // Starts at a value no length can have, so the 0 below must have been written by the call.
    int32_t n = -1;
    ASSERT_EQ(ads_sslength(ss, &n), RTNORM);
    EXPECT_EQ(n, 0);
    Name na = name_of(a), nb = name_of(b);
    ads_name r;
    // Given a set, the call adds to it and hands back the same set's name in r.
    ASSERT_EQ(ads_ssadd(nb.data(), ss, r), RTNORM);
    EXPECT_TRUE(ads_name_equal(r, ss));
    ASSERT_EQ(ads_ssadd(na.data(), ss, r), RTNORM);
    ASSERT_EQ(ads_ssadd(nb.data(), ss, r), RTNORM);  // a duplicate changes nothing
    ASSERT_EQ(ads_sslength(ss, &n), RTNORM);
    EXPECT_EQ(n, 2);
    ads_name e;
    ASSERT_EQ(ads_ssname(ss, 0, e), RTNORM);
    EXPECT_EQ(id_of(e), b);
    ASSERT_EQ(ads_ssname(ss, 1, e), RTNORM);
    EXPECT_EQ(id_of(e), a);
    // Cleared so that the 0 after both failed reads shows that neither set a number.
    host::set_errno(0);
    EXPECT_EQ(ads_ssname(ss, 2, e), RTERROR);  // off the end: no error number
    EXPECT_EQ(ads_ssname(ss, -1, e), RTERROR);
    EXPECT_EQ(host::get_errno(), 0);

    EXPECT_EQ(ads_ssmemb(na.data(), ss), RTNORM);
    EXPECT_EQ(ads_ssdel(na.data(), ss), RTNORM);
    EXPECT_EQ(ads_ssmemb(na.data(), ss), RTERROR);
    EXPECT_EQ(ads_ssdel(na.data(), ss), RTERROR);  // no longer a member
    EXPECT_EQ(host::get_errno(), 2);

    ads_name single;
    // Taking a out of ss left the line itself in the drawing, so it can still go into another set.
    ASSERT_EQ(ads_ssadd(na.data(), nullptr, single), RTNORM);  // a new set with one entity
    EXPECT_EQ(members(single), (std::set<ObjId>{a}));
    EXPECT_FALSE(ads_name_equal(single, ss));

    ASSERT_EQ(ads_ssfree(ss), RTNORM);
    // The variable still holds the old name after the free, and calls with it are refused.
    EXPECT_EQ(ads_sslength(ss, &n), RTERROR);
    EXPECT_EQ(host::get_errno(), 4);
    EXPECT_EQ(ads_ssfree(ss), RTERROR);  // freed twice
    EXPECT_EQ(ads_ssname(ss, 0, e), RTERROR);
}

TEST_F(SelectTest, SetCallsRefuseBadNames) {
    ObjId a = line({0, 0, 0}, {1, 0, 0});
    // Must be the last entity made, since the vertex below is reached through db::last_entity.
    polyline({{0, 0, 0}, {1, 1, 0}});
    ads_name ss;
    ASSERT_EQ(ads_ssadd(nullptr, nullptr, ss), RTNORM);
    Name entity = name_of(a);
    struct Case {
        const char* what;
        Name name;
        int errno_;
    } cases[] = {
        {"an entity name for a set", entity, 4},
        {"a nil name", {0, 0}, 4},
        {"an unknown serial", {ss[0] + 100, ss[1]}, 4},
    };
    for (const auto& c : cases) {
        int32_t n;
        // Cleared for each case, because all of them expect 4 and one left by the case before
        // would pass.
        host::set_errno(0);
        EXPECT_EQ(ads_sslength(c.name.data(), &n), RTERROR) << c.what;
        EXPECT_EQ(host::get_errno(), c.errno_) << c.what;
    }
    // Sub-entities and erased entities do not go into sets.
    ads_name r;
    ads_name vertex;
    Name pl = name_of(db::last_entity(d()));
    // The entity after a polyline's own name is its first vertex, which is a sub-entity.
    ASSERT_EQ(ads_entnext(pl.data(), vertex), RTNORM);
    EXPECT_EQ(ads_ssadd(vertex, ss, r), RTERROR);
    EXPECT_EQ(host::get_errno(), 2);
    ASSERT_EQ(ads_entdel(entity.data()), RTNORM);
    EXPECT_EQ(ads_ssadd(entity.data(), ss, r), RTERROR);
    // Differs from the 2 just above, so it cannot be the number of the earlier refusal.
    EXPECT_EQ(host::get_errno(), 17);
}

// Needs to start with no set open, as it fills all 128 places itself.
TEST_F(SelectTest, AtMost128SetsAreOpen) {
    // An ads_name is an array and cannot be a vector's element, so each name is kept as a
    // std::array and passed by data().
    std::vector<std::array<std::int64_t, 2>> sets(128);
    for (auto& s : sets) ASSERT_EQ(ads_ssadd(nullptr, nullptr, s.data()), RTNORM);
    ads_name extra;
    EXPECT_EQ(ads_ssadd(nullptr, nullptr, extra), RTERROR);
    EXPECT_EQ(host::get_errno(), 3);
    // Gives "_X" something to select, so that the refusal comes from the limit and not from an
    // empty result.
    line({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(ads_ssget("_X", nullptr, nullptr, nullptr, extra), RTERROR);
    EXPECT_EQ(host::get_errno(), 3);
    ASSERT_EQ(ads_ssfree(sets[5].data()), RTNORM);
    EXPECT_EQ(ads_ssadd(nullptr, nullptr, extra), RTNORM);  // one free again
    // 128 less the one freed plus the one added; the two refused calls left nothing counted.
    EXPECT_EQ(sel_open_sets(), 128u);
}

TEST_F(SelectTest, SetsBelongToTheirDrawing) {
    line({0, 0, 0}, {1, 0, 0});
    ads_name ss;
    ASSERT_EQ(ads_ssget("_X", nullptr, nullptr, nullptr, ss), RTNORM);
    // Replacing the drawing closes its sets: the old name is refused and the count falls to 0
    // without a call to ads_ssfree.
    host::set_drawing(db::Drawing::new_drawing());
    int32_t n;
    EXPECT_EQ(ads_sslength(ss, &n), RTERROR);
    EXPECT_EQ(host::get_errno(), 4);
    EXPECT_EQ(sel_open_sets(), 0u);
}

TEST_F(SelectTest, PreviousSelectionComesFromSelect) {
    ObjId a = line({0, 0, 0}, {1, 0, 0});
    // Stays out of the set, so a "P" that returned everything would fail the comparison below.
    line({5, 5, 0}, {6, 5, 0});
    ads_name ss, p;
    EXPECT_EQ(ads_ssget("P", nullptr, nullptr, nullptr, p), RTERROR);  // none yet
    Name na = name_of(a);
    ASSERT_EQ(ads_ssadd(na.data(), nullptr, ss), RTNORM);
    // Has to come before the free, while ss still names a set.
    ASSERT_EQ(sel_make_previous(ss), RTNORM);
    ASSERT_EQ(ads_ssfree(ss), RTNORM);  // the previous selection outlives the set
    ASSERT_EQ(ads_ssget("_P", nullptr, nullptr, nullptr, p), RTNORM);
    EXPECT_EQ(members(p), (std::set<ObjId>{a}));
    ASSERT_EQ(ads_entdel(na.data()), RTNORM);
    EXPECT_EQ(ads_ssget("P", nullptr, nullptr, nullptr, p), RTERROR);  // erased entities never come back
}

// A set finds its members among its items while they ascend and hashes them from the first one out
// of order on: both ways must keep what a plain list of the calls keeps, in the same order.
TEST_F(SelectTest, SetCallsAgreeWithAPlainListInAnyOrderOfAdding) {
    // Drawn in turn so that a higher digit stands for a later entity; the rows called ascending
    // and descending rest on this.
    std::vector<ObjId> lines;
    for (int i = 0; i < 6; ++i) lines.push_back(line({0, double(i), 0}, {1, double(i), 0}));
    // Each step: '+' adds, '-' deletes, the digit the line.
    const struct {
        const char* what;
        // For example, "+1+3+0+4+5+0" leaves 1, 3, 0, 4, 5: the 0 breaks the ascent and keeps its
        // place, and the last step is a duplicate.
        const char* steps;
    } rows[] = {
        {"ascending", "+0+1+2+3+4+5"},
        {"descending", "+5+4+3+2+1+0"},
        {"ascending with duplicates", "+0+0+1+2+2+5+5"},
        {"a duplicate before the last", "+0+2+4+2+5"},
        {"one out of order, then ascending again", "+1+3+0+4+5+0"},
        {"deletes while ascending, then adds after them", "+0+1+2+3-1-3-3+4+1"},
        {"a deleted one added back out of order", "+0+1+2-0+0+1"},
        {"deletes after hashing", "+3+1+2-1-1+1-3+3"},
        {"everything deleted and added again", "+0+1-0-1+1+0"},
    };
    for (const auto& row : rows) {
        ads_name ss;
        ASSERT_EQ(ads_ssadd(nullptr, nullptr, ss), RTNORM) << row.what;
        std::vector<ObjId> model;
        // Reads two characters a step, so a row must be made of whole pairs with digits from 0 to
        // 5.
        for (const char* p = row.steps; p[0] != '\0'; p += 2) {
            ObjId id = lines[static_cast<std::size_t>(p[1] - '0')];
            Name n = name_of(id);
            // Looked up before the call, as it decides the result expected. The push_back or erase
            // below makes it invalid, so the checks after them search again.
            auto at = std::find(model.begin(), model.end(), id);
            ads_name r;
            if (p[0] == '+') {
                EXPECT_EQ(ads_ssadd(n.data(), ss, r), RTNORM) << row.what;
                if (at == model.end()) model.push_back(id);
            } else {
                // Deleting what is not there must fail and change nothing, as the second "-3" in
                // "-1-3-3" does. Printing p shows the row from the failing step on.
                EXPECT_EQ(ads_ssdel(n.data(), ss), at == model.end() ? RTERROR : RTNORM) << row.what << " at " << p;
                if (at != model.end()) model.erase(at);
            }
            // Length, order and membership are checked after every step, so a failure shows at the
            // step that caused it and not at the row's end.
            int32_t len = -1;
            ASSERT_EQ(ads_sslength(ss, &len), RTNORM);
            ASSERT_EQ(static_cast<std::size_t>(len), model.size()) << row.what << " at " << p;
            for (std::size_t i = 0; i < model.size(); ++i) {
                ads_name e;
                ASSERT_EQ(ads_ssname(ss, static_cast<int32_t>(i), e), RTNORM);
                EXPECT_EQ(id_of(e), model[i]) << row.what << " at " << p << ", item " << i;
            }
            // Asks for all six lines, so those never added or already deleted must be denied too.
            for (ObjId each : lines) {
                bool member = std::find(model.begin(), model.end(), each) != model.end();
                EXPECT_EQ(ads_ssmemb(name_of(each).data(), ss), member ? RTNORM : RTERROR) << row.what << " at " << p;
            }
        }
        ASSERT_EQ(ads_ssfree(ss), RTNORM);
    }
}
