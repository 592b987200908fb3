// C:NRV_PLANX_TEXT_IMPRT: each line of a text file placed as a TEXT through the host's TEXT
// command, in a column of the chosen spacing, justification and angle.
#include "app/text.h"
#include "core/context.h"
#include "core/defdb.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/tabs.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/dr_props.h"
#include "drafting/tx_place.h"
#include "drawing/dwgstate.h"
#include "drawing/owned_rec.h"
#include "platform/fs/fs_file.h"

#include <fstream>
#include <numbers>
#include <string>

namespace {

constexpr std::size_t line_max = 255;

// One line of at most line_max characters, without its line end; cut when more followed on it.
bool read_line(std::istream& in, std::string& line, bool& cut) {
    line.clear();
    cut = false;
    // Only an end of file met before any character means there is no line: "ab\n" gives one line
    // and then false, while a bare line end gives true with an empty line.
    int c = in.get();
    if (c == EOF) return false;
    // Characters past line_max are read and dropped, so that the next call starts on the next
    // line. A '\r' directly before the '\n' belongs to the line end: 255 characters followed by
    // "\r\n" are not marked as cut.
    for (; c != EOF && c != '\n'; c = in.get()) {
        if (line.size() < line_max) line.push_back(static_cast<char>(c));
        else if (c != '\r' || in.peek() != '\n') cut = true;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void import_texts() {
    dr_group_current(2007, "Imported Text");
    std::string path;
    if (!file_dialog("Text File To Import", "", "", path, 0, 1, 0)) return;
    std::string just = "_Left", kw;
    ads_point at = {0, 0, 0};
    if (!prompt_point(1, "Justify", nullptr, "\nJustify/<Start point>: ", at, &kw, nullptr, nullptr)) return;
    if (kw == "Justify") {
        if (!tx_ask_justification(just)) return;
        // The underscore is meant for the command and not for the user: "_TL" asks "TL point: ".
        const std::string prompt = just.substr(1) + " point: ";
        if (!prompt_point(1, nullptr, nullptr, prompt.c_str(), at, nullptr, nullptr, nullptr)) return;
    }
    owned_rec<ent_text, ent_init_text> rec;
    int fixed = 0;
    if (!prompt_text_height(rec.r, at, &fixed, 1)) return;
    double height = rec.r.height, angle = 0.0, spacing = 0.0;
    if (!prompt_angle_default(0, nullptr, at, "\nText angle ", 0.0, -1, -1, &angle, nullptr, nullptr)) return;
    if (!prompt_dist_default(6, nullptr, at, "\nLine spacing ", height * dr_line_spacing(), -1, -1, &spacing, nullptr,
                             nullptr))
        return;
    // tx_send leaves a fixed height out of the command; in that case neither the height nor the
    // spacing is scaled.
    if (!fixed) {
        ps_text_scale(&height);
        ps_text_scale(&spacing);
    }
    std::string answer;
    int tab = 0;
    if (!prompt_kword_default(0, "Yes No", "\nConvert tabs to spaces? ", "N", answer, nullptr)) return;
    if (answer == "Yes" && !prompt_int_default(6, nullptr, "\nTab size ", 4, &tab, nullptr, nullptr)) return;
    std::ifstream in;
    // The stream stays closed when the path is not a file, so the one test below covers that case
    // and a failed open.
    if (planx::fs::is_file(path)) in = planx::fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return;
    }
    // Pushed after the last question, so the prompts above still run under the settings that were
    // in force.
    tx_push_vars();
    // The angle is in radians and the factor is 180/pi, so pi/2 becomes "<<90".
    const std::string rotation = tx_degrees(angle * 57.29577951308232);
    long lines = 0, count = 0;
    int cut_lines = 0;
    std::string line;
    for (bool cut = false;;) {
        // Tested before each line is read; the texts already placed stay in the drawing.
        if (ads_usrbrk()) {
            ads_printf("%s", "\nText import canceled.");
            return;
        }
        if (!read_line(in, line, cut)) break;
        if (answer == "Yes") {
            int tab_cut = 0;
            expand_tabs(line, tab, &tab_cut);
            // A line cut by the reader and again by the tab expansion is counted once.
            cut = cut || tab_cut;
        }
        if (cut) ++cut_lines;
        progress_count("Importing text line:", &count);
        // An empty line places no text but still takes its line.
        if (!line.empty() && !tx_send(just, at, fixed != 0, height, rotation, line)) return;
        ++lines;
        // The next line lies a quarter turn clockwise from the text direction: with angle 0 and
        // spacing 2, (0,10) is followed by (0,8).
        ads_polar(at, angle - std::numbers::pi / 2, spacing, at);
    }
    if (lines == 1) ads_printf("%s", "\n1 line of text was imported.");
    else ads_printf("\n%ld lines of text were imported.", lines);
    if (cut_lines == 1) ads_printf("%s", "\n1 line of text was longer than 255 characters and was truncated.");
    else if (cut_lines > 1) ads_printf("\n%d lines of text were longer than 255 characters and were truncated.", cut_lines);
}

}  // namespace

int cmd_text_imprt() {
    cmd_entry(0);
    import_texts();
    cmd_exit();
    return RSRSLT;
}
