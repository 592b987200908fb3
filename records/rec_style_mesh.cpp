/*
 * Connects record styles to the style manager: it builds the table of operations the manager calls
 * and answers, from the records the objects carry, whether a style is still in use. The merge runs
 * on a working record of its own and hands over a callback that updates the objects and reports
 * how many.
 */
#include "records/rec_style_ops.h"

#include "drawing/ade.h"
#include "drawing/style_guard.h"
#include "drawing/style_merge.h"
#include "drawing/style_mesh.h"
#include "records/rec_objects.h"
#include "records/rec_state.h"

#include "core/names.h"
#include "core/selset.h"

namespace {

long merge_update(style_work& w) {
    long count = 0;
    rec_update_objects(work_as<record_tool>(w), &count);
    return count;
}

}  // namespace

int rec_style_save_mesh(style_work& tool) { return style_mesh_write(tool, 1); }

int rec_style_is_unused(const char* name) {
    const std::string wanted = name ? name : "";
    int unused = 1;
    rec_each_object_with_records([&](const ads_name, const nlist* groups) {
        // One matching group settles the answer. The foreign group is skipped by name, so it does
        // not count as a use.
        for (const nlist* g = groups; g; g = g->NEXT)
            if (g->STR1 && std::string(g->STR1) != ade_foreign_group && name_icmp(g->STR1, wanted) == 0) {
                unused = 0;
                return false;
            }
        return true;
    });
    return unused;
}

void rec_style_merge() {
    record_tool tool;
    work_scope hang(tool);
    // Plain mode comes first because it fills the kind descriptor; the second call then sets the
    // Modify mode.
    if (!rec_tool_begin(tool, REC_MODE_PLAIN) || !rec_tool_begin(tool, REC_MODE_MODIFY)) return;
    style_merge_part(tool, merge_update);
    rec_tool_end(tool);
}

style_kind_ops rec_style_kind_ops() {
    style_kind_ops o = style_record_ops<record_tool, rec_style_reset, rec_style_from_xdata, rec_style_to_xdata,
                                        rec_style_write_file, rec_style_read_file>();
    o.unused = rec_style_is_unused;
    o.merge = rec_style_merge;
    o.save_mesh = rec_style_save_mesh;
    o.current_style = &rec_current_style;
    return o;
}
