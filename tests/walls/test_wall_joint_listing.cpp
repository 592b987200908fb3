// A joint of many walls listed once, by its point, against every wall listing every other: stars
// of 5 to 64 walls at any angles, of mixed kinds, one at times passing through, drawn, added one
// by one, and with a wall erased, moved or copied at the joint. Both listings give the same
// drawing (every entity's values to the bit), the same transcript, and the same records to the
// edit code's walk of each wall's list.
#include "core/owned.h"
#include "core/settings.h"
#include "support/drawing_builder.h"
#include "support/group_text.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_draw.h"
#include "wall_engine/wall_joint.h"
#include "wall_engine/wall_regen.h"
#include "wall_engine/wall_session.h"
#include "walls/wall_add.h"
#include "walls/wall_baseline_ops.h"
#include "walls/wall_copy.h"
#include "walls/wall_engine_fixture.h"

#include <cmath>
#include <map>
#include <random>
#include <sstream>

namespace {

using namespace walls_test;

constexpr const char* layer = "0_BLINE";  // the layer the tool puts new baselines on: one group

enum class edit { none, one_by_one, erase, move, copy };

struct joint_row {
    const char* name;
    int walls;
    unsigned seed;
    bool mixed = false;    // of other kinds, lower, sloped than plain ones too
    bool through = false;  // one wall runs on through the joint
    int draw_3d = 0;
    edit change = edit::none;
    friend void PrintTo(const joint_row& r, std::ostream* os) { *os << r.name; }
};

const joint_row joint_rows[] = {
    {"five plain", 5, 1},
    {"eight plain", 8, 2},
    {"thirteen plain in 3D", 13, 3, false, false, 1},
    {"twenty four plain", 24, 4},
    {"sixty four plain", 64, 5},
    {"sixty four plain in 3D", 64, 6, false, false, 1},
    {"nine mixed", 9, 7, true},
    {"thirty mixed", 30, 8, true},
    {"forty mixed in 3D", 40, 9, true, false, 1},
    {"sixteen plain, one passing through", 16, 10, false, true},
    {"twenty mixed, one passing through, in 3D", 20, 11, true, true, 1},
    {"twelve added one by one", 12, 12, false, false, 0, edit::one_by_one},
    {"ten mixed added one by one in 3D", 10, 13, true, false, 1, edit::one_by_one},
    {"twenty with one erased", 20, 14, false, false, 0, edit::erase},
    {"eighteen mixed with one erased", 18, 15, true, false, 0, edit::erase},
    {"twenty with one moved onto the joint", 20, 16, false, false, 0, edit::move},
    {"fourteen mixed with one moved onto the joint, in 3D", 14, 17, true, false, 1, edit::move},
    {"twenty with one copied onto the joint", 20, 18, false, false, 0, edit::copy},
    {"six mixed with one copied onto the joint", 6, 19, true, false, 0, edit::copy},
};

struct star_wall {
    P from, to;
    const char* style;
    double height;
};

// The star of the row from its seed: walls from the origin at any angles and lengths, some drawn
// inwards; mixed ones of other styles, lower or sloped at times.
std::vector<star_wall> star_of(const joint_row& r) {
    std::mt19937 random(r.seed);
    auto real = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    auto chance = [&](double p) { return real(0, 1) < p; };
    std::vector<star_wall> out;
    for (int k = 0; k < r.walls; ++k) {
        const double a = real(0, 360) * M_PI / 180, length = real(40, 160);
        star_wall w{{0, 0, 0}, {length * std::cos(a), length * std::sin(a), 0}, "standard", 96};
        if (r.mixed) {
            const double kind = real(0, 1);
            w.style = kind < 0.15 ? "offset" : kind < 0.3 ? "thin" : kind < 0.4 ? "layered" : "standard";
            if (chance(0.1)) w.height = 60;
            if (chance(0.1)) w.to[2] = 25;
        }
        if (r.through && k == 0) w.from = {-w.to[0], -w.to[1], 0};
        if (chance(0.3)) std::swap(w.from, w.to);
        out.push_back(w);
    }
    return out;
}

class JointListing : public WallEngineTest, public testing::WithParamInterface<joint_row> {
protected:
    void SetUp() override {
        WallEngineTest::SetUp();
        style("standard", {{"wall", -5, 10}});
        style("offset", {{"wall", 0, 10}});
        style("thin", {{"wall", -3, 6}});
        style("layered", {{"stud", -5, 10, 0, 0, 1, 0, 10, "S"}, {"finish", 5, 1, 0, 0, 1, 0, 50, "F"}});
        rec.add_eb[WALL_EB_START_HT].value = rec.add_eb[WALL_EB_END_HT].value = 96;
        ads_entlast(mark_);
    }

    // What one run of the row gives: the entities made after the set-up, the transcript, and
    // each baseline's records as the edit code walks them.
    struct result {
        std::vector<std::string> entities;
        std::string transcript;
        std::vector<std::string> records;
        long made = 0;      // records made from joints for walks of whole lists, but for the last step
        long left_out = 0;  // cuts left out
    };

    result run(const joint_row& r) {
        erase_made();
        clear_output();
        planx::settings().draw_3d = r.draw_3d;
        const long made_before = wall_joint_records_made();
        wall_cut_route cuts(end_route::beside);
        const std::vector<star_wall> star = star_of(r);
        const std::size_t first = r.change == edit::one_by_one ? star.size() / 2 : star.size();
        for (std::size_t k = 0; k < first; ++k) wall(star[k].from, star[k].to, star[k].style, star[k].height, layer);
        // A wall away from the star, moved or copied onto the joint.
        const P away_from{300, 40, 0}, away_to{380, 95, 0};
        const std::string away = r.change == edit::move || r.change == edit::copy
                                     ? wall(away_from, away_to, "standard", 96, layer)
                                     : std::string();
        {
            session_scope session(rec, layer);
            walls_update_groups(wall_current_session->groups, 1);
        }
        {
            session_scope session(rec, layer);
            baseline_groups groups;
            auto select = [&](const std::string& h) {
                ads_name set;
                baseline_set({h}, set);
                baseline_groups_add(set, groups);
                ads_ssfree(set);
            };
            switch (r.change) {
            case edit::none:
                break;
            case edit::one_by_one:
                for (std::size_t k = first; k < star.size(); ++k) {
                    ads_name sel, e;
                    ads_ssadd(nullptr, nullptr, sel);
                    planx::test::add_line({star[k].from[0], star[k].from[1], 0}, {star[k].to[0], star[k].to[1], 0});
                    ads_entlast(e);
                    ads_ssadd(e, sel, sel);
                    EXPECT_EQ(walls_add_from_set(sel), 1);
                    ads_ssfree(sel);
                }
                break;
            case edit::erase:
                select(baselines[baselines.size() / 2]);
                actions({"N"});
                EXPECT_EQ(walls_remove(groups), 1);
                break;
            case edit::move:
                select(away);
                actions({"300,40", "0,0"});
                EXPECT_EQ(walls_move(groups), 1);
                break;
            case edit::copy:
                select(away);
                actions({"N", "300,40", "0,0"});
                EXPECT_EQ(walls_copy(groups), 1);
                break;
            }
        }
        result out_of;
        out_of.made = wall_joint_records_made() - made_before;
        out_of.left_out = cuts.left_out();
        out_of.transcript = out();
        out_of.entities = made_since_mark();
        out_of.records = records();
        return out_of;
    }

private:
    ads_name mark_ = {0, 0};

    void erase_made() {
        ads_name e;
        std::vector<std::array<int64_t, 2>> made;
        for (int more = ads_entnext(mark_, e); more == RTNORM; more = ads_entnext(e, e)) made.push_back({e[0], e[1]});
        for (const auto& m : made) {
            const ads_name x = {m[0], m[1]};
            ads_entdel(x);
        }
        baselines.clear();
    }

    // The baselines standing after the mark, in drawing order, and the text of each entity there
    // (its sub-entities with it) but for handles and owners, floating values to the bit.
    std::vector<std::string> made_since_mark() {
        std::vector<std::string> out;
        baselines.clear();
        ads_name e;
        for (int more = ads_entnext(mark_, e); more == RTNORM; more = ads_entnext(e, e)) {
            wall_baseline b;
            if (wall_baseline_read(e, b, COORD_WCS) && b.kind == wall_kind_baseline) baselines.push_back(handle_of(e));
            std::ostringstream text;
            text << std::hexfloat;
            const rb_ptr list{ads_entget(e)};
            for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
                const int code = rb->restype;
                if (code == -1 || code == -2 || code == 5 || code == 330) continue;
                group_text(text, rb);
            }
            out.push_back(text.str());
        }
        return out;
    }

    // Each baseline's list as a reader walks it: the other entity by its place among the
    // baselines, how it meets, the points it was listed with.
    std::vector<std::string> records() {
        std::map<std::string, std::size_t> place;
        for (std::size_t k = 0; k < baselines.size(); ++k) place[baselines[k]] = k;
        std::vector<std::string> out;
        session_scope session(rec, layer);
        for (const std::string& h : baselines) {
            wall_line* w = session.line(h);
            EXPECT_NE(w, nullptr) << h;
            if (!w) continue;
            std::ostringstream text;
            text << std::hexfloat;
            for (const wall_intersection& x : w->intersections) {
                const auto at = place.find(handle_of(x.entity));
                text << (at == place.end() ? std::string("?") : std::to_string(at->second)) << ' ' << int{x.kind} << ' '
                     << int{x.flags} << ' ' << int{x.other_end} << ' ' << x.p1[0] << ',' << x.p1[1] << ',' << x.p1[2] << ' '
                     << x.p2[0] << ',' << x.p2[1] << ',' << x.p2[2] << (x.line ? " L" : " -") << "; ";
            }
            out.push_back(text.str());
        }
        return out;
    }
};

TEST_P(JointListing, ListingByJointsDrawsAndAnswersAsListingEveryPair) {
    const joint_row& r = GetParam();
    result pairs;
    {
        wall_listing_route route(wall_listing::pairs);
        // The first run makes the components' layers, and says so.
        run(r);
        pairs = run(r);
    }
    const long made_before = wall_joint_records_made();
    const result joints = run(r);
    ASSERT_FALSE(pairs.entities.empty());
    ASSERT_EQ(joints.entities.size(), pairs.entities.size());
    for (std::size_t i = 0; i < pairs.entities.size(); ++i) EXPECT_EQ(joints.entities[i], pairs.entities[i]) << "entity " << i;
    EXPECT_EQ(joints.transcript, pairs.transcript);
    ASSERT_EQ(joints.records.size(), pairs.records.size());
    for (std::size_t i = 0; i < pairs.records.size(); ++i) EXPECT_EQ(joints.records[i], pairs.records[i]) << "baseline " << i;
    // The records the last step walked came from the joints.
    EXPECT_GT(wall_joint_records_made(), made_before);
    // Drawn alone, a big plain star makes few of the records of its pairs, and leaves cuts out.
    if (r.change == edit::none && !r.mixed && r.walls >= 24) {
        const long pairs_of = static_cast<long>(r.walls) * (r.walls - 1);
        EXPECT_LT(joints.made, pairs_of / 4) << joints.made << " records made";
        EXPECT_GT(joints.left_out, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JointListing, testing::ValuesIn(joint_rows), case_name<joint_row>);

}  // namespace
