#include "doors_windows/windows/window_style_ops.h"

#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_style.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/style_merge.h"
#include "drawing/style_mesh.h"
#include "drawing/xtag.h"
#include "walls/engine/opening_data.h"

int window_style_save_mesh() {
    style_kind kind;
    style_kind_init(STYLE_WINDOW, kind);
    return style_mesh_write(kind, 1);
}

int window_style_index_block(resbuf* xdata, nlist* entry) {
    opening_insert o;
    std::string kind;
    if (!xtag_get_string(xdata, STYLE_TAG_KIND, kind, 0) || kind != opening_kind_window ||
        !opening_insert_decode(xdata, o))
        return 0;
    nlist_set_str(&entry->STR2, o.style.c_str());
    entry->POINT[0] = o.height;
    entry->POINT[1] = o.width;
    entry->POINT[2] = o.spring;
    entry->INT1 = o.display_mode;
    entry->REAL = o.frame_width;
    return 1;
}

void window_style_merge() {
    window_work rec;
    void* outer = cur_tool;
    cur_tool = &rec;
    // The windows of changed styles are rebuilt by the window modification, which is not part of
    // the program yet: the merged styles are saved and the windows keep their blocks.
    if (window_init_mode(rec, WINDOW_MODE_TABLES) && window_init_mode(rec, WINDOW_MODE_MODIFY))
        style_merge_part(rec.kind, nullptr);
    cur_tool = outer;
}

style_kind_ops window_style_ops() {
    style_kind_ops o;
    o.reset = [] { window_style_reset(window_tool_current()); };
    o.from_xdata = [](resbuf* x) { window_style_from_xdata(window_tool_current(), x); };
    o.to_xdata = [](const char* name, resbuf** out, const nlist* blocks) {
        window_style_to_xdata(window_tool_current(), name, out, blocks);
    };
    o.write_file = [](const char* path) { return window_style_write_file(window_tool_current(), path); };
    o.read_file = [](const char* path) { return window_style_read_file(window_tool_current(), path); };
    o.index_block = window_style_index_block;
    o.merge = window_style_merge;
    o.save_mesh = window_style_save_mesh;
    o.current_style = &window_current_style;
    return o;
}
