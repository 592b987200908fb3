/*
 * Builds a list of six captioned slide references and hands it to the slide dialog as one show.
 * The list belongs to slides, so it lives until the dialog has returned.
 */
#include "ads.h"
#include "app/corecmd.h"
#include "app/lifecycle.h"
#include "core/context.h"
#include "core/dirs.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/slidedlg.h"
#include "core/support.h"

#include <string>

using planx::dirs;

namespace {

constexpr int kSlides = 6;
constexpr const char* kMotto = "PLANX: architectural design and documentation, drawn by the architect.";
constexpr const char* kOtherProducts = "Ask your PLANX dealer about our other products.";

}  // namespace

// The about slides about1 to about6 of aboutbox.slb, paged in the slide show.
int cmd_about() {
    cmd_entry(CMD_NO_MLSTATUS | CMD_NO_UNDO);
    std::string library;
    expand_path(dirs().sld_dirs.get(), "^/aboutbox.slb", library);
    // A slide reference has the form library(slide) with no file extension, so the extension has
    // to go before "(about1)" is appended.
    fname_strip_ext(library);
    std::string release = std::string("Release Date:  ") + planx_release_date;
    nlist_ptr slides;
    for (int i = 1; i <= kSlides; ++i) {
        // Slide 1 gets the motto, slide 6 the line on other products, and slides 2 to 5 the
        // release date.
        const char* caption = i == 1 ? kMotto : i == kSlides ? kOtherProducts : release.c_str();
        std::string ref = library + "(about" + std::to_string(i) + ")";
        nlist_insert(slot_of(slides), nlist_new(caption, ref.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    }
    std::string title = std::string("About PLANX ") + planx_version;
    slide_show(title.c_str(), slides.get());
    cmd_exit();
    return RSRSLT;
}
