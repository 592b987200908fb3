// A file read in pieces gives the tags a text given whole gives, wherever the pieces end.
#include "host/dxf/dxf_lexer.h"
#include "platform/fs/fs_codepage.h"
#include "support/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sstream>
#include <unistd.h>
#include <vector>

using namespace planx;

namespace {

// Everything a walk over a text meets: its tags, faults and the error that ends it.
std::string walk(dxf::Lexer& lx, bool utf8) {
    // Set before the first peek, so the first tag of the walk already passes through the decoding.
    if (utf8) lx.decode_utf8(fs::CodePage::named("ANSI_1252"));
    std::ostringstream out;
    try {
        std::size_t n = 0;
        for (dxf::Tag t; lx.peek(t);) {
            // Now and then, look ahead and come back, as the reader does with an entity it
            // reads again; a piece looked into is not released before coming back.
            if (t.code == 0 && ++n % 3 == 0) {
                // Only tags of code 0 are counted, as && skips ++n for the rest; the third, sixth
                // and ninth of them are looked ahead from.
                dxf::Lexer::Mark m = lx.mark();
                std::string ahead;
                // Each value is copied into a string before the lexer moves on, and a text with
                // fewer than 4 tags left just ends the loop early.
                for (int k = 0; k < 4 && lx.peek(t); ++k) ahead += std::string(lx.next().value) + "|";
                lx.reset(m);
                std::string again;
                for (int k = 0; k < 4 && lx.peek(t); ++k) again += std::string(lx.next().value) + "|";
                EXPECT_EQ(again, ahead);
                lx.reset(m);
                // The look-ahead has overwritten t and gone back, so this peek makes next() follow
                // a peek as in the other turns.
                lx.peek(t);
            }
            t = lx.next();
            out << t.line << ":" << t.code << "=" << t.value << "\n";
            // Taken after each tag, so the place of a fault among the tags is compared along with
            // its line and wording.
            if (auto f = lx.take_fault()) out << "fault " << f->line << " " << f->what() << "\n";
            // Release comes last in the turn, after t.value has been written out and any mark has
            // been returned to.
            lx.release();
        }
        // A fault met by the peek that ends the loop has no tag after it, so it is collected here.
        if (auto f = lx.take_fault()) out << "fault " << f->line << " " << f->what() << "\n";
    } catch (const dxf::ParseError& e) {
        // The error becomes a line of the result, so the tags before it still count in the
        // comparison.
        out << "error " << e.line << " " << e.what() << "\n";
    }
    return out.str();
}

std::string whole(const std::string& text, bool recover, bool utf8) {
    dxf::Lexer lx(text, recover);
    return walk(lx, utf8);
}

std::string in_pieces(const std::filesystem::path& file, bool recover, bool utf8, std::size_t piece) {
    int fd = ::open(file.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    std::string tags;
    {
        // The inner scope destroys the lexer before its descriptor is closed.
        dxf::Lexer lx(fd, recover, piece);
        tags = walk(lx, utf8);
    }
    ::close(fd);
    return tags;
}

std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TEST(DxfLexer, PiecesOfAFileGiveTheTagsOfTheWholeText) {
    const std::string line = "  0\nLINE\n  8\n0\n 10\n1.0\n 20\n2.0\n 11\n3.0\n 21\n4.0\n";
    const std::string sample = test::read_file(std::string(PLANX_TEST_DATA) + "/sample_r2018.dxf");
    ASSERT_FALSE(sample.empty());
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"a sample drawing", sample},
        {"line ends of two characters", crlf(line + line)},
        {"a byte order mark", "\xEF\xBB\xBF" + line},
        {"comments", "999\na comment\n" + line + "999\nanother\n"},
        {"a line longer than any piece", line + "  1\n" + std::string(300, 'x') + "\n" + line},
        {"UTF-8 text", line + "  1\nGr\xC3\xBC\xC3\x9F \xCE\xA9\n" + line},
        // (a letter above 0x7F last in a short line, and past the first sixteen bytes of a long one)
        {"UTF-8 text at the ends of lines",
         line + "  1\nGr\xC3\xBC\n  1\nfifteen letters \xC3\xBC\n  1\n" + std::string(40, 'x') + "\xC3\xA9\n" + line},
        {"no line end at the end", line + "  0\nEOF"},
        {"a blank last line", line + "\n"},
        {"an odd line count", line + "  8\n"},
        {"bad group codes", line + "abc\ndef\n  0\nLINE\nx\n  0\nCIRCLE\n" + line},
        {"blanks around codes", " 10 \n1.0\n\t20\n2.0\n  0\nLINE  \n"},
        {"an empty text", ""},
    };
    test::TempDir dir("dxf-lexer");
    for (const auto& c : cases) {
        auto file = dir / "text.dxf";
        test::write_file(file, c.text);
        for (bool recover : {false, true})
            for (bool utf8 : {false, true}) {
                std::string expected = whole(c.text, recover, utf8);
                for (std::size_t piece : {1, 2, 3, 5, 8, 13, 64, 1000, 1 << 20})
                    EXPECT_EQ(in_pieces(file, recover, utf8, piece), expected)
                        << c.what << (recover ? ", recovering" : "") << (utf8 ? ", UTF-8" : "") << ", pieces of "
                        << piece;
            }
    }
}

TEST(DxfLexer, CodeLinesOfEveryWidthAndForm) {
    // A code line, then a value line "v": the code read, or -1 where the line is no group code.
    struct Case {
        const char* code;
        int expected;
    } cases[] = {
        {"0", 0},       {" 0", 0},      {"  0", 0},     {"   0", 0},    {"00", 0},      {"000", 0},
        {"5", 5},       {"  5", 5},     {" 10", 10},    {"10", 10},     {"010", 10},    {"62", 62},
        {"100", 100},   {"330", 330},   {"999", -2},    {"1000", 1000}, {"1001", 1001}, {"1040", 1040},
        {"1071", 1071}, {"1070", 1070}, {"1009", 1009}, {"1072", -1},   {"1080", -1},   {"1100", -1},
        {"2000", -1},   {"0999", -2},  {"10000", -1},  {" 1 ", 1},     {"1 0", -1},    {" 1 0", -1},
        {"-1", -1},     {"+5", -1},     {"x", -1},      {"1x", -1},     {" x0", -1},    {"0x", -1},
        {"\t8", 8},    {"8\t", 8},     {"  0\r", 0},   {"1001\r", 1001}, {" 10\r\r", 10}, {"1\r0", -1},
        {"0 5", -1},    {" 05", 5},     {"00 ", 0},     {"9 9", -1},    {"  9", 9},     {"909", 909},
    };
    for (const auto& c : cases)
        for (const char* end : {"\n", "\r\n"}) {
            // Each code line is read twice: between other tags and as the text's last tag.
            const std::string text = std::string("  8\nA\n") + c.code + end + "v" + end + "  0\nEOF\n";
            for (bool recover : {false, true}) {
                dxf::Lexer lx(text, recover);
                std::vector<int> codes;
                try {
                    for (dxf::Tag t; lx.next_in_record(t) || lx.peek(t);) {
                        if (t.code == 0) t = lx.next();
                        codes.push_back(t.code);
                        lx.take_fault();
                    }
                } catch (const dxf::ParseError&) {
                    codes.push_back(-1);
                }
                std::vector<int> want = {8};
                if (c.expected >= 0) want.push_back(c.expected);
                if (c.expected == -1 && !recover) want.push_back(-1);
                if (c.expected != -1 || recover) want.push_back(0);  // (999 is a comment, skipped)
                EXPECT_EQ(codes, want) << "code line \"" << c.code << "\"" << (recover ? ", recovering" : "");
            }
        }
}

TEST(DxfLexer, TakingTagsOfARecordLeavesTheNextRecordAhead) {
    const std::string text = "  0\nLINE\n  5\n1F\n 10\n1.0\n 20\n2.0\n 30\n3.0\n  0\nPOINT\n 10\n4.0\n 20\n5.0\n  0\nEOF\n";
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, dxf::Lexer::kPiece}) {
        test::TempDir dir("dxf-lexer-take");
        auto file = dir / "text.dxf";
        test::write_file(file, text);
        int fd = ::open(file.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        {
            dxf::Lexer lx(fd, false, piece);
            std::ostringstream walked;
            for (dxf::Tag head; lx.peek(head);) {
                head = lx.next();
                walked << head.line << ":" << head.value << "|";
                for (dxf::Tag t; lx.next_in_record(t);) {
                    walked << t.line << ":" << t.code << "=" << t.value;
                    // A point's y and z are taken when they follow, and left ahead else.
                    dxf::Tag y;
                    if (t.code == 10 && lx.next_of_code(20, y)) walked << "," << y.value;
                    if (t.code == 10 && lx.next_of_code(30, y)) walked << "," << y.value;
                    if (t.code == 10 && lx.next_of_code(30, y)) walked << "twice";
                    walked << "|";
                }
                dxf::Lexer::Mark m = lx.mark();
                dxf::Tag ahead;
                if (lx.peek(ahead)) walked << "ahead " << ahead.value << "|";
                lx.reset(m);
            }
            EXPECT_EQ(walked.str(), "1:LINE|3:5=1F|5:10=1.0,2.0,3.0|ahead POINT|11:POINT|13:10=4.0,5.0|ahead EOF|"
                                    "17:EOF|")
                << "pieces of " << piece;
        }
        ::close(fd);
    }
}

// A well-formed text split line by line, as plainly as can be: each pair of lines a tag (the
// code's blanks and the line ends dropped, a record's kind without blanks after it), comments
// left out; "line:code=value|" for each.
std::string split_by_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        while (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    std::ostringstream out;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        int code = std::stoi(lines[i]);
        std::string value = lines[i + 1];
        if (code == 999) continue;
        if (code == 0)
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
        out << i + 1 << ":" << code << "=" << value << "|";
    }
    return out.str();
}

// The lexer's walk of the same text: each record's first tag taken, then the rest through
// next_in_record; now and then a mark, a look ahead and a reset to it on the way.
std::string walk_records(dxf::Lexer& lx) {
    std::ostringstream out;
    std::size_t n = 0;
    auto put = [&](const dxf::Tag& t) { out << t.line << ":" << t.code << "=" << t.value << "|"; };
    for (dxf::Tag t; lx.peek(t);) {
        put(lx.next());
        while (lx.peek(t) && t.code != 0) {
            if (++n % 7 == 0) {
                dxf::Lexer::Mark m = lx.mark();
                for (int k = 0; k < 90 && lx.peek(t); ++k) lx.next();
                lx.reset(m);
            }
            EXPECT_TRUE(lx.next_in_record(t));
            put(t);
        }
        EXPECT_FALSE(lx.next_in_record(t)) << "a record's first tag is left ahead";
    }
    return out.str();
}

TEST(DxfLexer, WellFormedTextsGiveTheTagsOfTheirLines) {
    // Many records of tags in every common form, more than the lexer scans at a time, with forms
    // it takes on its slower path among them.
    std::string records;
    for (int i = 0; i < 150; ++i) {
        records += "  0\nLINE\n  5\n" + std::to_string(100 + i) + "\n  8\nWALLS\n 10\n" + std::to_string(i) + ".5\n";
        records += "1001\nPLANX\n1000\nx" + std::to_string(i) + "\n1040\n0.25\n1071\n7\n";
        if (i % 10 == 3) records += "999\na comment\n";
        if (i % 10 == 5) records += "   62\n3\n";  // wider than three places
        if (i % 10 == 7) records += "6\nDASHED\n";  // narrower
        if (i % 10 == 9) records += "  0\nPOINT \n330\n1F\n";  // a kind with a blank after it
    }
    std::string mixed;  // line ends of both kinds, by turns
    bool cr = false;
    for (char c : records) {
        if (c == '\n' && (cr = !cr)) mixed += '\r';
        mixed += c;
    }
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"line feeds", records},
        {"carriage returns and line feeds", crlf(records)},
        {"both line ends", mixed},
        {"no line end after the last line", records + "  0\nEOF"},
    };
    test::TempDir dir("dxf-lexer-lines");
    for (const auto& c : cases) {
        const std::string expected = split_by_lines(c.text);
        ASSERT_GT(expected.size(), 0u);
        {
            dxf::Lexer lx(c.text);
            EXPECT_EQ(walk_records(lx), expected) << c.what << ", the text whole";
        }
        auto file = dir / "text.dxf";
        test::write_file(file, c.text);
        for (std::size_t piece : {3, 64, 1000, 4096}) {
            int fd = ::open(file.c_str(), O_RDONLY);
            ASSERT_GE(fd, 0);
            {
                dxf::Lexer lx(fd, false, piece);
                EXPECT_EQ(walk_records(lx), expected) << c.what << ", pieces of " << piece;
            }
            ::close(fd);
        }
    }
}

TEST(DxfLexer, WhatCannotBeReadIsAFaultOfTheFileNotOfItsText) {
    // A directory can be opened for reading, but read() on it fails, which gives a read error
    // without a damaged disk.
    int fd = ::open(std::filesystem::temp_directory_path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    // The constructor itself must throw, so the first read has to happen there and not at the
    // first peek.
    EXPECT_THROW(dxf::Lexer(fd, false), dxf::ReadFault);
    ::close(fd);
}

}  // namespace
