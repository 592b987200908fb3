// A drawing test that makes the generated blocks of styled kinds and their inserts, as the test
// doubles of the kinds index them.
#pragma once

#include "core/ctx/ctx_fixture.h"
#include "core/owned.h"
#include "drawing/ent_read.h"
#include "drawing/style_kind.h"
#include "support/style_double.h"
#include "drawing/xtag.h"

#include <algorithm>
#include <string>
#include <vector>

namespace style_doubles {

using namespace ctx_test;

class StyleBlockTest : public CtxTest {
protected:
    static std::vector<std::string> block_names() {
        std::vector<std::string> out;
        for (rb_ptr b(ads_tblnext("BLOCK", 1)); b; b.reset(ads_tblnext("BLOCK", 0)))
            if (resbuf* n = ent_assoc(b.get(), 2)) out.push_back(n->resval.rstring);
        return out;
    }
    // An anonymous block of one line; its name as the host gave it.
    std::string anon_block() {
        std::vector<std::string> before = block_names();
        make({{0, str("BLOCK")}, {2, str("*U")}, {70, S(1)}, {10, Point3{0, 0, 0}}});
        make({{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}});
        make({{0, str("ENDBLK")}});
        for (const std::string& n : block_names())
            if (std::find(before.begin(), before.end(), n) == before.end()) return n;
        ADD_FAILURE() << "no anonymous block made";
        return "";
    }
    // A generated insert of a block with the object kind, style and sizes the doubles index.
    ObjId generated(const std::string& block, const char* kind, const char* style, double w, double h,
                    Point3 at = {0, 0, 0}) {
        return make({{0, str("INSERT")},
                     {2, block},
                     {10, at},
                     {-3, std::monostate{}},
                     {1001, str(xtag_default_app)},
                     {1070, S(STYLE_TAG_KIND)},
                     {1000, str(kind)},
                     {1070, S(TAG_INSERT_STYLE)},
                     {1000, str(style)},
                     {1070, S(TAG_SIZE)},
                     {1040, w},
                     {1070, S(TAG_HEIGHT)},
                     {1040, h}});
    }
    // The insert as stored, without its extended data.
    ent_insert insert_of(ObjId id) {
        ads_name e;
        name_of(id, e);
        ent_insert r;
        ent_init_insert(r);
        int found = 0;
        ent_read_insert(e, r, COORD_STORED, nullptr, &found);
        return r;
    }
    std::string block_of(ObjId id) { return insert_of(id).block; }
};

}  // namespace style_doubles
