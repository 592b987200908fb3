// Makes the host's list of plotter configurations and a sample plot settings file for each, in the
// form the 2D projection writes them for the host's PLOT: a plot of 35 by 35 inches through the
// HPGL driver (pens 1 to 8 in turn), or of 65 by 65 inches through the ASCII file driver (pen =
// colour), of one drawing unit to the plot's width, with hidden lines removed.
//   make_plot_configs <output folder>
// writes plotters.txt, nrv_planx_hpgl.pcp and nrv_planx_ascii.pcp.
#include <cstdio>
#include <filesystem>

namespace stdfs = std::filesystem;

namespace {

struct Config {
    const char* name;
    const char* format;
    const char* file;
    const char* plot_file;
    double size;
    bool hpgl;
};

// In the order of the host's PLOTTER, the first 0.
const Config configs[] = {
    {"NRV_PLANX_HPGL", "HPGL", "nrv_planx_hpgl.pcp", "nrv_planx_hpgl.plt", 35.0, true},
    {"NRV_PLANX_ASCII", "ASCII", "nrv_planx_ascii.pcp", "nrv_planx_ascii.plt", 65.0, false},
};

bool write_pcp(const Config& c, const stdfs::path& path) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    const double origin_x = 0, origin_y = 0, pen_width = 0.01, drawing_units = 1.0;
    std::fputs(";NORVO\n;PLANX\n;Temporary\n;File\n\n", f);
    std::fputs("VERSION = 1.0\n", f);
    std::fputs("UNITS = _I\n", f);
    std::fprintf(f, "ORIGIN = %.2lf,%.2lf\n", origin_x, origin_y);
    std::fprintf(f, "SIZE = USER: %.2lf,%.2lf\n", c.size, c.size);
    std::fputs("ROTATE = 0\n", f);
    std::fputs("HIDE = _Y\n", f);
    std::fprintf(f, "PEN_WIDTH = %lf\n", pen_width);
    std::fprintf(f, "SCALE = %.2lf=%lf\n", c.size, drawing_units);
    std::fprintf(f, "PLOT_FILE = %s\n", c.plot_file);
    std::fputs("FILL_ADJUST = _N\n", f);
    std::fprintf(f, "OPTIMIZE_LEVEL = %d\n", 6);
    for (int colour = 1; colour <= 255; ++colour) {
        std::fprintf(f, "BEGIN_COLOR = %d\n", colour);
        if (c.hpgl) {
            std::fprintf(f, "  PEN_NUMBER = %d\n", (colour - 1) % 8 + 1);
            std::fprintf(f, "  HW_LINETYPE = %d\n", 0);
            std::fprintf(f, "  PEN_SPEED = %d\n", 36);
            std::fprintf(f, "  PEN_WEIGHT = %.6lf\n", pen_width);
        } else {
            std::fprintf(f, "  PEN_NUMBER = %d\n", colour);
        }
        std::fputs("END_COLOR\n\n", f);
    }
    return std::fclose(f) == 0;
}

bool write_list(const stdfs::path& path) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    std::fputs(
        "# The host's plotter configurations, in the order of PLOTTER (the first is 0): the name that\n"
        "# PLOTID takes, the plot-file format its driver writes, and a sample of its plot settings file.\n",
        f);
    for (const Config& c : configs) std::fprintf(f, "%s,%s,%s\n", c.name, c.format, c.file);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_plot_configs <output folder>\n", stderr);
        return 2;
    }
    const stdfs::path dir = argv[1];
    stdfs::create_directories(dir);
    bool ok = write_list(dir / "plotters.txt");
    for (const Config& c : configs) ok = ok && write_pcp(c, dir / c.file);
    if (!ok) {
        std::fprintf(stderr, "make_plot_configs: cannot write into %s\n", dir.string().c_str());
        return 1;
    }
    return 0;
}
