/*
 * Keeps the undo history as a list of entries: steps holding changes, group brackets and marks. A
 * command runs between begin_step and end_step, and its changes gather in one entry that note
 * opens at the first change. Undoing pops entries from the end, reverts them and stores the
 * reverts in redo_, which redo replays back into the history. Savepoints allow a partial roll back
 * inside a running step, and groups begun within a command are built on them.
 */
#include "host/db/db_undo.h"

#include "host/db/db_drawing.h"

#include <algorithm>


namespace planx::db {

// New history makes the undone steps unreachable, hence redo_ is dropped here. close_open_group
// appends directly instead, so closing a group leaves redo_ alone.
void Journal::push(Entry e) {
    redo_.clear();
    entries_.push_back(std::move(e));
}

// Takes ownership of the change, and drops it when nothing is being recorded. Outside a step each
// change becomes an entry of its own with an empty label.
void Journal::note(std::unique_ptr<Change> change) {
    if (!recording() || !change) return;
    if (depth_ > 0 && step_has_entry_) {
        redo_.clear();
        entries_.back().changes.push_back(std::move(change));
        // The newest change now lies after any savepoint, so open_change may offer it again.
        sealed_ = false;
        return;
    }
    Entry e;
    e.label = depth_ > 0 ? label_ : std::string{};
    e.changes.push_back(std::move(change));
    push(std::move(e));
    step_has_entry_ = depth_ > 0;
    sealed_ = false;
}

// Gives the newest change of the running step so that a caller can extend it instead of noting
// another. It is null once a savepoint has sealed that change: a savepoint only counts changes, so
// an extension of one already counted would survive roll_back.
Change* Journal::open_change() {
    if (!recording() || depth_ == 0 || !step_has_entry_ || sealed_) return nullptr;
    auto& changes = entries_.back().changes;
    if (changes.empty()) return nullptr;
    redo_.clear();
    return changes.back().get();
}

// Steps nest by depth, and only the outermost sets the label. No entry is made yet, so a command
// that changes nothing leaves no step in the history.
void Journal::begin_step(const std::string& label) {
    if (depth_++ == 0) {
        label_ = label;
        step_has_entry_ = false;
        inner_groups_.clear();
    }
}

void Journal::end_step() {
    if (depth_ == 0) return;
    if (--depth_ == 0) {
        step_has_entry_ = false;
        inner_groups_.clear();
    }
}

Journal::Savepoint Journal::savepoint() const {
    Savepoint p;
    p.valid = recording();
    p.entries = entries_.size();
    p.open_entry = depth_ > 0 && step_has_entry_;
    if (p.open_entry) p.changes = entries_.back().changes.size();
    // Set even though the method is const: from here on a further edit must be noted as a new
    // change, which roll_back can tell from the older ones.
    sealed_ = true;
    return p;
}

// With a savepoint at 3 entries and 2 changes, and now 4 entries with 5 changes in the third, the
// fourth entry is reverted whole and then the three newest changes of the third. The reverts'
// results are discarded, so this cannot be redone.
bool Journal::roll_back(const Savepoint& p) {
    // Fewer entries or changes than were counted mean the history was undone past the savepoint;
    // it is refused before anything is touched.
    if (!p.valid || !recording() || entries_.size() < p.entries) return false;
    if (p.open_entry && (p.entries == 0 || entries_[p.entries - 1].changes.size() < p.changes)) return false;
    replaying_ = true;
    while (entries_.size() > p.entries) {
        Entry& e = entries_.back();
        for (auto it = e.changes.rbegin(); it != e.changes.rend(); ++it) (*it)->revert(drawing_);
        entries_.pop_back();
    }
    if (p.open_entry) {
        auto& changes = entries_.back().changes;
        while (changes.size() > p.changes) {
            changes.back()->revert(drawing_);
            changes.pop_back();
        }
    }
    replaying_ = false;
    // If the step had no entry at the savepoint, the next change must open one instead of joining
    // an earlier command's entry.
    step_has_entry_ = p.open_entry;
    // The change now last was noted before the savepoint: it stays whole for an older one.
    sealed_ = true;
    return true;
}

void Journal::close_open_group() {
    if (!group_open_) return;
    entries_.push_back({EntryKind::GroupEnd, "GROUP", {}});
    group_open_ = false;
    step_has_entry_ = false;
}

void Journal::group_begin() {
    if (!enabled_) return;
    if (depth_ > 0) {
        // Within a command a group is no entry, only a savepoint that steps can return to.
        // group_end does nothing there, so the savepoint remains until it is used or the outermost
        // step ends.
        if (recording()) inner_groups_.push_back(savepoint());
        return;
    }
    close_open_group();
    push({EntryKind::GroupBegin, "GROUP", {}});
    group_open_ = true;
    step_has_entry_ = false;
}

void Journal::group_end() {
    if (depth_ == 0) close_open_group();
}

void Journal::mark() {
    if (!enabled_) return;
    push({EntryKind::Mark, {}, {}});
    // A later change in the same step then starts a new entry behind the mark; joining
    // entries_.back() would put it into the mark itself.
    step_has_entry_ = false;
}

// Reverts a step's changes newest first. The answer holds their reverts newest last, so that
// reverting it in turn (newest first again) applies them in the order they were taken back.
// The changes are reverted where they are and the list turned round, so that replaying a step
// allocates nothing for a change that reverts in place.
Journal::Entry Journal::revert(Entry& e) {
    Entry out{e.kind, std::move(e.label), std::move(e.changes)};
    if (!out.changes.empty()) drawing_.set_modified(true);
    replaying_ = true;
    for (auto it = out.changes.rbegin(); it != out.changes.rend(); ++it) {
        bool nothing = false;
        if ((*it)->revert_in_place(drawing_, nothing)) {
            // A change with nothing to redo leaves a null slot, erased only after the loop so that
            // the iterators stay valid.
            if (nothing) it->reset();
        } else {
            *it = (*it)->revert(drawing_);
        }
    }
    replaying_ = false;
    std::reverse(out.changes.begin(), out.changes.end());
    std::erase(out.changes, nullptr);
    return out;
}

// Undoes the newest step; what redoes it is appended to `undone`, newest first (the caller turns
// the list round once, so that many steps cost no more than one each). False when there is none
// left.
bool Journal::undo_one(std::vector<std::string>& labels, std::vector<Entry>& undone) {
    while (!entries_.empty()) {
        Entry e = std::move(entries_.back());
        entries_.pop_back();
        switch (e.kind) {
        case EntryKind::Mark:
        case EntryKind::GroupBegin:  // an empty group's leftover: not a step of its own
            continue;
        case EntryKind::Step:
            // The label is copied first because revert moves it out of the entry.
            labels.push_back(e.label);
            undone.push_back(revert(e));
            return true;
        case EntryKind::GroupEnd: {
            // The entries Begin, A, B, End are appended as End, B, A, Begin. Once the caller has
            // turned the list round, redo meets Begin first and End last.
            std::vector<Entry> group;
            group.push_back(std::move(e));
            while (!entries_.empty()) {
                Entry inner = std::move(entries_.back());
                entries_.pop_back();
                if (inner.kind == EntryKind::GroupBegin) {
                    group.push_back(std::move(inner));
                    break;
                }
                if (inner.kind == EntryKind::Step) group.push_back(revert(inner));
            }
            // If the history ran out before a GroupBegin was found, one is supplied so that redo
            // gets a complete pair.
            if (group.back().kind != EntryKind::GroupBegin) group.push_back({EntryKind::GroupBegin, "GROUP", {}});
            for (auto& g : group) undone.push_back(std::move(g));
            labels.push_back("GROUP");
            return true;
        }
        }
    }
    return false;
}

// Undoes until a mark is the last entry, and removes that mark; with no mark the history is
// emptied. The mark is not put in redo_, so redoing does not bring it back.
std::vector<std::string> Journal::back() {
    close_open_group();
    std::vector<std::string> labels;
    std::vector<Entry> undone;
    while (!entries_.empty()) {
        if (entries_.back().kind == EntryKind::Mark) {
            entries_.pop_back();
            break;
        }
        if (!undo_one(labels, undone)) break;
    }
    step_has_entry_ = false;
    std::reverse(undone.begin(), undone.end());
    redo_ = std::move(undone);
    return labels;
}

// With n = 3 and two inner groups in the running command, both are rolled back and then one whole
// step is undone. If the inner groups use up n, redo_ is left as it is.
std::vector<std::string> Journal::steps(int n) {
    close_open_group();
    std::vector<std::string> labels;
    // Inside a command, its own groups go first, newest first; they are not redone.
    while (n > 0 && depth_ > 0 && !inner_groups_.empty()) {
        const Savepoint at = inner_groups_.back();
        inner_groups_.pop_back();
        if (!roll_back(at)) {
            inner_groups_.clear();
            break;
        }
        drawing_.set_modified(true);
        labels.push_back("GROUP");
        --n;
    }
    if (n == 0) return labels;
    std::vector<Entry> undone;
    undone.reserve(std::min(entries_.size(), static_cast<std::size_t>(n)));
    labels.reserve(labels.size() + undone.capacity());
    for (int i = 0; i < n; ++i)
        if (!undo_one(labels, undone)) break;
    // The running step's own entry may have just been popped, so the next change must not be added
    // to whatever is now last.
    step_has_entry_ = false;
    std::reverse(undone.begin(), undone.end());
    redo_ = std::move(undone);
    return labels;
}

// One call replays the whole batch of the latest undo. Reverting an undone step yields the entry
// that undoes it again, and this goes back into the history.
std::vector<std::string> Journal::redo() {
    std::vector<Entry> batch = std::move(redo_);
    redo_.clear();
    close_open_group();
    std::vector<std::string> labels;
    labels.reserve(batch.size());
    if (entries_.capacity() < entries_.size() + batch.size())
        entries_.reserve(std::max(entries_.size() + batch.size(), 2 * entries_.capacity()));
    bool in_group = false;
    for (Entry& e : batch) {
        switch (e.kind) {
        case EntryKind::GroupBegin:
            labels.push_back("GROUP");
            in_group = true;
            entries_.push_back({e.kind, e.label, {}});
            break;
        case EntryKind::GroupEnd:
            in_group = false;
            entries_.push_back({e.kind, e.label, {}});
            break;
        case EntryKind::Step:
            if (!in_group) labels.push_back(e.label);
            entries_.push_back(revert(e));
            break;
        case EntryKind::Mark: break;
        }
    }
    step_has_entry_ = false;
    return labels;
}

void Journal::set_enabled(bool on) {
    if (!on) clear();
    enabled_ = on;
}

// depth_ is kept, so a clear in the middle of a command leaves its end_step balanced.
// step_has_entry_ must fall, or note would use the back of an empty list.
void Journal::clear() {
    entries_.clear();
    redo_.clear();
    group_open_ = false;
    step_has_entry_ = false;
    inner_groups_.clear();
}

// Counts what a user would undo one at a time: Step, Begin, Step, Step, End, Mark gives 2, as a
// group counts once at its Begin and marks not at all.
std::size_t Journal::size() const {
    std::size_t n = 0;
    int in_group = 0;
    for (const auto& e : entries_) {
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

// Holds a step open for the object's lifetime, so early returns close it too. Inside a running
// command it only raises the depth, and its changes join that command's entry.
UndoCall::UndoCall(Drawing& d) : journal_(d.journal()) { journal_.begin_step(); }
UndoCall::~UndoCall() { journal_.end_step(); }

}  // namespace planx::db
