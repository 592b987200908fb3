// Makes the navigator's sample block library: its index, data and description files.
//   make_nav_library <output folder>
// writes standard.nvx, standard.nvi and standard.nvd. Its slides are in the slide library of the
// same name that make_library_slides makes.
#include "tools/nav_sample.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace stdfs = std::filesystem;
namespace sh = planx::tools::shipped;

namespace {

// Writes the three text files of a block library from the tables in nav_sample.h. main hands each
// writer to write(), which opens the file, runs the writer on it and reports a failure; the &&
// chain stops at the first file that fails, leaving the later ones unwritten. The index and the
// data file walk the same entries, so the tag that ends an index line is also the heading of that
// entry's section and the slide name inside its "^/library(tag)" reference.
std::string slide_ref(const sh::NavEntry& e) { return std::string("^/") + sh::nav_library + "(" + e.tag + ")"; }

void write_index(std::ostream& out) {
    out << "# The PLANX sample block library: the index of the navigator's library \"" << sh::nav_library << "\".\n"
        << "# \"***\" opens a division, \"**\" a group; each entry is slide;block;view;data file;tag, the view\n"
        << "# p plan, e elevation, q quick 3D, z full 3D or f a function item shown in every view.\n";
    std::string division, group;
    for (const sh::NavEntry& e : sh::nav_entries()) {
        // A heading appears when the name differs from the entry before, so entries of one
        // division must stand together in nav_entries(); a division that comes back later would be
        // opened a second time.
        if (e.division != division) {
            if (!division.empty()) out << "\n";
            division = e.division;
            // Forgetting the group lets a new division that starts with a group of the same name
            // still print its "**" line.
            group.clear();
            out << "***" << division << "\n";
        }
        if (e.group != group) {
            group = e.group;
            out << "**" << group << "\n";
        }
        out << slide_ref(e) << ";" << e.block << ";" << e.view << ";" << sh::nav_data_ref << ";" << e.tag << "\n";
    }
}

void write_data(std::ostream& out) {
    out << "# The data sections of the PLANX sample block library, one per entry of its index.\n";
    for (const sh::NavEntry& e : sh::nav_entries()) {
        out << "**" << e.tag << "\n";
        for (const std::string& line : e.section) out << line << "\n";
        out << "\n";
    }
}

void write_texts(std::ostream& out) {
    out << "# The descriptions that the data sections of the PLANX sample block library refer to.\n";
    for (const sh::NavText& t : sh::nav_texts()) {
        out << "**" << t.tag << "\n";
        for (const std::string& line : t.lines) out << line << "\n";
    }
}

bool write(const stdfs::path& file, void (*what)(std::ostream&)) {
    std::ofstream out(file, std::ios::binary);
    // A file that did not open gets no writer call, and the next test reports that case and a
    // failed write alike. Binary mode keeps line ends as a bare "\n" on every platform.
    if (out) what(out);
    if (!out) std::fprintf(stderr, "make_nav_library: could not write %s\n", file.string().c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_nav_library <output folder>\n", stderr);
        return 2;
    }
    stdfs::path dir = argv[1];
    stdfs::create_directories(dir);
    const std::string base = sh::nav_library;
    return write(dir / (base + ".nvx"), write_index) && write(dir / (base + ".nvi"), write_data) &&
                   write(dir / (base + ".nvd"), write_texts)
               ? 0
               : 1;
}
