// Layer and block name questions and the picks behind "=".
#include "app/nameask.h"

#include "app/pick.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/tables.h"
#include "core/tool_hooks.h"
#include "drawing/ent_read.h"
#include "drawing/layer.h"
#include "drawing/owned_rec.h"
#include "drawing/picker.h"
#include "drawing/tbl.h"


namespace {

void print(const std::string& text) { ads_printf("%s", text.c_str()); }

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// One answer to a name question, blanks ending it; 0 on cancel.
int ask_name(const char* prompt, const char* def, std::string& answer) {
    // A null prompt leaves just the "=/~/" lead. Without a default the question goes through
    // prompt_string instead, so there is nothing for RETURN to take.
    std::string shown = std::string("\n=/~/") + (prompt ? prompt : "");
    if (def) return prompt_string_default(0, shown.c_str(), answer, def, nullptr);
    return prompt_string(0, shown.c_str(), answer, 0, nullptr);
}

// The one table entry a wildcard matches. 1 with it in name; 0 after the notice when none or
// several do.
int single_match(const char* table, const char* what, const std::string& pattern, std::string& name) {
    // Upper-cased in a copy: the caller's text stays as typed, while the notices quote the pattern
    // that was searched for.
    std::string pat = pattern;
    upcase(pat);
    nlist_ptr found;
    tbl_match_names(table, pat.c_str(), slot_of(found));
    int n = nlist_count(found.get());
    // name is written for exactly one match. With layers WALL and WINDOW, "w*" gives n = 2, prints
    // "2 layers matched wildcard." and leaves name alone.
    if (n == 1) name = found->STR1;
    if (n == 0) {
        print(std::string("\n") + what + " " + quoted(pat) + " does not exist, or no match found.");
        return 0;
    }
    if (n > 1) {
        std::string kind = what;
        downcase(kind);
        print("\nA single " + kind + " name is required. " + std::to_string(n) + " " + kind +
              "s matched wildcard.");
        return 0;
    }
    print(" Matches " + quoted(name) + ".");
    return 1;
}

bool layer_exists(const std::string& name) {
    tbl_layer r;
    tbl_init_layer(r);
    if (!tbl_read_layer(name.c_str(), r, 0, nullptr)) return false;
    // The read hands over the record's extended data; the owner releases it on return, though only
    // the existence matters here.
    const rb_ptr unused_xdata{r.xdata};
    return true;
}

bool block_exists(const std::string& name) {
    tbl_block r;
    tbl_init_block(r);
    if (!tbl_read_block(name.c_str(), r, 0, nullptr)) return false;
    const rb_ptr unused_xdata{r.xdata};
    return true;
}

// The block name of an insert; false when the entity cannot be read as one.
bool insert_block(const ads_name e, std::string& name) {
    insert_rec r;
    int found = 0;
    int ok = ent_read_insert(e, r.r, COORD_STORED, nullptr, &found);
    // Both results are needed: the call must succeed and the insert must have been found. Until
    // then name keeps its old value.
    if (!ok || !found) return false;
    name = r.r.block;
    return true;
}

// A missing layer: made at once when it came from the dialog, else after the question. 1 made,
// 0 cancelled, -1 ask the name again.
int offer_layer(const std::string& name, bool from_dialog) {
    if (!from_dialog) {
        std::string answer;
        std::string prompt = "\nLayer " + quoted(name) + " does not exist.  Create it? ";
        // RETURN takes "N", so a layer is made only on an explicit Yes. A cancel here ends the
        // whole name question, while No merely asks for another name.
        if (!prompt_kword_default(0, "Yes No", prompt.c_str(), "N", answer, nullptr)) return 0;
        if (answer != "Yes") return -1;
    }
    if (layer_create(name.c_str(), 7, nullptr, 0, 0, 0)) return 1;
    print("\nU_ERROR: Could not create layer " + quoted(name) + ".");
    return -1;
}

}  // namespace

// Scans left to right and stops at the first character that makes the text a pattern. "~" alone
// also counts, so the callers test for the picker answer before they come here.
int is_wildcard(const char* text) {
    if (!text) return 0;
    for (std::size_t i = 0; text[i]; ++i) {
        switch (text[i]) {
        case '#':
        case '*':
        case ',':
        case '.':
        case '?':
        case '@': return 1;
        case '[':
            // An empty pair is taken literally: "A[]B" is a plain name, while "A[1]" is a pattern.
            if (text[i + 1] != ']') return 1;
            break;
        case '`':
            // A backquote escapes the next character, which is skipped: "A`*B" is no pattern, but
            // "A`**" is, through its second star. A backquote at the very end has nothing to
            // escape and ends the scan.
            if (!text[i + 1]) return 0;
            ++i;
            break;
        case '~':
            // The tilde negates a pattern only in front: "~WALL" is a wildcard, "WALL~1" is not.
            if (i == 0) return 1;
            break;
        default: break;
        }
    }
    return 0;
}

// Each round turns the answer into a candidate by one of four ways: dialog, pick, pattern or typed
// name. All but the pick then go through the existence test below. A continue asks again; 0 comes
// back only for a cancelled step or an active dialog.
int ask_layer_name(const char* prompt, const char* def, std::string& name, int flags) {
    if (dialog_active(1)) return 0;
    for (;;) {
        std::string answer;
        if (!ask_name(prompt, def, answer)) return 0;
        bool from_dialog = false;
        std::string candidate;
        if (answer == "~") {
            // Without a default the picker starts with no choice, whatever the caller passed in.
            // The dialog works on a copy, so its result reaches name only after the checks.
            if (!def) name.clear();
            std::string chosen = name;
            if (!get_layer(chosen, flags)) return 0;
            candidate = chosen;
            from_dialog = true;
        } else if (answer == "=") {
            std::string picked;
            if (!pick_layer_name(picked, (flags & NAME_WALL_LAYER) != 0)) return 0;
            // The picked layer comes from an entity in the drawing, so it skips the existence
            // test, but it must still pass the caller's flags.
            if (layer_name_check(picked.c_str(), flags)) {
                name = picked;
                return 1;
            }
            continue;
        } else if (is_wildcard(answer.c_str())) {
            if (!single_match("LAYER", "Layer", answer, candidate)) continue;
        } else {
            candidate = answer;
            upcase(candidate);
        }
        if (layer_exists(candidate)) {
            if (layer_name_check(candidate.c_str(), flags)) {
                name = candidate;
                return 1;
            }
            continue;
        }
        if (!(flags & LAYER_NEW_OK)) {
            print("\nLayer " + quoted(candidate) + " does not exist.");
            continue;
        }
        // A result of -1 matches neither test below, so the loop comes round and asks for the name
        // again.
        int made = offer_layer(candidate, from_dialog);
        if (made == 0) return 0;
        if (made == 1) {
            name = candidate;
            return 1;
        }
    }
}

// The answer is read straight into name, so it holds the raw text, such as "~" or "w*", and not
// the resolved block. The result is in list, which stays null on a cancel at the prompt.
int ask_block_names(const char* prompt, const char* def, nlist** list, std::string& name, int flags) {
    *list = nullptr;
    if (dialog_active(1)) return 0;
    for (;;) {
        nlist_ptr names;
        if (!ask_name(prompt, def, name)) return 0;
        // The dialog fills list itself and its result is final, so neither the filter nor the
        // repeat below applies to it.
        if (name == "~") return get_block_multiple(list, flags);
        if (name == "=") {
            if (!pick_block_names(slot_of(names))) return 0;
        } else if (is_wildcard(name.c_str())) {
            std::string pat = name;
            upcase(pat);
            tbl_match_names("BLOCK", pat.c_str(), slot_of(names));
            if (!names) {
                print("\nBlock " + quoted(pat) + " does not exist, or no match found.");
                continue;
            }
        } else {
            std::string block = name;
            upcase(block);
            if (!tbl_exists("BLOCK", block.c_str())) {
                print("\nBlock " + quoted(block) + " does not exist.");
                continue;
            }
            nlist_add(slot_of(names), block.c_str(), NLIST_STR1_UP);
        }
        // The filter can empty the list even when names were found; the question is then repeated
        // rather than returning success with nothing.
        blk_filter_names(slot_of(names), flags);
        if (names) {
            *list = names.release();
            return 1;
        }
        print("\nNo blocks selected.");
    }
}

// Only a typed name is looked up in the table here, since a match or a pick already comes from the
// drawing. All three then meet the flag check, and a refused name leads to another round; the
// dialog's result is returned as it is.
int ask_block_name(const char* prompt, const char* def, std::string& name, int flags) {
    if (dialog_active(1)) return 0;
    for (;;) {
        std::string answer;
        if (!ask_name(prompt, def, answer)) return 0;
        std::string candidate;
        if (answer == "~") return get_block(name, flags);
        if (answer == "=") {
            if (!pick_block_name(candidate)) return 0;
        } else if (is_wildcard(answer.c_str())) {
            if (!single_match("BLOCK", "Block", answer, candidate)) continue;
        } else {
            candidate = answer;
            upcase(candidate);
            if (!block_exists(candidate)) {
                print("\nBlock " + quoted(candidate) + " does not exist.");
                continue;
            }
        }
        if (blk_name_check(candidate.c_str(), flags)) {
            name = candidate;
            return 1;
        }
    }
}

int pick_block_names(nlist** list) {
    *list = nullptr;
    if (dialog_active(1)) return 0;
    print("\nSelect objects to specify block names (RETURN for all). ");
    const rb_ptr filter{ads_buildlist(RTDXF0, "INSERT", 0)};
    ads_name ss = {0, 0};
    int none = 0;
    int ok = ss_get(nullptr, nullptr, nullptr, filter.get(), ss, 1, &none);
    if (ok && none) {
        // An empty selection stands for all blocks, so the same filter is run over the whole
        // drawing. If that finds none either, there is nothing to name and the call gives 0.
        ok = ss_get("_X", nullptr, nullptr, filter.get(), ss, 1, &none);
        if (ok && none) {
            print("\nThere are no blocks currently inserted in this drawing.");
            ok = 0;
        }
    }
    if (!ok) return 0;
    int32_t count = 0;
    ss_length(ss, &count);
    nlist_ptr names;
    for (int32_t i = 0; i < count; ++i) {
        ads_name e = {0, 0};
        std::string block;
        // One unreadable entity drops the whole result: the selection set is freed by hand, the
        // names gathered so far go with their owner, and list stays null.
        if (ads_ssname(ss, i, e) != RTNORM || !insert_block(e, block)) {
            ss_free(ss);
            return 0;
        }
        // Several inserts of one block give a single entry: ten of DOOR and two of SINK make a
        // list of two.
        if (!nlist_find_str(names.get(), block.c_str(), 1)) nlist_add(slot_of(names), block.c_str(), NLIST_STR1_UP);
    }
    ss_free(ss);
    *list = names.release();
    return 1;
}

int pick_block_name(std::string& name) {
    if (dialog_active(1)) return 0;
    ads_name e = {0, 0};
    ads_point pt = {0, 0, 0};
    if (!pick_entity(nullptr, "\nSelect object to specify block name: ", e, pt, "INSERT", nullptr, 0, nullptr))
        return 0;
    std::string block;
    // Read into a local first, so name is unchanged when the pick cannot be read as an insert.
    if (!insert_block(e, block)) return 0;
    name = block;
    print(" Block " + quoted(name) + " selected. ");
    return 1;
}

int pick_layer_name(std::string& name, int wall_layer) {
    if (dialog_active(1)) return 0;
    ads_name picked = {0, 0};
    ads_point pt = {0, 0, 0};
    rb_ptr containers;
    int none = 0;
    if (!pick_nentity(nullptr, "\nSelect object to specify layer name: ", picked, pt, 0, nullptr, slot_of(containers),
                      nullptr, nullptr, 1, &none) ||
        none)
        return 0;
    ads_name entity = {0, 0};
    // The pick may land on a part inside a block; the containers list says what it is nested in,
    // and is needed only until the entity to use is settled.
    int resolved = resolve_nested_pick(picked, entity, containers.get(), 0);
    containers.reset();
    if (!resolved) return 0;
    // An entity that yields no wall layer is not an error: control falls through and its own layer
    // is taken.
    if (wall_layer) {
        std::string layer;
        if (pick_wall_layer(entity, layer) && !layer.empty()) {
            name = layer;
            print(" Wall layer " + quoted(name) + " selected. ");
            return 1;
        }
    }
    // One more than the longest name, for the closing null.
    char layer[ent_name_max + 1] = {};
    if (!ent_get_layer(entity, layer)) return 0;
    name = layer;
    print(" Layer " + quoted(name) + " selected. ");
    return 1;
}
