// A fresh drawing per test with the program's application registered, no styles loaded and no
// mesh remembered; a working record per kind for the doubles, and makers for styles, meshes,
// generated blocks and their inserts.
#pragma once

#include "core/context.h"
#include "core/owned.h"
#include "core/work_record.h"
#include "drawing/style_block_makers.h"
#include "drawing/style_blocks.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_ops.h"
#include "drawing/style_ref.h"
#include "drawing/xtag.h"

#include <algorithm>
#include <string>
#include <vector>
#include <optional>

namespace style_test {

using namespace style_doubles;

class StyleTest : public StyleBlockTest {
protected:
    double_record rec;
    std::optional<work_scope> hang;  // the record hung while a test runs

    void SetUp() override {
        StyleBlockTest::SetUp();
        ASSERT_EQ(ads_regapp(xtag_default_app), RTNORM);
        host::sv_set_str("dwgname", "PLAN.DWG");
        style_mesh_refs_clear();
        rec.styles.clear();
        rec.styles.standard_created = 0;
        install_doubles();
        use(STYLE_DOOR);
    }
    void TearDown() override {
        rec.styles.clear();
        style_mesh_refs_clear();
        hang.reset();
        remove_doubles();
        StyleBlockTest::TearDown();
    }

    // The working record of that kind hangs on cur_tool.
    void use(int code) {
        style_kind_init(code, rec.kind);
        hang.emplace(rec);
    }
    int code() const { return rec.kind.code; }
    static std::vector<std::string> alerts() { return host::transcript().alerts(); }

    // A loaded style encoded by the kind from these values.
    style_entry* add_style(const char* name, const char* description, double size) {
        rec.description = description;
        rec.size = size;
        resbuf* node_xdata = nullptr;
        style_op_encode(rec, name, &node_xdata, nullptr);
        style_entry* node = &rec.styles.insert(style_entry(name, rb_ptr(node_xdata)));
        return node;
    }
    // A block-index node as the kinds fill them.
    static style_block block_node(const char* name, const ads_point p, int mode, int variant, double frame,
                                  const double* extra) {
        style_block b;
        b.name = name;
        b.height = p[0];
        b.width = p[1];
        b.spring = p[2];
        b.mode = mode;
        b.variant = variant;
        b.frame = frame;
        if (extra) b.extra = *extra;
        return b;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const style_entry& n : rec.styles) out.push_back(n.name.c_str());
        return out;
    }
    // The meshes in the drawing, of any kind.
    int mesh_count() {
        ads_name ss;
        rb_ptr filter(ads_buildlist(RTDXF0, "POLYLINE", 8, style_control_layer, 0));
        int32_t n = 0;
        if (ads_ssget("_X", nullptr, nullptr, filter.get(), ss) == RTNORM) {
            ads_sslength(ss, &n);
            ads_ssfree(ss);
        }
        return n;
    }
    std::string remembered(int* loaded = nullptr) {
        char handle[style_handle_max + 1] = "";
        int flag = 0;
        style_mesh_handle_get(code(), handle, &flag);
        if (loaded) *loaded = flag;
        return handle;
    }
    // Saves rec.styles as a mesh and forgets it, as a tool's command would end.
    void save_and_forget() {
        ASSERT_EQ(style_op_save_mesh(rec), 1);
        rec.styles.clear();
    }
};

}  // namespace style_test
