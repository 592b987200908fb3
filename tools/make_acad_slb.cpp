// Makes the host's acad slide library: one slide per pattern of the hatch-pattern file, named
// as the pattern, showing a square swatch hatched with it at scale 1 (SOLID filled), saved as
// the host's MSLIDE saves a view and packed with the program's library writer.
//   make_acad_slb <acad.pat> <output.slb>
#include "core/nlist.h"
#include "core/slb.h"
#include "host/db/db_drawing.h"
#include "host/files/fil_pat.h"
#include "host/files/sld_slide.h"
#include "host/geom/geom_hatch.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_path.h"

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
    if (!patterns || !patterns->errors.empty() || patterns->patterns.empty()) {
        std::fprintf(stderr, "make_acad_slb: %s is no pattern file%s%s\n", argv[1],
                     patterns && !patterns->errors.empty() ? ": " : "",
                     patterns && !patterns->errors.empty() ? patterns->errors.front().c_str() : "");
        return 1;
    }
    namespace stdfs = std::filesystem;
    stdfs::path out = stdfs::absolute(argv[2]);
    stdfs::path work = out.parent_path() / "acad-slides";
    stdfs::create_directories(work);

    nlist* slides = nullptr;
    for (const auto& p : patterns->patterns) {
        sld::Slide slide;
        std::string why;
        stdfs::path file = work / (p.name + ".sld");
        if (!swatch(p, slide, why) || !sld::sld_write_file(file.string(), slide, why)) {
            std::fprintf(stderr, "make_acad_slb: %s: %s\n", p.name.c_str(), why.c_str());
            nlist_free(&slides);
            return 1;
        }
        std::string dos = planx::fs::to_dos(file.string());
        nlist_insert(&slides, nlist_new(dos.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    }
    std::string lib = planx::fs::to_dos(out.string());
    int ok = slb_create(slides, lib.c_str(), 1, 1);
    nlist_free(&slides);
    std::error_code ec;
    stdfs::remove(work, ec);
    if (!ok) {
        std::fprintf(stderr, "make_acad_slb: could not write %s\n", out.string().c_str());
        return 1;
    }
    return 0;
}
