// Makes the host's acad slide library: one slide per pattern of the hatch-pattern file, named
// as the pattern, showing a square swatch hatched with it at scale 1 (SOLID filled), saved as
// the host's MSLIDE saves a view and packed with the program's library writer.
//   make_acad_slb <acad.pat> <output.slb>
#include "host/db/db_drawing.h"
#include "host/files/fil_pat.h"
#include "host/files/sld_slide.h"
#include "host/geom/geom_hatch.h"
#include "host/session/tr_transcript.h"
#include "tools/tool_slides.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace geom = planx::geom;
namespace sld = planx::host::sld;

namespace {

constexpr double kSide = 2;      // the swatch, from (0, 0)
constexpr double kMargin = 0.1;  // round it in the view
constexpr int kColor = 7;

// The swatch's slide, or false with the reason.
bool swatch(const planx::files::Pattern& pattern, sld::Slide& out, std::string& why) {
    geom::CurvePath square = geom::curve_path_from_bulges({{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}}, {}, true);
    std::vector<sld::ViewVector> outline;
    for (const auto& c : square.pieces) outline.push_back({c.a.x, c.a.y, c.b.x, c.b.y, kColor});
    std::vector<sld::ViewVector> vectors;
    std::size_t fills = 0;
    if (planx::db::same_name(pattern.name, "SOLID")) {
        geom::HatchFill f = geom::geom_hatch_solid({square});
        if (f.status != geom::HatchStatus::Ok) {
            why = "cannot fill the swatch";
            return false;
        }
        // Each piece as its outline (corners 0, 1, 3, 2), turned into a fill once on the screen.
        for (const auto& s : f.solids) {
            const auto& p = s.corners;
            for (auto [a, b] : {std::pair{p[0], p[1]}, {p[1], p[3]}, {p[3], p[2]}, {p[2], p[0]}})
                vectors.push_back({a.x, a.y, b.x, b.y, kColor});
        }
        fills = f.solids.size();
    } else {
        geom::HatchLines h = geom::geom_hatch_lines(pattern, {}, {square});
        if (h.status != geom::HatchStatus::Ok) {
            why = "cannot hatch the swatch";
            return false;
        }
        for (const auto& s : h.segments) vectors.push_back({s.a.x, s.a.y, s.b.x, s.b.y, kColor});
    }
    vectors.insert(vectors.end(), outline.begin(), outline.end());
    out = sld::sld_from_vectors(vectors, -kMargin, -kMargin, kSide + kMargin, kSide + kMargin);
    if (out.items.size() != vectors.size()) {
        why = "the swatch does not fit its view";
        return false;
    }
    std::vector<sld::Item> items;
    for (std::size_t i = 0; i < fills; ++i) {
        sld::Item fill{sld::Item::Fill, kColor, {}};
        for (std::size_t k = 0; k < 4; ++k) fill.points.push_back(out.items[4 * i + k].points[0]);
        items.push_back(std::move(fill));
    }
    items.insert(items.end(), out.items.begin() + static_cast<std::ptrdiff_t>(4 * fills), out.items.end());
    out.items = std::move(items);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_acad_slb <acad.pat> <output.slb>\n", stderr);
        return 2;
    }
    planx::host::transcript().set_output(nullptr);
    auto patterns = planx::files::pat_read(argv[1]);
    std::string bad = !patterns                    ? "cannot be read"
                      : !patterns->errors.empty()  ? patterns->errors.front()
                      : patterns->patterns.empty() ? "holds no pattern"
                                                   : "";
    if (!bad.empty()) {
        std::fprintf(stderr, "make_acad_slb: %s: %s\n", argv[1], bad.c_str());
        return 1;
    }
    std::vector<std::pair<std::string, sld::Slide>> slides;
    for (const auto& p : patterns->patterns) {
        std::string why;
        if (!swatch(p, slides.emplace_back(p.name, sld::Slide{}).second, why)) {
            std::fprintf(stderr, "make_acad_slb: %s: %s\n", p.name.c_str(), why.c_str());
            return 1;
        }
    }
    std::string why;
    if (!planx::tools::pack_slides(slides, std::filesystem::absolute(argv[2]), why)) {
        std::fprintf(stderr, "make_acad_slb: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
