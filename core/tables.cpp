/*
 * Looks names up in the drawing's symbol tables and in the host's linetype and pattern files, and
 * builds name checks, list filters and loading on that. table_flags is the way into the drawing:
 * checks and filters compare its group 70 bits with what the caller permits, the checks refusing a
 * single name with a message, the filters removing nodes from a list. Both kinds of definition
 * file go through read_definitions, which hands names to a callback. ltype_ensure_loaded joins the
 * two sides: the drawing first, then acad.lin, then the host's command. Copying files and making
 * temporary names stand apart from this.
 */
#include "core/tables.h"

#include "ads.h"
#include "core/dfl.h"
#include "core/hostcall.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "core/varstack.h"
#include "core/words.h"
#include "platform/fs/fs_file.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

using planx::settings;

namespace fs = planx::fs;

namespace {

// Tested after a name has been added, so a string can exceed this by part of its last name; a
// buffer for it needs more room.
constexpr std::size_t wildcard_limit = 450;

void print_text(const std::string& text) { ads_printf("%s", text.c_str()); }

std::string quoted(const char* s) { return "\"" + std::string(s ? s : "") + "\""; }

// Taking off both characters lets files with CR LF line ends give the same names as those with LF
// alone.
void chomp(std::string& line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

// The group 70 flags of a table entry; false when the table has no such entry.
bool table_flags(const char* table, const char* name, int& flags, std::string* stored_name) {
    // A null or empty name is not looked up and counts as missing. flags and stored_name are then
    // left as they were, so callers set them beforehand.
    rb_ptr rec{name && *name ? ads_tblsearch(table, name, 0) : nullptr};
    if (!rec) return false;
    flags = 0;
    for (const resbuf* rb = rec.get(); rb; rb = rb->rbnext) {
        // The table's own spelling of the name may differ in case from the one asked for; messages
        // show the stored one.
        if (rb->restype == 70) flags = rb->resval.rint;
        else if (rb->restype == 2 && stored_name && rb->resval.rstring) *stored_name = rb->resval.rstring;
    }
    return true;
}

bool ltype_in_drawing(const std::string& name) {
    int flags = 0;
    return table_flags("LTYPE", name.c_str(), flags, nullptr);
}

bool find_acad_lin(std::string& path) {
    if (host_findfile("acad.lin", path)) return true;
    show_alert("Could not find \"acad.lin\" in any of the directories\nspecified by the environment variable \"ACAD\".");
    return false;
}

bool find_acad_file(const char* name, std::string& path) {
    if (host_findfile(name, path)) return true;
    std::string msg = "Could not find the file \"" + std::string(name) +
                      "\" in the directories\nspecified by the \"ACAD\" environment variable.";
    show_alert(msg.c_str());
    return false;
}

// The name of a "*NAME,..." definition line, up to the first of the stop characters.
std::string definition_name(const std::string& line, const char* stops) {
    // The search starts at 1 to pass the asterisk: "*HIDDEN,text" with "," finds 7 and gives the 6
    // characters HIDDEN. Without a stop character the name is the rest of the line.
    std::size_t end = line.find_first_of(stops, 1);
    return line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

// The pattern filter: one node per filter line, or the default when the file gives none.
nlist* read_pattern_filter() {
    // The caller owns the returned list, which holds at least one node.
    nlist* filter = nullptr;
    std::string path;
    // On failure path names the place where the file was expected, and the branch below creates it
    // there with the default text. The alert has already announced this because recreate is 1.
    if (support_file("defaults", "patfltr.dfl", path, 1)) {
        std::ifstream in = fs::open_in(path, true);
        if (!in) {
            report_warning(msg_code::file_read, path.c_str(), 0);
        } else {
            std::string line;
            while (dfl_read_line(in, line)) {
                if (line.empty() || line[0] == '#' || is_blank_line(line)) continue;
                strip_blanks(line);
                chomp(line);
                upcase(line);
                if (!line.empty()) nlist_add(&filter, line.c_str(), NLIST_LAST);
            }
        }
    } else {
        std::ofstream out = fs::open_out(path, true);
        if (out) {
            dfl_header(out);
            out << patfltr_default;
            // Closing before the test matters: text still in the buffer is written only here, and
            // a failure then shows in the stream's state.
            out.close();
        }
        if (!out) report_warning(msg_code::file_write, path.c_str(), 0);
    }
    if (!filter) nlist_add(&filter, patfltr_default, NLIST_LAST);
    return filter;
}

// The single reasons appear only with spy or verbose on, while filter_names prints its count
// regardless.
void filtered_out(bool tell, const std::string& message) {
    if (tell && (settings().spy || settings().verbose)) print_text(message);
}

}  // namespace

// A null or empty name passes, so callers that need a name test for that themselves, as
// ltype_ensure_loaded does.
int symbol_name_valid(const char* name, int bar_allowed, int* out_bar) {
    std::string_view s = name ? name : "";
    bool bar = s.find('|') != std::string_view::npos;
    // Set before the tests, so the caller learns about the bar even when the name is refused.
    if (out_bar) *out_bar = bar ? 1 : 0;
    // The longest name accepted has 31 characters.
    if (s.size() >= 32) return 0;
    for (char c : s) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$' || c == '-' ||
                  c == '_' || (c == '|' && bar_allowed);
        if (!ok) return 0;
    }
    return 1;
}

// name may be changed: after a result of 1 the caller must go on with the string as it is now, not
// with a copy taken before the call.
int ltype_ensure_loaded(std::string& name, int checking) {
    if (dialog_active(1)) return 0;
    // One the drawing has is used whatever its name (files bring names longer than new ones may be).
    if (!name.empty() && name.find('|') == std::string::npos && ltype_in_drawing(name)) return 1;
    // The bar is allowed here only so that a dependent name reaches the next branch, where it is
    // replaced.
    if (name.empty() || !symbol_name_valid(name.c_str(), 1, nullptr)) return 0;
    if (name.find('|') != std::string::npos) {
        std::string msg = "Xref dependent linetype " + quoted(name.c_str()) + " specified, using " +
                          quoted(word_continuous) + " ...";
        show_msg(msg.c_str());
        // The replacement happens with checking set as well.
        name = word_continuous;
        return 1;
    }
    if (ltype_in_drawing(name)) return 1;
    if (!ltype_in_acad_lin(name.c_str())) return 0;
    // With checking, 1 means that the linetype could be loaded; the drawing has not been changed.
    if (checking) return 1;
    return ltype_load_from_acad_lin(name);
}

int ltype_load_from_acad_lin(const std::string& name) {
    if (!host_has_commands()) {
        print_text("\nCannot load linetype " + quoted(name.c_str()) +
                   ": the host's LINETYPE command is not available in this build.");
        return 0;
    }
    // With FILEDIA at 0 the command takes the file name from its arguments instead of opening a
    // file dialog. The pop below has to run on failure too, or the user's setting would stay
    // changed.
    var_push_int("FILEDIA", 0);
    int rc = host_calls_now().command(RTSTR, "'_.LINETYPE", RTSTR, "_Load", RTSTR, name.c_str(), RTSTR, "acad.lin",
                                      RTSTR, "", 0);
    // A command that broke off may still be waiting for input, so it is cancelled before FILEDIA
    // is restored.
    if (rc != RTNORM) host_command_cancel();
    var_pop("FILEDIA");
    // The command can end normally without having loaded anything, so the table is asked again.
    return rc == RTNORM && ltype_in_drawing(name) ? 1 : 0;
}

namespace {

// Hands the name of every "*NAME,..." definition line of a linetype or pattern file to take, in
// file order, until take gives false; lines are read with at most max characters and the name
// ends at the first of stops. false when the file cannot be opened (after the warning -2002).
bool read_definitions(const std::string& path, std::size_t max, const char* stops,
                      const std::function<bool(const std::string& name)>& take) {
    std::ifstream in = fs::open_in(path);
    if (!in) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return false;
    }
    std::string line;
    while (dfl_read_line(in, line, max)) {
        chomp(line);
        // Descriptions, dash data and comments do not start with an asterisk and are passed over.
        if (line.empty() || line[0] != '*') continue;
        // Stopping early is still a success; false is kept for a file that did not open.
        if (!take(definition_name(line, stops))) break;
    }
    return true;
}

}  // namespace

int ltype_in_acad_lin(const char* name) {
    std::string path;
    if (!find_acad_lin(path)) return 0;
    int found = 0;
    // Only a comma ends the name here, so a blank before it belongs to the name compared.
    // ltype_list_acad_lin stops at blanks as well.
    read_definitions(path, 199, ",", [&](const std::string& def) {
        found = name_icmp(def, name ? name : "") == 0;
        // Ends the reading at the first match. When the file cannot be opened the callback does
        // not run and found stays 0.
        return !found;
    });
    return found;
}

// Names are added to what *list already holds, unlike hatch_pattern_list, which starts a new list.
int ltype_list_acad_lin(nlist** list) {
    std::string path;
    if (!find_acad_lin(path)) return 0;
    return read_definitions(path, 499, ", \t\r\n", [&](const std::string& def) {
        nlist_add(list, def.c_str(), NLIST_STR1_UP);
        return true;
    });
}

// *list is overwritten without being freed, so a list it held before must be kept or released by
// the caller. It is set to null before the file is looked for, and so is null when acad.pat is
// missing.
int hatch_pattern_list(nlist** list, int filter) {
    nlist_ptr patterns(filter ? read_pattern_filter() : nullptr);
    *list = nullptr;
    std::string path;
    if (!find_acad_file("acad.pat", path)) return 0;
    bool read = read_definitions(path, 499, " \r\n,\t", [&](const std::string& def) {
        nlist* n = nlist_new(def.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
        // The filter only marks a pattern, it does not drop it: INT1 is 1 for a match and 0
        // otherwise. Without a filter every node gets 0.
        n->INT1 = patterns && nlist_wcmatch(patterns.get(), def.c_str()) ? 1 : 0;
        nlist_insert(list, n, NLIST_STR1_UP);
        return true;
    });
    return read ? 1 : 0;
}

namespace {

// Drops from the list every name that `why_dropped` gives a reason for (it sees whether the table
// has the name, its flags and its stored spelling), printing each reason and then the count.
void filter_names(nlist** list, const char* table, const char* what,
                  const std::function<std::string(bool found, int f, const std::string& stored,
                                                  const std::string& name)>& why_dropped) {
    int removed = 0;
    for (nlist* n = *list; n;) {
        // Taken before the node can be deleted; its NEXT must not be read afterwards.
        nlist* next = n->NEXT;
        std::string name = n->STR1 ? n->STR1 : "";
        // Starts as the name asked for, so the reason has something to show when the table has no
        // stored spelling.
        std::string stored = name;
        int f = 0;
        bool found = table_flags(table, name.c_str(), f, &stored) != 0;
        std::string why = why_dropped(found, f, stored, name);
        // An empty reason keeps the node.
        if (!why.empty()) {
            filtered_out(true, why);
            nlist_delete_node(list, n, nullptr, nullptr, 0);
            ++removed;
        }
        n = next;
    }
    if (removed) print_text("\n" + std::to_string(removed) + " " + what + "(s) filtered out.");
}

}  // namespace

// In a block's group 70 bit 4 marks an Xref, 16 a block dependent on one and 1 an anonymous block.
// Each bit needs its own permission: with f = 20, that is 16 + 4, the name stays only if both
// BLK_XREF_OK and BLK_XREF_DEP_OK are given. The first bit without permission gives the reason.
void blk_filter_names(nlist** list, int flags) {
    filter_names(list, "BLOCK", "block", [flags](bool found, int f, const std::string& stored, const std::string& name) {
        if (!found) return (flags & BLK_NEW_OK) ? std::string() : "\nSkipping non-existant block " + quoted(name.c_str()) + " ... ";
        if ((f & 4) && !(flags & BLK_XREF_OK)) return "\nSkipping Xref " + quoted(stored.c_str()) + " ... ";
        if ((f & 16) && !(flags & BLK_XREF_DEP_OK)) return "\nSkipping Xref dependent block " + quoted(stored.c_str()) + " ... ";
        if ((f & 1) && !(flags & BLK_ANON_OK)) return "\nSkipping Anonymous block " + quoted(stored.c_str()) + " ... ";
        return std::string();
    });
}

// For layers bit 4 means locked, not Xref as for blocks, so the two sets of tests cannot be
// merged. Bit 1, a frozen layer, is not looked at and such layers stay.
void layer_filter_names(nlist** list, int flags) {
    filter_names(list, "LAYER", "layer", [flags](bool found, int f, const std::string& stored, const std::string& name) {
        if (!found) return (flags & LAYER_NEW_OK) ? std::string() : "\nSkipping non-existant layer " + quoted(name.c_str()) + " ... ";
        if ((f & 4) && !(flags & LAYER_LOCKED_OK)) return "\nSkipping Locked layer " + quoted(stored.c_str()) + " ... ";
        if ((f & 16) && !(flags & LAYER_XREF_DEP_OK)) return "\nSkipping Xref dependent layer " + quoted(stored.c_str()) + " ... ";
        return std::string();
    });
}

int blk_name_check(const char* block, int flags) {
    int f = 0;
    if (!table_flags("BLOCK", block, f, nullptr)) {
        // A name not in the drawing passes only when new blocks are allowed and its characters are
        // valid; the bar is refused, since a new block cannot be an Xref dependent one.
        if ((flags & BLK_NEW_OK) && symbol_name_valid(block, 0, nullptr)) return 1;
        std::string msg = (flags & BLK_NEW_OK) ? "Invalid block name:  " + quoted(block) + "."
                                               : "Block " + quoted(block) + " does not exist ... ";
        show_msg(msg.c_str());
        return 0;
    }
    // The tests run in the same order as in blk_filter_names, so a block dropped there is refused
    // here for the same reason.
    const char* why = nullptr;
    if ((f & 4) && !(flags & BLK_XREF_OK)) why = "Xrefs are not allowed for this prompt.";
    else if ((f & 16) && !(flags & BLK_XREF_DEP_OK)) why = "Xref dependent blocks are not allowed for this prompt.";
    else if ((f & 1) && !(flags & BLK_ANON_OK)) why = "Anonymous blocks are not allowed for this prompt.";
    if (!why) return 1;
    show_msg(why);
    return 0;
}

int layer_name_check(const char* layer, int flags) {
    int f = 0;
    if (!table_flags("LAYER", layer, f, nullptr)) {
        // A new layer name is accepted as it stands; its characters are not looked at here.
        if (flags & LAYER_NEW_OK) return 1;
        std::string msg = "Layer " + quoted(layer) + " does not exist ... ";
        show_msg(msg.c_str());
        return 0;
    }
    const char* why = nullptr;
    if ((f & 4) && !(flags & LAYER_LOCKED_OK)) why = "Locked layers are not allowed for this prompt.";
    else if ((f & 16) && !(flags & LAYER_XREF_DEP_OK)) why = "Layers dependent on Xrefs are not allowed for this prompt.";
    if (!why) return 1;
    show_msg(why);
    return 0;
}

int names_to_wildcard(const nlist* list, std::string& out, int escape) {
    out.clear();
    for (const nlist* n = list; n; n = n->NEXT) {
        // Nodes without a name are passed over and leave no stray comma.
        if (!n->STR1) continue;
        if (!out.empty()) out += ',';
        // The backquote makes the host take the next character literally: "*D12" becomes "`*D12"
        // and matches that one anonymous block instead of every name ending in D12. Only a leading
        // asterisk is treated this way.
        if (escape && n->STR1[0] == '*') out += '`';
        out += n->STR1;
        // The name that crosses the limit is kept whole and the later ones are left out. The
        // result is still 1, so the printed line is the only sign of it.
        if (out.size() > wildcard_limit) {
            print_text("\nN_ERROR: Name limit reached for wildcard string.");
            break;
        }
    }
    return 1;
}

// Opening the target empties it before the first byte is read, so source and target must be
// different files. After a failure the target may hold part of the data; it is not removed.
int file_copy(const char* source, const char* target) {
    fs::File in = fs::open_file(source ? source : "", "rb");
    if (!in) {
        report_warning(msg_code::file_read, source, 0);
        return 0;
    }
    fs::File out = fs::open_file(target ? target : "", "wb");
    if (!out) {
        report_warning(msg_code::file_write, target, 0);
        return 0;
    }
    char block[512];
    bool ok = true;
    for (;;) {
        std::size_t n = std::fread(block, 1, sizeof block, in.get());
        // std::fread gives 0 at the end of the file and on an error alike; std::ferror after the
        // loop tells them apart.
        if (n == 0) break;
        if (std::fwrite(block, 1, n, out.get()) != n) {
            ok = false;
            break;
        }
    }
    if (std::ferror(in.get())) ok = false;
    // A failed close loses what was still buffered: the copy did not happen.
    if (std::fclose(out.release()) != 0) ok = false;
    if (!ok) {
        report_warning(msg_code::file_write, target, 0);
        return 0;
    }
    return 1;
}

// The plain form returns a file that already exists. The clean form returns a name that was free
// when tested, with no file behind it, so the caller should create it soon.
int temp_file_name(const std::string& directory, std::string& out, int clean) {
    out.clear();
    // The clean form names another file than the one made: try until that name is free too.
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto made = fs::temp_file_name(directory, "_nrv");
        if (!made) return 0;
        if (!clean) {
            out = *made;
            return 1;
        }
        std::string path = *made, d, name;
        path_split(path, d, name);
        // The dot is replaced too: "_nrv1A.tmp" becomes "_nrv1A_tmp", a name without an extension.
        // The directory part is left alone.
        for (char& c : name)
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) c = '_';
        std::string cleaned = path_join(d, name);
        // Removed before the test, because a name that needed no change would otherwise find its
        // own file and look taken.
        fs::remove_file(*made);
        if (!path_exists(cleaned)) {
            out = cleaned;
            return 1;
        }
    }
    return 0;
}
