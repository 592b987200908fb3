#include "host/select/sel_scan.h"

#include "host/select/sel_kinds.h"
#include "host/session/host_session.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <optional>
#include <string>

namespace planx::select {

namespace {

// The filters kept at once: a tool scans for a few kinds of its entities.
constexpr std::size_t kKept = 16;

struct Scan {
    Filter filter;
    std::int64_t drawing = 0;
    const fs::CodePage* code_page = nullptr;
    std::uint64_t cursor = 0;
    std::vector<db::ObjId> passed;  // sorted by id
};

// A drawing's first looks for a kind walk its entities, testing each record against the filter;
// past this many, the entities listed by kind (sel_kinds.h) are worth making for the next ones.
constexpr int kWalksBeforeListing = 2;

struct Scans {
    std::list<Scan> kept;  // the one used last first
    std::int64_t walked = 0;  // the drawing of `walks`
    int walks = 0;            // looks at every entity of it for a filter naming a kind
};

bool passes(const db::Drawing& d, const Filter& f, db::ObjId id) {
    const db::Entity* e = d.entity(id);
    if (e == nullptr || e->erased || e->dead() || e->owner != 0 || e->block != 0 || e->foreign) return false;
    return f.matches(d, *e);
}

// Whether the look for a filter naming a kind walks every entity rather than the listing: a
// filter's early tests turn most records away at the kind, so a walk costs less than making the
// listing, which pays only once a drawing is asked for several kinds.
bool walk_instead(Scans& all, const db::Drawing& d) {
    if (sel_kinds_kept(d)) return false;
    if (all.walked != d.tag) {
        all.walked = d.tag;
        all.walks = 0;
    }
    return all.walks++ < kWalksBeforeListing;
}

// Every entity looked at: those of the kind the filter names, or all.
void look_at_all(const db::Drawing& d, Scans& all, Scan& s) {
    s.passed.clear();
    std::string kind;
    std::optional<std::string> layer, app;
    const std::vector<db::ObjId>* among = &d.entities();
    std::vector<db::ObjId> listed;
    if (s.filter.names_kind(kind, layer, app) && !walk_instead(all, d)) {
        listed = sel_kind_candidates(d, kind, layer ? &*layer : nullptr, app ? &*app : nullptr);
        among = &listed;
    }
    for (db::ObjId id : *among)
        if (passes(d, s.filter, id)) s.passed.push_back(id);
    std::sort(s.passed.begin(), s.passed.end());
    s.drawing = d.tag;
    s.code_page = &fs::ansi_code_page();
    s.cursor = d.change_cursor();
}

// The entities changed since the last look are looked at again; the rest keep their answer.
void catch_up(const db::Drawing& d, Scans& all, Scan& s) {
    if (s.drawing == d.tag && s.code_page == &fs::ansi_code_page() && s.cursor == d.change_cursor()) return;
    std::vector<db::ObjId> changed;
    if (s.drawing != d.tag || s.code_page != &fs::ansi_code_page() || !d.changes_since(s.cursor, changed))
        return look_at_all(d, all, s);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    std::vector<db::ObjId> now, kept;
    for (db::ObjId id : changed)
        if (passes(d, s.filter, id)) now.push_back(id);
    // The unchanged that passed, and the changed that pass now.
    std::set_difference(s.passed.begin(), s.passed.end(), changed.begin(), changed.end(), std::back_inserter(kept));
    s.passed.clear();
    std::merge(kept.begin(), kept.end(), now.begin(), now.end(), std::back_inserter(s.passed));
    s.cursor = d.change_cursor();
}

Scans& scans() { return host::session().part<Scans>(); }

}  // namespace

std::vector<db::ObjId> sel_scan_all(const db::Drawing& d, Filter filter) {
    Scans& all = scans();
    auto at = std::find_if(all.kept.begin(), all.kept.end(),
                           [&](const Scan& s) { return s.drawing == d.tag && s.filter.source() == filter.source(); });
    if (at == all.kept.end()) {
        if (all.kept.size() >= kKept) all.kept.pop_back();
        all.kept.emplace_front();
        all.kept.front().filter = std::move(filter);
        look_at_all(d, all, all.kept.front());
    } else {
        all.kept.splice(all.kept.begin(), all.kept, at);
        catch_up(d, all, all.kept.front());
    }
    const std::vector<db::ObjId>& passed = all.kept.front().passed;
    std::vector<db::ObjId> out;
    if (passed.empty()) return out;
    // In the drawing's order: its list read through, each looked up among those that passed.
    std::vector<char> mark(passed.back() + 1, 0);
    for (db::ObjId id : passed) mark[id] = 1;
    out.reserve(passed.size());
    for (db::ObjId id : d.entities())
        if (id < mark.size() && mark[id] != 0) out.push_back(id);
    return out;
}

std::vector<db::ObjId> sel_scan_anew(const db::Drawing& d, const Filter& filter) {
    std::vector<db::ObjId> out;
    for (db::ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        if (e == nullptr || e->erased || e->dead() || e->owner != 0 || e->block != 0 || e->foreign) continue;
        if (filter.matches_listed(d, *e)) out.push_back(id);
    }
    return out;
}

void sel_scans_settle(const db::Drawing& d) {
    Scans& all = scans();
    for (Scan& s : all.kept)
        if (s.drawing == d.tag) catch_up(d, all, s);
}

}  // namespace planx::select
