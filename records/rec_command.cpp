/*
 * Runs a prompt loop in which an accepted keyword starts one action, until Exit, X or a prompt
 * that returns 0 ends it. An action loads the record styles, hands the shared tool to the Styles,
 * Add or Modify code and then drops what was loaded, so the next keyword starts from the drawing
 * again. The dialog file has to be loaded before the loop, and its handle stays in the tool until
 * the unload at the end.
 */
#include "records/rec_command.h"

#include "core/context.h"
#include "core/dlg.h"
#include "core/prompt.h"
#include "core/report.h"
#include "drawing/layer.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"

#include <memory>
#include <string>

namespace {

void action(record_tool& tool, const std::string& kw) {
    undo_mark(0);
    control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
    if (style_load(tool)) {
        if (kw == "Add")
            records_add_action(tool);
        else if (kw == "Modify")
            records_modify_action(tool);
        else
            records_styles_action(tool);
    }
    tool.styles.clear();
    tool.groups.clear();
    // Reached also when the styles did not load, so the layer is locked again and the second undo
    // mark set either way.
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
    undo_mark(1);
}

}  // namespace

int cmd_records() {
    cmd_entry(CMD_NO_UNDO | CMD_XDATA | CMD_HANDLES | CMD_NO_MLSTATUS);
    if (!reg_app("ADE")) {
        cmd_exit();
        return RSRSLT;
    }
    auto tool = std::make_unique<record_tool>();
    work_scope hang(*tool);
    if (!dcl_load("records.dcl", &tool->dcl_id)) {
        hang.end();
        cmd_exit();
        return RSRSLT;
    }
    if (rec_tool_begin(*tool, REC_MODE_PLAIN)) {
        for (;;) {
            std::string kw;
            if (!prompt_kword_default(0, "Exit X Add Modify Styles", "\nAdd/Modify/Styles/", "Exit", kw, nullptr)) break;
            if (kw == "Exit" || kw == "X") break;
            if (kw == "Add" || kw == "Modify" || kw == "Styles")
                action(*tool, kw);
            else
                report_u_error(msg_code::unknown_keyword, kw.c_str(), 0);
        }
    }
    rec_tool_end(*tool);
    ads_unload_dialog(tool->dcl_id);
    hang.end();
    cmd_exit();
    return RSRSLT;
}
