// A filtered "_X", answered from what was kept of the last scan for the same filter and brought
// up to date from the drawing's changes (or from the entities listed under the kind it names, or
// by a walk over every record when the drawing has no such listing yet), selects what a look at
// every entity's whole view selects, in the drawing's order: over a table of filters, after a
// table of edits, for entities made here and read from a file.
#include "select_fixture.h"

#include "host/db/db_erase.h"
#include "host/dxf/dxf.h"
#include "host/select/sel_filter.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_kinds.h"
#include "host/select/sel_scan.h"

#include <functional>
#include <random>
#include <set>

using namespace planx;
using namespace planx::select;
using namespace planx::select::testing;

namespace {

// Code -4 carries the filter's operators: a comparison such as > governs the group right after it,
// and pairs such as <OR and OR> bracket a list of tests.
Group op(const char* s) { return {-4, str(s)}; }
Group app(const char* s) { return {1001, str(s)}; }
// The -3 group has no value; it marks that the groups after it, opened by a 1001 application name,
// are extended data. Filters and entity lists both use it.
const Group xdata{-3, std::monostate{}};

struct Case {
    // Goes into the failure messages, and the words "none has" also let their case off the check
    // that each filter selects something, so they must stay with that case.
    const char* what;
    GroupList filter;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"a kind, a width beyond either way and an application",
         {{0, str("INSERT")}, op("<OR"), op(">"), {41, 1.5}, op("<"), {41, -1.5}, op("OR>"), xdata, app("APP1")}},
        {"a kind, a layer and an application", {{0, str("POLYLINE")}, {8, str("CTRL")}, xdata, app("APP1")}},
        {"an application only", {xdata, app("APP1")}},
        {"a kind", {{0, str("LINE")}}},
        {"a kind in small letters", {{0, str("circle")}}},
        {"a kind and a layer in small letters", {{0, str("circle")}, {8, str("walls")}}},
        {"layers by a wildcard", {{8, str("W*")}}},
        {"kinds by a list", {{0, str("LINE,CIRCLE")}}},
        {"not a kind", {op("<NOT"), {0, str("INSERT")}, op("NOT>")}},
        {"a radius beyond", {{0, str("CIRCLE")}, op(">"), {40, 2.0}}},
        {"a colour, which is BYLAYER unless given", {{62, S(256)}}},
        {"a block by name", {{0, str("INSERT")}, {2, str("LEAF")}}},
        {"a kind named twice", {{0, str("INSERT")}, {0, str("insert")}, {8, str("CTRL")}}},
        {"a kind and a layer that none has", {{0, str("LINE")}, {8, str("NONE")}}},
        {"a kind and an application by a wildcard", {{0, str("INSERT")}, xdata, app("AP*")}},
        {"a kind and an application that none of it carries", {{0, str("TEXT")}, xdata, app("APP1")}},
        {"a kind and an application, none of it carrying it at first", {{0, str("LINE")}, xdata, app("APP1")}},
    };
    return all;
}

class Scan : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        // The application must be registered and LEAF defined before plan() makes entities that
        // refer to them.
        ASSERT_EQ(ads_regapp("APP1"), RTNORM);
        block("LEAF", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{2, 1, 0}}}});
    }

    // Makes 150 entities, thirty of each kind, with the kind fixed by i % 5. The cases below add
    // widths, colours, layers and extended data by other remainders, so that the filters part
    // entities of one kind.
    void plan() {
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> at(0, 80), size(0.5, 3);
        const char* layers[] = {"0", "WALLS", "CTRL", "W2", "doors"};
        for (int i = 0; i < 150; ++i) {
            // Braces evaluate from left to right, so x is drawn before y and the fixed seed gives
            // the same points on each run.
            const Point3 p{at(rng), at(rng), 0};
            const char* layer = layers[i % 5];
            GroupList tag = {xdata, app("APP1"), {1000, str("x")}};
            switch (i % 5) {
            case 0: ids.push_back(make({{0, str("LINE")}, {8, str(layer)}, {10, p}, {11, Point3{p[0] + 1, p[1], 0}}})); break;
            case 1: {
                GroupList g{{0, str("CIRCLE")}, {8, str(layer)}, {10, p}, {40, size(rng)}};
                // Ten of the thirty circles (6, 21, up to 141) get colour 1; the others carry no
                // 62 and are what the filter for 256 must find.
                if (i % 3 == 0) g.push_back({62, S(1)});
                ids.push_back(make(g));
                break;
            }
            case 2: {
                // Width 2.0 falls to 12, 32, up to 132. These are even and so tagged below as
                // well, which makes seven inserts that pass the first filter.
                GroupList g{{0, str("INSERT")}, {2, str("LEAF")}, {8, str(layer)}, {10, p}, {41, i % 4 ? 1.0 : 2.0}};
                if (i % 2 == 0) g.insert(g.end(), tag.begin(), tag.end());
                ids.push_back(make(g));
                break;
            }
            case 3: {
                // The polyline is made without a layer or tag, so a change by name adds them.
                // Number 13, for one, is odd and leaves 1 over 4: it goes to CTRL with APP1 and
                // passes the second filter.
                ids.push_back(polyline({p, {p[0] + 1, p[1], 0}, {p[0] + 1, p[1] + 1, 0}}));
                GroupList g{{-1, db::EntRef{ids.back()}}, {8, str(i % 2 ? "CTRL" : "W2")}};
                if (i % 4 == 1) g.insert(g.end(), tag.begin(), tag.end());
                set(g);
                break;
            }
            default:
                ids.push_back(make({{0, str("TEXT")}, {8, str(layer)}, {10, p}, {40, 1.0}, {1, str("t")}}));
            }
        }
    }
    // The list must name its entity in a -1 group; callers add just the groups they change. A
    // failed assertion returns from this helper only, so the caller carries on.
    void set(const GroupList& g) {
        db::ResbufPtr rb(db::groups_to_resbuf(d(), g));
        ASSERT_EQ(ads_entmod(rb.get()), RTNORM) << "errno " << host::get_errno() << " " << g.size() << " " << g.back().code;
    }

    // What "_X" selects, in its order; empty when nothing.
    std::vector<ObjId> selected(const GroupList& filter) {
        db::ResbufPtr rb(db::groups_to_resbuf(d(), filter));
        ads_name ss;
        std::vector<ObjId> out;
        if (ads_ssget("_X", nullptr, nullptr, rb.get(), ss) != RTNORM) return out;
        int32_t n = 0;
        ads_sslength(ss, &n);
        for (int32_t i = 0; i < n; ++i) {
            ads_name e;
            EXPECT_EQ(ads_ssname(ss, i, e), RTNORM);
            out.push_back(id_of(e));
        }
        ads_ssfree(ss);
        return out;
    }
    std::vector<ObjId> looked_at(const GroupList& filter) {
        db::ResbufPtr rb(db::groups_to_resbuf(d(), filter));
        Filter f;
        EXPECT_EQ(f.compile(d(), rb.get()), 0);
        return sel_scan_anew(d(), f);
    }
    // The filters of the table from `first` on, `count` of them (all by default); `kept`: each was
    // asked before and is still kept, so its answer must come from what was kept, brought up to
    // date from the edits, and not from a look at every entity.
    void expect_same(const std::string& when, std::size_t first = 0, std::size_t count = cases().size(),
                     bool kept = false) {
        const std::size_t end = std::min(cases().size(), first + count);
        for (std::size_t i = first; i < end; ++i) {
            const Case& c = cases()[i];
            const std::vector<ObjId> expected = looked_at(c.filter);
            const std::size_t looks = sel_scan_looks();
            EXPECT_EQ(selected(c.filter), expected) << c.what << ", " << when;
            if (kept) {
                EXPECT_EQ(sel_scan_looks(), looks) << c.what << ", " << when << ": looked at anew";
            }
            // Asked again at once: from what was kept.
            EXPECT_EQ(selected(c.filter), expected) << c.what << ", " << when << ", again";
        }
    }
    // The edits below, each followed by the filters from `first`, `count` of them: fewer than the
    // session keeps scans for, so that each is brought up to date rather than looked at afresh.
    void edit_and_compare(std::size_t first, std::size_t count);

    // For the first 150, the index gives the kind by i % 5; the edits append theirs after these.
    std::vector<ObjId> ids;
};

void Scan::edit_and_compare(std::size_t first, std::size_t count) {
    plan();
    // None of the filters lets everything or nothing through.
    for (const Case& c : cases()) {
        if (std::string(c.what).find("none") != std::string::npos) continue;
        const std::size_t n = looked_at(c.filter).size();
        EXPECT_GT(n, 0u) << c.what;
        EXPECT_LT(n, d().entities().size()) << c.what;
    }
    expect_same("as made", first, count);
    std::mt19937 rng(9);
    const struct {
        const char* what;
        std::function<void()> edit;
        bool settle;  // brought up to date at once, as when a command ends
        bool within_log;  // the change log still holds every change since the last look
    } edits[] = {
        {"layers, widths, radii and colours changed",
         [&] {
             for (std::size_t i = 0; i < ids.size(); i += 7) {
                 const db::Entity& e = ent(ids[i]);
                 if (e.type == "INSERT") set({{-1, db::EntRef{ids[i]}}, {41, -3.0}});
                 else if (e.type == "CIRCLE") set({{-1, db::EntRef{ids[i]}}, {40, 2.5}, {62, S(256)}});
                 else set({{-1, db::EntRef{ids[i]}}, {8, str(i % 2 ? "CTRL" : "walls")}});
             }
         },
         false, true},
        {"extended data added", [&] { set({{-1, db::EntRef{ids[5]}}, xdata, app("APP1"), {1000, str("y")}}); }, true,
         true},
        {"erased", [&] {
             for (std::size_t i = 2; i < ids.size(); i += 9) ASSERT_TRUE(db::set_erased(d(), ids[i], true));
         },
         false, true},
        {"added",
         [&] {
             for (int i = 0; i < 10; ++i)
                 ids.push_back(make({{0, str("INSERT")}, {2, str("LEAF")}, {8, str("CTRL")}, {10, Point3{1.0 * i, 0, 0}},
                                     {41, 4.0}, xdata, app("APP1")}));
         },
         false, true},
        {"some of it undone", [&] { d().journal().steps(4); }, false, true},
        {"a vertex of each polyline moved",
         [&] {
             for (ObjId id : ids)
                 if (ent(id).type == "POLYLINE") set({{-1, db::EntRef{ent(id).subs.at(1)}}, {10, Point3{3, 4, 0}}});
         },
         false, true},
        {"polylines erased and brought back, beyond what the change log keeps of their vertices",
         [&] {
             for (int round = 0; round < 560; ++round)
                 for (ObjId id : ids)
                     if (ent(id).type == "POLYLINE" && (round < 558 || id % 3 == 0)) {
                         Name n = name_of(id);
                         ASSERT_EQ(ads_entdel(n.data()), RTNORM);
                     }
         },
         true, true},
        {"the last of those undone", [&] { d().journal().steps(3); }, false, true},
        {"lines' extended data alone changed",
         [&] {
             for (std::size_t i = 0; i < 60; i += 5)
                 if (!ent(ids[i]).erased) set({{-1, db::EntRef{ids[i]}}, xdata, app("APP1"), {1000, str("z")}});
         },
         true, true},
        {"lines erased and made again where they lay in one command, with circles and texts made between",
         [&] {
             d().journal().group_begin();
             for (std::size_t i = 60; i < 120; i += 5) {
                 const db::Entity& e = ent(ids[i]);
                 if (e.erased) continue;
                 const std::string layer(e.find_text(8).value_or("0"));
                 GroupList g{{0, str("LINE")}, {8, str(layer.c_str())}};
                 for (int code : {10, 11}) {
                     Group point;
                     ASSERT_TRUE(e.find(code, point));
                     g.push_back(point);
                 }
                 if (i % 3 == 0) g.insert(g.end(), {xdata, app("APP1"), {1000, str("w")}});
                 Name n = name_of(ids[i]);
                 ASSERT_EQ(ads_entdel(n.data()), RTNORM);
                 ids.push_back(make(g));
                 if (i % 2 == 0) ids.push_back(make({{0, str("CIRCLE")}, {8, str("WALLS")}, {10, Point3{1, 2, 0}}, {40, 3.0}}));
                 else ids.push_back(make({{0, str("TEXT")}, {8, str("CTRL")}, {10, Point3{1, 2, 0}}, {40, 1.0}, {1, str("t")}}));
             }
             d().journal().group_end();
         },
         true, true},
        {"lines made and erased in one command",
         [&] {
             d().journal().group_begin();
             for (int k = 0; k < 5; ++k) {
                 const ObjId made = make({{0, str("LINE")}, {8, str("WALLS")}, {10, Point3{1.0 * k, 0, 0}},
                                          {11, Point3{1.0 * k, 5, 0}}, xdata, app("APP1")});
                 if (k % 2 == 0) {
                     Name n = name_of(made);
                     ASSERT_EQ(ads_entdel(n.data()), RTNORM);
                 }
             }
             d().journal().group_end();
         },
         true, true},
        {"that command undone, and the one before", [&] { d().journal().steps(2); }, true, true},
        {"many changes, beyond what the change log keeps",
         [&] {
             for (int round = 0; round < 2300; ++round)
                 for (std::size_t i = 0; i < 150; ++i) {
                     const db::Entity& e = ent(ids[i]);
                     if (e.type == "LINE" && !e.erased) set({{-1, db::EntRef{ids[i]}}, {11, Point3{1.0 * round, 1, 0}}});
                 }
         },
         true, false},
        {"all of it undone", [&] { d().journal().back(); }, false, false},
    };
    d().journal().mark();
    for (const auto& e : edits) {
        e.edit();
        const std::size_t looks = sel_scan_looks();
        if (e.settle) sel_scans_settle(d());
        if (e.within_log) {
            EXPECT_EQ(sel_scan_looks(), looks) << e.what << ": settled from the changes";
        }
        expect_same(e.what, first, count, e.within_log || e.settle);
    }
}

TEST_F(Scan, KeptScansSelectWhatALookAtEveryEntitySelects) { edit_and_compare(0, 9); }

TEST_F(Scan, KeptScansSelectWhatALookAtEveryEntitySelectsOtherFilters) { edit_and_compare(9, 9); }

// Scans brought up to date together at a command's end, some of them asked between the edits
// and so last up to date at a later moment than the others (or than the selection's index, which
// shares the sorted changes with them): each answers as a look at every entity does. (Six filters: the session keeps them all.)
TEST_F(Scan, ScansSettledTogetherFromDifferentMomentsAnswerAsALookDoes) {
    plan();
    std::vector<GroupList> filters;
    for (std::size_t i : {0, 3, 6, 7, 8, 10}) filters.push_back(cases()[i].filter);
    for (const GroupList& f : filters) selected(f);
    auto line_on = [&](const char* layer) {
        ids.push_back(make({{0, str("LINE")}, {8, str(layer)}, {10, Point3{1, 1, 0}}, {11, Point3{2, 1, 0}}}));
    };
    // A crossing over the plan: the selection's index brought up to date from the changes.
    auto crossing = [&] { EXPECT_FALSE(sel_window(d(), {0, 0, 0}, {80, 80, 0}, Area::Crossing).empty()); };
    const struct {
        const char* what;
        std::function<void()> first;
        std::vector<std::size_t> asked;  // the filters asked between the two edits
        std::function<void()> then;
    } steps[] = {
        {"a line added, one asked, a circle erased", [&] { line_on("W9"); }, {0},
         [&] { ASSERT_TRUE(db::set_erased(d(), ids[1], true)); }},
        {"a layer changed, two asked, a line added", [&] { set({{-1, db::EntRef{ids[5]}}, {8, str("W3")}}); }, {1, 3},
         [&] { line_on("0"); }},
        {"all asked, then a line added", [] {}, {0, 1, 2, 3, 4, 5}, [&] { line_on("W1"); }},
        {"lines added, the index brought up to date after each, none asked",
         [&] {
             crossing();
             line_on("W6");
             crossing();
         },
         {}, [&] {
             line_on("W7");
             crossing();
         }},
        {"many lines added, some asked, a few lines added",
         [&] {
             for (int k = 0; k < 300; ++k) line_on(k % 2 ? "W4" : "CTRL");
         },
         {1, 2, 4}, [&] {
             for (int k = 0; k < 3; ++k) line_on("W5");
         }},
        {"undone, none asked", [&] { d().journal().steps(2); }, {}, [] {}},
    };
    for (const auto& st : steps) {
        st.first();
        for (std::size_t i : st.asked) selected(filters[i]);
        st.then();
        sel_scans_settle(d());
        for (std::size_t i = 0; i < filters.size(); ++i)
            EXPECT_EQ(selected(filters[i]), looked_at(filters[i])) << st.what << ", filter " << i;
    }
}

// An answer of a few entities among many is put in the drawing's order by finding each in the
// drawing's list rather than reading it through, which holds while the list rises with the ids
// where the answer's entities stand: entities moved within the list (to its end, to its start,
// back by undo) give the walk's order each time, found quickly or, where the answer's order is
// not the ids', by the walk.
TEST_F(Scan, FewAmongManyAreOrderedAsTheWalkOrdersThem) {
    plan();
    const GroupList few = cases()[1].filter;  // a kind, a layer and an application
    std::vector<ObjId> answer = looked_at(few);
    ASSERT_GE(answer.size(), 3u);
    ASSERT_LT(answer.size() * 16, d().entities().size());
    const ObjId other = ids[0];  // a LINE, never in the answer
    auto step = [&](const std::function<void()>& edit) {
        d().journal().begin_step("MOVE");
        edit();
        d().journal().end_step();
    };
    auto to_end = [&](ObjId id) { step([&] { d().unplace(id); d().place(id); }); };
    const struct {
        const char* what;
        std::function<void()> edit;
        bool walked;  // the answer's order is not the ids' (or cannot be told so by halving)
    } moves[] = {
        {"as made", [] {}, false},
        {"an entity outside the answer moved to the end", [&] { to_end(other); }, false},
        {"an entity of the answer moved to the end", [&] { to_end(answer[0]); }, true},
        {"that undone", [&] { d().journal().steps(1); }, false},
        {"the last of the answer moved to the start",
         [&] { step([&] { d().unplace(answer.back()); d().place(answer.back(), 0); }); }, true},
        {"that undone and a middle one moved to the end", [&] { d().journal().steps(1); to_end(answer[1]); }, true},
        {"everything undone", [&] { d().journal().back(); }, false},
    };
    d().journal().mark();
    for (const auto& m : moves) {
        m.edit();
        const std::vector<ObjId> expected = looked_at(few);
        EXPECT_EQ(expected.size(), answer.size()) << m.what;
        const std::size_t walks = sel_scan_order_walks();
        EXPECT_EQ(selected(few), expected) << m.what;
        EXPECT_EQ(sel_scan_order_walks() - walks, m.walked ? 1u : 0u) << m.what;
    }
}

// A bound asked after a looser one of the same filter is answered from the looser one's scan,
// brought up to date (no look at the entities); a bound under NOT is looked at each time.
TEST_F(Scan, TighterBoundsAreAnsweredFromTheScanOfALooserOne) {
    plan();
    auto wider = [](double w) {
        return GroupList{{0, str("INSERT")}, op("<OR"), op(">"), {41, w}, op("<"), {41, -w}, op("OR>"), xdata, app("APP1")};
    };
    auto larger = [](double r) { return GroupList{{0, str("CIRCLE")}, op(">="), {40, r}}; };
    auto not_larger = [](double r) { return GroupList{{0, str("CIRCLE")}, op("<NOT"), op(">"), {40, r}, op("NOT>")}; };
    struct Shape {
        std::function<GroupList(double)> filter;
        bool bounded;  // a looser bound's scan holds the answer
        double least = 1e300;
        std::set<double> asked = {};
    } shapes[] = {{wider, true}, {larger, true}, {not_larger, false}};
    const double bounds[] = {1.2, 1.8, 1.5, 3.0, 0.8, 2.5, 0.8};
    const std::vector<std::function<void()>> edits = {
        [&] { set({{-1, db::EntRef{ids[2]}}, {41, 1.6}}); },
        [&] { set({{-1, db::EntRef{ids[12]}}, {41, -2.7}}); },
        [&] { set({{-1, db::EntRef{ids[1]}}, {40, 2.9}}); },
        [&] { ASSERT_TRUE(db::set_erased(d(), ids[22], true)); },
        [&] { ids.push_back(make({{0, str("INSERT")}, {2, str("LEAF")}, {10, Point3{1, 1, 0}}, {41, 2.6}, xdata, app("APP1")})); },
        [&] { d().journal().steps(1); },
        [&] { set({{-1, db::EntRef{ids[6]}}, {40, 0.9}}); },
    };
    std::size_t step = 0;
    for (double b : bounds) {
        for (Shape& s : shapes) {
            const std::size_t before = sel_scan_looks();
            const GroupList f = s.filter(b);
            EXPECT_EQ(selected(f), looked_at(f)) << "bound " << b;
            const bool fresh = s.asked.count(b) == 0 && (!s.bounded || b < s.least);
            EXPECT_EQ(sel_scan_looks() - before, fresh ? 1u : 0u) << "bound " << b;
            s.least = std::min(s.least, b);
            s.asked.insert(b);
        }
        edits[step++ % edits.size()]();
    }
}

// Each filter as the first asked of a drawing just read (which has no listing by kind, so that
// the first looks walk every record), then every other filter of the table on that drawing, by
// then from the listing, and the first again, from what was kept: the same selection each time.
TEST_F(Scan, FirstLooksWalkTheRecordsAndLaterOnesTheListingAlike) {
    plan();
    const std::string file = dxf::dxf_write_string(d());
    for (const Case& first : cases()) {
        auto read = dxf::dxf_read_buffer(file);
        ASSERT_TRUE(read.ok());
        host::set_drawing(std::move(read.drawing));
        const std::size_t builds = sel_kinds_builds();
        EXPECT_EQ(selected(first.filter), looked_at(first.filter)) << first.what << ", asked first";
        EXPECT_EQ(sel_kinds_builds(), builds) << first.what << ": a first look makes no listing";
        for (const Case& c : cases()) EXPECT_EQ(selected(c.filter), looked_at(c.filter)) << c.what << ", after " << first.what;
        EXPECT_EQ(sel_kinds_builds(), builds + 1) << "the listing is made once many kinds are asked";
        EXPECT_TRUE(sel_kinds_kept(d()));
        EXPECT_EQ(selected(first.filter), looked_at(first.filter)) << first.what << ", asked again";
    }
}

// Repeats the comparison on a drawing that has gone out as DXF text and come back, first untouched
// and then with one entity changed.
TEST_F(Scan, EntitiesReadFromAFileToo) {
    plan();
    expect_same("as made");
    auto read = dxf::dxf_read_buffer(dxf::dxf_write_string(d()));
    ASSERT_TRUE(read.ok());
    // The same filters were just answered for the drawing replaced here, so the next round also
    // covers the change of drawing.
    host::set_drawing(std::move(read.drawing));
    expect_same("read back");
    // The ids in the fixture were noted for the drawing written out, so the entity to change is
    // taken from the new one.
    ObjId first = d().entities().front();
    set({{-1, db::EntRef{first}}, {8, str("CTRL")}});
    expect_same("one changed");
}

}  // namespace
