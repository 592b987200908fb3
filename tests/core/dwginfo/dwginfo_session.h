// Sessions of the program over a drawing file: a fixture drawing copied to a folder of its own,
// opened as the host opens a drawing, and the program's control records read back from the
// drawing in memory or from a file the session saved.
#pragma once

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "core/session/core_session.h"
#include "host/dxf/dxf.h"
#include "host/session/link_hooks.h"
#include "host/session/link_state.h"
#include "host/session/sv_vars.h"
#include "support/dxf_out.h"

namespace dwginfo_test {

using namespace core_test;
namespace db = planx::db;

// One control record as the drawing holds it.
struct ControlRecord {
    std::string kind;    // tag 12000
    std::string owner;   // tag 10003, "(none)" without one
    db::GroupList data;  // the _NRV_PLANX groups
};

// The POLYLINE records on the control layer with the program's data, in drawing order.
inline std::vector<ControlRecord> control_records(const db::Drawing& d) {
    std::vector<ControlRecord> out;
    for (db::ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        if (!e || e->erased || e->dead() || e->type != "POLYLINE") continue;
        if (!db::same_name(db::group_str(e->groups(), 8), "_NRV_CONTROL")) continue;
        for (const auto& sec : e->xdata()) {
            if (sec.app != "_NRV_PLANX") continue;
            ControlRecord r{"", "(none)", sec.groups};
            const auto& g = sec.groups;
            for (std::size_t i = 0; i + 1 < g.size(); ++i) {
                if (g[i].code != 1070 || !g[i + 1].str()) continue;
                int tag = std::get<std::int16_t>(g[i].value);
                if (tag == 12000 && r.kind.empty()) r.kind = *g[i + 1].str();
                if (tag == 10003 && r.owner == "(none)") r.owner = *g[i + 1].str();
            }
            out.push_back(r);
        }
    }
    return out;
}

// The records of a kind, compared without regard to case as the program finds them.
inline std::vector<ControlRecord> records_of(const std::vector<ControlRecord>& all, const std::string& kind) {
    std::vector<ControlRecord> out;
    for (const auto& r : all)
        if (db::same_name(r.kind, kind)) out.push_back(r);
    return out;
}

// The value item after a tag (the first item of a group for a brace group), or null.
inline const db::Group* tag_value(const db::GroupList& g, int tag) {
    for (std::size_t i = 0; i + 1 < g.size(); ++i)
        if (g[i].code == 1070 && std::get<std::int16_t>(g[i].value) == tag) return &g[i + 1];
    return nullptr;
}

// The texts of a tag's brace group, in order.
inline std::vector<std::string> group_texts(const db::GroupList& g, int tag) {
    std::vector<std::string> out;
    const db::Group* open = tag_value(g, tag);
    if (!open) return out;
    for (const db::Group* it = open + 1; it < g.data() + g.size() && it->code != 1002; ++it)
        if (it->str()) out.push_back(*it->str());
    return out;
}

inline int tag_int(const db::GroupList& g, int tag) {
    const db::Group* v = tag_value(g, tag);
    return v && v->code == 1070 ? std::get<std::int16_t>(v->value) : -99999;
}

class DwgInfoSession : public CoreSession {
protected:
    std::string folder;  // where the test's drawings are

    void SetUp() override {
        CoreSession::SetUp();
        folder = (root / "dwg").string();
        stdfs::create_directories(folder);
    }

    // A folder of dxf-out for drawings that the outside check reads afterwards; each case of a
    // table gets one of its own.
    void use_dxf_out(const std::string& case_name = "") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("core-dwginfo-") + info->test_suite_name() + "-" + info->name();
        if (!case_name.empty()) name += "-" + case_name;
        name = std::regex_replace(name, std::regex("[^A-Za-z0-9_-]"), "_");
        folder = planx::test::dxf_out(name);
        stdfs::remove_all(folder);
        stdfs::create_directories(folder);
    }

    // Copies a fixture into the test's folder and makes it the host's drawing, as OPEN does.
    std::string open_fixture(const std::string& name) {
        std::string path = folder + "/" + name;
        stdfs::copy_file(stdfs::path(PLANX_TEST_DATA) / name, path, stdfs::copy_options::overwrite_existing);
        open_file(path);
        return path;
    }
    void open_file(const std::string& path) {
        auto r = planx::dxf::dxf_read(path);
        ASSERT_TRUE(r.ok()) << path;
        host::set_drawing(std::move(r.drawing));
        host::set_drawing_path(path);
    }

    // Runs the program on the lines; at_load looks at its state right after the load.
    void run_inspecting_load(const std::function<void()>& at_load, const std::vector<std::string>& lines = {}) {
        host::input::source().set_lines(lines);
        host::run_application(
            [&](int argc, char** argv) {
                host::link::state().queue.front().on_answer = [&](int) { at_load(); };
                return planx_main(argc, argv);
            },
            {program()});
    }

    // The control records of a drawing file.
    static std::vector<ControlRecord> file_records(const std::string& path) {
        auto r = planx::dxf::dxf_read(path);
        EXPECT_TRUE(r.ok()) << path;
        return r.ok() ? control_records(*r.drawing) : std::vector<ControlRecord>{};
    }
    static std::vector<ControlRecord> memory_records() { return control_records(host::drawing()); }

    // A preference-file line replaced before the program reads the file.
    void set_pref(const std::string& key, const std::string& value) {
        stdfs::path p = install / "Defaults" / "planxprf.dfl";
        std::string text = read_file(p);
        std::regex line("(^|\n)" + key + " +:[^\n]*");
        std::string padded = key + std::string(key.size() < 20 ? 20 - key.size() : 1, ' ') + ": " + value;
        write_file(p, std::regex_replace(text, line, "$1" + padded));
    }
};

}  // namespace dwginfo_test
