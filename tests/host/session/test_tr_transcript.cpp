/*
 * Feeds prompts and answers to a Transcript and compares the complete text it keeps. An answer
 * ends its line, and one leading newline of the next piece is absorbed when the text already
 * stands at a line start. The last test sends the same pieces to a temporary stream, with and
 * without an encoder.
 */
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
    // "\n\nStart" loses one newline because an empty transcript is at a line start; "\n\nB" after
    // "A" keeps both, as the first one ends the line of A.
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
    // The unechoed answer adds no line end either, yet the next prompt still loses its leading
    // newline.
    EXPECT_EQ(t.text(), "Command: From point: ");
}

TEST(TrTranscript, FinishEndsAnOpenLine) {
    Transcript t;
    t.print("text");
    t.finish();
    // The line is already closed, so a second call adds nothing.
    t.finish();
    EXPECT_EQ(t.text(), "text\n");
}

// Pieces printed from C strings and from strings reach the stream as they stand (through the
// encoder when there is one), the same bytes the transcript keeps.
TEST(TrTranscript, TheStreamGetsWhatTheTranscriptKeeps) {
    for (const bool encoded : {false, true}) {
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        Transcript t;
        if (encoded) t.set_output(out, [](const std::string& s) { return "<" + s + ">"; });
        else t.set_output(out);
        const char* piece = "\rProcessing entities: 12     ";
        t.print("\nCommand: ");
        t.answer("REPORTS");
        t.print(piece);
        // The embedded null must survive, so the length of the string counts and not a terminator.
        t.print(std::string("\nDone.") + '\0' + "x");
        t.print("");
        std::fflush(out);
        std::rewind(out);
        std::string streamed;
        for (int c; (c = std::fgetc(out)) != EOF;) streamed += static_cast<char>(c);
        std::fclose(out);
        const std::string kept = std::string("Command: REPORTS\n") + piece + "\nDone." + '\0' + "x";
        EXPECT_EQ(t.text(), kept);
        // The encoder wraps each piece separately: the answer and its line end are two calls, the
        // absorbed newline is gone beforehand, and the empty piece yields no "<>".
        EXPECT_EQ(streamed, encoded ? std::string("<Command: ><REPORTS><\n><") + piece + "><\nDone." + '\0' + "x>"
                                    : kept);
    }
}
