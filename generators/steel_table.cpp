/*
 * Turns the lines of a section table into list nodes, and a node back into the corner points and
 * fillets of its outline. The two halves share a layout that depends on the kind: whatever slot
 * the reader puts a dimension in, steel_outline_of must take it from there. A change to one needs
 * the same change in the other.
 */
#include "generators/steel_table.h"

#include "core/dfl.h"
#include "platform/fs/fs_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// The order must follow the STEEL_ enum, whose values index this array through steel_kind.
constexpr steel_kind_info kinds[] = {
    {"sbeams", 8, "Standard beam", 2003},
    {"wbeams", 9, "Wide flange beam", 2004},
    {"lbeams", 6, "Angle", 2006},
    {"cbeams", 6, "Channel", 2005},
};

// A field right-aligned in width characters, cut to that width first.
std::string cell(const std::string& field, int width) {
    // Digits are cut, not rounded: "12.125" in five characters shows as "12.12". The node's
    // dimensions come from the uncut field.
    std::string cut = field.substr(0, static_cast<std::size_t>(width));
    if (static_cast<int>(cut.size()) < width) cut.insert(0, static_cast<std::size_t>(width) - cut.size(), ' ');
    return cut;
}

}  // namespace

const steel_kind_info& steel_kind(int kind) { return kinds[kind >= 0 && kind <= 3 ? kind : 0]; }

void steel_row_text(const std::vector<std::string>& fields, int show_depth, std::string& out) {
    auto at = [&](std::size_t n) { return n - 1 < fields.size() ? fields[n - 1] : std::string(); };
    out = cell(show_depth ? at(3) : " ", 5) + " x " + cell(at(4), 5);
    for (std::size_t n = 5; n <= fields.size(); ++n) out += "\t" + cell(at(n), 8);
}

int steel_read_table(const char* path, int kind, nlist** sections) {
    std::ifstream in = planx::fs::open_in(path, true);
    if (!in.is_open()) return 0;
    const int n = steel_kind(kind).fields;
    std::string line, last_depth;
    bool first = true;
    while (dfl_read_line(in, line)) {
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (line.empty() || line[0] == '#' || is_blank_line(line)) continue;
        std::vector<char*> f(static_cast<std::size_t>(n), nullptr);
        split_fields(line, f.data(), n, ',', 1);
        std::vector<std::string> fields;
        // Fields missing from a short line become empty text, which atof reads as 0.
        for (char* p : f) fields.emplace_back(p ? p : "");
        fields_free(f.data(), n);
        auto real = [&](int k) { return std::atof(fields[static_cast<std::size_t>(k - 1)].c_str()); };
        std::string row;
        // Depths are compared as text, so "8" after "8.0" counts as a new depth and is shown.
        steel_row_text(fields, first || fields[2] != last_depth, row);
        first = false;
        last_depth = fields[2];
        const ads_point dims = {real(3), real(4), real(5)};
        resbuf* rb = nullptr;
        double extra = real(6);
        if (kind == STEEL_S_BEAM || kind == STEEL_W_BEAM) {
            rb = ads_newrb(RT3DPOINT);
            rb->resval.rpoint[0] = real(6);
            rb->resval.rpoint[1] = real(7);
            rb->resval.rpoint[2] = real(8);
            // Lines of S beams are split into 8 fields, so field 9 may be read for W beams alone.
            extra = kind == STEEL_W_BEAM ? real(9) : 0.0;
        }
        nlist* node = nlist_new(row.c_str(), fields[0].c_str(), fields[1].c_str(), 0, 0, extra, dims, rb);
        nlist_insert(sections, node, NLIST_LAST);
    }
    return 1;
}

void steel_outline_of(int kind, const nlist* s, const ads_point c, steel_outline& out) {
    out = steel_outline{};
    std::vector<std::pair<double, double>> xy;
    const double* six = s->RB ? s->RB->resval.rpoint : nullptr;
    if (kind == STEEL_S_BEAM || kind == STEEL_W_BEAM) {
        const bool w = kind == STEEL_W_BEAM;
        // W beams draw their depth from field 5, S beams from field 3. The base point is the
        // middle of the bottom edge: with D 8, B 4, Tw 0.25 and Tf 0.5 the outline starts (2, 0),
        // (2, 0.5), (0.125, 0.5), (0.125, 7.5).
        const double D = w ? s->POINT[2] : s->POINT[0];
        const double Tw = w ? (six ? six[0] : 0) : s->POINT[2];
        const double B = six ? (w ? six[1] : six[0]) : 0;
        const double Tf = six ? (w ? six[2] : six[1]) : 0;
        xy = {{B / 2, 0},       {B / 2, Tf},      {Tw / 2, Tf},      {Tw / 2, D - Tf},
              {B / 2, D - Tf},  {B / 2, D},       {-B / 2, D},       {-B / 2, D - Tf},
              {-Tw / 2, D - Tf}, {-Tw / 2, Tf},    {-B / 2, Tf},      {-B / 2, 0}};
        out.fillets = {{2, Tf}, {3, Tf}, {8, Tf}, {9, Tf}};
        // These round the flange tips, whose edge is just Tf long. With Tf 0.5 the radius 0.499
        // leaves 0.001 of that edge, so the line survives for the join.
        if (!w) out.fillets.insert(out.fillets.end(), {{1, Tf - 0.001}, {4, Tf - 0.001}, {7, Tf - 0.001}, {10, Tf - 0.001}});
        out.join = 8;
    } else if (kind == STEEL_CHANNEL) {
        const double D = s->POINT[0], T = s->POINT[2], B = s->REAL;
        xy = {{B, 0}, {B, T}, {T, T}, {T, D - T}, {B, D - T}, {B, D}, {0, D}, {0, 0}};
        out.fillets = {{2, T}, {3, T}, {1, T - 0.001}, {4, T - 0.001}};
        out.join = 5;
    } else {
        // Unlike the channel, an angle takes its width from field 4, not from REAL. The base point
        // is the outer corner of the two legs.
        const double D = s->POINT[0], B = s->POINT[1], T = s->POINT[2];
        xy = {{B, 0}, {B, T}, {T, T}, {T, D}, {0, D}, {0, 0}};
        out.fillets = {{2, T}, {1, T - 0.001}, {3, T - 0.001}};
        out.join = 5;
    }
    for (const auto& [x, y] : xy) out.points.push_back({c[0] + x, c[1] + y, c[2]});
}
