// The prompts through scripted answers: defaults, keywords, help, ranges, RETURN, cancel and the
// end of the input, and the pager.
#include "core/owned.h"
#include "ctx_fixture.h"

#include <gmock/gmock.h>

using planx::settings;

using namespace ctx_test;
using ::testing::HasSubstr;

namespace {

using Prompt = CtxTest;

// Counts matches that do not overlap: the search resumes behind the last hit, so "aaaa" holds "aa"
// twice, not three times. The text looked for must not be empty, because the position would then
// never advance and the loop would not end.
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// A default may be shortened from its end: "Y" gives "Yes" and "E" gives "Entity", with extra
// blanks in the keyword list ignored. It may not run past the keyword, so "Yess" fails although it
// begins with "Yes".
TEST_F(Prompt, DefaultKeywordExpands) {
    struct Case {
        const char* keywords;
        const char* def;
        int ok;
        const char* answer;
    } cases[] = {
        {"Xref Entity", "Entity", 1, "Entity"},
        {"Yes No", "Y", 1, "Yes"},
        {"  Block   Entity ", "E", 1, "Entity"},
        {"Yes No", "y", 0, ""},  // case-sensitive
        {"Yes No", "Yess", 0, ""},
    };
    for (const auto& c : cases) {
        // The refusal below is compared with the whole output, so text left by an earlier row
        // would break the second failing row.
        clear_out();
        std::string answer;
        EXPECT_EQ(kword_default_expand(c.keywords, c.def, answer), c.ok) << c.keywords << " / " << c.def;
        if (c.ok) {
            EXPECT_EQ(answer, c.answer);
        } else {
            EXPECT_EQ(out(), "\nU_ERROR-P: No keyword match found!");
        }
    }
}

// One call uses up as many script lines as it needs: "Maybe" is refused and "E" is then read by
// the same call. An empty script stands for the end of the input and ends the prompt with 0, as a
// cancel does.
TEST_F(Prompt, KeywordPromptWithDefault) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int ok;
        const char* answer;
    } cases[] = {
        {"RETURN takes the default", {""}, 1, "Entity"},
        {"an abbreviation gives the full keyword", {"x"}, 1, "Xref"},
        {"a word that is no keyword is asked again", {"Maybe", "E"}, 1, "Entity"},
        {"cancel", {"^C"}, 0, ""},
        {"end of input", {}, 0, ""},
    };
    for (const auto& c : cases) {
        answers(c.lines);
        // The preset shows that an accepted answer replaces the old text. What the string holds
        // after a 0 is not checked here, so callers should not build on it.
        std::string answer = "junk";
        EXPECT_EQ(prompt_kword_default(0, "Xref Entity", "\nUse which? Xref/", "Entity", answer, nullptr), c.ok)
            << c.what;
        if (c.ok) {
            EXPECT_EQ(answer, c.answer) << c.what;
        }
    }
}

TEST_F(Prompt, HelpAnswerOpensHelpAndAsksAgain) {
    answers({"??", "No"});
    std::string answer;
    ASSERT_EQ(prompt_kword_default(0, "Yes No", "\nGo on? ", "Y", answer, "WALLS,Adding"), 1);
    EXPECT_EQ(answer, "No");
    ASSERT_EQ(host::screen().help_calls.size(), 1u);
    // The host records the topic without the comma of "WALLS,Adding", so a comparison with the
    // argument as passed would fail.
    EXPECT_EQ(host::screen().help_calls[0].topic, "WALLSAdding");
    // The prompt adds "<Y>: " to the caller's text, and it appears once before the help and once
    // after it. The count has to be taken before the next call, which prints the same text again.
    EXPECT_EQ(count(out(), "\nGo on? <Y>: "), 2u);
    // Without a topic "??" is no keyword: the host refuses it and asks again.
    host::screen().help_calls.clear();
    answers({"??", "Y"});
    ASSERT_EQ(prompt_kword_default(0, "Yes No", "\nGo on? ", "Y", answer, nullptr), 1);
    EXPECT_EQ(answer, "Yes");
    EXPECT_TRUE(host::screen().help_calls.empty());
}

TEST_F(Prompt, KeywordListSentToTheHost) {
    settings().spy = 1;
    struct Case {
        const char* keywords;
        const char* topic;
        const char* list;
        const char* trace;
    } cases[] = {
        {"Yes No", "T,t", "Yes No ??", "\nSPY: Keywords: \"Yes No ??\""},
        {"Yes No", nullptr, "Yes No", "\nSPY: Keywords: \"Yes No\""},
        {nullptr, nullptr, "", "\nSPY: No Keywords for this prompt."},
    };
    for (const auto& c : cases) {
        clear_out();
        std::string list;
        prompt_kwords_build(c.keywords, list, c.topic);
        EXPECT_EQ(list, c.list);
        EXPECT_EQ(out(), c.trace);
    }
}

// RETURN is a successful result here: the call gives 1, an empty answer and the flag set to 1. A
// caller has to look at the flag before it uses the answer.
TEST_F(Prompt, KeywordPromptWithoutDefault) {
    answers({"", "No"});
    std::string answer = "x";
    int none = 0;
    ASSERT_EQ(prompt_kword(0, "Yes No", "\nSure? ", answer, &none, nullptr), 1);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(answer, "");
    // The flag is still 1 from the first call, so the 0 expected afterwards proves that a real
    // answer resets it.
    ASSERT_EQ(prompt_kword(0, "Yes No", "\nSure? ", answer, &none, nullptr), 1);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(answer, "No");
}

TEST_F(Prompt, StringPrompts) {
    answers({"", "??", "hello world"});
    std::string answer;
    ASSERT_EQ(prompt_string(1, "\nName: ", answer, 0, "T,x"), 1);
    EXPECT_EQ(answer, "hello world");
    EXPECT_EQ(count(out(), "\nNull string text not allowed for this prompt."), 1u);
    EXPECT_EQ(host::screen().help_calls.size(), 1u);
    EXPECT_EQ(count(out(), "\nName: "), 3u);

    answers({""});
    // The same empty line passes when the first argument is 0: the result is 1 and the old "hello
    // world" is replaced by an empty string.
    ASSERT_EQ(prompt_string(0, "\nName: ", answer, 1, nullptr), 1);
    EXPECT_EQ(answer, "");

    clear_out();
    answers({""});
    ASSERT_EQ(prompt_string_default(0, "\nName ", answer, "door", nullptr), 1);
    EXPECT_EQ(answer, "door");
    // The default is put between the caller's text and the colon, and the last line break is the
    // echo of the empty answer.
    EXPECT_EQ(out(), "\nName <door>: \n");

    answers({"^C"});
    // A cancelled string prompt empties the caller's string, so the old text must not be gone
    // afterwards by chance. The distance prompt differs: its value survives a cancel.
    answer = "left";
    EXPECT_EQ(prompt_string_default(0, "\nName ", answer, "door", nullptr), 0);
    EXPECT_EQ(answer, "");
    answers({});
    EXPECT_EQ(prompt_string(0, "\nName: ", answer, 1, nullptr), 0);
}

TEST_F(Prompt, DistanceWithDefault) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string* kw;
        int ok;
        double value;
        const char* keyword;
    };
    // Rows hold the address of this one buffer, so it is declared before them and refilled for
    // each row. The row with a null pointer covers a keyword answer that has nowhere to go.
    std::string kw;
    const Case cases[] = {
        {"RETURN gives the default", {""}, &kw, 1, 2.5, ""},
        {"a typed distance", {"3.75"}, &kw, 1, 3.75, ""},
        {"a keyword", {"W"}, &kw, 1, -1, "Width"},
        {"a keyword without its buffer", {"W"}, nullptr, 0, -1, ""},
        {"cancel keeps the value", {"^C"}, &kw, 0, -1, ""},
        {"help, then a distance", {"??", "4"}, &kw, 1, 4, ""},
    };
    for (const auto& c : cases) {
        clear_out();
        answers(c.lines);
        // Rows that end in a number or a cancel expect an empty keyword, so the call has to clear
        // the old text itself.
        kw = "stale";
        double v = -1;
        // The result is 1 for a number and for a keyword alike, and a keyword leaves the value at
        // -1. A caller must therefore test the keyword first. The pair 2, 2 shows the default 2.5
        // as "2.50".
        EXPECT_EQ(prompt_dist_default(0, "Width", nullptr, "\nLength ", 2.5, 2, 2, &v, c.kw, "A,b"), c.ok) << c.what;
        EXPECT_DOUBLE_EQ(v, c.value) << c.what;
        if (c.kw) {
            EXPECT_EQ(kw, c.keyword) << c.what;
        }
        EXPECT_THAT(out(), HasSubstr("\nLength <2.50>: ")) << c.what;
        if (!c.kw) {
            EXPECT_THAT(out(), HasSubstr("\nU_ERROR: RTKWORD returned but kword passed as NULL!"));
        }
    }
}

TEST_F(Prompt, IntegerAndPointPrompts) {
    // Two calls share this script: the first reads the empty line and gives the default 7, the
    // second reads 12.
    answers({"", "12"});
    int v = 0;
    ASSERT_EQ(prompt_int_default(0, nullptr, "\nCount ", 7, &v, nullptr, nullptr), 1);
    EXPECT_EQ(v, 7);
    ASSERT_EQ(prompt_int_default(0, nullptr, "\nCount ", 7, &v, nullptr, nullptr), 1);
    EXPECT_EQ(v, 12);
    EXPECT_THAT(out(), HasSubstr("\nCount <7>: "));

    answers({"", "3,4"});
    // RETURN at a point prompt without a default gives 1 and leaves these coordinates alone. Only
    // the flag tells the caller that no point was entered.
    ads_point p = {1, 2, 0};
    int none = 0;
    ASSERT_EQ(prompt_point(0, nullptr, nullptr, "\nPoint: ", p, nullptr, &none, nullptr), 1);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(p[X], 1);
    EXPECT_EQ(p[Y], 2);
    ASSERT_EQ(prompt_point(0, nullptr, nullptr, "\nPoint: ", p, nullptr, &none, nullptr), 1);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(p[X], 3);
    EXPECT_EQ(p[Y], 4);
    // Without a flag for RETURN the caller's point stays too.
    answers({""});
    ASSERT_EQ(prompt_point(0, nullptr, nullptr, "\nPoint: ", p, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(p[X], 3);
    EXPECT_EQ(p[Y], 4);

    answers({""});
    double d = 9;
    ASSERT_EQ(prompt_dist(0, nullptr, nullptr, "\nDist: ", &d, nullptr, &none, nullptr), 1);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(d, 9);
}

// Angles go in and come out in radians but are shown and typed in degrees: 0.5235987755982988 is
// printed as 30, and a typed 90 comes back as half of pi. The default is handed back unchanged,
// while the typed value is compared with a tolerance.
TEST_F(Prompt, AngleWithDefault) {
    answers({"", "90"});
    double a = 0;
    ASSERT_EQ(prompt_angle_default(0, nullptr, nullptr, "\nAngle ", 0.5235987755982988, 0, 0, &a, nullptr, nullptr), 1);
    EXPECT_DOUBLE_EQ(a, 0.5235987755982988);
    EXPECT_THAT(out(), HasSubstr("\nAngle <30>: "));
    ASSERT_EQ(prompt_angle_default(0, nullptr, nullptr, "\nAngle ", 0.5, 0, 0, &a, nullptr, nullptr), 1);
    EXPECT_NEAR(a, 1.5707963267948966, 1e-12);
}

TEST_F(Prompt, DistanceRange) {
    // Minimum 6, no maximum: 3 is refused with 6 as the new default, 6 passes.
    answers({"3", "6"});
    double v = 8;
    // The variable is both the default and the destination. A bound of 0 means no bound, so with 6
    // and 0 only the minimum is tested: 3 is refused, the default changes from 8.0 to 6.0, and 6
    // passes because the bound itself is allowed.
    ASSERT_EQ(prompt_dist_range(0, nullptr, nullptr, "\nWidth ", v, 6, 0, 2, 1, &v, nullptr, nullptr), 1);
    EXPECT_EQ(v, 6);
    EXPECT_EQ(out(), "\nWidth <8.0>: 3\nMinimum distance is 6.0.\nWidth <6.0>: 6\n");
    // Any large answer passes without a maximum; RETURN after a refusal takes the bound.
    answers({"1000"});
    ASSERT_EQ(prompt_dist_range(0, nullptr, nullptr, "\nWidth ", v, 6, 0, 2, 1, &v, nullptr, nullptr), 1);
    EXPECT_EQ(v, 1000);
    clear_out();
    answers({"20", ""});
    // The start value 5 is within the range, yet RETURN gives 10: the refusal of 20 has already
    // replaced the default by the maximum.
    v = 5;
    ASSERT_EQ(prompt_dist_range(0, nullptr, nullptr, "\nWidth ", v, 0, 10, 2, 1, &v, nullptr, nullptr), 1);
    EXPECT_EQ(v, 10);
    EXPECT_THAT(out(), HasSubstr("\nMaximum distance is 10.0.\nWidth <10.0>: "));
    answers({"^C"});
    EXPECT_EQ(prompt_dist_range(0, nullptr, nullptr, "\nWidth ", v, 0, 10, 2, 1, &v, nullptr, nullptr), 0);
    EXPECT_EQ(v, 10);
}

// A maximum below the minimum admits no answer: refused with a message, nothing asked.
TEST_F(Prompt, RangeWithItsMaximumBelowItsMinimumIsRefused) {
    // Angle bounds are radians and the message rounds them to whole degrees: 1.0 is about 57.3 and
    // shown as 57, 0.5 is about 28.6 and shown as 29.
    struct Case {
        bool angle;
        double minimum, maximum;
        const char* said;
    } cases[] = {{false, 36, 28, "\nNo distance fits: the minimum 36.0 is above the maximum 28.0."},
                 {true, 1.0, 0.5, "\nNo angle fits: the minimum 57 is above the maximum 29."}};
    for (const Case& c : cases) {
        clear_out();
        // An answer that would be taken if the prompt were shown. The exact comparison of the
        // output then proves that neither prompt nor echo was printed.
        answers({"30"});
        double v = 30;
        const int rc = c.angle ? prompt_angle_range(0, nullptr, nullptr, "\nA ", v, c.minimum, c.maximum, 0, 0, &v,
                                                    nullptr, nullptr)
                               : prompt_dist_range(0, nullptr, nullptr, "\nW ", v, c.minimum, c.maximum, 2, 1, &v,
                                                   nullptr, nullptr);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(out(), c.said);
        EXPECT_EQ(v, 30);
    }
}

TEST_F(Prompt, AngleRange) {
    // 100 degrees is about 1.75 radians and above the maximum of 1.0, so it is refused; 45 degrees
    // is about 0.785 and passes.
    answers({"100", "45"});
    double v = 0.1;
    ASSERT_EQ(prompt_angle_range(0, nullptr, nullptr, "\nSlope ", v, 0, 1.0, 0, 0, &v, nullptr, nullptr), 1);
    EXPECT_NEAR(v, 0.7853981633974483, 1e-12);
    EXPECT_THAT(out(), HasSubstr("\nMaximum angle is 57."));
}

TEST_F(Prompt, NothingIsAskedWhileADialogIsActive) {
    // A marker value: it must still be there after the refused calls, so the check for an active
    // dialog may not touch the host's error number.
    host::set_errno(7);
    dialog_up();
    answers({"1"});
    std::string s;
    double v = 0;
    int i = 0;
    ads_point p = {0, 0, 0};
    EXPECT_EQ(prompt_kword_default(0, "Yes No", "?", "Y", s, nullptr), 0);
    EXPECT_EQ(prompt_kword(0, "Yes No", "?", s, nullptr, nullptr), 0);
    EXPECT_EQ(prompt_string(0, "?", s, 1, nullptr), 0);
    EXPECT_EQ(prompt_string_default(0, "?", s, "a", nullptr), 0);
    EXPECT_EQ(prompt_dist_default(0, nullptr, nullptr, "?", 1, -1, -1, &v, nullptr, nullptr), 0);
    EXPECT_EQ(prompt_dist(0, nullptr, nullptr, "?", &v, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(prompt_int_default(0, nullptr, "?", 1, &i, nullptr, nullptr), 0);
    EXPECT_EQ(prompt_int(0, nullptr, "?", &i, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(prompt_point(0, nullptr, nullptr, "?", p, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(prompt_corner(1, nullptr, p, "?", p, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(prompt_angle_default(0, nullptr, nullptr, "?", 1, -1, -1, &v, nullptr, nullptr), 0);
    EXPECT_EQ(prompt_angle(0, nullptr, nullptr, "?", &v, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(host::get_errno(), 7);
    // The single queued answer is still unread, which shows that the calls returned before they
    // reached the input.
    EXPECT_FALSE(host::input::source().exhausted());
}

TEST_F(Prompt, PagerStopsEveryScreenful) {
    rb_ptr chain;
    for (int i = 0; i < 50; ++i) {
        resbuf* rb = ads_newrb(RTSHORT);
        rb->resval.rint = static_cast<short>(i);
        rb_link(slot_of(chain), rb, 0);
    }
    ASSERT_EQ(settings().tssize, 22);
    answers({"#key a", "#key b"});
    EXPECT_EQ(rb_print(chain.get()), 1);
    EXPECT_EQ(count(out(), " -- more --"), 2u);
    // The pause text is 11 characters long. It is wiped by stepping back over it, writing blanks
    // and stepping back again, so the next line starts in the first column.
    EXPECT_EQ(count(out(), std::string(11, '\b') + std::string(11, ' ') + std::string(11, '\b')), 2u);
    EXPECT_THAT(out(), HasSubstr("(5003 . 49)"));
    // Other input is ignored while waiting; a cancel ends the listing after line 22.
    clear_out();
    answers({"#pick 1,1", "^C"});
    EXPECT_EQ(rb_print(chain.get()), 1);
    EXPECT_EQ(count(out(), " -- more --"), 1u);
    EXPECT_THAT(out(), HasSubstr("(5003 . 21)"));
    EXPECT_THAT(out(), ::testing::Not(HasSubstr("(5003 . 22)")));
    // No paging with tssize 0.
    settings().tssize = 0;
    clear_out();
    EXPECT_EQ(rb_print(chain.get()), 1);
    EXPECT_EQ(count(out(), " -- more --"), 0u);
}

TEST_F(Prompt, PauseWaitsForReturn) {
    answers({""});
    EXPECT_EQ(pause_msg("check the wall"), 1);
    EXPECT_THAT(out(), HasSubstr("\nPAUSE:  check the wall"));
    answers({"^C"});
    EXPECT_EQ(pause_msg("x"), 0);
}

}  // namespace

namespace {

using Files = CtxTest;

TEST_F(Files, FileDialogHandsBackThePath) {
    answers({"house.dxf"});
    std::string path;
    ASSERT_EQ(file_dialog("Save drawing", "", "dxf", path, 1, 0, 0), 1);
    EXPECT_THAT(path, HasSubstr("house"));
    answers({"^C"});
    // The preset shows that a cancelled file dialog leaves the caller's path as it was.
    path = "kept";
    EXPECT_EQ(file_dialog("Save drawing", "", "dxf", path, 1, 0, 0), 0);
    EXPECT_EQ(path, "kept");
}

// The last argument decides only about the alert; the result is 0 both times. The alerts add up,
// so the single entry at the end also confirms that the quiet call showed nothing.
TEST_F(Files, MissingSupportFileIsShownOnlyWhenAsked) {
    std::string path;
    EXPECT_EQ(find_acad_file("no-such-file.lin", path, 0), 0);
    EXPECT_TRUE(host::transcript().alerts().empty());
    EXPECT_EQ(find_acad_file("no-such-file.lin", path, 1), 0);
    EXPECT_THAT(host::transcript().alerts(),
                ::testing::ElementsAre("Could not find the file \"no-such-file.lin\" in the directories\n"
                                       "specified by the \"ACAD\" environment variable."));
}

TEST_F(Files, CornerNeedsItsBasePoint) {
    ads_point base = {0, 0, 0}, corner = {9, 9, 9};
    answers({"3,4"});
    // Neither result the flag can take, so the 0 below must have been written by the call.
    int none = -1;
    ASSERT_EQ(prompt_corner(1, nullptr, base, "\nOther corner: ", corner, nullptr, &none, nullptr), 1);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(corner[X], 3);
    EXPECT_EQ(corner[Y], 4);
    EXPECT_EQ(prompt_corner(1, nullptr, nullptr, "\nOther corner: ", corner, nullptr, &none, nullptr), 0);
}

}  // namespace
