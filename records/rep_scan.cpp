/*
 * Gathers the fields a report can choose from. rep_scan_run shows a dialog, whose callbacks store
 * the ticked sources through the shared pointer running, then runs the chosen scans in a fixed
 * order on one local list. The scans written here add through scan_field_add, which keeps the list
 * sorted and free of repeats, so where two sources offer the same field the earlier scan decides
 * its type and precision. The finished list is renumbered and only then replaces the caller's.
 */
#include "records/rep_scan.h"

#include "core/dlg.h"
#include "core/help.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/support.h"
#include "drawing/ade.h"
#include "platform/fs/fs_file.h"
#include "records/rep_add_del.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace {

struct scan_options {
    // source[i] belongs to the tile "toggle" + (i + 1) and to case i in rep_scan_run, so source[0]
    // is toggle1.
    int source[6] = {};
    // Nonzero keeps the scans from raising an alert when they find nothing.
    int quiet = 0;
};

// Callbacks receive only the dialog packet, so they reach the options in rep_scan_run through this
// pointer.
scan_options* running = nullptr;

// The cast to unsigned char matters: std::tolower is undefined for a negative char, which a letter
// beyond ASCII can be.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Drops blanks inside the text as well as at its ends: " Fire Rating , 1" becomes "FireRating,1".
std::string without_blanks(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; }), s.end());
    return s;
}

// Orders by source, then by name. Two fields are the same when neither comes before the other,
// which is how scan_field_add spots a repeat.
bool field_before(const report_field& a, const report_field& b) {
    const int c = name_icmp(a.source, b.source);
    return c != 0 ? c < 0 : name_icmp(a.name, b.name) < 0;
}

// Reads the toggles, or sets them all for the "all" button. With nothing ticked it returns before
// ads_done_dialog, so the dialog stays open for another try.
void take(ads_callback_packet* p, bool all) {
    scan_options& s = *running;
    bool any = false;
    for (int i = 0; i < 6; ++i) {
        if (all) s.source[i] = 1;
        else toggle_get(p->dialog, ("toggle" + std::to_string(i + 1)).c_str(), &s.source[i]);
        any = any || s.source[i];
    }
    // Choosing everything makes empty sources likely, so their alerts are turned off.
    s.quiet = all ? 1 : 0;
    if (!any) {
        show_alert("No scan options have been selected.");
        return;
    }
    // rep_scan_run goes on to scan only when the dialog ends with this status.
    ads_done_dialog(p->dialog, 201);
}

void chosen_cb(ads_callback_packet* p) { take(p, false); }
void all_cb(ads_callback_packet* p) { take(p, true); }
void help_cb(ads_callback_packet*) {
    std::string topic = "REPORTS,Tag_Scan";
    show_help(nullptr, &topic);
}

struct auto_field {
    const char* source;
    const char* name;
    const char* type;
    int precision;
};

// The rows need no special order, because scan_field_add puts each one in its sorted place.
constexpr auto_field automatic[] = {
    {"PLANX", "_quantity", "N", 0},      {"PLANX", "_objtype", "C", 0},          {"PLANX", "_width", "N", 4},
    {"PLANX", "_height", "N", 4},        {"PLANX", "_style", "C", 0},            {"PLANX", "_description", "C", 0},
    {"PLANX", "_door_width", "N", 4},    {"PLANX", "_door_height", "N", 4},      {"PLANX", "_door_style", "C", 0},
    {"PLANX", "_door_description", "C", 0}, {"PLANX", "_win_width", "N", 4},     {"PLANX", "_win_height", "N", 4},
    {"PLANX", "_win_style", "C", 0},     {"PLANX", "_win_description", "C", 0},  {"PLANX", "_cust_width", "N", 4},
    {"PLANX", "_cust_height", "N", 4},   {"PLANX", "_wall_length", "N", 4},      {"PLANX", "_wall_st_height", "N", 4},
    {"PLANX", "_wall_end_height", "N", 4}, {"PLANX", "_wall_style", "C", 0},     {"PLANX", "_wall_description", "C", 0},
    {"ACAD", "_layer", "C", 0},          {"ACAD", "_color", "N", 0},             {"ACAD", "_color_bl", "N", 0},
    {"ACAD", "_color_blc", "C", 0},      {"ACAD", "_linetype", "C", 0},          {"ACAD", "_linetype_bl", "C", 0},
    {"ACAD", "_etype", "C", 0},          {"ACAD", "_handle", "C", 0},            {"ACAD", "_thickness", "N", 4},
    {"ACAD", "_area", "N", 4},           {"ACAD", "_perimeter", "N", 4},         {"ACAD", "_blockname", "C", 0},
};

// The set of every entity whose data passes the filter; 0 when none.
int select_all(const rb_ptr& filter, ads_name set) {
    // Starting at 1 means a call that leaves the flag untouched counts as no set.
    int none = 1;
    const int got = ss_get("_X", nullptr, nullptr, filter.get(), set, 1, &none);
    if (!got || none) return 0;
    int32_t n = 0;
    ss_length(set, &n);
    if (n > 0) return 1;
    // Callers free the set only after a result of 1, so an empty one has to be released here.
    ss_free(set);
    return 0;
}

// The letter of the first entry that matches both names and has one; entries lacking a letter are
// passed over. The pointer belongs to the catalogue and lasts no longer than it does.
const char* catalogue_letter(const nlist* catalogue, const std::string& style, const std::string& field) {
    for (const nlist* c = catalogue; c; c = c->NEXT)
        if (c->STR1 && c->STR2 && name_icmp(c->STR1, style) == 0 && name_icmp(c->STR2, field) == 0 && c->STR3)
            return c->STR3;
    return nullptr;
}

}  // namespace

// The list must already be sorted by field_before, or the binary search misses repeats. A field
// already present is left as it is and the new one dropped.
void scan_field_add(report_fields& list, report_field field) {
    const auto at = std::lower_bound(list.begin(), list.end(), field, field_before);
    if (at != list.end() && !field_before(field, *at)) return;
    list.insert(at, std::move(field));
}

// Walks the entities carrying ade_app data, reading their groups as styles and the nested nodes as
// fields. A field found on many entities is listed once.
void scan_ade_fields(report_fields& list, const nlist* catalogue, int quiet) {
    ads_name set;
    if (!select_all(rb_ptr{ads_buildlist(-3, 1001, ade_app, 0)}, set)) {
        if (!quiet) show_alert("There are no Record style or\nADE fields in this drawing.");
        return;
    }
    int32_t n = 0;
    ss_length(set, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(set, i, e) != RTNORM) continue;
        rb_ptr entity, xdata;
        if (!ade_entget(e, slot_of(entity), slot_of(xdata))) continue;
        nlist_ptr groups;
        if (xdata) ade_read_groups(xdata.get(), slot_of(groups));
        for (const nlist* g = groups.get(); g; g = g->NEXT)
            for (const nlist* f = g->NESTED; f; f = f->NEXT) {
                const std::string style = g->STR1 ? g->STR1 : "", name = f->STR1 ? f->STR1 : "";
                if (name.empty()) continue;
                const char* letter = catalogue_letter(catalogue, style, name);
                // The catalogue's letter takes precedence over the type stored on the entity.
                // Without one, INT1 counts only when it is 1 or 2; a 7 is passed on as 0.
                scan_field_add(list, report_field_node(style, name, letter ? letter : field_type_letter(f->INT1 == 1 || f->INT1 == 2 ? f->INT1 : 0), 4));
            }
    }
    ss_free(set);
}

void scan_record_styles_dwg(report_fields& list, const nlist* catalogue, int quiet) {
    if (!catalogue) {
        if (!quiet) show_alert("There are no Record styles defined for this drawing.");
        return;
    }
    // An entry without a type letter is listed as "C".
    for (const nlist* c = catalogue; c; c = c->NEXT)
        if (c->STR1 && c->STR2) scan_field_add(list, report_field_node(c->STR1, c->STR2, c->STR3 ? c->STR3 : "C", 4));
}

// Takes the style name from the file name, without extension and in lower case, and the fields
// from the TAG lines inside.
void scan_record_styles_disk(report_fields& list, int quiet) {
    std::string dir;
    if (!support_dir("styles\\record", dir)) return;
    nlist_ptr files;
    dir_list_files(slot_of(files), dir, "*.REC");
    bool found = false;
    for (const nlist* f = files.get(); f; f = f->NEXT) {
        if (!f->STR1) continue;
        std::string name = f->STR1, style = name;
        fname_strip_ext(style);
        style = lower(style);
        const std::string path = path_join(dir, name);
        std::ifstream in = planx::fs::open_in(path, true);
        if (!in.is_open()) {
            // Reported even in quiet mode, and the remaining files are still read.
            report_warning(msg_code::file_read, path.c_str(), 0);
            continue;
        }
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            const std::size_t colon = line.find(':');
            // The key is compared with case, so "T A G :" passes but "tag:" does not.
            if (colon == std::string::npos || without_blanks(line.substr(0, colon)) != "TAG") continue;
            const std::string value = without_blanks(line.substr(colon + 1));
            const std::size_t comma = value.find(',');
            // Without a comma the count is npos, and substr then returns the whole value.
            const std::string field = value.substr(0, comma);
            if (field.empty()) continue;
            // "TAG: Width, 2" gives field "Width" and code 2. A missing or non-numeric code gives
            // 0, and one outside 0 to 2, such as 9, is turned into 0 below.
            const long code = comma == std::string::npos ? 0 : std::strtol(value.c_str() + comma + 1, nullptr, 10);
            // Set even if the field is already listed, since the alert is about the disk holding
            // no tags, not about nothing new.
            found = true;
            scan_field_add(list, report_field_node(style, field, field_type_letter(code >= 0 && code <= 2 ? static_cast<int>(code) : 0), 4));
        }
    }
    if (!found && !quiet) show_alert("There are no Record styles on disk.");
}

void scan_attributes(report_fields& list, int quiet) {
    ads_name set;
    bool found = false;
    if (select_all(rb_ptr{ads_buildlist(RTDXF0, "INSERT", 0)}, set)) {
        int32_t n = 0;
        ss_length(set, &n);
        for (int32_t i = 0; i < n; ++i) {
            ads_name e;
            if (ads_ssname(set, i, e) != RTNORM) continue;
            const rb_ptr l{ads_entget(e)};
            bool follows = false;
            // Group 66 marks an insert that has attributes after it; inserts without it are not
            // walked.
            for (resbuf* rb = l.get(); rb; rb = rb->rbnext)
                if (rb->restype == 66 && rb->resval.rint) follows = true;
            ads_name cur;
            ads_name_set(e, cur);
            // ads_entnext steps from the insert through its attributes. The first entity of
            // another type ends the walk, which keeps it from running on into unrelated entities.
            while (follows) {
                ads_name next;
                if (ads_entnext(cur, next) != RTNORM) break;
                const rb_ptr a{ads_entget(next)};
                std::string type, tag;
                for (resbuf* rb = a.get(); rb; rb = rb->rbnext) {
                    if (rb->restype == 0) type = rb->resval.rstring;
                    if (rb->restype == 2) tag = rb->resval.rstring;
                }
                if (type != "ATTRIB") break;
                if (!tag.empty()) {
                    found = true;
                    // The block name is not kept, so equal tags in different blocks become one
                    // field.
                    scan_field_add(list, report_field_node("ATTRIB", lower(tag), "C", 4));
                }
                ads_name_set(next, cur);
            }
        }
        ss_free(set);
    }
    if (!found && !quiet) show_alert("There are no Attributes in this drawing.");
}

void automatic_fields_add(report_fields& list) {
    for (const auto_field& a : automatic) scan_field_add(list, report_field_node(a.source, a.name, a.type, a.precision));
}

// Returns 1 with out replaced, possibly by an empty list, or 0 with out untouched when the dialog
// ends any other way.
int rep_scan_run(int dcl_id, const nlist* catalogue, ads_hdlg progress, report_fields& out) {
    scan_options s;
    dlg_context<scan_options> hang(running, &s);
    const int status = dlg_run({.dcl_id = dcl_id,
                                .name = "rep_scan",
                                .actions = {{"button1", chosen_cb}, {"button2", all_cb}, {"help", help_cb}},
                                .setup = [](ads_hdlg dlg) {
                                    for (int i = 1; i <= 6; ++i) toggle_set(dlg, ("toggle" + std::to_string(i)).c_str(), 0);
                                }});
    if (status != 201) return 0;
    report_fields list;
    // Indexed like source and the switch below, so a change of order has to be made in all three
    // and in the dialog's toggles.
    constexpr const char* texts[] = {"Scanning Fields in Current Drawing...", "Scanning Styles in Drawing...",
                                     "Scanning Styles on Disk...", "Scanning Database...",
                                     "Scanning Attributes in Current Drawing...", "Scanning PLANX Automatic tags..."};
    for (int i = 0; i < 6; ++i) {
        if (!s.source[i]) continue;
        ads_set_tile(progress, "error", texts[i]);
        switch (i) {
            case 0: scan_ade_fields(list, catalogue, s.quiet); break;
            case 1: scan_record_styles_dwg(list, catalogue, s.quiet); break;
            case 2: scan_record_styles_disk(list, s.quiet); break;
            case 3: rep_tags_load(list); break;
            case 4: scan_attributes(list, s.quiet); break;
            default: automatic_fields_add(list); break;
        }
    }
    ads_set_tile(progress, "error", "");
    // Numbering waits for the last scan, because an insert can shift the fields after it.
    report_fields_renumber(list);
    out = std::move(list);
    return 1;
}
