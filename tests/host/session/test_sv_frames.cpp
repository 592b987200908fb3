// The view a selection projects through, kept between calls: after every kind of edit it is the view
// the variables hold now.
#include "host/db/db_records.h"
#include "host/db/db_viewport.h"
#include "host/host_setup.h"
#include "host/session/host_state.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_vars.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace db = planx::db;
namespace host = planx::host;
namespace geom = planx::geom;

// Where a few points land in a view: two views that agree here are one view for a selection.
std::vector<double> landing(const geom::ViewProjection& v) {
    std::vector<double> out;
    // The four points do not lie in one plane, so they pin down a linear view fully: a turn, a
    // shift or a change of scale moves at least one of them.
    for (geom::Vec3 p : {geom::Vec3{0, 0, 0}, geom::Vec3{10, 0, 0}, geom::Vec3{0, 10, 5}, geom::Vec3{-3, 7, -2}}) {
        geom::Vec3 q = geom::geom_view_point(v, p);
        out.insert(out.end(), {q[0], q[1], q[2]});
    }
    // The eye and clip settings need not show in where the points land, so they are compared as
    // well. The flags become 0.0 or 1.0 to fit the one list of 4 * 3 + 5 = 17 numbers.
    out.insert(out.end(), {v.eye, v.front, v.back, double(v.clip_front), double(v.clip_back)});
    return out;
}

// The yardstick: it builds the projection from the variables on every call and does not go through
// sv_view_projection, whose answer is the one under test.
std::vector<double> fresh() { return landing(geom::geom_view_of(host::sv_view_state())); }

// A horizontal line from (0, y) to (5, y) on layer 0. It changes the drawing without touching
// anything a view is made of.
void add_line(double y) {
    auto e = std::make_unique<db::Entity>();
    e->type = "LINE";
    e->groups() = {{8, std::string("0")}, {10, db::Point3{0, y, 0}}, {11, db::Point3{5, y, 0}}};
    host::drawing().place(host::drawing().add(std::move(e)));
}

// Writes one group straight into the *ACTIVE entry, past the variable functions. A failed
// assertion leaves only this helper, not the test that called it.
void set_active(int code, db::Point3 p) {
    const db::TableEntry* vp = host::drawing().find_entry("VPORT", "*ACTIVE");
    ASSERT_NE(vp, nullptr);
    db::set_group(host::drawing().edit_entry(vp->id)->groups(), {code, p});
}

struct Edit {
    const char* name;
    std::function<void()> run;
    bool moves_view;
};

TEST(ViewProjection, FollowsEveryEditThatCanChangeTheView) {
    host::reset_host();
    // The rows run in order on one host, each from the state the last one left. Direction (0, 0,
    // 1) counts as a move only because an earlier row set (1, -1, 1), and set_active can no longer
    // be used once *ACTIVE is taken out.
    const std::vector<Edit> edits = {
        {"a line added", [] { add_line(1); }, false},
        {"many lines added", [] { for (int i = 0; i < 200; ++i) add_line(i); }, false},
        {"VPORT entry's direction edited in the drawing", [] { set_active(16, {1, -1, 1}); }, true},
        {"a line, then the target edited", [] { add_line(2); set_active(17, {3, 4, 0}); }, true},
        {"lines, then the direction edited", [] { for (int i = 0; i < 100; ++i) add_line(i); set_active(16, {0, 0, 1}); }, true},
        {"the twist set as a variable", [] { ASSERT_EQ(host::sv_set_internal("viewtwist", host::SvValue::of_real(0.5)), RTNORM); }, true},
        {"a line erased", [] {
             auto ids = host::drawing().entities();
             ASSERT_FALSE(ids.empty());
             host::drawing().edit_entity(ids.front())->erased = true;
         }, false},
        {"the layout, its paper view current", [] { ASSERT_EQ(host::sv_set_int("tilemode", 0), RTNORM); }, true},
        {"tiled again", [] { ASSERT_EQ(host::sv_set_int("tilemode", 1), RTNORM); }, true},
        {"the *ACTIVE entry taken out: the session's own view",
         [] { host::drawing().unplace(host::drawing().find_entry("VPORT", "*ACTIVE")->id); }, true},
        {"the twist set in the session", [] { ASSERT_EQ(host::sv_set_internal("viewtwist", host::SvValue::of_real(0.25)), RTNORM); }, true},
        {"a line added then", [] { add_line(3); }, false},
    };
    for (const Edit& e : edits) {
        // Reading here gives the host a view to keep, so one that is not renewed shows up after
        // the edit. The assertion ties a later mismatch to this edit and not to an earlier one.
        const auto before = landing(host::sv_view_projection());
        ASSERT_EQ(before, fresh()) << "before " << e.name;
        e.run();
        const auto after = landing(host::sv_view_projection());
        EXPECT_EQ(after, fresh()) << e.name;
        // Without this check a row whose edit had no effect would pass, since an unchanged view
        // also agrees with the fresh one.
        EXPECT_EQ(after != before, e.moves_view) << e.name;
    }
}

// In a layout the view is the current viewport's, kept in its entity.
TEST(ViewProjection, FollowsTheCurrentViewportsEntity) {
    auto d = db::Drawing::new_drawing();
    // Two paper space viewports of the same place and size, told apart by groups 68 and 69.
    for (int id : {1, 2}) {
        auto e = std::make_unique<db::Entity>();
        e->type = "VIEWPORT";
        e->groups() = {{67, std::int16_t{1}}, {8, std::string("0")}, {10, db::Point3{5, 4, 0}},
                       {40, 4.0}, {41, 3.0}, {68, std::int16_t(id)}, {69, std::int16_t(id)}};
        d->place(d->add(std::move(e)));
    }
    host::reset_host();
    host::set_drawing(std::move(d));
    ASSERT_EQ(host::sv_set_int("tilemode", 0), RTNORM);
    ASSERT_EQ(host::sv_set_int("cvport", 2), RTNORM);
    const auto before = landing(host::sv_view_projection());
    ASSERT_EQ(before, fresh());
    add_line(1);
    EXPECT_EQ(landing(host::sv_view_projection()), before);
    db::ObjId port = 0;
    // Group 69 holds the number that cvport was set to. The default of 0 keeps a viewport without
    // that group from matching 2.
    for (db::ObjId id : host::drawing().entities())
        if (host::drawing().entity(id)->type == "VIEWPORT" && db::record_int(*host::drawing().entity(id), 69, 0) == 2)
            port = id;
    ASSERT_NE(port, 0u);
    // The view is changed in a local value and reaches the entity only through set_viewport_view.
    db::ViewportView v = db::viewport_view(host::drawing(), *host::drawing().entity(port));
    v.direction = {1, 1, 1};
    db::set_viewport_view(host::drawing(), port, v);
    const auto after = landing(host::sv_view_projection());
    EXPECT_EQ(after, fresh());
    EXPECT_NE(after, before);
    // The host outlives the test, so it is left tiled.
    host::sv_set_int("tilemode", 1);
}

}  // namespace
