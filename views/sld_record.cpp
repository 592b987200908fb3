// The slide command's record: a show's values moved between its data and the dialog, the
// current show kept, and the running defaults file sldshw.dfl.
#include "views/sld_show.h"

#include "core/dfl.h"
#include "core/paths.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "drawing/xtag.h"
#include "platform/fs/fs_file.h"
#include "platform/fs/fs_path.h"
#include "views/cam_geom.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int sldshw_dfl = 5011;

// Drops blanks wherever they stand, not just at the ends, so a line of nothing but blanks comes
// out empty.
std::string squeezed(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    return out;
}

}  // namespace

// The view number and the radio button key are set together, here and wherever the view changes,
// since the dialog goes by the key and the stored data by the number. The show's name is left
// alone.
void sldshow_reset_values(sldshow_tool& t, int cameras) {
    t.directory = planx::fs::current_directory();
    t.view = 3;
    t.view_radio = "rb5";
    if (cameras) t.cameras.reset();
}

// The caller owns the chain that is returned. The name is a separate argument, so the values can
// be stored under a name other than the record's own.
resbuf* sldshow_to_xdata(const sldshow_tool& t, const char* name) {
    resbuf* x = ads_buildlist(1001, xtag_default_app, 0);
    xtag_set_string(&x, SLD_NAME, name, nullptr);
    xtag_set_string(&x, SLD_DIR, t.directory.c_str(), nullptr);
    xtag_set_int(&x, SLD_VIEW, t.view, nullptr);
    std::vector<std::string> handles;
    for (const nlist* c = t.cameras.get(); c; c = c->NEXT) handles.emplace_back(c->STR2 ? c->STR2 : "");
    // Cameras are stored under group 1005, the code for entity handles, which AutoCAD translates
    // when the drawing is inserted into another. Stored as plain text, they would keep the old
    // handles.
    xtag_set_text_group(&x, SLD_CAMERAS, 1005, handles, nullptr);
    return x;
}

// The reset comes first, so a value missing from the data falls back to its default and not to
// that of the show loaded before. With cameras at 0 the camera list is left untouched.
void sldshow_from_xdata(sldshow_tool& t, const nlist* show, int cameras) {
    sldshow_reset_values(t, cameras);
    resbuf* x = show->RB;
    std::string text;
    if (xtag_get_string(x, SLD_NAME, text, 0)) t.name = text;
    else t.name = show->STR1 ? show->STR1 : "";
    if (xtag_get_string(x, SLD_DIR, text, 0)) {
        // A directory that no longer exists is reported, and the current directory set by the
        // reset stays.
        if (is_directory(text)) {
            t.directory = text;
        } else {
            show_alert(("Could not find the previous project directory\n\"" + text +
                        "\".\nSwitching to the current directory.")
                           .c_str());
        }
    }
    int view = 3;
    xtag_get_int(x, SLD_VIEW, &view, 0);
    // Any stored value other than 1 or 2 counts as 3, so the number and the radio key cannot
    // disagree: 2 gives "rb4", 7 gives 3 and "rb5".
    t.view = view == 1 || view == 2 ? view : 3;
    t.view_radio = view == 1 ? "rb3" : view == 2 ? "rb4" : "rb5";
    if (!cameras) return;
    resbuf* at = xtag_find(x, SLD_CAMERAS, nullptr);
    // The tag must be followed by an opening brace; the handles run from the item after it to the
    // closing brace. A show without such a group is left with an empty camera list.
    if (!at || !at->rbnext || !xcur_is_open(at->rbnext)) return;
    for (resbuf* rb = at->rbnext->rbnext; rb && !xcur_is_close(rb); rb = rb->rbnext) {
        if (rb->restype != 1005 || !rb->resval.rstring) continue;
        const std::string handle = rb->resval.rstring;
        ads_name e;
        // A handle that fails the camera check is passed over, and the rest of the list is still
        // read.
        if (!camera_check(handle.c_str(), e, "camera", 1, nullptr, 1, nullptr, nullptr)) continue;
        std::string name;
        if (!camera_name_attrib(e, nullptr, &name)) break;
        const std::string entry = name + "\t" + handle;
        nlist_insert(slot_of(t.cameras), nlist_new(entry.c_str(), handle.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr),
                     NLIST_LAST);
    }
}

// The camera test applies only while there are shows. If no show bears the current name, nothing
// is stored and the answer is still 1.
int sldshow_store_current(sldshow_tool& t, int require_cameras) {
    if (require_cameras && t.shows && !t.cameras) {
        show_alert("The current slide show must have at least one camera.");
        return 0;
    }
    if (nlist* show = nlist_find_str(t.shows.get(), t.name.c_str(), 1)) {
        // The new chain goes into the node first; the old one, held by this pointer, is freed at
        // the end of the block.
        const rb_ptr old{std::exchange(show->RB, sldshow_to_xdata(t, t.name.c_str()))};
    }
    return 1;
}

int sldshow_write_defaults(const sldshow_tool& t) {
    std::string path;
    if (!dfl_write_path(sldshw_dfl, path)) return 0;
    std::ofstream out = planx::fs::open_out(path);
    if (!out) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    dfl_header(out);
    out << dfl_item("DIR", t.directory) << "\n";
    out << dfl_item("OUTPUT_VIEW", std::to_string(t.view)) << "\n";
    // Closed before the test because buffered text may reach the disk only now, and a full disk
    // would otherwise go unnoticed.
    out.close();
    if (!out) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    return 1;
}

int sldshow_read_defaults(sldshow_tool& t) {
    std::string path;
    if (!dfl_read_path(sldshw_dfl, path)) {
        // A missing file is first written from the current values.
        if (!sldshow_write_defaults(t) || !dfl_read_path(sldshw_dfl, path)) return 0;
    }
    std::ifstream in = planx::fs::open_in(path);
    if (!in) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    std::string line;
    while (dfl_read_line(in, line)) {
        if (line.empty() || line[0] == '#' || squeezed(line).empty()) continue;
        std::string key, value;
        split_key_value(line, key, value);
        value = squeezed(value);
        if (key == "DIR") {
            path_normalize(value);
            // A directory that does not exist is ignored and the record keeps the one it had.
            if (is_directory(value)) t.directory = value;
        } else if (key == "OUTPUT_VIEW") {
            // Text that is not a number reads as 0 and so becomes 3, like any value other than 1
            // or 2.
            const int v = std::atoi(value.c_str());
            t.view = v == 1 || v == 2 ? v : 3;
            t.view_radio = t.view == 1 ? "rb3" : t.view == 2 ? "rb4" : "rb5";
        }
    }
    return 1;
}
