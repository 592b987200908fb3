// BLK_COUNT, BLK_REPLAC, BLK_PROPS, WBLKM and BLK_UPDATE over the drawing's block definitions
// and their inserts.
#include "drafting/blk_util.h"

#include "app/nameask.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/hostcall.h"
#include "core/hostcmd.h"
#include "core/infodlg.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/tables.h"
#include "core/varstack.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/ut_common.h"
#include "drawing/blk.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/layer.h"
#include "drawing/owned_rec.h"
#include "drawing/picker.h"
#include "drawing/style_guard.h"
#include "drawing/tbl.h"
#include "platform/fs/fs_file.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Compares letter by letter without regard to case and stops at the end of the prefix, so an empty
// prefix matches any text. A text shorter than the prefix fails at its own terminator and is not
// read beyond it.
bool starts_with_ci(const char* s, const char* prefix) {
    for (; *prefix; ++s, ++prefix)
        if (!*s || std::toupper(static_cast<unsigned char>(*s)) != std::toupper(static_cast<unsigned char>(*prefix)))
            return false;
    return true;
}

// The host finds a drawing file under the name asked for, in whatever form it keeps drawings.
bool drawing_file_exists(const std::string& path) {
    // The resolved path is thrown away; the callers need to know only whether the host can find
    // the file.
    std::string found;
    return host_findfile(path.c_str(), found) != 0;
}

// ---- BLK_COUNT ----

void drop_hatch_and_dim(nlist** list) {
    long dropped = 0;
    for (nlist* n = *list; n;) {
        // The successor is taken before the node can be deleted, because n may not be read
        // afterwards.
        nlist* next = n->NEXT;
        // "*D12" and "*X3" go, while "*U5" and ordinary names stay for the report.
        if (starts_with_ci(n->STR1, "*D") || starts_with_ci(n->STR1, "*X")) {
            nlist_delete_node(list, n, nullptr, nullptr, 0);
            ++dropped;
        }
        n = next;
    }
    if (dropped) ut_print("\n" + std::to_string(dropped) + " hatch or dimension block(s) filtered out.");
}

// The names the user keeps, ascending; 0 on cancel.
int review_list(nlist** list) {
    bool review = false;
    // Backing out is the return value 0, kept apart from the answer itself, which arrives in
    // review.
    if (!ut_yes_no("\nReview the list of blocks? ", "N", review)) return 0;
    if (!review) return 1;
    // The kept names go into a list of their own, so backing out halfway leaves the caller's list
    // whole.
    nlist_ptr kept;
    for (nlist* n = *list; n; n = n->NEXT) {
        bool take = false;
        const std::string q = "\nInclude block " + ut_quoted(n->STR1) + " in the report? ";
        if (!ut_yes_no(q.c_str(), "Y", take)) return 0;
        if (take) nlist_add(slot_of(kept), n->STR1, NLIST_STR1_UP);
    }
    // The caller's pointer takes over the new list and old frees the previous one on return. If
    // every name was refused the pointer becomes null, which cmd_blk_count has to test for.
    nlist_ptr old{std::exchange(*list, kept.release())};
    return 1;
}

// Makes one pass over the drawing's inserts and looks each one's block up in the list, with INT2
// of the node as the counter. A selection set holds main entities only, so inserts nested inside
// block definitions are not counted.
void count_inserts(nlist* list) {
    ut_print("\nCounting specified blocks ... ");
    // Cleared before the search, so a drawing without inserts, which returns early below, reports
    // 0 for each block.
    for (nlist* n = list; n; n = n->NEXT) n->INT2 = 0;
    rb_owner filter(ads_buildlist(RTDXF0, "INSERT", 0));
    ss_owner ss;
    int none = 0;
    if (!ss_get("_X", nullptr, nullptr, filter.get(), ss.ss, 1, &none) || none) return;
    int32_t n = 0;
    ss_length(ss.ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(ss.ss, i, e) != RTNORM) return;
        insert_rec ins;
        if (!ent_read_insert(e, ins.r, COORD_STORED, nullptr, nullptr)) return;
        // An insert of a block that is not in the list is passed over.
        if (nlist* hit = nlist_find_str(list, ins.r.block, 1)) ++hit->INT2;
    }
}

int blk_count_show(nlist* list) {
    nlist_ptr lines;
    for (nlist* n = list; n; n = n->NEXT)
        nlist_add(slot_of(lines), blk_count_screen_line(n->STR1, n->INT2, blk_kind_text(n->STR1)).c_str(), NLIST_LAST);
    dlg_form form;
    form.file = "generic.dcl";
    form.name = "blk_count";
    // The lambda holds lines by reference, so the list must live until dlg_run has returned.
    form.setup = [&](ads_hdlg dlg) { list_tile_fill(dlg, "list1", lines.get(), -1, nullptr); };
    dlg_run(form);
    return 1;
}

int blk_count_write(nlist* list) {
    std::string path;
    if (!file_dialog("Report Filename", "", "TXT", path, 1, 0, 0)) return 0;
    planx::fs::File f = planx::fs::open_file(path, "w");
    if (!f) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    std::string dwg;
    drawing_name(dwg, 1);
    std::string text = "BLOCK COUNT REPORT:\nDRAWING NAME: " + dwg + "\n\n";
    text += "Block Name                          Quantity     Type\n";
    for (nlist* n = list; n; n = n->NEXT)
        text += blk_count_file_line(n->STR1, n->INT2, blk_kind_text(n->STR1)) + "\n";
    // The flush is part of the test because fwrite may only have filled the buffer; a full disk
    // could otherwise go unnoticed until the file is closed.
    if (std::fwrite(text.data(), 1, text.size(), f.get()) != text.size() || std::fflush(f.get()) != 0) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    return 1;
}

// ---- BLK_PROPS ----

struct new_props {
    // Each flag decides whether its value below is used at all. With a flag off, the members of
    // the block keep that property as they have it.
    bool layer = false, color = false, ltype = false;
    std::string layer_name, ltype_name;
    int color_number = 7;
};

// Sets one property group in an entity list, overwriting the group if present and adding it if
// not. Code 62 takes number and ignores text; other codes take text, which must then not be null.
void put_group(resbuf** list, int code, const char* text, int number) {
    resbuf* found = ent_assoc(*list, code);
    if (!found) {
        // After the layer group, where the host keeps the header.
        resbuf* at = ent_assoc(*list, 8);
        // The node is created with a result type, so that it is set up for a short or a string,
        // and only then given its DXF code.
        found = ads_newrb(code == 62 ? RTSHORT : RTSTR);
        found->restype = code;
        // Nulled so that the free below has nothing to release for a new node.
        if (code != 62) found->resval.rstring = nullptr;
        // A reference to the link itself, so the same two lines insert after the layer group or,
        // when there is none, at the head of the list.
        resbuf*& link = at ? at->rbnext : *list;
        found->rbnext = link;
        link = found;
    }
    if (code == 62) {
        found->resval.rint = static_cast<short>(number);
    } else {
        std::free(found->resval.rstring);
        found->resval.rstring = static_cast<char*>(std::malloc(std::strlen(text) + 1));
        std::strcpy(found->resval.rstring, text);
    }
}

// The groups a new copy cannot take from the old entity.
void drop_identity(resbuf** list) {
    // p points at the link that leads to the current node, so removing the first node works like
    // removing a later one. A list of groups -1, 0, 5, 8 becomes 0, 8.
    for (resbuf** p = list; *p;) {
        const int code = (*p)->restype;
        // Entity names, the handle and the 330 and 360 references belong to the old entity in the
        // database; the host gives the copy its own.
        if (code == -1 || code == -2 || code == 5 || code == 330 || code == 360) {
            rb_ptr gone{*p};
            *p = gone->rbnext;
            // Cut off before gone is released at the end of this block, or the rest of the list
            // would be freed with it.
            gone->rbnext = nullptr;
        } else {
            p = &(*p)->rbnext;
        }
    }
}

// The definition's entity list up to its ENDBLK; 0 when one cannot be read.
int walk_definition(const ads_name first, nlist** out) {
    // Steps through the database from the first entity and appends one node for each, in drawing
    // order, with the type in STR1 and the name in ENAME. Subentities are visited too: an
    // old-style polyline gives its VERTEX and SEQEND nodes after its own, the order in which they
    // must be made again.
    ads_name e = {first[0], first[1]};
    // A null entity name means an empty definition, which is a success with nothing added.
    if (e[0] == 0 && e[1] == 0) return 1;
    for (;;) {
        char type[64] = {};
        if (!ent_get_type(e, type)) return 0;
        if (std::strcmp(type, "ENDBLK") == 0) return 1;
        nlist* n = nlist_new(type, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
        n->ENAME[0] = e[0];
        n->ENAME[1] = e[1];
        nlist_insert(out, n, NLIST_LAST);
        if (ads_entnext(e, e) != RTNORM) return 1;
    }
}

// Adds the blocks the definition inserts that are neither chosen nor found, and theirs in turn.
int find_nested(const char* block, nlist* chosen, nlist** nested) {
    // Searches depth first, with nested serving both as the result and as the record of what has
    // been visited. If A inserts B and C, and B inserts C, then B is added, its search adds C, and
    // the C met later in A is skipped. A failed read at any depth ends the whole search.
    tbl_block b;
    tbl_init_block(b);
    if (!tbl_read_block(block, b, 0, nullptr)) return 0;
    nlist_ptr members;
    if (!walk_definition(b.first, slot_of(members))) return 0;
    for (nlist* m = members.get(); m; m = m->NEXT) {
        if (std::strcmp(m->STR1, "INSERT") != 0) continue;
        insert_rec ins;
        if (!ent_read_insert(m->ENAME, ins.r, COORD_STORED, nullptr, nullptr)) return 0;
        // Chosen blocks are skipped because cmd_blk_props starts a search from each of them
        // itself.
        if (nlist_find_str(chosen, ins.r.block, 1) || nlist_find_str(*nested, ins.r.block, 1)) continue;
        // The name goes in before the search goes deeper, so a block reached again by another path
        // is not searched twice.
        nlist_add(nested, ins.r.block, NLIST_STR1_UP);
        if (!find_nested(ins.r.block, chosen, nested)) return 0;
    }
    return 1;
}

// A new definition of the same name with the new properties in every member; 0 when the old one
// cannot be read or the new one cannot be made (the old one then stays).
int redefine_block(const char* block, const new_props& p) {
    tbl_block b;
    tbl_init_block(b);
    if (!tbl_read_block(block, b, 0, nullptr)) return 0;
    nlist_ptr members;
    if (!walk_definition(b.first, slot_of(members))) return 0;
    // Every member is read before the definition opens, so a failed read leaves the old one.
    nlist_ptr lists;
    for (nlist* m = members.get(); m; m = m->NEXT) {
        resbuf* list = nullptr;
        if (!ent_get_list(m->ENAME, "*", &list)) return 0;
        // The node carries the entity list to the second loop, which reads it back as RB.
        nlist* n = nlist_new(m->STR1, nullptr, nullptr, 0, 0, 0.0, nullptr, list);
        nlist_insert(slot_of(lists), n, NLIST_LAST);
    }
    tbl_block head = b;
    head.xdata = nullptr;
    // From here until entmake_endblk, entities made go into the open definition, so nothing else
    // may be created in between.
    if (!entmake_block(head, ENT_MAKE, COORD_STORED)) return 0;
    for (nlist* n = lists.get(); n; n = n->NEXT) {
        // The old identity has to go before the list is handed to ads_entmake, which creates a new
        // entity from it.
        drop_identity(&n->RB);
        if (p.layer) put_group(&n->RB, 8, p.layer_name.c_str(), 0);
        if (p.color) put_group(&n->RB, 62, nullptr, p.color_number);
        if (p.ltype) put_group(&n->RB, 6, p.ltype_name.c_str(), 0);
        // A member the host refuses is reported and left out, and the remaining ones are still
        // made.
        if (ads_entmake(n->RB) != RTNORM)
            ut_print("\nU_ERROR: Could not modify subentity for block " + ut_quoted(block) + ".");
    }
    char name[256] = {};
    // The new definition takes effect only when it is closed here, so the result of this call is
    // the result of the function.
    return entmake_endblk(name, sizeof name);
}

// Tells two kinds of cancel apart. Backing out of a yes or no question returns 0 and ends the
// command, while cancelling a layer, color or linetype choice only leaves that flag off and goes
// on to the next question.
int ask_props(new_props& p) {
    bool yes = false;
    if (!ut_yes_no("\nChange layer of sub-entities? ", "Y", yes)) return 0;
    if (yes) {
        if (get_layer(p.layer_name, 0)) p.layer = true;
        else ut_print("\nCanceled, layers will not be changed ... ");
    }
    if (!ut_yes_no("\nChange color of sub-entities? ", "Y", yes)) return 0;
    if (yes) {
        int c = 7;
        if (color_dialog(&c, 1)) {
            p.color = true;
            p.color_number = c;
        } else {
            ut_print("\nCanceled, colors will not be changed ... ");
        }
    }
    if (!ut_yes_no("\nChange linetype of sub-entities? ", "Y", yes)) return 0;
    if (yes) {
        // The name is set even if the choice is then cancelled, which does no harm because
        // redefine_block looks at the flag first.
        p.ltype_name = "CONTINUOUS";
        if (get_ltype(p.ltype_name, 1, 0)) p.ltype = true;
        else ut_print("\nCanceled, linetypes will not be changed ... ");
    }
    return 1;
}

}  // namespace

// The order of the tests decides when several flags are set: a block that is both dependent and
// anonymous is reported as "Xref-dependent".
std::string blk_kind_text(const char* block) {
    int xref = 0, dependent = 0, anonymous = 0;
    blk_flags(block, &xref, &dependent, &anonymous);
    if (xref) return "Xref";
    if (dependent) return "Xref-dependent";
    if (anonymous) return "Anonymous";
    return "User";
}

// Keeps fixed columns for the list box: the name is cut or padded to 31 characters and the count
// right-aligned in three. A count of 12 becomes " 12" and the kind starts at column 50; a count of
// 1234 moves the kind one column to the right. A null name gives blanks.
std::string blk_count_screen_line(const char* name, int count, const std::string& kind) {
    std::string n(name ? name : "");
    if (n.size() > 31) n.resize(31);
    char num[32];
    std::snprintf(num, sizeof num, "%3d", count);
    n.resize(31, ' ');
    return n + "       " + num + "        " + kind;
}

// Separates the fields with tabs and does not pad them, unlike the screen line. The limit of 16
// leaves room for the longest kind, "Xref-dependent", with its 14 characters.
std::string blk_count_file_line(const char* name, int count, const std::string& kind) {
    std::string n(name ? name : ""), c = std::to_string(count), k = kind;
    if (n.size() > 31) n.resize(31);
    if (c.size() > 5) c.resize(5);
    if (k.size() > 16) k.resize(16);
    return n + "\t" + c + "\t" + k;
}

// Shared by cmd_wblkm and cmd_blk_update, so that a block written by one is looked for under the
// same path by the other.
std::string blk_file_path(const std::string& directory, const char* block) {
    std::string path = path_join(directory, block ? block : "");
    fname_set_ext(path, "DWG");
    return path_upper(path);
}

// Each step runs only if the one before it succeeded, and backing out anywhere falls through to
// cmd_exit, which must match cmd_entry.
int cmd_blk_count() {
    cmd_entry(CMD_NO_MLSTATUS);
    nlist_ptr blocks;
    std::string typed;
    // Anonymous blocks are let in here and the hatch and dimension ones taken out again just
    // below, so other anonymous blocks can still be counted.
    if (ask_block_names("Blocks to count ", "*", slot_of(blocks), typed, BLK_XREF_OK | BLK_XREF_DEP_OK | BLK_ANON_OK)) {
        drop_hatch_and_dim(slot_of(blocks));
        if (review_list(slot_of(blocks))) {
            // The list can be empty by now, either because the filter removed all its names or
            // because the user refused them in the review.
            if (!blocks.get()) {
                ut_print("\nThere are no blocks in the list to report.");
            } else {
                count_inserts(blocks.get());
                std::string where;
                if (prompt_kword_default(0, "Screen File", "\nSend report to File/", "Screen", where, nullptr)) {
                    if (where == "File") blk_count_write(blocks.get());
                    else blk_count_show(blocks.get());
                }
            }
        }
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_blk_replac() {
    cmd_entry(CMD_NO_MLSTATUS);
    std::string old_name, new_name;
    // The new block is defined last in this chain but before anything is selected, so its
    // definition exists by the time an insert is pointed at it.
    if (ask_block_name("Old block name: ", nullptr, old_name, BLK_XREF_OK | BLK_ANON_OK) &&
        ask_block_name("New block name: ", nullptr, new_name, static_cast<int>(BLK_ANON_OK) | static_cast<int>(BLK_PICK_FILE)) &&
        blk_define_from_file(new_name.c_str(), new_name, 1)) {
        // A leading asterisk is a wildcard in a selection filter, so it is escaped with a
        // backquote: "*U3" becomes "`*U3". Unescaped, it would match any block name that ends in
        // U3.
        const std::string literal = old_name[0] == '*' ? "`" + old_name : old_name;
        rb_owner filter(ads_buildlist(RTDXF0, "INSERT", 2, literal.c_str(), 0));
        ut_print("\nSelect blocks to change or RETURN for all blocks named " + ut_quoted(old_name) + ".");
        ss_owner ss;
        int none = 0;
        int ok = ss_get(nullptr, nullptr, nullptr, filter.get(), ss.ss, 1, &none);
        // An empty selection is a valid answer that means all inserts of the block, so the search
        // is repeated over the whole drawing with the same filter.
        if (ok && none) {
            ok = ss_get("_X", nullptr, nullptr, filter.get(), ss.ss, 1, &none);
            if (ok && none) {
                ut_print("\nBlock " + ut_quoted(old_name) + " is not currently inserted in this drawing.");
                ok = 0;
            }
        }
        if (ok) {
            int32_t n = 0;
            ss_length(ss.ss, &n);
            int replaced = 0;
            for (int32_t i = 0; i < n; ++i) {
                ads_name e;
                if (ads_ssname(ss.ss, i, e) != RTNORM) break;
                insert_rec ins;
                int found = 0;
                if (!ent_read_insert(e, ins.r, COORD_STORED, nullptr, &found) || !found) break;
                // Only the block name in the record changes; the other values just read are
                // written back to the same entity.
                ent_set_text(ins.r.block, new_name.c_str());
                if (!entmake_insert(ins.r, ENT_MODIFY, COORD_STORED)) break;
                // Has the host redraw this insert with its new block.
                ads_entupd(e);
                ++replaced;
            }
            if (replaced) ut_print("\n" + std::to_string(replaced) + " block(s) replaced.");
            else ut_print("\nBlock " + ut_quoted(old_name) + " was not in the selection set, no changes made.");
        }
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_blk_props() {
    cmd_entry(CMD_NO_MLSTATUS);
    nlist_ptr chosen;
    std::string typed;
    new_props p;
    std::string answer;
    if (!ask_block_names("Blocks to change ", "*", slot_of(chosen), typed, 0) || !ask_props(p)) {
        cmd_exit();
        return RSRSLT;
    }
    // All three flags can be off after a run of "No" answers or cancelled choices, and redefining
    // the blocks would then change nothing.
    if (!p.layer && !p.color && !p.ltype) {
        ut_print("\nNothing specified to change.");
        cmd_exit();
        return RSRSLT;
    }
    ut_print("\nSearching block definitions for references to nested blocks ...   ");
    nlist_ptr nested;
    // The search covers all chosen blocks before the first redefinition, so it reads the
    // definitions as they were.
    for (nlist* b = chosen.get(); b; b = b->NEXT)
        if (!find_nested(b->STR1, chosen.get(), slot_of(nested))) {
            cmd_exit();
            return RSRSLT;
        }
    // Filtering waits until the search is complete, so a name dropped here has already been
    // searched and the blocks found beneath it remain in the list. The number printed next is what
    // is left.
    blk_filter_names(slot_of(nested), 0);
    ut_print("\n" + std::to_string(nlist_count(nested.get())) + " nested block(s) found.");
    if (nested.get()) {
        if (!prompt_kword_default(0, "Yes No Verify", "\nInclude nested blocks? (Yes/No/Verify) ", "Y", answer,
                                  nullptr)) {
            cmd_exit();
            return RSRSLT;
        }
        if (answer == "Yes") ut_print("\nRedefining nested blocks: ");
        // "No" stops the loop before its first pass, "Yes" leaves yes at true for each block, and
        // "Verify" asks for each. Backing out of a question ends the command with the blocks
        // before it already redefined.
        for (nlist* b = nested.get(); b && answer != "No"; b = b->NEXT) {
            bool yes = true;
            if (answer == "Verify") {
                const std::string q = "\nRedefine nested block " + ut_quoted(b->STR1) + " ? ";
                if (!ut_yes_no(q.c_str(), "Y", yes)) {
                    cmd_exit();
                    return RSRSLT;
                }
            }
            if (yes) redefine_block(b->STR1, p);
        }
    }
    ut_print("\nRedefining selected blocks: ");
    for (nlist* b = chosen.get(); b; b = b->NEXT)
        if (!redefine_block(b->STR1, p)) {
            cmd_exit();
            return RSRSLT;
        }
    // Inserts already in the drawing are shown with the new definitions after this regeneration.
    host_cmd_texts({"_.REGEN"});
    cmd_exit();
    return RSRSLT;
}

int cmd_wblkm() {
    cmd_entry(CMD_NO_MLSTATUS);
    var_push_int("expert", 3);
    nlist_ptr blocks;
    std::string typed, directory;
    bool verify = false, check = true;
    // The questions are chained, so backing out of one of them means that no file is written.
    if (ask_block_names("Blocks to Wblock ", "*", slot_of(blocks), typed, 0) &&
        ut_yes_no("\nVerify blocks before writing? ", "N", verify) &&
        ut_yes_no("\nVerify overwrite of existing block? ", "Y", check) &&
        get_directory("Directory for WBLOCKs ", nullptr, directory)) {
        int written = 0;
        bool stop = false;
        for (nlist* b = blocks.get(); b && !stop; b = b->NEXT) {
            const std::string name = b->STR1;
            // Eight characters is the longest name accepted: DOORLEFT is written, DOORFRAME with
            // nine is skipped and the loop goes on.
            if (name.size() > 8) {
                ut_print("\nBlock " + ut_quoted(name) + " exceeds 8 characters, skipping ... ");
                continue;
            }
            const std::string path = blk_file_path(directory, name.c_str());
            bool yes = true;
            if (verify) {
                const std::string q = "\nWrite block " + ut_quoted(name) + " ? ";
                // Backing out ends the loop, while a plain "No" skips just this block. Either way
                // the total of files written is still printed.
                if (!ut_yes_no(q.c_str(), "Y", yes)) break;
                if (!yes) continue;
            }
            // Looked up even when check is off, because the form of the WBLOCK request below
            // depends on it too.
            const bool exists = drawing_file_exists(path);
            if (check && exists) {
                const std::string q = "\nBlock " + ut_quoted(path) + " already exists.  Overwrite? ";
                if (!ut_yes_no(q.c_str(), "N", yes)) break;
                if (!yes) continue;
            }
            // The extra "_Yes" below is sent only for an existing file. For a new file the host
            // asks no such question and would take "_Yes" as the block name.
            if (ut_tracing()) ut_print("\nWriting block " + ut_quoted(name) + " to " + ut_quoted(path) + " ...");
            // An existing file is only written over after the host's own question is answered.
            resbuf* req = exists ? ads_buildlist(RTSTR, "_.WBLOCK", RTSTR, path.c_str(), RTSTR, "_Yes", RTSTR,
                                                 name.c_str(), 0)
                                 : ads_buildlist(RTSTR, "_.WBLOCK", RTSTR, path.c_str(), RTSTR, name.c_str(), 0);
            if (dr_send(req, "_.WBLOCK")) ++written;
        }
        ut_print("\n" + std::to_string(written) + " block(s) written to directory " + ut_quoted(directory) + ".");
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_blk_update() {
    cmd_entry(CMD_NO_MLSTATUS);
    nlist_ptr blocks;
    std::string typed, directory;
    bool verify = false;
    if (ask_block_names("Blocks to update ", "*", slot_of(blocks), typed, 0) &&
        ut_yes_no("\nVerify blocks before updating? ", "N", verify) &&
        get_directory("Directory to obtain blocks from ", nullptr, directory)) {
        // Holds back automatic regeneration while the definitions are replaced one by one; the
        // single REGEN after the loop does it once for all.
        var_push_int("regenmode", 0);
        for (nlist* b = blocks.get(); b; b = b->NEXT) {
            const std::string name = b->STR1;
            const std::string path = blk_file_path(directory, name.c_str());
            // The length limit is the one cmd_wblkm applies, and it is tested first so that no
            // file is looked up for a longer name.
            if (name.size() > 8 || !drawing_file_exists(path)) {
                ut_print("\n" + ut_quoted(name) + " has no corresponding block in " + ut_quoted(directory) + ".");
                continue;
            }
            if (verify) {
                bool yes = true;
                const std::string q = "\nUpdate block " + ut_quoted(name) + " ? ";
                // Leaves the loop but not the command, so blocks updated before this point still
                // get the regeneration.
                if (!ut_yes_no(q.c_str(), "Y", yes)) break;
                if (!yes) continue;
            }
            ut_print("\nUpdating " + ut_quoted(name) + " with block " + ut_quoted(path) + " ...");
            // INSERT reads name=path as an order to redefine the block from the file, for example
            // DOOR=C:\LIB\DOOR.DWG.
            const std::string spec = name + "=" + path;
            // The definition is replaced as soon as INSERT has its name, and the command then
            // waits for an insertion point. The null request cancels it there, so no new insert is
            // placed in the drawing.
            if (dr_send(ads_buildlist(RTSTR, "_.INSERT", RTSTR, spec.c_str(), 0), "_.INSERT")) host_cmd(nullptr);
        }
        host_cmd_texts({"_.REGEN"});
    }
    cmd_exit();
    return RSRSLT;
}
