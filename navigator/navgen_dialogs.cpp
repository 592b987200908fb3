// C:NRV_PLANX_NAV_GEN: the main dialog that chooses the drawings, the index, division and group,
// and the sub-dialogs of the block, function, slide, data and description settings. Each
// sub-dialog edits the settings in place and puts them back when it is cancelled.
#include "navigator/navgen_settings.h"

#include "ads.h"
#include "adsdlg.h"
#include "core/context.h"
#include "core/dfl.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/infodlg.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "core/slb.h"
#include "core/support.h"
#include "drawing/al_menu.h"
#include "drawing/dwgstate.h"
#include "drawing/picker.h"
#include "navigator/nav_files.h"
#include "platform/fs/fs_file.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

using planx::dirs;
using planx::settings;

namespace {

// The dialog callbacks are plain functions without an argument for the settings, so they reach
// them here. cmd_nav_gen must have its work_scope in place before a dialog opens.
navgen_settings& cur() { return work_current<navgen_settings>(); }

void help(const char* topic) {
    std::string t = topic;
    show_help(nullptr, &t);
}

// A null value becomes an empty string, because building a std::string from a null pointer is
// undefined.
std::string value_of(const ads_callback_packet* p) { return p->value ? p->value : ""; }

// Blanks and tabs alone count as nothing entered, and so does an empty string.
bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// LIST_NEW replaces what the tile held, so an empty vector clears the list. Positions in the tile
// are the indexes of names, which the list callbacks rely on when they turn a tile value back into
// a name.
void fill_names(ads_hdlg dlg, const char* key, const std::vector<std::string>& names) {
    ads_start_list(dlg, key, LIST_NEW, 0);
    for (const std::string& n : names) ads_add_list(n.c_str());
    ads_end_list();
}

// Case is ignored and the first match wins; -1 means not found. Callers that take the name from
// the list at this position keep the list's spelling: "doors" typed for a listed "DOORS" is stored
// as "DOORS".
int position_of(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name_icmp(names[i], name) == 0) return static_cast<int>(i);
    return -1;
}

// Blanks go first and the cut comes after, so they don't use up any of the max characters.
std::string no_blanks(std::string s, std::size_t max) {
    strip_blanks(s);
    if (s.size() > max) s.resize(max);
    return s;
}

// Gives 1 only for a variable that is set in the environment of this process. On 0 the message has
// already been shown, so callers just return and leave their dialog open.
int env_var_check(const std::string& var) {
    if (blank(var)) {
        show_alert("An environment variable must be specified.");
        return 0;
    }
    if (!std::getenv(var.c_str())) {
        show_alert("The environment variable is not set.\nOnly an environment variable that is set\ncan be used.");
        return 0;
    }
    return 1;
}

void not_a_directory(std::string path) {
    const std::string text = "\"" + path_upper(path) + "\"\nis not a directory.";
    show_alert(text.c_str());
}

// One location group of a dialog: rcol1 with edit1 (the variable) and edit2 (the path).
struct location {
    // The three pointers lead straight to the fields being edited, so each callback changes them
    // at once. A cancelled dialog therefore has to put the old values back itself.
    int* mode;
    std::string* var;
    std::string* path;
};
// The location that the shared callbacks rcol1_cb, edit1_cb and edit2_cb work on. Each dialog with
// a location group hangs its own here before dlg_run, as those callbacks use it without a null
// check.
location* loc = nullptr;

// A caret location shows "^" in the variable box and a plain path shows nothing there; the box can
// be edited only for an environment variable. The stored variable name is not touched, so it shows
// again when the user switches back to that mode.
void show_location(ads_hdlg dlg, const location& l) {
    ads_set_tile(dlg, "rcol1", *l.mode == REF_CARET ? "rb1" : *l.mode == REF_ENV ? "rb2" : "rb3");
    ads_set_tile(dlg, "edit1", *l.mode == REF_CARET ? "^" : *l.mode == REF_ENV ? l.var->c_str() : "");
    tile_enable(dlg, {"edit1", "text1"}, *l.mode == REF_ENV);
    ads_set_tile(dlg, "edit2", l.path->c_str());
}

// The location's own callbacks; after, a dialog that shows more of it refreshes that.
void (*location_changed)(ads_hdlg dlg) = nullptr;

void rcol1_cb(ads_callback_packet* p) {
    const std::string v = value_of(p);
    *loc->mode = v == "rb1" ? REF_CARET : v == "rb2" ? REF_ENV : REF_PATH;
    // The mode is stored first, since both the tiles and the refresh that follows are worked out
    // from it.
    show_location(p->dialog, *loc);
    if (location_changed) location_changed(p->dialog);
}

void edit1_cb(ads_callback_packet* p) {
    const std::string v = value_of(p);
    // The "^" that show_location puts in the box for a caret location must not be stored as a
    // variable name, and text is taken only while the variable mode is chosen.
    if (*loc->mode == REF_ENV && v != "^") *loc->var = v;
    if (location_changed) location_changed(p->dialog);
}

void edit2_cb(ads_callback_packet* p) {
    *loc->path = value_of(p);
    // blk_file_tag sets this to ft_refill, so a new path lists its files at once. The other
    // dialogs set it to null.
    if (location_changed) location_changed(p->dialog);
}

// ---- blk_file_tag: a file of a directory and one of its tags (context 3 tables, 4 descriptions)

struct file_tag_state {
    // 3 chooses a standards table, with TBL files shown without extension and a tag required. 4
    // chooses a description file, with files of any extension and a tag that may be empty.
    int context = 3;
    location l{};
    // file and tag point to the caller's strings, which the callbacks change directly;
    // run_file_tag restores them when the dialog is not accepted.
    std::string* file = nullptr;
    std::string* tag = nullptr;
    std::string dir;  // resolved
    // Both keep the order of the list tiles list1 and list2, so a tile value is an index into
    // them.
    std::vector<std::string> files, tags;
};
// Set by run_file_tag for as long as its dialog is open; the ft_ functions use it without a null
// check.
file_tag_state* ft = nullptr;

int ft_kind() { return ft->context == 3 ? NAVGEN_DEFAULTS : NAVGEN_NAV; }

// The directory resolved and checked; the lists emptied when it fails.
int ft_check_dir(ads_hdlg dlg, int messages) {
    // Emptying both lists first means a failed check can't leave names from the previous directory
    // to be picked or matched.
    ft->files.clear();
    ft->tags.clear();
    bool ok = true;
    // With messages the user is told why the variable fails; without them the same test is made
    // silently, because ft_refill runs this on every change of the location.
    if (*ft->l.mode == REF_ENV && !(messages ? env_var_check(*ft->l.var) : std::getenv(ft->l.var->c_str()) != nullptr))
        ok = false;
    if (ok && *ft->l.mode == REF_PATH && blank(*ft->l.path)) {
        if (messages) show_alert("A directory must be specified.");
        ok = false;
    }
    if (ok) {
        ok = navgen_resolve_ref(*ft->l.mode, *ft->l.var, *ft->l.path, ft_kind(), "directory", nullptr, messages, 0,
                                ft->dir) != 0;
        // A reference can resolve to a path that is no directory, so the result is tested
        // separately before it is listed.
        if (ok && !is_directory(ft->dir)) {
            if (messages) not_a_directory(ft->dir);
            ok = false;
        }
    }
    // The resolved directory is shown shortened; on failure the text is cleared so that it doesn't
    // name a directory that is not listed.
    ads_set_tile(dlg, "text4", ok ? path_abbrev(ft->dir, 30).c_str() : "");
    if (ok) {
        nlist_ptr list;
        dir_list_files(slot_of(list), ft->dir, ft->context == 3 ? "*.TBL" : "*");
        for (const nlist* n = list.get(); n; n = n->NEXT) {
            std::string name = n->STR1 ? n->STR1 : "";
            // The pattern "*" can also return the entries for the directory itself and its parent,
            // which are not files to choose.
            if (name == "." || name == "..") continue;
            // Table names are kept without extension, which ft_read_tags puts back before it opens
            // the file.
            if (ft->context == 3) fname_strip_ext(name);
            ft->files.push_back(name);
        }
    }
    fill_names(dlg, "list1", ft->files);
    // The tags belong to a file, so list2 stays empty until ft_read_tags fills it for the current
    // one.
    fill_names(dlg, "list2", {});
    return ok ? 1 : 0;
}

// Reads the tags of the current file from the directory that ft_check_dir resolved, so that check
// has to come first. With a blank file name the list is just emptied. The stored tag is not
// changed, even when the new file doesn't have it.
void ft_read_tags(ads_hdlg dlg) {
    ft->tags.clear();
    if (!blank(*ft->file)) {
        std::string f = *ft->file;
        if (ft->context == 3) fname_set_ext(f, "TBL");
        navgen_list_file_tags(path_join(ft->dir, f), ft->tags);
        if (ft->context == 3 && ft->tags.empty()) show_alert("There are no tags in the specified file.");
    }
    fill_names(dlg, "list2", ft->tags);
    // If the file also has the tag chosen before, it is marked again, so changing to a file with
    // the same tags keeps the choice visible.
    const int t = position_of(ft->tags, *ft->tag);
    if (t >= 0) ads_set_tile(dlg, "list2", std::to_string(t).c_str());
}

// Runs at the start of the dialog and after each change of the location. It asks for no messages,
// because a half-entered location is normal here; ft_accept_cb repeats the check with messages.
void ft_refill(ads_hdlg dlg) {
    if (!ft_check_dir(dlg, 0)) return;
    const int f = position_of(ft->files, *ft->file);
    if (f >= 0) ads_set_tile(dlg, "list1", std::to_string(f).c_str());
    ft_read_tags(dlg);
}

void ft_list1_cb(ads_callback_packet* p) {
    const int i = std::atoi(value_of(p).c_str());
    // An index outside the list is ignored, and so the stored file remains. An empty value reads
    // as 0 and picks the first file if there is one.
    if (i < 0 || i >= static_cast<int>(ft->files.size())) return;
    *ft->file = ft->files[static_cast<std::size_t>(i)];
    ads_set_tile(p->dialog, "edit3", ft->file->c_str());
    // The tags shown still belong to the previous file, so they are read again at once.
    ft_read_tags(p->dialog);
}

void ft_list2_cb(ads_callback_packet* p) {
    const int i = std::atoi(value_of(p).c_str());
    // The same guard as for the files; with no tags read, every index is refused.
    if (i < 0 || i >= static_cast<int>(ft->tags.size())) return;
    *ft->tag = ft->tags[static_cast<std::size_t>(i)];
    ads_set_tile(p->dialog, "edit4", ft->tag->c_str());
}

// The word in which carries its own trailing blank: "file " gives "is not on the file list." and
// "" gives "is not on the list."
void not_on_list(const std::string& v, const char* which) {
    const std::string text = "\"" + v + "\" is not on the " + which + "list.";
    show_alert(text.c_str());
}

// A typed file must be one of the listed ones. Text that is blank or unknown brings a message and
// leaves the stored file as it was, while the box keeps what was typed, so ft_accept_cb has to
// look at the box again.
void ft_edit3_cb(ads_callback_packet* p) {
    const std::string v = value_of(p);
    if (blank(v)) {
        show_alert("A value must be entered.");
        return;
    }
    const int i = position_of(ft->files, v);
    if (i < 0) {
        not_on_list(v, "");
        return;
    }
    *ft->file = ft->files[static_cast<std::size_t>(i)];
    ads_set_tile(p->dialog, "list1", std::to_string(i).c_str());
    ft_read_tags(p->dialog);
}

// Works like the file box, except that a blank entry clears the tag of a description file and is
// refused for a table.
void ft_edit4_cb(ads_callback_packet* p) {
    const std::string v = value_of(p);
    if (blank(v)) {
        if (ft->context == 3) show_alert("A value must be entered.");
        else *ft->tag = "";
        return;
    }
    const int i = position_of(ft->tags, v);
    if (i < 0) {
        not_on_list(v, "");
        return;
    }
    *ft->tag = ft->tags[static_cast<std::size_t>(i)];
    ads_set_tile(p->dialog, "list2", std::to_string(i).c_str());
}

// Checks everything afresh from the tiles rather than relying on the edit callbacks, which leave
// the stored values alone when they refuse a text. The order matters: the directory gives the
// files, the file gives the tags, and each is needed to check the next. Any failure leaves the
// dialog open.
void ft_accept_cb(ads_callback_packet* p) {
    ads_hdlg d = p->dialog;
    // This rebuilds and redraws the file list, so the chosen file has to be marked in it again
    // further down.
    if (!ft_check_dir(d, 1)) return;
    char buf[512] = "";
    ads_get_tile(d, "edit3", buf, sizeof buf);
    const std::string file = buf;
    if (blank(file)) {
        show_alert("A file must be specified.");
        ads_mode_tile(d, "edit3", MODE_SETFOCUS);
        return;
    }
    const int f = position_of(ft->files, file);
    if (f < 0) {
        not_on_list(file, "file ");
        ads_mode_tile(d, "edit3", MODE_SETFOCUS);
        return;
    }
    *ft->file = ft->files[static_cast<std::size_t>(f)];
    ads_set_tile(d, "list1", std::to_string(f).c_str());
    // The file may differ from the one whose tags were last read, so the tag is checked against a
    // fresh list.
    ft_read_tags(d);
    ads_get_tile(d, "edit4", buf, sizeof buf);
    const std::string tag = buf;
    if (blank(tag)) {
        // A description reference may do without a tag; a table may not.
        if (ft->context == 4) {
            *ft->tag = "";
            ads_done_dialog(d, 1);
            return;
        }
        show_alert("A tag must be specified.");
        ads_mode_tile(d, "edit4", MODE_SETFOCUS);
        return;
    }
    const int t = position_of(ft->tags, tag);
    if (t < 0) {
        not_on_list(tag, "tag ");
        ads_mode_tile(d, "edit4", MODE_SETFOCUS);
        return;
    }
    *ft->tag = ft->tags[static_cast<std::size_t>(t)];
    ads_done_dialog(d, 1);
}

void ft_help_cb(ads_callback_packet*) { help("NAV_FILE_GEN,File/Tag"); }

// 1 after OK with the location, file and tag kept; everything back as it was otherwise.
int run_file_tag(int context, int* mode, std::string* var, std::string* path, std::string* file, std::string* tag) {
    navgen_settings& s = cur();
    // Copies are taken before a default path is filled in below, so cancelling also takes that
    // default back.
    const int m0 = *mode;
    const std::string v0 = *var, p0 = *path, f0 = *file, t0 = *tag;
    file_tag_state st;
    st.context = context;
    st.l = {mode, var, path};
    st.file = file;
    st.tag = tag;
    // An empty plain path gets a starting directory: the support directory "defaults" for tables,
    // or the directory of the current index for descriptions.
    if (*mode == REF_PATH && blank(*path)) {
        if (context == 3) support_dir("defaults", *path);
        else {
            std::string idx = s.index, dir, name;
            path_split(idx, dir, name);
            *path = dir;
        }
    }
    // Both pointers lead to st, which lives in this function, so they must not be used after the
    // dialog has ended.
    dlg_context<file_tag_state> hang(ft, &st);
    dlg_context<location> hang_loc(loc, &st.l);
    // This dialog can open on top of blk_data or blk_settings, which set their own value here. It
    // is saved and put back so that their location callbacks don't call ft_refill once st is gone.
    auto saved_changed = location_changed;
    location_changed = ft_refill;
    const int status = dlg_run({.dcl_id = s.dcl_id,
                                .name = "blk_file_tag",
                                .actions = {{"rcol1", rcol1_cb},
                                            {"edit1", edit1_cb},
                                            {"edit2", edit2_cb},
                                            {"list1", ft_list1_cb},
                                            {"list2", ft_list2_cb},
                                            {"edit3", ft_edit3_cb},
                                            {"edit4", ft_edit4_cb},
                                            {"accept", ft_accept_cb},
                                            {"help", ft_help_cb}},
                                .setup =
                                    [&](ads_hdlg dlg) {
                                        // The texts are shown before the refill, which marks the
                                        // current file and tag in the lists when they are found.
                                        show_location(dlg, st.l);
                                        std::string pattern = context == 3 ? "*.tbl" : "*";
                                        ads_set_tile(dlg, "text3", pattern.c_str());
                                        ads_set_tile(dlg, "edit3", file->c_str());
                                        ads_set_tile(dlg, "edit4", tag->c_str());
                                        ft_refill(dlg);
                                    }});
    location_changed = saved_changed;
    // The caller's fields already hold the new values, so OK has nothing to copy.
    if (status == 1) return 1;
    *mode = m0;
    *var = v0;
    *path = p0;
    *file = f0;
    *tag = t0;
    return 0;
}

// ---- blk_func

std::vector<std::string> unit_names() {
    std::vector<std::string> out;
    // Units without a second string are skipped, so a position in pop2 is an index into this list
    // and not into baseunits. func_accept_cb builds the same list again to read the position back.
    for (const nlist* u = settings().baseunits.get(); u; u = u->NEXT)
        if (u->STR2) out.push_back(u->STR2);
    return out;
}

// The tiles for block type, unit and options apply only to function type 1, and the table tiles
// need a block type other than 0 as well, because nvi_func_line leaves the table out for a real
// block.
void func_enable(ads_hdlg dlg) {
    const navgen_settings& s = cur();
    const bool blkins = s.blk_func_type == 1;
    tile_enable(dlg, {"row1", "pop1", "pop2", "toggle1", "toggle2", "toggle3", "toggle4", "toggle5", "text5", "text6"},
                blkins);
    tile_enable(dlg, {"button1", "text1", "text2", "text3", "text4"}, blkins && s.blk_type != 0);
}

// Shows the table reference and its tag shortened for the dialog; the settings keep them in full.
// Without a table file the reference is shown empty, as a directory alone would look like a choice
// already made.
void func_tables(ads_hdlg dlg) {
    const navgen_settings& s = cur();
    const std::string where = navgen_compose_ref(s.tbl_use_prefix, s.tbl_prefix, s.tbl_path, s.tbl_file, "TBL");
    ads_set_tile(dlg, "text1", path_abbrev(s.tbl_file.empty() ? "" : where, 30).c_str());
    std::string tag = s.tbl_tag;
    if (tag.size() > 10) tag.resize(10);
    ads_set_tile(dlg, "text2", tag.c_str());
}

void func_rcol1_cb(ads_callback_packet* p) {
    // Anything other than "rb2" counts as function type 1.
    cur().blk_func_type = value_of(p) == "rb2" ? 2 : 1;
    func_enable(p->dialog);
}

void func_pop1_cb(ads_callback_packet* p) {
    // The limits match the eight names filled in by run_func, so the value stored is a valid type
    // for nav_block_type_name too.
    cur().blk_type = std::clamp(std::atoi(value_of(p).c_str()), 0, 7);
    func_enable(p->dialog);
}

void func_button1_cb(ads_callback_packet* p) {
    navgen_settings& s = cur();
    // tbl_use_path is set only after OK, and function_text shows no table until then. A cancelled
    // choice leaves the fields and the flag as they were.
    if (run_file_tag(3, &s.tbl_use_prefix, &s.tbl_prefix, &s.tbl_path, &s.tbl_file, &s.tbl_tag)) s.tbl_use_path = 1;
    func_tables(p->dialog);
}

// The unit is stored before the check of the table, so a refused OK has already changed it; that
// does no harm, because run_func restores the settings if the user then cancels.
void func_accept_cb(ads_callback_packet* p) {
    navgen_settings& s = cur();
    char buf[64] = "";
    ads_get_tile(p->dialog, "pop2", buf, sizeof buf);
    const auto units = unit_names();
    const int u = std::atoi(buf);
    // With no units to choose from, the unit already stored is kept.
    if (u >= 0 && u < static_cast<int>(units.size())) s.unit = units[static_cast<std::size_t>(u)];
    // The same rule is applied again by add_accept_cb, since a run can be started without opening
    // this dialog.
    if (s.blk_func_type == 1 && s.blk_type != 0 && (s.tbl_file.empty() || s.tbl_tag.empty())) {
        show_alert("A standard table file and tag\nmust be specified.");
        return;
    }
    // The order has to match the opts array in run_func: toggle1 is allow_rotate and toggle5 is
    // attrib_style. It is also the order in which function_text hands the options to
    // nvi_func_line.
    int* opts[] = {&s.allow_rotate, &s.allow_flip, &s.attrib_rot, &s.repeat, &s.attrib_style};
    for (int i = 0; i < 5; ++i) toggle_get(p->dialog, ("toggle" + std::to_string(i + 1)).c_str(), opts[i]);
    ads_done_dialog(p->dialog, 1);
}

void func_help_cb(ads_callback_packet*) { help("NAV_FILE_GEN,Function"); }

// The callbacks change the settings directly, so a copy taken on entry is written back unless the
// dialog ends with 1. The copy and the restore cover the navgen_values part of the settings.
int run_func() {
    navgen_settings& s = cur();
    const navgen_values saved = s;
    const int status = dlg_run({.dcl_id = s.dcl_id,
                                .name = "blk_func",
                                .actions = {{"rcol1", func_rcol1_cb},
                                            {"pop1", func_pop1_cb},
                                            {"button1", func_button1_cb},
                                            {"accept", func_accept_cb},
                                            {"help", func_help_cb}},
                                .setup =
                                    [&](ads_hdlg dlg) {
                                        ads_set_tile(dlg, "rcol1", s.blk_func_type == 2 ? "rb2" : "rb1");
                                        std::vector<std::string> types;
                                        // The position in this list is the block type, so the
                                        // order must be that of nav_block_type_name: position 1 is
                                        // "Schematic" here and "schem" there.
                                        for (const char* t : {"Real", "Schematic", "Unit_1", "Unit_2", "Unit_3",
                                                              "Unit_1s", "Unit_1z", "Unit_2xy"})
                                            types.push_back(t);
                                        fill_names(dlg, "pop1", types);
                                        ads_set_tile(dlg, "pop1", std::to_string(s.blk_type).c_str());
                                        const auto units = unit_names();
                                        fill_names(dlg, "pop2", units);
                                        const int u = position_of(units, s.unit);
                                        // A stored unit that is not among the known ones shows the
                                        // first unit instead.
                                        ads_set_tile(dlg, "pop2", std::to_string(u < 0 ? 0 : u).c_str());
                                        const int opts[] = {s.allow_rotate, s.allow_flip, s.attrib_rot, s.repeat,
                                                            s.attrib_style};
                                        for (int i = 0; i < 5; ++i)
                                            toggle_set(dlg, ("toggle" + std::to_string(i + 1)).c_str(), opts[i]);
                                        func_tables(dlg);
                                        func_enable(dlg);
                                    }});
    if (status != 1) static_cast<navgen_values&>(s) = saved;
    return status;
}

// ---- blk_settings

std::string function_text(const navgen_settings& s) {
    // Only function type 1 has a blkins line; otherwise this fixed text stands in for it. The
    // table is left empty until one has been accepted in the function dialog, and the result is
    // cut to 35 characters for display.
    if (s.blk_func_type != 1) return "AutoCAD Insert";
    const std::string table = s.tbl_use_path ? navgen_compose_ref(s.tbl_use_prefix, s.tbl_prefix, s.tbl_path,
                                                                  s.tbl_file, "TBL")
                                             : "";
    std::string t = nvi_func_line(s.blk_type, s.unit, table, s.tbl_tag,
                                  {s.allow_rotate, s.allow_flip, s.attrib_rot, s.repeat, s.attrib_style});
    if (t.size() > 35) t.resize(35);
    return t;
}

// Sets up the distance box for the tile edit3; the label names the value. run_settings fills in
// the value itself.
eb_dist height_box() {
    eb_dist e;
    e.key = "edit3";
    e.label = "height offset";
    return e;
}
// The distance box of the open blk_settings dialog, which is a local of run_settings. The
// callbacks for the height and for OK reach it through this pointer.
eb_dist* height_slot = nullptr;

void settings_edit3_cb(ads_callback_packet* p) { valid_eb_dist(p->dialog, height_slot, nullptr); }

// Offers the Autolayer groups with the present text of the box passed along, and writes the box
// only if one is chosen. The setting itself is stored by settings_accept_cb, which reads the box
// again.
void settings_button3_cb(ads_callback_packet* p) {
    nlist_ptr groups;
    std::string listing;
    al_group_names(slot_of(groups), listing, 1);
    std::string chosen;
    char buf[64] = "";
    ads_get_tile(p->dialog, "edit4", buf, sizeof buf);
    if (get_generic("Select an Autolayer Group", groups.get(), "Groups", 0, -1, buf, chosen))
        ads_set_tile(p->dialog, "edit4", no_blanks(chosen, 31).c_str());
}

void settings_button1_cb(ads_callback_packet* p) {
    // The function dialog has already stored its values by the time it returns 1; only the shown
    // text has to be brought up to date.
    if (run_func() == 1) ads_set_tile(p->dialog, "text3", function_text(cur()).c_str());
}

// Values are stored as the checks go along, and a check that fails leaves the dialog open with
// some of them already changed. run_settings undoes them all if the user gives up.
void settings_accept_cb(ads_callback_packet* p) {
    navgen_settings& s = cur();
    ads_hdlg d = p->dialog;
    char buf[512] = "";
    ads_get_tile(d, "rrow1", buf, sizeof buf);
    const std::string v = buf;
    // The buttons rb4 to rb7 stand for views 1 to 4, and an unknown value falls back to 1. The
    // views array in run_settings is the other direction and must agree with it.
    s.blk_view = v == "rb5" ? 2 : v == "rb6" ? 3 : v == "rb7" ? 4 : 1;
    ads_get_tile(d, "edit4", buf, sizeof buf);
    // The same limit of 31 characters that nvi_write_entry uses, so the group is written to the
    // file as it is stored here.
    s.blk_al_group = no_blanks(buf, 31);
    // The value in the slot is taken only after the box has passed this check.
    if (!valid_eb_dist(d, height_slot, nullptr)) return;
    s.height_off = height_slot->value;
    if (s.blk_use_prefix == REF_ENV && !env_var_check(s.blk_prefix)) return;
    std::string dir;
    if (!navgen_resolve_ref(s.blk_use_prefix, s.blk_prefix, s.blk_dir, NAVGEN_BLK_DIRS, "block directory", nullptr, 1,
                            0, dir))
        return;
    if (!is_directory(dir)) {
        not_a_directory(dir);
        return;
    }
    // Marks the block settings as confirmed: from now on run_settings shows the stored layer group
    // and no longer the group of the main dialog.
    s.blk_use_path = 1;
    ads_done_dialog(d, 1);
}

void settings_help_cb(ads_callback_packet*) { help("NAV_FILE_GEN,Blocks"); }

// add_group is the text in the group box of the main dialog. It serves as the proposed layer group
// until these settings have been accepted once.
int run_settings(const std::string& add_group) {
    navgen_settings& s = cur();
    const navgen_values saved = s;
    location l{&s.blk_use_prefix, &s.blk_prefix, &s.blk_dir};
    dlg_context<location> hang(loc, &l);
    eb_dist h = height_box();
    h.value = s.height_off;
    dlg_context<eb_dist> hang_h(height_slot, &h);
    // The drawings' own directory is proposed for an empty plain path. As saved was copied before
    // this, cancelling removes the proposal again.
    if (s.blk_use_prefix == REF_PATH && s.blk_dir.empty()) s.blk_dir = s.process_dir;
    const std::string group = s.blk_use_path ? s.blk_al_group : no_blanks(add_group, 31);
    auto saved_changed = location_changed;
    // This dialog shows nothing that depends on the location, so the shared callbacks get no
    // refresh to call.
    location_changed = nullptr;
    const int status = dlg_run({.dcl_id = s.dcl_id,
                                .name = "blk_settings",
                                .actions = {{"rcol1", rcol1_cb},
                                            {"edit1", edit1_cb},
                                            {"edit2", edit2_cb},
                                            {"edit3", settings_edit3_cb},
                                            {"button3", settings_button3_cb},
                                            {"button1", settings_button1_cb},
                                            {"accept", settings_accept_cb},
                                            {"help", settings_help_cb}},
                                .setup =
                                    [&](ads_hdlg dlg) {
                                        show_location(dlg, l);
                                        const char* views[] = {"rb4", "rb5", "rb6", "rb7"};
                                        // The clamp keeps the index inside the array whatever was
                                        // loaded: view 3 gives views[2], "rb6", and 0 or 9 give
                                        // "rb4" or "rb7".
                                        ads_set_tile(dlg, "rrow1", views[std::clamp(s.blk_view, 1, 4) - 1]);
                                        eb_dist_show(dlg, h);
                                        ads_set_tile(dlg, "edit4", group.c_str());
                                        ads_set_tile(dlg, "text3", function_text(s).c_str());
                                    }});
    location_changed = saved_changed;
    // Puts back everything the callbacks changed in the navgen_values part, including a function
    // chosen with button1 while this dialog was open.
    if (status != 1) static_cast<navgen_values&>(s) = saved;
    return status;
}

// ---- blk_slides

void slides_enable(ads_hdlg dlg) {
    const bool lib = cur().sld_create_slb != 0;
    tile_enable(dlg, {"button1", "edit3"}, lib);
}

void slides_rrow1_cb(ads_callback_packet* p) {
    // "rb4" means a slide library and any other value means single slides in a directory.
    cur().sld_create_slb = value_of(p) == "rb4";
    slides_enable(p->dialog);
}

void slides_button1_cb(ads_callback_packet* p) {
    navgen_settings& s = cur();
    // The directory has to resolve before there is a place to look for libraries, so the location
    // is checked here as well as on OK.
    if (s.sld_use_prefix == REF_ENV && !env_var_check(s.sld_prefix)) return;
    std::string dir;
    if (!navgen_resolve_ref(s.sld_use_prefix, s.sld_prefix, s.sld_dir, NAVGEN_SLD_DIRS, "slide directory", nullptr, 1,
                            0, dir))
        return;
    std::string chosen;
    if (!get_restricted_file("Select a Slide Library", dir, "SLB", nullptr, 1, 0, chosen)) return;
    std::string d, name;
    // The directory of the chosen file is dropped, and only its name without extension is kept, so
    // picking "doors.slb" gives "doors". Where the library lies is still decided by the location
    // group.
    path_split(chosen, d, name);
    fname_strip_ext(name);
    s.sld_slbname = name;
    ads_set_tile(p->dialog, "edit3", name.c_str());
}

void slides_accept_cb(ads_callback_packet* p) {
    navgen_settings& s = cur();
    ads_hdlg d = p->dialog;
    char buf[512] = "";
    ads_get_tile(d, "edit3", buf, sizeof buf);
    // Taken from the box even if the checks below fail; run_slides restores the old name when the
    // dialog is cancelled.
    s.sld_slbname = buf;
    if (s.sld_create_slb && blank(s.sld_slbname)) {
        show_alert("A slide library name must be specified.");
        return;
    }
    if (s.sld_use_prefix == REF_ENV && !env_var_check(s.sld_prefix)) return;
    std::string out;
    if (s.sld_create_slb) {
        // With an empty directory the name alone is resolved; otherwise the directory and the name
        // are joined first. resolve_slides builds the path the same way, so the run finds the
        // library that was checked here.
        std::string where = s.sld_dir.empty() ? s.sld_slbname : path_join(s.sld_dir, s.sld_slbname);
        if (!navgen_resolve_ref(s.sld_use_prefix, s.sld_prefix, where, NAVGEN_SLD_DIRS, "slide library", "SLB", 1, 1,
                                out))
            return;
    } else {
        if (!navgen_resolve_ref(s.sld_use_prefix, s.sld_prefix, s.sld_dir, NAVGEN_SLD_DIRS, "slide directory", nullptr,
                                1, 0, out))
            return;
        // Single slides need a directory that already exists. A library is only resolved here, and
        // resolve_slides looks later whether the file is there.
        if (!is_directory(out)) {
            not_a_directory(out);
            return;
        }
    }
    toggle_get(d, "toggle1", &s.sld_hide);
    // Set after all the checks have passed; without it, resolve_slides places the slides beside
    // the index.
    s.sld_use_path = 1;
    ads_done_dialog(d, 1);
}

void slides_help_cb(ads_callback_packet*) { help("NAV_FILE_GEN,Slides"); }

int run_slides() {
    navgen_settings& s = cur();
    const navgen_values saved = s;
    // An empty plain path starts with the first of the slide directories, if there is one with a
    // name. The copy in saved is older, so cancelling takes it back.
    if (s.sld_use_prefix == REF_PATH && s.sld_dir.empty() && dirs().sld_dirs.get() && dirs().sld_dirs->STR1)
        s.sld_dir = dirs().sld_dirs->STR1;
    location l{&s.sld_use_prefix, &s.sld_prefix, &s.sld_dir};
    dlg_context<location> hang(loc, &l);
    std::string name = s.sld_slbname;
    // With no library name yet, the name of the index is proposed: an index "doors.nvx" shows
    // "doors". It goes into the box only, and slides_accept_cb stores it if the user accepts.
    if (name.empty() && s.sld_create_slb) {
        std::string idx = s.index, dir;
        path_split(idx, dir, name);
        fname_strip_ext(name);
    }
    auto saved_changed = location_changed;
    location_changed = nullptr;
    const int status = dlg_run({.dcl_id = s.dcl_id,
                                .name = "blk_slides",
                                .actions = {{"rcol1", rcol1_cb},
                                            {"edit1", edit1_cb},
                                            {"edit2", edit2_cb},
                                            {"rrow1", slides_rrow1_cb},
                                            {"button1", slides_button1_cb},
                                            {"accept", slides_accept_cb},
                                            {"help", slides_help_cb}},
                                .setup =
                                    [&](ads_hdlg dlg) {
                                        show_location(dlg, l);
                                        toggle_set(dlg, "toggle1", s.sld_hide);
                                        ads_set_tile(dlg, "rrow1", s.sld_create_slb ? "rb4" : "rb5");
                                        ads_set_tile(dlg, "edit3", name.c_str());
                                        slides_enable(dlg);
                                    }});
    location_changed = saved_changed;
    if (status != 1) static_cast<navgen_values&>(s) = saved;
    return status;
}

// ---- blk_desc: the description lines with a one-line clipboard

enum { DESC_NONE, DESC_PASTE, DESC_TEXT, DESC_REF };

// The state of one open description dialog. The lines are a working copy, so the settings keep
// their old description until the dialog is accepted.
struct desc_state {
    std::vector<std::string> lines;
    // An index into lines, or -1 for none. Each change that moves lines sets it back to -1, so it
    // can't point to the wrong line or past the end.
    int selected = -1;
    std::string clip;
    // Anything but DESC_NONE means that pending waits for the user to pick its place in the list,
    // and the next pick inserts instead of selecting.
    int mode = DESC_NONE;
    std::string pending;
};
desc_state* ds = nullptr;

// Makes the line that refers to a tag in a description file, such as ">>>notes;door1". The leading
// ">>>" is what nvi_description_lines looks for when it writes the reference out as a DESCRIPTION
// line.
std::string reference_line(const navgen_settings& s) {
    return ">>>" + navgen_compose_ref(s.nvd_use_prefix, s.nvd_prefix, s.nvd_path, s.nvd_file, "") + ";" + s.nvd_tag;
}

// Redraws the whole dialog from the state, so callers change ds first and then call this. Cut,
// copy and deselect need a selected line, pasting needs a filled clipboard, and inserting a
// reference needs a description file.
void desc_show(ads_hdlg dlg) {
    fill_names(dlg, "list1", ds->lines);
    if (ds->selected >= 0) ads_set_tile(dlg, "list1", std::to_string(ds->selected).c_str());
    const navgen_settings& s = cur();
    ads_set_tile(dlg, "text2",
                 path_abbrev(s.nvd_file.empty() ? "" : navgen_compose_ref(s.nvd_use_prefix, s.nvd_prefix, s.nvd_path,
                                                                            s.nvd_file, ""),
                             30)
                     .c_str());
    std::string tag = s.nvd_tag;
    if (tag.size() > 10) tag.resize(10);
    ads_set_tile(dlg, "text3", tag.c_str());
    const bool sel = ds->selected >= 0;
    tile_enable(dlg, {"button1", "button2", "button6"}, sel);
    tile_enable(dlg, "button3", !ds->clip.empty());
    tile_enable(dlg, "button5", !s.nvd_file.empty());
}

// A new line: first of an empty list at once, else where the user chooses next.
void desc_insert(ads_hdlg dlg, int mode, const std::string& line, const char* hint) {
    // Clearing the mode first drops an insertion that was still waiting, so at most one line is
    // pending.
    ds->mode = DESC_NONE;
    // An empty list has no line to pick as the destination, so the line goes in straight away.
    if (ds->lines.empty()) {
        ds->lines.push_back(line);
        ds->selected = -1;
        desc_show(dlg);
        return;
    }
    ds->mode = mode;
    ds->pending = line;
    ads_set_tile(dlg, "text1", (std::string(hint) + "  " + line + "  Specify the text's destination.").c_str());
}

void desc_list_cb(ads_callback_packet* p) {
    const int i = std::atoi(value_of(p).c_str());
    if (i < 0 || i >= static_cast<int>(ds->lines.size())) return;
    // The pending line goes in before the line picked: with A, B, C and a pick on B the result is
    // A, new, B, C. The selection is dropped, because the positions have moved.
    if (ds->mode != DESC_NONE) {
        ds->lines.insert(ds->lines.begin() + i, ds->pending);
        ds->mode = DESC_NONE;
        ds->selected = -1;
        ads_set_tile(p->dialog, "text1", "");
        desc_show(p->dialog);
        return;
    }
    ds->selected = i;
    ads_set_tile(p->dialog, "text1", "");
    const std::string& line = ds->lines[static_cast<std::size_t>(i)];
    // A ">" among the first three characters marks the line as a tag, which may be moved but not
    // edited. The substr call is also valid for lines shorter than three characters.
    if (line.substr(0, 3).find('>') != std::string::npos) {
        ads_set_tile(p->dialog, "text1", "Tags can be Cut, Copied, or Pasted but not edited.");
        ads_set_tile(p->dialog, "edit1", "");
    } else {
        ads_set_tile(p->dialog, "edit1", line.c_str());
        ads_mode_tile(p->dialog, "edit1", MODE_SETFOCUS);
    }
    desc_show(p->dialog);
}

void desc_edit1_cb(ads_callback_packet* p) {
    // Typing a text ends a waiting insertion, so the next pick in the list is an ordinary
    // selection again.
    ds->mode = DESC_NONE;
    const std::string v = value_of(p);
    // Without a selection the text becomes a new last line; with one it replaces that line. The
    // selection stays, so another entry replaces the same line again.
    if (ds->selected < 0) ds->lines.push_back(v);
    else ds->lines[static_cast<std::size_t>(ds->selected)] = v;
    desc_show(p->dialog);
}

// One callback serves all seven buttons and tells them apart by the tile key. Buttons 3 to 5
// return early when they start an insertion, because the code at the end would wipe the request
// for a destination that desc_insert has just shown in text1.
void desc_button_cb(ads_callback_packet* p) {
    const std::string key = callback_key(p);
    ads_hdlg d = p->dialog;
    ds->mode = DESC_NONE;
    const bool sel = ds->selected >= 0 && ds->selected < static_cast<int>(ds->lines.size());
    if (key == "button1" && sel) {
        ds->clip = ds->lines[static_cast<std::size_t>(ds->selected)];
        // The line is copied to the clipboard before it is erased, and the selection is cleared,
        // since the index would now mean the following line or none.
        ds->lines.erase(ds->lines.begin() + ds->selected);
        ds->selected = -1;
    } else if (key == "button2" && sel) {
        ds->clip = ds->lines[static_cast<std::size_t>(ds->selected)];
    } else if (key == "button3" && !ds->clip.empty()) {
        desc_insert(d, DESC_PASTE, ds->clip, "Pasting ...");
        return;
    } else if (key == "button4") {
        char buf[512] = "";
        ads_get_tile(d, "edit1", buf, sizeof buf);
        desc_insert(d, DESC_TEXT, buf, "Inserting ...");
        return;
    } else if (key == "button5") {
        // The reference is built from the settings as they are now, so later changes with button7
        // don't alter lines already inserted.
        desc_insert(d, DESC_REF, reference_line(cur()), "Inserting Text File/Tag tag ...");
        return;
    } else if (key == "button6") {
        ds->selected = -1;
        ads_set_tile(d, "list1", "");
    } else if (key == "button7") {
        navgen_settings& s = cur();
        // The result is not needed: the fields are either changed or put back, and desc_show below
        // draws what they now hold.
        run_file_tag(4, &s.nvd_use_prefix, &s.nvd_prefix, &s.nvd_path, &s.nvd_file, &s.nvd_tag);
    }
    ads_set_tile(d, "text1", "");
    desc_show(d);
}

void desc_help_cb(ads_callback_packet*) { help("NAV_FILE_GEN,Description"); }

int run_desc() {
    navgen_settings& s = cur();
    // The lines are edited in a copy, but button7 changes the settings themselves, so these need a
    // copy to go back to as well.
    const navgen_values saved = s;
    desc_state st;
    st.lines = s.data_desc;
    dlg_context<desc_state> hang(ds, &st);
    std::vector<dlg_action> actions = {{"list1", desc_list_cb}, {"edit1", desc_edit1_cb}, {"help", desc_help_cb}};
    static const char* const buttons[] = {"button1", "button2", "button3", "button4", "button5", "button6", "button7"};
    // The action list is built as a variable so that the seven buttons can be added in a loop with
    // the same callback.
    for (const char* b : buttons) actions.push_back({b, desc_button_cb});
    const int status = dlg_run({.dcl_id = s.dcl_id, .name = "blk_desc", .actions = actions,
                                .setup = [&](ads_hdlg dlg) { desc_show(dlg); }});
    if (status == 1) s.data_desc = st.lines;
    else static_cast<navgen_values&>(s) = saved;
    return status;
}

// ---- blk_data

void data_button1_cb(ads_callback_packet* p) {
    // The first line is shown from the settings whatever the result, since run_desc leaves the old
    // description there when it is cancelled.
    run_desc();
    const auto& d = cur().data_desc;
    std::string first = d.empty() ? "" : d.front();
    if (first.size() > 35) first.resize(35);
    ads_set_tile(p->dialog, "text3", first.c_str());
}

void data_accept_cb(ads_callback_packet* p) {
    navgen_settings& s = cur();
    if (blank(s.data_nvi)) {
        show_alert("The NVI file must be specified.");
        return;
    }
    // The extension is taken off the stored name, and "NVI" is handed to navgen_resolve_ref
    // separately. This is done before the later checks, so it stays off even if one of them fails.
    fname_strip_ext(s.data_nvi);
    if (s.data_use_prefix == REF_ENV && !env_var_check(s.data_prefix)) return;
    std::string out;
    if (!navgen_resolve_ref(s.data_use_prefix, s.data_prefix, s.data_nvi, NAVGEN_NAV, "NVI file", "NVI", 1, 1, out))
        return;
    // Set only once the reference has been resolved, so the flag means that the user has confirmed
    // a usable data file.
    s.data_use_path = 1;
    ads_done_dialog(p->dialog, 1);
}

void data_help_cb(ads_callback_packet*) { help("NAV_FILE_GEN,Data"); }

int run_data() {
    navgen_settings& s = cur();
    const navgen_values saved = s;
    // For an empty plain path the index name with the extension NVI is proposed, so "doors.nvx"
    // gives "doors.NVI". saved was taken before, and a cancel removes the proposal.
    if (s.data_use_prefix == REF_PATH && s.data_nvi.empty()) {
        s.data_nvi = s.index;
        fname_set_ext(s.data_nvi, "NVI");
    }
    location l{&s.data_use_prefix, &s.data_prefix, &s.data_nvi};
    dlg_context<location> hang(loc, &l);
    auto saved_changed = location_changed;
    // No other tile here depends on the location. The description dialog can open blk_file_tag
    // from here, which sets its own refresh and puts this null back.
    location_changed = nullptr;
    const int status = dlg_run({.dcl_id = s.dcl_id,
                                .name = "blk_data",
                                .actions = {{"rcol1", rcol1_cb},
                                            {"edit1", edit1_cb},
                                            {"edit2", edit2_cb},
                                            {"button1", data_button1_cb},
                                            {"accept", data_accept_cb},
                                            {"help", data_help_cb}},
                                .setup =
                                    [&](ads_hdlg dlg) {
                                        show_location(dlg, l);
                                        std::string first = s.data_desc.empty() ? "" : s.data_desc.front();
                                        if (first.size() > 35) first.resize(35);
                                        ads_set_tile(dlg, "text3", first.c_str());
                                    }});
    location_changed = saved_changed;
    if (status != 1) static_cast<navgen_values&>(s) = saved;
    return status;
}

// ---- blk_div_grp

struct div_grp_state {
    // The names as typed or picked. They need not be in the index, so a new division or group can
    // be entered.
    std::string div, grp;
    // The position of div among the divisions of the index, or -1 when it is a new name; the
    // groups are listed from it.
    int division = -1;
};
div_grp_state* dg = nullptr;

std::vector<std::string> division_names() {
    std::vector<std::string> out;
    for (const navgen_division& d : cur().divisions) out.push_back(d.name);
    return out;
}

void dg_show_groups(ads_hdlg dlg) {
    const auto& divs = cur().divisions;
    // A division that is not in the index has no groups to offer, so the list is emptied instead
    // of keeping those of the previous one.
    if (dg->division < 0 || dg->division >= static_cast<int>(divs.size())) {
        fill_names(dlg, "list2", {});
        return;
    }
    const auto& groups = divs[static_cast<std::size_t>(dg->division)].groups;
    fill_names(dlg, "list2", groups);
    const int g = position_of(groups, dg->grp);
    if (g >= 0) ads_set_tile(dlg, "list2", std::to_string(g).c_str());
}

void dg_list1_cb(ads_callback_packet* p) {
    dg->division = std::atoi(value_of(p).c_str());
    const auto& divs = cur().divisions;
    // The stored position may now be out of range, which the other functions allow for by testing
    // it again before use.
    if (dg->division < 0 || dg->division >= static_cast<int>(divs.size())) return;
    dg->div = divs[static_cast<std::size_t>(dg->division)].name;
    ads_set_tile(p->dialog, "edit1", dg->div.c_str());
    // The group typed so far is kept and marked in the new list if this division has one of that
    // name.
    dg_show_groups(p->dialog);
}

void dg_list2_cb(ads_callback_packet* p) {
    const auto& divs = cur().divisions;
    if (dg->division < 0 || dg->division >= static_cast<int>(divs.size())) return;
    const auto& groups = divs[static_cast<std::size_t>(dg->division)].groups;
    const int g = std::atoi(value_of(p).c_str());
    if (g < 0 || g >= static_cast<int>(groups.size())) return;
    dg->grp = groups[static_cast<std::size_t>(g)];
    ads_set_tile(p->dialog, "edit2", dg->grp.c_str());
}

void dg_edit1_cb(ads_callback_packet* p) {
    const std::string v = value_of(p);
    if (blank(v)) {
        show_alert("A value must be entered.");
        return;
    }
    dg->div = v;
    // A name not found gives -1, which clears the mark in list1 and empties the groups; it is
    // still accepted as a new division.
    dg->division = position_of(division_names(), v);
    ads_set_tile(p->dialog, "list1", dg->division >= 0 ? std::to_string(dg->division).c_str() : "");
    dg_show_groups(p->dialog);
}

void dg_edit2_cb(ads_callback_packet* p) {
    const std::string v = value_of(p);
    if (blank(v)) {
        show_alert("A value must be entered.");
        return;
    }
    dg->grp = v;
    dg_show_groups(p->dialog);
}

// The boxes are read again, because the edit callbacks keep the old name when they refuse a blank
// text. Only blanks are refused here; the names are not compared with the lists.
void dg_accept_cb(ads_callback_packet* p) {
    char buf[512] = "";
    ads_get_tile(p->dialog, "edit1", buf, sizeof buf);
    if (blank(buf)) {
        show_alert("A division must be specified.");
        ads_mode_tile(p->dialog, "edit1", MODE_SETFOCUS);
        return;
    }
    dg->div = buf;
    ads_get_tile(p->dialog, "edit2", buf, sizeof buf);
    if (blank(buf)) {
        show_alert("A group must be specified.");
        ads_mode_tile(p->dialog, "edit2", MODE_SETFOCUS);
        return;
    }
    dg->grp = buf;
    ads_done_dialog(p->dialog, 1);
}

void dg_help_cb(ads_callback_packet*) { help("NAV_FILE_GEN,Division/Group"); }

// ---- blk_add

void add_enable(ads_hdlg dlg) {
    const navgen_settings& s = cur();
    tile_enable(dlg, "button3", !s.selection.empty() || s.all_blocks);
    tile_enable(dlg, "button2", !s.blocks.empty() && !s.all_blocks);
    tile_enable(dlg, {"button5", "button6", "edit1", "edit2"}, !s.index.empty());
    ads_set_tile(dlg, "error", s.all_blocks ? "All blocks selected." : "");
}

void add_show(ads_hdlg dlg) {
    const navgen_settings& s = cur();
    ads_set_tile(dlg, "text1", path_abbrev(s.process_dir, 50).c_str());
    fill_names(dlg, "list1", s.blocks);
    // The list tile takes its selection as positions with blanks between them: 0, 2 and 5 become
    // "0 2 5". add_list1_cb reads the same form back.
    std::string sel;
    for (int i : s.selection) sel += (sel.empty() ? "" : " ") + std::to_string(i);
    ads_set_tile(dlg, "list1", sel.c_str());
    ads_set_tile(dlg, "text2", path_abbrev(s.index, 34).c_str());
    add_enable(dlg);
}

std::string tile_text(ads_hdlg dlg, const char* key) {
    char buf[512] = "";
    ads_get_tile(dlg, key, buf, sizeof buf);
    return buf;
}

void add_button1_cb(ads_callback_packet* p) {
    navgen_settings& s = cur();
    std::string dir;
    if (!get_directory("Block Directory", s.process_dir.c_str(), dir)) return;
    s.process_dir = path_normalize(dir);
    navgen_list_blocks(s.blocks, s.process_dir);
    // The selection holds positions in the old block list, which mean other drawings or none in
    // the new one, so it is cleared together with the flag for all blocks.
    s.selection.clear();
    s.all_blocks = 0;
    add_show(p->dialog);
}

void add_list1_cb(ads_callback_packet* p) {
    navgen_settings& s = cur();
    s.selection.clear();
    // The value holds the positions of all marked lines, separated by blanks. An empty value reads
    // no number and leaves the selection empty.
    std::istringstream words(value_of(p));
    int i = 0;
    while (words >> i) s.selection.push_back(i);
    // Picking single blocks ends "all blocks"; the two are kept exclusive by each callback that
    // sets one of them.
    s.all_blocks = 0;
    add_enable(p->dialog);
}

void add_all_cb(ads_callback_packet* p) {
    navgen_settings& s = cur();
    s.all_blocks = 1;
    // All blocks are recorded by the flag alone, without filling the selection, so the marks in
    // the list are removed too.
    s.selection.clear();
    ads_set_tile(p->dialog, "list1", "");
    add_enable(p->dialog);
}

void add_clear_cb(ads_callback_packet* p) {
    navgen_settings& s = cur();
    s.all_blocks = 0;
    s.selection.clear();
    ads_set_tile(p->dialog, "list1", "");
    add_enable(p->dialog);
}

void add_button4_cb(ads_callback_packet* p) {
    navgen_settings& s = cur();
    std::string path;
    if (!file_dialog("Select an Index File", s.index.c_str(), "nvx", path, 1, 0, 0)) return;
    path_normalize(path);
    // Choosing the same index again, in whatever case, changes nothing and saves reading it a
    // second time.
    if (name_icmp(path, s.index) == 0) return;
    s.index = path;
    // The divisions belong to the old index, so they go before the new one is read. A file that
    // doesn't exist yet is allowed as an index and simply has no divisions.
    s.divisions.clear();
    if (planx::fs::is_file(path)) {
        // The message stands only while the index is read; add_show ends in add_enable, which sets
        // the same tile again.
        ads_set_tile(p->dialog, "error", "Reading index ...");
        navgen_read_divisions(s, path);
    }
    add_show(p->dialog);
}

void add_div_grp_cb(ads_callback_packet* p) {
    navgen_settings& s = cur();
    // Without divisions there is nothing to choose from, and the user is sent to the boxes of the
    // main dialog instead.
    if (s.divisions.empty()) {
        show_alert("The current index contains no divisions/groups.\nTo specify a division/group,\nyou must use the "
                   "appropriate edit box\nin the main dialogue.");
        return;
    }
    // Starts from the texts now in the main dialog, which may be newer than s.div and s.grp, as
    // those are stored only when it closes or OK is pressed.
    div_grp_state st{tile_text(p->dialog, "edit1"), tile_text(p->dialog, "edit2"), -1};
    st.division = position_of(division_names(), st.div);
    dlg_context<div_grp_state> hang(dg, &st);
    const int status = dlg_run({.dcl_id = s.dcl_id,
                                .name = "blk_div_grp",
                                .actions = {{"list1", dg_list1_cb},
                                            {"list2", dg_list2_cb},
                                            {"edit1", dg_edit1_cb},
                                            {"edit2", dg_edit2_cb},
                                            {"accept", dg_accept_cb},
                                            {"help", dg_help_cb}},
                                .setup =
                                    [&](ads_hdlg dlg) {
                                        ads_set_tile(dlg, "text1", path_abbrev(s.index, 34).c_str());
                                        fill_names(dlg, "list1", division_names());
                                        if (st.division >= 0)
                                            ads_set_tile(dlg, "list1", std::to_string(st.division).c_str());
                                        ads_set_tile(dlg, "edit1", st.div.c_str());
                                        ads_set_tile(dlg, "edit2", st.grp.c_str());
                                        dg_show_groups(dlg);
                                    }});
    if (status != 1) return;
    // The result goes back into the boxes only; keep_div_grp carries it into the settings later.
    ads_set_tile(p->dialog, "edit1", st.div.c_str());
    ads_set_tile(p->dialog, "edit2", st.grp.c_str());
}

// The group is read from the box at this moment, so the proposed layer group follows what the user
// has typed there.
void add_settings_cb(ads_callback_packet* p) { run_settings(tile_text(p->dialog, "edit2")); }
void add_slides_cb(ads_callback_packet*) { run_slides(); }
void add_data_cb(ads_callback_packet*) { run_data(); }

// A blank box doesn't wipe the stored name, so the last usable division and group are the ones
// shown when the dialog opens again.
void keep_div_grp(ads_hdlg dlg, navgen_settings& s) {
    const std::string d = tile_text(dlg, "edit1"), g = tile_text(dlg, "edit2");
    if (!blank(d)) s.div = d;
    if (!blank(g)) s.grp = g;
}

// The slide library (or directory) of the run, found before anything is written. 1 when the run
// may go on.
int resolve_slides(navgen_settings& s) {
    // Sets slide_dir, and for a library also slb_name and slb_exists. Without confirmed slide
    // settings the place comes from the index: "doors.nvx" gives the library "doors.SLB" in the
    // same directory, or that directory itself for single slides.
    std::string index_dir, index_name, idx = s.index;
    path_split(idx, index_dir, index_name);
    fname_strip_ext(index_name);
    if (s.sld_create_slb) {
        std::string lib;
        if (s.sld_use_path) {
            std::string where = s.sld_dir.empty() ? s.sld_slbname : path_join(s.sld_dir, s.sld_slbname);
            if (!navgen_resolve_ref(s.sld_use_prefix, s.sld_prefix, where, NAVGEN_SLD_DIRS, "slide library", "SLB", 1, 1,
                                    lib))
                return 0;
            s.slb_name = s.sld_slbname;
        } else {
            lib = s.index;
            fname_set_ext(lib, "SLB");
            s.slb_name = index_name;
        }
        // An existing library is added to only if the user agrees and its header passes the check.
        // All of this happens before the main dialog closes, so a refusal returns to it with
        // nothing written.
        s.slb_exists = planx::fs::is_file(lib) ? 1 : 0;
        if (s.slb_exists) {
            const std::string quoted = "\"" + lib + "\"";
            if (yes_no_box("Add to Slide Library?", 1, 0, "The slide library", quoted.c_str(),
                           "already exists.  Add the new slides to it?") != 1)
                return 0;
            auto f = planx::fs::open_file(lib, "rb");
            if (!f) {
                report_warning(msg_code::file_read, lib.c_str(), 0);
                return 0;
            }
            if (!slb_check_header(f.get())) {
                show_alert("Invalid slide library specified.\nPlease specify a different slide library.");
                return 0;
            }
        }
        std::string dir, name;
        // Directory and name are taken from the path as finally resolved, so both fit the file
        // that was just checked.
        path_split(lib, dir, name);
        s.slide_dir = dir;
        fname_strip_ext(name);
        s.slb_name = name;
        return 1;
    }
    if (s.sld_use_path) {
        std::string dir;
        if (!navgen_resolve_ref(s.sld_use_prefix, s.sld_prefix, s.sld_dir, NAVGEN_SLD_DIRS, "slide directory", nullptr,
                                1, 0, dir))
            return 0;
        s.slide_dir = dir;
    } else {
        s.slide_dir = index_dir;
    }
    return 1;
}

// Checks the whole input and closes with 200, which tells cmd_nav_gen to do a run. Each failed
// check leaves the dialog open with its message.
void add_accept_cb(ads_callback_packet* p) {
    navgen_settings& s = cur();
    ads_hdlg d = p->dialog;
    if (s.index.empty()) {
        show_alert("An index must be specified.");
        return;
    }
    // Stored before the dialog closes, because after the run it opens again and fills its boxes
    // from the settings.
    keep_div_grp(d, s);
    // The box is tested and not s.div, which may still hold an older name when the box is blank.
    if (blank(tile_text(d, "edit1"))) {
        show_alert("A division must be specified.");
        ads_mode_tile(d, "edit1", MODE_SETFOCUS);
        return;
    }
    if (blank(tile_text(d, "edit2"))) {
        show_alert("A group must be specified.");
        ads_mode_tile(d, "edit2", MODE_SETFOCUS);
        return;
    }
    if (s.blocks.empty() || (s.selection.empty() && !s.all_blocks)) {
        show_alert("One or more blocks must be selected\nfor processing.");
        return;
    }
    if (s.process_dir.empty()) {
        show_alert("A directory containing blocks to be processed\nmust be specified.");
        return;
    }
    if (s.blk_func_type == 1 && s.blk_type != 0 && (s.tbl_file.empty() || s.tbl_tag.empty())) {
        show_alert("A standard table file and tag\nmust be specified.");
        return;
    }
    // Comes last, as it may ask the user about an existing library, and that question makes sense
    // only when everything else is in order.
    if (!resolve_slides(s)) return;
    ads_done_dialog(d, 200);
}

// Closing this way still keeps the division and group, and the status 1 makes cmd_nav_gen save the
// settings.
void add_cancel_cb(ads_callback_packet* p) {
    keep_div_grp(p->dialog, cur());
    ads_done_dialog(p->dialog, 1);
}

void add_help_cb(ads_callback_packet*) { help("NAV_FILE_GEN,Main"); }

// Gives 200 to start a run and 1 when the user closes the dialog. The settings are left as the
// user set them in both cases, unlike in the sub-dialogs.
int run_add(navgen_settings& s) {
    return dlg_run({.dcl_id = s.dcl_id,
                    .name = "blk_add",
                    .actions = {{"button1", add_button1_cb},
                                {"list1", add_list1_cb},
                                {"button2", add_all_cb},
                                {"button3", add_clear_cb},
                                {"button4", add_button4_cb},
                                {"button5", add_div_grp_cb},
                                {"button6", add_div_grp_cb},
                                {"button7", add_settings_cb},
                                {"button8", add_slides_cb},
                                {"button9", add_data_cb},
                                {"accept", add_accept_cb},
                                {"cancel", add_cancel_cb},
                                {"help", add_help_cb}},
                    .setup =
                        [&](ads_hdlg dlg) {
                            ads_set_tile(dlg, "edit1", s.div.c_str());
                            ads_set_tile(dlg, "edit2", s.grp.c_str());
                            add_show(dlg);
                        }});
}

}  // namespace

int cmd_nav_gen() {
    if (no_perspective(1)) return RSRSLT;
    cmd_entry(CMD_NO_UNDO);
    navgen_settings s;
    // Makes s the settings that cur() hands to the callbacks, so it has to come before the first
    // dialog and be ended after the last.
    work_scope hang(s);
    // Without the dialog file nothing has been loaded, so this way out ends the scope and the
    // command but doesn't unload a dialog.
    if (!dcl_load("navgen.dcl", &s.dcl_id)) {
        hang.end();
        cmd_exit();
        return RSRSLT;
    }
    navgen_init(s);
    navgen_load_settings(s);
    // The blocks and the divisions depend on the directory and the index just loaded, so they are
    // read after the settings. If either no longer exists, its list stays as it is and the dialog
    // opens all the same.
    if (!s.process_dir.empty() && is_directory(s.process_dir)) navgen_list_blocks(s.blocks, s.process_dir);
    if (planx::fs::is_file(s.index)) navgen_read_divisions(s, s.index);
    // The main dialog opens again after each run with the same settings, so several groups can be
    // made in one command. Any other status ends the loop, and only 1 saves the settings first.
    for (;;) {
        const int status = run_add(s);
        if (status == 200) {
            navgen_run(s);
            continue;
        }
        if (status == 1) {
            std::string path;
            if (dfl_write_path(navgen_dfl_id, path)) navgen_save_settings(s, path);
        }
        break;
    }
    ads_unload_dialog(s.dcl_id);
    hang.end();
    cmd_exit();
    return RSRSLT;
}
