// SYSVAR_PRT, SYSVAR_SAV, SYSVAR_RST, DIMVAR_SAV and DIMVAR_RST over the variable lists of the
// defaults directory and the style files of "styles\sysvars".
#include "drafting/varsty.h"

#include "core/context.h"
#include "core/dfl.h"
#include "core/infodlg.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "core/varstack.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/ut_common.h"
#include "drafting/varsty_file.h"
#include "drawing/style_guard.h"
#include "drawing/tbl.h"
#include "platform/fs/fs_file.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A value the host gave, its text released with it.
struct var_value {
    resbuf rb{};
    // RTNONE marks the value as empty, so the destructor frees nothing when ads_getvar failed.
    var_value() { rb.restype = RTNONE; }
    ~var_value() {
        // ads_getvar allocates the text of a string variable and leaves the caller to release it.
        if (rb.restype == RTSTR) std::free(rb.resval.rstring);
    }
    // A copy would hold the same text pointer, and both destructors would free it.
    var_value(const var_value&) = delete;
    var_value& operator=(const var_value&) = delete;
};

// The names of a variable list file; 0 after the warning when it cannot be read.
int read_names(const std::string& path, std::vector<std::string>& names) {
    std::ifstream in = planx::fs::open_in(path);
    if (!in) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    std::string line;
    while (std::getline(in, line)) {
        // A list written with "\r\n" line ends leaves the '\r' on the line, and the name would
        // then not be found as a variable.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#' || is_blank_line(line)) continue;
        names.push_back(line);
    }
    return 1;
}

int write_file(const std::string& path, const std::string& text) {
    std::ofstream out = planx::fs::open_out(path);
    // The flush forces buffered text out, so that a full disk shows up here and not after success
    // has been reported.
    if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    return 1;
}

bool open_to_write(const std::string& path) {
    // Called before the lists and values are read, so that a path that cannot be written stops the
    // command early. The stream closes on return and write_file opens the path again.
    std::ofstream out = planx::fs::open_out(path, false, true);
    if (out) return true;
    report_warning(msg_code::file_write, path.c_str(), 0);
    return false;
}

// The variable lines of the names the host gives; one it does not give is reported and left out.
void variable_lines(const std::vector<std::string>& names, std::string& text) {
    for (const std::string& name : names) {
        var_value v;
        if (ads_getvar(name.c_str(), &v.rb) != RTNORM) {
            report_u_error(msg_code::var_save_failed, name.c_str(), 0);
            continue;
        }
        // A fresh line for each variable, so nothing of the one before can be added twice.
        std::string line;
        if (!var_line_text(name.c_str(), v.rb.restype, v.rb, line))
            ut_print("\nERROR: Unknown type encountered: " + std::to_string(v.rb.restype));
        text += line;
    }
}

void var_trace(const std::string& name, const resbuf& value, int* counter) {
    if (!planx::settings().verbose) return;
    std::string shown;
    if (!var_value_text(value, shown)) shown = "U_ERROR: Unknown rb type encountered: " + std::to_string(value.restype);
    char head[64];
    // Names are padded to 12 columns: "LTSCALE" gets five blanks. A longer name is printed whole,
    // without padding.
    std::snprintf(head, sizeof head, "%-12s", name.c_str());
    ut_print("\nSetting " + (name.size() > 12 ? name : std::string(head)) + shown);
    more_pager(counter);
}

int style_folder(std::string& dir) { return support_dir("styles\\sysvars", dir); }

// A line that is neither a comment nor empty.
bool data_line(std::string& line) {
    // The '\r' is removed from the caller's string, so the parser sees the line without it. A line
    // of blanks alone still counts as data.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return !line.empty() && line[0] != '#';
}

// One parsed line of a style file, which owns the text of its value. restype may be a plain result
// type or a DXF group code, so it goes through dxf_restype before it is decided whether there is a
// string to free.
struct parsed_line {
    std::string name;
    resbuf rb{};
    int none = 0;
    parsed_line() { rb.restype = RTNONE; }
    ~parsed_line() {
        if (rb.restype != RTNONE && dxf_restype(rb.restype) == RTSTR) std::free(rb.resval.rstring);
    }
    parsed_line(const parsed_line&) = delete;
    parsed_line& operator=(const parsed_line&) = delete;
    int parse(const std::string& line) {
        const int ok = var_line_parse(line, name, rb, &none);
        // After a failed parse the type is cleared unless it stands for a string; a string type is
        // kept so that the destructor releases text already stored. rb starts zeroed, and freeing
        // a null pointer does nothing.
        if (!ok && dxf_restype(rb.restype) != RTSTR) rb.restype = RTNONE;
        return ok;
    }
};

bool same_ci(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    // Equal lengths are checked first, so the loop can index both strings up to n.
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool arrow_name(const std::string& v) {
    // Values accepted for an arrow variable without a block of that name in the drawing; "."
    // stands for no block.
    static const char* const names[] = {".",        "DOT",     "_DOT",   "OBLIQUE", "_OBLIQUE",
                                        "NONE",     "_NONE",   "CLOSED", "_CLOSED", "OPEN",
                                        "_OPEN",    "ORIGIN",  "_ORIGIN", "_OPEN90"};
    for (const char* n : names)
        if (same_ci(v, n)) return true;
    return false;
}

// Groups a style made anew takes from a file: no handle and no names of the drawing written
// (in a DIMSTYLE entry group 5 is DIMBLK, the handle is 105).
bool group_kept(int code) {
    // Negative codes such as -1 carry entity names of the session that wrote the file, and 105 is
    // the handle there.
    if (code < 0 || code == 105) return false;
    // Group 340, the text style, is dropped here as well; dimstyle_make adds it again with the
    // entity name this drawing has for the style.
    return dxf_restype(code) != RTENAME;
}

resbuf* copy_value(const resbuf& rb) {
    resbuf* c = rb_dup(&rb);
    // The copy must stand alone, because the caller links it into a list of its own.
    if (c) c->rbnext = nullptr;
    return c;
}

// The style of a text style's entity name, "STANDARD" when it has none.
std::string text_style_of(resbuf* entry) {
    // Group 340 refers to the text style by entity name, which means nothing in another drawing.
    // It is followed to the table entry and the name in group 2 is what gets saved.
    resbuf* g = ent_assoc(entry, 340);
    if (!g) return "STANDARD";
    rb_owner style(ads_entget(g->resval.rlname));
    resbuf* name = ent_assoc(style.get(), 2);
    return name && name->resval.rstring ? name->resval.rstring : "STANDARD";
}

void dimvar_restore_variable(parsed_line& p, int* counter) {
    // The current style is not set as a variable: the "**DIMVARS" header has already restored it
    // through DIM1.
    if (same_ci(p.name, "dimstyle")) return;
    if (p.none) return;
    if (p.rb.restype == RTSTR) {
        // An empty value is turned into ".", which an answer to a command can express. The
        // replacement comes from malloc because parsed_line frees it with std::free, and two bytes
        // hold the dot and the terminator.
        if (!*p.rb.resval.rstring) {
            std::free(p.rb.resval.rstring);
            p.rb.resval.rstring = static_cast<char*>(std::malloc(2));
            std::strcpy(p.rb.resval.rstring, ".");
        }
        var_trace(p.name, p.rb, counter);
        const std::string value = p.rb.resval.rstring;
        // The arrow variables go through the DIM1 command and not through ads_setvar. Their block
        // must exist first, unless the value is one of the names arrow_name knows.
        if (same_ci(p.name, "dimblk") || same_ci(p.name, "dimblk1") || same_ci(p.name, "dimblk2")) {
            if (!arrow_name(value) && !tbl_exists("BLOCK", value.c_str())) {
                ut_print("\nCould not set " + ut_quoted(p.name) + ", block " + ut_quoted(value) +
                         " does not exist in this drawing.");
                return;
            }
            if (!dr_send(ads_buildlist(RTSTR, "_.DIM1", RTSTR, p.name.c_str(), RTSTR, value.c_str(), 0), "_.DIM1"))
                report_u_error(msg_code::var_restore_failed, p.name.c_str(), 0);
            return;
        }
        // Texts such as dimpost are overrides too; "." is how the file says "none".
        resbuf set = p.rb;
        // set is a shallow copy whose text points to the local string, so p.rb keeps its own
        // pointer to free. "." goes back to an empty string here, since ads_setvar would store the
        // dot itself.
        std::string text = value == "." ? "" : value;
        set.resval.rstring = text.data();
        if (ads_setvar(p.name.c_str(), &set) != RTNORM) {
            report_u_error(msg_code::var_restore_failed, p.name.c_str(), 0);
            ++*counter;
        }
        return;
    }
    var_trace(p.name, p.rb, counter);
    if (ads_setvar(p.name.c_str(), &p.rb) != RTNORM) {
        report_u_error(msg_code::var_restore_failed, p.name.c_str(), 0);
        // The report counts towards the lines more_pager keeps track of.
        ++*counter;
    }
}

}  // namespace

int dimstyle_make(const resbuf* groups, const std::string& name, const std::string& text_style) {
    ads_name style = {0, 0}, standard = {0, 0};
    // Without a STANDARD style the name stays nil: the fallback then names no style.
    (void)ads_tblobjname("STYLE", "STANDARD", standard);
    // The text style is looked up by name in this drawing. The fallback takes over the entity name
    // of STANDARD, which is 0,0 when that lookup failed too.
    if (ads_tblobjname("STYLE", text_style.c_str(), style) != RTNORM) {
        show_alert(("Could not find previously used textstyle \"" + text_style + "\".\nUsing \"STANDARD\".").c_str());
        style[0] = standard[0];
        style[1] = standard[1];
    }
    resbuf* list = nullptr;
    rb_link(&list, ads_buildlist(RTDXF0, "DIMSTYLE", 0), 0);
    bool have_name = false, have_flags = false;
    for (const resbuf* g = groups; g; g = g->rbnext) {
        // Group 0 is already at the head of the new list, and the subclass markers (100) of the
        // source entry are not carried over.
        if (!group_kept(g->restype) || g->restype == 0 || g->restype == 100) continue;
        // The name in the groups gives way to the one asked for, in the same place of the list.
        if (g->restype == 2) {
            have_name = true;
            rb_link(&list, ads_buildlist(2, name.c_str(), 0), 0);
            continue;
        }
        have_flags = have_flags || g->restype == 70;
        if (resbuf* c = copy_value(*g)) rb_link(&list, c, 0);
    }
    // A list without a name or flags is completed, the flags with 0, so that a new table entry has
    // both.
    if (!have_name) rb_link(&list, ads_buildlist(2, name.c_str(), 0), 0);
    if (!have_flags) rb_link(&list, ads_buildlist(70, 0, 0), 0);
    // Without a usable text style the group is left out, as a null entity name would refer to
    // nothing.
    if (style[0] || style[1]) rb_link(&list, ads_buildlist(340, style, 0), 0);
    rb_owner own(list);
    ads_name existing = {0, 0};
    // Cleared so that a number reported below comes from this call and not from an earlier one.
    setvar_int("errno", 0);
    if (ads_tblobjname("DIMSTYLE", name.c_str(), existing) == RTNORM) {
        rb_owner old(ads_entget(existing));
        resbuf* handle = ent_assoc(old.get(), 105);
        // ads_entmod finds the entry by group -1, so a list for an existing style starts with its
        // entity name and, when it has one, its own handle. The groups from the file follow.
        resbuf* head = ads_buildlist(-1, existing, 0);
        if (handle) head->rbnext = copy_value(*handle);
        // own lets go of the list before it is linked behind head and then takes the whole;
        // otherwise reset would free the nodes just linked.
        rb_link(&head, own.release(), 0);
        own.reset(head);
        if (ads_entmod(own.get()) != RTNORM) {
            report_ads_errno();
            show_alert(("ERROR: Could not modify dimension style \"" + name + "\".").c_str());
            return 0;
        }
        return 1;
    }
    if (ads_entmake(own.get()) != RTNORM) {
        report_ads_errno();
        show_alert(("ERROR: Could not make dimension style \"" + name + "\".").c_str());
        return 0;
    }
    return 1;
}

int cmd_sysvar_prt() {
    cmd_entry(CMD_NO_MLSTATUS);
    std::string list_path, out_path;
    std::vector<std::string> names;
    // Each step runs only when the one before succeeded, so a cancelled dialog or an unwritable
    // file ends the command before a variable is read.
    if (support_file("defaults", "allvars.dft", list_path, 0) &&
        file_dialog("File To Print Sysvars To", "", "TXT", out_path, 1, 1, 0) && open_to_write(out_path) &&
        read_names(list_path, names)) {
        std::string text = "\n*** DUMP OF AUTOCAD SYSTEM & DIMENSION VARIABLES ***";
        text += "\n____________________________________________________\n\n";
        for (const std::string& name : names) {
            var_value v;
            if (ads_getvar(name.c_str(), &v.rb) != RTNORM) {
                report_u_error(msg_code::var_save_failed, name.c_str(), 0);
                continue;
            }
            char head[64];
            // The names fill 20 columns so that the values line up; a longer name is written whole
            // and pushes its value to the right.
            std::snprintf(head, sizeof head, "%-20s", name.c_str());
            std::string shown;
            if (!var_value_text(v.rb, shown))
                ut_print("\nERROR: Unknown type encountered: " + std::to_string(v.rb.restype));
            text += (name.size() > 20 ? name : std::string(head)) + shown + "\n";
        }
        // The text is collected completely before it is written in one go.
        if (write_file(out_path, text)) ut_print("\nSystem variable values printed to " + ut_quoted(out_path) + ".");
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_sysvar_sav() {
    cmd_entry(CMD_NO_MLSTATUS);
    std::string list_path, dir, path;
    std::vector<std::string> names;
    if (support_file("defaults", "sysvars.dft", list_path, 0) && style_folder(dir) &&
        get_restricted_file("Save System Variable Style As", dir, "SV", nullptr, 1, 1, path) && open_to_write(path) &&
        read_names(list_path, names)) {
        std::ostringstream head;
        dfl_header(head);
        std::string text = head.str();
        variable_lines(names, text);
        if (write_file(path, text)) ut_print("\nVariables saved to " + ut_quoted(path) + ".");
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_sysvar_rst() {
    cmd_entry(CMD_NO_MLSTATUS);
    std::string dir, path;
    if (style_folder(dir) && get_restricted_file("Restore System Variable Style", dir, "SV", nullptr, 0, 1, path)) {
        std::ifstream in = planx::fs::open_in(path);
        if (!in) {
            report_warning(msg_code::file_read, path.c_str(), 0);
        } else {
            // The text screen is opened only for the trace, since var_trace prints nothing unless
            // verbose is on.
            if (planx::settings().verbose) ads_textpage();
            int counter = 0;
            std::string line;
            while (std::getline(in, line)) {
                if (!data_line(line)) continue;
                parsed_line p;
                // A bad line ends the reading; the variables set from the lines above it keep
                // their new values.
                if (!p.parse(line)) {
                    report_u_error(msg_code::bad_file_format, path.c_str(), 0);
                    break;
                }
                if (p.none) continue;
                var_trace(p.name, p.rb, &counter);
                if (ads_setvar(p.name.c_str(), &p.rb) != RTNORM) {
                    report_u_error(msg_code::var_restore_failed, p.name.c_str(), 0);
                    ++counter;
                }
            }
            ut_print("\nSystem variables restored from " + ut_quoted(path) + ".");
        }
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_dimvar_sav() {
    cmd_entry(CMD_NO_MLSTATUS);
    std::string current, list_path, dir, path;
    getvar_str("dimstyle", current);
    std::string upper = current;
    // The name is put in upper case for the table search. For "Standard" the pattern is
    // "STANDARD$*", which finds child styles such as "STANDARD$0".
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    nlist_ptr styles;
    tbl_match_names("DIMSTYLE", (upper + "$*").c_str(), slot_of(styles));
    // The current style goes to the front of the list and so is the first in the file. DIMVAR_RST
    // depends on that: it makes the first style it meets the current one.
    nlist_insert(slot_of(styles), nlist_new(current.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr), NLIST_FIRST);
    std::vector<std::string> names;
    if (support_file("defaults", "dimvars.dft", list_path, 0) && style_folder(dir) &&
        get_restricted_file("Save Dimension Variable Style As", dir, "DV", nullptr, 1, 1, path) &&
        open_to_write(path) && read_names(list_path, names)) {
        std::ostringstream head;
        dfl_header(head);
        std::string text = head.str();
        bool complete = true;
        for (nlist* s = styles.get(); s && complete; s = s->NEXT) {
            ads_name e;
            // The owner stays empty when the lookup or the read fails, so one test covers both.
            rb_owner entry(ads_tblobjname("DIMSTYLE", s->STR1, e) == RTNORM ? ads_entget(e) : nullptr);
            if (!entry) {
                show_alert(("Could not retrieve dimension style \"" + std::string(s->STR1) + "\".").c_str());
                complete = false;
                break;
            }
            // The header carries the style and its text style by name, for example
            // "**DIMSTYLE:STANDARD$0:ROMANS"; the groups of the table entry follow it line by
            // line.
            text += "**DIMSTYLE:" + std::string(s->STR1) + ":" + text_style_of(entry.get()) + "\n";
            for (resbuf* g = entry.get(); g; g = g->rbnext) {
                std::string line;
                var_line_text("", g->restype, *g, line);
                text += line;
            }
        }
        if (complete) {
            // The closing header matters to the reader: DIMVAR_RST makes a style only when the
            // next DIMSTYLE header arrives, so END completes the last one before the variables
            // begin.
            text += "**DIMSTYLE:END:END\n**DIMVARS\n";
            variable_lines(names, text);
        }
        if (write_file(path, text) && complete)
            ut_print("\nDimstyle " + ut_quoted(current) + " and current overrides saved to " + ut_quoted(path) + ".");
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_dimvar_rst() {
    // Every return below is preceded by cmd_exit, which pairs with this call; a new early return
    // needs it too.
    cmd_entry(CMD_NO_MLSTATUS);
    std::string dir, path;
    if (!style_folder(dir) ||
        !get_restricted_file("Restore Dimension Variable Style", dir, "DV", nullptr, 0, 1, path)) {
        cmd_exit();
        return RSRSLT;
    }
    std::ifstream in = planx::fs::open_in(path);
    if (!in) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        cmd_exit();
        return RSRSLT;
    }
    if (planx::settings().verbose) ads_textpage();
    enum { none, styles, variables } section = none;
    // Points to the last node of the list pending_owner holds, so that groups are appended in the
    // order of the file.
    resbuf* pending = nullptr;
    rb_owner pending_owner;
    std::string pending_name, pending_text, first_style;
    int counter = 0;
    bool ended = false;
    std::string line;
    while (!ended && std::getline(in, line)) {
        if (!data_line(line)) continue;
        if (line.rfind("**", 0) == 0) {
            dfl_fields<3> f;
            // The two asterisks are cut off before the split: "**DIMSTYLE:ISO:ROMANS" gives the
            // fields DIMSTYLE, ISO and ROMANS.
            split_fields(std::string_view(line).substr(2), f.f, 3, ':', 0);
            if (same_ci(f.at(1), "DIMSTYLE")) {
                section = styles;
                // The groups gathered since the last header are complete now and belong to
                // pending_name, so the style is made before the name is replaced below.
                if (pending_owner) {
                    if (!dimstyle_make(pending_owner.get(), pending_name, pending_text)) {
                        cmd_exit();
                        return RSRSLT;
                    }
                    pending_owner.reset();
                    // The node it pointed to was freed with the list.
                    pending = nullptr;
                }
                pending_name = f.at(2);
                pending_text = f.at(3);
                // Only the first header sets it, since the later ones are child styles or END.
                if (first_style.empty()) first_style = pending_name;
            } else if (same_ci(f.at(1), "DIMVARS")) {
                section = variables;
                // The saved style becomes current before the variables are read, so that they act
                // as overrides on top of it; restoring it afterwards would replace them.
                if (!dr_send(ads_buildlist(RTSTR, "_.DIM1", RTSTR, "_Restore", RTSTR, first_style.c_str(), 0),
                             "_.DIM1")) {
                    report_u_error(msg_code::var_restore_failed, "DIMVARS", 0);
                    cmd_exit();
                    return RSRSLT;
                }
            }
            continue;
        }
        // Data ahead of the first header has no section to belong to, so the file is refused
        // before anything has been changed.
        if (section == none) {
            show_alert("This file does not appear to be a R13 dimvar file.");
            cmd_exit();
            return RSRSLT;
        }
        parsed_line p;
        if (!p.parse(line)) {
            report_u_error(msg_code::bad_file_format, path.c_str(), 0);
            break;
        }
        if (section == styles) {
            // Groups tied to the source drawing are dropped before they are collected;
            // dimstyle_make filters its input again for other callers.
            if (p.none || !group_kept(p.rb.restype)) continue;
            resbuf* c = copy_value(p.rb);
            if (!c) continue;
            // The first group starts the list and gives it its owner; later ones are hung on its
            // end.
            if (!pending_owner) pending_owner.reset(c);
            else pending->rbnext = c;
            pending = c;
        } else {
            dimvar_restore_variable(p, &counter);
        }
    }
    ut_print("\nDimensioning variables restored from " + ut_quoted(path) + ".");
    cmd_exit();
    return RSRSLT;
}
