/*
 * Drives the host's prompt calls with scripted answers and checks the return code, the value and
 * the transcript. answers() queues the lines and ads_initget sets the rules for the next call,
 * which then reads until a line is accepted or ends it. A script that runs out counts as a cancel.
 * The last point, the system variables and the hooks outlive a single call, so some tests build on
 * that while the large table starts afresh for each row.
 */
#include "test_link_fixture.h"

#include <cmath>
#include <cstring>
#include <numbers>

using namespace planx::host;
using namespace planx::host::testing;

namespace {

// DistFrom passes a base point where Dist passes null, so a single point answers the first while
// the second needs two. StringBlanks lets blanks into the answer, where String stops at the first
// one after the word.
enum class Call { Int, Real, Dist, DistFrom, Point, Corner, Angle, Orient, Kword, String, StringBlanks };

// Holds whichever result the call gives: number for integers, reals, distances and angles, pt for
// points, text for strings and keywords. What a call does not fill stays zero or empty.
struct Outcome {
    int rc = 0;
    double number = 0;
    ads_point pt = {0, 0, 0};
    std::string text;
};

Outcome call(Call kind) {
    Outcome o;
    // Chosen for a round result: the answer 4,5 lies 3 across and 4 up from here, a distance of 5.
    // With RSG_2D the answer 4,5,12 gives 5 as well, because its Z is left out; counted in, it
    // would give 13.
    ads_point base = {1, 1, 0};
    char buf[200];
    // Filled with letters and no terminator, so a buffer the call left alone cannot pass for an
    // empty answer. The calls have to write a terminated string even when they fail or are
    // cancelled, since text is copied from buf whatever the code.
    std::memset(buf, 'x', sizeof buf);
    int i = 0;
    switch (kind) {
    case Call::Int: o.rc = ads_getint("Int: ", &i); o.number = i; break;
    case Call::Real: o.rc = ads_getreal("Real: ", &o.number); break;
    case Call::Dist: o.rc = ads_getdist(nullptr, "Dist: ", &o.number); break;
    case Call::DistFrom: o.rc = ads_getdist(base, "Dist: ", &o.number); break;
    case Call::Point: o.rc = ads_getpoint(nullptr, "Point: ", o.pt); break;
    case Call::Corner: o.rc = ads_getcorner(base, "Corner: ", o.pt); break;
    case Call::Angle: o.rc = ads_getangle(nullptr, "Angle: ", &o.number); break;
    case Call::Orient: o.rc = ads_getorient(nullptr, "Angle: ", &o.number); break;
    case Call::Kword: o.rc = ads_getkword("Option: ", buf); o.text = buf; break;
    case Call::String: o.rc = ads_getstring(0, "Text: ", buf); o.text = buf; break;
    case Call::StringBlanks: o.rc = ads_getstring(1, "Text: ", buf); o.text = buf; break;
    }
    // A value prompt answered with a keyword returns RTKWORD and no value, so the word has to be
    // fetched from the host afterwards.
    if (o.rc == RTKWORD) o.text = input_last_keyword();
    return o;
}

const double kDeg = std::numbers::pi / 180;

}  // namespace

TEST_F(SessionTest, PromptAnswers) {
    // A refused line prints its message and the same call asks again, which is why such rows hold
    // a further line: "4.5" draws the integer message and then "4" is returned.
    struct Case {
        const char* name;
        Call call;
        // RSG_NONEG still lets 0 through, although its message speaks of a positive value. Only
        // together with RSG_NOZERO is 0 refused, and the pair has a message of its own. RSG_OTHER
        // hands back text that matches no keyword as it was typed.
        int bits;
        // A match gives RTKWORD from the value prompts but RTNORM from ads_getkword. The text is
        // the global name, so "j" on "Ja Nein _ Yes No" comes back as Yes. ads_getkword with
        // neither a list nor RSG_OTHER is an error.
        const char* keywords;  // null: none
        // A line that opens with a bracket is evaluated as LISP and its value is the answer: (+ 40
        // 2) gives 42, and a nil result acts like Return. The string prompts take such a line
        // literally. A line that opens with a semicolon is skipped.
        std::vector<std::string> lines;
        // The "dist zero" row ends in RTCAN because both its answers are refused, the base point
        // itself at distance 0 and then a typed 0, after which the script is used up.
        int rc;
        // Angles are expected in radians and within one turn, so a typed -90 comes back as 270
        // degrees.
        double number;
        const char* text;      // keyword or string answer; null: not checked
        const char* message;   // a line the transcript must hold; null: none
    } cases[] = {
        {"int", Call::Int, 0, nullptr, {"42"}, RTNORM, 42, nullptr, nullptr},
        {"int not real", Call::Int, 0, nullptr, {"4.5", "4"}, RTNORM, 4, nullptr, "Requires an integer value."},
        {"int range", Call::Int, 0, nullptr, {"40000", "-3"}, RTNORM, -3, nullptr,
         "Requires an integer between -32768 and 32767."},
        {"int keyword", Call::Int, 0, "Auto Manual", {"a"}, RTKWORD, 0, "Auto", nullptr},
        {"int keyword bad", Call::Int, 0, "Auto", {"q", "7"}, RTNORM, 7, nullptr,
         "Requires an integer value or option keyword."},
        {"int return", Call::Int, 0, nullptr, {""}, RTNONE, 0, nullptr, nullptr},
        {"int return refused", Call::Int, RSG_NONULL, nullptr, {"", "2"}, RTNORM, 2, nullptr,
         "Requires an integer value."},
        {"int zero", Call::Int, RSG_NOZERO, nullptr, {"0", "-1"}, RTNORM, -1, nullptr, "Value must be nonzero."},
        {"int negative", Call::Int, RSG_NONEG, nullptr, {"-1", "0"}, RTNORM, 0, nullptr, "Value must be positive."},
        {"int both", Call::Int, RSG_NOZERO | RSG_NONEG, nullptr, {"0", "1"}, RTNORM, 1, nullptr,
         "Value must be positive and nonzero."},
        {"int arbitrary", Call::Int, RSG_OTHER, "Auto", {"hello world"}, RTKWORD, 0, "hello world", nullptr},
        {"int cancel", Call::Int, 0, nullptr, {"^C", "5"}, RTCAN, 0, nullptr, "*Cancel*"},
        {"int break", Call::Int, 0, nullptr, {"#break"}, RTCAN, 0, nullptr, nullptr},
        {"int end", Call::Int, RSG_NONULL, nullptr, {}, RTCAN, 0, nullptr, "Int: *Cancel*"},
        {"int comment", Call::Int, 0, nullptr, {"; a comment", "8"}, RTNORM, 8, nullptr, nullptr},
        {"int lisp", Call::Int, 0, nullptr, {"(+ 40 2)"}, RTNORM, 42, nullptr, nullptr},
        {"int lisp error", Call::Int, 0, nullptr, {"(+ 1", "3"}, RTNORM, 3, nullptr,
         "; error: malformed list on input"},
        {"int lisp nil", Call::Int, 0, nullptr, {"(quote nil)"}, RTNONE, 0, nullptr, nullptr},
        {"real", Call::Real, 0, nullptr, {"2.5"}, RTNORM, 2.5, nullptr, nullptr},
        {"real bad", Call::Real, 0, nullptr, {"abc", "1"}, RTNORM, 1, nullptr, "Requires numeric value."},
        {"real negative", Call::Real, RSG_NONEG, nullptr, {"-0.5", "0.5"}, RTNORM, 0.5, nullptr,
         "Value must be positive."},
        {"dist typed", Call::Dist, 0, nullptr, {"12.5"}, RTNORM, 12.5, nullptr, nullptr},
        {"dist two points", Call::Dist, 0, nullptr, {"0,0", "3,4"}, RTNORM, 5, nullptr, "Second point: 3,4"},
        {"dist from base", Call::DistFrom, 0, nullptr, {"4,5"}, RTNORM, 5, nullptr, nullptr},
        {"dist 2d", Call::DistFrom, RSG_2D, nullptr, {"4,5,12"}, RTNORM, 5, nullptr, nullptr},
        {"dist zero", Call::DistFrom, RSG_NOZERO, nullptr, {"1,1", "0"}, RTCAN, 0, nullptr,
         "Value must be nonzero."},
        {"dist keyword", Call::Dist, 0, "Multiple", {"m"}, RTKWORD, 0, "Multiple", nullptr},
        {"dist bad", Call::Dist, 0, nullptr, {"far", "2"}, RTNORM, 2, nullptr,
         "Requires numeric distance or two points."},
        {"angle typed", Call::Angle, 0, nullptr, {"90"}, RTNORM, 90 * kDeg, nullptr, nullptr},
        {"angle negative", Call::Angle, 0, nullptr, {"-90"}, RTNORM, 270 * kDeg, nullptr, nullptr},
        {"angle points", Call::Angle, 0, nullptr, {"0,0", "0,5"}, RTNORM, 90 * kDeg, nullptr, nullptr},
        {"orient", Call::Orient, 0, nullptr, {"45"}, RTNORM, 45 * kDeg, nullptr, nullptr},
        {"kword", Call::Kword, 0, "Yes No", {"n"}, RTNORM, 0, "No", nullptr},
        {"kword bad", Call::Kword, 0, "Yes No", {"maybe", "y"}, RTNORM, 0, "Yes", "Invalid option keyword."},
        {"kword return", Call::Kword, 0, "Yes No", {""}, RTNONE, 0, "", nullptr},
        {"kword return refused", Call::Kword, RSG_NONULL, "Yes No", {"", "y"}, RTNORM, 0, "Yes",
         "Invalid option keyword."},
        {"kword lisp", Call::Kword, 0, "Yes No", {"(quote Yes)"}, RTNORM, 0, "Yes", nullptr},
        {"kword global", Call::Kword, 0, "Ja Nein _ Yes No", {"j"}, RTNORM, 0, "Yes", nullptr},
        {"kword without list", Call::Kword, 0, nullptr, {"y"}, RTERROR, 0, "", nullptr},
        {"kword arbitrary", Call::Kword, RSG_OTHER, nullptr, {"free text"}, RTNORM, 0, "free text", nullptr},
        {"string word", Call::String, 0, nullptr, {"  two words"}, RTNORM, 0, "two", nullptr},
        {"string blanks", Call::StringBlanks, 0, nullptr, {"two words "}, RTNORM, 0, "two words ", nullptr},
        {"string empty", Call::String, 0, nullptr, {""}, RTNORM, 0, "", nullptr},
        {"string literal paren", Call::StringBlanks, 0, nullptr, {"(+ 40 2)"}, RTNORM, 0, "(+ 40 2)", nullptr},
        {"string cancel", Call::String, 0, nullptr, {"^C"}, RTCAN, 0, "", nullptr},
        {"string initget ignored", Call::String, RSG_NONULL, "Yes", {""}, RTNORM, 0, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a new start the transcript could still hold a message from an earlier row, and
        // the search for c.message would pass on that.
        fresh();
        answers(c.lines);
        // Rows with neither flags nor keywords make no ads_initget call at all, so they also show
        // how a prompt behaves with no rules set.
        if (c.bits || c.keywords) ads_initget(c.bits, c.keywords);
        Outcome o = call(c.call);
        EXPECT_EQ(o.rc, c.rc);
        // The keyword and string calls give no number, and after a keyword, an empty answer or a
        // cancel there is none to compare, so the 0 in those rows is a filler.
        if (c.rc == RTNORM && c.call != Call::Kword && c.call != Call::String && c.call != Call::StringBlanks) {
            EXPECT_NEAR(o.number, c.number, 1e-9);
        }
        if (c.text) {
            EXPECT_EQ(o.text, c.text);
        }
        if (c.message) {
            EXPECT_NE(out().find(c.message), std::string::npos) << out();
        }
    }
}

TEST_F(SessionTest, InitgetAppliesToTheNextCallOnly) {
    answers({"0", "5"});
    ads_initget(RSG_NOZERO, nullptr);
    int v = -1;
    EXPECT_EQ(ads_getint("A: ", &v), RTNORM);  // the 0 is refused
    EXPECT_EQ(v, 5);
    // The same 0 that was refused a moment ago is now taken, because the first call used up the
    // flag.
    answers({"0"});
    EXPECT_EQ(ads_getint("B: ", &v), RTNORM);
    EXPECT_EQ(v, 0);
}

TEST_F(SessionTest, PointsRememberTheLastPoint) {
    // Each answer builds on the one before: 1,2 and then @3,4 gives 4,6, and @5<0 moves on to 9,6.
    // The LISP list is absolute and becomes the last point in its turn.
    answers({"1,2", "@3,4", "@5<0", "(list 1.5 2.5)"});
    ads_point p;
    ASSERT_EQ(ads_getpoint(nullptr, "P: ", p), RTNORM);
    ASSERT_EQ(ads_getpoint(nullptr, "P: ", p), RTNORM);
    EXPECT_EQ(p[0], 4);
    EXPECT_EQ(p[1], 6);
    ASSERT_EQ(ads_getpoint(nullptr, "P: ", p), RTNORM);
    EXPECT_NEAR(p[0], 9, 1e-12);
    ASSERT_EQ(ads_getpoint(nullptr, "P: ", p), RTNORM);
    EXPECT_EQ(p[0], 1.5);
    EXPECT_EQ(p[1], 2.5);
    ads_point last;
    // The last point is also readable as a system variable, which must follow the point given by
    // LISP.
    ASSERT_TRUE(var_point("LASTPOINT", last));
    EXPECT_EQ(last[0], 1.5);
}

TEST_F(SessionTest, PointAnswersThatAreNotPoints) {
    // A lone number and a word outside the list are both refused, which leaves 1,1 to answer the
    // call. The message mentions a keyword because a list is in force.
    answers({"5", "abc", "1,1"});
    ads_initget(0, "Close");
    ads_point p;
    EXPECT_EQ(ads_getpoint(nullptr, "P: ", p), RTNORM);
    EXPECT_NE(out().find("Point or option keyword required."), std::string::npos);
    ads_point none;
    // The result is RTERROR and not RTCAN although the script is used up, since a corner without
    // its base point is a faulty call and not a cancelled one.
    EXPECT_EQ(ads_getcorner(nullptr, "C: ", none), RTERROR);
}

TEST_F(SessionTest, AnglesFollowAngbaseAndAngdir) {
    // Base angle north, clockwise: a typed 0 points north, a typed 90 east.
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = std::numbers::pi / 2;
    session_hooks().setvar("ANGBASE", &rb);
    set_var_int("ANGDIR", 1);
    struct Case {
        bool orient;
        const char* typed;
        // ads_getorient gives the true direction: a typed 0 is north, 90, and a typed 90 clockwise
        // from there is 0. ads_getangle leaves the base angle out but keeps the direction of
        // turning, so 0 stays 0 and 90 clockwise becomes -90, which is 270.
        double expected_deg;
    } cases[] = {{false, "0", 0}, {true, "0", 90}, {false, "90", 270}, {true, "90", 0}};
    for (const auto& c : cases) {
        answers({c.typed});
        ads_real a = -1;
        int rc = c.orient ? ads_getorient(nullptr, "A: ", &a) : ads_getangle(nullptr, "A: ", &a);
        EXPECT_EQ(rc, RTNORM);
        EXPECT_NEAR(a, c.expected_deg * kDeg, 1e-9) << c.typed << (c.orient ? " orient" : " angle");
    }
}

TEST_F(SessionTest, LongAnswersAreCutAtTheHostsLimit) {
    std::string longtext(300, 'a');
    answers({longtext, longtext});
    // Exactly room for the 132 characters of the limit and the terminating zero, so an answer cut
    // any later would overrun it.
    char buf[133];
    EXPECT_EQ(ads_getstring(1, "T: ", buf), RTNORM);
    EXPECT_EQ(std::strlen(buf), 132u);
    // Arbitrary text has to be allowed here, or the long answer would be refused as a keyword
    // before it could be cut.
    ads_initget(RSG_OTHER, "Yes");
    EXPECT_EQ(ads_getkword("K: ", buf), RTNORM);
    EXPECT_EQ(std::strlen(buf), 132u);
}

TEST_F(SessionTest, TranscriptShowsPromptsWithTheirAnswers) {
    answers({"", "7"});
    ads_initget(RSG_NONULL, nullptr);
    int v;
    EXPECT_EQ(ads_getint("\nHow many? ", &v), RTNORM);
    // The newline at the head of the prompt does not show at the very start, but the repeated
    // prompt does begin a new line after the message. An answer is echoed behind its prompt, and
    // an empty one still ends the line.
    EXPECT_EQ(out(), "How many? \nRequires an integer value.\nHow many? 7\n");
}

TEST_F(SessionTest, FileDialogTakesATypedPath) {
    struct Case {
        std::vector<std::string> lines;
        // Stands in for an empty answer: with "d.txt" the call returns that name, and with null
        // there is nothing to fall back on, so it returns RTCAN.
        const char* deflt;
        // Added to a name typed without an extension, so "out" becomes "out.txt", while "out.csv"
        // keeps its own.
        const char* ext;
        // With 0 a path that does not exist is not accepted: the call asks again and the next line
        // cancels it.
        int flags;
        int rc;
        const char* path;
    } cases[] = {
        {{"out"}, nullptr, "txt", 1, RTNORM, "out.txt"},
        {{"out.csv"}, nullptr, "txt", 1 | 4, RTNORM, "out.csv"},
        {{""}, "d.txt", "txt", 1, RTNORM, "d.txt"},
        {{""}, nullptr, "txt", 1, RTCAN, nullptr},
        {{"^C"}, nullptr, "txt", 1, RTCAN, nullptr},
        {{}, nullptr, "txt", 1, RTCAN, nullptr},
        {{"/no/such/file.txt", "^C"}, nullptr, "txt", 0, RTCAN, nullptr},
        // Beside a default folder a path from a drive or a root stays as typed.
        {{"C:\\KEYS\\A.KEY"}, "C:\\DEFAULTS", "KEY", 1 | 16, RTNORM, "C:\\KEYS\\A.KEY"},
        {{"\\KEYS\\A.KEY"}, "C:\\DEFAULTS", "KEY", 1 | 16, RTNORM, "\\KEYS\\A.KEY"},
    };
    for (const auto& c : cases) {
        answers(c.lines);
        resbuf* rb = link::rb_new(RTSTR);
        int rc = ads_getfiled("Pick a file", c.deflt, c.ext, c.flags, rb);
        EXPECT_EQ(rc, c.rc) << (c.lines.empty() ? "(end)" : c.lines[0]);
        if (c.path) {
            EXPECT_EQ(rb->restype, RTSTR);
            EXPECT_STREQ(rb->resval.rstring, c.path);
        }
        // The buffer belongs to the test and is freed whatever the return code. The checks above
        // are EXPECT and not ASSERT, because leaving the loop early would skip this call.
        link::rb_free(rb);
    }
}

TEST_F(SessionTest, PicksAnswerPointsNamesOrANullResponse) {
    // Takes the place of the evaluator for this test. One expression yields an entity name, and
    // the rest get a result with its value left unset, which is how "(nil)" comes to count as an
    // empty answer.
    session_hooks().eval_lisp = [](const std::string& text) {
        LispEval r;
        if (text == "(handent \"2A\")") {
            r.value = link::rb_new(RTENAME);
            r.value->resval.rlname[0] = 0x2A;
        }
        return r;
    };
    struct Case {
        std::vector<std::string> lines;
        int rc;
        bool named;
        // An empty answer is marked by 52 in errno besides RTNONE; a point, a name or a cancel
        // leaves it at 0.
        int err;
    } cases[] = {
        {{"1,2"}, RTNORM, false, 0},
        {{"(handent \"2A\")"}, RTNORM, true, 0},
        {{""}, RTNONE, false, 52},
        {{"(nil)"}, RTNONE, false, 52},
        {{"junk", "3,3"}, RTNORM, false, 0},
        {{"^C"}, RTCAN, false, 0},
        {{}, RTCAN, false, 0},
    };
    for (const auto& c : cases) {
        // Cleared for each row, because the 52 from an empty answer would otherwise still be there
        // when the next pick is checked for 0.
        set_errno(0);
        answers(c.lines);
        input::Pick p = input::read_pick("\nSelect object: ");
        std::string what = c.lines.empty() ? "(end)" : c.lines[0];
        EXPECT_EQ(p.rc, c.rc) << what;
        EXPECT_EQ(p.named, c.named) << what;
        EXPECT_EQ(get_errno(), c.err) << what;
        if (c.named) {
            EXPECT_EQ(p.name[0], 0x2A);
        }
    }
    // Comes from the "junk" row, whose first line is turned down with this message before 3,3
    // answers the same call.
    EXPECT_NE(out().find("*Invalid selection*"), std::string::npos);
}
