// Playing a slide library: its slides shown with VSLIDE one after the other, either round and
// round with a pause until the user breaks (or the pass limit is reached) or one at a time at
// the user's word; the settings dialog sldshow_disp; and C:NRV_PLANX_VSLDSHOW.
#include "views/sld_show.h"

#include "core/context.h"
#include "core/dlg.h"
#include "core/hostcmd.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/slb.h"
#include "core/varstack.h"
#include "drawing/dwgstate.h"
#include "platform/fs/fs_file.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using planx::settings;

namespace {

constexpr const char* interrupt_note = "\nPress ESC or CTRL-C several times to interrupt.";

// A slide is known by its position in the vector, which follows the library's directory; the path
// is kept because VSLIDE needs it with each name.
struct library {
    std::string path;
    std::vector<std::string> slides;
};

// The slide names of the library, or the alert why there are none to show.
bool read_library(const std::string& path, library& lib) {
    lib.path = path;
    auto f = planx::fs::open_file(path, "rb");
    if (!f) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return false;
    }
    // The header is checked before the directory is read, so a file of another kind gets a clear
    // message instead of being taken for a list of slides.
    if (!slb_check_header(f.get())) {
        show_alert(("The file\n\"" + path_abbrev(path, 70) + "\"\ndoes not appear to be a valid\nAutoCAD slide library file.")
                       .c_str());
        return false;
    }
    ads_printf("%s", "\nCompiling a list of the slides ...");
    nlist_ptr dir;
    int64_t size = 0;
    const int ok = slb_read_dir(f.get(), path.c_str(), 0, slot_of(dir), &size);
    // The file is closed as soon as its directory is read, before VSLIDE opens the same library by
    // its path.
    f.reset();
    // The names are copied into strings, so the directory list can go at once. On a failed read
    // the names gathered so far stay in lib, which is why callers must go by the returned value.
    for (const nlist* n = dir.get(); n; n = n->NEXT)
        if (n->STR2) lib.slides.emplace_back(n->STR2);
    dir.reset();
    if (!ok) return false;
    if (lib.slides.empty()) {
        show_alert(("The slide library\n\"" + path + "\"\ndoes not contain any slides to view.").c_str());
        return false;
    }
    return true;
}

// VSLIDE takes a slide of a library as the path with the slide's name in brackets, for example
// tour.SLB(A1). FILEDIA is 0 during the command so that the reference is read from the command
// line, and is restored before the result is looked at. The index is not checked here.
int show_slide(const library& lib, std::size_t i) {
    const std::string ref = lib.path + "(" + lib.slides[i] + ")";
    var_push_int("FILEDIA", 0);
    const int rc = host_cmd_texts({"_.VSLIDE", ref.c_str()});
    var_pop("FILEDIA");
    if (rc != RTNORM) {
        report_u_error(msg_code::command_failed, "_.VSLIDE", 0);
        return 0;
    }
    return 1;
}

// The pause after a slide grows with the delay (0 to 500).
void pause(int delay) {
    // One unit is 10 milliseconds: 50 waits half a second and 500 waits five seconds. With 0 the
    // next slide follows at once.
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay * 10));
}

// A user break and the pass limit both count as a normal end and return 1; 0 means that a slide
// could not be shown.
int continuous(const library& lib, int delay) {
    ads_printf("%s", interrupt_note);
    const int bail = settings().sldshow_bail;
    for (int passes = 0;;) {
        for (std::size_t i = 0; i < lib.slides.size(); ++i) {
            // Tested before each slide, so a break made during a pause takes effect once that
            // pause is over.
            if (ads_usrbrk()) return 1;
            if (!show_slide(lib, i)) return 0;
            pause(delay);
        }
        ++passes;
        // The limit is looked at after a full pass: a setting of 3 ends the show when the last
        // slide has appeared for the third time. A setting of 0 means no limit of its own, but the
        // show still ends after 32767 passes.
        if ((bail != 0 && passes >= bail) || passes >= 32767) {
            ads_printf("%s", "\nSlide show bail out reached.\n");
            return 1;
        }
    }
}

// Keeps the position of the slide on screen in at and moves it by the user's keyword. The
// wrap-around needs at least one slide, which read_library ensures.
int step_by_step(const library& lib, int delay) {
    const std::size_t count = lib.slides.size();
    std::size_t at = 0;
    if (!show_slide(lib, at)) return 0;
    for (;;) {
        std::string kw;
        // Ending the prompt without an answer closes the show normally, the same as Exit.
        if (!prompt_kword_default(0, "X Exit All Goto Previous Next", "\nPrevious/All slides/Go to slide/Exit/", "Next",
                                  kw, nullptr))
            return 1;
        if (kw == "X" || kw == "Exit") return 1;
        if (kw == "Next") {
            // Next wraps from the last slide to the first: with 5 slides, position 4 goes to 0.
            at = at + 1 == count ? 0 : at + 1;
        } else if (kw == "Previous") {
            // The position is unsigned, so 0 is handled apart; subtracting 1 from it would give a
            // huge index instead of the last slide.
            at = at == 0 ? count - 1 : at - 1;
        } else if (kw == "Goto") {
            const std::string prompt = "\nGo to slide number (1 to " + std::to_string(count) + "): ";
            int wanted = 0;
            for (;;) {
                if (!prompt_int(6, nullptr, prompt.c_str(), &wanted, nullptr, nullptr, nullptr)) return 0;
                // Only the upper limit is tested here, so a number below 1 has to be refused by
                // prompt_int; the subtraction after the loop relies on it. Slide 1 is position 0.
                if (wanted <= static_cast<int>(count)) break;
                ads_printf("\nThe slide number must be between 1 and %d.", static_cast<int>(count));
            }
            at = static_cast<std::size_t>(wanted - 1);
        } else if (kw == "All") {
            ads_printf("%s", interrupt_note);
            // The last one shown stays current and is not shown again.
            for (std::size_t i = 0; i < count; ++i) {
                // A break ends this pass but not the show: the prompt comes back, and Next goes on
                // from the last slide shown. After a break behind the third slide, at is 2 and
                // Next shows the fourth.
                if (ads_usrbrk()) break;
                if (!show_slide(lib, i)) return 0;
                at = i;
                pause(delay);
            }
            continue;
        }
        if (!show_slide(lib, at)) return 0;
    }
}

// The dialog's callbacks are plain functions that receive only the packet, so they reach the
// settings through this pointer. It must be set before the dialog runs, which
// sldshow_display_dialog does.
sldshow_display* display_now = nullptr;

// The value of the radio column is the key of the button chosen in it; any other key is reported
// and the mode stays.
void mode_cb(ads_callback_packet* p) {
    const std::string v = p->value ? p->value : "";
    if (v == "rb1") display_now->mode = 1;
    else if (v == "rb2") display_now->mode = 2;
    else report_u_error(msg_code::dcl_key, v.c_str(), 0);
}

void delay_cb(ads_callback_packet* p) {
    // Just a completed entry is checked here. Leaving the box in another way passes unchecked,
    // which is why accept_cb checks the text again.
    if (p->reason != CBR_SELECT) return;
    int value = display_now->delay;
    // A value outside 0 to 500 leaves both the stored delay and the slider as they were.
    if (!valid_eb_int(p->dialog, &value, "edit1", "display delay", 0, 500, 0, nullptr, nullptr)) return;
    display_now->delay = value;
    ads_set_tile(p->dialog, "slider1", std::to_string(value).c_str());
}

void slider_cb(ads_callback_packet* p) {
    const std::string v = p->value ? p->value : "0";
    // The box has to follow the slider because accept_cb takes the final delay from the box.
    ads_set_tile(p->dialog, "edit1", v.c_str());
    display_now->delay = std::atoi(v.c_str());
}

void accept_cb(ads_callback_packet* p) {
    int value = display_now->delay;
    // A refused value returns before ads_done_dialog, so the dialog stays open for correction.
    // Status 1 is what sldshow_display_dialog takes as accepted.
    if (!valid_eb_int(p->dialog, &value, "edit1", "display delay", 0, 500, 0, nullptr, nullptr)) return;
    display_now->delay = value;
    ads_set_tile(p->dialog, "slider1", std::to_string(value).c_str());
    ads_done_dialog(p->dialog, 1);
}

}  // namespace

int sldshow_display_dialog(sldshow_display& display) {
    // Each run starts from continuous play without delay, whatever the settings held before. The
    // tiles set up below show the same values, so accepting at once gives what is displayed.
    display.mode = 1;
    display.delay = 0;
    dlg_context<sldshow_display> hang(display_now, &display);
    const int status = dlg_run({.dcl_id = display.dcl_id,
                                .name = "sldshow_disp",
                                .actions = {{"rcol1", mode_cb}, {"edit1", delay_cb}, {"slider1", slider_cb},
                                            {"accept", accept_cb}},
                                .setup =
                                    [&](ads_hdlg dlg) {
                                        display.dlg = dlg;
                                        ads_set_tile(dlg, "rcol1", "rb1");
                                        ads_set_tile(dlg, "edit1", "0");
                                        ads_set_tile(dlg, "slider1", "0");
                                    }});
    // The handle is of no use once the dialog has closed, so it is not kept.
    display.dlg = nullptr;
    return status == 1 ? 1 : 0;
}

int slide_library_view(const std::string& path, int ask_viewport, sldshow_display& display) {
    library lib;
    if (!read_library(path, lib)) return 0;
    std::string show = path;
    std::string dir, name;
    path_split(show, dir, name);
    fname_strip_ext(name);
    // A single slide needs neither order nor pace, so the settings dialog is skipped and the slide
    // stays until the user presses RETURN.
    if (lib.slides.size() == 1) {
        if (ask_viewport && !viewport_check(-1, "\nSelect a viewport or RETURN for current viewport: ", 1)) return 0;
        ads_printf("\nViewing Slide Show %s ...", name.c_str());
        if (!show_slide(lib, 0)) return 0;
        std::string none;
        prompt_string(0, "\nPress RETURN to continue: ", none, 1, nullptr);
        return 1;
    }
    // Cancelling the settings is the user's choice and not a failure, hence 1. It comes before the
    // viewport question, so a cancelled show does not ask for one.
    if (!sldshow_display_dialog(display)) return 1;
    if (ask_viewport && !viewport_check(-1, "\nSelect a viewport or RETURN for current viewport: ", 1)) return 0;
    ads_printf("\nViewing Slide Show %s ...", name.c_str());
    return display.mode == 1 ? continuous(lib, display.delay) : step_by_step(lib, display.delay);
}

int cmd_vsldshow() {
    cmd_entry(CMD_NO_MLSTATUS);
    sldshow_display display;
    if (dcl_load("movie.dcl", &display.dcl_id)) {
        std::string folder;
        getvar_str("DWGPREFIX", folder);
        // The file dialog returns after each show until the user cancels it. The result of the
        // viewing is not looked at, so a library that cannot be read also leads back to the choice
        // of a file.
        for (;;) {
            std::string path;
            if (!file_dialog("Select a Slide Show", folder.c_str(), "SLB", path, 0, 0, 1)) break;
            slide_library_view(path, 1, display);
            std::string name;
            // The folder of the file just played becomes the starting folder of the next dialog;
            // the first one starts in the drawing's own folder.
            path_split(path, folder, name);
        }
        ads_unload_dialog(display.dcl_id);
    }
    // Reached also when the dialog file could not be loaded, so that cmd_entry is matched on each
    // path.
    cmd_exit();
    return RSRSLT;
}
