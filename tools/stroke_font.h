// A tiny stroke font for the texts on slides: capitals, digits and a few signs, each a few polylines
// on a grid 4 wide and 6 high.
#pragma once

#include <cctype>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace planx::tools {

// Polylines of "x,y" points separated by blanks; ";" starts a new polyline.
inline std::string_view glyph(char c) {
    // The cast keeps a char above 127 from reaching toupper as a negative value, which toupper
    // does not allow. Small letters share the capitals' strokes. A blank or an unlisted sign gives
    // an empty string, so stroke_text draws nothing for it but still moves on one place.
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A': return "0,0 2,6 4,0;1,3 3,3";
    case 'B': return "0,0 0,6 3,6 4,5 4,4 3,3 0,3;3,3 4,2 4,1 3,0 0,0";
    case 'C': return "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1";
    case 'D': return "0,0 0,6 2,6 4,4 4,2 2,0 0,0";
    case 'E': return "4,6 0,6 0,0 4,0;0,3 3,3";
    case 'F': return "4,6 0,6 0,0;0,3 3,3";
    case 'G': return "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,3 2,3";
    case 'H': return "0,0 0,6;4,0 4,6;0,3 4,3";
    case 'I': return "1,6 3,6;2,6 2,0;1,0 3,0";
    case 'J': return "4,6 4,1 3,0 1,0 0,1";
    case 'K': return "0,0 0,6;4,6 0,2;1,3 4,0";
    case 'L': return "0,6 0,0 4,0";
    case 'M': return "0,0 0,6 2,3 4,6 4,0";
    case 'N': return "0,0 0,6 4,0 4,6";
    case 'O': return "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0";
    case 'P': return "0,0 0,6 3,6 4,5 4,4 3,3 0,3";
    case 'Q': return "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0;2,2 4,0";
    case 'R': return "0,0 0,6 3,6 4,5 4,4 3,3 0,3;2,3 4,0";
    case 'S': return "4,5 3,6 1,6 0,5 0,4 1,3 3,3 4,2 4,1 3,0 1,0 0,1";
    case 'T': return "0,6 4,6;2,6 2,0";
    case 'U': return "0,6 0,1 1,0 3,0 4,1 4,6";
    case 'V': return "0,6 2,0 4,6";
    case 'W': return "0,6 1,0 2,3 3,0 4,6";
    case 'X': return "0,0 4,6;0,6 4,0";
    case 'Y': return "0,6 2,3 4,6;2,3 2,0";
    case 'Z': return "0,6 4,6 0,0 4,0";
    case '0': return "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0;0,1 4,5";
    case '1': return "1,5 2,6 2,0;1,0 3,0";
    case '2': return "0,5 1,6 3,6 4,5 4,4 0,0 4,0";
    case '3': return "0,5 1,6 3,6 4,5 4,4 3,3 1,3;3,3 4,2 4,1 3,0 1,0 0,1";
    case '4': return "3,0 3,6 0,2 4,2";
    case '5': return "4,6 0,6 0,3 3,3 4,2 4,1 3,0 0,0";
    case '6': return "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,2 3,3 0,3";
    case '7': return "0,6 4,6 1,0";
    case '8': return "1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3 1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3";
    case '9': return "0,1 1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,4 1,3 4,3";
    case '_': return "0,0 4,0";
    case '?': return "0,5 1,6 3,6 4,5 4,4 2,3 2,2;2,0.6 2,0";
    // The dot is a short upright, because stroke_text needs two points to make a stroke and a lone
    // point would leave no mark.
    case '.': return "2,0 2,0.6";
    // The tail runs below the baseline, so a text with a comma reaches 0.8 * h / 6 under its y.
    case ',': return "2,0.6 1.4,-0.8";
    case '-': return "0.5,3 3.5,3";
    case '+': return "0.5,3 3.5,3;2,1.5 2,4.5";
    case '=': return "0.5,2 3.5,2;0.5,4 3.5,4";
    case '*': return "0.5,2 3.5,4;0.5,4 3.5,2;2,1.5 2,4.5";
    case '/': return "0,0 4,6";
    case ':': return "2,1 2,1.6;2,4 2,4.6";
    case '\'': return "2,6 2,4.5";
    case '"': return "1.3,6 1.3,4.5;2.7,6 2.7,4.5";
    case '(': return "3,6 1.5,4.5 1.5,1.5 3,0";
    case ')': return "1,6 2.5,4.5 2.5,1.5 1,0";
    case '#': return "1,0 1.5,6;2.5,0 3,6;0,2 4,2;0,4 4,4";
    default: return "";
    }
}

// Calls line(x1, y1, x2, y2) for every stroke of the text, its letters h high from (x, y).
inline void stroke_text(std::string_view text, double x, double y, double h,
                        const std::function<void(double, double, double, double)>& line) {
    // Scales the grid, 6 units high, to the wanted height: with h = 3 a unit is 0.5 and a capital
    // is 2 wide.
    const double k = h / 6;
    for (char c : text) {
        std::istringstream strokes{std::string(glyph(c))};
        std::string poly;
        while (std::getline(strokes, poly, ';')) {
            std::istringstream pts(poly);
            std::string p;
            // Set anew for each polyline, so the pen lifts at a ";". For 'T', "0,6 4,6;2,6 2,0"
            // gives a bar and a stem and no stroke from 4,6 to 2,6.
            bool first = true;
            double px = 0, py = 0;
            while (pts >> p) {
                // Blanks split the points, so a pair in the table must have none around its comma,
                // and both halves must be numbers, since stod throws on anything else.
                double gx = std::stod(p.substr(0, p.find(','))), gy = std::stod(p.substr(p.find(',') + 1));
                if (!first) line(x + px * k, y + py * k, x + gx * k, y + gy * k);
                px = gx;
                py = gy;
                first = false;
            }
        }
        // A letter is 4 units wide and takes 6, which leaves a gap of 2. The step therefore equals
        // h, and stroke_width takes off the gap after the last letter: two letters at h = 3 are 6
        // - 1 = 5 wide.
        x += 6 * k;
    }
}

// The width stroke_text gives the text.
inline double stroke_width(std::string_view text, double h) { return text.size() * h - 2 * h / 6; }

}  // namespace planx::tools
