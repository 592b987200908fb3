/*
 * Runs ads_ssget over a small drawing whose entities are known by single letters, and compares the
 * set it returns with a string of those letters. The fixture fills the map from letter to entity,
 * tests may add more, and labels() turns a selection set back into letters. Modes used by a
 * program get their points as arguments, while a user's selection is fed in as script lines and
 * also checked against the transcript. The filter test needs no fixed answers: it compares a
 * filtered window with the same window taken without the filter.
 */
#include "select_fixture.h"

#include <map>

using namespace planx;
using namespace planx::select;
using namespace planx::select::testing;

namespace {

// A drawing of two short lines A and B on the X axis, a circle C (centre 5,0, radius 1), a line
// F on a frozen layer, a line O on a layer that is off and an erased line E.
class SsgetTest : public SelectTest {
protected:
    // The order of creation matters. E is made and erased before the rest, and C comes last
    // because mode L is expected to return it. The layer entries are looked up only after the
    // lines on them have been made.
    void SetUp() override {
        SelectTest::SetUp();
        ids["E"] = line({0, -1, 0}, {1, -1, 0});
        Name e = name_of(ids["E"]);
        ASSERT_EQ(ads_entdel(e.data()), RTNORM);
        ids["A"] = line({0, 0, 0}, {1, 0, 0});
        ids["B"] = line({2, 0, 0}, {3, 0, 0});
        ids["F"] = line({0, 2, 0}, {1, 2, 0}, "FROZEN");
        ids["O"] = line({2, 2, 0}, {3, 2, 0}, "OFF");
        ids["C"] = circle({5, 0, 0}, 1);
        const db::TableEntry* fl = d().find_entry("LAYER", "FROZEN");
        // Bit 1 of group 70 freezes the layer; below, a negative colour in group 62 turns the
        // other one off. The two differ in the tests: ALL takes O but leaves F out, while X takes
        // both.
        db::set_group(d().edit(fl->id)->groups(), {70, S(1)});
        const db::TableEntry* ol = d().find_entry("LAYER", "OFF");
        db::set_group(d().edit(ol->id)->groups(), {62, S(-7)});
    }

    // Letters come out in the map's sorted order, whatever the order in the set, so expected
    // strings must be alphabetical. An entity that is not in ids is passed over silently, whereas
    // the erased E is in it and would show up if it were selected.
    std::string labels(const ads_name ss) {
        std::set<ObjId> got = members(ss);
        std::string out;
        for (const auto& [label, id] : ids)
            if (got.count(id)) out += label;
        return out;
    }

    std::map<std::string, ObjId> ids;
};

// A point list as the polygon and fence modes take it.
db::ResbufPtr points(const std::vector<Point3>& pts) {
    // tail points at the link to be filled next, first head itself and then the rbnext of the last
    // node, so the first point needs no case of its own. An empty list of points gives a null
    // pointer.
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (const auto& p : pts) {
        resbuf* rb = ads_newrb(RT3DPOINT);
        for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = p[i];
        *tail = rb;
        tail = &rb->rbnext;
    }
    return db::ResbufPtr(head);
}

}  // namespace

TEST_F(SsgetTest, ProgramModes) {
    // The erased E is put in on purpose: the row for _I expects A alone. That row comes after many
    // other selections, so those must leave the pickfirst set as it is.
    sel_set_pickfirst({ids["A"], ids["E"]});
    struct Case {
        // A null mode with one point is a pick at that point. In the polygon rows the triangle
        // 2.5,-1 2.6,1 2.4,1 cuts the X axis from 2.45 to 2.55, within B's span of 2 to 3, so CP
        // finds B and WP finds nothing.
        const char* mode;
        std::vector<Point3> pts;  // pt1 and pt2, or the point list of WP, CP and F
        const char* expect;       // "" for nothing selected
    } cases[] = {
        {"W", {{-0.5, -0.5, 0}, {3.5, 0.5, 0}}, "AB"},
        {"_W", {{3.5, 0.5, 0}, {-0.5, -0.5, 0}}, "AB"},  // corners in any order
        {"W", {{0.5, -0.5, 0}, {2.5, 0.5, 0}}, ""},     // neither lies inside
        {"C", {{0.5, -0.5, 0}, {2.5, 0.5, 0}}, "AB"},
        {"C", {{4.9, -0.1, 0}, {5.1, 0.1, 0}}, ""},  // inside the circle without touching it
        {"C", {{5.9, -0.1, 0}, {6.1, 0.1, 0}}, "C"},
        {"W", {{3.9, -1.1, 0}, {6.1, 1.1, 0}}, "C"},
        {"W", {{4.1, -1.1, 0}, {6.1, 1.1, 0}}, ""},  // the circle reaches x = 4
        {"W", {{-1, 1.5, 0}, {4, 2.5, 0}}, ""},      // frozen and off layers are not shown
        {"WP", {{-1, -0.5, 0}, {4, -0.5, 0}, {4, 1, 0}, {-1, 1, 0}}, "AB"},
        {"CP", {{2.5, -1, 0}, {2.6, 1, 0}, {2.4, 1, 0}}, "B"},
        {"WP", {{2.5, -1, 0}, {2.6, 1, 0}, {2.4, 1, 0}}, ""},
        {"F", {{0.5, -2, 0}, {0.5, 3, 0}}, "A"},
        {"F", {{0.5, -2, 0}, {0.5, 3, 0}, {5, 3, 0}, {5, 0.5, 0}}, "AC"},
        {"X", {}, "ABCFO"},
        {"_X", {}, "ABCFO"},
        {"ALL", {}, "ABCO"},
        {"L", {}, "C"},
        {"_I", {}, "A"},
        {nullptr, {{0.5, 0.01, 0}}, "A"},  // a point
        {nullptr, {{0.5, 0.2, 0}}, ""},    // outside the pick box
        {nullptr, {{6.02, 0, 0}}, "C"},
    };
    for (const auto& c : cases) {
        ads_name ss;
        ads_point p1 = {0, 0, 0}, p2 = {0, 0, 0};
        db::ResbufPtr list;
        const void* a1 = nullptr;
        const void* a2 = nullptr;
        std::string mode = c.mode ? c.mode : "";
        // These modes take a single list as their first argument, the others up to two separate
        // points. The comparison is exact, so a row written with an underscore, such as "_WP",
        // would go the wrong way. list is declared outside the branch because a1 points into it
        // during the call.
        if (mode == "WP" || mode == "CP" || mode == "F") {
            list = points(c.pts);
            a1 = list.get();
        } else {
            if (c.pts.size() > 0) {
                for (int i = 0; i < 3; ++i) p1[i] = c.pts[0][i];
                a1 = p1;
            }
            if (c.pts.size() > 1) {
                for (int i = 0; i < 3; ++i) p2[i] = c.pts[1][i];
                a2 = p2;
            }
        }
        // A value that is not expected as a result, so the check for 0 below shows that the call
        // itself cleared it.
        host::set_errno(99);
        int rc = ads_ssget(c.mode, a1, a2, nullptr, ss);
        std::string what = mode + (c.pts.empty() ? "" : " " + std::to_string(c.pts[0][0]));
        // An empty selection returns RTERROR and gives no set to free, hence the jump to the next
        // row.
        if (*c.expect == '\0') {
            EXPECT_EQ(rc, RTERROR) << what;
            EXPECT_EQ(host::get_errno(), 0) << what;  // nothing selected is no fault
            continue;
        }
        ASSERT_EQ(rc, RTNORM) << what;
        EXPECT_EQ(labels(ss), c.expect) << what;
        ads_ssfree(ss);
    }
}

// ALL takes the live entities on thawed layers (off ones too) of the space current: lines in
// paper space beside the model's, on the frozen layer named in other letters, and runs of entities
// on one layer between others.
TEST_F(SsgetTest, AllTakesTheThawedLayersOfTheSpaceCurrent) {
    // All these lines have the same coordinates, since ALL goes by space and layer and not by
    // place. Group 67 is 1 for paper space and 0 for the model.
    auto on = [&](const char* layer, int space) {
        return make({{0, str("LINE")}, {8, str(layer)}, {67, S(space)}, {10, Point3{7, 0, 0}}, {11, Point3{8, 1, 0}}});
    };
    ids["P"] = on("0", 1);
    ids["Q"] = on("FROZEN", 1);
    ids["R"] = on("frozen", 0);
    ids["S"] = on("OFF", 0);
    ids["T"] = on("OFF", 1);
    ids["U"] = on("0", 1);
    // In the model S joins A, B, C and O, while R is left out because "frozen" names the same
    // layer as "FROZEN". In paper space Q drops out for the same reason and P, T and U remain. The
    // model is asked again to show that going to paper and back changes nothing.
    const struct {
        const char* what;
        int tilemode, cvport;
        const char* expect;
    } rows[] = {
        {"the model", 1, 2, "ABCOS"},
        {"the layout's paper", 0, 1, "PTU"},
        {"the model again", 1, 2, "ABCOS"},
    };
    for (const auto& r : rows) {
        ASSERT_EQ(host::sv_set_int("tilemode", r.tilemode), RTNORM);
        // cvport is set after tilemode and for the paper row alone: with tilemode 0, viewport 1 is
        // paper space itself.
        if (r.tilemode == 0) {
            ASSERT_EQ(host::sv_set_int("cvport", r.cvport), RTNORM);
        }
        ads_name ss;
        ASSERT_EQ(ads_ssget("ALL", nullptr, nullptr, nullptr, ss), RTNORM) << r.what;
        EXPECT_EQ(labels(ss), r.expect) << r.what;
        ads_ssfree(ss);
    }
    host::sv_set_int("tilemode", 1);
}

// Error 19 answers a mode string that is not known, 72 a missing argument, be it the window's
// corners or the name that receives the set. No set may stay open after these failures.
TEST_F(SsgetTest, BadModesAndArguments) {
    ads_name ss;
    EXPECT_EQ(ads_ssget("Q", nullptr, nullptr, nullptr, ss), RTERROR);
    EXPECT_EQ(host::get_errno(), 19);
    EXPECT_EQ(ads_ssget(":Z", nullptr, nullptr, nullptr, ss), RTERROR);
    EXPECT_EQ(host::get_errno(), 19);
    EXPECT_EQ(ads_ssget("W", nullptr, nullptr, nullptr, ss), RTERROR);
    EXPECT_EQ(host::get_errno(), 72);
    EXPECT_EQ(ads_ssget("X", nullptr, nullptr, nullptr, nullptr), RTERROR);
    EXPECT_EQ(host::get_errno(), 72);
    EXPECT_EQ(sel_open_sets(), 0u);
}

TEST_F(SsgetTest, UserSelectionFromScriptLines) {
    std::string a = "(ent " + std::to_string(ids["A"]) + ")";
    std::string f = "(ent " + std::to_string(ids["F"]) + ")";
    ads_name prev;
    Name nb = name_of(ids["B"]);
    // Makes B the previous selection and then frees the set, so what P returns must not depend on
    // that set living on. The P row follows other successful selections and still expects B, so
    // ads_ssget must not replace the previous selection.
    ASSERT_EQ(ads_ssadd(nb.data(), nullptr, prev), RTNORM);
    ASSERT_EQ(sel_make_previous(prev), RTNORM);
    ads_ssfree(prev);
    struct Case {
        // An empty line ends the selection. The polygon and fence rows need two, the first to
        // close the list of points and the second to finish; the :S rows need none.
        std::vector<std::string> lines;
        const char* mode;
        int rc;
        const char* expect;
        const char* shown;  // a piece of the transcript
    } cases[] = {
        {{"0.5,0", ""}, nullptr, RTNORM, "A", "Select objects: 0.5,0\n1 found\nSelect objects: "},
        {{"0.5,0", "0.5,0", ""}, nullptr, RTNORM, "A", "1 found (1 duplicate)"},
        {{"9,9", ""}, nullptr, RTERROR, "", "0 found"},
        {{"W", "-0.5,-0.5", "3.5,0.5", ""}, nullptr, RTNORM, "AB", "First corner: -0.5,-0.5\nOther corner: 3.5,0.5\n2 found"},
        {{"_c", "0.5,-0.5", "2.5,0.5", ""}, nullptr, RTNORM, "AB", "2 found"},
        {{"Window", "", ""}, nullptr, RTERROR, "", "First corner: \nSelect objects: "},  // RETURN gives the option up
        {{"WP", "-1,-0.5", "9,9", "U", "4,-0.5", "4,1", "-1,1", "", ""}, nullptr, RTNORM, "AB",
         "Undo/<Endpoint of line>: U"},
        {{"CP", "2.5,-1", "2.6,1", "2.4,1", "", ""}, nullptr, RTNORM, "B", "First polygon point: "},
        {{"F", "0.5,-2", "0.5,3", "", ""}, nullptr, RTNORM, "A", "First fence point: "},
        {{"L", ""}, nullptr, RTNORM, "C", "1 found"},
        {{"P", ""}, nullptr, RTNORM, "B", "1 found"},
        {{"ALL", "R", "0.5,0", ""}, nullptr, RTNORM, "BCO", "Remove objects: 0.5,0\n1 found, 1 removed"},
        {{"ALL", "R", "0.5,0", "A", "0.5,0", ""}, nullptr, RTNORM, "ABCO", "Select objects: 0.5,0"},
        {{a, ""}, nullptr, RTNORM, "A", "1 found"},
        {{f, ""}, nullptr, RTNORM, "F", "1 found"},  // a name picks even what is not shown
        {{"(ss 999)", ""}, nullptr, RTERROR, "", "0 found"},
        {{"frob", "0.5,0", ""}, nullptr, RTNORM, "A", "*Invalid selection*\nExpects a point or Window/"},
        {{"; a comment", "0.5,0", ""}, nullptr, RTNORM, "A", "1 found"},
        {{"(pt 2.5 0.01)", ""}, nullptr, RTNORM, "B", "1 found"},
        {{"0.5,0", "(quote nil)"}, nullptr, RTNORM, "A", "1 found"},
        {{"0.5,0", "^C"}, nullptr, RTCAN, "", "*Cancel*"},
        {{"0.5,0"}, nullptr, RTCAN, "", "*Cancel*"},  // the input ran out
        {{"W", "^C"}, nullptr, RTCAN, "", "*Cancel*"},
        {{""}, nullptr, RTERROR, "", "Select objects: "},
        {{"9,9", "0.5,0", "2.5,0"}, ":S", RTNORM, "A", "1 found"},  // single: done after the first find
        {{"W", "-0.5,-0.5", "3.5,0.5"}, "_:S", RTNORM, "AB", "2 found"},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that the text looked for at the end cannot come from an earlier
        // one. answers() has to replace what is left of the input too: the first :S row leaves
        // "2.5,0" unread, which would otherwise be the first pick of the next row.
        host::transcript().clear();
        answers(c.lines);
        ads_name ss;
        int rc = ads_ssget(c.mode, nullptr, nullptr, nullptr, ss);
        std::string what = c.lines.empty() ? "" : c.lines[0] + (c.lines.size() > 1 ? " " + c.lines[1] : "");
        EXPECT_EQ(rc, c.rc) << what << "\n" << out();
        // A set exists only after RTNORM, so only then is it read and freed. The transcript is
        // checked for the cancelled and empty rows as well.
        if (rc == RTNORM) {
            EXPECT_EQ(labels(ss), c.expect) << what;
            ads_ssfree(ss);
        }
        EXPECT_NE(out().find(c.shown), std::string::npos) << what << "\n" << out();
    }
    // The single selection left the rest of the input alone.
    answers({"9,9", "0.5,0", "2.5,0"});
    ads_name ss;
    ASSERT_EQ(ads_ssget(":S", nullptr, nullptr, nullptr, ss), RTNORM);
    // "9,9" finds nothing and "0.5,0" finds A, which ends the selection after two lines; the third
    // must still be waiting.
    EXPECT_EQ(host::input::source().next(), std::optional<std::string>("2.5,0"));
}

TEST_F(SsgetTest, UserSelectionHonoursTheFilter) {
    db::ResbufPtr filter(db::groups_to_resbuf(d(), {{0, str("CIRCLE")}}));
    // The first pick hits line A, which the filter rejects, hence the "0 found" looked for below.
    // The window then covers A, B and C, of which the circle alone passes.
    answers({"0.5,0", "W", "-1,-2", "7,2", ""});
    ads_name ss;
    ASSERT_EQ(ads_ssget(nullptr, nullptr, nullptr, filter.get(), ss), RTNORM);
    EXPECT_EQ(labels(ss), "C");
    EXPECT_NE(out().find("0 found"), std::string::npos) << out();
}

// A window or a crossing with a filter takes what the window takes without it and the filter lets
// through ("_X"), whatever the filter keeps from being drawn; inserts of a block included.
TEST_F(SsgetTest, FilteredWindowsTakeWhatTheFilterKeepsOfTheWindow) {
    block("BOX", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 1, 0}}},
                  {{0, str("CIRCLE")}, {10, Point3{0.5, 0.5, 0}}, {40, 0.5}}});
    ids["I"] = insert("BOX", {2, -1.5, 0}, 1.0);
    ids["J"] = insert("BOX", {6.5, -0.5, 0}, 2.0);
    const std::vector<GroupList> filters = {
        {{0, str("LINE")}},
        {{0, str("CIRCLE")}},
        {{0, str("INSERT")}},
        {{-4, str("<OR")}, {0, str("CIRCLE")}, {-4, str(">")}, {41, 1.5}, {-4, str("OR>")}},
        {{-4, str("<NOT")}, {0, str("INSERT")}, {-4, str("NOT>")}},
    };
    const std::vector<std::pair<Point3, Point3>> windows = {
        {{-0.5, -0.5, 0}, {3.5, 0.5, 0}}, {{0.5, -0.5, 0}, {2.5, 0.5, 0}}, {{5.9, -0.1, 0}, {6.1, 0.1, 0}},
        {{3.9, -1.1, 0}, {6.1, 1.1, 0}},  {{-1, -2, 0}, {9, 2, 0}},        {{2.5, -1.2, 0}, {7, 0.2, 0}},
        {{1.9, -1.6, 0}, {3.1, -0.4, 0}},
    };
    // Null for a, b or f leaves out that argument, so one function serves windows with and without
    // a filter as well as _X. A call that does not return RTNORM gives an empty set, which is how
    // an empty selection is compared.
    auto select = [&](const char* mode, const Point3* a, const Point3* b, const GroupList* f) {
        db::ResbufPtr filter(f ? db::groups_to_resbuf(d(), *f) : nullptr);
        ads_point p1 = {0, 0, 0}, p2 = {0, 0, 0};
        for (int i = 0; i < 3 && a; ++i) p1[i] = (*a)[i];
        for (int i = 0; i < 3 && b; ++i) p2[i] = (*b)[i];
        ads_name ss;
        std::set<ObjId> got;
        if (ads_ssget(mode, a ? p1 : nullptr, b ? p2 : nullptr, filter.get(), ss) == RTNORM) {
            got = members(ss);
            ads_ssfree(ss);
        }
        return got;
    };
    int taken = 0;
    for (const auto& f : filters) {
        // _X with the filter asks the whole drawing which entities pass, apart from any window.
        const std::set<ObjId> passing = select("_X", nullptr, nullptr, &f);
        for (const char* mode : {"_W", "_C"})
            for (const auto& [a, b] : windows) {
                std::set<ObjId> want;
                // The expected set is the plain window's result cut down to the passing entities.
                // The crossing at 5.9,-0.1 finds C: under the LINE filter nothing is left of it,
                // under the CIRCLE filter C stays.
                for (ObjId id : select(mode, &a, &b, nullptr))
                    if (passing.count(id)) want.insert(id);
                EXPECT_EQ(select(mode, &a, &b, &f), want) << mode << " from " << a[0] << "," << a[1];
                taken += static_cast<int>(want.size());
            }
    }
    // Five filters, two modes and seven windows make 70 comparisons, and taken adds up the
    // entities expected over all of them. If each expected set were empty, the comparisons would
    // prove little.
    EXPECT_GT(taken, 20);  // the table selects something in most rows
}
