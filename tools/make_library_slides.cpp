// Makes the slide libraries that show library blocks, each slide drawn from the block's drawing:
// 01.slb with every block of folder "01" (the tag and symbol dialogs show them as "^/01(NAME)"),
// and the slide library of the navigator's sample library with a slide per entry, named by its
// tag (a function item without a block of its own shows a card with its name).
//   make_library_slides <blocks folder> <output folder>
#include "host/session/tr_transcript.h"
#include "tools/block_slide.h"
#include "tools/blocks01_names.h"
#include "tools/nav_sample.h"
#include "tools/slide_sketch.h"
#include "tools/tool_slides.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace stdfs = std::filesystem;
using namespace planx::tools;

namespace {

using Slides = std::vector<std::pair<std::string, planx::host::sld::Slide>>;

bool add_block_slide(Slides& slides, const std::string& name, const stdfs::path& file,
                     planx::geom::Vec3 scale = {1, 1, 1}) {
    std::string why;
    auto slide = block_file_slide(file.string(), why, scale);
    if (!slide) {
        std::fprintf(stderr, "make_library_slides: %s: %s\n", file.string().c_str(), why.c_str());
        return false;
    }
    slides.emplace_back(name, std::move(*slide));
    return true;
}

// A card with the name of a function item.
planx::host::sld::Slide card(const std::string& text) {
    Sketch k;
    k.frame();
    const double h = 4, w = stroke_width(text, h);
    k.text(text, (kCardW - w) / 2, (kCardH - h) / 2, h);
    return k.slide();
}

bool write_library(const Slides& slides, const stdfs::path& out) {
    std::string why;
    if (!pack_slides(slides, out, why)) {
        std::fprintf(stderr, "make_library_slides: %s\n", why.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_library_slides <blocks folder> <output folder>\n", stderr);
        return 2;
    }
    planx::host::transcript().set_output(nullptr);
    stdfs::path blocks = argv[1], out = stdfs::absolute(argv[2]);
    stdfs::create_directories(out);
    Slides folder01;
    for (const char* name : shipped::blocks01)
        if (!add_block_slide(folder01, name, blocks / "01" / (std::string(name) + ".dxf"))) return 1;
    Slides nav;
    for (const shipped::NavEntry& e : shipped::nav_entries()) {
        if (e.folder) {
            if (!add_block_slide(nav, e.tag, blocks / e.folder / (std::string(e.block) + ".dxf"), e.slide_scale))
                return 1;
        } else {
            nav.emplace_back(e.tag, card(e.tag));
        }
    }
    return write_library(folder01, out / "01.slb") && write_library(nav, out / (std::string(shipped::nav_library) + ".slb"))
               ? 0
               : 1;
}
