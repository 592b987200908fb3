// The table entries a drawing's entities name (their layers and the applications of their extended
// data), noted entity by entity: while a file is read, and when a drawing is prepared for saving.
#pragma once

#include "host/db/db_drawing.h"
#include "host/dxf/dxf_kinds.h"

#include <set>
#include <string>
#include <string_view>

namespace planx::dxf {

class NamedEntries {
public:
    NamedEntries() = default;
    NamedEntries(const NamedEntries&) = delete;  // (the last names point into its own sets)
    NamedEntries& operator=(const NamedEntries&) = delete;

    // Its layer (unless it is kept as read) and the applications of its extended data; runs of one
    // name, as drawings have them, are noted once.
    void note(const db::Entity& e);
    void note_app(std::string_view app) { note_name(apps_, last_app_, app); }
    // The names noted, each once, in order.
    const std::set<std::string, std::less<>>& apps() const { return apps_; }
    const std::set<std::string, std::less<>>& layers() const { return layers_; }
    // Whether every name noted has its entry.
    bool all_entered(const db::Drawing& d) const;

private:
    using Names = std::set<std::string, std::less<>>;
    static void note_name(Names& names, const std::string*& last, std::string_view name) {
        if (last != nullptr && *last == name) return;
        auto at = names.find(name);
        if (at == names.end()) at = names.emplace(name).first;
        last = &*at;  // (a set's names stay where they are)
    }

    Names apps_, layers_;
    const std::string* last_app_ = nullptr;
    const std::string* last_layer_ = nullptr;
};

// A POLYLINE, or an INSERT with attributes, ends in a live SEQEND: whether this one lacks it, its
// parts found by `part(id)` (null for none).
template <class Part>
bool lacks_seqend(const db::Entity& e, Part part) {
    // (one kept as read carries its parts in its own tags)
    if (e.erased || e.foreign || !(is_kind(e, "POLYLINE") || is_kind(e, "INSERT"))) return false;
    bool parts = false;
    const db::Entity* last = nullptr;
    for (auto s : e.subs)
        if (const db::Entity* x = part(s); x != nullptr && !x->erased) {
            parts = parts || !is_kind(*x, "SEQEND");
            last = x;
        }
    return !((is_kind(e, "INSERT") && !parts) || (last != nullptr && is_kind(*last, "SEQEND")));
}

}  // namespace planx::dxf
