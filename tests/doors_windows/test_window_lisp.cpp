// The argument lists of NRV_PLANX_WINADD and NRV_PLANX_WINMOD: full lists that ask nothing,
// nil arguments that ask, values of the wrong type passed over, the shape-bound spring, the
// placement groups left for placement, and style names that are refused before any style file
// is looked up.
#include "core/owned.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/test_window_fixture.h"
#include "doors_windows/test_window_plan.h"
#include "doors_windows/windows/window_lisp.h"
#include "doors_windows/windows/window_style.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "opening_model/opening_read.h"
#include "support/drawing_builder.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <variant>

namespace {

using namespace windows_test;
using ::testing::HasSubstr;
using ::testing::Not;

// Stands for an explicit nil in the list. It differs from an argument left off the end: a nil can
// make the program ask the user, while a missing value keeps its default.
struct nil {};
struct pick {};  // an entity name
using arg = std::variant<nil, double, int, std::string, pick>;

// The argument list of a LISP call.
resbuf* build(const std::vector<arg>& args) {
    // Builds the chain in the order of `args`; `tail` is the slot that the next buffer goes into,
    // so the first one needs no special case. An empty vector gives a null list. The caller owns
    // the result, and the tests below hold it in an rb_ptr.
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (const arg& a : args) {
        resbuf* rb = nullptr;
        if (std::holds_alternative<nil>(a)) {
            rb = ads_newrb(RTNIL);
        } else if (const double* d = std::get_if<double>(&a)) {
            // The C++ type of a literal picks the buffer type: 48.0 becomes an RTREAL and 48 an
            // RTSHORT. The cases about integers being passed over depend on this difference.
            rb = ads_newrb(RTREAL);
            rb->resval.rreal = *d;
        } else if (const int* i = std::get_if<int>(&a)) {
            rb = ads_newrb(RTSHORT);
            rb->resval.rint = static_cast<short>(*i);
        } else if (const std::string* s = std::get_if<std::string>(&a)) {
            rb = ads_buildlist(RTSTR, s->c_str(), 0);
        } else {
            // A made-up name is enough, because the cases that use it only count the buffers of a
            // placement group and never place a window.
            rb = ads_newrb(RTENAME);
            rb->resval.rlname[0] = rb->resval.rlname[1] = 1;
        }
        *tail = rb;
        tail = &rb->rbnext;
    }
    return head;
}

// Counts buffers, not groups, so one placement group counts as 4 and a null chain as 0.
int chain_length(const resbuf* rb) {
    int n = 0;
    for (; rb; rb = rb->rbnext) ++n;
    return n;
}

// Runs the argument readers on the hung record with two styles at hand: "standard", a rectangle
// without a spring, and "arched", whose top makes the spring count.
class WindowLisp : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_EQ(style_load(rec), 1);
        // A second style with a shape that has a spring.
        window_work arched;
        // The second style is made through a record of its own, so the style loaded into `rec` is
        // not disturbed. Only its xdata is kept, handed over to the style table through the
        // rb_ptr.
        window_init_mode(arched, WINDOW_MODE_TABLES);
        window_style_reset(arched);
        arched.top_type = 2;
        resbuf* node_xdata = nullptr;
        window_style_to_xdata(arched, "arched", &node_xdata, nullptr);
        rec.styles.insert(style_entry("arched", rb_ptr(node_xdata)));
    }
    // Add with the running defaults; both header slots start from the header box.
    void add_mode() {
        // Initialising again brings back the running defaults, so a case does not inherit sizes or
        // toggles from the one before it.
        ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
        rec.api_mode = 1;
        // A list that stops before the header value is expected to leave 80 in the box and in the
        // slot of the header mode.
        rec.header_height = rec.header_elevation = rec.size_eb[WINDOW_EB_HEADER].value;
    }
    // Modify over windows of various heights; the other boxes hold 1 (spring) and 0.
    void modify_mode() {
        ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_MODIFY), 1);
        rec.api_mode = 1;
        // The mark lets a case tell a height that was given, which must clear it, from one that
        // was left out or passed over, which must keep it.
        rec.size_eb[WINDOW_EB_HEIGHT].varies = 1;
    }
    double box(int i) const { return rec.size_eb[i].value; }
};

// One argument list with the answers typed for its questions and the record expected afterwards.
// `places` counts the buffers left over for placement, and `asked` also holds the error messages
// of the refused values.
struct AddCase {
    const char* what;
    std::vector<arg> args;
    std::vector<std::string> typed;
    int result;
    double height, width, spring;
    int hdr_tog;
    double header;  // in the slot of the header mode
    int offset_tog;
    double offset, offset_iw;
    int justif;
    int places;
    std::vector<std::string> asked;  // texts of the questions asked
};

// The order is style, height, width, spring, header mode, header value, offset mode, offset along
// the wall, offset in the wall and justification, followed by placement groups of four buffers.
// The numbers in the error messages count from the style as 1, so a bad height is #2 and a bad
// offset along the wall is #8.
TEST_F(WindowLisp, WinaddArguments) {
    const std::string s = "standard", a = "arched";
    // Running defaults: 60 x 60, spring 30, header 80, offsets 0.
    const AddCase cases[] = {
        {"full list with one group",
         {s, 48.0, 36.0, nil{}, 1, 84.0, 0, nil{}, 0.0, 2, pick{}, 0.0, 0.0, 12.0},
         {},
         1, 48, 36, 30, 1, 84, 0, 0, 0, 2, 4, {}},
        {"integer height passed over", {s, 48, 36.0}, {}, 1, 60, 36, 30, 1, 80, 0, 0, 0, 2, 0, {}},
        {"list ends early: the rest keep the defaults", {s}, {}, 1, 60, 60, 30, 1, 80, 0, 0, 0, 2, 0, {}},
        {"empty style keeps the current one", {std::string(), 50.0}, {}, 1, 50, 60, 30, 1, 80, 0, 0, 0, 2, 0, {}},
        {"spring ignored for a rectangle, header mode still read",
         {s, 48.0, 36.0, 20.0, 0, 100.0},
         {},
         1, 48, 36, 30, 0, 100, 0, 0, 0, 2, 0, {}},
        {"spring of an arched style", {a, 48.0, 36.0, 20.0}, {}, 1, 48, 36, 20, 1, 80, 0, 0, 0, 2, 0, {}},
        {"nil spring of a rectangle asks nothing", {s, 48.0, 36.0, nil{}}, {}, 1, 48, 36, 30, 1, 80, 0, 0, 0, 2, 0, {}},
        {"nil spring of an arched style asks", {a, 48.0, 36.0, nil{}}, {"12"}, 1, 48, 36, 12, 1, 80, 0, 0, 0, 2, 0,
         {"Window spring"}},
        {"offset used only when the offset mode is on",
         {s, 48.0, 36.0, nil{}, 1, 84.0, 0, 6.0, 3.0, 2},
         {},
         1, 48, 36, 30, 1, 84, 0, 0, 3, 2, 0, {}},
        {"offset mode on", {s, 48.0, 36.0, nil{}, 1, 84.0, 1, 6.0, 3.0, 3}, {}, 1, 48, 36, 30, 1, 84, 1, 6, 3, 1, 0, {}},
        {"header mode other than 1 is elevation", {s, 48.0, 36.0, nil{}, 7, 96.0}, {}, 1, 48, 36, 30, 0, 96, 0, 0, 0,
         2, 0, {}},
        {"nil sizes ask", {s, nil{}, nil{}}, {"40", "30"}, 1, 40, 30, 30, 1, 80, 0, 0, 0, 2, 0,
         {"Window height", "Window width"}},
        {"nil header mode asks, Elevation by default", {s, 48.0, 36.0, nil{}, nil{}, 90.0}, {""}, 1, 48, 36, 30, 0, 90,
         0, 0, 0, 2, 0, {"Use header Height/"}},
        {"nil header value asks", {s, 48.0, 36.0, nil{}, 1, nil{}}, {"77"}, 1, 48, 36, 30, 1, 77, 0, 0, 0, 2, 0,
         {"Header height"}},
        {"nil offset mode asks, Yes by default", {s, 48.0, 36.0, nil{}, 1, 84.0, nil{}, 5.0}, {""}, 1, 48, 36, 30, 1,
         84, 1, 5, 0, 2, 0, {"Use along wall offset?"}},
        {"nil justification asks", {s, 48.0, 36.0, nil{}, 1, 84.0, 0, nil{}, 0.0, nil{}}, {"End"}, 1, 48, 36, 30, 1,
         84, 0, 0, 0, 1, 0, {"Justify End/"}},
        {"cancelled keyword question stops", {s, 48.0, 36.0, nil{}, nil{}}, {"^C"}, 0, 48, 36, 30, 1, 80, 0, 0, 0, 2,
         0, {"Use header Height/"}},
        {"justification 4 is Center", {s, 48.0, 36.0, nil{}, 1, 84.0, 0, nil{}, 0.0, 4}, {}, 1, 48, 36, 30, 1, 84, 0,
         0, 0, 2, 0, {}},
        // Values the dialog's boxes would refuse.
        {"zero height", {s, 0.0, 36.0}, {}, 0, 60, 60, 30, 1, 80, 0, 0, 0, 2, 0,
         {"(LISP) Invalid argument #2 passed to function."}},
        {"negative width", {s, 48.0, -36.0}, {}, 0, 48, 60, 30, 1, 80, 0, 0, 0, 2, 0,
         {"(LISP) Invalid argument #3 passed to function."}},
        {"zero spring of an arched style", {a, 48.0, 36.0, 0.0}, {}, 0, 48, 36, 30, 1, 80, 0, 0, 0, 2, 0,
         {"(LISP) Invalid argument #4 passed to function."}},
        {"negative offset along the wall", {s, 48.0, 36.0, nil{}, 1, 84.0, 1, -6.0}, {}, 0, 48, 36, 30, 1, 84, 1, 0,
         0, 2, 0, {"(LISP) Invalid argument #8 passed to function."}},
        {"negative header and offset in wall are taken", {s, 48.0, 36.0, nil{}, 0, -10.0, 0, nil{}, -2.0}, {}, 1, 48,
         36, 30, 0, -10, 0, 0, -2, 2, 0, {}},
    };
    // Arguments are stored one at a time and reading stops at the first that is refused or
    // cancelled. The negative width therefore leaves the new height of 48 in place beside the old
    // width of 60.
    for (const AddCase& c : cases) {
        add_mode();
        // The current style is a global outside the record. Without this, a case that names
        // "arched" would change the style for the cases after it.
        window_current_style = "standard";
        clear_output();
        actions(c.typed);
        const rb_ptr args{build(c.args)};
        // Starts at -1 so that the 0 expected below shows that the call wrote the flag, and did
        // not merely leave it alone.
        int imported = -1;
        EXPECT_EQ(window_winadd_args(rec, args.get(), &imported), c.result) << c.what;
        EXPECT_EQ(imported, 0) << c.what;
        EXPECT_EQ(box(WINDOW_EB_HEIGHT), c.height) << c.what;
        EXPECT_EQ(box(WINDOW_EB_WIDTH), c.width) << c.what;
        EXPECT_EQ(box(WINDOW_EB_SPRING), c.spring) << c.what;
        EXPECT_EQ(rec.hdr_tog, c.hdr_tog) << c.what;
        EXPECT_EQ(box(WINDOW_EB_HEADER), c.header) << c.what;
        // The slot is compared only after a list that was read to its end; for a refused or
        // cancelled one the table vouches for the box alone.
        if (c.result) { EXPECT_EQ(c.hdr_tog ? rec.header_height : rec.header_elevation, c.header) << c.what; }
        EXPECT_EQ(rec.offset_tog, c.offset_tog) << c.what;
        EXPECT_EQ(box(WINDOW_EB_OFFSET), c.offset) << c.what;
        EXPECT_EQ(box(WINDOW_EB_OFFSET_IW), c.offset_iw) << c.what;
        EXPECT_EQ(rec.justification, c.justif) << c.what;
        // Counts what follows the justification. The group is left on the record for the placement
        // step and is not read here.
        if (c.result) { EXPECT_EQ(chain_length(rec.api_places), c.places) << c.what; }
        for (const std::string& q : c.asked) EXPECT_THAT(output(), HasSubstr(q)) << c.what;
        // A question or an error message would bring a line break into the output, so a case that
        // expects neither must have none at all.
        if (c.asked.empty()) { EXPECT_THAT(output(), Not(HasSubstr("\n"))) << c.what << ": nothing asked"; }
    }
}

TEST_F(WindowLisp, StyleNamesAreCheckedBeforeTheStyleFiles) {
    // A style file beside the folder that a bad name would reach.
    const struct {
        const char* name;
        int result;
        bool alert;
    } rows[] = {{"arched", 1, false}, {"ARCHED", 1, false}, {"..\\door\\x", 0, true},
                {"toolongname", 0, true}, {"a b", 0, true}, {"missing", 0, true}};
    // "ARCHED" finds "arched", so the lookup ignores case. The path, the long name and the name
    // with a space are refused with an alert, and so is "missing", which has neither a style in
    // the table nor a file.
    for (const auto& r : rows) {
        add_mode();
        window_current_style = "standard";
        clear_output();
        const rb_ptr args{build({std::string(r.name)})};
        // The import flag is optional here: a null pointer is passed in place of an int to fill.
        EXPECT_EQ(window_winadd_args(rec, args.get(), nullptr), r.result) << r.name;
        EXPECT_EQ(!alerts().empty(), r.alert) << r.name;
        // Only the arched style has top type 2, so this shows that the named style was really
        // loaded into the record.
        if (r.result) { EXPECT_EQ(rec.top_type, 2) << r.name << ": the style is current"; }
    }
}

TEST_F(WindowLisp, AStyleFileIsImported) {
    // Written through a separate record, so "bay" exists only as a file and is not in the style
    // table of `rec` when the call looks for it.
    window_work bay;
    window_init_mode(bay, WINDOW_MODE_TABLES);
    window_style_reset(bay);
    bay.window_type = WINDOW_PICTURE;
    // The file carries the extension, while the call below names just "bay".
    ASSERT_EQ(window_style_write_file(bay, (window_styles_dir() / "bay.WIN").string().c_str()), 1);
    add_mode();
    const rb_ptr args{build({std::string("bay"), 48.0})};
    int imported = 0;
    ASSERT_EQ(window_winadd_args(rec, args.get(), &imported), 1) << output();
    // The flag must change from 0 to 1, which sets this apart from a style that was already in the
    // table.
    EXPECT_EQ(imported, 1);
    EXPECT_EQ(rec.window_type, WINDOW_PICTURE);
    EXPECT_NE(rec.styles.find("bay"), nullptr);
}

// One WINMOD value list without its selection set. The height of 1 that some cases expect is what
// the box holds in Modify before any value is read.
struct ModCase {
    const char* what;
    std::vector<arg> args;  // after the selection set
    std::vector<std::string> typed;
    int result;
    double height;
    int height_varies;
    double spring;
    int mirror_x, mirror_y;
    std::vector<std::string> asked;
};

// The list starts with style, height, width, spring and header like WINADD's, but its eighth and
// ninth values are mirror X and mirror Y. For either, 1 turns the mirroring on; the case with 5
// for mirror X shows that another number leaves it off.
TEST_F(WindowLisp, WinmodArguments) {
    const std::string s = "standard", a = "arched", v = "*VARIES*";
    const ModCase cases[] = {
        {"nothing after the set keeps every value", {}, {}, 1, 1, 1, 1, 0, 0, {}},
        {"full list", {s, 48.0, 36.0, nil{}, 1, 84.0, 2.0, 1, 0}, {}, 1, 48, 0, 1, 1, 0, {}},
        {"integer height passed over", {s, 48}, {}, 1, 1, 1, 1, 0, 0, {}},
        {"nil height asks and clears the mark", {s, nil{}}, {"44"}, 1, 44, 0, 1, 0, 0, {"Window height"}},
        {"various styles keep their springs", {v, 48.0, 36.0, 20.0}, {}, 1, 48, 0, 1, 0, 0, {}},
        {"the spring of an arched style", {a, 48.0, 36.0, 20.0}, {}, 1, 48, 0, 20, 0, 0, {}},
        {"mirror X other than 1 is off", {s, 48.0, 36.0, nil{}, 1, 84.0, 2.0, 5, 1}, {}, 1, 48, 0, 1, 0, 1, {}},
        // The question's default is Y: an empty answer mirrors.
        {"nil mirror X asks with Y", {s, 48.0, 36.0, nil{}, 1, 84.0, 2.0, nil{}, nil{}}, {"", "No"}, 1, 48, 0, 1, 1,
         0, {"Mirror X? <Y>", "Mirror Y?"}},
        {"cancelled mirror question stops", {s, 48.0, 36.0, nil{}, 1, 84.0, 2.0, nil{}}, {"^C"}, 0, 48, 0, 1, 0, 0,
         {"Mirror X?"}},
    };
    for (const ModCase& c : cases) {
        modify_mode();
        window_current_style = "standard";
        clear_output();
        actions(c.typed);
        // The case with nothing after the set passes a null list, which must succeed and leave
        // every value alone.
        const rb_ptr args{build(c.args)};
        EXPECT_EQ(window_winmod_values(rec, args.get(), nullptr), c.result) << c.what;
        EXPECT_EQ(box(WINDOW_EB_HEIGHT), c.height) << c.what;
        // A real height, or an answer to the question for it, clears the mark. An integer is
        // passed over and leaves both the value and the mark.
        EXPECT_EQ(rec.size_eb[WINDOW_EB_HEIGHT].varies, c.height_varies) << c.what;
        EXPECT_EQ(box(WINDOW_EB_SPRING), c.spring) << c.what;
        // Mirror X is stored as the hinge mirroring and mirror Y as the swing mirroring.
        EXPECT_EQ(rec.mirror_hinge, c.mirror_x) << c.what;
        EXPECT_EQ(rec.mirror_swing, c.mirror_y) << c.what;
        for (const std::string& q : c.asked) EXPECT_THAT(output(), HasSubstr(q)) << c.what;
    }
}

}  // namespace

namespace {


TEST_F(WindowLisp, WinmodWantsASelectionSetOfWindows) {
    planx::test::add_line({0, 0, 0}, {100, 0, 0});
    ads_name line, set;
    ads_entlast(line);
    // Null names make an empty set, and the next call adds the line to it. That gives a valid
    // selection set that holds no window.
    ads_ssadd(nullptr, nullptr, set);
    ads_ssadd(line, set, set);
    const struct {
        const char* what;
        std::function<resbuf*()> args;
        bool alert;
        const char* said;
    } rows[] = {
        {"no arguments", [] { return static_cast<resbuf*>(nullptr); }, true, nullptr},
        {"nil", [] { return ads_buildlist(RTNIL, 0); }, true, nullptr},
        {"a style name first", [] { return ads_buildlist(RTSTR, "standard", 0); }, true, nullptr},
        {"an entity, not a set", [&] { return ads_buildlist(RTENAME, line, 0); }, true, nullptr},
        {"a set without windows", [&] { return ads_buildlist(RTPICKS, set, RTSTR, "standard", 0); }, false,
         "0 window(s) selected."},
    };
    for (const auto& r : rows) {
        clear_output();
        // The list is built by a function so that each row gets a fresh one just before its call.
        th::set_args(r.args());
        // A bad first argument does not change the return code: the call still ends with RTNORM
        // and a void result, and the alert is the only sign of the refusal.
        EXPECT_EQ(nrv_planx_winmod(), RTNORM) << r.what;
        EXPECT_EQ(th::last_result().type, RTVOID) << r.what;
        if (r.alert) {
            // Exactly one alert, so the call must stop at the missing set and not go on to
            // complain about later arguments.
            EXPECT_THAT(alerts(), ::testing::ElementsAre("ERROR: No selection set passed in thru API!")) << r.what;
        } else {
            EXPECT_THAT(alerts(), ::testing::IsEmpty()) << r.what;
        }
        if (r.said) {
            EXPECT_THAT(output(), HasSubstr(r.said)) << r.what << output();
        }
        EXPECT_EQ(work_hung(), &rec) << r.what << ": the caller's record is back";
    }
    // A selection set stays allocated until it is freed.
    ads_ssfree(set);
}

}  // namespace

namespace {

// The window inserts of the drawing with their values, by insertion point.
struct placed {
    P point;
    opening_values v;
};
std::vector<placed> windows_placed() {
    std::vector<placed> out;
    for (const ent_insert& r : inserts(false)) {
        placed p{{r.point[0], r.point[1], r.point[2]}, {}};
        // The reader needs somewhere to put the kind of the opening, but the tests compare only
        // the values.
        std::string kind;
        opening_read_values(r.xdata, kind, p.v);
        out.push_back(p);
    }
    // Sorting by point makes the result independent of the order in which the inserts were drawn,
    // so the expected points have to be listed in ascending order.
    std::sort(out.begin(), out.end(), [](const placed& a, const placed& b) { return a.point < b.point; });
    return out;
}

class WindowLispPlace : public WindowPlan {
protected:
    // The ten values of a WINADD call: 48 high, 36 wide, header height 84, no offset, Center.
    resbuf* winadd(resbuf* groups) {
        // The two nils ask nothing: "standard" has a rectangular top without a spring, and with
        // offset mode 0 the offset along the wall is not used.
        resbuf* args = ads_buildlist(RTSTR, "standard", RTREAL, 48.0, RTREAL, 36.0, RTNIL, RTSHORT, 1, RTREAL, 84.0,
                                     RTSHORT, 0, RTNIL, RTREAL, 0.0, RTSHORT, 2, 0);
        // Walks to the last buffer and hangs the groups there, so they become part of the returned
        // list. Null groups leave the list ending at the justification, which is how the row
        // without groups makes the command ask.
        resbuf* tail = args;
        while (tail->rbnext) tail = tail->rbnext;
        tail->rbnext = groups;
        return args;
    }
};

TEST_F(WindowLispPlace, WinaddPlacesOneWindowPerGroup) {
    const ads_point base = {20, 5, 0}, near_pt = {100, 0, 0}, base2 = {150, -4, 0};
    const struct {
        const char* what;
        std::function<resbuf*()> groups;
        std::vector<std::string> typed;
        std::vector<P> points;
        const char* asked;
    } rows[] = {
        // Centred 12 from the base point's foot (20, 0) towards the near point: the insert is
        // half the width, 18, back from 32, at the header height.
        {"one group", [&] { return ads_buildlist(RTENAME, wall, RT3DPOINT, base, RT3DPOINT, near_pt, RTREAL, 12.0, 0); },
         {}, {{14, 0, 84}}, nullptr},
        {"two groups",
         [&] {
             // The second group has a distance of 0, so the window is centred on the foot of its
             // base point at 150, and the insert is half the width back: 150 - 18 = 132.
             return ads_buildlist(RTENAME, wall, RT3DPOINT, base, RT3DPOINT, near_pt, RTREAL, 12.0, RTENAME, wall,
                                  RT3DPOINT, base2, RT3DPOINT, near_pt, RTREAL, 0.0, 0);
         },
         {}, {{14, 0, 84}, {132, 0, 84}}, nullptr},
        {"a group of the wrong shape ends quietly",
         [&] { return ads_buildlist(RTSTR, "wall", RT3DPOINT, base, RT3DPOINT, near_pt, RTREAL, 12.0, 0); }, {}, {},
         nullptr},
        {"no groups: the user is asked", [] { return static_cast<resbuf*>(nullptr); }, {""}, {},
         "Basepoint/Pick point NEAR wall: "},
    };
    for (const auto& r : rows) {
        clear_output();
        actions(r.typed);
        th::set_args(winadd(r.groups()));
        EXPECT_EQ(nrv_planx_winadd(), RTNORM) << r.what;
        EXPECT_EQ(th::last_result().type, RTVOID) << r.what;
        const std::vector<placed> got = windows_placed();
        // Fatal, because the loop below uses the same index for the windows found and the expected
        // points.
        ASSERT_EQ(got.size(), r.points.size()) << r.what << output();
        for (std::size_t i = 0; i < got.size(); ++i) {
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[i].point[k], r.points[i][k], 1e-9) << r.what << " " << i;
            EXPECT_EQ(got[i].v.width, 36) << r.what;
            EXPECT_EQ(got[i].v.height, 48) << r.what;
            EXPECT_EQ(got[i].v.header_height, 84) << r.what;
        }
        if (r.asked) {
            EXPECT_THAT(output(), HasSubstr(r.asked)) << r.what;
        } else {
            EXPECT_THAT(output(), Not(HasSubstr("NEAR wall"))) << r.what << ": nothing asked";
        }
        // Erases the window inserts and the marker inserts alike, so the next row finds only the
        // windows it places itself.
        for (bool markers : {false, true})
            for (ent_insert& e : inserts(markers)) ads_entdel(e.h.ename);
    }
}

TEST_F(WindowLispPlace, WinmodChangesTheWindowsOfTheSet) {
    const ads_point base = {20, 5, 0}, near_pt = {100, 0, 0};
    // Places the one window that all the rows work on, with the same group as the first row of the
    // test above: 48 high, 36 wide, header at 84.
    th::set_args(winadd(ads_buildlist(RTENAME, wall, RT3DPOINT, base, RT3DPOINT, near_pt, RTREAL, 12.0, 0)));
    ASSERT_EQ(nrv_planx_winadd(), RTNORM);
    ASSERT_EQ(windows_placed().size(), 1u);
    ads_name window, set;
    // The name is copied because the list returned by inserts() is a temporary that is gone after
    // this statement.
    ads_name_set(inserts(false)[0].h.ename, window);
    ads_ssadd(nullptr, nullptr, set);
    ads_ssadd(window, set, set);
    ads_ssadd(wall, set, set);  // not a window: left out
    const struct {
        const char* what;
        std::function<resbuf*()> args;
        double height, width, header;
        const char* said;
    } rows[] = {
        {"only the set: its own values", [&] { return ads_buildlist(RTPICKS, set, 0); }, 48, 36, 84,
         "1 Window was modified."},
        {"a new height and width",
         [&] { return ads_buildlist(RTPICKS, set, RTSTR, "", RTREAL, 40.0, RTREAL, 30.0, 0); }, 40, 30, 84,
         "1 Window was modified."},
        {"an integer height is passed over, a nil width asks",
         [&] { return ads_buildlist(RTPICKS, set, RTSTR, "", RTSHORT, 20, RTNIL, RTNIL, RTSHORT, 1, RTREAL, 90.0, 0); },
         40, 24, 90, "1 Window was modified."},
    };
    // The rows build on each other, so their order matters. The third expects a height of 40
    // because its integer 20 is passed over and the second row's value stays, while the width
    // becomes the 24 that is typed.
    for (const auto& r : rows) {
        clear_output();
        actions({"24"});  // the nil width asks
        th::set_args(r.args());
        EXPECT_EQ(nrv_planx_winmod(), RTNORM) << r.what;
        const std::vector<placed> got = windows_placed();
        // A changed window has to replace the old one, not stand beside it.
        ASSERT_EQ(got.size(), 1u) << r.what;
        EXPECT_EQ(got[0].v.height, r.height) << r.what << output();
        EXPECT_EQ(got[0].v.width, r.width) << r.what;
        EXPECT_EQ(got[0].v.header_height, r.header) << r.what;
        EXPECT_THAT(output(), HasSubstr(r.said)) << r.what << output();
    }
    ads_ssfree(set);
}

}  // namespace
