// What the stair tool gives the rest of the program when it starts: its command and the stair
// style kind's operations.

#include "app/cmdtable.h"
#include "core/program_session.h"
#include "core/tool_hooks.h"
#include "drawing/style_ops.h"
#include "stairs/stair_command.h"
#include "stairs/stair_state.h"
#include "stairs/stair_style.h"
#include "stairs/stair_work.h"

namespace {

// The stair style functions work on the stair record hung: each operation hangs the record it is
// given for its call.
style_kind_ops stair_style_ops() {
    style_kind_ops o;
    o.reset = [](style_work& w) {
        work_scope hang(work_as<stair_work>(w));
        stair_style_reset();
    };
    o.from_xdata = [](style_work& w, resbuf* x) {
        work_scope hang(work_as<stair_work>(w));
        stair_style_from_xdata(x);
    };
    o.to_xdata = [](style_work& w, const char* name, resbuf** out, const style_block_list* blocks) {
        work_scope hang(work_as<stair_work>(w));
        stair_style_to_xdata(name, out, blocks);
    };
    o.write_file = [](style_work& w, const char* path) {
        work_scope hang(work_as<stair_work>(w));
        return stair_style_write_file(path);
    };
    o.read_file = [](style_work& w, const char* path) {
        work_scope hang(work_as<stair_work>(w));
        return stair_style_read_file(path);
    };
    o.index_block = stair_style_index_block;
    o.merge = stair_style_merge;
    o.save_mesh = stair_style_save_mesh;
    o.current_style = &stair_current_style;
    return o;
}

}  // namespace

reg_status stairs_register() {
    return reg_all({
        program_session_part("stairs", stair_state_reset),
        cmd_register("C:NRV_PLANX_STAIRS", cmd_stairs),
        style_kind_register(STYLE_STAIR, stair_style_ops()),
        tool_hooks_provide({.swaps = {.stairs = stair_swap}}),
    });
}
