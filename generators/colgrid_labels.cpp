/*
 * Works out bubble labels one from another, with a wrap count kept by the caller that records how
 * often the alphabet has run out.
 */
#include "generators/colgrid_state.h"

#include <cctype>

namespace {

bool skipped(char c) { return c == 'I' || c == 'i' || c == 'O' || c == 'o'; }

}  // namespace

std::string colgrid_next_label(const colgrid_labels& l, const std::string& current, int& wrap) {
    const bool down = l.order == "rb4";
    if (l.type == "rb2") return std::to_string(std::atoi(current.c_str()) + (down ? -1 : 1));
    const char c = current.empty() ? 'A' : current[0];
    char next;
    if (!down && (c == 'z' || c == 'Z')) {
        ++wrap;
        next = c == 'z' ? 'a' : 'A';
    } else if (down && (c == 'a' || c == 'A')) {
        ++wrap;
        next = c == 'a' ? 'z' : 'Z';
    } else {
        next = static_cast<char>(c + (down ? -1 : 1));
        if (l.exclude_io && skipped(next)) next = static_cast<char>(next + (down ? -1 : 1));
    }
    // The wrap count sets the length, so going up Z is followed by AA, then BB, and ZZ by AAA.
    return std::string(static_cast<std::size_t>(wrap + 1), next);
}

std::vector<std::string> colgrid_label_sequence(const colgrid_labels& l, int count) {
    std::vector<std::string> out;
    if (count <= 0) return out;
    // The first label is taken as stored, excluded letter or not.
    out.push_back(l.type == "rb2" ? std::to_string(l.number) : l.letter);
    int wrap = 0;
    while (static_cast<int>(out.size()) < count) out.push_back(colgrid_next_label(l, out.back(), wrap));
    return out;
}
