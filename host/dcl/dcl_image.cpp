// The image calls: every call between ads_start_image and ads_end_image is recorded on the tile.
#include "host/dcl/dcl_engine.h"
#include "host/dcl/dcl_hooks.h"
#include "host/files/sld_library.h"
#include "host/session/host_session.h"

#include <algorithm>
#include <cmath>

using namespace planx::host;
using namespace planx::host::dcl;

namespace {

// The image being recorded, held as dialog serial and tile index instead of a pointer, so that
// each call looks the tile up again and notices a dialog that is no longer open. Serial 0 means no
// image is started.
struct ImageBuild {
    uintptr_t dialog = 0;
    int tile = -1;
};

ImageBuild& image_build() { return planx::host::session().part<ImageBuild>(); }

// The tile that receives the drawing calls, or nullptr when no image is started, the dialog is
// gone or the index is outside its tiles.
Tile* image_tile() {
    ImageBuild& b = image_build();
    if (!b.dialog) return nullptr;
    Dialog* d = dcl_dialog(reinterpret_cast<ads_hdlg>(b.dialog));
    if (!d || b.tile < 0 || b.tile >= static_cast<int>(d->tiles.size())) return nullptr;
    return d->tiles[b.tile].get();
}

// The slide fitted into the rectangle with its proportions kept and centred; slide y runs upwards,
// the tile's downwards.
std::vector<sld::Item> fit_slide(const sld::Slide& s, int x, int y, int w, int h) {
    std::vector<sld::Item> out;
    // A slide or rectangle without area gives an empty drawing, which also keeps the divisions
    // below from dividing by zero.
    if (s.high_x <= 0 || s.high_y <= 0 || w <= 0 || h <= 0) return out;
    // The aspect is width over height; a missing or unusable one is replaced by that of the
    // slide's own extents.
    double aspect = s.aspect > 0 && std::isfinite(s.aspect) ? s.aspect : static_cast<double>(s.high_x) / s.high_y;
    // The scale is the drawn height, and w / aspect is the height at which the full width is used.
    // For a 200 by 100 rectangle and aspect 1.5 the smaller of 133.3 and 100 is 100, so the
    // drawing is 150 wide and starts 25 in from the left.
    double scale = std::min(w / aspect, static_cast<double>(h));
    double ox = x + (w - aspect * scale) / 2, oy = y + (h - scale) / 2;
    auto map = [&](const sld::Dot& p) {
        // The y axis is turned over here: slide y 0 lands at oy + scale, the bottom edge, and
        // high_y lands at oy, the top.
        return sld::Dot{static_cast<int>(std::lround(ox + p.x * aspect * scale / s.high_x)),
                        static_cast<int>(std::lround(oy + (1.0 - static_cast<double>(p.y) / s.high_y) * scale))};
    };
    for (const auto& it : s.items) {
        sld::Item m{it.kind, it.color, {}};
        for (const auto& p : it.points) m.points.push_back(map(p));
        out.push_back(std::move(m));
    }
    return out;
}

}  // namespace

extern "C" {

int ads_start_image(ads_hdlg hdlg, const char* key) {
    Dialog* d = nullptr;
    Tile* t = dcl_find_tile("ads_start_image", hdlg, key, &d);
    if (!t) return RTERROR;
    if (t->kind != "image" && t->kind != "image_button")
        return dcl_fail("ads_start_image", "the tile \"" + t->key + "\" is not an image");
    // Starting again without an end moves the recording to the new tile; operations already on a
    // tile stay, and new ones are appended.
    image_build() = {d->serial, t->index};
    return RTNORM;
}

int ads_fill_image(short x1, short y1, short width, short height, short color) {
    Tile* t = image_tile();
    if (!t) return dcl_fail("ads_fill_image", "no image started");
    t->image.push_back({ImageOp::Fill, x1, y1, width, height, color, {}, {}});
    return RTNORM;
}

int ads_vector_image(short x1, short y1, short x2, short y2, short color) {
    Tile* t = image_tile();
    if (!t) return dcl_fail("ads_vector_image", "no image started");
    t->image.push_back({ImageOp::Vector, x1, y1, x2, y2, color, {}, {}});
    return RTNORM;
}

int ads_slide_image(short x1, short y1, short width, short height, const char* slnam) {
    Tile* t = image_tile();
    if (!t) return dcl_fail("ads_slide_image", "no image started");
    if (!slnam) return dcl_fail("ads_slide_image", "no slide named");
    sld::Slide s;
    std::string why;
    // The slide is loaded before anything is recorded, so a failed load leaves the tile's image as
    // it was.
    if (!sld::sld_load(slnam, dcl_resolve_path, s, why)) return dcl_fail("ads_slide_image", why);
    t->image.push_back({ImageOp::Slide, x1, y1, width, height, 0, slnam, fit_slide(s, x1, y1, width, height)});
    return RTNORM;
}

int ads_end_image(void) {
    // The tile must be looked up before the record is cleared, or the answer would be an error
    // every time. The record is cleared even if the dialog has gone.
    bool open = image_tile() != nullptr;
    image_build() = {};
    return open ? RTNORM : dcl_fail("ads_end_image", "no image started");
}

}  // extern "C"
