#include "host/db/db_undo.h"

#include "host/session/host_session.h"

namespace planx::db {

namespace {

enum class EntryKind { Step, GroupBegin, GroupEnd, Mark };

struct Entry {
    EntryKind kind = EntryKind::Step;
    std::string label;
    std::vector<std::function<void()>> restores;  // in the order noted
};

struct Journal {
    std::vector<Entry> entries;
    bool enabled = true;
    bool replaying = false;
    bool group_open = false;
    int depth = 0;                 // open begin_step calls
    std::string label;             // of the outermost open step
    bool step_has_entry = false;   // the open step already has its entry at the back
};

Journal& journal() { return host::session().part<Journal>(); }

void run(Entry& e) {
    Journal& j = journal();
    j.replaying = true;
    for (auto it = e.restores.rbegin(); it != e.restores.rend(); ++it) (*it)();
    j.replaying = false;
}

void close_open_group() {
    Journal& j = journal();
    if (!j.group_open) return;
    j.entries.push_back({EntryKind::GroupEnd, "GROUP", {}});
    j.group_open = false;
    j.step_has_entry = false;
}

// Undoes the newest step; false when there is none left.
bool undo_one(std::vector<std::string>& labels) {
    Journal& j = journal();
    while (!j.entries.empty()) {
        Entry e = std::move(j.entries.back());
        j.entries.pop_back();
        switch (e.kind) {
        case EntryKind::Mark:
        case EntryKind::GroupBegin:  // an empty group's leftover: not a step of its own
            continue;
        case EntryKind::Step:
            run(e);
            labels.push_back(e.label);
            return true;
        case EntryKind::GroupEnd:
            while (!j.entries.empty()) {
                Entry inner = std::move(j.entries.back());
                j.entries.pop_back();
                if (inner.kind == EntryKind::GroupBegin) break;
                if (inner.kind == EntryKind::Step) run(inner);
            }
            labels.push_back("GROUP");
            return true;
        }
    }
    return false;
}

}  // namespace

void undo_note(std::function<void()> restore) {
    Journal& j = journal();
    if (!j.enabled || j.replaying || !restore) return;
    if (j.depth > 0 && j.step_has_entry) {
        j.entries.back().restores.push_back(std::move(restore));
        return;
    }
    Entry e;
    e.label = j.depth > 0 ? j.label : std::string{};
    e.restores.push_back(std::move(restore));
    j.entries.push_back(std::move(e));
    j.step_has_entry = j.depth > 0;
}

namespace undo {

void begin_step(const std::string& label) {
    Journal& j = journal();
    if (j.depth++ == 0) {
        j.label = label;
        j.step_has_entry = false;
    }
}

void end_step() {
    Journal& j = journal();
    if (j.depth == 0) return;
    if (--j.depth == 0) j.step_has_entry = false;
}

void group_begin() {
    Journal& j = journal();
    if (!j.enabled) return;
    close_open_group();
    j.entries.push_back({EntryKind::GroupBegin, "GROUP", {}});
    j.group_open = true;
    j.step_has_entry = false;
}

void group_end() { close_open_group(); }

bool group_open() { return journal().group_open; }

void mark() {
    Journal& j = journal();
    if (!j.enabled) return;
    j.entries.push_back({EntryKind::Mark, {}, {}});
    j.step_has_entry = false;
}

std::vector<std::string> back() {
    Journal& j = journal();
    close_open_group();
    std::vector<std::string> labels;
    while (!j.entries.empty()) {
        if (j.entries.back().kind == EntryKind::Mark) {
            j.entries.pop_back();
            break;
        }
        if (!undo_one(labels)) break;
        // undo_one passes marks over; stop at one that was inside what it undid only if it is next.
    }
    j.step_has_entry = false;
    return labels;
}

std::vector<std::string> steps(int n) {
    Journal& j = journal();
    close_open_group();
    std::vector<std::string> labels;
    for (int i = 0; i < n; ++i)
        if (!undo_one(labels)) break;
    j.step_has_entry = false;
    return labels;
}

void set_enabled(bool on) {
    Journal& j = journal();
    if (!on) {
        j.entries.clear();
        j.group_open = false;
        j.step_has_entry = false;
    }
    j.enabled = on;
}

bool enabled() { return journal().enabled; }

void clear() {
    Journal& j = journal();
    j.entries.clear();
    j.group_open = false;
    j.step_has_entry = false;
}

std::size_t size() {
    std::size_t n = 0;
    int in_group = 0;
    for (const auto& e : journal().entries) {
        if (e.kind == EntryKind::GroupBegin) {
            ++in_group;
            ++n;
        } else if (e.kind == EntryKind::GroupEnd) {
            in_group = 0;
        } else if (e.kind == EntryKind::Step && in_group == 0) {
            ++n;
        }
    }
    return n;
}

bool replaying() { return journal().replaying; }

}  // namespace undo
}  // namespace planx::db
