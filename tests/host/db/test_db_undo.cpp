/*
 * Checks the undo journal of a drawing by comparing text. A test takes dump() of the drawing,
 * changes it through the ads calls, moves the journal back or forward and requires the dump to
 * match the one taken at that point. The DbUndo fixture supplies two lines that lie before the
 * recorded history, a mixed workload in work(), and live_handles() for records looked up by
 * handle. Later tests cover groups, nested steps, marks, redo, changes noted by other modules,
 * remembered header lookups and savepoints inside one step. Order matters throughout, because each
 * journal call acts on the history the calls above it left.
 */
#include "db_fixture.h"

#include "host/db/db_entities.h"
#include "host/db/db_erase.h"
#include "host/dxf/dxf.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <functional>
#include <sstream>

using namespace planx::db;
using namespace planx::db::testing;

namespace {

const Point3 kO{0, 0, 0};
const Point3 kP{1, 2, 0};
const Point3 kQ{4, 6, 0};

void dump_groups(std::ostream& os, const GroupList& g) {
    for (const auto& x : g) PrintTo(x, &os);
}

// Puts the record on a line of its own and then recurses into its subs, so a change to one vertex
// alters the dump of its polyline. The id has to name an existing record, since the result is used
// without a check.
void dump_record(std::ostream& os, const Drawing& d, ObjId id) {
    const Record* r = d.record(id);
    // Erased and dead are printed as separate flags, so two states that hold the same records but
    // differ in either flag do not compare equal.
    os << "\n  #" << id << " " << r->type << " h" << r->handle << (r->erased ? " erased" : "")
       << (r->dead() ? " dead" : "") << " ";
    dump_groups(os, r->groups());
    for (const auto& s : r->xdata()) {
        os << " [" << s.app << " ";
        dump_groups(os, s.groups);
        os << "]";
    }
    // Table entries come through here too; an id that entity() does not resolve ends after its own
    // groups and extended data.
    if (const Entity* e = d.entity(id))
        for (ObjId s : e->subs) dump_record(os, d, s);
}

// Everything the program can see of a drawing, and the handle counter.
std::string dump(const Drawing& d) {
    std::ostringstream os;
    os << "entities:";
    // The list can hold erased and dead records, and they are printed like the others. A record
    // that an undo leaves behind in the list therefore shows up as a difference.
    for (ObjId id : d.entities()) dump_record(os, d, id);
    for (const auto& t : d.tables()) {
        os << "\n" << t.name << ":";
        for (ObjId id : t.entries()) {
            const TableEntry* e = d.table_entry(id);
            os << "\n " << e->name;
            dump_record(os, d, id);
            // Block members are printed under their BLOCK entry, which is how changes inside a
            // definition reach the comparison.
            if (e->block)
                for (ObjId m : e->block->members()) dump_record(os, d, m);
        }
    }
    // Part of the state too: after an undo the next anonymous block must get the number it would
    // have had before.
    os << "\nanonymous " << d.next_anonymous();
    return os.str();
}

}  // namespace

// Each test starts with the lines first_ and second_ in place and an empty journal. work() erases
// the first and moves the second, so undo has to restore old records as well as remove new ones.
class DbUndo : public DbTest {
protected:
    // A bit of everything the database changes, as an application would do it.
    void work() {
        // Registered first because the extended data in the next two calls is filed under this
        // application name.
        ASSERT_EQ(ads_regapp("UNDOAPP"), RTNORM);
        // Group -3 starts the extended data, 1001 names its application and 1000 holds a string.
        // NEWLAYER is not made beforehand, so this one call also brings a layer entry into the
        // drawing.
        ASSERT_EQ(make({{0, str("LINE")}, {8, str("NEWLAYER")}, {10, kO}, {11, kP}, {-3, {}},
                        {1001, str("UNDOAPP")}, {1000, str("v1")}}),
                  RTNORM);
        Name l = last();
        ASSERT_EQ(mod({{-1, EntRef{id_of(l)}}, {62, S{3}}, {-3, {}}, {1001, str("UNDOAPP")}, {1000, str("v2")}}),
                  RTNORM);
        // The polyline is built over several calls that must come in this order: group 66
        // announces vertices, and SEQEND closes the sequence.
        ASSERT_EQ(make({{0, str("POLYLINE")}, {66, S{1}}}), RTNORM);
        ASSERT_EQ(make({{0, str("VERTEX")}, {10, kP}}), RTNORM);
        ASSERT_EQ(make({{0, str("SEQEND")}}), RTNORM);
        ASSERT_EQ(make({{0, str("BLOCK")}, {2, str("*U")}, {70, S{1}}}), RTNORM);
        ASSERT_EQ(make({{0, str("CIRCLE")}, {8, str("INBLOCK")}, {10, kO}, {40, 1.0}}), RTNORM);
        // ENDBLK completes the definition and answers RTKWORD rather than RTNORM, because the
        // result is a block name and not an entity.
        ASSERT_EQ(make({{0, str("ENDBLK")}}), RTKWORD);
        ASSERT_EQ(take(ads_tblsearch("BLOCK", "*U1", 0)).has_value(), true);  // makes its ENDBLK entity
        ASSERT_EQ(make({{0, str("DIMSTYLE")}, {2, str("DS")}, {40, 2.0}}), RTNORM);
        ASSERT_EQ(ads_entdel(first_.data()), RTNORM);
        // Moves the start of the line from kP to kQ, where it already ends, so a record older than
        // the journal is changed in place.
        ASSERT_EQ(mod({{-1, EntRef{id_of(second_)}}, {10, kQ}}), RTNORM);
    }
    void SetUp() override {
        DbTest::SetUp();
        first_ = line();
        second_ = line(kP, kQ);
        // Drops the steps that made the two lines. Without this, undoing everything would remove
        // them as well, and tests that expect two entities at the bottom of the history would
        // fail.
        d().journal().clear();
    }
    // Tries each handle from 1 up to, but not including, the next free one, and keeps those that
    // resolve. Since it follows no list, it also finds records that dump() never reaches.
    std::vector<Handle> live_handles() {
        std::vector<Handle> out;
        for (Handle h = 1; h < d().handseed(); ++h) {
            Name n{0, 0};
            if (ads_handent(handle_text(h).c_str(), n.data()) == RTNORM) out.push_back(h);
        }
        return out;
    }
    Name first_{}, second_{};
};

TEST_F(DbUndo, AGroupOfChangesIsUndoneExactly) {
    std::string before = dump(d());
    std::string first_handle = group_str(*get(first_), 5);
    auto handles_before = live_handles();
    d().journal().group_begin();
    work();
    d().journal().group_end();
    std::string after = dump(d());
    ASSERT_NE(after, before);
    // All the calls of work() lie between group_begin and group_end, so they count as one step.
    EXPECT_EQ(d().journal().size(), 1u);
    EXPECT_EQ(d().journal().steps(1), std::vector<std::string>{"GROUP"});
    EXPECT_EQ(dump(d()), before);
    // Names and handles of restored records are the old ones; made records resolve no more.
    Name n{0, 0};
    ASSERT_EQ(ads_handent(first_handle.c_str(), n.data()), RTNORM);
    // Equal names mean the erased line came back as the same record, not as a copy under a new id.
    // Names an application has kept stay usable after an undo.
    EXPECT_EQ(n, first_);
    EXPECT_EQ(last(), second_);
    EXPECT_EQ(d().find_entry("APPID", "UNDOAPP"), nullptr);
    EXPECT_EQ(d().find_entry("LAYER", "NEWLAYER"), nullptr);
    EXPECT_EQ(d().find_entry("BLOCK", "*U1"), nullptr);
    EXPECT_EQ(live_handles(), handles_before) << "nothing made in the group resolves, its ENDBLK included";
    EXPECT_EQ(d().find_entry("DIMSTYLE", "DS"), nullptr);
    EXPECT_EQ(ads_regapp("UNDOAPP"), RTNORM) << "the application can be registered again";
    ObjId a = walk_next(d(), 0);
    ObjId b = walk_next(d(), a);
    EXPECT_EQ(a, id_of(first_));
    EXPECT_EQ(b, id_of(second_));
    EXPECT_EQ(walk_next(d(), b), 0u) << "the two lines are all there is to walk";
}

TEST_F(DbUndo, EachCallIsAStepWithoutAGroup) {
    std::string start = dump(d());
    ASSERT_EQ(ads_regapp("A1"), RTNORM);
    std::string s1 = dump(d());
    // One call makes two records here, the line and the layer MADE, yet it adds a single step; s1
    // is only reached again if both go.
    Name l = line(kO, kP, "MADE");  // the layer made with the line goes with it
    std::string s2 = dump(d());
    ASSERT_EQ(mod({{-1, EntRef{id_of(l)}}, {11, kQ}}), RTNORM);
    std::string s3 = dump(d());
    ASSERT_EQ(ads_entdel(l.data()), RTNORM);
    // The four calls are regapp, make, mod and entdel.
    EXPECT_EQ(d().journal().size(), 4u);
    d().journal().steps(1);
    EXPECT_EQ(dump(d()), s3);
    d().journal().steps(1);
    EXPECT_EQ(dump(d()), s2);
    d().journal().steps(1);
    EXPECT_EQ(dump(d()), s1);
    // Three of the four steps are already undone, so one is left when five are asked for. The
    // count is an upper limit, and asking for more simply stops at the start.
    d().journal().steps(5);
    EXPECT_EQ(dump(d()), start);
    EXPECT_TRUE(d().journal().steps(1).empty()) << "nothing left";
}

TEST_F(DbUndo, NestedGroupClosesTheOpenOne) {
    std::string start = dump(d());
    d().journal().group_begin();
    line();
    std::string after_first = dump(d());
    d().journal().group_begin();  // closes the first group
    line();
    line();
    d().journal().group_end();
    // The first group holds one line and the second holds two. If the second group_begin had
    // merged into the open group, the size would be 1 and after_first could not be reached.
    EXPECT_EQ(d().journal().size(), 2u);
    d().journal().steps(1);
    EXPECT_EQ(dump(d()), after_first);
    d().journal().steps(1);
    EXPECT_EQ(dump(d()), start);
}

TEST_F(DbUndo, UndoInsideAnOpenGroupClosesIt) {
    std::string start = dump(d());
    d().journal().group_begin();
    line();
    line();
    // There is no group_end before this call. The open group is closed and taken back as a
    // complete step, with both lines.
    EXPECT_EQ(d().journal().steps(1), std::vector<std::string>{"GROUP"});
    EXPECT_FALSE(d().journal().group_open());
    EXPECT_EQ(dump(d()), start);
}

TEST_F(DbUndo, BackGoesToTheLastMark) {
    line();
    std::string at_mark = dump(d());
    d().journal().mark();
    line();
    d().journal().group_begin();
    line();
    d().journal().group_end();
    // Labels come newest first: the group, then the line made outside it, whose step has no label.
    // The line made before the mark stays.
    EXPECT_EQ(d().journal().back(), (std::vector<std::string>{"GROUP", ""}));
    EXPECT_EQ(dump(d()), at_mark);
    d().journal().back();  // no mark left: everything
    EXPECT_EQ(d().journal().size(), 0u);
    // The two that remain are the lines from SetUp, which the journal does not know.
    EXPECT_EQ(d().entities().size(), 2u);
}

TEST_F(DbUndo, StepsOfCommandsAndTheirLabels) {
    d().journal().begin_step("LINE");
    line();
    d().journal().begin_step("inner");  // an application call inside the command
    line();
    // Steps nest: this ends only the inner one. Both lines belong to the outermost step, and its
    // label is the one kept, so "inner" never appears in the result.
    d().journal().end_step();
    d().journal().end_step();
    d().journal().begin_step("ERASE");
    d().journal().end_step();  // a step that changed nothing is no step
    EXPECT_EQ(d().journal().size(), 1u);
    EXPECT_EQ(d().journal().steps(1), std::vector<std::string>{"LINE"});
    EXPECT_EQ(d().entities().size(), 2u);
}

// An application command groups its own work with UNDO Group and End and sends U: each U takes
// back its last group only, newest first; once the command ends, U takes back what is left of it
// as one step.
TEST_F(DbUndo, GroupsInsideACommandAreUndoneOneByOne) {
    std::string start = dump(d());
    d().journal().begin_step("C:PLACE");
    line();
    std::string before_groups = dump(d());
    d().journal().group_begin();
    line();
    d().journal().group_end();
    std::string after_first = dump(d());
    d().journal().group_begin();
    line();
    line();
    d().journal().group_end();
    // The command step is still open here, so the undo works on the groups inside it and takes
    // back only the newest, with its two lines.
    EXPECT_EQ(d().journal().steps(1), std::vector<std::string>{"GROUP"});
    EXPECT_EQ(dump(d()), after_first);
    d().journal().group_begin();  // a group left open is taken back too
    line();
    EXPECT_EQ(d().journal().steps(1), std::vector<std::string>{"GROUP"});
    EXPECT_EQ(dump(d()), after_first);
    EXPECT_EQ(d().journal().steps(1), std::vector<std::string>{"GROUP"});
    // The line placed before the first group belongs to the command itself and not to any group,
    // so it is still there.
    EXPECT_EQ(dump(d()), before_groups);
    d().journal().group_begin();
    line();
    d().journal().group_end();
    // What is left of the command is its first line and the last group. Ending the step folds them
    // into one entry, and the group can no longer be undone by itself.
    d().journal().end_step();
    EXPECT_EQ(d().journal().size(), 1u) << "the command stays one step";
    EXPECT_EQ(d().journal().steps(1), std::vector<std::string>{"C:PLACE"});
    EXPECT_EQ(dump(d()), start);
}

TEST_F(DbUndo, OffForgetsAndRecordsNothing) {
    line();
    d().journal().set_enabled(false);
    // Switching off also drops the step recorded just before. The two lines of this test then join
    // the two from SetUp for good, which gives the four entities below.
    EXPECT_EQ(d().journal().size(), 0u);
    line();
    EXPECT_TRUE(d().journal().steps(1).empty());
    EXPECT_EQ(d().entities().size(), 4u);
    d().journal().set_enabled(true);
    Name l = line();
    d().journal().steps(1);
    EXPECT_FALSE(get(l));
}

// A value of another module, noted the way the session notes its own variables.
class NotedValue final : public Change {
public:
    // Copies the value at construction, so a change has to be noted before the variable is
    // assigned. The object keeps a reference, and the variable must live as long as the entry can
    // be reverted.
    explicit NotedValue(int& value) : value_(value), saved_(value) {}
    std::unique_ptr<Change> revert(Drawing&) override {
        // The opposite change has to be built before the assignment, because its constructor reads
        // the current value. With 1 changed to 2, the undo stores 2 in the new object and sets 1;
        // redo reverts that object and sets 2 again.
        auto back = std::make_unique<NotedValue>(value_);
        value_ = saved_;
        return back;
    }

private:
    int& value_;
    int saved_;
};

TEST_F(DbUndo, OtherModulesNoteTheirChanges) {
    int value = 1;
    d().journal().group_begin();
    // Noted while value is still 1; after the assignment below it would save 2 and the undo would
    // change nothing.
    d().journal().note(std::make_unique<NotedValue>(value));
    value = 2;
    line();
    d().journal().group_end();
    d().journal().steps(1);
    EXPECT_EQ(value, 1);
    d().journal().redo();
    EXPECT_EQ(value, 2);
}

TEST_F(DbUndo, UndoOfAnotherDrawingsChangesDoesNothing) {
    line();
    // From here d() is the new drawing, while the line was made in the old one. Undo must not
    // apply that change to a drawing it does not belong to.
    planx::host::set_drawing(Drawing::new_drawing());
    std::string fresh = dump(d());
    d().journal().steps(1);
    EXPECT_EQ(dump(d()), fresh);
}

TEST_F(DbUndo, RedefinedBlockComesBack) {
    ASSERT_EQ(make({{0, str("BLOCK")}, {2, str("B")}, {70, S{0}}}), RTNORM);
    ASSERT_EQ(make({{0, str("POINT")}, {10, kO}}), RTNORM);
    ASSERT_EQ(make({{0, str("ENDBLK")}}), RTKWORD);
    std::string before = dump(d());
    // Kept from the first definition, because redefining B replaces its members. After the undo
    // this very id must resolve again.
    ObjId member = d().find_entry("BLOCK", "B")->block->members().at(0);
    ASSERT_EQ(make({{0, str("BLOCK")}, {2, str("B")}, {70, S{0}}}), RTNORM);
    ASSERT_EQ(make({{0, str("LINE")}, {10, kO}, {11, kP}}), RTNORM);
    ASSERT_EQ(make({{0, str("ENDBLK")}}), RTKWORD);
    // The three calls from BLOCK to ENDBLK form one step, so one undo restores the earlier
    // definition together with its point.
    d().journal().steps(1);
    EXPECT_EQ(dump(d()), before);
    EXPECT_TRUE(get(name_of(member)));
}

TEST_F(DbUndo, RandomWorkUndoneAndRedoneGroupByGroup) {
    // Many mixed changes in several groups; undoing them one group at a time must pass through
    // every state the drawing had when a group began, and redoing one the state it ended in.
    ASSERT_EQ(ads_regapp("R"), RTNORM);
    // A fixed seed makes each run perform the same operations, so a failing group can be
    // reproduced.
    std::uint32_t seed = 12345;
    auto rnd = [&seed](std::uint32_t n) {
        // Unsigned arithmetic wraps, which is what the generator relies on. The low bits of such a
        // generator repeat quickly, so the lowest 8 are shifted away before the remainder is
        // taken. n must not be zero.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    std::vector<std::string> states, ends;
    for (int group = 0; group < 8; ++group) {
        states.push_back(dump(d()));
        d().journal().group_begin();
        for (int op = 0; op < 25; ++op) {
            std::vector<ObjId> live;
            // Erased entities stay candidates, so that case 3 can bring them back as well as erase
            // them; only dead ones are left out.
            for (ObjId id : d().entities())
                if (!d().record(id)->dead()) live.push_back(id);
            // With no candidates rnd is not called, since it would divide by zero. An id of 0 then
            // stands for no pick, and cases 2 and 3 do nothing.
            ObjId pick = live.empty() ? 0 : live[rnd(static_cast<std::uint32_t>(live.size()))];
            std::string layer = "L" + std::to_string(rnd(4));
            switch (rnd(6)) {
            case 0:
                make({{0, str("LINE")}, {8, layer}, {10, Point3{double(op), 0, 0}}, {11, kP}});
                break;
            case 1:
                make({{0, str("POLYLINE")}, {66, S{1}}});
                for (std::uint32_t i = 0, n = 1 + rnd(3); i < n; ++i) make({{0, str("VERTEX")}, {10, kQ}});
                make({{0, str("SEQEND")}});
                break;
            case 2:
                // The result is not checked, because the pick may be an erased entity. A call that
                // fails is fine here, as the test compares states and does not depend on which
                // operations succeeded.
                if (pick) mod({{-1, EntRef{pick}}, {8, layer}, {62, S(rnd(257))}, {-3, {}}, {1001, str("R")},
                               {1070, S(op)}});
                break;
            case 3:
                if (pick) ads_entdel(name_of(pick).data());
                break;
            case 4:
                // Group and operation numbers make the name new each time, so no registration
                // repeats an earlier one.
                ads_regapp(("APP" + std::to_string(group) + "_" + std::to_string(op)).c_str());
                break;
            case 5:
                // Half of the definitions are anonymous and get a new name each; the others share
                // the name BLK, so they redefine the same block again and again.
                make({{0, str("BLOCK")}, {2, str(rnd(2) ? "*U" : "BLK")}, {70, S{1}}});
                make({{0, str("CIRCLE")}, {8, layer}, {10, kO}, {40, 1.0}});
                make({{0, str("ENDBLK")}});
                break;
            }
        }
        d().journal().group_end();
        ends.push_back(dump(d()));
    }
    ASSERT_NE(dump(d()), states.back());
    // The index is tested and then lowered, so the loop runs from 7 to 0 and stops without the
    // unsigned value wrapping into the body.
    for (std::size_t g = states.size(); g-- > 0;) {
        EXPECT_EQ(d().journal().steps(1), std::vector<std::string>{"GROUP"});
        ASSERT_EQ(dump(d()), states[g]) << "group " << g << " undone";
        EXPECT_EQ(d().journal().redo(), std::vector<std::string>{"GROUP"});
        ASSERT_EQ(dump(d()), ends[g]) << "group " << g << " redone";
        // The redo above has put the group back, so it is undone once more; the next pass can then
        // take back the group before it.
        d().journal().steps(1);
    }
}

TEST_F(DbUndo, RedoPutsBackWhatTheLastUndoTookBack) {
    auto handles_before = live_handles();
    d().journal().group_begin();
    work();
    d().journal().group_end();
    std::string after = dump(d());
    auto handles_after = live_handles();
    d().journal().steps(1);
    EXPECT_EQ(d().journal().redo(), std::vector<std::string>{"GROUP"});
    EXPECT_EQ(dump(d()), after);
    EXPECT_EQ(live_handles(), handles_after) << "the records made come back under their own handles";
    // A redo uses up what the undo left for it, so a second one finds nothing and returns an empty
    // list.
    EXPECT_FALSE(d().journal().can_redo()) << "once";
    EXPECT_TRUE(d().journal().redo().empty());
    d().journal().steps(1);
    EXPECT_EQ(live_handles(), handles_before) << "and undo takes them back again";
}

TEST_F(DbUndo, RedoTakesBackAWholeUndoOfSeveralSteps) {
    std::string before = dump(d());
    line(kO, kP);
    Name l = line(kP, kQ);
    ASSERT_EQ(mod({{-1, EntRef{id_of(l)}}, {62, S{5}}}), RTNORM);
    std::string after = dump(d());
    // One call with a count of three is one undo. The single redo below brings back all three
    // steps, not just one.
    EXPECT_EQ(d().journal().steps(3).size(), 3u);
    EXPECT_EQ(dump(d()), before);
    EXPECT_EQ(d().journal().redo().size(), 3u);
    EXPECT_EQ(dump(d()), after);
}

// A history undone and redone over and over, whole and in parts: each change reverted many
// times over must still pass through the states the drawing had after each of its steps.
TEST_F(DbUndo, AHistoryUndoneAndRedoneAgainPassesThroughTheSameStates) {
    ASSERT_EQ(ads_regapp("R"), RTNORM);
    // Removes the registration from the history, so that undoing n steps ends at the first state
    // and the registration itself stays.
    d().journal().clear();
    // Holds one more entry than there are parts: states[p] is the drawing before part p and
    // states[p + 1] the drawing after it.
    std::vector<std::string> states{dump(d())};
    std::vector<std::size_t> calls;  // journal steps each part of the history made
    for (int part = 0; part < 12; ++part) {
        // Parts differ in their number of steps, because each call outside a group is one. The
        // four kinds make 1, 2, 2 and 3 steps, so twelve parts make 24.
        const std::size_t at = d().journal().size();
        Name l = line(Point3{double(part), 0, 0}, kP);
        if (part % 4 == 1) {
            ASSERT_EQ(mod({{-1, EntRef{id_of(l)}}, {62, S(part)}, {-3, {}}, {1001, str("R")}, {1070, S(part)}}),
                      RTNORM);
        }
        if (part % 4 == 2) {
            ASSERT_EQ(ads_entdel(l.data()), RTNORM);
        }
        if (part % 4 == 3) {
            ASSERT_EQ(ads_entdel(second_.data()), RTNORM);
            ASSERT_EQ(ads_entdel(second_.data()), RTNORM);  // and back
        }
        calls.push_back(d().journal().size() - at);
        states.push_back(dump(d()));
    }
    const std::size_t n = d().journal().size();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(d().journal().steps(static_cast<int>(n)).size(), n) << "round " << round;
        ASSERT_EQ(dump(d()), states.front()) << "round " << round << ": all undone";
        EXPECT_EQ(d().journal().redo().size(), n);
        ASSERT_EQ(dump(d()), states.back()) << "round " << round << ": all redone";
        // The last part has 3 steps and the two before it 2 each. Undoing 1 stops inside the last
        // part, 3 takes exactly that part, and 7 takes the last three parts (3 + 2 + 2).
        for (int k : {1, 3, 7}) {
            d().journal().steps(k);
            d().journal().redo();
            ASSERT_EQ(dump(d()), states.back()) << "round " << round << ": " << k << " undone and redone";
        }
    }
    for (std::size_t part = calls.size(); part-- > 0;) {
        d().journal().steps(static_cast<int>(calls[part]));
        ASSERT_EQ(dump(d()), states[part]) << "part " << part << " undone";
    }
}

TEST_F(DbUndo, RedoAfterANewChangeDoesNothing) {
    line(kO, kP);
    d().journal().steps(1);
    // A new change ends the chance to redo. Otherwise the redo would bring the undone line back
    // into a drawing that has moved on since.
    Name other = line(kP, kQ);
    std::string now = dump(d());
    EXPECT_FALSE(d().journal().can_redo());
    EXPECT_TRUE(d().journal().redo().empty());
    EXPECT_EQ(dump(d()), now);
    EXPECT_EQ(last(), other);
}

TEST_F(DbUndo, RedoOfStepsAroundAGroupKeepsTheirOrder) {
    std::string before = dump(d());
    Name a = line(kO, kP);
    d().journal().group_begin();
    ASSERT_EQ(mod({{-1, EntRef{id_of(a)}}, {62, S{2}}}), RTNORM);
    Name b = line(kP, kQ);
    ASSERT_EQ(mod({{-1, EntRef{id_of(b)}}, {10, kQ}}), RTNORM);
    d().journal().group_end();
    ASSERT_EQ(mod({{-1, EntRef{id_of(b)}}, {62, S{4}}}), RTNORM);
    std::string after = dump(d());
    // The labels read the same from either end, so they cannot show the order by themselves. The
    // two single undos at the end do: first the unlabelled change of b, then the group.
    EXPECT_EQ(d().journal().steps(3), (std::vector<std::string>{"", "GROUP", ""}));
    EXPECT_EQ(dump(d()), before);
    EXPECT_EQ(d().journal().redo(), (std::vector<std::string>{"", "GROUP", ""}));
    EXPECT_EQ(dump(d()), after);
    EXPECT_EQ(d().journal().steps(1), std::vector<std::string>{""}) << "the last step stays the last";
    EXPECT_EQ(d().journal().steps(1), std::vector<std::string>{"GROUP"});
}

// A header variable looked up is the one a walk of the header finds, whatever was looked up and
// changed before (the last lookup is remembered): after edits, undo, redo and a new code page.
TEST_F(DbTest, HeaderLookupsFollowEveryChangeOfTheHeader) {
    // The reference answer: a plain walk with no memory, against which header_var() is compared.
    auto walked = [&](const char* name) -> const HeaderVar* {
        for (const auto& v : d().header())
            if (same_name(v.name, name)) return &v;
        return nullptr;
    };
    auto set = [&](const char* name, const char* layer) {
        // Makes each edit a step of its own and must exist before the edit starts. Three calls of
        // set() give three steps, which the rows below undo as 1 and then 2.
        UndoCall step(d());
        d().edit_header_var(name).groups = {{8, str(layer)}};
    };
    // The order tests the remembered lookup: the same name in other case, a return to it after
    // another variable, and a return after a name that is not found.
    const char* names[] = {"$CLAYER", "$clayer", "$CLAYER", "$TEXTSTYLE", "$NOSUCH", "$CLAYER"};
    // The rows run in order on one drawing, each starting from what the row above left. Redo
    // brings back the two additions taken by the last undo, not the later change to DOORS.
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"as made", [] {}},
        {"a variable added", [&] { set("$CLAYER", "WALLS"); }},
        {"another added before it is asked for", [&] { set("$TEXTSTYLE", "NOTES"); }},
        {"its value changed", [&] { set("$CLAYER", "DOORS"); }},
        {"undone", [&] { d().journal().steps(1); }},
        {"undone to nothing", [&] { d().journal().steps(2); }},
        {"redone", [&] { d().journal().redo(); }},
        {"another code page", [] { planx::fs::set_ansi_code_page("ANSI_1251"); }},
        {"the first code page", [] { planx::fs::set_ansi_code_page("ANSI_1252"); }},
    };
    for (const auto& s : steps) {
        s.change();
        for (const char* n : names) {
            const HeaderVar* v = d().header_var(n);
            // Compares addresses, not contents, so a remembered pointer to an entry that has since
            // moved or gone is caught. For a name that is missing, both must be null.
            EXPECT_EQ(v, walked(n)) << s.what << ": " << n;
            if (v != nullptr) {
                EXPECT_EQ(v->groups, walked(n)->groups) << s.what << ": " << n;
            }
        }
    }
}

// Inside one step, what is placed, erased or given new lists one after another is noted as one
// change that grows; a savepoint seals it, so that a roll back to the savepoint takes back what
// came after it and nothing before. Each script runs on a drawing made here and on one read from
// a file (its records packed); after every roll back, and after undo and redo of the whole step,
// the drawing is what it was then.
//   L a line with extended data   P a polyline of three vertices   A an application registered
//   E erase or bring back the n-th entity   X its extended data changed   G its groups changed too
//   D a whole edit (a dimension style)   s savepoint   r roll back to the last savepoint
//   Y its extended data a long text differing in one letter, wherever it falls
//   Z its extended data one number repeated, more or fewer times
//   W its extended data a text of another length followed by a number changed (the section's
//     length differs, so do bytes further on)
//   Q the last polyline erased or brought back with its vertices (each of them logged as changed)
//   V one vertex of the last polyline erased or brought back alone (its flag then differs from
//     the others')
TEST_F(DbUndo, RunsOfSmallChangesComeBackWhole) {
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"a run of placements", "LLLLLLLL"},
        {"a run of erasures", "EEEEEE"},
        {"erased and brought back in turn", "EEEE EEEE"},
        {"placements cut by a savepoint", "LLLsLLLr"},
        {"erasures cut by savepoints", "EEsEEsEErEr"},
        {"lists replaced in a run", "XXGXGGX"},
        {"lists replaced past a savepoint", "XGsXXGrXG"},
        {"everything mixed", "LEXLGPEsLXEDLsGEPrXEXrLL"},
        {"whole edits between runs", "LLDEEDXXDPP"},
        {"savepoints with nothing between", "ssLsrrEs"},
        {"a roll back of a run's middle", "LLLLsEEEEsXXXXrr"},
        {"many of each", "LLLLLLLLLLEEEEEEEEEXXXXXXXXXGGGGGGGPPPPPsLLLLEEEEXXXXrAAAA"},
        {"long lists differing in one byte anywhere", "YYYYYYYYYYYYYYYYYYYYsYYYYYYYrYYYYYYYYYYYYYYYYYYY"},
        {"lists growing and shrinking at the end", "ZZZZZZZZZZsZZZZrZZXZZYZZ"},
        {"lists whose length and a later value change", "WWWWWWWWWWWWsWWWWWrWWYWWZWWXWW"},
        {"polylines erased and brought back whole", "PPQQPQsQrQEQ"},
        {"a polyline whose vertices differ in their flags", "PVsQrVVsQrsQsQrrQVQ"},
    };
    ASSERT_EQ(ads_regapp("RUNAPP"), RTNORM);
    ASSERT_EQ(make({{0, str("DIMSTYLE")}, {2, str("RUNDS")}, {40, 1.0}}), RTNORM);
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(make({{0, str("LINE")}, {10, Point3{double(i), 0, 0}}, {11, kQ}, {-3, {}},
                        {1001, str("RUNAPP")}, {1000, str("base")}, {1070, S(i)}}),
                  RTNORM);
    // Written once, before any script runs, so each case that reads it starts from the same
    // content.
    const std::string text = planx::dxf::dxf_write_string(d());
    ASSERT_FALSE(text.empty());
    // The lines, the application and the dimension style above become the starting state, which no
    // undo below can remove.
    d().journal().clear();
    // The first round runs its scripts on one shared drawing, so each case must leave it as it
    // found it. The second round reads a new drawing for each case.
    for (bool read : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (read ? ", read from a file" : ", made here"));
            if (read) {
                auto r = planx::dxf::dxf_read_buffer(text);
                ASSERT_TRUE(r.ok());
                planx::host::set_drawing(std::move(r.drawing));
                // Confirms that the records really are in packed form; otherwise the second round
                // would only repeat the first.
                ASSERT_NE(d().record(d().entities().back())->packed_xdata().size(), 0u) << "read packed";
            }
            std::uint32_t n = 0;
            // Spreads the picks in a repeatable way. With the 8 lines at the start, successive
            // calls give 0, 7, 6, 5 and so on, so "EEEEEE" erases six different ones. Passing true
            // leaves erased entities out for the letters whose mod call must return RTNORM.
            auto nth = [&](bool live_only) -> ObjId {
                std::vector<ObjId> picks;
                for (ObjId id : d().entities())
                    if (!d().record(id)->dead() && (!live_only || !d().record(id)->erased)) picks.push_back(id);
                return picks.empty() ? 0 : picks[(n++ * 7) % picks.size()];
            };
            const std::string start = dump(d());
            // Used as a stack: each r returns to the newest savepoint and removes it. In
            // "LLLLsEEEEsXXXXrr" the first r ends after the erasures and the second after the
            // placements.
            std::vector<std::pair<Journal::Savepoint, std::string>> saved;
            // One step spans the whole script, so the single undo and redo at the end cover
            // whatever the roll backs left.
            d().journal().begin_step("RUNS");
            int op = 0;
            for (const char* s = c.script; *s != 0; ++s, ++op) {
                const double x = op;
                switch (*s) {
                case 'L':
                    ASSERT_EQ(make({{0, str("LINE")}, {10, Point3{x, 1, 0}}, {11, kP}, {-3, {}},
                                    {1001, str("RUNAPP")}, {1000, str("made")}}),
                              RTNORM);
                    break;
                case 'P':
                    ASSERT_EQ(make({{0, str("POLYLINE")}, {66, S{1}}}), RTNORM);
                    for (int v = 0; v < 3; ++v) ASSERT_EQ(make({{0, str("VERTEX")}, {10, Point3{x, double(v), 0}}}), RTNORM);
                    ASSERT_EQ(make({{0, str("SEQEND")}}), RTNORM);
                    break;
                case 'A': ASSERT_EQ(ads_regapp(("RUN" + std::to_string(op)).c_str()), RTNORM); break;
                case 'E':
                    if (ObjId id = nth(false)) {
                        ASSERT_EQ(ads_entdel(name_of(id).data()), RTNORM);
                    }
                    break;
                case 'X':
                    if (ObjId id = nth(true)) {
                        ASSERT_EQ(mod({{-1, EntRef{id}}, {-3, {}}, {1001, str("RUNAPP")}, {1000, str("x")},
                                       {1040, x}, {1070, S(op)}}),
                                  RTNORM);
                    }
                    break;
                case 'G':
                    if (ObjId id = nth(true)) {
                        // The remainder keeps the colour between 1 and 200 however long the script
                        // is.
                        ASSERT_EQ(mod({{-1, EntRef{id}}, {62, S(1 + op % 200)}, {-3, {}}, {1001, str("RUNAPP")}}),
                                  RTNORM);
                    }
                    break;
                case 'D':
                    // The value is at least 2 and rises with the position in the script, so each
                    // edit differs from the initial 1.0 and from the one before.
                    ASSERT_EQ(mod({{-1, EntRef{d().find_entry("DIMSTYLE", "RUNDS")->id}}, {40, x + 2}}), RTNORM);
                    break;
                case 'Y':
                    if (ObjId id = nth(true)) {
                        std::string text = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
                        // Moves the differing letter by 5 places per operation, wrapping at the 62
                        // characters: operation 12 marks index 60 and operation 13 index 3.
                        // Everything around it stays equal.
                        text[static_cast<std::size_t>(op * 5) % text.size()] = '#';
                        ASSERT_EQ(mod({{-1, EntRef{id}}, {-3, {}}, {1001, str("RUNAPP")}, {1000, text}, {1070, S(7)}}),
                                  RTNORM);
                    }
                    break;
                case 'W':
                    if (ObjId id = nth(true)) {
                        // The length runs from 12 to 18: operations 0, 1 and 2 give 12, 17 and 15.
                        // The number behind the text changes too, while the closing string is the
                        // same but sits at a shifted place.
                        const std::string text(static_cast<std::size_t>(12 + (op * 5) % 7), 'w');
                        ASSERT_EQ(mod({{-1, EntRef{id}}, {-3, {}}, {1001, str("RUNAPP")}, {1000, str("lead")}, {1040, 2.5},
                                       {1000, text}, {1070, S(op)}, {1000, str("the same tail of the list")}}),
                                  RTNORM);
                    }
                    break;
                case 'Z':
                    if (ObjId id = nth(true)) {
                        GroupList l{{-1, EntRef{id}}, {-3, {}}, {1001, str("RUNAPP")}, {1000, str("grown")}};
                        // Adds 0 to 4 equal numbers, so the list grows by one from operation to
                        // operation and drops back to none at each multiple of 5.
                        for (int k = 0; k < op % 5; ++k) l.push_back({1070, S(7)});
                        ASSERT_EQ(mod(std::move(l)), RTNORM);
                    }
                    break;
                case 'Q':
                case 'V': {
                    const auto& ids = d().entities();
                    auto it = std::find_if(ids.rbegin(), ids.rend(), [&](ObjId id) {
                        // Dead records are ruled out first, so entity() is only asked about the
                        // others. An erased polyline still matches, which lets a second Q bring it
                        // back.
                        return !d().record(id)->dead() && !d().entity(id)->subs.empty();
                    });
                    // Leaves the switch, so the letter has no effect while the drawing has no
                    // polyline.
                    if (it == ids.rend()) break;
                    const Entity& pl = *d().entity(*it);
                    if (*s == 'V') {
                        // The divisor is one less than the number of subs, so the last sub is
                        // never chosen; the polyline needs at least two.
                        const ObjId v = pl.subs[static_cast<std::size_t>(op) % (pl.subs.size() - 1)];
                        // Flips the flag of this one vertex, so it no longer agrees with the rest.
                        // In "PVsQr" the Q then sets them all alike, and the roll back has to
                        // return the mixed flags.
                        ASSERT_TRUE(set_erased(d(), v, !d().record(v)->erased));
                        break;
                    }
                    // Read before the call, so that changes_after() reports what this erasure
                    // logged and nothing earlier.
                    const std::uint64_t cursor = d().change_cursor();
                    ASSERT_EQ(ads_entdel(name_of(pl.id).data()), RTNORM);
                    const auto logged = d().changes_after(cursor);
                    // The log may have no answer for a cursor, so this is checked before the list
                    // is searched.
                    ASSERT_TRUE(logged.has_value());
                    std::vector<ObjId> whole = pl.subs.ids();
                    whole.push_back(pl.id);
                    for (ObjId id : whole) {
                        EXPECT_NE(std::find(logged->begin(), logged->end(), id), logged->end()) << "#" << id << " not logged";
                        EXPECT_EQ(d().record(id)->erased, pl.erased) << "#" << id;
                    }
                    break;
                }
                case 's': saved.emplace_back(d().journal().savepoint(), dump(d())); break;
                case 'r':
                    ASSERT_FALSE(saved.empty());
                    // The changes before the savepoint were sealed when it was taken, so a run
                    // that continued after it can be taken back without touching them.
                    ASSERT_TRUE(d().journal().roll_back(saved.back().first)) << "at " << op;
                    ASSERT_EQ(dump(d()), saved.back().second) << "rolled back at " << op;
                    saved.pop_back();
                    break;
                // The blank in a script ends up here; it does nothing but still raises op.
                default: break;
                }
            }
            d().journal().end_step();
            const std::string end = dump(d());
            EXPECT_EQ(d().journal().steps(1), std::vector<std::string>{"RUNS"});
            ASSERT_EQ(dump(d()), start) << "undone";
            EXPECT_EQ(d().journal().redo(), std::vector<std::string>{"RUNS"});
            ASSERT_EQ(dump(d()), end) << "redone";
            // Returns the drawing to its start after the redo, which the next script of the first
            // round depends on, and shows that redone changes can be undone again.
            d().journal().steps(1);
            ASSERT_EQ(dump(d()), start) << "undone again";
        }
}
