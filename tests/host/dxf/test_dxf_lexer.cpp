// A file read in pieces gives the tags a text given whole gives, wherever the pieces end.
#include "host/dxf/dxf_lexer.h"
#include "platform/fs/fs_codepage.h"
#include "support/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sstream>
#include <unistd.h>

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
                // Pieces of 1 byte end between the two characters of a CR LF and inside UTF-8
                // sequences; those up to 64 end several times within the 300 x's.
                for (std::size_t piece : {1, 2, 3, 5, 8, 13, 64, 1000, 1 << 20})
                    EXPECT_EQ(in_pieces(file, recover, utf8, piece), expected)
                        << c.what << (recover ? ", recovering" : "") << (utf8 ? ", UTF-8" : "") << ", pieces of "
                        << piece;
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
