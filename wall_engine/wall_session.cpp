/*
 * Creates and frees the one working session and keeps its wall_lines, with a hash table from a
 * baseline's name to its newest line. Pushing, finding and clearing lines use wall_current_session
 * without a null check, so a session must have begun. The table and the last-found shortcut hold
 * bare pointers into the list and are reset together with it.
 */
#include "wall_engine/wall_session.h"

#include "core/report.h"
#include "core/varstack.h"
#include "drawing/ucs.h"
#include "wall_engine/wall_defaults.h"
#include "wall_engine/wall_layers.h"
#include "wall_engine/wall_name_table.h"

#include <algorithm>
#include <cstdint>
#include <memory>

wall_session* wall_current_session = nullptr;

namespace {

std::unique_ptr<wall_session> the_session;

}  // namespace

int wall_session_begin() {
    the_session = std::make_unique<wall_session>();
    // Set before the setup below, because wall_templates_init is passed no session and builds into
    // the current one.
    wall_current_session = the_session.get();
    wall_session& s = *the_session;
    getvar_int("worlducs", &s.worlducs);
    wall_layer_formats_read(s.formats);
    ucs_z_axis(s.ucs_z);
    if (!wall_templates_init()) {
        show_alert("ERROR: Could not set up for ENTMAKES!");
        return 0;
    }
    return 1;
}

void wall_session_end() {
    wall_current_session = nullptr;
    the_session.reset();
}

void wall_session_progress(const std::string& layer) {
    const std::string& format = wall_current_session->progress;
    ads_printf("%s", wall_layer_format_apply(format, layer).c_str());
}

std::size_t wall_line_names::place_of(const ename_key& k) const {
    // Masking replaces a modulo because the size is a power of two (32, 64, ...). With no slots
    // the mask would wrap, so find returns early and put grows first.
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = wall_name_slot(k.a, k.b, mask);
    while (slots_[at].line && !(slots_[at].key == k)) at = (at + 1) & mask;
    return at;
}

wall_line* wall_line_names::find(const ename_key& k) const {
    if (count_ == 0) return nullptr;
    return slots_[place_of(k)].line;
}

void wall_line_names::put(const ename_key& k, wall_line* line) {
    // Half the slots stay free, so probing always ends: with 16 of 32 used, 2 * 17 = 34 exceeds 32
    // and the table doubles to 64.
    if (2 * (count_ + 1) > slots_.size()) {
        std::vector<slot> old(std::max<std::size_t>(32, 2 * slots_.size()));
        old.swap(slots_);
        for (const slot& o : old)
            if (o.line) slots_[place_of(o.key)] = o;
    }
    slot& at = slots_[place_of(k)];
    if (!at.line) ++count_;
    at.key = k;
    at.line = line;
}

void wall_line_names::clear() {
    if (count_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), slot{});
    count_ = 0;
}

wall_line& wall_line_push(wall_line&& w) {
    wall_session& s = *wall_current_session;
    // A list never moves its nodes, so pointers to earlier lines stay valid.
    s.lines.push_front(std::move(w));
    wall_line& made = s.lines.front();
    s.line_of.put(key_of(made.baseline), &made);
    s.found = nullptr;  // a baseline's newest may have changed
    return made;
}

wall_line* wall_line_find(const ads_name baseline) {
    wall_session& s = *wall_current_session;
    const ename_key key = key_of(baseline);
    if (s.found && s.found_key == key) return s.found;
    wall_line* at = s.line_of.find(key);
    if (!at) return nullptr;
    s.found_key = key;
    s.found = at;
    return at;
}

void wall_lines_clear() {
    wall_session& s = *wall_current_session;
    s.found = nullptr;
    s.lines.clear();
    s.line_of.clear();
    s.index.clear();
}

int wall_read_mode() {
    // Also works without a session, reading the variable directly.
    int world = 0;
    if (wall_current_session && wall_current_session->regenerating) world = wall_current_session->worlducs;
    else getvar_int("worlducs", &world);
    return world ? COORD_WCS : COORD_UCS;
}
