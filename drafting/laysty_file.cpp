/*
 * Turns layers into comma-separated style lines and reads them back, or reads the "!" lines of a
 * listing, into one nlist. Both formats pass through add_layer, which drops nameless and repeated
 * layers. Fields that are missing or unreadable become keep values, so a short line still restores
 * what it does state.
 */
#include "drafting/laysty_file.h"

#include "core/dfl.h"

#include <cstdlib>
#include <cstring>

namespace {

// A state field: "1" sets, "0" clears, anything else keeps.
double state_of(const char* field) {
    if (std::strcmp(field, "1") == 0) return 1.0;
    if (std::strcmp(field, "0") == 0) return 0.0;
    return -1.0;
}

// An empty field, trailing characters or a number beyond 16 bits gives -1, keep: "7" gives 7, "7x"
// gives -1.
int colour_of(const char* field) {
    if (!*field) return -1;
    char* end = nullptr;
    const long v = std::strtol(field, &end, 10);
    if (*end || v < -32768 || v > 32767) return -1;
    // Out-of-range numbers reach the layer as they are, and the layer's own check replaces them.
    return static_cast<int>(v);
}

void add_layer(nlist** out, const char* name, int colour, const char* ltype, const char* material, double frozen,
               double off, double locked) {
    if (!*name || nlist_find_str(*out, name, 1)) return;
    const ads_point states = {frozen, off, locked};
    // An empty linetype is stored as null, the mark for keep.
    nlist* n = nlist_new(name, *ltype ? ltype : nullptr, material, 1, colour, 0.0, states, nullptr);
    nlist_insert(out, n, NLIST_LAST);
}

}  // namespace

std::string laysty_line(const char* name, int colour, const char* ltype, const char* material, int frozen, int off,
                        int locked) {
    return std::string(name ? name : "") + "," + std::to_string(colour) + "," + (ltype ? ltype : "") + "," +
           (material ? material : "") + "," + std::to_string(frozen) + "," + std::to_string(off) + "," +
           std::to_string(locked) + "\n";
}

void laysty_read(std::istream& in, bool listing, nlist** out) {
    std::string line;
    while (std::getline(in, line)) {
        // Files with CRLF line ends would otherwise leave the return in the last field, and "1\r"
        // would read as keep.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (listing) {
            if (line.empty() || line[0] != '!') continue;
            dfl_fields<4> f;
            // Dropping the leading "!" makes the name field 1: "!WALL!3!DASHED" gives WALL, 3 and
            // DASHED. Listings carry no states, so all three are kept.
            split_fields(std::string_view(line).substr(1), f.f, 4, '!', 1);
            if (std::strcmp(f.at(1), "*") == 0 || std::strcmp(f.at(1), "?") == 0) continue;
            add_layer(out, f.at(1), colour_of(f.at(2)), f.at(3), f.at(4), -1.0, -1.0, -1.0);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        dfl_fields<7> f;
        split_fields(line, f.f, 7, ',', 1);
        add_layer(out, f.at(1), colour_of(f.at(2)), f.at(3), f.at(4), state_of(f.at(5)), state_of(f.at(6)),
                  state_of(f.at(7)));
    }
}
