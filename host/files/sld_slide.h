// The host's slide: a saved screen image of vectors and solid fills in screen dots. The binary form is a
// 31-byte header (identification, type 56, level 2, the highest x and y dot, the aspect ratio times ten
// million, the hardware-fill flag, the byte-order test number 0x1234) and then 16-bit records: a vector
// (four coordinates), an offset vector, a common-endpoint vector, a solid-fill vertex, a colour, and the
// end record. The writer writes little-endian words; the reader takes either order by the test number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace planx::host::sld {

struct Dot {
    int x;
    int y;
    bool operator==(const Dot&) const = default;
};

// A vector (two points) or a solid fill (its outline, at most kMaxFillVertices points), in one colour.
struct Item {
    enum Kind { Vector, Fill } kind;
    int color;
    std::vector<Dot> points;
    bool operator==(const Item&) const = default;
};

struct Slide {
    int high_x = 0;          // the screen's highest dot in x and y; coordinates run 0..high
    int high_y = 0;
    double aspect = 1.0;     // the screen's width over its height
    int hardware_fill = 0;
    std::vector<Item> items;
};

inline constexpr int kMaxFillVertices = 10;
inline constexpr int kMaxDot = 32767;

// The bytes of a slide file. Dots outside 0..kMaxDot are clamped; fills beyond kMaxFillVertices are cut.
std::string sld_write(const Slide& s);

// Reads the bytes of a slide file; false with the reason in why when they are not one.
bool sld_read(std::string_view bytes, Slide& out, std::string& why);

// Whole files. False with the reason when the file cannot be read, written or is no slide.
bool sld_read_file(const std::string& path, Slide& out, std::string& why);
bool sld_write_file(const std::string& path, const Slide& s, std::string& why);

// For the command that saves a view as a slide: a drawing-space vector in a colour number.
struct ViewVector {
    double x1, y1, x2, y2;
    int color;
};

// The slide of a view: vectors clipped to the view rectangle (xmin, ymin)-(xmax, ymax), mapped onto a
// screen of high_x by high_y dots with the view centred and its proportions kept.
Slide sld_from_vectors(const std::vector<ViewVector>& vectors, double xmin, double ymin, double xmax, double ymax,
                       int high_x = 1023, int high_y = 767);

}  // namespace planx::host::sld
