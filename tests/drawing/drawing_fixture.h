// A fresh drawing and session per test, the program's settings at their defaults, and what the
// stand-ins of the host calls not linked here recorded (printed text, alerts, host commands).
#pragma once

#include "host/commands/cmd_interp.h"
#include "ads.h"
#include "core/settings.h"
#include "host/db/db_drawing.h"
#include "host/db/db_entmake.h"
#include "host/host_setup.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dt {

std::string printed();
std::vector<std::string> alerts();
// Every ads_command call as its texts and points joined with "|".
std::vector<std::string> commands();
// The answer the next ads_command calls give.
void set_command_result(int rc);
// Called with each ads_command call's line; its answer replaces the set result.
void set_command_hook(std::function<int(const std::string&)> hook);
void reset();

}  // namespace dt

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        planx::host::reset_host();
        settings_defaults();
        dt::reset();
    }
    void TearDown() override { planx::host::reset_host(); }

    // A user system with these axes and origin (WCS).
    static void set_ucs(planx::db::Point3 origin, planx::db::Point3 xdir, planx::db::Point3 ydir) {
        planx::host::sv_set_point("ucsorg", origin);
        planx::host::sv_set_point("ucsxdir", xdir);
        planx::host::sv_set_point("ucsydir", ydir);
    }
    static void tilted_ucs() {
        // Turned 30 degrees about the world X axis, moved off the origin.
        const double c = 0.8660254037844386, s = 0.5;
        set_ucs({5, -2, 1}, {1, 0, 0}, {0, c, s});
    }
    // A table entry the way the host's own commands would leave it; returns it for more groups.
    static planx::db::TableEntry& add_entry(const char* table, const char* name, planx::db::GroupList groups) {
        auto& d = planx::host::drawing();
        auto entry = std::make_unique<planx::db::TableEntry>();
        entry->type = table;
        entry->name = name;
        entry->groups = std::move(groups);
        entry->groups.insert(entry->groups.begin(), {2, std::string(name)});
        auto* raw = entry.get();
        auto id = d.add(std::move(entry));
        d.ensure_table(table);
        d.place(id);
        return *raw;
    }
    static void add_layer(const char* name, int color = 7, int flags = 0) {
        add_entry("LAYER", name,
                  {{70, std::int16_t(flags)}, {62, std::int16_t(color)}, {6, std::string("CONTINUOUS")}});
    }
    static void last(ads_name out) { ASSERT_EQ(ads_entlast(out), RTNORM); }
};
