/*
 * Turns strokes already in plot units into HPGL or ASCII plot text and writes that text to a file.
 * The text is built in memory first, with coordinates rounded to whole units, and a failed write
 * removes the file.
 */
#include "host/files/plt_file.h"

#include "platform/fs/fs_file.h"

#include <cmath>
#include <cstdint>

namespace planx::files {

namespace {

std::int64_t unit(double v) { return static_cast<std::int64_t>(std::llround(v)); }

std::string xy(std::int64_t x, std::int64_t y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

double plt_units_per_inch(PlotFormat f) { return f == PlotFormat::Hpgl ? 1016.0 : 1000.0; }

std::string plt_file_text(PlotFormat f, const std::vector<PlotStroke>& strokes) {
    const bool hpgl = f == PlotFormat::Hpgl;
    std::string out = hpgl ? "IN;\n" : "1,2\n";
    int pen = 0;
    bool down = false;
    std::int64_t at_x = 0, at_y = 0;
    for (const PlotStroke& s : strokes) {
        // Rounding comes before the comparison with the last end point, so strokes that meet
        // within the same whole unit stay joined.
        std::int64_t x1 = unit(s.x1), y1 = unit(s.y1), x2 = unit(s.x2), y2 = unit(s.y2);
        if (s.pen != pen) {
            pen = s.pen;
            out += hpgl ? "SP" + std::to_string(pen) + ";\n" : "5," + std::to_string(pen) + "\n";
            // A new pen forces a fresh pen-up move even where the stroke starts at the last end
            // point.
            down = false;
        }
        if (!down || x1 != at_x || y1 != at_y) {
            out += hpgl ? "PU;PA" + xy(x1, y1) + ";PD;" : "3," + xy(x1, y1) + "\n";
            down = true;
        }
        out += hpgl ? "PA" + xy(x2, y2) + ";\n" : "4," + xy(x2, y2) + "\n";
        at_x = x2;
        at_y = y2;
    }
    out += hpgl ? "PU;PG;\n" : "2\n";
    return out;
}

bool plt_write_file(const std::string& path, PlotFormat f, const std::vector<PlotStroke>& strokes, std::string& why) {
    std::string text = plt_file_text(f, strokes);
    bool ok = false;
    {
        // The inner scope closes the stream before remove_file runs on the path.
        std::ofstream out = fs::open_out(path, true);
        ok = out.is_open() && out.write(text.data(), static_cast<std::streamsize>(text.size())) && out.flush();
    }
    if (!ok) {
        why = "cannot write \"" + path + "\"";
        fs::remove_file(path);
    }
    return ok;
}

}  // namespace planx::files
