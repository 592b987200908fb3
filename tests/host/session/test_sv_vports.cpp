#include "ads.h"
#include "host/db/db_resbuf.h"
#include "host/host_setup.h"
#include "host/db/db_erase.h"
#include "host/session/host_state.h"
#include "host/session/sv_layout.h"
#include "host/session/sv_vars.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Port {
    int id;
    double x0, y0, x1, y1;
    bool operator==(const Port&) const = default;
};

std::vector<Port> ports() {
    resbuf* list = nullptr;
    EXPECT_EQ(ads_vports(&list), RTNORM);
    const planx::db::ResbufPtr list_owner(list);
    std::vector<Port> out;
    // Three nodes make one viewport: id, lower left corner, upper right corner. An incomplete
    // group at the end is dropped.
    for (resbuf* rb = list; rb && rb->rbnext && rb->rbnext->rbnext; rb = rb->rbnext->rbnext->rbnext)
        out.push_back({rb->resval.rint, rb->rbnext->resval.rpoint[0], rb->rbnext->resval.rpoint[1],
                       rb->rbnext->rbnext->resval.rpoint[0], rb->rbnext->rbnext->resval.rpoint[1]});
    return out;
}

TEST(Vports, ANewDrawingHasOneTiledViewportFillingTheScreen) {
    planx::host::reset_host();
    EXPECT_EQ(ports(), (std::vector<Port>{{2, 0, 0, 1, 1}}));
    EXPECT_EQ(ads_vports(nullptr), RTERROR);
}

TEST(Vports, PaperSpaceListsItsActiveViewportsCurrentFirst) {
    auto d = planx::db::Drawing::new_drawing();
    auto add = [&](int id, double cx, double cy, double w, double h, int status) {
        auto e = std::make_unique<planx::db::Entity>();
        e->type = "VIEWPORT";
        e->groups() = {{67, std::int16_t{1}}, {8, std::string("0")}, {10, planx::db::Point3{cx, cy, 0}},
                     {40, w}, {41, h}, {68, std::int16_t(status)}, {69, std::int16_t(id)}};
        d->place(d->add(std::move(e)));
    };
    // Entities store centre and size, the list reports corners: centre (5,4) with 10 by 8 gives
    // (0,0) to (10,8).
    add(1, 5, 4, 10, 8, 1);
    add(2, 2, 2, 2, 2, 2);
    add(3, 7, 2, 2, 2, 0);  // off
    planx::host::reset_host();
    planx::host::set_drawing(std::move(d));
    ASSERT_EQ(planx::host::sv_set_int("tilemode", 0), RTNORM);
    // Making 2 current moves it ahead of 1, although 1 was added first.
    ASSERT_EQ(planx::host::sv_set_int("cvport", 2), RTNORM);
    EXPECT_EQ(ports(), (std::vector<Port>{{2, 1, 1, 3, 3}, {1, 0, 0, 10, 8}}));
    planx::host::sv_set_int("tilemode", 1);
}

// The space and viewport current, as kept between reads, follow every change they are worked
// out of: each step's answers are those the variables and viewports give when read afresh.
TEST(Vports, TheCurrentSpaceAndViewportFollowEveryChange) {
    namespace host = planx::host;
    auto d = planx::db::Drawing::new_drawing();
    auto add = [](planx::db::Drawing& in, int id, int status) {
        auto e = std::make_unique<planx::db::Entity>();
        e->type = "VIEWPORT";
        e->groups() = {{67, std::int16_t{1}}, {8, std::string("0")}, {10, planx::db::Point3{2.0 * id, 2, 0}},
                       {40, 2.0}, {41, 2.0}, {68, std::int16_t(status)}, {69, std::int16_t(id)}};
        const planx::db::ObjId made = in.add(std::move(e));
        in.place(made);
        return made;
    };
    const planx::db::ObjId paper = add(*d, 1, 1), two = add(*d, 2, 2);
    add(*d, 3, 3);
    host::reset_host();
    host::set_drawing(std::move(d));
    auto& dwg = host::drawing();
    dwg.journal().set_enabled(true);
    auto status = [&](planx::db::ObjId id, int v) {
        dwg.journal().begin_step("STATUS");
        planx::db::set_group(dwg.edit_entity(id)->groups(), {68, std::int16_t(v)});
        dwg.journal().end_step();
    };
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"tiled", [] {}},
        {"the layout", [] { ASSERT_EQ(host::sv_set_int("tilemode", 0), RTNORM); }},
        {"a model viewport current", [] { ASSERT_EQ(host::sv_set_int("cvport", 2), RTNORM); }},
        {"that viewport turned off", [&] { status(two, 0); }},
        {"turned on again", [&] { dwg.journal().steps(1); }},
        {"that viewport erased",
         [&] {
             dwg.journal().begin_step("ERASE");
             ASSERT_TRUE(planx::db::set_erased(dwg, two, true));
             dwg.journal().end_step();
         }},
        {"the erase undone", [&] { dwg.journal().steps(1); }},
        {"another viewport current", [] { ASSERT_EQ(host::sv_set_int("cvport", 3), RTNORM); }},
        {"paper space", [] { ASSERT_EQ(host::sv_set_int("cvport", 1), RTNORM); }},
        {"the paper viewport off screen", [&] { status(paper, -1); }},
        {"tiled again", [] { ASSERT_EQ(host::sv_set_int("tilemode", 1), RTNORM); }},
        // Viewports changed while tiled: the layout then finds them as they are.
        {"tiled, a viewport made", [&] { add(dwg, 4, 4); }},
        {"tiled, the paper viewport on again", [&] { status(paper, 1); }},
        {"the layout again", [] { ASSERT_EQ(host::sv_set_int("tilemode", 0), RTNORM); }},
        {"the new viewport current", [] { ASSERT_EQ(host::sv_set_int("cvport", 4), RTNORM); }},
        {"tiled, beyond what the change log keeps", [&] {
             ASSERT_EQ(host::sv_set_int("tilemode", 1), RTNORM);
             for (int i = 0; i < 70000; ++i) status(two, 2 + i % 2);
             dwg.journal().begin_step("ERASE");
             ASSERT_TRUE(planx::db::set_erased(dwg, two, true));
             dwg.journal().end_step();
         }},
        {"the layout once more", [] { ASSERT_EQ(host::sv_set_int("tilemode", 0), RTNORM); }},
        {"the erased viewport asked for", [] { ASSERT_EQ(host::sv_set_int("cvport", 2), RTNORM); }},
        {"the viewports' layout undone", [&] { dwg.journal().steps(1); }},
        {"another drawing", [] { host::set_drawing(planx::db::Drawing::new_drawing()); }},
    };
    for (const auto& s : steps) {
        s.change();
        const bool layout = host::sv_get_int("tilemode") == 0;
        const int cvport = host::sv_get_int("cvport");
        // Asked twice: worked out, then kept.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(host::layout_in_paper_space(), layout && cvport == 1) << s.what;
            EXPECT_EQ(host::layout_current(), layout ? host::layout_viewport(cvport) : 0) << s.what;
        }
    }
}

}  // namespace
