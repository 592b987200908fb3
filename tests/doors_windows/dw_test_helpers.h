// What the door and window tests read back alike: an nlist's codes and names in order, the
// styles of the current kind, and the first generated block a style's extended data names.
#pragma once

#include "core/nlist.h"
#include "drawing/style_blocks.h"
#include "drawing/style_kind.h"
#include "drawing/style_ops.h"

#include <string>
#include <vector>

namespace dw_test {

inline std::vector<int> codes(const nlist* list) {
    std::vector<int> out;
    for (; list; list = list->NEXT) out.push_back(list->INT1);
    return out;
}

inline std::vector<std::string> names(const nlist* list) {
    std::vector<std::string> out;
    for (; list; list = list->NEXT) out.push_back(list->STR1 ? list->STR1 : "");
    return out;
}

inline std::vector<std::string> names(const style_store& styles) {
    std::vector<std::string> out;
    for (const style_entry& s : styles) out.push_back(s.name);
    return out;
}

// The tool record's current values joined to its loaded styles as the style name of the kind.
inline void add_style(style_work& rec, const char* name) {
    resbuf* node_xdata = nullptr;
    style_op_encode(rec, name, &node_xdata, nullptr);
    rec.styles.insert(style_entry(name, rb_ptr(node_xdata)));
}

// Empty when the data names no block.
inline std::string first_style_block(resbuf* xdata, int kind_code) {
    style_kind kind;
    style_kind_init(kind_code, kind);
    const style_block_list blocks = style_get_blocks(xdata, kind);
    return blocks.empty() ? std::string() : blocks.front().name;
}

}  // namespace dw_test
