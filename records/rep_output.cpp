/*
 * Turns finished report rows into a drawn table or into comma-delimited text. For a drawing,
 * report_place resolves and scales a private copy of the components, gets the insertion point, and
 * has cell_widths format the cells and fix the margin, column widths and totals that the draw
 * steps then read, so that call has to come first. Each page starts at y = 0 and the draw steps
 * pass y along, moving it down into negative values, while the page's origin shifts it sideways.
 * The pages share one anonymous block, which is closed, inserted with its extended data and, in an
 * update, followed by deletion of the old insert. The text output works from the cell values
 * directly and needs none of this layout.
 */
#include "records/rep_output.h"

#include "app/text.h"
#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/dlg.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "core/varstack.h"
#include "drawing/al_props.h"
#include "drawing/entmake.h"
#include "drawing/blk.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/tbl.h"
#include "drawing/ucs.h"
#include "drawing/style_guard.h"
#include "drawing/xtag.h"
#include "platform/fs/fs_file.h"
#include "records/rep_fields.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

using planx::settings;

namespace {

// Baseline distance of a multi-line cell, as a multiple of the text height. draw_rows uses it both
// to step between lines and to compute the cell's height, so the two stay in agreement.
constexpr double line_spacing = 1.66667;
constexpr const char* planx_app = "_NRV_PLANX";

using text_rec = owned_rec<ent_text, ent_init_text>;

void say(const std::string& text) { ads_printf("%s", text.c_str()); }

std::string upper_copy(std::string s) { return upcase(s); }

// Compares within the user's tolerance setting. It serves for angles in the headings and for
// matching a component's REAL against a property number.
bool near(double a, double b) { return std::fabs(a - b) <= settings().fuzzreal_tol; }

// A width from a template: a finite length, never negative.
double bounded(double w) { return std::isfinite(w) && w > 0.0 ? std::min(w, 1e9) : 0.0; }

struct components {
    nlist_ptr list;
    const nlist* get(int id) const { return report_component(list.get(), id); }
};

// POINT[1] equal to 1 asks for a doubled line, with POINT[2] as the distance between the two. A
// missing component counts as single.
bool is_double(const nlist* c) { return c && c->POINT[1] == 1.0; }

// Measures a text in the record's style and height: its width and height.
bool measure(const ent_text& style, const std::string& text, double* width, double* height = nullptr) {
    // Works on a copy, so the caller's style record keeps its own text, justification and xdata.
    // Justification is zeroed because just the size of the box is wanted.
    ent_text r = style;
    r.xdata = nullptr;
    ent_set_text(r.value, text.c_str());
    r.hjust = r.vjust = 0;
    ads_point ll, ur;
    // An empty text is answered here as 0 by 0, so the extents call is never asked about it and
    // can't turn an empty heading into a failure.
    if (text.empty()) {
        *width = 0.0;
        if (height) *height = 0.0;
        return true;
    }
    // A failure here travels up through cell_widths and ends the report before a block has been
    // opened.
    if (!text_extents(r, ll, ur)) return false;
    *width = ur[X] - ll[X];
    if (height) *height = ur[Y] - ll[Y];
    return true;
}

// Copies the common entity properties of a component. A missing layer becomes 0 and a missing
// linetype BYLAYER; the colour is taken as it stands.
void header_from(ent_header& h, const nlist* c) {
    ent_set_text(h.layer, c->STR3 ? c->STR3 : "0");
    ent_set_text(h.ltype, c->STR4 ? c->STR4 : "BYLAYER");
    h.color = c->INT2;
}

// The text record of a text component, its style checked.
void text_component(nlist* c, ent_text& r) {
    const char* style = c->STR5 ? c->STR5 : "STANDARD";
    if (!tbl_exists("STYLE", style)) {
        show_alert(("Component \"" + std::string(c->STR1 ? c->STR1 : "") + "\" used textstyle \"" + style +
                    "\"\nwhich is not available in this drawing.\n\"STANDARD\" will be used instead.")
                       .c_str());
        // The replacement is stored in the component itself, because the record's style is read
        // back from STR5 below.
        nlist_set_str(&c->STR5, "STANDARD");
    }
    // Initialising comes first, since the assignments after it fill the fresh record.
    // text_style_apply gets nothing but the record, so the style name must already be in it.
    ent_init_text(r);
    header_from(r.h, c);
    r.height = c->POINT[0];
    r.width = 1.0;
    ent_set_text(r.style, c->STR5);
    text_style_apply(r);
}

// The template's file name without folder and extension, in lower case, as stored on the report
// insert: a file Door_List with any extension gives door_list. The cast to unsigned char is needed
// because tolower is undefined for negative char values.
std::string template_name(const report_def& def) {
    std::string dir, name, path = def.template_path;
    path_split(path, dir, name);
    fname_strip_ext(name);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

// Builds the chain that ties a cell entity to its field number and to the objects behind its row.
// Group 1005 is the extended data code for entity handles. The caller owns the returned chain.
resbuf* cell_xdata(int index, const std::vector<std::string>& handles) {
    resbuf* x = nullptr;
    xtag_set_int(&x, REP_TAG_FIELD, index, planx_app);
    xtag_set_text_group(&x, REP_TAG_ROW, 1005, handles, planx_app);
    return x;
}

// The layout of one report while it is drawn.
struct placer {
    // Both are references and both are written to: cell_widths stores the margin, computed widths,
    // totals and substituted boolean styles in the definition, and formatted texts in the rows.
    report_def& def;
    report_rows& rows;
    components comps;
    text_rec title, body, header, total, sub;
    // m is the cell margin, W the table's width and scale the factor for page lengths. W holds the
    // bare sum of the columns until report_place adds the gaps of doubled column lines.
    double m = 0.0, W = 0.0, scale = 1.0;
    int visible = 0;
    bool has_totals = false, has_subtotals = false;
    std::vector<double> heading_width;   // by position in the field list
    std::vector<std::string> symbol;     // block of a boolean symbol field, empty: T/F texts
    double origin_x = 0.0;               // of the page being drawn

    placer(report_def& d, report_rows& r) : def(d), rows(r) {}

    const nlist* comp(int id) const { return comps.get(id); }
    // Distance between the two lines of a doubled line, or 0 when the component is missing.
    double gap(int id) const {
        const nlist* c = comp(id);
        return c ? c->POINT[2] : 0.0;
    }
    // Extra room between neighbouring columns, non-zero just for doubled column lines. Headings,
    // rows and totals add it after each visible column; leaving it out of one of them would shift
    // its texts away from the column lines.
    double vgap() const { return is_double(comp(REP_PROP_VBODY)) ? gap(REP_PROP_VBODY) : 0.0; }

    // A missing component means the template has no such line, which counts as success, so callers
    // need not test for it. Coordinates are relative to the current page; 0 means the entity could
    // not be made.
    int line(int id, double x1, double y1, double x2, double y2) const {
        const nlist* c = comp(id);
        if (!c) return 1;
        line_rec l;
        header_from(l.r.h, c);
        l.r.start[X] = origin_x + x1;
        l.r.start[Y] = y1;
        l.r.end[X] = origin_x + x2;
        l.r.end[Y] = y2;
        l.r.start[Z] = l.r.end[Z] = 0.0;
        return entmake_line(l.r, ENT_MAKE, COORD_WCS);
    }
    // A line across the table at depth y, doubled (one gap lower) when the component says so;
    // y moves down by that gap.
    int across(int id, double& y) const {
        if (!line(id, 0, y, W, y)) return 0;
        if (is_double(comp(id))) {
            y -= gap(id);
            if (!line(id, 0, y, W, y)) return 0;
        }
        return 1;
    }
    // xdata (may be null) is lent: the caller keeps and frees it. checked: xdata_sent_as_is
    // found it so (entmake_text_checked).
    int text(const ent_text& style, const std::string& value, double x, double y, int hjust, int vjust,
             double rotation, const resbuf* xdata, bool checked = false) const {
        text_rec t;
        t.r = style;
        t.r.xdata = const_cast<resbuf*>(xdata);
        ent_set_text(t.r.value, value.c_str());
        // Both text points get the same place: left-justified baseline text is positioned by the
        // first, other justifications by the second.
        t.r.p10[X] = t.r.p11[X] = origin_x + x;
        t.r.p10[Y] = t.r.p11[Y] = y;
        t.r.p10[Z] = t.r.p11[Z] = 0.0;
        // Justification uses the DXF numbers: horizontally 0 left, 1 centre, 2 right; vertically 0
        // baseline, 2 middle.
        t.r.hjust = hjust;
        t.r.vjust = vjust;
        t.r.rotation = rotation;
        const int made =
            checked ? entmake_text_checked(t.r, ENT_MAKE, COORD_WCS) : entmake_text(t.r, ENT_MAKE, COORD_WCS);
        // Detached before the record goes out of scope, so the lent chain stays with the caller.
        t.r.xdata = nullptr;
        return made;
    }
    // Places a symbol block scaled by h on all axes, with the layer, linetype and colour of the
    // body text. The layout reserves a width of h for it, which fits a block drawn one unit wide.
    int symbol_insert(const std::string& block, double x, double y, double h, const resbuf* xdata,
                      bool checked) const {
        insert_rec ins;
        header_from(ins.r.h, comp(REP_PROP_BODY_TEXT));
        ent_set_text(ins.r.block, block.c_str());
        ins.r.point[X] = origin_x + x;
        ins.r.point[Y] = y;
        ins.r.point[Z] = 0.0;
        ins.r.xscale = ins.r.yscale = ins.r.zscale = h;
        ins.r.xdata = const_cast<resbuf*>(xdata);
        const int made =
            checked ? entmake_insert_checked(ins.r, ENT_MAKE, COORD_WCS) : entmake_insert(ins.r, ENT_MAKE, COORD_WCS);
        ins.r.xdata = nullptr;
        return made;
    }

    bool visible_field(const report_field& f) const { return !f.spec.invisible; }

    int cell_widths();
    int draw_title(double& y);
    int draw_headings(double& y);
    int draw_rows(report_rows::iterator& next, double& y, double page_length);
    int draw_totals(double& y);
    int draw_column_lines(double top, double bottom);
    int draw_border(double depth);
};

// Prepares everything the draw steps rely on: margin, symbol blocks, formatted cell texts, totals,
// column widths and W. Totals are reset first, so an earlier run doesn't add to them. Returns 0 as
// soon as a text can't be measured.
int placer::cell_widths() {
    report_fields& fields = def.fields;
    for (const report_row& r : rows) has_subtotals = has_subtotals || r.kind == REP_ROW_SUBTOTAL;
    bool any_totals = false;
    for (const report_field& f : fields) any_totals = any_totals || f.spec.totals;
    // The margin is half the largest text height among the kinds of text the report uses. With
    // body text 0.125 and headings 0.1875, m is 0.09375; without headings it is 0.0625.
    double base = body.r.height;
    if (def.draw_headings) base = std::max(base, header.r.height);
    if (has_subtotals) base = std::max(base, sub.r.height);
    if (any_totals) base = std::max(base, total.r.height);
    m = base / 2;
    def.cell_margin = m;
    // Both lists go by position in def.fields, while cells are looked up by the field's index.
    // Don't swap the two.
    heading_width.assign(fields.size(), 0.0);
    symbol.assign(fields.size(), "");
    // Names already searched for in vain, in upper case, so a block shared by several fields is
    // looked for once.
    std::set<std::string> missing;
    bool symbol_missing = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        report_field& f = fields[i];
        f.spec.total.reset();
        f.spec.computed_width = bounded(f.spec.cell_width);
        // A fixed width is a template length and gets scaled here. An automatic one is rebuilt
        // below from measured texts, so scaling it would be pointless.
        if (!f.spec.auto_width) ps_text_scale(&f.spec.computed_width);
        // These fields need no block. Their symbol entry stays empty, which later makes draw_rows
        // write a letter instead.
        if (f.type != "B" || f.spec.bool_style == REP_BOOL_X || f.spec.bool_style == REP_BOOL_TF) continue;
        std::string name = f.spec.bool_style == REP_BOOL_DOT     ? "01pdot01"
                           : f.spec.bool_style == REP_BOOL_CHECK ? "01pchk01"
                                                                 : f.spec.bool_block;
        bool found = false;
        if (!name.empty() && !missing.count(upper_copy(name))) {
            if (f.spec.bool_style == REP_BOOL_USER) {
                std::string defined;
                // The drawing's own definition wins; the file is tried when there is none. A load
                // may report the name it defined, and that name is the one to insert.
                found = tbl_exists("BLOCK", name.c_str()) || blk_define_from_file(name.c_str(), defined, 0);
                if (found && !defined.empty()) name = defined;
            } else {
                found = blk_find("01", name, nullptr, 1, 1) != 0;
            }
        }
        if (found) {
            symbol[i] = name;
        } else {
            if (!name.empty()) missing.insert(upper_copy(name));
            symbol_missing = true;
            // The field falls back to letters, and its empty symbol entry keeps draw_rows on the
            // text path. The change is made in the definition, so it outlasts this placer.
            f.spec.bool_style = REP_BOOL_TF;
        }
    }
    // One message after the loop, however many fields were affected.
    if (symbol_missing)
        show_alert("T or F will be substituted for boolean symbols\nthat could not be found in the current drawing.");
    W = 0.0;
    visible = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        report_field& f = fields[i];
        if (f.spec.invisible) {
            if (settings().spy) say("\nSPY: Skipping invisible field \"" + f.source + ":" + f.name + "\" ...");
            continue;
        }
        ++visible;
        double& cw = f.spec.computed_width;
        // For a fixed column this is its width; an automatic one replaces it below with the
        // heading's measured length plus margin. draw_headings uses it as the height of a rotated
        // heading.
        heading_width[i] = cw;
        const bool automatic = f.spec.auto_width != 0;
        if (automatic) {
            cw = 0.0;
            if (def.draw_headings) {
                double hw = 0.0, hh = 0.0;
                if (!measure(header.r, f.spec.heading, &hw, &hh)) return 0;
                heading_width[i] = hw + m;
                const double r = f.spec.heading_rotation;
                // Horizontal room taken by a heading turned by r. For a heading 1.0 long and 0.125
                // high with m = 0.0625, r = 0 gives 1.0625, and a quarter turn gives 0.125 + 0.125
                // = 0.25.
                cw = std::cos(r) * heading_width[i] + std::sin(r) * (hh + header.r.height);
            }
        }
        // Widens automatic columns and ignores fixed ones, so callers may offer a width without
        // checking which kind they have.
        auto candidate = [&](double w) {
            if (automatic) cw = std::max(cw, w);
        };
        for (report_row& r : rows) {
            report_cell* c = r.cell(f.index);
            if (!c) continue;
            if (r.kind == REP_ROW_SUBTOTAL) {
                // Formatted even in a fixed column, since draw_rows shows the cell's text and not
                // its value.
                c->text = report_rtos(c->value, f.spec.number_format, f.spec.precision);
                double w = 0.0;
                if (automatic) {
                    if (!measure(sub.r, c->text, &w)) return 0;
                    candidate(w + m);
                }
                continue;
            }
            // An empty text marks a cell without a value: it is neither formatted nor added to the
            // total.
            if (c->text.empty()) continue;
            if (f.type == "N") {
                // The sum uses the unrounded value times the row's quantity factor, not the
                // formatted text. The total stays unset until a first value arrives, so a column
                // without values shows no total rather than zero.
                if (f.spec.totals)
                    f.spec.total = f.spec.total.value_or(0.0) +
                                   c->value * report_quantity_factor(def.fields, r, f);
                c->text = report_rtos(c->value, f.spec.number_format, f.spec.precision);
            }
            if (!automatic) continue;
            double w = 0.0;
            // A boolean shown as a letter is measured as one X, whatever letter is drawn; a symbol
            // counts as one text height wide.
            if (f.type == "B" && symbol[i].empty()) {
                if (!measure(body.r, "X", &w)) return 0;
                candidate(w + m);
            } else if (f.type == "B") {
                candidate(body.r.height + m);
            } else {
                // A cell may hold several lines; the longest one sets the width.
                for (const std::string& line : text_lines(c->text)) {
                    if (!measure(body.r, line, &w)) return 0;
                    candidate(w + m);
                }
            }
        }
        // The total can be longer than any single value in its column, so it takes part in the
        // width too.
        if (f.spec.totals && f.spec.total) {
            has_totals = true;
            double w = 0.0;
            if (!measure(total.r, report_rtos(*f.spec.total, f.spec.number_format, f.spec.precision), &w)) return 0;
            candidate(w + m);
        }
        W += cw;
    }
    if (def.draw_title && !def.title.empty()) {
        double tw = 0.0;
        if (!measure(title.r, def.title, &tw)) return 0;
        tw += title.r.height;
        // A title wider than the table widens the last visible column. With W = 4 and a title
        // needing 5, that column grows by 1 and W becomes 5, so W remains the sum of the visible
        // columns.
        if (tw > W) {
            for (auto f = fields.rbegin(); f != fields.rend(); ++f)
                if (!f->spec.invisible) {
                    f->spec.computed_width += tw - W;
                    break;
                }
            W = tw;
        }
    }
    return 1;
}

// The title takes a band two text heights deep with its baseline 1.5 heights down, which leaves
// half a height free above and below. An empty title still takes the band.
int placer::draw_title(double& y) {
    const double h = title.r.height;
    if (!def.title.empty() && !text(title.r, def.title, W / 2, y - 1.5 * h, 1, 0, 0.0, nullptr)) return 0;
    y -= 2 * h;
    return across(REP_PROP_BELOW_TITLE, y);
}

int placer::draw_headings(double& y) {
    const double h = header.r.height;
    double H = h;
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        const report_field& f = def.fields[i];
        if (f.spec.invisible) continue;
        const double r = f.spec.heading_rotation;
        // The band is as deep as its tallest heading: two text heights for a flat one, the stored
        // heading width for an upright one. With h = 0.125 and a heading width of 1.0625 that is
        // 0.25 or 1.0625.
        H = std::max(H, std::cos(r) * 2 * h + std::sin(r) * heading_width[i]);
    }
    double x = 0.0;
    for (const report_field& f : def.fields) {
        if (f.spec.invisible) continue;
        const double r = f.spec.heading_rotation, w = f.spec.computed_width;
        double bx = x + m, by = y - H + h / 2;
        if (!f.spec.heading.empty()) {
            int ok = 0;
            if (f.spec.heading_just == REP_JUST_RIGHT) {
                bx += w - 2 * m;
                if (!near(r, 0.0)) by += H - h;
                if (!near(r, std::numbers::pi / 2)) by -= std::cos(r) * h;
                ok = text(header.r, f.spec.heading, bx, by, 2, 0, r, nullptr);
            } else if (f.spec.heading_just == REP_JUST_CENTER) {
                // The middle of the cell: bx becomes x + w/2 and by becomes y - H/2, matched by
                // centre and middle justification in the call.
                bx += (w - 2 * m) / 2;
                by += (H - h) / 2;
                ok = text(header.r, f.spec.heading, bx, by, 1, 2, r, nullptr);
            } else {
                // Rotated text rises to the left of its baseline, so the start moves right by up
                // to one text height to stay inside the column.
                bx += std::sin(r) * h;
                ok = text(header.r, f.spec.heading, bx, by, 0, 0, r, nullptr);
            }
            if (!ok) return 0;
        }
        x += vgap() + w;
    }
    y -= H;
    return across(REP_PROP_BELOW_HEADERS, y);
}

// Draws rows from next until the page is full or the rows run out and returns 1 in both cases; the
// caller tells them apart by next. A page length of 0 means no page breaks.
int placer::draw_rows(report_rows::iterator& next, double& y, double page_length) {
    while (next != rows.end()) {
        // Tested before a row is drawn, so a row is never split but may reach past the limit: at y
        // = -9.9 with a length of 10, one more row is drawn and the next goes to a new page.
        if (page_length > 0 && std::fabs(y) >= page_length) return 1;
        report_row& row = *next;
        const bool data = row.kind == REP_ROW_DATA;
        auto following = std::next(next);
        const ent_text& style = data ? body.r : sub.r;
        const double h = style.height;
        int line_id = REP_PROP_SUBTOTAL_LINES;
        // A data row directly before a subtotal gets the subtotal line beneath it, as does the
        // subtotal row itself, so the subtotal is enclosed by the two. Other data rows get the
        // body line.
        if (data && !(following != rows.end() && following->kind == REP_ROW_SUBTOTAL)) line_id = REP_PROP_HBODY;
        double x = 0.0, row_height = 0.0;
        // The cells of a data row carry the same handles: one chain, its field number set per cell,
        // its handles looked up once.
        rb_owner cell_x;
        bool checked = false;
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            const report_field& f = def.fields[i];
            if (f.spec.invisible) continue;
            const double w = f.spec.computed_width;
            const report_cell* c = row.present(f.index);
            const double ty = y - 1.5 * h;
            if (c) {
                // Creates the row's chain at the first cell that draws something and then just
                // changes its field number. Subtotal rows carry no extended data.
                auto xdata = [&]() -> const resbuf* {
                    if (!data) return nullptr;
                    if (!cell_x) {
                        cell_x.reset(cell_xdata(f.index, row.handles));
                        // The result holds for the rest of the row, since the handles in the chain
                        // don't change from cell to cell.
                        checked = xdata_sent_as_is(cell_x.get()) != 0;
                    } else {
                        // xtag_set_int takes the address of the chain's head and may change it, so
                        // ownership is given up for the call and the head taken back afterwards.
                        resbuf* chain = cell_x.release();
                        xtag_set_int(&chain, REP_TAG_FIELD, f.index, planx_app);
                        cell_x.reset(chain);
                    }
                    return cell_x.get();
                };
                double cell_height = 2 * h;
                std::string shown = c->text;
                // In the X style a true value shows an X and anything else leaves the cell blank.
                if (data && f.type == "B" && f.spec.bool_style == REP_BOOL_X) shown = c->text == "T" ? "X" : "";
                if (data && f.type == "B" && !symbol[i].empty()) {
                    // A false value draws no symbol, but the cell still counts with its normal
                    // height.
                    if (c->text == "T") {
                        // The symbol has no justification of its own, so its left edge is computed
                        // from its width h. With x = 0, w = 1, h = 0.125 and m = 0.0625 it starts
                        // at 0.0625 on the left, 0.4375 centred and 0.8125 on the right.
                        double sx = x + m;
                        if (f.spec.body_just == REP_JUST_CENTER) sx = x + w / 2 - h / 2;
                        else if (f.spec.body_just == REP_JUST_RIGHT) sx = x + w - m - h;
                        // Fetched in its own statement because xdata() also sets checked. Inside
                        // the call's argument list the order would be unspecified, and checked
                        // could be read too early.
                        const resbuf* lent = xdata();
                        if (!symbol_insert(symbol[i], sx, ty, h, lent, checked)) return 0;
                    }
                } else if (!shown.empty()) {
                    double ly = ty;
                    const std::vector<std::string> lines = text_lines(shown);
                    const bool center = f.spec.body_just == REP_JUST_CENTER;
                    const bool right = !center && f.spec.body_just == REP_JUST_RIGHT;
                    // The anchor has to match the justification passed to text below: middle of
                    // the column, right edge less margin, or left edge plus margin.
                    const double tx = center ? x + w / 2 : right ? x + w - m : x + m;
                    for (const std::string& l : lines) {
                        const resbuf* lent = xdata();
                        if (!text(style, l, tx, ly, center ? 1 : right ? 2 : 0, 0, 0.0, lent, checked)) return 0;
                        ly -= line_spacing * h;
                    }
                    // One line takes two text heights, each further one the line spacing. Three
                    // lines at h = 0.125 give 0.25 + 2 * 0.2083, about 0.667.
                    cell_height = 2 * h + static_cast<double>(lines.size() - 1) * line_spacing * h;
                }
                row_height = std::max(row_height, cell_height);
            }
            // Advances even when the row has no cell for this field, which keeps later cells in
            // their columns.
            x += vgap() + w;
        }
        y -= row_height;
        ++next;
        // No line under the very last row: the totals line or the border closes the table there.
        if (next != rows.end() && !across(line_id, y)) return 0;
    }
    return 1;
}

// Draws the separating line, then a band of two text heights holding the sums from cell_widths.
// Fields without a total leave their place blank. report_place calls it on the last page, without
// a page length check.
int placer::draw_totals(double& y) {
    if (!across(REP_PROP_TOTAL_LINES, y)) return 0;
    const double h = total.r.height;
    double x = 0.0;
    for (const report_field& f : def.fields) {
        if (f.spec.invisible) continue;
        const double w = f.spec.computed_width;
        if (f.spec.totals == 1 && f.spec.total) {
            const std::string t = report_rtos(*f.spec.total, f.spec.number_format, f.spec.precision);
            const double ty = y - 1.5 * h;
            int ok = 0;
            if (f.spec.body_just == REP_JUST_CENTER) ok = text(total.r, t, x + w / 2, ty, 1, 0, 0.0, nullptr);
            else if (f.spec.body_just == REP_JUST_RIGHT) ok = text(total.r, t, x + w - m, ty, 2, 0, 0.0, nullptr);
            else ok = text(total.r, t, x + m, ty, 0, 0, 0.0, nullptr);
            if (!ok) return 0;
        }
        x += vgap() + w;
    }
    y -= 2 * h;
    return 1;
}

// Draws the lines between columns from top, which lies below the title so that they don't cross
// it, down to bottom.
int placer::draw_column_lines(double top, double bottom) {
    // The last visible column gets no line, since the border closes it on the right.
    const report_field* last = nullptr;
    for (const report_field& f : def.fields)
        if (!f.spec.invisible) last = &f;
    double x = 0.0;
    for (const report_field& f : def.fields) {
        if (f.spec.invisible || &f == last) continue;
        x += f.spec.computed_width;
        if (!line(REP_PROP_VBODY, x, top, x, bottom)) return 0;
        if (is_double(comp(REP_PROP_VBODY))) {
            // This step equals vgap(), so x stays in line with the cells.
            x += gap(REP_PROP_VBODY);
            if (!line(REP_PROP_VBODY, x, top, x, bottom)) return 0;
        }
    }
    return 1;
}

int placer::draw_border(double depth) {
    // Takes the upper left corner and draws downwards, so h is a positive depth although y runs
    // negative.
    auto rect = [&](double x0, double y0, double w, double h) {
        return line(REP_PROP_BORDER, x0, y0, x0 + w, y0) && line(REP_PROP_BORDER, x0, y0 - h, x0 + w, y0 - h) &&
               line(REP_PROP_BORDER, x0, y0, x0, y0 - h) && line(REP_PROP_BORDER, x0 + w, y0, x0 + w, y0 - h);
    };
    if (!rect(0.0, 0.0, W, depth)) return 0;
    if (is_double(comp(REP_PROP_BORDER))) {
        const double g = gap(REP_PROP_BORDER);
        // The second frame lies g outside the first on each side. For W = 4, depth 3 and g = 0.1
        // it starts at (-0.1, 0.1) and measures 4.2 by 3.2.
        if (!rect(-g, g, W + 2 * g, depth + 2 * g)) return 0;
    }
    return 1;
}

// The report's anonymous block while it is built: abandoned unless it was closed, so that a
// failed build leaves nothing behind.
class report_block {
public:
    report_block() = default;
    // A copy would cancel the same open block a second time, so copying is ruled out.
    report_block(const report_block&) = delete;
    report_block& operator=(const report_block&) = delete;
    int open(const ads_point base) {
        tbl_block b;
        tbl_init_block(b);
        ent_set_text(b.name, "*nrv");
        b.flags = BLK_ANONYMOUS;
        ads_point_set(base, b.base);
        open_ = entmake_block(b, ENT_MAKE, COORD_WCS) != 0;
        return open_;
    }
    // Hands out the name the anonymous block received, which is needed for the insert. On failure
    // name is untouched and the block still counts as open, so the destructor cancels it.
    int close(std::string& name) {
        char text[ent_name_max + 1] = "";
        if (!entmake_endblk(text, sizeof text)) return 0;
        open_ = false;
        name = text;
        return 1;
    }
    ~report_block() {
        if (open_) entmake_cancel();
    }

private:
    bool open_ = false;
};

// Switches to paper space for a report placed there, and back at the end.
struct space_switch {
    bool switched = false;
    // Runs on each way out of report_place once the switch was made. A destructor can't return a
    // result, so a failing command is just reported.
    ~space_switch() {
        if (switched && ads_command(RTSTR, "_.MSPACE", RTNONE) != RTNORM) report_u_error(msg_code::command_failed, "_.MSPACE", 0);
    }
};

}  // namespace

// Each setting is a pair, inches first and millimetres second. Entries that are not a pair or not
// finite leave the defaults in place: no page length, and a gap of 1 in or 10 mm.
void rep_page_load(report_def& def) {
    def.page_length = def.page_gap = 0.0;
    double len_in = 0, len_mm = 0, gap_in = 1, gap_mm = 10;
    std::string path;
    if (!support_file("defaults", "rep_page.dfl", path, 1)) {
        const std::string text = dfl_item("PAGE_LEN", "[" + dfl_real(len_in) + "][" + dfl_real(len_mm) + "]") +
                                 dfl_item("PAGE_GAP", "[" + dfl_real(gap_in) + "][" + dfl_real(gap_mm) + "]");
        // If the defaults file can't be written, both values remain 0, which means no page breaks.
        if (!dfl_write_file(path, text)) return;
    }
    dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        std::string v = value, a, b;
        strip_blanks(v);
        if (key != "PAGE_LEN" && key != "PAGE_GAP") return;
        if (!split_pair(v, a, b)) return;
        const double x = std::strtod(a.c_str(), nullptr), y = std::strtod(b.c_str(), nullptr);
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        if (key == "PAGE_LEN") {
            len_in = x;
            len_mm = y;
        } else {
            gap_in = x;
            gap_mm = y;
        }
    });
    // Picks one value of the pair by the metric setting and converts it to the drawing's base
    // unit.
    const bool metric = settings().metric != 0;
    const std::string base = unit_base();
    unit_convert(metric ? "mm" : "in", base.c_str(), metric ? len_mm : len_in, &def.page_length);
    unit_convert(metric ? "mm" : "in", base.c_str(), metric ? gap_mm : gap_in, &def.page_gap);
    // draw_rows takes 0 as unlimited; a negative length is brought to the same meaning.
    if (def.page_length < 0) def.page_length = 0;
}

int report_place(report_def& def, report_rows& rows, const std::vector<std::string>& handles) {
    placer p(def, rows);
    // Resolving, style replacement and gap scaling below change the components. Doing that on a
    // copy keeps the definition as it was, so a second placement doesn't scale the gaps again.
    p.comps.list.reset(nlist_copy(def.components.get()));
    // In an update the assembly component is left unresolved, because the new insert takes its
    // layer and other properties from the old one.
    for (nlist* c = p.comps.list.get(); c; c = c->NEXT)
        if (!(def.updating && near(c->REAL, REP_PROP_ASSEMBLY))) props_resolve(c, 1);

    // Declared before the block, hence destroyed after it: on an early return the unfinished block
    // is cancelled before the command that switches the space back.
    space_switch space;
    ads_point start = {0, 0, 0};
    double rotation = 0.0;
    insert_rec old;
    if (def.updating) {
        if (!ent_read_insert(def.update_insert, old.r, COORD_UCS, planx_app, nullptr)) return 0;
        ads_point_set(old.r.point, start);
        rotation = old.r.rotation;
    } else {
        // These values stand if the variables can't be read, and then no question is asked.
        // TILEMODE 0 with CVPORT other than 1 means the user works in model space through a layout
        // viewport, where the choice of space matters.
        int tilemode = 1, cvport = 2;
        getvar_int("TILEMODE", &tilemode);
        getvar_int("CVPORT", &cvport);
        if (tilemode == 0 && cvport != 1) {
            std::string answer;
            if (!prompt_kword_default(0, "Yes No", "\nPlace report in paper space ", "Y", answer, nullptr)) return 0;
            if (answer == "Yes") {
                // The switch precedes the point prompt, so that the start point is picked in the
                // space where the report will stand.
                if (ads_command(RTSTR, "_.PSPACE", RTNONE) != RTNORM) {
                    report_u_error(msg_code::command_failed, "_.PSPACE", 0);
                    return 0;
                }
                space.switched = true;
            }
        }
        if (!prompt_point(1, nullptr, nullptr, "\nReport start point: ", start, nullptr, nullptr, nullptr)) return 0;
        rotation = ucs_angle_to_wcs(0.0);
    }

    for (int id : {REP_PROP_TITLE_TEXT, REP_PROP_BODY_TEXT, REP_PROP_HEADER_TEXT, REP_PROP_TOTAL_TEXT,
                   REP_PROP_SUBTOTAL_TEXT}) {
        nlist* c = report_component(p.comps.list.get(), id);
        if (!c) continue;
        ent_text& r = id == REP_PROP_TITLE_TEXT    ? p.title.r
                      : id == REP_PROP_BODY_TEXT   ? p.body.r
                      : id == REP_PROP_HEADER_TEXT ? p.header.r
                      : id == REP_PROP_TOTAL_TEXT  ? p.total.r
                                                   : p.sub.r;
        text_component(c, r);
    }
    // Gaps are bounded and scaled before gap() or vgap() is first read. Changing the order would
    // mix scaled and unscaled distances in one table.
    for (nlist* c = p.comps.list.get(); c; c = c->NEXT)
        if (c->RB && c->RB->resval.rint == 1000) {
            c->POINT[2] = bounded(c->POINT[2]);
            ps_text_scale(&c->POINT[2]);
        }

    if (!p.cell_widths()) {
        show_alert("ERROR: Could not calculate cell widths and formats!");
        return 0;
    }
    // Counts as success, yet returns before the block is made; during an update the old report
    // therefore stays.
    if (p.visible == 0) {
        show_alert("There are no visible fields to display.");
        return 1;
    }
    // There is one gap fewer than there are columns: four columns with a gap of 0.05 add 0.15. The
    // check above keeps the factor from going negative.
    p.W += p.vgap() * (p.visible - 1);

    say("\nCreating report block ...");
    report_block block;
    ads_point base = {0.0, 0.0, 0.0};
    // With a doubled border the base point moves to the upper left corner of the outer frame, so
    // that corner, not the inner one, lands on the start point.
    if (is_double(p.comp(REP_PROP_BORDER))) {
        base[X] = -p.gap(REP_PROP_BORDER);
        base[Y] = p.gap(REP_PROP_BORDER);
    }
    if (!block.open(base)) return 0;
    p.scale = 1.0;
    // Page length and gap grow with the drawing scale when this setting is on: a length of 10 at
    // scale 48 becomes 480. Otherwise the factor stays 1.
    if (settings().textpspace) dwg_scale(&p.scale);
    double page_length = def.page_length * p.scale;
    const double page_gap = def.page_gap * p.scale;
    auto next = rows.begin();
    for (int page = 0;; ++page) {
        // Pages stand side by side: with W = 6 and a gap of 1 they begin at 0, 7 and 14.
        p.origin_x = page * (p.W + page_gap);
        double y = 0.0;
        if (def.draw_title && !p.draw_title(y)) return 0;
        const double top = y;
        if (def.draw_headings && !p.draw_headings(y)) return 0;
        // If title and headings alone fill the page, draw_rows would return without drawing a row
        // and this loop would never end. Dropping the limit puts the remaining rows on one page.
        if (page_length > 0 && std::fabs(y) >= page_length) {
            show_alert("Page length is too small.\nPage breaks will be suppressed.");
            page_length = 0;
        }
        if (!p.draw_rows(next, y, page_length)) return 0;
        if (next == rows.end() && p.has_totals && !p.draw_totals(y)) return 0;
        if (!p.draw_column_lines(top, y)) return 0;
        if (!p.draw_border(std::fabs(y))) return 0;
        // With no rows at all, one page with title, headings and border is still drawn.
        if (next == rows.end()) break;
    }
    std::string name;
    if (!block.close(name)) return 0;

    insert_rec ins;
    if (def.updating) {
        ent_copy_header(ins.r.h, old.r.h, 0, 1);
        // The header is copied from the old insert, but the handle belongs to that entity, which
        // still exists at this point.
        ins.r.h.handle[0] = '\0';
    } else if (const nlist* a = p.comp(REP_PROP_ASSEMBLY)) {
        ent_init_header(ins.r.h, "INSERT");
        header_from(ins.r.h, a);
    }
    ent_set_text(ins.r.block, name.c_str());
    ads_point_set(start, ins.r.point);
    ins.r.xscale = ins.r.yscale = ins.r.zscale = 1.0;
    ins.r.rotation = rotation;
    // Data on the insert that describes how the report was made: template, picked objects,
    // selection flags and scale. The finished chain is handed to the insert record.
    resbuf* x = nullptr;
    xtag_set_string(&x, REP_TAG_TEMPLATE, template_name(def).c_str(), planx_app);
    xtag_set_string(&x, 12000, "REPORT", planx_app);
    xtag_set_text_group(&x, REP_TAG_SELECTION, 1005, handles, planx_app);
    xtag_set_int(&x, REP_TAG_FLAGS, def.selection_flags, planx_app);
    xtag_set_real(&x, REP_TAG_SCALE, p.scale, planx_app);
    ins.r.xdata = x;
    if (!entmake_insert(ins.r, ENT_MAKE, COORD_UCS)) return 0;
    // The old report goes only once the new one stands.
    if (def.updating) ads_entdel(def.update_insert);
    return 1;
}

// Quotes a value just where needed and doubles the quotes inside it: 5" pipe is written as "5""
// pipe".
std::string csv_field(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string report_csv_text(const report_def& def, const report_rows& rows) {
    std::string out;
    if (def.draw_title) out += csv_field(def.title) + "\n";
    if (def.draw_headings) {
        bool first = true;
        for (const report_field& f : def.fields) {
            if (f.spec.invisible) continue;
            if (!first) out += ",";
            out += csv_field(f.spec.heading);
            first = false;
        }
        out += "\n";
    }
    for (const report_row& r : rows) {
        // Subtotal rows belong to the drawn table and are left out of the file.
        if (r.kind != REP_ROW_DATA) continue;
        if (!out.empty()) out += "\n";
        bool first = true;
        for (const report_field& f : def.fields) {
            if (f.spec.invisible) continue;
            if (!first) out += ",";
            first = false;
            // A missing cell still yields an empty value, so later values stay under their
            // headings.
            const report_cell* c = r.present(f.index);
            std::string v;
            // Numbers are formatted from the value, so this works without cell_widths having run.
            // Booleans become 1 for T and 0 for anything else.
            if (!c) v = "";
            else if (f.type == "N") v = report_rtos(c->value, f.spec.number_format, f.spec.precision);
            else if (f.type == "B") v = c->text == "T" ? "1" : "0";
            else v = c->text;
            out += csv_field(v);
        }
    }
    return out;
}

int report_write_file(const report_def& def, const report_rows& rows) {
    const std::string text = report_csv_text(def, rows);
    std::ofstream out = planx::fs::open_out(def.output_file, true);
    if (out.is_open()) {
        out << text;
        // Closed before the state is tested, because buffered text may fail to reach the disk only
        // at this moment. A failed write then ends in the same warning as a failed open.
        out.close();
        if (out) {
            say("\nReport written to file \"" + def.output_file + "\".");
            return 1;
        }
    }
    report_warning(msg_code::file_write, def.output_file.c_str(), 0);
    return 0;
}
