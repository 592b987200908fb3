/*
 * Checks the viewport list that ads_vports hands back, first for a new drawing and then for paper
 * space. ports() flattens the resbuf chain into Port values, whose defaulted equality compares id
 * and corners exactly. Both tests work on shared host state, so each starts with reset_host; the
 * second then installs its drawing and sets the variables on top.
 */
#include "ads.h"
#include "host/db/db_resbuf.h"
#include "host/host_setup.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"

#include <gtest/gtest.h>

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

}  // namespace
