// The projection's running defaults (proj3d2d.dfl) and the plot configuration it hands the
// host's PLOT.
#include "views/proj_tool.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "platform/fs/fs_file.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// A number with two decimals, or with six ("%f").
std::string two(double v) {
    // 35 becomes "35.00"; snprintf cuts anything longer than the buffer instead of running past
    // it.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}
std::string six(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

// Only the ends of a path are trimmed: blanks inside a name are part of it.
std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    // Text of blanks only, or none, gives an empty string; without this test substr would be given
    // npos and throw.
    if (a == std::string::npos) return "";
    const std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

}  // namespace

// Items the file lacks keep the value already in the record, so the built-in values must be in
// place before this is called. Unknown keys are ignored.
void proj_defaults_read(proj_tool& t) {
    std::string path;
    if (!dfl_read_path(proj_dfl_id, path)) {
        // With no defaults file to read, one is created from the record's present values.
        proj_defaults_write(t, path);
        return;
    }
    dfl_read_items(path, [&](const std::string& key, const std::string& item) {
        std::string value = item;
        // The two names are handled before strip_blanks, which is meant for the numeric items and
        // would spoil a name with blanks in it.
        if (key == "INSERT_NAME" || key == "DWG_NAME") {
            std::string v = trimmed(value);
            path_normalize(v);
            (key == "INSERT_NAME" ? t.insert_name : t.dwg_name) = v;
            return;
        }
        strip_blanks(value);
        // Both readings are made from the same text and the key decides which is used: "1.5" is 1
        // as an integer and 1.5 as a real. Text that is no number gives 0.
        const int i = std::atoi(value.c_str());
        const double r = std::atof(value.c_str());
        if (key == "CREATE_INSERT") t.create_insert = i;
        else if (key == "LOCATION") t.location = i;
        else if (key == "TM1_SCALE") t.tm1_scale = r;
        else if (key == "TM0_MS_SCALE") t.tm0_ms_scale = r;
        else if (key == "TM0_PS_SCALE") t.tm0_ps_scale = r;
        else if (key == "CREATE_DWG") t.create_dwg = i;
        else if (key == "HIDE") t.hide = i;
        else if (key == "OPTIMIZATION") t.optimization = i;
    });
}

// The keys must match those tested in proj_defaults_read, or the value is lost on the next read.
// The whole text is put together before the file is opened.
int proj_defaults_write(const proj_tool& t, const std::string& path) {
    std::ostringstream text;
    dfl_header(text);
    text << dfl_item("CREATE_INSERT", std::to_string(t.create_insert));
    text << dfl_item("INSERT_NAME", t.insert_name);
    text << dfl_item("LOCATION", std::to_string(t.location));
    text << dfl_item("TM1_SCALE", dfl_real(t.tm1_scale));
    text << dfl_item("TM0_MS_SCALE", dfl_real(t.tm0_ms_scale));
    text << dfl_item("TM0_PS_SCALE", dfl_real(t.tm0_ps_scale));
    text << dfl_item("CREATE_DWG", std::to_string(t.create_dwg));
    text << dfl_item("DWG_NAME", t.dwg_name);
    text << dfl_item("HIDE", std::to_string(t.hide));
    text << dfl_item("OPTIMIZATION", std::to_string(t.optimization));
    std::ofstream out = planx::fs::open_out(path);
    if (!out.is_open()) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    out << text.str();
    return out.good() ? 1 : 0;
}

// Writes the settings the readers in proj_plot.cpp depend on: the scale, the plot file and the pen
// numbers. t.ascii must not change between this call and plot_read_vectors, since it decides both
// the pen numbering and which reader is used.
int pcp_write(const proj_tool& t) {
    std::ostringstream s;
    s << ";NORVO\n;PLANX\n;Temporary\n;File\n\n";
    s << "VERSION = 1.0\n";
    s << "UNITS = _I\n";
    s << "ORIGIN = " << two(t.origin[0]) << "," << two(t.origin[1]) << "\n";
    s << "SIZE = USER: " << two(t.size[0]) << "," << two(t.size[1]) << "\n";
    s << "ROTATE = 0\n";
    s << (t.hide ? "HIDE = _Y\n" : "HIDE = _N\n");
    s << "PEN_WIDTH = " << six(0.01) << "\n";
    // 35 plotted inches per drawing unit is written as 35.00=1.000000; plot_read_vectors uses the
    // same two values to undo the scale.
    s << "SCALE = " << two(t.plotted_inches) << "=" << six(t.drawing_units) << "\n";
    s << "PLOT_FILE = " << t.plot_path << "\n";
    s << "FILL_ADJUST = _N\n";
    s << "OPTIMIZE_LEVEL = " << t.optimization << "\n";
    // For the ASCII plotter each colour is its own pen, so the pen read back is the entity's
    // colour. For HPGL the 255 colours share 8 pens: colour 8 uses pen 8, colour 9 pen 1 again,
    // and lines come back in colours 1 to 8 only.
    for (int c = 1; c <= 255; ++c) {
        s << "BEGIN_COLOR = " << c << "\n";
        if (t.ascii) {
            s << "  PEN_NUMBER = " << c << "\n";
        } else {
            s << "  PEN_NUMBER = " << ((c - 1) % 8) + 1 << "\n";
            s << "  HW_LINETYPE = 0\n";
            s << "  PEN_SPEED = 36\n";
            s << "  PEN_WEIGHT = " << six(0.01) << "\n";
        }
        s << "END_COLOR\n\n";
    }
    std::ofstream out = planx::fs::open_out(t.pcp_path);
    if (!out.is_open()) {
        report_warning(msg_code::file_write, t.pcp_path.c_str(), 0);
        return 0;
    }
    out << s.str();
    return out.good() ? 1 : 0;
}
