// Text heights from the drawing's styles, the height question with its table and style options,
// justification names, text extents and TEXT entities placed through the host's TEXT command.
#include "app/text.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/ent_read.h"
#include "host/session/sv_vars.h"
#include "stdtbl_session.h"
#include "support/host_calls_double.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <numbers>

using planx::settings;

using namespace stdtbl_test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Runs the text functions against a drawing with two styles: NOTES, which leaves the height open,
// and FIXED, which sets it to 2.0. Questions are answered from scripted lines given to actions()
// or in_program(). Results are then checked in the ent_text record or output arguments, in the
// printed transcript, and in the TEXT entity read back from the drawing. The current style,
// TEXTSIZE, the angle variables and the settings outlive a call, so the loops set again what their
// cases depend on.
constexpr double pi = std::numbers::pi;

// Gives each test the two styles, NOTES as the current one, and helpers that look at the drawing
// instead of trusting a return value.
struct Text : StdtblSession {
    void SetUp() override {
        StdtblSession::SetUp();
        // After the name come the fixed height (0 for none), width factor, last used height,
        // oblique angle and generation flags. HeightQuestion expects these back as 0.5, 0.8, 0.2
        // and 2 in the record.
        planx::test::add_text_style("NOTES", 0.0, 0.8, 0.5, 0.2, 2);
        planx::test::add_text_style("FIXED", 2.0, 1.5);
        setvar_str("TEXTSTYLE", "NOTES");
        // Heights as drawn, unless a test says otherwise.
        settings().textpspace = 0;
        // Comes last, so that nothing printed during the preparation reaches a test's comparison.
        clear_output();
    }
    // A record goes through ent_init_text before any use, so fields a test does not set have
    // defined values.
    static ent_text record() {
        ent_text r;
        ent_init_text(r);
        return r;
    }
    // The TEXT entity made last, as stored.
    static ent_text last_text() {
        ent_text r = record();
        ads_name e;
        // EXPECT is used here because gtest's ASSERT macros can only return from functions without
        // a result.
        EXPECT_EQ(ads_entlast(e), RTNORM);
        int found = 0;
        EXPECT_EQ(ent_read_text(e, r, COORD_STORED, nullptr, &found), 1);
        EXPECT_EQ(found, 1);
        return r;
    }
    // Counts each entity the walk yields without looking at its type, so the number equals the
    // texts only while the drawing holds nothing else. The name e is both the place reached and
    // the next result.
    static int texts() {
        int n = 0;
        ads_name e;
        for (int rc = ads_entnext(nullptr, e); rc == RTNORM; rc = ads_entnext(e, e)) ++n;
        return n;
    }
};

TEST_F(Text, JustificationNames) {
    struct Case {
        int h, v;
        const char* name;
    };
    // Codes 3 to 5 have a name only with vertical code 0. Pairs outside the named ones, such as
    // (4,1), (6,0) or (1,-1), fall back to "Left" and still return 1.
    const Case cases[] = {
        {0, 0, "Left"},    {1, 0, "Center"},  {2, 0, "Right"},   {3, 0, "Aligned"}, {4, 0, "Middle"},
        {5, 0, "Fit"},     {0, 1, "BLeft"},   {1, 1, "BCenter"}, {2, 1, "BRight"},  {0, 2, "MLeft"},
        {1, 2, "MCenter"}, {2, 2, "MRight"},  {0, 3, "TLeft"},   {1, 3, "TCenter"}, {2, 3, "TRight"},
        {4, 1, "Left"},    {3, 2, "Left"},    {6, 0, "Left"},    {-1, 0, "Left"},   {0, 4, "Left"},
        {1, -1, "Left"},
    };
    for (const auto& c : cases) {
        // The string starts as "x", so a call that left it untouched would be noticed.
        std::string out = "x";
        EXPECT_EQ(text_justify_name(c.h, c.v, out), 1);
        EXPECT_EQ(out, c.name) << c.h << "," << c.v;
    }
}

TEST_F(Text, HeightQuestion) {
    struct Case {
        const char* name;
        const char* style;  // current at the start
        std::vector<std::string> lines;
        int ask;
        int result;
        double height;
        int fixed;
        const char* now_style;  // of the record afterwards
        const char* printed;
    };
    // Scripted lines are used up by whichever question is open. In {"Style", "^C", "0.9"} the ^C
    // therefore ends the style choice and 0.9 answers the repeated height question, while a lone
    // "^C" ends the height question itself. The refused "0" and "-1" likewise each cost one line
    // before 0.7 is taken. Typing "fixed" selects FIXED, so style names are matched without regard
    // to case.
    const Case cases[] = {
        {"a fixed height is not asked", "FIXED", {"0.7"}, 1, 1, 2.0, 1, "FIXED",
         "\nCurrent style has a fixed text height."},
        {"without asking: the last height", "NOTES", {}, 0, 1, 0.5, 0, "NOTES", ""},
        {"RETURN: the last height", "NOTES", {""}, 1, 1, 0.5, 0, "NOTES", "\n~/Style/Height <0.5000>: "},
        {"a typed height", "NOTES", {"0.7"}, 1, 1, 0.7, 0, "NOTES", ""},
        {"zero and negative heights are refused", "NOTES", {"0", "-1", "0.7"}, 1, 1, 0.7, 0, "NOTES",
         "Value must be positive and nonzero."},
        {"a style with a fixed height ends the question", "NOTES",
         {"S", "[get_generic]", "edit1=fixed", "!accept"}, 1, 1, 2.0, 1, "FIXED",
         "\nFIXED is now the current text style.\nSelected style has a fixed text height."},
        {"another style's last height", "FIXED", {}, 0, 1, 2.0, 1, "FIXED", ""},
        {"a cancelled style choice asks again", "NOTES", {"Style", "^C", "0.9"}, 1, 1, 0.9, 0, "NOTES", ""},
        {"cancel", "NOTES", {"^C"}, 1, 0, 0.0, 0, "NOTES", ""},
    };
    for (const auto& c : cases) {
        clear_output();
        // An earlier case may have left FIXED current, so the style is set again for each one.
        setvar_str("TEXTSTYLE", c.style);
        actions(c.lines);
        ent_text r = record();
        // Neither 0 nor 1, so the check below proves that the flag was written.
        int fixed = -1;
        EXPECT_EQ(prompt_text_height(r, nullptr, &fixed, c.ask), c.result) << c.name;
        // After a cancel the height and the flag are not looked at, but the record must still name
        // the current style.
        if (c.result) {
            EXPECT_DOUBLE_EQ(r.height, c.height) << c.name;
            EXPECT_EQ(fixed, c.fixed) << c.name;
        }
        EXPECT_STREQ(r.style, c.now_style) << c.name;
        // An empty expected text matches any output, so those cases say nothing about what was
        // printed.
        EXPECT_THAT(out(), HasSubstr(c.printed)) << c.name;
    }
    // The style's other values come with it.
    setvar_str("TEXTSTYLE", "NOTES");
    ent_text r = record();
    // The pointer for the fixed flag may be null when the caller does not need it.
    ASSERT_EQ(prompt_text_height(r, nullptr, nullptr, 0), 1);
    EXPECT_DOUBLE_EQ(r.width, 0.8);
    EXPECT_DOUBLE_EQ(r.oblique, 0.2);
    EXPECT_EQ(r.gen_flags, 2);
}

TEST_F(Text, SwitchingStyleTakesItsDefault) {
    planx::test::add_text_style("TITLES", 0.0, 1.0, 1.25);
    // The last, empty line accepts the height offered after the switch. That is 1.25 from TITLES
    // and not the 0.5 of NOTES, which shows that the question is put again with a new default.
    actions({"Style", "[get_generic]", "edit1=titles", "!accept", ""});
    ent_text r = record();
    ASSERT_EQ(prompt_text_height(r, nullptr, nullptr, 1), 1);
    EXPECT_DOUBLE_EQ(r.height, 1.25);
    EXPECT_STREQ(r.style, "TITLES");
    std::string now;
    getvar_str("TEXTSTYLE", now);
    EXPECT_EQ(now, "TITLES");
    EXPECT_THAT(out(), HasSubstr("\nTITLES is now the current text style.\n~/Style/Height <1.2500>: "));
}

TEST_F(Text, PaperSpaceHeights) {
    settings().textpspace = 1;
    // The default now comes from DIMTXT instead of the style's last height of 0.5. Multiplied by
    // DIMSCALE it gives the drawn height: 0.125 * 48 = 6.
    setvar_real("DIMTXT", 0.125);
    setvar_real("DIMSCALE", 48.0);
    actions({""});
    ent_text r = record();
    ASSERT_EQ(prompt_text_height(r, nullptr, nullptr, 1), 1);
    // The question leaves the paper height in the record; turning it into a drawn height is a
    // separate step, done by ps_text_scale or text_style_apply.
    EXPECT_DOUBLE_EQ(r.height, 0.125);
    EXPECT_THAT(out(), HasSubstr("\n~/Style/Paper space text height <0.1250>: "));
    double h = r.height;
    ps_text_scale(&h);
    EXPECT_DOUBLE_EQ(h, 6.0);
    ASSERT_EQ(text_style_apply(r), 1);
    EXPECT_DOUBLE_EQ(r.height, 6.0);
    // A fixed height is the style's, not scaled.
    ent_set_text(r.style, "FIXED");
    ASSERT_EQ(text_style_apply(r), 1);
    EXPECT_DOUBLE_EQ(r.height, 2.0);
    EXPECT_DOUBLE_EQ(r.width, 1.5);
    // With the setting off ps_text_scale must leave the height alone, although DIMSCALE is still
    // 48.
    settings().textpspace = 0;
    h = 0.125;
    ps_text_scale(&h);
    EXPECT_DOUBLE_EQ(h, 0.125);
    ent_set_text(r.style, "NOSUCH");
    EXPECT_EQ(text_style_apply(r), 0);
}

TEST_F(Text, HeightFromTheStandardsTable) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        double height;
    };
    // The "~" opens the table in place of typing a height. Cancelling that dialog only returns to
    // the question, which 0.6 then answers.
    const Case cases[] = {
        {"a table entry", {"~", "[stdtbl1]", "list1=1", "!accept"}, 0.125},
        {"a cancelled pick asks again", {"~", "^C", "0.6"}, 0.6},
    };
    for (const auto& c : cases) {
        in_program(c.lines, [&] {
            // The table is offered as a dialog whatever the setting says, and the setting stays.
            settings().stdtbls = 0;
            setvar_str("TEXTSTYLE", "NOTES");
            ent_text r = record();
            ASSERT_EQ(prompt_text_height(r, nullptr, nullptr, 1), 1) << c.name;
            EXPECT_DOUBLE_EQ(r.height, c.height) << c.name;
            EXPECT_EQ(settings().stdtbls, 0) << c.name;
        });
    }
}

TEST_F(Text, StyleHeight) {
    struct Case {
        const char* name;
        const char* style;
        std::vector<std::string> lines;
        int ask;
        int result;
        double height, width;
        int fixed;
        const char* printed;
    };
    // Without a fixed height and without asking, the height is reported as 0 and not as TEXTSIZE;
    // TEXTSIZE only supplies the default of the question. A null style name means the current one,
    // here NOTES.
    const Case cases[] = {
        {"a fixed height", "FIXED", {}, 1, 1, 2.0, 1.5, 1, ""},
        {"no fixed height, not asked", "NOTES", {}, 0, 1, 0.0, 0.8, 0, ""},
        {"the current style", nullptr, {}, 0, 1, 0.0, 0.8, 0, ""},
        {"asked", "NOTES", {"0.7"}, 1, 1, 0.7, 0.8, 0, "\nText height <0.2000>: "},
        {"a missing style", "NOSUCH", {}, 1, 0, -1.0, -1.0, -1, "\nCannot find STYLE \"NOSUCH\"."},
        {"cancel", "NOTES", {"^C"}, 1, 0, 0.0, 0.8, 0, ""},
    };
    for (const auto& c : cases) {
        clear_output();
        setvar_real("TEXTSIZE", 0.2);
        actions(c.lines);
        // The -1 marks show which outputs were written. A missing style leaves width and flag at
        // -1, whereas a cancelled question has already filled them with 0.8 and 0.
        double h = -1.0, w = -1.0;
        int fixed = -1;
        EXPECT_EQ(style_text_height(c.style, nullptr, &fixed, &h, &w, c.ask), c.result) << c.name;
        // The height is compared only after success, so the heights listed for the failing cases
        // are not tested.
        if (c.result) {
            EXPECT_DOUBLE_EQ(h, c.height) << c.name;
        }
        EXPECT_DOUBLE_EQ(w, c.width) << c.name;
        EXPECT_EQ(fixed, c.fixed) << c.name;
        EXPECT_THAT(out(), HasSubstr(c.printed)) << c.name;
    }
    // This relies on the cancelled case being the last in the table: TEXTSIZE was put back to 0.2
    // just before it, so 0.2 here shows that the cancel stored nothing.
    double size = 0;
    getvar_real("TEXTSIZE", &size);
    EXPECT_DOUBLE_EQ(size, 0.2) << "the cancelled question keeps the text size";
    actions({"0.7"});
    double h = 0;
    ASSERT_EQ(style_text_height("NOTES", nullptr, nullptr, &h, nullptr, 1), 1);
    getvar_real("TEXTSIZE", &size);
    EXPECT_DOUBLE_EQ(size, 0.7) << "an answer becomes the text size";
}

TEST_F(Text, Extents) {
    ent_text r = record();
    ent_set_text(r.value, "ABCD");
    ent_set_text(r.style, "NOTES");
    // Height and width factor are put in by hand, since text_extents is expected to measure the
    // record as it stands.
    r.height = 0.5;
    r.width = 0.8;
    // Starting at -1 shows that the zeros of the lower left corner are really written.
    ads_point ll = {-1, -1, -1}, ur = {-1, -1, -1};
    ASSERT_EQ(text_extents(r, ll, ur), 1);
    EXPECT_NEAR(ll[0], 0.0, 1e-12);
    EXPECT_NEAR(ll[1], 0.0, 1e-12);
    // Each character counts as height times width factor, so four of them make 4 * 0.5 * 0.8 =
    // 1.6.
    EXPECT_NEAR(ur[0], 4 * 0.5 * 0.8, 1e-12);
    EXPECT_NEAR(ur[1], 0.5, 1e-12);
}

TEST_F(Text, Placed) {
    struct Case {
        const char* name;
        const char* style;
        const char* just;
        // Named after DXF groups 72 and 73, the horizontal and vertical justification of a TEXT
        // entity.
        int h72, v73;
        double height, rotation, width;
        const char* style_made;
    };
    const ads_point p1 = {1, 2, 0}, p2 = {5, 2, 0};
    // The line from p1 to p2 is 4 long. Fit keeps the height of 0.5, at which two characters are 1
    // wide, so the width factor becomes 4. Aligned keeps the factor of 0.8, so the height becomes
    // 4 / (2 * 0.8) = 2.5. Both take their direction from the line, hence rotation 0 although 90
    // degrees is passed; the other cases store that angle as pi / 2 radians.
    const Case cases[] = {
        {"no justification", "NOTES", nullptr, 0, 0, 0.5, pi / 2, 0.8, "NOTES"},
        {"Left as the names give it", "NOTES", "Left", 0, 0, 0.5, pi / 2, 0.8, "NOTES"},
        {"_Left", "NOTES", "_left", 0, 0, 0.5, pi / 2, 0.8, "NOTES"},
        {"Middle", "NOTES", "Middle", 4, 0, 0.5, pi / 2, 0.8, "NOTES"},
        {"a name with a vertical part", "NOTES", "TCenter", 1, 3, 0.5, pi / 2, 0.8, "NOTES"},
        {"a global name", "NOTES", "_BRight", 2, 1, 0.5, pi / 2, 0.8, "NOTES"},
        {"Fit: the width fits the line", "NOTES", "Fit", 5, 0, 0.5, 0, 4.0 / (2 * 0.5), "NOTES"},
        {"Aligned: the height fits the line", "NOTES", "_Aligned", 3, 0, 4.0 / (2 * 0.8), 0, 0.8, "NOTES"},
        {"a fixed-height style", "FIXED", "MCenter", 1, 2, 2.0, pi / 2, 1.5, "FIXED"},
        {"the current style", nullptr, nullptr, 0, 0, 0.5, pi / 2, 0.8, "NOTES"},
    };
    // The angle settings of the user do not turn the text.
    setvar_real("ANGBASE", 1.0);
    setvar_int("ANGDIR", 1);
    for (const auto& c : cases) {
        // A style given to TEXT stays current after it, as the command leaves it.
        setvar_str("TEXTSTYLE", "NOTES");
        clear_output();
        ads_point a, b;
        // The points are copied for each case, so every call starts from p1 and p2 whatever it
        // does with its arguments.
        ads_point_set(p1, a);
        ads_point_set(p2, b);
        // The height of 0.5 is passed in every case; FIXED overrides it with its own 2.0.
        ASSERT_EQ(text_place("AB", c.style, 0.5, c.just, 90.0, a, b, 0), 1) << c.name;
        ent_text t = last_text();
        EXPECT_STREQ(t.value, "AB") << c.name;
        EXPECT_STREQ(t.style, c.style_made) << c.name;
        EXPECT_EQ(t.hjust, c.h72) << c.name;
        EXPECT_EQ(t.vjust, c.v73) << c.name;
        EXPECT_NEAR(t.height, c.height, 1e-9) << c.name;
        EXPECT_NEAR(t.rotation, c.rotation, 1e-9) << c.name;
        EXPECT_NEAR(t.width, c.width, 1e-9) << c.name;
        // A justified line hangs on its second point; a plain one starts at the first.
        const double* at = c.h72 == 0 && c.v73 == 0 ? t.p10 : t.p11;
        const double* want = c.h72 == 0 && c.v73 == 0 ? p1 : p2;
        EXPECT_NEAR(at[0], want[0], 1e-9) << c.name;
        EXPECT_NEAR(at[1], want[1], 1e-9) << c.name;
        // Left goes without the justification option, whatever its spelling.
        EXPECT_EQ(count(out(), "_Just"), c.h72 == 0 && c.v73 == 0 ? 0 : 1) << c.name;
        EXPECT_THAT(out(), Not(HasSubstr("U_ERROR"))) << c.name;
    }
    // The user's base angle and direction must be back after the calls, although the texts were
    // drawn as if they were not set.
    double angbase = 0;
    getvar_real("ANGBASE", &angbase);
    int angdir = 0;
    getvar_int("ANGDIR", &angdir);
    EXPECT_DOUBLE_EQ(angbase, 1.0);
    EXPECT_EQ(angdir, 1);
}

// The names text_justify_name gives, handed straight to text_place, make text justified as the
// groups they came from; Left goes without the option.
TEST_F(Text, NamesOfJustificationsPlaceTheirText) {
    // These are the pairs that have a name of their own. Others turn into "Left" and could not
    // come back as the codes they started from.
    const std::pair<int, int> pairs[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 1}, {1, 1},
                                         {2, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}};
    for (const auto& [h, v] : pairs) {
        std::string name;
        text_justify_name(h, v, name);
        clear_output();
        ads_point a = {1, 2, 0}, b = {5, 2, 0};
        ASSERT_EQ(text_place("AB", "NOTES", 0.5, name.c_str(), 0.0, a, b, 0), 1) << name;
        ent_text t = last_text();
        EXPECT_EQ(t.hjust, h) << name;
        EXPECT_EQ(t.vjust, v) << name;
        EXPECT_EQ(count(out(), "_Just"), h == 0 && v == 0 ? 0 : 1) << name;
    }
}

TEST_F(Text, PlacedWithQuestions) {
    struct Case {
        const char* name;
        const char* just;
        std::vector<std::string> lines;
        int result;
        double x11, y11;
        const char* printed;
    };
    // A leading underscore is dropped from the prompt, so "_MRight" asks for the "MRight point".
    // Fit and Aligned ask for two points and the stored point is the second, here 6,0. RETURN at
    // the MRight question keeps b, which is 5,2.
    const Case cases[] = {
        {"the justification point", "Middle", {"7,8"}, 1, 7, 8, "\nMiddle point: 7,8"},
        {"RETURN keeps the given point", "_MRight", {""}, 1, 5, 2, "\nMRight point: "},
        {"the line of fit text", "_Fit", {"0,0", "6,0"}, 1, 6, 0,
         "\nFit text ... \nFirst text line point: 0,0\nSecond text line point: 6,0"},
        {"Left asks for its start point", "Left", {"3,4"}, 1, 3, 4, "\nLeft point: 3,4"},
        {"cancelled", "Middle", {"^C"}, 0, 0, 0, ""},
        {"cancelled at the second line point", "Aligned", {"0,0", "^C"}, 0, 0, 0, "\nAligned text ... "},
    };
    for (const auto& c : cases) {
        clear_output();
        int before = texts();
        actions(c.lines);
        ads_point a = {1, 2, 0}, b = {5, 2, 0};
        EXPECT_EQ(text_place("AB", "NOTES", 0.5, c.just, 0.0, a, b, 1), c.result) << c.name;
        // The result doubles as the number of entities added: 1 for a placed text, 0 after a
        // cancel, even one at the second point.
        EXPECT_EQ(texts(), before + c.result) << c.name;
        if (c.result) {
            // A Left line has only its start point.
            ent_text t = last_text();
            const double* at = t.hjust == 0 && t.vjust == 0 ? t.p10 : t.p11;
            EXPECT_NEAR(at[0], c.x11, 1e-9) << c.name;
            EXPECT_NEAR(at[1], c.y11, 1e-9) << c.name;
        }
        EXPECT_THAT(out(), HasSubstr(c.printed)) << c.name;
    }
}

TEST_F(Text, NotPlaced) {
    ads_point a = {0, 0, 0}, b = {0, 0, 0};
    // No text: nothing to do, and nothing made.
    EXPECT_EQ(text_place("", "NOTES", 0.5, nullptr, 0.0, a, b, 0), 1);
    EXPECT_EQ(text_place(nullptr, "NOTES", 0.5, nullptr, 0.0, a, b, 0), 1);
    EXPECT_EQ(texts(), 0);

    // A style the drawing lacks is named, and no text is drawn in another.
    clear_output();
    EXPECT_EQ(text_place("AB", "NOSUCH", 0.5, "Right", 0.0, a, b, 0), 0);
    EXPECT_THAT(out(), HasSubstr("\nCannot find STYLE \"NOSUCH\"."));
    EXPECT_EQ(texts(), 0);

    // A refused command is reported, and the angle settings come back all the same.
    setvar_real("ANGBASE", 0.5);
    planx::test::HostCallsRecorder refusing;
    refusing.install();
    // Every command sent while the recorder is installed is answered with RTERROR, which drives
    // text_place down its failing path.
    refusing.answer = [](const std::string&) { return RTERROR; };
    EXPECT_EQ(text_place("AB", "NOTES", 0.5, nullptr, 0.0, a, b, 0), 0);
    // Taken out before the checks, so that later commands reach the session's host again.
    refusing.uninstall();
    EXPECT_THAT(out(), HasSubstr("\nU_ERROR: Could not execute the _.TEXT command."));
    double angbase = 0;
    getvar_real("ANGBASE", &angbase);
    EXPECT_DOUBLE_EQ(angbase, 0.5);
    // An empty stack shows that the variables saved for the command were also released after the
    // failure.
    EXPECT_EQ(var_stack.get(), nullptr);

    // Nothing while a dialog is active.
    host::sv_set_cmdactive_hook([] { return 8; });
    EXPECT_EQ(text_place("AB", "NOTES", 0.5, nullptr, 0.0, a, b, 0), 0);
    EXPECT_EQ(style_text_height("NOTES", nullptr, nullptr, &angbase, nullptr, 0), 0);
    // Puts the normal wiring back in place of the hook, so the simulated dialog does not last
    // beyond this check.
    host::wire_host_modules();
    EXPECT_EQ(texts(), 0);
}

}  // namespace
