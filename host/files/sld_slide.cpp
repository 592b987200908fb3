/*
 * Converts between a slide held as a list of vectors and fills and its binary form of a header
 * followed by 16-bit records, and builds a slide from drawing-space vectors. The high byte of a
 * record's first word tells its kind, with 0 to 0x7F meaning that the word is itself a vector's
 * first x. The writer uses only full vectors, fills, colours and the end record, while the reader
 * also takes two short vector forms, whose bytes are offsets from a running last point. The file
 * functions wrap these in binary streams.
 */
#include "host/files/sld_slide.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace planx::host::sld {

namespace {

constexpr std::string_view kIdent("AutoCAD Slide\r\n\x1a\0", 17);
// Identification, type, level, the two highest dots, the ratio, the fill word and the test number:
// 17 + 1 + 1 + 4 + 4 + 2 + 2 = 31.
constexpr size_t kHeaderSize = 31;
constexpr int kType = 56;
constexpr int kLevel = 2;
constexpr uint16_t kTestNumber = 0x1234;

void put16(std::string& out, int v) {
    auto u = static_cast<uint16_t>(v);
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
}

// Keeping dots within 0 to 32767 holds the high byte of a vector's first word at 0x7F or below, so
// no coordinate reads as a record code.
int clamp_dot(int v) { return std::clamp(v, 0, kMaxDot); }

// Reads words and signed bytes one after another; a read that would pass the end returns false and
// leaves pos where it was. big must be set before the first word is read.
class Reader {
public:
    Reader(std::string_view b) : b_(b) {}
    bool big = false;
    size_t pos = 0;
    bool word(uint16_t& w) {
        if (pos + 2 > b_.size()) return false;
        auto lo = static_cast<uint8_t>(b_[pos]), hi = static_cast<uint8_t>(b_[pos + 1]);
        w = big ? static_cast<uint16_t>(lo << 8 | hi) : static_cast<uint16_t>(hi << 8 | lo);
        pos += 2;
        return true;
    }
    bool sword(int& v) {
        uint16_t w;
        if (!word(w)) return false;
        v = static_cast<int16_t>(w);
        return true;
    }
    bool sbyte(int& v) {
        if (pos >= b_.size()) return false;
        v = static_cast<int8_t>(static_cast<uint8_t>(b_[pos++]));
        return true;
    }

private:
    std::string_view b_;
};

}  // namespace

std::string sld_write(const Slide& s) {
    std::string out(kIdent);
    out += static_cast<char>(kType);
    out += static_cast<char>(kLevel);
    put16(out, clamp_dot(s.high_x));
    put16(out, clamp_dot(s.high_y));
    auto ratio = static_cast<uint32_t>(std::clamp(std::lround(s.aspect * 1e7), 0L, 0x7FFFFFFFL));
    for (int i = 0; i < 4; ++i) out += static_cast<char>((ratio >> (8 * i)) & 0xFF);
    put16(out, s.hardware_fill);
    put16(out, kTestNumber);
    int color = -1;
    for (const Item& it : s.items) {
        if (it.points.empty()) continue;
        if (it.color != color) {
            color = std::clamp(it.color, 0, 255);
            put16(out, 0xFF00 | color);
        }
        if (it.kind == Item::Vector) {
            const Dot& a = it.points.front();
            const Dot& b = it.points.size() > 1 ? it.points[1] : a;
            put16(out, clamp_dot(a.x));
            put16(out, clamp_dot(a.y));
            put16(out, clamp_dot(b.x));
            put16(out, clamp_dot(b.y));
        } else {
            auto n = std::min<size_t>(it.points.size(), kMaxFillVertices);
            // A negative y opens and closes a fill; vertex y values are clamped to 0 or more and
            // so cannot be taken for either mark.
            put16(out, 0xFD00);
            put16(out, static_cast<int>(n));
            put16(out, -1);
            for (size_t i = 0; i < n; ++i) {
                put16(out, 0xFD00);
                put16(out, clamp_dot(it.points[i].x));
                put16(out, clamp_dot(it.points[i].y));
            }
            put16(out, 0xFD00);
            put16(out, 0);
            put16(out, -1);
        }
    }
    put16(out, 0xFC00);
    return out;
}

bool sld_read(std::string_view b, Slide& out, std::string& why) {
    out = Slide{};
    if (b.size() < kHeaderSize || b.substr(0, kIdent.size()) != kIdent) {
        why = "not a slide file";
        return false;
    }
    if (static_cast<uint8_t>(b[17]) != kType || static_cast<uint8_t>(b[18]) != kLevel) {
        why = "unsupported slide level";
        return false;
    }
    Reader r(b);
    auto test_lo = static_cast<uint8_t>(b[29]), test_hi = static_cast<uint8_t>(b[30]);
    if (test_lo == 0x34 && test_hi == 0x12) {
        r.big = false;
    } else if (test_lo == 0x12 && test_hi == 0x34) {
        r.big = true;
    } else {
        why = "bad byte-order test number";
        return false;
    }
    r.pos = 19;
    uint16_t hx = 0, hy = 0, fill = 0;
    r.word(hx);
    r.word(hy);
    uint32_t ratio = 0;
    // The ratio is put together low byte first whatever the word order: 55 73 CB 00 gives
    // 13333333, an aspect of 1.3333333.
    for (int i = 0; i < 4; ++i) ratio |= static_cast<uint32_t>(static_cast<uint8_t>(b[23 + i])) << (8 * i);
    r.pos = 27;
    r.word(fill);
    r.pos = kHeaderSize;
    out.high_x = hx;
    out.high_y = hy;
    out.aspect = ratio / 1e7;
    out.hardware_fill = fill;

    int color = 7;
    Dot last{0, 0};
    bool in_fill = false;
    Item fill_item{Item::Fill, 0, {}};
    auto truncated = [&] {
        why = "slide data ends before its end record";
        return false;
    };
    for (;;) {
        uint16_t w;
        if (!r.word(w)) return truncated();
        int hi = w >> 8;
        int lo = w & 0xFF;
        if (in_fill && hi != 0xFD) {
            why = "solid fill not closed";
            return false;
        }
        if (hi <= 0x7F) {
            int y1, x2, y2;
            if (!r.sword(y1) || !r.sword(x2) || !r.sword(y2)) return truncated();
            // The running point becomes the vector's first end, not its second.
            last = {static_cast<int>(w), y1};
            out.items.push_back({Item::Vector, color, {last, {x2, y2}}});
        } else if (hi == 0xFB) {
            int dy1, dx2, dy2;
            if (!r.sbyte(dy1) || !r.sbyte(dx2) || !r.sbyte(dy2)) return truncated();
            int dx1 = static_cast<int8_t>(static_cast<uint8_t>(lo));
            // Both ends are offsets from the old running point, so last changes only after both
            // are worked out. From (100,50), offsets 5,-2 and 10,0 give (105,48) to (110,50), and
            // last becomes (105,48).
            Dot from{last.x + dx1, last.y + dy1};
            Dot to{last.x + dx2, last.y + dy2};
            last = from;
            out.items.push_back({Item::Vector, color, {from, to}});
        } else if (hi == 0xFC) {
            // Bytes after the end record are ignored.
            return true;
        } else if (hi == 0xFD) {
            int x, y;
            if (!r.sword(x) || !r.sword(y)) return truncated();
            if (y < 0) {
                if (in_fill) {
                    out.items.push_back(std::move(fill_item));
                    in_fill = false;
                } else {
                    in_fill = true;
                    fill_item = {Item::Fill, color, {}};
                }
            } else {
                if (!in_fill) {
                    why = "solid-fill vertex outside a fill";
                    return false;
                }
                if (fill_item.points.size() >= kMaxFillVertices) {
                    why = "solid fill with too many vertices";
                    return false;
                }
                fill_item.points.push_back({x, y});
            }
        } else if (hi == 0xFE) {
            int dy;
            if (!r.sbyte(dy)) return truncated();
            int dx = static_cast<int8_t>(static_cast<uint8_t>(lo));
            // One end is the running point itself and the new end becomes the next one, so such
            // records chain: from (105,48), offsets 3,4 draw to (108,52).
            Dot to{last.x + dx, last.y + dy};
            out.items.push_back({Item::Vector, color, {last, to}});
            last = to;
        } else if (hi == 0xFF) {
            color = lo;
        } else {
            why = "unknown slide record";
            return false;
        }
    }
}

bool sld_read_file(const std::string& path, Slide& out, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open \"" + path + "\"";
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return sld_read(bytes, out, why);
}

bool sld_write_file(const std::string& path, const Slide& s, std::string& why) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string bytes = sld_write(s);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !(out.flush())) {
        why = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

namespace {

// Liang-Barsky: cuts the segment to the rectangle; false when nothing of it is inside.
bool clip(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin, double xmax, double ymax) {
    double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        // t is where the line crosses this edge: a negative p means it enters there, a positive
        // one that it leaves. For x from -5 to 15 in 0 to 10, t0 = -5 / -20 = 0.25 and t1 = 15 /
        // 20 = 0.75, which cuts it to 0 to 10.
        double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

}  // namespace

Slide sld_from_vectors(const std::vector<ViewVector>& vectors, double xmin, double ymin, double xmax, double ymax,
                       int high_x, int high_y) {
    Slide s;
    s.high_x = std::clamp(high_x, 1, kMaxDot);
    s.high_y = std::clamp(high_y, 1, kMaxDot);
    s.aspect = static_cast<double>(s.high_x) / s.high_y;
    double vw = xmax - xmin, vh = ymax - ymin;
    // Written as negated tests so that a NaN size is caught as well; the slide then has its screen
    // size but no items.
    if (!(vw > 0) || !(vh > 0) || !std::isfinite(vw) || !std::isfinite(vh)) return s;
    // The smaller scale fits both ways. A 200 by 100 view on 1023 by 767 dots gets min(5.115,
    // 7.67) = 5.115 and fills 511.5 dots of height, so oy = 127.75.
    double scale = std::min(s.high_x / vw, s.high_y / vh);
    double ox = (s.high_x - vw * scale) / 2, oy = (s.high_y - vh * scale) / 2;
    auto dot = [&](double x, double y) {
        return Dot{clamp_dot(static_cast<int>(std::lround(ox + (x - xmin) * scale))),
                   clamp_dot(static_cast<int>(std::lround(oy + (y - ymin) * scale)))};
    };
    for (ViewVector v : vectors) {
        if (!std::isfinite(v.x1) || !std::isfinite(v.y1) || !std::isfinite(v.x2) || !std::isfinite(v.y2)) continue;
        // Clipping works on the loop's own copy and comes before dot, so the mapped values stay
        // within the screen and fit an int.
        if (!clip(v.x1, v.y1, v.x2, v.y2, xmin, ymin, xmax, ymax)) continue;
        s.items.push_back({Item::Vector, v.color, {dot(v.x1, v.y1), dot(v.x2, v.y2)}});
    }
    return s;
}

}  // namespace planx::host::sld
