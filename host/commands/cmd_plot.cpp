// PLOT: the current display plotted to a file by the current plotter configuration (PLOTTER):
// its wireframe as slides show it (hidden lines removed when asked or after HIDE), scaled about
// the view's lower left corner and cut at the plot area. The settings start from the
// configuration's own file; "File" loads a plot configuration file over them and "Yes" asks them
// one by one. The plot file is the one the settings name, else the drawing's name with ".plt".
#include "host/commands/cmd_table.h"
#include "host/files/fil_data.h"
#include "host/files/plt_config.h"
#include "host/files/plt_file.h"
#include "host/select/sel_view.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_hidden.h"
#include "host/session/sv_plotters.h"
#include "host/session/sv_vars.h"

#include <algorithm>
#include <cstdio>

namespace planx::host::cmd {

namespace {

using files::PlotFormat;
using files::PlotSettings;

// Text beyond 63 characters is cut off by snprintf, not written past the buffer.
std::string fixed(double v, int places) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", places, v);
    return buf;
}

// Sizes shown in the settings' own units.
double shown(const PlotSettings& s, double inches) { return s.millimetres ? inches * 25.4 : inches; }
std::string unit_name(const PlotSettings& s) { return s.millimetres ? "Millimeters" : "Inches"; }

// Written in the form parse_scale() reads, as it is shown as the default of the scale prompt: 1
// plotted to 10 drawing units gives "1=10".
std::string scale_text(const PlotSettings& s) {
    return s.fit ? std::string("F") : number_text(s.plotted) + "=" + number_text(s.units);
}

void show_settings(Ctx& c, const PlotSettings& s, const std::string& file) {
    c.say("Plot will be written to \"" + file + "\".");
    c.say("Sizes are in " + unit_name(s) + " and the style is landscape");
    c.say("Plot origin is at (" + fixed(shown(s, s.origin_x), 2) + "," + fixed(shown(s, s.origin_y), 2) + ")");
    // A width of 0 means that no plot size is set.
    if (s.width > 0)
        c.say("Plotting area is " + fixed(shown(s, s.width), 2) + " wide by " + fixed(shown(s, s.height), 2) +
              " high (USER size)");
    c.say(s.rotate == 0 ? std::string("Plot is NOT rotated") : "Plot is rotated " + std::to_string(s.rotate) + " degrees");
    c.say(s.hide ? "Hidden lines will be removed" : "Hidden lines will NOT be removed");
    c.say(s.fit ? std::string("Plot will be scaled to fit available area")
                : "Plot scale: " + number_text(s.plotted) + " " + (s.millimetres ? "mm" : "in") +
                      " = " + number_text(s.units) + " drawing units");
}

// "a=b" or Fit.
bool parse_scale(const std::string& text, PlotSettings& s) {
    // Upper case first, so "f" and "fit" are taken too.
    std::string t = db::upper(input::trim(text));
    if (t == "F" || t == "FIT") {
        s.fit = true;
        return true;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    double a = 0, b = 0;
    // Both sides must be numbers above zero; written as !(a > 0), the test also turns down a NaN.
    // The settings are changed after all checks, so a refused text leaves them as they were.
    if (!input::parse_real(t.substr(0, eq), &a) || !input::parse_real(t.substr(eq + 1), &b) || !(a > 0) || !(b > 0))
        return false;
    s.fit = false;
    s.plotted = a;
    s.units = b;
    return true;
}

// Enter takes the default; any other reply counts as no unless it is Yes.
bool yes(const Reply& r, bool by_default) { return r.kind == Reply::Empty ? by_default : r.is("Yes"); }

std::string default_plot_file() {
    std::string name = sv_get_str("dwgname");
    // Cuts at the last dot, so "a.b.dwg" gives "a.b.plt"; a name without a dot is kept whole. The
    // prefix is joined without a separator and has to end in one.
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return sv_get_str("dwgprefix") + name + ".plt";
}

// The view's lines in plot units of the format: cut at the view, scaled, moved to the origin and
// cut at the plot area.
std::vector<files::PlotStroke> strokes(Ctx& c, const PlotSettings& s, PlotFormat format, bool hide) {
    ViewWindow w = sv_view_window();
    // Both sizes are divisors in the fit below, so an empty view has to stop here.
    if (!(w.width > 0 && w.height > 0)) c.fail("The view shows nothing to plot.");
    double k = s.inches_per_unit();  // inches per drawing unit
    if (s.fit) {
        if (!(s.width > 0 && s.height > 0)) c.fail("A plot scaled to fit needs a plot size.");
        // The smaller ratio lets the whole view fit: a view of 20 by 10 on 10 by 7.5 inches gives
        // 0.5 and 0.75, so 0.5 is used and the plot takes 10 by 5 inches.
        k = std::min(s.width / w.width, s.height / w.height);
    }
    double x0 = w.center_x - w.width / 2, y0 = w.center_y - w.height / 2;
    geom::Rect view{x0, y0, x0 + w.width, y0 + w.height};
    // Without a plot size the limit is so far out that it cuts nothing in practice; lines left of
    // or below zero are still cut.
    double paper_w = s.width > 0 ? s.width : 1e9, paper_h = s.height > 0 ? s.height : 1e9;
    geom::Rect paper{0, 0, paper_w, paper_h};
    double u = files::plt_units_per_inch(format);
    std::vector<files::PlotStroke> out;
    for (const auto& l : select::sel_view_lines(drawing(), hide)) {
        geom::Vec2 a{l.x1, l.y1}, b{l.x2, l.y2};
        // The first cut is in drawing units, at the view's edge; without it, lines reaching out of
        // the view would be plotted wherever the paper has room beside it.
        if (!select::sel_clip_to(a, b, view)) continue;
        // Moves the view's lower left corner to the plot origin, in inches. With x0 = 100, k = 0.5
        // and an origin of 1, a point at x = 104 lands at 1 + 4 * 0.5 = 3.
        a = {s.origin_x + (a.x - x0) * k, s.origin_y + (a.y - y0) * k};
        b = {s.origin_x + (b.x - x0) * k, s.origin_y + (b.y - y0) * k};
        // The second cut is in inches and comes after the shift, since an origin away from zero
        // can push lines past the plot area.
        if (!select::sel_clip_to(a, b, paper)) continue;
        // The format's units come last, because the origin and the plot area are in inches.
        out.push_back({a.x * u, a.y * u, b.x * u, b.y * u, files::plt_pen_of(s, format, l.color)});
    }
    return out;
}

}  // namespace

Task cmd_plot(Ctx& c) {
    const files::PlotterDef* device = sv_current_plotter();
    if (device == nullptr) c.fail("No plotter is configured.");
    PlotSettings s;
    std::string why;
    // A plotter without a configuration file starts from the defaults of PlotSettings.
    if (!device->sample.empty() && !files::plt_read_pcp(files::data_file(device->sample), s, why))
        c.fail("The plotter configuration " + device->name + " cannot be read: " + why);
    s.plot_file.clear();  // the sample's own name is no place to write to

    // Display is the one keyword offered and the reply is not kept: the current view is plotted.
    co_await c.ask("What to plot -- Display, Extents, Limits, View or Window <D>: ", kEmpty, "Display");
    // "File" comes round again to show the loaded settings; "Yes" goes through the questions once
    // and leaves, and No or Enter leaves at once.
    for (;;) {
        // Worked out on each pass, as a loaded configuration may name another plot file.
        std::string file = s.plot_file.empty() ? default_plot_file() : s.plot_file;
        show_settings(c, s, file);
        Reply r = co_await c.ask("Do you want to change anything? (No/Yes/File) <N>: ", kEmpty, "No Yes File");
        if (r.is("File")) {
            Reply f = co_await c.ask("Enter file name for plot configuration: ", kText);
            std::string path = input::trim(f.text);
            if (!files::plt_read_pcp(path, s, why)) c.fail("Cannot use the plot configuration: " + why);
            continue;
        }
        if (!r.is("Yes")) break;
        if (sv_plotters().size() > 1) {
            Reply p = co_await c.ask("Do you want to change plotters? <N>: ", kEmpty, "Yes No");
            if (yes(p, false)) {
                Reply n = co_await c.ask("Plotter configuration name <" + device->name + ">: ", kText | kEmpty);
                // Setting the variable is what switches the plotter; a result other than RTNORM
                // means the name was not accepted.
                if (n.kind == Reply::Text && sv_set_str("plotid", input::trim(n.text)) != RTNORM)
                    c.fail("No plotter configuration is named \"" + input::trim(n.text) + "\".");
                // Fetched again, since the format used for the plot comes from the device. The
                // settings gathered so far stay.
                device = sv_current_plotter();
            }
        }
        Reply pens = co_await c.ask("Do you want to change any of the above parameters? <N>: ", kEmpty, "Yes No");
        if (yes(pens, false)) c.fail("Pens are assigned in the plot configuration file.");
        Reply to_file = co_await c.ask("Write the plot to a file? <Y>: ", kEmpty, "Yes No");
        if (!yes(to_file, true)) c.fail("This host plots to files only.");
        Reply units = co_await c.ask("Size units (Inches or Millimeters) <" + unit_name(s).substr(0, 1) + ">: ", kEmpty,
                                     "Inches Millimeters");
        // Sizes are held in inches whatever the units, so a change of units needs no conversion of
        // the stored values.
        if (units.kind != Reply::Empty) s.millimetres = units.is("Millimeters");
        // Divides typed sizes into inches: 254 mm / 25.4 = 10.
        double per = s.millimetres ? 25.4 : 1.0;
        Reply o = co_await c.ask("Plot origin in " + unit_name(s) + " <" + fixed(shown(s, s.origin_x), 2) + "," +
                                     fixed(shown(s, s.origin_y), 2) + ">: ",
                                 kEmpty | kPoint);
        if (o.kind == Reply::Point) {
            s.origin_x = o.pt[0] / per;
            s.origin_y = o.pt[1] / per;
        }
        Reply z = co_await c.ask("Enter the Size or Width,Height (in " + unit_name(s) + ") <USER>: ", kEmpty | kPoint,
                                 "USER");
        // Enter and USER both keep the size as it is.
        if (z.kind == Reply::Point) {
            if (!(z.pt[0] > 0 && z.pt[1] > 0)) c.fail("The plot size must be positive.");
            s.width = z.pt[0] / per;
            s.height = z.pt[1] / per;
        }
        Reply rot = co_await c.ask("Rotate plot clockwise 0/90/180/270 degrees <" + std::to_string(s.rotate) + ">: ",
                                   kEmpty | kNumber);
        // Stored as given, with any fraction dropped; the check comes after the loop.
        if (rot.kind == Reply::Number) s.rotate = static_cast<int>(rot.number);
        Reply pw = co_await c.ask("Pen width <" + fixed(s.pen_width, 3) + ">: ", kEmpty | kNumber);
        if (pw.kind == Reply::Number) {
            if (pw.number < 0) c.fail("The pen width may not be negative.");
            s.pen_width = pw.number;
        }
        // Named first: a conditional's temporaries inside co_await are not safe with every compiler.
        std::string hide_prompt = std::string("Remove hidden lines? <") + (s.hide ? "Y" : "N") + ">: ";
        Reply h = co_await c.ask(hide_prompt, kEmpty, "Yes No");
        s.hide = yes(h, s.hide);
        Reply sc = co_await c.ask("Specify scale by entering:\nPlotted " + unit_name(s) + "=Drawing Units or Fit or ? <" +
                                      scale_text(s) + ">: ",
                                  kEmpty | kText);
        // Enter keeps the scale shown.
        if (sc.kind == Reply::Text && !parse_scale(sc.text, s)) c.fail("Invalid scale \"" + sc.text + "\".");
        break;
    }
    // Tested here and not at the prompt, because a configuration file can set a rotation as well.
    if (s.rotate != 0) c.fail("This host plots without rotation only.");
    std::string file = s.plot_file.empty() ? default_plot_file() : s.plot_file;
    // A view that HIDE has worked on is plotted hidden even when the settings do not ask for it.
    bool hide = s.hide || sv_view_hidden();
    std::vector<files::PlotStroke> lines = strokes(c, s, device->format, hide);
    if (!files::plt_write_file(file, device->format, lines, why)) c.fail("Cannot write the plot: " + why);
    if (s.width > 0)
        c.say("Effective plotting area:  " + fixed(shown(s, s.width), 2) + " wide by " + fixed(shown(s, s.height), 2) +
              " high");
}

}  // namespace planx::host::cmd
