// A drawing's undo journal: every change to the drawing (and to the session's variables) is noted
// here first, with what puts it back, so that U and UNDO restore the drawing exactly and REDO takes
// the last U or UNDO back. Each drawing has its own: opening or starting a drawing starts afresh.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace planx::db {

class Drawing;

// One change as the journal keeps it. revert() puts back what the change holds and answers the
// change that would put back what was there instead (undo yields the redo, redo the undo); null
// when there is nothing to put back.
class Change {
public:
    virtual ~Change() = default;
    virtual std::unique_ptr<Change> revert(Drawing& d) = 0;
    // The same, the change turning into its answer instead of making a new one, where it can:
    // undo and redo of a long history then allocate nothing a change. False when it cannot (the
    // journal then takes revert()'s answer); `nothing` when there is nothing to put back.
    virtual bool revert_in_place(Drawing& d, bool& nothing) {
        (void)d;
        (void)nothing;
        return false;
    }
};

class Journal {
public:
    explicit Journal(Drawing& d) : drawing_(d) {}
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Notes a change about to be made (or just made, for placements). Ignored while the journal is
    // off or replaying. Notes made while no step is open form a step of their own. Anything new
    // noted forgets what REDO would have taken back.
    void note(std::unique_ptr<Change> change);
    // The change noted last in the open step, while a note may still join it (the caller extends
    // a run of small changes in place instead of noting each); null when there is none, or a
    // savepoint or roll back sealed it since, so that a roll back finds every change whole.
    // Extending it is noting: what REDO would take back is forgotten here.
    Change* open_change();
    // True when notes are kept: the journal is on, not replaying and not kept quiet.
    bool recording() const { return enabled_ && !replaying_ && quiet_ == 0; }
    // True while a Quiet lives: what changes now is the drawing's own bookkeeping.
    bool quiet() const { return quiet_ > 0; }

    // While one lives, nothing is noted: the drawing's own bookkeeping (reading a file,
    // completing a drawing for writing) is no change of the user's.
    class Quiet {
    public:
        explicit Quiet(Journal& j) : j_(j) { ++j_.quiet_; }
        ~Quiet() { --j_.quiet_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        Journal& j_;
    };

    // A step: everything noted between begin_step and the matching end_step is undone at once.
    // Steps nest (a host command run by an application call belongs to that call's step); the
    // label of the outermost one is kept ("LINE", or empty for a call of the program).
    void begin_step(const std::string& label = {});
    void end_step();

    // A place in the journal, and taking back what was noted after it: a command that fails
    // leaves the drawing as it found it. Roll back reverts those changes newest first and forgets
    // them; false when they cannot be taken back (the journal was off, or forgotten since).
    struct Savepoint {
        std::size_t entries = 0;
        std::size_t changes = 0;  // of the open step's entry, when it had one
        bool open_entry = false;
        bool valid = false;
    };
    Savepoint savepoint() const;
    bool roll_back(const Savepoint& p);

    // UNDO Group and End: the steps between them are undone as one. A Group while one is open
    // closes the open one first; End without an open group does nothing. Inside an open step (an
    // application command sending UNDO) they mark groups within the step instead: U and UNDO n
    // sent by the command take back its last group (the step stays one step for U afterwards).
    void group_begin();
    void group_end();
    bool group_open() const { return group_open_; }

    // UNDO Mark, and UNDO Back: undoes everything back to the last mark (which goes too), or the
    // whole journal when there is none. Returns the labels of the steps undone, newest first
    // ("GROUP" for a group).
    void mark();
    std::vector<std::string> back();

    // UNDO n and U (n = 1): undoes the last n steps; a group counts as one step, marks are passed
    // over. An open group is closed first. Returns the labels of the steps undone, newest first.
    std::vector<std::string> steps(int n);

    // REDO: takes back what the last U or UNDO undid, when nothing was noted since; returns the
    // labels of the steps redone, oldest first (empty: nothing to redo).
    std::vector<std::string> redo();
    bool can_redo() const { return !redo_.empty(); }

    // UNDO Control: off forgets the journal and notes nothing until it is on again.
    void set_enabled(bool on);
    bool enabled() const { return enabled_; }

    // Forgets the journal and what REDO would take back. Open steps stay open.
    void clear();

    // Steps that can still be undone (a group counts as one).
    std::size_t size() const;

    // True while a step is being undone or redone.
    bool replaying() const { return replaying_; }

private:
    enum class EntryKind { Step, GroupBegin, GroupEnd, Mark };
    struct Entry {
        EntryKind kind = EntryKind::Step;
        std::string label;
        std::vector<std::unique_ptr<Change>> changes;  // in the order noted
    };

    void push(Entry e);
    void close_open_group();
    Entry revert(Entry& e);
    bool undo_one(std::vector<std::string>& labels, std::vector<Entry>& undone);

    Drawing& drawing_;
    std::vector<Entry> entries_;
    std::vector<Entry> redo_;  // what the last undo took back, in journal order
    bool enabled_ = true;
    bool replaying_ = false;
    int quiet_ = 0;
    bool group_open_ = false;
    int depth_ = 0;                // open begin_step calls
    std::string label_;            // of the outermost open step
    bool step_has_entry_ = false;  // the open step already has its entry at the back
    mutable bool sealed_ = false;  // its last change is behind a savepoint: nothing joins it
    std::vector<Savepoint> inner_groups_;  // groups within the open step, where each began
};

// RAII step on a drawing's journal: the changes of one call form one undo step unless an outer
// step is open.
class UndoCall {
public:
    explicit UndoCall(Drawing& d);
    ~UndoCall();
    UndoCall(const UndoCall&) = delete;
    UndoCall& operator=(const UndoCall&) = delete;

private:
    Journal& journal_;
};

}  // namespace planx::db
