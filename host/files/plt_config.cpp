/*
 * Parses two line-based text files, a list of plotters and a file of KEY=VALUE plot settings, and
 * picks the pen a colour plots with. Both readers trim the line, skip blank and comment lines,
 * compare keywords in upper case and stop at the first bad line with its number in the reason. The
 * settings reader works on a copy and hands it back only when the whole file is good, while the
 * list reader fills its output as it goes. The pen lookup uses the table the settings reader
 * fills.
 */
#include "host/files/plt_config.h"

#include "host/files/fil_text.h"
#include "platform/fs/fs_file.h"

#include <cctype>
#include <cmath>

namespace planx::files {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "_Y", "Y", "YES" and the like; false when it is neither a yes nor a no.
bool yes_no(const std::string& value, bool& out) {
    std::string v = upper(value);
    if (!v.empty() && v[0] == '_') v.erase(0, 1);
    if (v == "Y" || v == "YES") out = true;
    else if (v == "N" || v == "NO") out = false;
    else return false;
    return true;
}

// The second part runs to the end of the value, so "1,2,3" fails because "2,3" is no number. a may
// already be changed when b fails.
bool pair_of(const std::string& value, double& a, double& b) {
    std::size_t comma = value.find(',');
    return comma != std::string::npos && fil_number(value.substr(0, comma), a) && fil_number(value.substr(comma + 1), b);
}

bool integer_of(const std::string& value, int& out) {
    double v = 0;
    // Bounding the size before the cast keeps the conversion to int defined; 90.0 passes, 90.5
    // does not.
    if (!fil_number(value, v) || v != std::floor(v) || std::fabs(v) > 32767) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

bool plt_read_plotters(const std::string& path, std::vector<PlotterDef>& out, std::string& why) {
    std::ifstream in = fs::open_in(path);
    if (!in.is_open() || !in) {
        why = "cannot read \"" + path + "\"";
        return false;
    }
    out.clear();
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string t = fil_trim(line);
        if (t.empty() || t[0] == '#') continue;
        std::size_t c1 = t.find(','), c2 = c1 == std::string::npos ? c1 : t.find(',', c1 + 1);
        PlotterDef p;
        p.name = upper(fil_trim(t.substr(0, c1)));
        // With no second comma the count is huge and substr stops at the end of the line, so
        // "A,hpgl" still gives HPGL.
        std::string format = c1 == std::string::npos ? "" : upper(fil_trim(t.substr(c1 + 1, c2 - c1 - 1)));
        if (c2 != std::string::npos) p.sample = fil_trim(t.substr(c2 + 1));
        if (format == "HPGL") p.format = PlotFormat::Hpgl;
        else if (format == "ASCII") p.format = PlotFormat::Ascii;
        if (p.name.empty() || (format != "HPGL" && format != "ASCII")) {
            why = path + " line " + std::to_string(n) + ": expected NAME,HPGL or NAME,ASCII";
            return false;
        }
        out.push_back(std::move(p));
    }
    return true;
}

int plt_pen_of(const PlotSettings& s, PlotFormat f, int color) {
    // An out-of-range colour falls back to 7, which also keeps the index inside the table.
    if (color < 1 || color > 255) color = 7;
    if (int p = s.pen[static_cast<std::size_t>(color)]; p > 0) return p;
    // HPGL cycles through pens 1 to 8: colour 8 gives 7 % 8 + 1 = 8 and colour 9 gives 8 % 8 + 1 =
    // 1.
    return f == PlotFormat::Ascii ? color : (color - 1) % 8 + 1;
}

bool plt_read_pcp(const std::string& path, PlotSettings& s, std::string& why) {
    std::ifstream in = fs::open_in(path);
    if (!in.is_open() || !in) {
        why = "cannot read \"" + path + "\"";
        return false;
    }
    PlotSettings r = s;
    int color = 0;  // inside a colour block
    bool got_origin = false, got_size = false;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string t = fil_trim(line);
        if (t.empty() || t[0] == ';') continue;
        std::size_t eq = t.find('=');
        std::string key = upper(fil_trim(t.substr(0, eq)));
        std::string value = eq == std::string::npos ? "" : fil_trim(t.substr(eq + 1));
        bool ok = true;
        if (key == "END_COLOR") {
            color = 0;
        } else if (key == "BEGIN_COLOR") {
            ok = integer_of(value, color) && color >= 1 && color <= 255;
        } else if (key == "PEN_NUMBER") {
            int p = 0;
            // A pen number is accepted only inside a colour block, whose colour is the index it is
            // stored under.
            ok = color > 0 && integer_of(value, p) && p >= 1 && p <= 255;
            if (ok) r.pen[static_cast<std::size_t>(color)] = p;
        } else if (color > 0) {
            // The rest of a colour block (linetype, speed, weight) does not change a file plot.
        } else if (key == "UNITS") {
            std::string u = upper(value);
            if (!u.empty() && u[0] == '_') u.erase(0, 1);
            ok = u == "I" || u == "M";
            r.millimetres = u == "M";
        } else if (key == "ORIGIN") {
            ok = got_origin = pair_of(value, r.origin_x, r.origin_y);
        } else if (key == "SIZE") {
            std::string v = value;
            if (upper(v.substr(0, 5)) == "USER:") v = v.substr(5);
            ok = got_size = pair_of(v, r.width, r.height) && r.width > 0 && r.height > 0;
        } else if (key == "ROTATE") {
            ok = integer_of(value, r.rotate) && (r.rotate == 0 || r.rotate == 90 || r.rotate == 180 || r.rotate == 270);
        } else if (key == "HIDE") {
            ok = yes_no(value, r.hide);
        } else if (key == "PEN_WIDTH") {
            ok = fil_number(value, r.pen_width) && r.pen_width >= 0;
        } else if (key == "SCALE") {
            // The line was split at its first "=", so SCALE=1=20 arrives here as "1=20" and gives
            // plotted 1 and units 20.
            std::string v = upper(value);
            std::size_t e = v.find('=');
            if (v == "F" || v == "_F" || v == "FIT") {
                r.fit = true;
            } else {
                ok = e != std::string::npos && fil_number(v.substr(0, e), r.plotted) && fil_number(v.substr(e + 1), r.units) &&
                     r.plotted > 0 && r.units > 0;
                r.fit = false;
            }
        } else if (key == "PLOT_FILE") {
            r.plot_file = value;
        } else if (key == "FILL_ADJUST") {
            ok = yes_no(value, r.fill_adjust);
        } else if (key == "OPTIMIZE_LEVEL") {
            ok = integer_of(value, r.optimize) && r.optimize >= 0 && r.optimize <= 6;
        }
        // Every setting but END_COLOR needs an "=", even one inside a colour block or with an
        // unknown key.
        if (!ok || (eq == std::string::npos && key != "END_COLOR")) {
            why = path + " line " + std::to_string(n) + ": bad setting \"" + t + "\"";
            return false;
        }
    }
    // Sizes are kept in inches.
    if (r.millimetres && got_origin) {
        r.origin_x /= 25.4;
        r.origin_y /= 25.4;
    }
    if (r.millimetres && got_size) {
        r.width /= 25.4;
        r.height /= 25.4;
    }
    s = r;
    return true;
}

}  // namespace planx::files
