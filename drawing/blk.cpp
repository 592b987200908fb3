// Blocks come from the drawing first, then from each block directory in search order; a file is
// defined in the drawing by starting the host's INSERT with it and cancelling before placing.
#include "drawing/blk.h"

#include "core/dirs.h"
#include "core/hostcall.h"
#include "core/hostcmd.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "core/varstack.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"

#include <strings.h>

#include <functional>
#include <string>
#include <vector>

using planx::settings;
using planx::dirs;

namespace {

// A null tag matches nothing, not even another null.
bool same_tag(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// The text goes through "%s" because block names and paths may hold percent signs.
void spy_print(const std::string& text) {
    if (settings().spy) ads_printf("%s", text.c_str());
}

// Starts the host's INSERT with the file and cancels it before it asks where.
void insert_and_cancel(const std::string& path) {
    // The path answers the command's first question, and the null call then cancels it. Neither
    // result is looked at, so a caller that must know whether the block got defined has to ask the
    // block table afterwards, as blk_define_from_file does.
    host_cmd_texts({"_.INSERT", path.c_str()});
    host_cmd(nullptr);
}

// With folders A and B the first line is followed by "A" in quotes, then a new line with or in
// "B". With no folders the first line stands alone.
void not_found_alert(const std::string& first_line, const std::vector<std::string>& searched) {
    std::string text = first_line;
    if (!searched.empty()) text += "\"" + searched[0] + "\"";
    for (std::size_t i = 1; i < searched.size(); ++i) text += "\nor in \"" + searched[i] + "\"";
    show_alert(text.c_str());
}

// Keeps the search order and drops repeats, since different block directories can lead to the same
// folder. The comparison is exact, so two spellings of one folder are both listed.
void add_searched(std::vector<std::string>& searched, const std::string& d) {
    for (const auto& s : searched)
        if (s == d) return;
    searched.push_back(d);
}

// A record read as stored; the record frees itself on leaving.
struct any_rec {
    ent_any any;
    bool ok = false;
    // The constructor cannot return a failure, so ok has to be tested before type() or the stored
    // entity is used.
    explicit any_rec(const ads_name e) { ok = ent_read_any(e, any, COORD_STORED, nullptr) != 0; }
    const char* type() { return any.header()->type; }
};

}  // namespace

namespace {

// The block in the drawing (check_drawing), or its file along blk_dirs: file_in gives the file to
// look for in one directory and the folder that counts as searched there. The answer is that
// file, or with keep_found the path the host found (its search also finds a drawing kept as
// DXF); predefine defines the block from it. Not found: one alert naming every folder searched.
int find_block(const std::string& name, std::string* path_out, int check_drawing, int predefine, bool keep_found,
               const std::function<std::string(const std::string& dir, std::string& folder)>& file_in) {
    // A definition in the drawing wins over any file. path_out then receives the bare block name
    // instead of a path, and predefine has nothing left to do.
    if (check_drawing && tbl_exists("BLOCK", name.c_str())) {
        if (path_out) *path_out = name;
        spy_print("\nSPY: Found block \"" + name + "\" in drawing.");
        return 1;
    }
    std::vector<std::string> searched;
    for (const nlist* d = dirs().blk_dirs.get(); d; d = d->NEXT) {
        std::string folder;
        std::string file = file_in(d->STR1 ? d->STR1 : "", folder);
        spy_print("\nSPY: Searching for block \"" + name + "\" ... ");
        std::string found;
        if (host_findfile(file.c_str(), found)) {
            spy_print("\nSPY: Found block \"" + name + "\".");
            // A reference, not a copy: upper-casing changes the selected string in place, and both
            // path_out and the INSERT get that same text.
            std::string& answer = keep_found ? found : file;
            path_upper(answer);
            if (path_out) *path_out = answer;
            if (predefine) insert_and_cancel(answer);
            return 1;
        }
        add_searched(searched, folder);
    }
    not_found_alert(check_drawing ? "The block \"" + name +
                                        "\" was not found in\nthe current drawing, or in the directory\n"
                                  : "The block file \"" + name + "\" was not found in\nthe directory ",
                    searched);
    return 0;
}

}  // namespace

// Works on the caller's name in place. Block table names carry no extension, so with check_drawing
// DOOR.DWG becomes DOOR before the lookup; without it the name stays as given and only the file
// path built from it gets the DWG extension.
int blk_find(const char* subdir, std::string& name, std::string* path_out, int check_drawing, int predefine) {
    if (check_drawing) fname_strip_ext(name);
    return find_block(name, path_out, check_drawing, predefine, false, [&](const std::string& dir, std::string& folder) {
        folder = subdir && *subdir ? path_join(dir, subdir) : dir;
        std::string file = path_join(folder, name);
        fname_set_ext(file, "DWG");
        return file;
    });
}

// name_out is written only with check_drawing. Otherwise it is an input that find_block uses just
// for its messages, so the caller should fill it beforehand.
int blk_find_expanded(const char* reference, std::string* path_out, std::string& name_out, int check_drawing,
                      int predefine) {
    const std::string ref = reference ? reference : "";
    if (check_drawing) {
        path_base_name(ref, name_out);
        fname_strip_ext(name_out);
    }
    return find_block(name_out, path_out, check_drawing, predefine, true,
                      [&](const std::string& dir, std::string& folder) {
                          std::string file;
                          expand_path_dir(dir, ref, file);
                          fname_set_ext(file, "DWG");
                          // The folder reported as searched comes from the expanded file, not from
                          // dir, because the reference may lead somewhere else than the block
                          // directory itself.
                          std::string where = file, base;
                          path_split(where, folder, base);
                          return file;
                      });
}

// name_out is set in every case, even on failure. A block of that name already in the drawing
// gives 1 at once, without comparing it to the file or checking that the file exists.
int blk_define_from_file(const char* path, std::string& name_out, int alert) {
    std::string whole = path ? path : "", dirpart;
    path_split(whole, dirpart, name_out);
    fname_strip_ext(name_out);
    if (tbl_exists("BLOCK", name_out.c_str())) {
        spy_print("\nSPY: Found block \"" + name_out + "\" in drawing.");
        return 1;
    }
    std::string file = path ? path : "";
    fname_set_ext(file, "DWG");
    spy_print("\nSPY: Searching for block \"" + name_out + "\" ... ");
    std::string found;
    if (host_findfile(file.c_str(), found)) {
        spy_print("\nSPY: Found block \"" + name_out + "\".");
        insert_and_cancel(found);
        // Finding the file does not prove that the host could read it, so the table is asked again
        // after the INSERT before success is reported.
        if (tbl_exists("BLOCK", name_out.c_str())) return 1;
        if (alert) show_alert(("Could not insert block\n\"" + found + "\".").c_str());
        else ads_printf("%s", ("\nCould not insert block \"" + found + "\".").c_str());
        return 0;
    }
    if (alert) show_alert(("Could not locate block\n\"" + file + "\".").c_str());
    else ads_printf("%s", ("\nCould not locate block \"" + file + "\".").c_str());
    return 0;
}

// Clears the used marks left by an earlier insert so that one list can serve many. The marks
// matter only to prefill_report, which makes the same test of spy and verbose; a mark of -1 is
// kept.
void prefill_reset(nlist* list) {
    if (!settings().spy && !settings().verbose) return;
    for (nlist* n = list; n; n = n->NEXT)
        if (n->INT2 != -1) n->INT2 = 0;
}

// Only a mark of 0 is warned about: 1 means that blk_fill_attribs used the entry, and -1 exempts
// it.
void prefill_report(const nlist* list) {
    if (!settings().spy && !settings().verbose) return;
    for (const nlist* n = list; n; n = n->NEXT)
        if (n->INT2 == 0)
            ads_printf("%s", ("\nWARNING: Expected to prefill attribute \"" + std::string(n->STR1 ? n->STR1 : "") +
                              "\", did not find it.")
                                 .c_str());
}

// Walks the definition from its first entity, which is examined before the first step to the next.
// An empty block, an unreadable entity and a missing tag all give 0, and the outputs are then left
// untouched.
int attdef_lookup(const tbl_block& block, const char* tag, std::string* default_out, std::string* prompt_out,
                  int* flags_out) {
    ads_name e;
    if (ads_name_nil(block.first)) return 0;
    ads_name_set(block.first, e);
    for (bool more = true; more; more = ads_entnext(e, e) == RTNORM) {
        any_rec r(e);
        if (!r.ok) return 0;
        if (std::string(r.type()) != "ATTDEF") continue;
        const ent_attdef& a = r.any.store.attdef;
        if (!same_tag(a.tag, tag)) continue;
        if (default_out) *default_out = a.value;
        if (prompt_out) *prompt_out = a.prompt;
        if (flags_out) *flags_out = a.att_flags;
        return 1;
    }
    return 0;
}

namespace {

nlist* prefill_node(nlist* list, const char* tag) {
    for (nlist* n = list; n; n = n->NEXT)
        if (same_tag(n->STR1, tag)) return n;
    return nullptr;
}

// Asks an attribute's value; 1 with the answer, 0 cancelled, -1 skipped (constant or preset).
int ask_attrib(const tbl_block& block, const char* tag, std::string& answer) {
    std::string def, prompt;
    int flags = 0;
    // A tag that the definition does not hold also gives 0, which the caller handles like a
    // cancel.
    if (!attdef_lookup(block, tag, &def, &prompt, &flags)) return 0;
    if (flags & (2 | 8)) return -1;
    // The definition's value is offered as the default. When it is empty the plain prompt is used,
    // as there is nothing to offer.
    if (def.empty()) return prompt_string(1, ("\n" + prompt + ": ").c_str(), answer, 1, nullptr);
    return prompt_string_default(1, ("\n" + prompt + " ").c_str(), answer, def.c_str(), nullptr);
}

}  // namespace

// Values from the prefill list are written first, whatever ATTREQ says. For the rest, ATTREQ 1
// with ATTDIA 1 opens the host's dialog once at the end, ATTREQ 1 with another ATTDIA asks for
// each one here, and ATTREQ 0 leaves them as they were made. A return of 0 may leave some
// attributes already changed; the insert itself is not deleted here but by the caller.
int blk_fill_attribs(const ads_name insert, const char* block, int attributes_follow, nlist* prefill) {
    prefill_reset(prefill);
    if (!attributes_follow) {
        if (!prefill) spy_print("\nSPY: Attsfollow = FALSE for this INSERT, no attributes to fill ...");
        else prefill_report(prefill);
        return 1;
    }
    // Mode 2 blanks the insert while its values change; ads_entupd draws it again at the end. The
    // return below for ATTREQ off skips that, so the caller has to update the insert, as
    // blk_insert does.
    ads_redraw(insert, 2);
    int attreq = 1, attdia = 0;
    getvar_int("attreq", &attreq);
    getvar_int("attdia", &attdia);
    if (!prefill && attreq == 0) {
        spy_print("\nSPY: Attlist is NULL and ATTREQ is off, attributes not filled ...");
        return 1;
    }
    tbl_block b;
    tbl_init_block(b);
    if (!tbl_read_block(block, b, 0, nullptr)) {
        ads_printf("%s", ("\nU_ERROR: Could not get table info for block \"" + std::string(block ? block : "") +
                          "\", attributes not filled ...")
                             .c_str());
        return 0;
    }
    bool need_dialog = false;
    ads_name e;
    ads_name_set(insert, e);
    // The attributes follow their insert in the database. The first entity that is not an
    // attribute, normally the SEQEND, clears found and ends the walk.
    while (ads_entnext(e, e) == RTNORM) {
        ent_attrib a;
        ent_init_attrib(a);
        int found = 0;
        if (!ent_read_attrib(e, a, COORD_STORED, nullptr, &found)) return 0;
        if (!found) break;
        if (nlist* n = prefill_node(prefill, a.tag)) {
            n->INT2 = 1;
            ent_set_text(a.value, n->STR2 ? n->STR2 : "");
            if (!entmake_attrib(a, ENT_MODIFY, COORD_STORED)) return 0;
            spy_print("\nSPY: Auto-filled attribute \"" + std::string(a.tag) + "\" with \"" + a.value + "\" ...");
        } else if (attreq == 0 || attdia == 1) {
            // Only noted here, because the dialog handles the whole insert at once and should open
            // after all prefilled values are written. This branch is also taken with ATTREQ 0,
            // where the test after the loop keeps the dialog closed.
            need_dialog = true;
        } else {
            std::string answer;
            const int rc = ask_attrib(b, a.tag, answer);
            // A constant or preset attribute keeps the value it was made with.
            if (rc < 0) continue;
            if (rc == 0) {
                ads_printf("%s", blk_attrib_cancel_msg);
                return 0;
            }
            ent_set_text(a.value, answer.c_str());
            if (!entmake_attrib(a, ENT_MODIFY, COORD_STORED)) return 0;
        }
    }
    if (need_dialog && attreq == 1 && attdia == 1) {
        const rb_ptr req{ads_buildlist(RTSTR, "_.DDATTE", RTENAME, insert, 0)};
        const int rc = host_cmd(req.get());
        if (rc != RTNORM) {
            report_u_error(msg_code::command_failed, "_.DDATTE", 0);
            ads_printf("%s", blk_attrib_cancel_msg);
            return 0;
        }
    }
    ads_entupd(insert);
    prefill_report(prefill);
    return 1;
}

// Each property is changed only when its own switch is set; the others are written back as read.
// An insert without attributes counts as success.
int blk_set_attrib_props(const ads_name insert, int set_rotation, double rotation, int set_height, double height,
                         int set_style, const char* style) {
    ent_insert ins;
    ent_init_insert(ins);
    int found = 0;
    if (!ent_read_insert(insert, ins, COORD_STORED, nullptr, &found) || !found) return 0;
    const rb_ptr ins_xdata{ins.xdata};
    if (!ins.attribs_follow) return 1;
    std::string style_name = style ? style : "";
    // Read once before the walk, so all attributes get the same style.
    if (set_style && !style) getvar_str("textstyle", style_name);
    ads_name e;
    ads_name_set(insert, e);
    while (ads_entnext(e, e) == RTNORM) {
        any_rec r(e);
        if (!r.ok) return 0;
        const std::string type = r.type();
        // Without this stop the walk would run on into the entities that follow the insert in the
        // drawing.
        if (type == "SEQEND") break;
        if (type != "ATTRIB") continue;
        ent_attrib& a = r.any.store.attrib;
        if (set_rotation) a.rotation = rotation;
        if (set_height) a.height = height;
        if (set_style) ent_set_text(a.style, style_name.c_str());
        if (!entmake_attrib(a, ENT_MODIFY, COORD_STORED)) return 0;
        ads_entupd(e);
    }
    return 1;
}

// Every node whose tag matches gets the value, so a tag listed twice is filled twice. Nodes
// without a matching attribute keep their old STR2, which lets the caller set defaults beforehand.
void blk_get_attrib_values(const ads_name insert, nlist* list) {
    ads_name e;
    ads_name_set(insert, e);
    while (ads_entnext(e, e) == RTNORM) {
        ent_attrib a;
        ent_init_attrib(a);
        int found = 0;
        if (!ent_read_attrib(e, a, COORD_STORED, nullptr, &found) || !found) break;
        const rb_ptr a_xdata{a.xdata};
        for (nlist* n = list; n; n = n->NEXT)
            if (same_tag(n->STR1, a.tag)) nlist_set_str(&n->STR2, a.value);
    }
}

// A lone backslash makes the host command wait for one user input. A cancel gives 0 without a
// message, since the user caused it; any other failure is reported under the given command name.
int cmd_pause(const char* command) {
    const int rc = host_cmd_texts({"\\"});
    if (rc == RTNORM) return 1;
    if (rc == RTCAN) return 0;
    report_u_error(msg_code::command_failed, command, 0);
    return 0;
}
