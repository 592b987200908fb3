// Plotter configurations: the host's list of configured plotters (host/data/plotters.txt) and the
// plot settings a plot configuration file (.pcp) holds.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace planx::files {

enum class PlotFormat { Hpgl, Ascii };

struct PlotterDef {
    std::string name;  // what PLOTID takes, upper case
    PlotFormat format = PlotFormat::Hpgl;
    std::string sample;  // a settings file shipped beside the list (may be empty)
};

// Reads the list: "NAME,FORMAT[,SAMPLE]" lines in PLOTTER order, "#" lines and blank lines
// skipped. False with the reason for an unreadable file or a bad line.
bool plt_read_plotters(const std::string& path, std::vector<PlotterDef>& out, std::string& why);

// The plot settings: sizes in inches whatever the file's units, the scale as plotted inches per
// drawing units (or fit to the area), pens by colour number.
struct PlotSettings {
    bool millimetres = false;  // how the file gave its sizes
    double origin_x = 0, origin_y = 0;
    double width = 0, height = 0;  // 0 = no size given
    int rotate = 0;
    bool hide = false;
    double pen_width = 0.01;
    bool fit = true;
    double plotted = 1, units = 1;  // plotted = units (inches or millimetres as the file says)
    std::string plot_file;
    bool fill_adjust = false;
    int optimize = 0;
    std::array<int, 256> pen{};  // by colour 1..255; 0 = none given

    // Plotted inches per drawing unit (the scale, converted from millimetres when so given).
    double inches_per_unit() const { return (millimetres ? plotted / 25.4 : plotted) / units; }
};

// The pen a colour plots with: the file's, else colour itself in the ASCII format and the eight
// pens in turn in HPGL.
int plt_pen_of(const PlotSettings& s, PlotFormat f, int color);

// Reads a plot configuration file over the settings it is given: keys it does not name keep
// their value, unknown keys are skipped. False with the reason (the line) for a bad value.
bool plt_read_pcp(const std::string& path, PlotSettings& s, std::string& why);

}  // namespace planx::files
