// Plot files as the host's two file-output plotters write them: HPGL (1/1016 inch) and the ASCII
// file format at level 2 (1/1000 inch): pen moves and draws of straight strokes.
#pragma once

#include "host/files/plt_config.h"

#include <string>
#include <vector>

namespace planx::files {

// One stroke in plot units, with the pen it is drawn with.
struct PlotStroke {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int pen = 1;
};

// Plot units per inch of a format.
double plt_units_per_inch(PlotFormat f);

// The file's text: strokes in order, each one that does not go on from where the last ended
// (with the same pen) starting with a pen-up move; coordinates are whole plot units.
std::string plt_file_text(PlotFormat f, const std::vector<PlotStroke>& strokes);

// Writes the file whole (nothing is left of it when it cannot be written); false with the reason.
bool plt_write_file(const std::string& path, PlotFormat f, const std::vector<PlotStroke>& strokes, std::string& why);

}  // namespace planx::files
