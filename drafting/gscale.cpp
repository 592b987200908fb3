// C:NRV_PLANX_GSCALE: a graphic scale bar that fits the drawing's scale. gscale.dft maps ranges of
// drawing scales to the scale the bar block is inserted at; its four tick labels follow from it.
#include "core/context.h"
#include "core/defdb.h"
#include "core/dfl.h"
#include "core/dlg.h"
#include "core/nlist.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_props.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/dwgstate.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "platform/fs/fs_file.h"
#include "core/owned.h"

#include <fstream>
#include <memory>
#include <string>

namespace {

// Inserts a scale bar block whose size follows from the drawing scale. cmd_gscale gets a block
// name from gscale_block and passes it to gscale_insert, which turns the drawing scale into a bar
// scale through gscale_lookup and uses that one number for both the block size and the tick
// labels. gscale_match searches an open stream and does no unit conversion, so gscale_lookup
// converts before and after it.
constexpr const char* default_bar = "01pgsc01";
constexpr int gscale_att_tag = 3012;

// Mode and precision of -1 make ads_rtos use LUNITS and LUPREC, so the labels follow the drawing's
// unit settings.
std::string rtos(double v) {
    char buf[ADS_MAXFMT + 1] = {0};
    ads_rtos(v, -1, -1, buf);
    return buf;
}

// The LISP argument, or the name asked; then found or defined. 1 when the block is available.
int gscale_block(std::string& name) {
    // With an argument nothing is asked; a first argument that is not a string ends the command.
    if (const resbuf* args = ads_getargs()) {
        if (args->restype != RTSTR || !args->resval.rstring) return 0;
        name = args->resval.rstring;
    } else if (!prompt_string_default(0, "\nGraphic scale", name, default_bar, nullptr)) {
        return 0;
    }
    return blk_find("01", name, nullptr, 1, 1);
}

// The bar scale (base unit) for the drawing scale s (base unit); 1, or 0 after telling why.
int gscale_lookup(double* s) {
    const bool metric = planx::settings().metric != 0;
    const char* unit = metric ? "mm" : "in";
    double v = *s;
    // The table is searched in mm or inches, as the metric setting selects, and the match is
    // converted back at the end. Without a match *s keeps its value.
    unit_convert(unit_base().c_str(), unit, *s, &v);
    std::string path;
    if (!support_file("defaults", "gscale.dft", path, 0)) return 0;
    std::ifstream in;
    if (planx::fs::is_file(path)) in = planx::fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    double bar = 0;
    if (!gscale_match(in, metric, v, &bar)) {
        // A read error also ends the search without a match, so it is told apart here from a table
        // with no fitting range.
        if (in.bad()) {
            report_warning(msg_code::file_read, path.c_str(), 0);
            return 0;
        }
        show_alert(("No appropiate scale found in\n\"" + path + "\".").c_str());
        return 0;
    }
    unit_convert(unit, unit_base().c_str(), bar, s);
    return 1;
}

int gscale_insert(const char* block) {
    double s = 1.0;
    dwg_scale(&s);
    insert_rec ins;
    dr_resolve(2030, "Graphic scales", ins.r.h);
    int att_flag = 0;
    att_style(gscale_att_tag, &att_flag);
    // Before this call s is the drawing scale, after it the bar scale.
    if (!gscale_lookup(&s)) return 0;
    nlist* list = nullptr;
    // A bar scale of 2 gives NUMBER1 to NUMBER4 the values 2, 10, 20 and 40, as rtos formats them.
    const double steps[4] = {1, 5, 10, 20};
    for (int i = 0; i < 4; ++i) {
        const std::string tag = "NUMBER" + std::to_string(i + 1);
        nlist_insert(&list, nlist_new(tag.c_str(), rtos(s * steps[i]).c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr),
                     NLIST_LAST);
    }
    nlist_ptr prefill(list);
    ent_set_text(ins.r.block, block);
    ins.r.xscale = ins.r.yscale = ins.r.zscale = s;
    // Angle 0 of the current UCS in world terms, so the bar lies along the UCS X axis.
    ins.r.rotation = ucs_angle_to_wcs(0.0);
    const int rc = blk_insert(nullptr, ins.r, BLKINS_DRAG | att_flag, prefill.get(), nullptr, nullptr);
    return rc == 1;
}

}  // namespace

int gscale_match(std::istream& in, bool metric, double scale, double* bar) {
    const char* wanted = metric ? "VM" : "VI";
    std::string line;
    while (dfl_read_line(in, line, 499)) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::string key, value;
        split_key_value(line, key, value);
        if (key != wanted) continue;
        dfl_fields<3> f;
        split_fields(value, f.f, 3, ';', 1);
        // The lower bound is exclusive and the upper inclusive, so adjoining ranges can share a
        // number. For the value "24;48;2" a scale of 48 sets bar to 2, while 24 goes on to the
        // next line. The first match wins.
        if (f.real(1) < scale && scale <= f.real(2)) {
            *bar = f.real(3);
            return 1;
        }
    }
    return 0;
}

int cmd_gscale() {
    cmd_entry(0);
    var_push_int("ATTREQ", 1);
    std::string name = default_bar;
    if (gscale_block(name)) gscale_insert(name.c_str());
    cmd_exit();
    return RSRSLT;
}
