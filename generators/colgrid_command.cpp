/*
 * Runs the column grid command from start to end: the dialogs fill one state object, and only when
 * they return nonzero are the sizes and settings saved and the grid built from that state.
 */
#include "generators/colgrid_state.h"

#include "core/context.h"
#include "core/rundefs.h"
#include "core/tool_hooks.h"

namespace {

// The material lists the properties dialog shows, loaded for one run.
struct material_lists {
    material_lists() { material_lists_load(); }
    ~material_lists() { material_lists_free(); }
    material_lists(const material_lists&) = delete;
    material_lists& operator=(const material_lists&) = delete;
};

}  // namespace

int cmd_colgrid() {
    cmd_entry(CMD_XDATA);
    {
        colgrid_state st;
        work_scope hang(st);
        int build = 0;
        {
            // The inner scope frees the lists before anything is saved or built.
            material_lists materials;
            build = colgrid_main(st);
        }
        if (build) {
            eb_dist_save_defaults(st.sizes, CG_SIZES);
            std::string path;
            if (dfl_write_path(colgrid_dfl_id, path)) colgrid_save_settings(st, path);
            colgrid_build(st);
        }
        hang.end();
    }
    cmd_exit();
    return RSRSLT;
}
