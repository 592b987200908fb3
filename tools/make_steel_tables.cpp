// Makes the section tables of the steel tool from the shape catalogues that ship beside them, so
// that both list the same sections with the same figures:
//   make_steel_tables <catalogue folder> <output folder>
// reads zqSBeams.txt, zqWBeams.txt, zqAngles.txt and zqChannel.txt and writes sbeams.txt,
// wbeams.txt, lbeams.txt and cbeams.txt, one section a line in the catalogue's order (inches):
//   S beam:  block, text, depth, weight, web thickness, flange width, flange thickness, listed
//   W beam:  block, text, nominal depth, weight, depth, web thickness, flange width,
//            flange thickness, listed
//   angle:   block, text, long leg, short leg, thickness, listed
//   channel: block, text, depth, weight, thickness, flange width
// A beam's listed value is its flange thickness to the nearest sixteenth of an inch, as detailers
// give it; an angle's is its weight per foot. A channel is drawn with one thickness for web and
// flanges: its average flange thickness.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace stdfs = std::filesystem;

namespace {

using Fields = std::vector<std::string>;

std::vector<Fields> read_catalogue(const stdfs::path& file, std::size_t count, bool& ok) {
    std::ifstream in(file);
    std::vector<Fields> rows;
    if (!in) {
        std::fprintf(stderr, "make_steel_tables: cannot read %s\n", file.string().c_str());
        ok = false;
        return rows;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Fields f;
        std::stringstream s(line);
        std::string field;
        while (std::getline(s, field, ',')) f.push_back(field);
        if (f.size() == count) rows.push_back(f);
    }
    return rows;
}

std::string g15(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// A block name holds no point: 31.8 becomes 31_8.
std::string name_part(std::string s) {
    for (char& c : s)
        if (c == '.') c = '_';
    return s;
}

double number(const std::string& s) { return std::atof(s.c_str()); }

// A dimension with the decimals the shape tables give it.
std::string fixed(const std::string& s, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, number(s));
    return buf;
}

std::string sixteenths(const std::string& s) { return fixed(g15(std::round(number(s) * 16) / 16), 4); }

// An angle's thickness as a fraction of an inch in its name: 0.375 gives 3_8, 1 gives 1.
std::string fraction(const std::string& s) {
    long n = std::lround(number(s) * 16), d = 16;
    long whole = n / d;
    n %= d;
    if (n == 0) return std::to_string(whole);
    long g = std::gcd(n, d);
    std::string f = std::to_string(n / g) + "_" + std::to_string(d / g);
    return whole > 0 ? std::to_string(whole) + "_" + f : f;
}

struct Table {
    const char* catalogue;
    std::size_t catalogue_fields;
    const char* file;
    const char* heading;
    Fields (*row)(const Fields&);
};

Fields s_beam(const Fields& c) {
    // The depth is also the designation's first number: as the catalogue gives it, whole where
    // the section is as deep as its nominal depth.
    return {"S" + c[0] + "X" + name_part(c[1]),
            "x",
            c[3],
            c[1],
            fixed(c[4], 3),
            fixed(c[5], 3),
            fixed(c[6], 3),
            sixteenths(c[6])};
}
Fields w_beam(const Fields& c) {
    return {"W" + c[0] + "X" + name_part(c[1]),
            "x",
            c[0],
            c[1],
            fixed(c[3], 2),
            fixed(c[4], 3),
            fixed(c[5], 3),
            fixed(c[6], 3),
            sixteenths(c[6])};
}
Fields angle(const Fields& c) {
    return {"L" + name_part(c[0]) + "X" + name_part(c[1]) + "X" + fraction(c[2]),
            "x",
            c[0],
            c[1],
            fixed(c[2], 3),
            fixed(c[4], 1)};
}
Fields channel(const Fields& c) {
    return {"C" + c[0] + "X" + name_part(c[1]), "x", c[0], c[1], fixed(c[5], 3), fixed(c[4], 3)};
}

const Table tables[] = {
    {"zqSBeams.txt", 26, "sbeams.txt",
     "# S beams (inches): block, text, depth, weight per foot, web thickness, flange width, flange thickness,\n"
     "# flange thickness to the nearest 1/16",
     s_beam},
    {"zqWBeams.txt", 24, "wbeams.txt",
     "# W beams (inches): block, text, nominal depth, weight per foot, depth, web thickness, flange width,\n"
     "# flange thickness, flange thickness to the nearest 1/16",
     w_beam},
    {"zqAngles.txt", 16, "lbeams.txt",
     "# Angles (inches): block, text, long leg, short leg, thickness, weight per foot", angle},
    {"zqChannel.txt", 19, "cbeams.txt",
     "# Channels (inches): block, text, depth, weight per foot, thickness of web and flanges (the average\n"
     "# flange thickness), flange width",
     channel},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_steel_tables <catalogue folder> <output folder>\n", stderr);
        return 2;
    }
    const stdfs::path from = argv[1], to = argv[2];
    stdfs::create_directories(to);
    for (const Table& t : tables) {
        bool ok = true;
        std::vector<Fields> rows = read_catalogue(from / t.catalogue, t.catalogue_fields, ok);
        if (!ok) return 1;
        std::ofstream out(to / t.file, std::ios::binary);
        out << t.heading << "\n";
        for (const Fields& c : rows) {
            Fields f = t.row(c);
            for (std::size_t i = 0; i < f.size(); ++i) out << (i ? "," : "") << f[i];
            out << "\n";
        }
        if (!out) {
            std::fprintf(stderr, "make_steel_tables: cannot write %s\n", (to / t.file).string().c_str());
            return 1;
        }
    }
    return 0;
}
