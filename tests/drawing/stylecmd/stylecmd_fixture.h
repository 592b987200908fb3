// A fresh drawing named PLAN per test, the program's application registered, no styles loaded and
// no mesh remembered, an install tree with the six style folders; a working record per kind for
// the doubles, and makers for styles, meshes of this and other drawings, generated blocks and
// their inserts.
#pragma once

#include "core/context.h"
#include "core/dirs.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/work_record.h"
#include "drawing/style_block_makers.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_ops.h"
#include "drawing/style_ref.h"
#include "drawing/xtag.h"
#include "platform/fs/fs_path.h"
#include "stylecmd_styles.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <optional>

namespace stylecmd_test {

using namespace style_doubles;
namespace stdfs = std::filesystem;

inline std::string upper_copy(std::string s) { return upcase(s); }
inline std::string lower_copy(std::string s) { return downcase(s); }

inline const int all_kinds[] = {STYLE_WINDOW, STYLE_DOOR, STYLE_WALL, STYLE_STAIR, STYLE_RECORD, STYLE_CASING};

// The Linux folder of a kind's styles under an install tree, made with its mixed-case name.
inline stdfs::path style_folder(const stdfs::path& install, const style_kind& kind) {
    return install / "Styles" / kind.folder;
}

class StyleCmdTest : public StyleBlockTest {
protected:
    double_record rec;
    std::optional<work_scope> hang;  // the record hung while a test runs
    planx::test::TempDir tmp{"planx-stylecmd"};

    void SetUp() override {
        StyleBlockTest::SetUp();
        ASSERT_EQ(ads_regapp(xtag_default_app), RTNORM);
        host::sv_set_str("dwgname", "PLAN.DWG");
        style_state_clear(rec);
        // The install tree is also the user tree.
        for (int code : all_kinds) {
            style_kind k;
            style_kind_init(code, k);
            stdfs::create_directories(style_folder(tmp.path(), k));
        }
        planx::dirs().dir = planx::fs::to_dos(tmp.path().string());
        planx::dirs().user_dir = planx::dirs().dir;
        planx::dirs().user_dir_separate = 0;
        use(STYLE_DOOR);
    }
    void TearDown() override {
        style_state_clear(rec);
        remove_doubles();
        hang.reset();
        planx::dirs().dir.clear();
        planx::dirs().user_dir.clear();
        StyleBlockTest::TearDown();
    }

    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }
    static const std::vector<std::string>& alerts() { return host::transcript().alerts(); }

    void use(int code) {
        style_kind_init(code, rec.kind);
        hang.emplace(rec);
    }
    int code() const { return rec.kind.code; }
    stdfs::path folder() const { return style_folder(tmp.path(), rec.kind); }
    // A style file of the current kind as the doubles write them.
    void style_file(const std::string& file, const std::string& description, double size) {
        std::ofstream(folder() / file) << "DESCRIPTION=" << description << "\nSIZE=" << size << "\n";
    }

    style_entry* add_style(const char* name, const char* description, double size) {
        return add_loaded_style(rec, name, description, size);
    }
    std::string description_of(const char* name) { return loaded_description(rec, name); }
    std::vector<std::string> names() const { return loaded_names(rec); }
    // A mesh of the current kind branded with the drawing name, holding the styles (name and
    // description); the mesh is forgotten afterwards, as when it came in with another drawing.
    // Gives its handle.
    std::string mesh(const char* drawing, const std::vector<std::pair<const char*, const char*>>& styles) {
        host::sv_set_str("dwgname", std::string(drawing) + ".DWG");
        rec.styles.clear();
        style_mesh_refs_clear();
        for (const auto& s : styles) add_style(s.first, s.second, 30.0);
        EXPECT_EQ(style_mesh_write(rec), 1);
        std::string handle = remembered(code());
        rec.styles.clear();
        style_mesh_refs_clear();
        host::sv_set_str("dwgname", "PLAN.DWG");
        return handle;
    }
    // The handles of the kind's meshes that are not erased, in drawing order.
    std::vector<std::string> mesh_handles(int kind_code) {
        std::vector<std::string> out;
        ads_name ss;
        rb_ptr filter(ads_buildlist(RTDXF0, "POLYLINE", 8, style_control_layer, 0));
        if (ads_ssget("_X", nullptr, nullptr, filter.get(), ss) == RTNORM) {
            int32_t n = 0;
            ads_sslength(ss, &n);
            for (int32_t i = 0; i < n; ++i) {
                ads_name e;
                ads_ssname(ss, i, e);
                rb_ptr x;
                if (!xdata_get(e, xtag_default_app, slot_of(x))) continue;
                std::string kind, handle;
                xtag_get_string(x.get(), STYLE_TAG_KIND, kind, 0);
                if (kind == style_mesh_kind_name(kind_code) && ent_handle(e, handle)) out.push_back(handle);
            }
            ads_ssfree(ss);
        }
        return out;
    }
    // The meshes of one kind that are not erased, in drawing order: their drawing names.
    std::vector<std::string> meshes_of(int kind_code) {
        std::vector<std::string> out;
        ads_name ss;
        rb_ptr filter(ads_buildlist(RTDXF0, "POLYLINE", 8, style_control_layer, 0));
        int32_t n = 0;
        if (ads_ssget("_X", nullptr, nullptr, filter.get(), ss) == RTNORM) {
            ads_sslength(ss, &n);
            for (int32_t i = 0; i < n; ++i) {
                ads_name e;
                ads_ssname(ss, i, e);
                rb_ptr x;
                if (!xdata_get(e, xtag_default_app, slot_of(x))) continue;
                std::string kind, dwg;
                xtag_get_string(x.get(), STYLE_TAG_KIND, kind, 0);
                xtag_get_string(x.get(), STYLE_TAG_DWGNAME, dwg, 0);
                if (kind == style_mesh_kind_name(kind_code)) out.push_back(dwg);
            }
            ads_ssfree(ss);
        }
        return out;
    }
    std::string remembered(int kind_code, int* loaded = nullptr) {
        char handle[style_handle_max + 1] = "";
        int flag = 0;
        style_mesh_handle_get(kind_code, handle, &flag);
        if (loaded) *loaded = flag;
        return handle;
    }
};

}  // namespace stylecmd_test
