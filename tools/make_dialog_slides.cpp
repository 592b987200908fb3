// Makes the slides of the door, hardware, window, casing, roof and stair dialogs: each a card with
// a frame, a picture of what it stands for and its name in stroke letters, saved as the host's
// MSLIDE saves a view and packed with the program's slide-library writer.
//   make_dialog_slides <output folder>
// writes doordcl.slb, hrdwdcl.slb, windcl.slb, roofdcl.slb and px_stair.sld.
//
// The door dialog draws a leaf overlay and a hardware overlay over its base picture, so those
// slides hold only what they add, in the same places, with their names in other corners.
#include "core/nlist.h"
#include "core/owned.h"
#include "core/slb.h"
#include "host/files/sld_slide.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_path.h"
#include "tools/door_pictures.h"
#include "tools/roof_stair_pictures.h"
#include "tools/shipped_names.h"
#include "tools/slide_sketch.h"
#include "tools/window_pictures.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace planx::tools;
namespace sh = planx::tools::shipped;
using sh::Outline;
using Slot = Sketch::Slot;

namespace {

// ---------------------------------------------------------------- the libraries

struct Card {
    // Doubles as the stem of the temporary .sld file in write_library, so it has to be a valid
    // file name and differ from the other names in the same library.
    std::string name;
    // Draws the whole card, frame and name included when the card comes from add. Nothing runs
    // until write_slide calls it with an empty sketch.
    std::function<void(Sketch&)> draw;
};

// Wraps the bare picture so that cards share one order: frame, picture, name. The wrapper holds
// its own copies of name, slot and draw, because it runs long after the caller's temporaries are
// gone.
void add(std::vector<Card>& cards, const std::string& name, Slot slot, std::function<void(Sketch&)> draw) {
    cards.push_back({name, [name, slot, draw](Sketch& k) {
                         k.frame();
                         draw(k);
                         k.name(name, slot);
                     }});
}

std::vector<Card> door_cards() {
    std::vector<Card> c;
    add(c, sh::door_varies, Slot::BottomLeft, varies_picture);
    for (const sh::ShapePart& s : sh::door_shape_parts)
        for (const sh::DoorTypePart& t : sh::door_type_parts) {
            // Only the base elevations are thinned out this way. The plan, leaf and hardware loops
            // below still make cards for the other overhead kinds.
            if (t.overhead && t.kind != sh::DoorKind::Overhead1) continue;  // shown by the one-panel picture
            add(c, std::string(s.part) + t.part, Slot::BottomLeft,
                [s, t](Sketch& k) { door_elevation_picture(k, s.outline, t.kind); });
        }
    for (const sh::PlanPart& p : sh::door_plan_parts)
        for (const sh::DoorTypePart& t : sh::door_type_parts)
            add(c, std::string(p.part) + t.part, Slot::BottomLeft,
                [p, t](Sketch& k) { door_plan_picture(k, p.look, t.kind); });
    for (const sh::ShapePart& s : sh::door_shape_parts)
        for (const sh::DoorTypePart& t : sh::door_type_parts) {
            // Types marked leaf_on_rectangle get leaf overlays for the rectangular outline alone;
            // other types get one for each outline and leaf type.
            if (t.leaf_on_rectangle && s.outline != Outline::Rectangular) continue;
            for (const sh::LeafType& l : sh::leaf_types)
                add(c, std::string(s.part) + t.part + l.slide_letter, Slot::BottomRight,
                    [s, t, l](Sketch& k) { door_leaf_picture(k, s.outline, t.kind, l); });
        }
    // Hardware overlays depend on the door type but not on its outline, so each type has just two:
    // one for the elevation and one for the plan.
    for (const sh::DoorTypePart& t : sh::door_type_parts) {
        add(c, std::string("rec") + t.part + "_h", Slot::TopRight,
            [t](Sketch& k) { door_hardware_picture(k, t.kind); });
        add(c, std::string("2dd") + t.part + "_h", Slot::TopRight,
            [t](Sketch& k) { door_hardware_plan_picture(k, t.kind); });
    }
    return c;
}

std::vector<Card> hardware_cards() {
    std::vector<Card> c;
    // The slide takes the name that make_blocks08 gives the 3D block of the same hardware,
    // "08zdnb" and the number, so the two must change together.
    for (const sh::HardwareBlock& h : sh::hardware_blocks)
        if (h.has_slide)
            add(c, std::string("08zdnb") + h.number, Slot::BottomLeft,
                [h](Sketch& k) { hardware_front_picture(k, h.hardware); });
    return c;
}

std::vector<Card> window_cards() {
    std::vector<Card> c;
    add(c, sh::window_varies, Slot::BottomLeft, varies_picture);
    for (const sh::WindowPlanSlide& p : sh::window_plan_slides)
        add(c, p.name, Slot::BottomLeft, [p](Sketch& k) { window_plan_picture(k, p.look, p.plan); });
    add(c, sh::divided_lites, Slot::BottomLeft, divided_lites_picture);
    add(c, sh::casing_section, Slot::BottomLeft, casing_section_picture);
    for (const sh::ShapePart& s : sh::window_shape_parts)
        for (const sh::WindowStem& t : sh::window_stems) {
            // Outlines that picture_only accepts are combined with the Picture kind alone; the
            // others get each window stem.
            if (sh::picture_only(s.outline) && t.kind != sh::WindowKind::Picture) continue;
            // Each remaining pair yields two cards, the stem ending in "w" without lites and in
            // "wd" with them.
            for (bool lites : {false, true})
                add(c, std::string(s.part) + t.stem + (lites ? "wd" : "w"), Slot::BottomLeft,
                    [s, t, lites](Sketch& k) { window_elevation_picture(k, s.outline, t.kind, lites); });
        }
    return c;
}

std::vector<Card> roof_cards() {
    std::vector<Card> c;
    for (const sh::RoofSlide& r : sh::roof_slides)
        add(c, r.name, Slot::BottomLeft, [r](Sketch& k) { roof_picture(k, r); });
    return c;
}

namespace stdfs = std::filesystem;

// Draws the card into a fresh sketch and saves it. A failure is reported here, so callers only
// pass the false on.
bool write_slide(const Card& card, const stdfs::path& file) {
    Sketch k;
    card.draw(k);
    std::string why;
    if (!planx::host::sld::sld_write_file(file.string(), k.slide(), why)) {
        std::fprintf(stderr, "make_dialog_slides: %s: %s\n", file.string().c_str(), why.c_str());
        return false;
    }
    return true;
}

// Saves the cards as single slides in a work folder, lists their paths in card order and has
// slb_create pack them. The work folder must outlive that call, since the list holds paths and not
// pictures.
bool write_library(const std::vector<Card>& cards, const stdfs::path& lib) {
    // For out/doordcl.slb this is out/doordcl-slides, beside the library. It is deleted with all
    // its contents at the end, so nothing else may be kept under that name.
    stdfs::path work = lib.parent_path() / (lib.stem().string() + "-slides");
    stdfs::create_directories(work);
    nlist_ptr slides;
    bool ok = true;
    for (const Card& card : cards) {
        stdfs::path file = work / (card.name + ".sld");
        // The assignment is intended: a failed slide clears ok, which skips the packing but still
        // reaches the clean-up below.
        if (!(ok = write_slide(card, file))) break;
        std::string dos = planx::fs::to_dos(file.string());
        nlist_insert(slot_of(slides), nlist_new(dos.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr),
                     NLIST_LAST);
    }
    if (ok) {
        std::string dos = planx::fs::to_dos(lib.string());
        // slb_create reports success as nonzero, hence the comparison.
        ok = slb_create(slides.get(), dos.c_str(), 1, 1) != 0;
        if (!ok) std::fprintf(stderr, "make_dialog_slides: could not write %s\n", lib.string().c_str());
    }
    // With an error code remove_all does not throw, and a work folder that can't be deleted leaves
    // the result unchanged.
    std::error_code ec;
    stdfs::remove_all(work, ec);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_dialog_slides <output folder>\n", stderr);
        return 2;
    }
    planx::host::transcript().set_output(nullptr);
    // Made absolute so that the paths handed on through to_dos do not depend on the current
    // folder.
    stdfs::path out = stdfs::absolute(argv[1]);
    stdfs::create_directories(out);
    // Builds only the card lists; the drawing happens library by library in the loop below.
    const std::pair<const char*, std::vector<Card>> libraries[] = {
        {"doordcl.slb", door_cards()},
        {"hrdwdcl.slb", hardware_cards()},
        {"windcl.slb", window_cards()},
        {"roofdcl.slb", roof_cards()},
    };
    // Stops at the first failure with exit code 1, leaving the libraries already written in place.
    for (const auto& [file, cards] : libraries)
        if (!write_library(cards, out / file)) return 1;
    // Saved as a loose slide and not packed, so it bypasses add and repeats its order of frame,
    // picture and name.
    Card stair{sh::stair_slide, [](Sketch& k) {
                   k.frame();
                   stair_picture(k);
                   k.name(sh::stair_slide, Slot::BottomLeft);
               }};
    return write_slide(stair, out / (std::string(sh::stair_slide) + ".sld")) ? 0 : 1;
}
