// A dialog session with the shipped navigator dialog file, property dialogs and standards tables in
// the install tree, small makers for table entries, and a way to run code inside the loaded
// program (the navigator's dialog file is loaded at start-up only).
#pragma once

#include "core/dialogs/dlg_session.h"
#include "host/db/db_drawing.h"

#include <functional>

namespace stdtbl_test {

using namespace core_test;
namespace db = planx::db;

struct StdtblSession : DlgSession {
    void SetUp() override {
        DlgSession::SetUp();
        const stdfs::path shipped = stdfs::path(PLANX_SOURCE_DIR) / "support";
        for (const char* f : {"nav.dcl", "props.dcl", "generic.dcl"})
            stdfs::copy_file(shipped / "dclswin" / f, install / "DclsWin" / f);
        for (const char* f : {"textht.tbl", "cgrids.tbl"})
            stdfs::copy_file(shipped / "defaults" / f, install / "Defaults" / f);
    }
    void TearDown() override {
        // The program's state first: it unloads the navigator's dialog file.
        shutdown();
        DlgSession::TearDown();
    }

    // Runs body in the program after its load, on the answers and dialog actions given.
    void in_program(const std::vector<std::string>& lines, const std::function<void()>& body) {
        actions(lines);
        host::run_application(
            [&](int argc, char** argv) {
                ads_init(argc, argv);
                lifecycle_start(argv[0]);
                on_load();
                clear_output();
                body();
                // The next run loads afresh, with the settings of the preference file.
                shutdown();
                return 0;
            },
            {program()});
    }

    // The drawing's base unit becomes millimetres.
    static void use_metric() {
        baseunit = find_baseunit("mm", 0);
        metric_from_unit(baseunit, &metric);
    }

    static void add_entry(const char* table, const char* name, db::GroupList groups) {
        auto& d = host::drawing();
        auto entry = std::make_unique<db::TableEntry>();
        entry->type = table;
        entry->name = name;
        entry->groups = std::move(groups);
        entry->groups.insert(entry->groups.begin(), {2, std::string(name)});
        d.ensure_table(table);
        d.place(d.add(std::move(entry)));
    }
    static void add_layer(const char* name, int flags = 0) {
        add_entry("LAYER", name, {{70, std::int16_t(flags)}, {62, std::int16_t(7)}, {6, std::string("CONTINUOUS")}});
    }
    // A text style: fixed height (0 none), width factor, last height, oblique angle, generation flags.
    static void add_style(const char* name, double fixed, double width = 1.0, double last = 0.2, double oblique = 0.0,
                          int gen = 0) {
        add_entry("STYLE", name,
                  {{70, std::int16_t(0)}, {40, fixed}, {41, width}, {50, oblique}, {71, std::int16_t(gen)},
                   {42, last}, {3, std::string("txt")}, {4, std::string("")}});
    }
};

}  // namespace stdtbl_test
