#include "host/select/sel_scan.h"

#include "host/select/sel_ids.h"
#include "host/select/sel_kinds.h"
#include "host/session/host_session.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <span>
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
    std::size_t looks = 0;
    std::vector<char> marks;  // by id, while an answer is put in the drawing's order
    std::size_t order_walks = 0;
};

// About the steps of halving a large drawing's list: an answer of fewer ids than the list over
// this is put in order by finding each.
constexpr std::size_t kHalvings = 16;

// What a scan may let through: a live main entity of the program's kinds.
const db::Entity* candidate(const db::Drawing& d, db::ObjId id) {
    const db::Entity* e = d.entity(id);
    if (e == nullptr || e->erased || e->dead() || e->owner != 0 || e->block != 0 || e->foreign) return nullptr;
    return e;
}

bool passes(const db::Drawing& d, const Filter& f, db::ObjId id) {
    const db::Entity* e = candidate(d, id);
    return e != nullptr && f.matches(d, *e);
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
    ++all.looks;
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
    s.cursor = d.main_change_cursor();
}

// Takes the ids of `gone` (sorted, each held) out of `passed` (sorted): each found by halving, the
// runs between them moved down once, so that a long answer costs a copy, not a test per id.
void drop_sorted(std::vector<db::ObjId>& passed, const std::vector<db::ObjId>& gone) {
    if (gone.empty()) return;
    auto out = std::lower_bound(passed.begin(), passed.end(), gone.front());
    auto in = out;
    for (db::ObjId id : gone) {
        auto at = std::lower_bound(in, passed.end(), id);
        out = std::move(in, at, out);
        in = at != passed.end() && *at == id ? at + 1 : at;
    }
    out = std::move(in, passed.end(), out);
    passed.erase(out, passed.end());
}

// Merges `came` (sorted, none held) into `passed` (sorted) from the back: new entities have the
// highest ids, so only the ids above the least of them move.
void merge_sorted(std::vector<db::ObjId>& passed, const std::vector<db::ObjId>& came) {
    if (came.empty()) return;
    std::size_t a = passed.size(), b = came.size();
    passed.resize(a + b);
    for (std::size_t to = a + b; b > 0;) {
        if (a > 0 && passed[a - 1] > came[b - 1]) passed[--to] = passed[--a];
        else passed[--to] = came[--b];
    }
}

// The entities changed since the scans' last look (about the same moment for each of them: an
// entity looked at again that had not changed since gives the answer kept) are looked at again;
// the rest keep their answer. Only the answers that turned are applied, so that a scan
// that let many through costs what changed. Each entity is looked at for every scan in turn,
// while it is at hand.
void apply_changes(const db::Drawing& d, std::span<Scan* const> group, const std::vector<db::ObjId>& changed) {
    std::vector<std::vector<db::ObjId>> gone(group.size()), came(group.size());  // sorted, as changed is
    std::vector<std::size_t> at(group.size(), 0);  // where each scan's list was left, the ids rising
    // Whether each scan's kind lets through the type looked at last (a command changes many
    // entities of a few kinds, and most scans ask for another kind).
    std::string type;
    bool typed = false;
    std::vector<char> kind_passes(group.size(), 0);
    for (std::size_t c = 0; c < changed.size(); ++c) {
        sel_ids_read_ahead(d, changed, c);
        const db::ObjId id = changed[c];
        // Looked up once for every scan (most changed ids are erased ones, which none lets through).
        const db::Entity* e = candidate(d, id);
        if (e != nullptr && (!typed || e->type != type)) {
            type = e->type;
            typed = true;
            for (std::size_t i = 0; i < group.size(); ++i) kind_passes[i] = group[i]->filter.kind_may_pass(type);
        }
        for (std::size_t i = 0; i < group.size(); ++i) {
            const Scan& s = *group[i];
            // (mostly the list is behind the id by none or one: no search then)
            if (at[i] < s.passed.size() && s.passed[at[i]] < id) at[i] = sel_ids_seek(s.passed, at[i] + 1, id);
            const bool was = at[i] < s.passed.size() && s.passed[at[i]] == id;
            const bool passes = e != nullptr && kind_passes[i] != 0 && s.filter.matches(d, *e);
            if (passes != was) (was ? gone[i] : came[i]).push_back(id);
        }
    }
    for (std::size_t i = 0; i < group.size(); ++i) {
        drop_sorted(group[i]->passed, gone[i]);
        merge_sorted(group[i]->passed, came[i]);
        group[i]->cursor = d.main_change_cursor();
    }
}

bool up_to_date(const db::Drawing& d, const Scan& s) {
    return s.drawing == d.tag && s.code_page == &fs::ansi_code_page() && s.cursor == d.main_change_cursor();
}

// Of another drawing or code page: looked at afresh.
bool stale(const db::Drawing& d, const Scan& s) { return s.drawing != d.tag || s.code_page != &fs::ansi_code_page(); }

void catch_up(const db::Drawing& d, Scans& all, Scan& s) {
    if (up_to_date(d, s)) return;
    const std::vector<db::ObjId>* changed = stale(d, s) ? nullptr : sel_ids_changed_since(d, s.cursor);
    if (changed == nullptr) return look_at_all(d, all, s);
    Scan* const one = &s;
    apply_changes(d, std::span<Scan* const>(&one, 1), *changed);
}

Scans& scans() { return host::session().part<Scans>(); }

std::string trimmed_upper(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : db::upper(s.substr(b, e - b + 1));
}

// Whether every entity the asked list lets through passes the kept one too, so that the kept
// scan holds the asked one's answer: the lists are equal group for group but for the numbers of
// relational tests, outside NOT and XOR, that the kept list bounds more loosely ("> k" passes
// whatever "> a" passes where k <= a). A tool asking for what lies beyond a bound that follows
// each edit then reads what a scan kept for an earlier bound instead of the drawing.
bool holds_answer(const db::GroupList& kept, const db::GroupList& asked) {
    if (kept.size() != asked.size()) return false;
    int flipped = 0;  // NOT and XOR clauses open
    std::string op;   // the relational operator of the group after it
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const db::Group& k = kept[i];
        const db::Group& a = asked[i];
        if (k.code != a.code) return false;
        if (k.code == -4) {
            if (!(k == a)) return false;
            const std::string word = k.str() != nullptr ? trimmed_upper(*k.str()) : std::string();
            op.clear();
            if (word == "<NOT" || word == "<XOR") ++flipped;
            else if (word == "NOT>" || word == "XOR>") --flipped;
            else if (word == ">" || word == ">=" || word == "<" || word == "<=") op = word;
            continue;
        }
        const std::string bound = std::move(op);
        op.clear();
        if (k == a) continue;
        const auto* kv = std::get_if<double>(&k.value);
        const auto* av = std::get_if<double>(&a.value);
        if (kv == nullptr || av == nullptr || flipped != 0 || k.code < 0 || k.code >= 1000) return false;
        const bool looser = bound == ">" || bound == ">=" ? *kv <= *av : bound == "<" || bound == "<=" ? *kv >= *av : false;
        if (!looser) return false;
    }
    return true;
}

// Whether ids (sorted, unique) stand in the list in that order: each is looked for by halving the
// list as though it rose with the ids (it does unless an entity was moved within it), and must be
// found there at a place past the one before. Places found are true places, so rising places
// prove the order whatever the rest of the list is; false sends the caller to the walk.
bool rising_in(const std::vector<db::ObjId>& list, const std::vector<db::ObjId>& ids) {
    std::size_t after = 0;  // one past the place of the id before
    for (db::ObjId id : ids) {
        std::size_t lo = 0, hi = list.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (list[mid] < id) lo = mid + 1;
            else hi = mid;
        }
        if (lo == list.size() || list[lo] != id || lo < after) return false;
        after = lo + 1;
    }
    return true;
}

// The drawing's ids that passed, in the drawing's order.
std::vector<db::ObjId> in_drawing_order(const db::Drawing& d, const std::vector<db::ObjId>& passed) {
    std::vector<db::ObjId> out;
    if (passed.empty()) return out;
    // A few among many: each found by halving costs less than reading the whole list.
    if (passed.size() * kHalvings < d.entities().size() && rising_in(d.entities(), passed)) return passed;
    ++scans().order_walks;
    // Its list read through, each looked up among those that passed (marks kept from query to
    // query, cleared again after).
    std::vector<char>& mark = scans().marks;
    if (mark.size() <= passed.back()) mark.resize(passed.back() + 1, 0);
    for (db::ObjId id : passed) mark[id] = 1;
    out.reserve(passed.size());
    for (db::ObjId id : d.entities())
        if (id < mark.size() && mark[id] != 0) out.push_back(id);
    for (db::ObjId id : passed) mark[id] = 0;
    return out;
}

}  // namespace

std::vector<db::ObjId> sel_scan_all(const db::Drawing& d, Filter filter) {
    Scans& all = scans();
    auto at = std::find_if(all.kept.begin(), all.kept.end(),
                           [&](const Scan& s) { return s.drawing == d.tag && s.filter.source() == filter.source(); });
    if (at != all.kept.end()) {
        all.kept.splice(all.kept.begin(), all.kept, at);
        catch_up(d, all, all.kept.front());
        return in_drawing_order(d, all.kept.front().passed);
    }
    // A scan kept for a looser bound: what it holds now, narrowed by the filter. The asked filter
    // is not kept beside it (a bound that follows each edit would crowd out the other scans).
    auto loose = all.kept.end();
    for (auto s = all.kept.begin(); s != all.kept.end(); ++s)
        if (s->drawing == d.tag && holds_answer(s->filter.source(), filter.source()) &&
            (loose == all.kept.end() || s->passed.size() < loose->passed.size()))
            loose = s;
    if (loose != all.kept.end()) {
        all.kept.splice(all.kept.begin(), all.kept, loose);
        catch_up(d, all, all.kept.front());
        std::vector<db::ObjId> narrowed;
        for (db::ObjId id : all.kept.front().passed)
            if (passes(d, filter, id)) narrowed.push_back(id);
        return in_drawing_order(d, narrowed);
    }
    if (all.kept.size() >= kKept) all.kept.pop_back();
    all.kept.emplace_front();
    all.kept.front().filter = std::move(filter);
    look_at_all(d, all, all.kept.front());
    return in_drawing_order(d, all.kept.front().passed);
}

std::size_t sel_scan_looks() { return scans().looks; }

std::size_t sel_scan_order_walks() { return scans().order_walks; }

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
    // The scans behind, by the moment they last looked (mostly about one moment for all); those
    // of another code page look afresh in their turn.
    std::vector<Scan*> behind;
    for (Scan& s : all.kept) {
        if (s.drawing != d.tag || up_to_date(d, s)) continue;
        if (stale(d, s)) {
            look_at_all(d, all, s);
            continue;
        }
        behind.push_back(&s);
    }
    // In groups that the changes since the group's earliest look serve, each group's changes read
    // once for all of its scans.
    std::stable_sort(behind.begin(), behind.end(), [](const Scan* a, const Scan* b) { return a->cursor < b->cursor; });
    for (std::size_t first = 0, next = 0; first < behind.size(); first = next) {
        const std::uint64_t from = behind[first]->cursor;
        for (next = first + 1; next < behind.size() && behind[next]->cursor - from <= sel_ids_slack(d, behind[next]->cursor);)
            ++next;
        const std::span<Scan* const> group(behind.data() + first, next - first);
        if (const std::vector<db::ObjId>* changed = sel_ids_changed_since(d, from)) {
            apply_changes(d, group, *changed);
            continue;
        }
        for (Scan* s : group) look_at_all(d, all, *s);
    }
}

}  // namespace planx::select
