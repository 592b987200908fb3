#include "host/session/tr_transcript.h"

#include <gtest/gtest.h>

using planx::host::Transcript;

TEST(TrTranscript, AnAnswerEndsItsLineOnce) {
    struct Case {
        std::vector<std::pair<char, std::string>> steps;  // p: print, a: answer
        const char* expected;
    } cases[] = {
        {{{'p', "\nCommand: "}, {'a', "LINE"}, {'p', "\nFrom point: "}}, "Command: LINE\nFrom point: "},
        {{{'p', "Command: "}, {'a', "X"}, {'p', "same line?"}}, "Command: X\nsame line?"},
        {{{'p', "A"}, {'p', "\n\nB"}}, "A\n\nB"},
        {{{'p', "\n\nStart"}}, "\nStart"},
        {{{'p', "Q: "}, {'a', ""}, {'p', "\nnext"}}, "Q: \nnext"},
    };
    for (const auto& c : cases) {
        Transcript t;
        for (const auto& [kind, text] : c.steps) kind == 'p' ? t.print(text) : t.answer(text);
        EXPECT_EQ(t.text(), c.expected);
    }
}

TEST(TrTranscript, WithoutEchoTheAnswerIsNotRepeated) {
    Transcript t;
    t.set_echo(false);
    t.print("\nCommand: ");
    t.answer("LINE");
    t.print("\nFrom point: ");
    EXPECT_EQ(t.text(), "Command: From point: ");
}

TEST(TrTranscript, FinishEndsAnOpenLine) {
    Transcript t;
    t.print("text");
    t.finish();
    t.finish();
    EXPECT_EQ(t.text(), "text\n");
}
