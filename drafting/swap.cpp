// C:NRV_PLANX_SWAP_2D and C:NRV_PLANX_SWAP_3D: a selection switched between its plan and its 3D
// representation. Swappable symbols change their block in place (the names of their versions are
// in their data), steel sections their depth scale, and doors, windows, casings, custom openings,
// stairs and walls are rebuilt by their own tools under the new draw_3d.
#include "app/objkind.h"
#include "core/context.h"
#include "core/names.h"
#include "core/prompt.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/support.h"
#include "core/tool_hooks.h"
#include "drafting/swap_tools.h"
#include "drawing/blk.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/xtag.h"
#include "wall_engine/wall_update.h"

#include <algorithm>
#include <array>
#include <string>

using planx::dirs;
using planx::settings;

namespace {

// Tags in the swap data of an insert: the plan block, the 3D block and the quick 3D block as
// texts, then the height, a real, by which the 3D version stands above the plan.
constexpr int tag_plan = 10050, tag_model = 10051, tag_quick = 10052, tag_height = 10053;
constexpr int tag_steel_length = 10040;

bool counting() { return settings().spy || settings().verbose; }

// The format must take exactly one long (%ld), since n is the sole argument passed on.
void count_line(const char* format, long n) {
    if (counting()) ads_printf(format, n);
}

long length_of(const ads_name set) {
    int32_t n = 0;
    ss_length(set, &n);
    return n;
}

std::string own_string(resbuf* xdata, int tag) {
    std::string s;
    xtag_get_string(xdata, tag, s, 0);
    return s;
}

// The data may name a version by a path such as ^/12/12pstg02 while the insert knows just its
// block name, so the base name is compared. An absent reference matches no block.
bool shows(const char* block, const std::string& ref) {
    if (ref.empty()) return false;
    std::string base;
    path_base_name(ref, base);
    return name_icmp(block, base) == 0;
}

// One swappable insert given the target's block; 1 when it shows that block afterwards.
int swap_one(const ads_name e, int quick) {
    // The insert is read and rewritten in UCS coordinates, so the height is an offset along the
    // UCS Z. Until the write at the end just the record in memory changes, so an earlier 0 leaves
    // the entity as it was.
    insert_rec rec;
    int found = 0;
    if (!ent_read_insert(e, rec.r, COORD_UCS, "", &found) || !found) return 0;
    const int three_d = settings().draw_3d;
    bool adjust = true;
    std::string target;
    if (three_d) {
        const std::string q = own_string(rec.r.xdata, tag_quick), m = own_string(rec.r.xdata, tag_model);
        // Already a 3D version: it stands at its height.
        if (shows(rec.r.block, q) || shows(rec.r.block, m)) adjust = false;
        // A symbol that names no quick block falls back to its 10051 block, even when quick blocks
        // were asked for.
        target = quick && !q.empty() ? q : m;
    } else {
        target = own_string(rec.r.xdata, tag_plan);
    }
    if (target.empty()) return 0;
    std::string path, name;
    expand_path(dirs().blk_dirs.get(), target, path);
    if (!blk_define_from_file(path.c_str(), name, 1)) return 0;
    // Counted as swapped, but left before the height step: a repeated 2D swap must not lower the
    // symbol a second time.
    if (name_icmp(rec.r.block, name) == 0) return 1;
    ent_set_text(rec.r.block, name.c_str());
    // With a height of 36, a plan symbol at Z 0 goes to 36 in 3D and comes back to 0 in 2D. A
    // change between the quick and the other 3D block keeps 36, because adjust is false. Without a
    // height in the data Z stays.
    double height = 0.0;
    if (adjust && xtag_get_real(rec.r.xdata, tag_height, &height, 0))
        rec.r.point[2] += three_d ? height : -height;
    return entmake_insert(rec.r, ENT_MODIFY, COORD_UCS) ? 1 : 0;
}

// The tool of a kind: it rebuilds its objects of the set.
struct rebuild {
    // Printed through count_line, so it needs one %ld for the size of the set.
    const char* found;
    void (*run)(const ads_name set, long count);
};

}  // namespace

void swap_blocks(const ads_name set, long count, int quick, int* break_out) {
    long swapped = 0, not_swapped = 0;
    // Walking by index works because swap_one modifies the inserts in place; the set keeps its
    // members and its order.
    for (long i = 0; i < count; ++i) {
        // A break skips the summary; the caller learns of it through break_out and prints its own
        // cancel message.
        if (ads_usrbrk()) {
            *break_out = 1;
            return;
        }
        ads_name e;
        if (ads_ssname(set, i, e) != RTNORM) continue;
        if (swap_one(e, quick)) ++swapped;
        else ++not_swapped;
    }
    if (!counting()) return;
    if (swapped == 1) ads_printf("\n1 block swapped.");
    else ads_printf("\n%ld blocks swapped.", swapped);
    if (not_swapped == 1) ads_printf("\n1 block did not have a swap block specified.");
    else if (not_swapped > 1) ads_printf("\n%ld blocks did not have swap blocks specified.", not_swapped);
}

void swap_steel_blocks(const ads_name set, long count, int* break_out) {
    long swapped = 0;
    for (long i = 0; i < count; ++i) {
        if (ads_usrbrk()) {
            *break_out = 1;
            return;
        }
        ads_name e;
        if (ads_ssname(set, i, e) != RTNORM) continue;
        insert_rec rec;
        int found = 0;
        // Stored coordinates for both the read and the write: just the Z scale changes, so the
        // position needs no conversion.
        if (!ent_read_insert(e, rec.r, COORD_STORED, "", &found) || !found) continue;
        if (settings().draw_3d) {
            // The scale is overwritten when the data holds a length; without one the insert keeps
            // the Z scale it has.
            double length = rec.r.zscale;
            if (xtag_get_real(rec.r.xdata, tag_steel_length, &length, 1)) rec.r.zscale = length;
        } else {
            rec.r.zscale = 0.0;  // written as the builder's least scale: the section lies flat
        }
        if (entmake_insert(rec.r, ENT_MODIFY, COORD_STORED)) ++swapped;
    }
    if (!counting()) return;
    if (swapped == 1) ads_printf("\n1 steel block swapped.");
    else ads_printf("\n%ld steel blocks swapped.", swapped);
}

// Asks the options, sorts the selection by kind, swaps the two kinds of block and then lets the
// tools rebuild the rest.
void swap_command(int three_d) {
    cmd_entry(CMD_XDATA | CMD_HANDLES | CMD_NO_MLSTATUS);
    std::string answer;
    if (!prompt_kword_default(0, "Yes No", "\nSwap blocks only? ", "N", answer, nullptr)) {
        cmd_exit();
        return;
    }
    const bool blocks_only = answer == "Yes";
    // The swap functions read the mode from the settings instead of taking it as an argument, so
    // it must be set before they run. From here on, an early exit has to put old_3d back.
    const int old_3d = settings().draw_3d;
    settings().draw_3d = three_d ? 1 : 0;
    const char* cancel_msg = three_d ? "\n3D swap canceled." : "\n2D swap canceled.";
    const char* closing = three_d ? "\nDraw new objects in 3D? " : "\nDraw new objects in 2D? ";
    int quick = 0;
    if (three_d) {
        if (!prompt_kword_default(0, "Yes No", "\nUse quick 3D blocks when available? ", "N", answer, nullptr)) {
            settings().draw_3d = old_3d;
            cmd_exit();
            return;
        }
        quick = answer == "Yes";
    }
    ads_name selection = {0, 0};
    int none = 0;
    if (!ss_get(nullptr, nullptr, nullptr, nullptr, selection, 1, &none) || none) {
        settings().draw_3d = old_3d;
        cmd_exit();
        return;
    }
    // Walls, doors, windows, casings, custom openings, stairs, steel blocks, swappable blocks.
    static constexpr std::array<const char*, 8> kinds = {"BASELINE", "DOOR",  "WINDOW",    "CASING",
                                                         "CUSTOM_OPENING", "STAIR", "STEEL_BLK", "NAV_BLK"};
    // sets[k] holds the entities of kinds[k]. The fixed indexes 7 and 6 and the order table below
    // depend on that sequence, so a new kind must not shift the others.
    std::array<ads_name, 8> sets;
    for (auto& s : sets) ss_new(s);
    // Open selection sets are a limited resource of the platform, so a way out after this point
    // has to call this once.
    auto free_all = [&] {
        for (auto& s : sets) ss_free(s);
        ss_free(selection);
    };
    long ignored = 0;
    const long n = length_of(selection);
    for (long i = 0; i < n; ++i) {
        if (ads_usrbrk()) {
            settings().draw_3d = old_3d;
            free_all();
            ads_printf("%s", cancel_msg);
            cmd_exit();
            return;
        }
        ads_name e;
        if (ads_ssname(selection, i, e) != RTNORM) continue;
        std::string kind;
        object_kind(e, kind, 0, 0);
        // A kind outside the table gives k == 8, one past the last set; such an entity is counted
        // and left alone.
        const std::size_t k = std::find(kinds.begin(), kinds.end(), kind) - kinds.begin();
        if (k == kinds.size()) ++ignored;
        else ads_ssadd(e, sets[k], sets[k]);
    }
    int broken = 0;
    long count = length_of(sets[7]);
    count_line("\n%ld block(s) found.", count);
    if (count > 0) swap_blocks(sets[7], count, quick, &broken);
    count = length_of(sets[6]);
    count_line("\n%ld steel block(s) found.", count);
    if (count > 0) swap_steel_blocks(sets[6], count, &broken);
    // A "blocks only" swap ends here, and the kinds that need rebuilding keep their present form.
    if (!broken && !blocks_only) {
        const rebuild tools[] = {
            {"\n%ld door(s) found.", [](const ads_name s, long) { swap_doors(s); }},
            {"\n%ld window(s) found.", [](const ads_name s, long) { swap_windows(s); }},
            {"\n%ld casing(s) found.", [](const ads_name s, long) { swap_casings(s); }},
            {"\n%ld custom opening(s) found.", [](const ads_name s, long c) { swap_custom_openings(s, c); }},
            {"\n%ld stair(s) found.", [](const ads_name s, long) { swap_stairs(s); }},
            {"\n%ld wall(s) found.", [](const ads_name s, long) { walls_update(s, 0, 1); }},
        };
        // The set for each tool: tools[0], the doors, takes sets[1], and tools[5], the walls,
        // takes sets[0]. The walls are thus updated after the selected openings have been rebuilt.
        const int order[] = {1, 2, 3, 4, 5, 0};
        for (std::size_t t = 0; t < std::size(tools) && !broken; ++t) {
            const ads_name& set = sets[order[t]];
            count = length_of(set);
            count_line(tools[t].found, count);
            if (count > 0) tools[t].run(set, count);
            // Catches a break made while a tool was running, so that the tools after it are
            // skipped.
            if (ads_usrbrk()) broken = 1;
        }
    }
    if (broken) ads_printf("%s", cancel_msg);
    else if (ignored > 0) count_line("\n%ld item(s) ignored.", ignored);
    free_all();
    // RETURN means Yes and keeps the new mode for later drawing; No or a canceled prompt brings
    // back the old one. The objects just swapped are not touched by the answer.
    if (!prompt_kword_default(0, "Yes No", closing, "Y", answer, nullptr) || answer == "No")
        settings().draw_3d = old_3d;
    cmd_exit();
}

int cmd_swap_2d() {
    swap_command(0);
    return RSRSLT;
}

int cmd_swap_3d() {
    swap_command(1);
    return RSRSLT;
}
