#include "drawing/style_purge.h"

#include "ads.h"
#include "core/owned.h"
#include "core/selset.h"
#include "drawing/style_ops.h"
#include "drawing/xtag.h"

#include <string>
#include <vector>

namespace {

// Longest filter text one selection is given; the names go in as many filters as they need, so
// that no block is left out of the search.
constexpr std::size_t filter_limit = 450;

std::vector<std::string> block_filters(const style_block_list& blocks) {
    std::vector<std::string> filters;
    std::string cur;
    for (const style_block& b : blocks) {
        if (b.name.empty()) continue;
        std::string name = b.name[0] == '*' ? "`" + b.name : b.name;
        if (!cur.empty() && cur.size() + 1 + name.size() > filter_limit) {
            filters.push_back(cur);
            cur.clear();
        }
        if (!cur.empty()) cur += ',';
        cur += name;
    }
    if (!cur.empty()) filters.push_back(cur);
    return filters;
}

// 1 when some INSERT with the program's data uses a block of the filter, 0 when none, -1 when
// the selection failed.
int inserts_found(const std::string& filter) {
    const rb_ptr list{ads_buildlist(RTDXF0, "INSERT", 2, filter.c_str(), -3, 1001, xtag_default_app, 0)};
    if (!list) return -1;
    ads_name ss = {0, 0};
    int none = 0;
    int ok = ss_get("X", nullptr, nullptr, list.get(), ss, 1, &none);
    if (!ok) return -1;
    if (none) return 0;
    ss_free(ss);
    return 1;
}

}  // namespace

int style_unused(const style_kind& kind, const style_entry* style) {
    const int asked = style_op_unused(kind.code, style ? style->name.c_str() : "");
    if (asked >= 0) return asked;
    if (!style) return 1;
    for (const std::string& filter : block_filters(style->blocks)) {
        int found = inserts_found(filter);
        if (found != 0) return found > 0 ? 0 : -1;
    }
    return 1;
}
