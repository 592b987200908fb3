// What the record, tag and report tools give the rest of the program when they start: the record
// style kind, the record styles of new objects and their part of the drawing-info record.

#include "app/dwginfo_rec.h"
#include "core/dwginfo_sections.h"
#include "core/tool_hooks.h"
#include "drawing/style_ops.h"
#include "records/rec_objmap.h"
#include "records/rec_state.h"

namespace {

constexpr int tag_report_template = 12045;

void reset() { report_last_template = "standard"; }
void write(int tag, resbuf** chain) { dwg_info_put_text(chain, tag, report_last_template, true); }
void read(int tag, resbuf* xdata) { dwg_info_take_text(xdata, tag, report_last_template); }

}  // namespace

reg_status records_register() {
    return reg_all({
        style_kind_register(STYLE_RECORD, {.current_style = &rec_current_style}),
        tool_hooks_provide({.record_styles = rec_objmap_styles, .record_defaults = rec_objmap_default_records}),
        dwg_info_register(
            {.name = "records", .tags = {tag_report_template}, .reset = reset, .write = write, .read = read}),
    });
}
