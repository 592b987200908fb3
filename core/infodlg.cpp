/*
 * Runs four dialogs: a plain list, a file name within one folder, a new name, and a directory. The
 * last three keep their arguments and result in local structs and publish them through file-level
 * pointers for as long as the dialog runs, because a callback receives only its packet. An accept
 * callback checks the edit box, and a refused entry leaves the dialog open. An accepted one is
 * stored as the choice and closes the dialog with status 1, the only status on which the caller's
 * out is written.
 */
#include "core/infodlg.h"

#include "ads.h"
#include "core/dlg.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/picker_state.h"
#include "core/report.h"
#include "core/tables.h"
#include "platform/fs/fs_file.h"

#include <cctype>
#include <string_view>

// Points at a local of the picker function that is running, so callbacks may use it only while
// that dialog is open.
picker_state* picker_ctx = nullptr;

namespace {

std::string upper(std::string s) {
    // The cast matters: toupper is undefined for a negative char, which accented letters can be.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// An empty string counts as blank too, since nothing is found in it.
bool blank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Reads at most max characters; the extra byte is for the terminator. A failed read gives an empty
// string, which the accept callbacks then refuse as a missing entry.
std::string tile_text(ads_hdlg dlg, const char* key, int max) {
    std::string buf(static_cast<std::size_t>(max) + 1, '\0');
    if (ads_get_tile(dlg, key, buf.data(), max + 1) != RTNORM) return {};
    // Cuts the buffer at the first null, or the string would keep its padding and compare unequal
    // to the same name.
    buf.resize(std::string_view(buf.c_str()).size());
    return buf;
}

// Does not close the dialog: after the alert the user is back in the edit box. It needs a tile
// with the key "edit1" in the dialog that uses it.
void refuse(ads_hdlg dlg, const std::string& text) {
    show_alert(text.c_str());
    ads_mode_tile(dlg, "edit1", MODE_SETFOCUS);
}

// --- restricted file

struct restricted {
    // ext is held without its dot, which is added where the pattern and the full name are put
    // together.
    std::string directory, ext;
    int saving = 0, standard_ok = 0;
};
restricted* restricted_now = nullptr;

// A plain file name: no separators, drive or parent references.
bool plain_name(std::string_view name) {
    // Two dots are refused anywhere, so "a..b" fails as well as "..\a", while "plan.old" passes.
    // This keeps the joined path inside the given folder.
    return name.find_first_of("\\/:") == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// The tile's value is a row index as text. The row's name is copied into the edit box because that
// is what the accept callback reads.
void file_list_cb(ads_callback_packet* p) {
    std::string v;
    if (!nlist_sindex_2_value(picker_ctx->items, p->value, v)) return;
    picker_ctx->choice = v;
    ads_set_tile(p->dialog, "edit1", v.c_str());
}

void file_accept_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    picker_state& st = *picker_ctx;
    const restricted& r = *restricted_now;
    std::string name = tile_text(p->dialog, "edit1", 255);
    if (blank(name)) {
        refuse(p->dialog, "A filename must be entered.");
        return;
    }
    if (!plain_name(name)) {
        refuse(p->dialog, "\"" + name + "\" is not a file name of this folder.");
        return;
    }
    // The extension goes before the comparisons: the list holds bare names, and "standard.dat"
    // must count as the reserved name too.
    fname_strip_ext(name);
    if (!r.standard_ok && upper(name) == "STANDARD") {
        refuse(p->dialog, "The name \"STANDARD\" is reserved and cannot be used.\nPlease choose another filename.");
        return;
    }
    std::string full = name + "." + r.ext;
    if (nlist_find_str(st.items, name.c_str(), 1)) {
        // A listed name is what opening needs, so it is accepted at once; saving asks first, and
        // any answer but 1 returns to the dialog.
        if (r.saving) {
            std::string line = "The file \"" + full + "\" already exists. Overwrite?";
            if (yes_no_box("Saving File", 2, PAD_CENTER, line.c_str(), nullptr, nullptr) != 1) return;
        }
    } else if (!r.saving) {
        refuse(p->dialog, "\"" + name + "\" does not exist.");
        return;
    } else {
        // For a new file, a trial creation shows whether the folder can be written before the
        // dialog closes. It belongs after the list lookup, because "w" empties a file that exists.
        std::string path = path_join(r.directory, full);
        {
            // The inner block ends the File's life, so the trial file is closed before it is
            // removed.
            planx::fs::File f = planx::fs::open_file(path, "w");
            if (!f) {
                report_warning(msg_code::file_write, path.c_str(), 0);
                return;
            }
        }
        planx::fs::remove_file(path);
    }
    // Stored without the extension; get_restricted_file adds it again to the full path.
    st.choice = name;
    ads_done_dialog(p->dialog, 1);
}

// --- new names

struct new_name {
    // Both lists are only borrowed from the caller. When symbol_mode is set, symbol_option and
    // symbol_check go to the symbol name test, and max_len and spaces_ok have no say.
    const nlist* in_use;
    const nlist* reserved;
    int max_len, symbol_mode, symbol_option, keep_case, spaces_ok;
    int* symbol_check;
};
new_name* new_name_now = nullptr;

// Gives true after telling the user why. It also changes name, to lower case unless keep_case is
// set, so the caller must go on with the changed text for its lookups and result.
bool name_refused(ads_hdlg dlg, const new_name& a, std::string& name) {
    std::string squeezed;
    // The squeezed copy serves only the emptiness test; the name itself keeps its spaces and tabs.
    for (char c : name)
        if (c != ' ' && c != '\t') squeezed += c;
    if (squeezed.empty()) {
        refuse(dlg, "No name has been specified.");
        return true;
    }
    // Only noted here and reported further down, because a symbol name is judged by
    // symbol_name_valid instead of by these characters.
    bool bad_char = false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        bool ok = std::isalpha(u) || std::isdigit(u) || c == '_' || (a.spaces_ok && std::isspace(u));
        if (!ok) {
            bad_char = true;
            break;
        }
    }
    if (!a.keep_case)
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (a.symbol_mode) {
        if (!symbol_name_valid(name.c_str(), a.symbol_option, a.symbol_check)) {
            refuse(dlg, "The name entered is not a valid symbol name.");
            return true;
        }
        return false;
    }
    if (bad_char) {
        refuse(dlg, a.spaces_ok ? "The name can contain only alphabetic characters,\ndigits, spaces, and underscores (_)."
                                : "The name can contain only alphabetic characters,\ndigits, and underscores (_).");
        return true;
    }
    // The callback reads at most 40 characters, so this can refuse only when max_len is below 40:
    // with a max_len of 8, a name of nine characters is refused.
    if (static_cast<int>(name.size()) > a.max_len) {
        refuse(dlg, "The name entered cannot be longer than " + std::to_string(a.max_len) + " characters.");
        return true;
    }
    return false;
}

void name_accept_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    const new_name& a = *new_name_now;
    std::string name = tile_text(p->dialog, "edit1", 40);
    if (name_refused(p->dialog, a, name)) return;
    // Reserved names are tried first, so a name on both lists is reported as one that cannot be
    // used. The casts are there because the lookup takes a non-const list.
    if (nlist_find_str(const_cast<nlist*>(a.reserved), name.c_str(), 1)) {
        refuse(p->dialog, "The name \"" + name + "\" cannot be used.");
        return;
    }
    if (nlist_find_str(const_cast<nlist*>(a.in_use), name.c_str(), 1)) {
        refuse(p->dialog, "The name \"" + name + "\" is already in use.");
        return;
    }
    picker_ctx->choice = name;
    ads_done_dialog(p->dialog, 1);
}

}  // namespace

// Gives the flag that dlg_run sets through its second argument, not the dialog's status; it is 0
// if nothing sets it. The list is not freed here.
int info_list(nlist* list, const char* title, const char* text) {
    int shown = 0;
    dlg_run({.file = "generic.dcl",
             .name = "info_list",
             .setup =
                 [&](ads_hdlg h) {
                     list_tile_fill(h, "list1", list, -1, nullptr);
                     if (text) ads_set_tile(h, "text1", text);
                     if (title) ads_set_tile(h, "dbox", title);
                 }},
            &shown);
    return shown;
}

// Gives 1 with the full path in out, or 0 with out untouched. The dialog shows bare names
// throughout, and the extension returns only at the end.
int get_restricted_file(const char* title, const std::string& directory, const char* ext, const char* def,
                        int saving, int standard_ok, std::string& out) {
    restricted r{directory, ext ? ext : "", saving, standard_ok};
    picker_state st;
    std::string pattern = "*." + r.ext;
    nlist_ptr files;
    dir_list_files(slot_of(files), directory, pattern);
    nlist_strip_ext(files.get());
    // st only borrows the list; files owns it and is declared before the contexts, so it outlives
    // the callbacks that search it.
    st.items = files.get();
    dlg_context<picker_state> ctx(picker_ctx, &st);
    dlg_context<restricted> args(restricted_now, &r);
    int status = dlg_run({.file = "generic.dcl",
                          .name = "get_restricted_file",
                          .actions = {{"list1", file_list_cb}, {"accept", file_accept_cb}},
                          .setup = [&](ads_hdlg dlg) {
                              st.dlg = dlg;
                              std::string start;
                              if (def) {
                                  start = def;
                                  fname_strip_ext(start);
                                  // A default that is in the list is selected and shown in the
                                  // list's own spelling; one that is not leaves the edit box
                                  // empty.
                                  nlist* hit = nlist_find_str(st.items, start.c_str(), 1);
                                  list_tile_fill(dlg, "list1", st.items, -1, hit ? start.c_str() : nullptr);
                                  start = hit ? hit->STR1 : "";
                                  ads_set_tile(dlg, "edit1", start.c_str());
                                  ads_mode_tile(dlg, "edit1", MODE_SETSEL);
                              } else {
                                  list_tile_fill(dlg, "list1", st.items, 0, nullptr);
                              }
                              st.choice = start;
                              if (title) ads_set_tile(dlg, "dbox", title);
                              ads_set_tile(dlg, "text2", path_abbrev(directory, 29).c_str());
                              ads_set_tile(dlg, "text1", pattern.c_str());
                              ads_mode_tile(dlg, "edit1", MODE_SETFOCUS);
                          }});
    if (status != 1) return 0;
    out = path_join(directory, st.choice);
    // With ext "dat", the choice "plan" ends as plan.dat in the directory.
    fname_set_ext(out, r.ext);
    return 1;
}

// Unlike the file dialog, this one starts with an empty edit box and shows neither list; a clash
// is reported only on accept. The checks all sit in name_accept_cb, and out is set only when they
// pass.
int get_new_name(const char* title, const nlist* in_use, int max_len, int symbol_mode, int symbol_option,
                 int keep_case, int spaces_ok, const nlist* reserved, std::string& out, int* symbol_check) {
    new_name a{in_use, reserved, max_len, symbol_mode, symbol_option, keep_case, spaces_ok, symbol_check};
    picker_state st;
    dlg_context<picker_state> ctx(picker_ctx, &st);
    dlg_context<new_name> args(new_name_now, &a);
    int status = dlg_run({.file = "generic.dcl",
                          .name = "get_new_name",
                          .actions = {{"accept", name_accept_cb}},
                          .setup = [&](ads_hdlg dlg) {
                              st.dlg = dlg;
                              if (title) ads_set_tile(dlg, "dbox", title);
                              ads_set_tile(dlg, "edit1", "");
                              ads_mode_tile(dlg, "edit1", MODE_SETFOCUS);
                          }});
    if (status != 1) return 0;
    out = st.choice;
    return 1;
}

namespace {

// current is the directory on show and rows owns its list, in the order of the tile, so that a row
// index from the host finds its node. choice is filled on accept only.
struct dir_chooser {
    std::string current;
    nlist_ptr rows;
    std::string choice;
};
dir_chooser* dir_now = nullptr;

// The parent of a directory: up to its last backslash, a drive root keeping its backslash.
std::string parent_dir(const std::string& d) {
    // For example, "C:\jobs\a" gives "C:\jobs", and "C:\jobs" is cut to "C:" and gets its
    // backslash back as "C:\". A path with no backslash is returned as it is.
    auto at = d.find_last_of('\\');
    if (at == std::string::npos) return d;
    std::string up = d.substr(0, at);
    if (up.size() == 2 && up[1] == ':') up += '\\';
    return up.empty() ? d : up;
}

bool dir_show(ads_hdlg dlg, const std::string& d) {
    // Tested before anything changes, so a directory that cannot be shown leaves the rows, the
    // current directory and the tiles as they were.
    if (!is_directory(d)) return false;
    nlist* rows = nullptr;
    dir_list_dirs(&rows, d, 1);
    // Frees the previous rows, so node pointers taken before this call are dead after it.
    dir_now->rows.reset(rows);
    dir_now->current = d;
    list_tile_fill(dlg, "list1", rows, 0, nullptr);
    ads_set_tile(dlg, "edit1", d.c_str());
    ads_set_tile(dlg, "text1", path_abbrev(d, 30).c_str());
    return true;
}

void dir_list_cb(ads_callback_packet* p) {
    dir_chooser& c = *dir_now;
    // A missing value becomes -1 and selects no row.
    int idx = std::atoi(p->value ? p->value : "-1");
    nlist* row = idx >= 0 ? nlist_nth(c.rows.get(), idx) : nullptr;
    if (!row || !row->STR1) return;
    std::string name = row->STR1;
    if (p->reason == CBR_DOUBLE_CLICK) {
        // A row whose INT1 is 1 is a path of its own: "D:" leads to "D:\" and is not joined to the
        // current directory. The target is worked out in full before dir_show replaces the rows
        // that row points into.
        std::string to = name == ".." ? parent_dir(c.current) : row->INT1 == 1 ? name + "\\" : path_join(c.current, name);
        dir_show(p->dialog, to);
    } else if (p->reason == CBR_SELECT && name != ".." && row->INT1 != 1) {
        // A single click only proposes the subdirectory in the edit box; the list stays where it
        // is until a double click.
        ads_set_tile(p->dialog, "edit1", path_join(c.current, name).c_str());
    }
}

void dir_accept_cb(ads_callback_packet* p) {
    std::string typed = tile_text(p->dialog, "edit1", 255);
    if (blank(typed)) {
        refuse(p->dialog, "A directory name must be entered.");
        return;
    }
    // The typed text is what counts, not the directory on show, so a path can be entered without
    // browsing to it.
    if (!is_directory(typed)) {
        refuse(p->dialog, "Could not find the directory\n\"" + typed + "\".");
        return;
    }
    dir_now->choice = typed;
    ads_done_dialog(p->dialog, 1);
}

}  // namespace

int get_directory(const char* title, const char* start, std::string& out) {
    dir_chooser c;
    std::string from = start ? start : "";
    // A start that is empty or not a directory is replaced by the current working directory.
    if (from.empty() || !is_directory(from)) get_cwd(from);
    int status = 0;
    {
        dlg_context<dir_chooser> ctx(dir_now, &c);
        status = dlg_run({.file = "io.dcl",
                          .name = "get_directory",
                          .actions = {{"list1", dir_list_cb}, {"accept", dir_accept_cb}},
                          .setup = [&](ads_hdlg h) {
                              if (title) ads_set_tile(h, "dbox", title);
                              // If even that directory cannot be shown, its name is still recorded
                              // and offered for editing above an unfilled list.
                              if (!dir_show(h, from)) {
                                  c.current = from;
                                  ads_set_tile(h, "edit1", from.c_str());
                              }
                          }});
    }
    // The choice is read after the context has ended; c lives in the outer scope, so it is still
    // there.
    if (status != 1) return 0;
    out = c.choice;
    return 1;
}
