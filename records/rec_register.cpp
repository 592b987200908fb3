// What the record, tag and report tools give the rest of the program when they start: the record
// style kind, the records of new objects, the RECORDS, REPORTS and TAGS commands, the tags other
// tools attach and their part of the drawing-info record.

#include "app/cmdtable.h"
#include "app/dwginfo_rec.h"
#include "core/dwginfo_sections.h"
#include "core/program_session.h"
#include "core/tool_hooks.h"
#include "drawing/style_ops.h"
#include "records/assoctag.h"
#include "records/rec_command.h"
#include "records/rec_objmap.h"
#include "records/rec_style_ops.h"
#include "records/rec_state.h"
#include "records/rep_command.h"

namespace {

constexpr int tag_report_template = 12045;

void reset() { report_last_template = "standard"; }
void write(int tag, resbuf** chain) { dwg_info_put_text(chain, tag, report_last_template, true); }
void read(int tag, resbuf* xdata) { dwg_info_take_text(xdata, tag, report_last_template); }

}  // namespace

reg_status records_register() {
    return reg_all({
        program_session_part("records", rec_state_reset),
        cmd_register("C:NRV_PLANX_RECORDS", cmd_records),
        cmd_register("C:NRV_PLANX_REPORTS", cmd_reports),
        cmd_register("C:NRV_PLANX_TAGS", cmd_tags),
        style_kind_register(STYLE_RECORD, rec_style_kind_ops()),
        tool_hooks_provide({.record_styles = recobmap_styles,
                            .record_defaults = rec_default_records,
                            .tags = {.run_begin = assoctag_run_new,
                                     .attach = assoctag_run_attach,
                                     .run_end = assoctag_run_free}}),
        dwg_info_register(
            {.name = "records", .tags = {tag_report_template}, .reset = reset, .write = write, .read = read}),
    });
}
