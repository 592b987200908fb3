// sld_picture: a slide (SLD) or each slide of a slide library (SLB) drawn as an SVG or PNG
// picture, so that slides can be looked at. Prints one line per picture: the slide's name, its
// vector and fill counts and the box its vectors cover (in screen dots).
//
//   sld_picture FILE.sld OUT.svg|OUT.png
//   sld_picture FILE.slb OUT_DIR [png]   (OUT_DIR/NAME.svg or .png per slide, in library order)
#include "host/files/sld_library.h"
#include "host/files/sld_slide.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace sld = planx::host::sld;

namespace {

// The colours 1 to 7 as the host shows them; others grey. The picture's ground is black.
std::string colour_of(int c) {
    // Slot 0 is filled as well, white like 7, so the colour number is the index without a shift.
    // Keep the form of # and six hex digits, because png_picture parses what follows the #.
    static const char* const basic[] = {"#ffffff", "#ff0000", "#ffff00", "#00ff00", "#00ffff", "#0000ff", "#ff00ff",
                                        "#ffffff"};
    // The range is tested before the lookup, so a negative number or 8 and above gives grey and
    // never reads past the table.
    return c >= 0 && c <= 7 ? basic[c] : "#c0c0c0";
}

// Starts inside out, so the first dot added sets all four sides. While no dot has been added x1
// stays -1, which picture takes as the sign of an empty box.
struct box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    void add(const sld::Dot& d) {
        x0 = std::min(x0, d.x), y0 = std::min(y0, d.y), x1 = std::max(x1, d.x), y1 = std::max(y1, d.y);
    }
};

// Also gathers the counts and the box for the printed line, which is why picture calls it even
// when a PNG is wanted. The counts are reset here but the box is not, so pass a fresh one.
std::string svg_of(const sld::Slide& s, int& vectors, int& fills, box& b) {
    std::ostringstream out;
    // high_x and high_y are the highest dot numbers, counted from 0, so a high_x of 299 makes a
    // picture 300 wide.
    const int w = s.high_x + 1, h = s.high_y + 1;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
        << " " << h << "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#000000\"/>\n";
    vectors = fills = 0;
    // Slide dots count up from the bottom; the picture's y counts down.
    auto y = [&](int v) { return s.high_y - v; };
    for (const sld::Item& it : s.items) {
        if (it.points.empty()) continue;
        for (const auto& p : it.points) b.add(p);
        // A vector with a single point still widens the box above, but is neither counted nor
        // drawn.
        if (it.kind == sld::Item::Vector && it.points.size() >= 2) {
            ++vectors;
            out << "<line x1=\"" << it.points[0].x << "\" y1=\"" << y(it.points[0].y) << "\" x2=\"" << it.points[1].x
                << "\" y2=\"" << y(it.points[1].y) << "\" stroke=\"" << colour_of(it.color) << "\"/>\n";
        } else if (it.kind == sld::Item::Fill) {
            ++fills;
            out << "<polygon points=\"";
            for (const auto& p : it.points) out << p.x << "," << y(p.y) << " ";
            out << "\" fill=\"" << colour_of(it.color) << "\"/>\n";
        }
    }
    out << "</svg>\n";
    return out.str();
}

// --- PNG: the vectors and fill outlines drawn into an RGB raster, stored without compression.

struct raster {
    int w, h;
    std::vector<unsigned char> rgb;
    // The cast comes first so that the whole product is worked out in size_t and not in int. Zero
    // bytes make the ground black.
    raster(int w_, int h_) : w(w_), h(h_), rgb(static_cast<std::size_t>(w_) * h_ * 3, 0) {}
    void dot(int x, int y, unsigned r, unsigned g, unsigned b) {
        // Clips each dot, so lines may run outside the raster; without this an x past the right
        // edge would land in the next row.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const std::size_t at = (static_cast<std::size_t>(y) * w + x) * 3;
        rgb[at] = static_cast<unsigned char>(r), rgb[at + 1] = static_cast<unsigned char>(g);
        rgb[at + 2] = static_cast<unsigned char>(b);
    }
    // Bresenham's line with both ends drawn, for all directions; colour is packed as 0xRRGGBB.
    void line(int x0, int y0, int x1, int y1, unsigned colour) {
        const unsigned r = colour >> 16 & 255, g = colour >> 8 & 255, b = colour & 255;
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        for (int err = dx + dy;;) {
            dot(x0, y0, r, g, b);
            if (x0 == x1 && y0 == y1) break;
            // Taken once, so both tests see the same error and a step can be diagonal. From (0,0)
            // to (2,1) err starts at 1 and the dots are (0,0), (1,1) and (2,1).
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
};

// Returns the running value without the final inversion, which chunk applies.
uint32_t crc32(const unsigned char* p, std::size_t n, uint32_t c = 0xffffffffu) {
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return c;
}

// Highest byte first, as PNG numbers and the Adler-32 need it.
void put32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>(v >> s & 255);
}

// The length counts the data alone, while the checksum covers the four type letters too.
void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()) ^ 0xffffffffu);
}

std::string png_of(const raster& r) {
    std::string raw;
    for (int y = 0; y < r.h; ++y) {
        raw += '\0';  // no filter
        raw.append(reinterpret_cast<const char*>(&r.rgb[static_cast<std::size_t>(y) * r.w * 3]),
                   static_cast<std::size_t>(r.w) * 3);
    }
    // zlib stream of stored blocks, with its Adler-32.
    std::string z = "\x78\x01";
    // A stored block holds at most 65535 bytes, as its length has 16 bits: 100000 bytes become
    // blocks of 65535 and 34465. The test for empty lets one empty last block through.
    for (std::size_t at = 0; at < raw.size() || raw.empty();) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        // Length and then its complement, both low byte first, unlike the numbers put32 writes.
        z += static_cast<char>(n & 255), z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 255), z += static_cast<char>((~n >> 8) & 255);
        z.append(raw, at, n);
        at += n;
        if (last) break;
    }
    // Summed over the raw rows, filter bytes included, not over the block headers.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    put32(z, b << 16 | a);
    std::string out = "\x89PNG\r\n\x1a\n", ihdr;
    put32(ihdr, static_cast<uint32_t>(r.w));
    put32(ihdr, static_cast<uint32_t>(r.h));
    // The explicit length is needed because the zero bytes would end a plain literal. The bytes
    // mean 8 bits a channel, RGB, and the standard compression and filter methods without
    // interlacing.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", "");
    return out;
}

// Fills appear here as outlines only, whereas svg_of paints them solid.
std::string png_picture(const sld::Slide& s) {
    raster r(s.high_x + 1, s.high_y + 1);
    for (const sld::Item& it : s.items) {
        const unsigned colour = static_cast<unsigned>(std::stoul(colour_of(it.color).substr(1), nullptr, 16));
        const std::size_t n = it.points.size();
        // A fill of more than two points gets one extra turn, in which the % n leads back to the
        // first point: four points give four lines. A vector stops after its first segment.
        for (std::size_t i = 0; i + 1 < n || (it.kind == sld::Item::Fill && i < n && n > 2); ++i) {
            const sld::Dot& a = it.points[i];
            const sld::Dot& b = it.points[(i + 1) % n];
            r.line(a.x, s.high_y - a.y, b.x, s.high_y - b.y, colour);
            if (it.kind == sld::Item::Vector) break;
        }
    }
    return png_of(r);
}

bool write(const std::filesystem::path& path, const std::string& text) {
    // Binary, so that line end bytes inside a PNG are not translated.
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

bool picture(const std::string& name, const std::string& bytes, const std::filesystem::path& out) {
    sld::Slide s;
    std::string why;
    if (!sld::sld_read(bytes, s, why)) {
        std::cerr << name << ": " << why << "\n";
        return false;
    }
    int vectors = 0, fills = 0;
    box b;
    std::string svg = svg_of(s, vectors, fills, b);
    // The extension .png alone selects the raster; any other name gets the SVG text.
    if (!write(out, out.extension() == ".png" ? png_picture(s) : svg)) {
        std::cerr << out.string() << ": cannot be written\n";
        return false;
    }
    std::cout << name << " vectors " << vectors << " fills " << fills;
    if (b.x1 >= 0) std::cout << " box " << b.x0 << "," << b.y0 << " " << b.x1 << "," << b.y1;
    std::cout << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "png")) {
        std::cerr << "usage: sld_picture FILE.sld OUT.svg|OUT.png | FILE.slb OUT_DIR [png]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::ostringstream all;
    all << in.rdbuf();
    const std::string bytes = all.str();
    std::vector<sld::LibEntry> dir;
    std::string why;
    // The content decides, not the file name: bytes that do not read as a library are tried as a
    // single slide, and the message printed is then the slide reader's.
    if (!sld::slb_directory(bytes, dir, why)) return picture(argv[1], bytes, argv[2]) ? 0 : 1;
    const std::filesystem::path out_dir = argv[2];
    std::error_code ec;
    // With ec no exception is thrown; if the folder cannot be made, the pictures fail one by one
    // when written.
    std::filesystem::create_directories(out_dir, ec);
    int failed = 0;
    for (const sld::LibEntry& e : dir) {
        // Testing the offset first keeps the subtraction from wrapping. In 100 bytes, an entry at
        // 90 of size 20 is refused since only 10 remain.
        if (e.offset > bytes.size() || e.size > bytes.size() - e.offset) {
            std::cerr << e.name << ": lies outside the library\n";
            ++failed;
            continue;
        }
        const char* ext = argc == 4 ? ".png" : ".svg";
        // A failed slide is counted and the rest are still drawn; the exit code is 1 if there was
        // at least one.
        if (!picture(e.name, bytes.substr(e.offset, e.size), out_dir / (e.name + ext))) ++failed;
    }
    return failed ? 1 : 0;
}
