/*
 * Feeds hand-built DXF texts to the reader and checks how it refuses them, recovers from them or
 * renames clashing handles. Texts are joined from string pieces and read with dxf_read_buffer; the
 * tests of malformed content read them from a temporary file as well, and both ways must tell the
 * same. Without the recover option damage ends in one error with its line; with it the damage
 * becomes warnings, and the drawing is written out and read again to see what survived. Expected
 * lines and handles are literal counts over the assembled text, so the shared pieces and the
 * tables must change together.
 */
#include "host/dxf/dxf.h"
#include "support/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <set>

using namespace planx;

namespace {

// A small R12-style file; each case breaks one thing in it.
std::string file(const std::string& entities, const std::string& tail = "  0\nENDSEC\n  0\nEOF\n") {
    return "  0\nSECTION\n  2\nENTITIES\n" + entities + tail;
}

// Eight groups on 16 lines, 63 characters, from (1,2,0) to (3,4,0). It has no group 5, so the
// reader has to give the line a handle of its own.
const std::string kLine = "  0\nLINE\n  8\n0\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 11\n3.0\n 21\n4.0\n 31\n0.0\n";

// The same text read from a file: errors and warnings as for the text given whole.
dxf::DxfReadResult read_as_file(const std::string& text, const dxf::DxfReadOptions& options = {}) {
    // The folder lives until the return, after the reading is done. Content errors are compared
    // with those of the buffer, so their text cannot hold this path.
    test::TempDir dir("dxf-errors");
    test::write_file(dir / "drawing.dxf", text);
    return dxf::dxf_read((dir / "drawing.dxf").string(), options);
}

// Keeps the order of the warnings, so comparing two of these lists checks their number and order
// as well as their words.
std::vector<std::string> warning_texts(const dxf::DxfReadResult& r) {
    std::vector<std::string> out;
    for (const auto& w : r.warnings) out.push_back(w.text());
    return out;
}

struct Bad {
    const char* what;
    std::string text;
    std::size_t line;
    const char* message;  // part of the message
};

TEST(DxfErrors, MalformedFilesAreRefusedWithTheirLine) {
    // Where an unfinished structure is reported depends on its kind. A POLYLINE, a TABLE, a 102
    // group and unbalanced 1002 braces are reported where they start or where their extended data
    // starts (5, 5, 7, 7). An open section or block is reported at the group found in place of its
    // end: the block case has its BLOCK at 5, but ENDSEC at 29 is the line. A missing EOF is put
    // one past the last line, 23 for a text of 22 lines, and so 1 for an empty one.
    const Bad cases[] = {
        {"odd line count", file(kLine, "  0\nENDSEC\n  0\n"), 23, "odd line count"},
        {"code not a number", file("  0\nLINE\n  8\n0\n x1\n1.0\n"), 9, "bad group code \"x1\""},
        {"code out of range", file("  0\nLINE\n5000\n0\n"), 7, "bad group code"},
        {"negative code", file("  0\nLINE\n -1\n0\n"), 7, "bad group code"},
        {"bad real", file("  0\nLINE\n  8\n0\n 10\n1.0.0\n 20\n2.0\n"), 9, "bad number \"1.0.0\" in group 10"},
        {"bad integer", file("  0\nLINE\n 62\nred\n"), 7, "bad integer"},
        {"integer too big", file("  0\nLINE\n 62\n70000\n"), 7, "bad integer"},
        {"bad handle", file("  0\nLINE\n  5\nXYZ\n"), 7, "bad handle"},
        {"point without y", file("  0\nLINE\n 10\n1.0\n 11\n2.0\n 21\n0.0\n"), 7, "point group 10 without its 20"},
        {"missing EOF", file(kLine, "  0\nENDSEC\n"), 23, "missing EOF"},
        {"section not closed", file(kLine, "  0\nEOF\n"), 21, "not closed"},
        {"empty file", "", 1, "missing EOF"},
        {"tag outside section", "  8\n0\n  0\nEOF\n", 1, "outside a section"},
        {"polyline without seqend", file("  0\nPOLYLINE\n 66\n1\n  0\nVERTEX\n 10\n0.0\n 20\n0.0\n" + kLine), 5,
         "POLYLINE without its SEQEND"},
        {"stray vertex", file("  0\nVERTEX\n 10\n0.0\n 20\n0.0\n"), 5, "VERTEX outside a POLYLINE"},
        {"stray vertex with a blank", file("  0\nVERTEX \n 10\n0.0\n 20\n0.0\n"), 5, "VERTEX outside a POLYLINE"},
        {"unbalanced braces", file("  0\nLINE\n1001\nAPP\n1002\n{\n1000\nx\n"), 7, "1002 braces not balanced"},
        {"closing brace first", file("  0\nLINE\n1001\nAPP\n1002\n}\n"), 9, "without its"},
        {"xdata before 1001", file("  0\nLINE\n1000\nx\n"), 7, "before its 1001 group"},
        {"group after xdata", file("  0\nLINE\n1001\nAPP\n  8\n0\n"), 9, "after extended data"},
        {"102 not closed", file("  0\nLINE\n102\n{ACAD_REACTORS\n330\n1\n"), 7, "is not closed"},
        {"table not closed",
         "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nA\n  0\nENDSEC\n  0\nEOF\n", 5,
         "missing ENDTAB"},
        {"block not closed",
         "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n 10\n0.0\n 20\n0.0\n" + kLine + "  0\nENDSEC\n  0\nEOF\n", 29,
         "missing ENDBLK"},
        {"untyped header group", "  0\nSECTION\n  2\nHEADER\n  9\n$X\n 84\n0\n  0\nENDSEC\n  0\nEOF\n", 7,
         "group code 84 has no place in header variable $X"},
        {"entry without name",
         "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n 70\n0\n  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n", 9,
         "without a name"},
    };
    for (const auto& c : cases) {
        auto r = dxf::dxf_read_buffer(c.text);
        // Whole error texts are compared here, so line and wording must match however the text
        // reaches the reader. The checks below then need to look only at the buffer's result.
        EXPECT_EQ(read_as_file(c.text).error.text(), r.error.text()) << c.what;
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.error.line, c.line) << c.what << ": " << r.error.text();
        // Only a part is searched for, so the wording around it may change without touching the
        // table.
        EXPECT_NE(r.error.message.find(c.message), std::string::npos) << c.what << ": " << r.error.text();
    }
}

// These variations must not count as damage: the texts are read without recover, and each has to
// give the one line with its end point intact.
TEST(DxfErrors, LineEndsCommentsAndSpacesAreAccepted) {
    std::string crlf;
    for (char ch : file("999\na comment\n" + kLine)) {
        // Puts a CR before each LF, so a reader that left it on would see "LINE\r" as the entity
        // type. This text also carries a 999 comment group ahead of the entities.
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    // The second text starts with a UTF-8 byte order mark, which would otherwise stick to the
    // first group code. The third has an empty 25th line after the 24 of the drawing: that makes
    // the count odd, yet it is accepted, unlike a lone group code at the end.
    for (const std::string& text : {crlf, "\xEF\xBB\xBF" + file(kLine), file(kLine) + "\n"}) {
        auto r = dxf::dxf_read_buffer(text);
        ASSERT_TRUE(r.ok()) << r.error.text();
        ASSERT_EQ(r.drawing->entities().size(), 1u);
        auto* e = r.drawing->entity(r.drawing->entities()[0]);
        // Group 11 gives x, and the point is put together with the 21 and 31 that follow it.
        EXPECT_EQ(db::group_point(e->groups(), 11), (db::Point3{3, 4, 0}));
    }
}

TEST(DxfErrors, MissingFileNamesTheFile) {
    auto r = dxf::dxf_read("/nonexistent/plan.DWG");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error.text(), "cannot open /nonexistent/plan.DXF: No such file or directory");
}

TEST(DxfErrors, WhatIsNotAFileIsRefusedWithoutReadingIt) {
    // Nothing of a drawing to recover either.
    for (const char* text : {"not a drawing\n", ""}) EXPECT_FALSE(dxf::dxf_read_buffer(text, {.recover = true}).ok());
    // Both paths exist, so opening them is not what fails. Recover is set in the loop to show that
    // it does not turn a folder or a device into an empty drawing.
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp", "/tmp is a folder, not a drawing"},
        {"/dev/null", "/dev/null is not a regular file"},
    };
    for (const auto& [path, text] : cases) {
        auto r = dxf::dxf_read(path, {.recover = true});
        EXPECT_FALSE(r.ok()) << path;
        EXPECT_EQ(r.error.text(), text);
    }
}

struct Recovered {
    const char* what;
    std::string text;
    // The list is complete and in order: a warning too many fails the case just as a missing one
    // does.
    std::vector<std::pair<std::size_t, const char*>> warnings;  // line and part of the message
    std::size_t visible;  // entities the program sees
    std::size_t kept;     // entities kept as read
    std::string written;  // text the saved file holds as it was read
};

const std::string kBadPolyline =
    "  0\nPOLYLINE\n 66\n1\n  0\nVERTEX\n  5\nA0\n 10\nx\n 20\n0.0\n  0\nSEQEND\n  5\nA1\n";

TEST(DxfErrors, RecoveringKeepsBadEntitiesAsReadAndSkipsWhatCannotBeRead) {
    // How much is lost depends on what can still be read. With a bad value the groups are still in
    // step, so the entity is kept as read; a bad vertex keeps its whole POLYLINE that way. A bad
    // group code such as x1 makes the reader drop that entity and go on with the next. A bad
    // handle is replaced and the LINE stays visible, and a missing SEQEND is added. An odd line
    // count gives two warnings, the lone code at 23 and the missing EOF at 24.
    const Recovered cases[] = {
        {"bad number", file(kLine + "  0\nLINE\n  8\n0\n 10\n1.0.0\n 20\n2.0\n 11\n0\n 21\n0\n"),
         {{25, "bad number \"1.0.0\" in group 10: the LINE at line 21 is kept as read"}}, 1, 1,
         "  8\n0\n 10\n1.0.0\n 20\n2.0\n 11\n0\n 21\n0\n"},
        {"bad colour", file("  0\nLINE\n 62\nred\n" + kLine), {{7, "bad integer"}}, 1, 1, " 62\nred\n"},
        {"bad handle", file("  0\nLINE\n  5\nXYZ\n  8\n0\n 10\n1.0\n 20\n2.0\n 11\n3.0\n 21\n4.0\n"),
         {{7, "bad handle \"XYZ\" in group 5: the LINE at line 5 gets a new handle"}}, 1, 0, " 11\n3.0\n"},
        {"unbalanced extended data", file("  0\nLINE\n1001\nAPP\n1002\n{\n1000\nx\n" + kLine),
         {{7, "braces not balanced: the LINE at line 5 is kept as read"}}, 1, 1, "1001\nAPP\n1002\n{\n1000\nx\n"},
        {"bad vertex", file(kBadPolyline + kLine), {{13, "the POLYLINE at line 5 is kept as read"}}, 1, 1,
         "  0\nVERTEX\n  5\nA0\n 10\nx\n 20\n0.0\n  0\nSEQEND\n  5\nA1\n"},
        {"bad group code", file(kLine + "  0\nLINE\n  8\n0\n x1\n1.0\n" + kLine),
         {{25, "bad group code \"x1\": the LINE at line 21 is skipped"}}, 2, 0, ""},
        {"stray vertex", file("  0\nVERTEX\n 10\n0.0\n 20\n0.0\n" + kLine),
         {{5, "VERTEX outside a POLYLINE or INSERT: skipped"}}, 1, 0, ""},
        {"group outside an entity", file(" 62\n1\n" + kLine), {{5, "group 62 outside an entity: skipped"}}, 1, 0, ""},
        {"polyline without seqend", file("  0\nPOLYLINE\n 66\n1\n  0\nVERTEX\n 10\n0.0\n 20\n0.0\n" + kLine),
         {{5, "POLYLINE without its SEQEND: one is added"}}, 2, 0, ""},
        {"missing EOF", file(kLine, "  0\nENDSEC\n"), {{23, "missing EOF"}}, 1, 0, ""},
        {"section not closed", file(kLine, "  0\nEOF\n"), {{21, "ENTITIES section not closed"}}, 1, 0, ""},
        {"odd line count", file(kLine, "  0\nENDSEC\n  0\n"), {{23, "odd line count"}, {24, "missing EOF"}}, 1, 0, ""},
        {"bad table entry",
         "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nBAD\n 62\nred\n  0\nLAYER\n  2\n"
         "GOOD\n 62\n1\n  0\nENDTAB\n  0\nENDSEC\n" + file(kLine),
         {{13, "bad integer \"red\" in group 62: the LAYER entry at line 9 is skipped"}}, 1, 0, ""},
        // Values kept as read are checked by their codes too.
        {"bad lineweight", file("  0\nLINE\n100\nAcDbEntity\n  8\n0\n370\n5x\n100\nAcDbLine\n 10\n1.0\n 20\n2.0\n" + kLine),
         {{11, "bad integer \"5x\" in group 370: the LINE at line 5 is kept as read"}}, 1, 1, "370\n5x\n"},
        {"bad reactor", file("  0\nLINE\n102\n{ACAD_REACTORS\n330\nZZ\n102\n}\n  8\n0\n" + kLine),
         {{9, "bad handle \"ZZ\" in group 330: the LINE at line 5 is kept as read"}}, 1, 1, "330\nZZ\n"},
        {"bad value of a kind kept as read", file("  0\nWIPEOUT\n  8\n0\n 90\nxx\n" + kLine),
         {{9, "bad integer \"xx\" in group 90: the WIPEOUT at line 5 is kept as read"}}, 1, 1, " 90\nxx\n"},
        // A table head never takes its first entry's handle.
        {"entry start damaged",
         "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  5\n2\n 70\n1\n 10\nLAYER\n  5\n10\n  2\nWALLS\n"
         " 70\n0\n 62\n1\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n" + file(kLine),
         {{13, "group 10 where a LAYER entry begins (group 0): read as its start"}}, 1, 0, "  2\nWALLS\n"},
        {"object cut short",
         "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n  3\nNOTE\n350\nD\n"
         "  0\nXRECORD\n  5\nD\n330\nC\n100\nAcDbXrecord\n  1\nfirst\nx1\nbad\n  1\nlost\n  0\nENDSEC\n" + file(kLine),
         {{27, "bad group code \"x1\": the XRECORD at line 17 is left out"}}, 1, 0, "AcDbDictionary\n"},
        {"bad header variable",
         "  0\nSECTION\n  2\nHEADER\n  9\n$LTSCALE\n 40\nbig\n  9\n$TEXTSIZE\n 40\n2.5\n  0\nENDSEC\n" + file(kLine),
         {{7, "header variable $LTSCALE skipped"}}, 1, 0, ""},
    };
    for (const auto& c : cases) {
        auto strict = dxf::dxf_read_buffer(c.text);
        // Each text must also fail without the option, so a case that the reader comes to accept
        // as it stands does not pass here unnoticed.
        EXPECT_FALSE(strict.ok()) << c.what << ": refused unless recovering";
        auto r = dxf::dxf_read_buffer(c.text, {.recover = true});
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error.text();
        EXPECT_EQ(warning_texts(read_as_file(c.text, {.recover = true})), warning_texts(r)) << c.what;
        // Has to stop the test on a mismatch, because the loop below indexes r.warnings by the
        // size of the expected list.
        ASSERT_EQ(r.warnings.size(), c.warnings.size()) << c.what;
        for (std::size_t i = 0; i < c.warnings.size(); ++i) {
            EXPECT_EQ(r.warnings[i].line, c.warnings[i].first) << c.what << ": " << r.warnings[i].text();
            EXPECT_NE(r.warnings[i].message.find(c.warnings[i].second), std::string::npos)
                << c.what << ": " << r.warnings[i].text();
        }
        std::size_t visible = 0, kept = 0;
        // Each entity adds to exactly one of the two counters: kept when foreign is set, visible
        // otherwise. Together they cover all that entities() lists, so a skipped entity shows as a
        // lower count.
        for (auto id : r.drawing->entities()) (r.drawing->entity(id)->foreign ? kept : visible) += 1;
        EXPECT_EQ(visible, c.visible) << c.what;
        EXPECT_EQ(kept, c.kept) << c.what;
        // The checks below run on this text. In "object cut short" the XRECORD D is left out, so
        // the dictionary's NOTE entry that points to it must be gone as well, while the dictionary
        // itself is still written.
        std::string out = dxf::dxf_write_string(*r.drawing);
        EXPECT_NE(out.find(c.written), std::string::npos) << c.what << ":\n" << out;
        // Nothing of what was left out, nor of the damage skipped, is written half.
        for (const char* gone : {"first", "lost", "NOTE", "x1"})
            EXPECT_EQ(out.find(std::string("\n") + gone + "\n"), std::string::npos) << c.what << ": " << gone;
        // What was kept as read stays so: the saved file recovers to the same file.
        auto again = dxf::dxf_read_buffer(out, {.recover = true});
        ASSERT_TRUE(again.ok()) << c.what << ": " << again.error.text();
        // Writing must reach a fixed point after one round: handles given and parts added in the
        // first reading are ordinary content in the second, and the values kept as read come out
        // unchanged.
        EXPECT_EQ(dxf::dxf_write_string(*again.drawing), out) << c.what;
    }
}

// A file larger than the piece it is read in, with a bad polyline (read again from its start
// when recovering) where the first piece ends in it: as the text given whole.
TEST(DxfErrors, ABadEntityWhereAPieceOfTheFileEndsIsRecoveredAlike) {
    // Only the place of its ENDSEC is used, which is 25, the length of the head that comes before
    // the entities.
    const std::string head = file("");
    // Grows by 63 characters until it is at most 200 short of 1 MiB, so at least 138 stay free.
    // The comment group and its line ends take 30 with the head, and into at most 50, so the
    // unsigned subtraction for the pad cannot wrap.
    std::string lines;
    while (lines.size() < (std::size_t{1} << 20) - 200) lines += kLine;
    // The 25 of the head, the lines, four for "999\n" and one for the line end after the pad: all
    // that precedes the polyline except the pad itself.
    const std::size_t before = head.find("  0\nENDSEC") + lines.size() + 5;  // with "999\n" and the pad's line end
    // 1 leaves a single blank of the first group code in the first piece, 12 ends it after
    // "POLYLINE" but before the line end, and 27 splits VERTEX into "VERT" and "EX" with the bad x
    // still to come. At 50 the x has already been read.
    for (std::size_t into : {1, 12, 27, 50}) {  // where in the polyline the piece ends
        std::string pad((std::size_t{1} << 20) - before - into, 'x');
        std::string text = file(lines + "999\n" + pad + "\n" + kBadPolyline + kLine);
        // Guards the arithmetic: if the polyline did not straddle the 1 MiB mark, the comparisons
        // below could pass without testing the split.
        ASSERT_EQ(text.find(kBadPolyline) + into, std::size_t{1} << 20);
        auto whole = dxf::dxf_read_buffer(text, {.recover = true});
        auto pieces = read_as_file(text, {.recover = true});
        ASSERT_TRUE(whole.ok() && pieces.ok()) << into;
        EXPECT_EQ(warning_texts(pieces), warning_texts(whole)) << into;
        EXPECT_EQ(whole.warnings.size(), 1u) << into;
        // Compared inside EXPECT_TRUE, so a failure does not print two texts of about a megabyte.
        EXPECT_TRUE(dxf::dxf_write_string(*pieces.drawing) == dxf::dxf_write_string(*whole.drawing)) << into;
    }
}

// The POLYLINE and the LINE come without handles and need fresh ones. Those must lie above A1,
// although A0 and A1 occur only inside the part kept as read, or the written file would hold a
// handle twice.
TEST(DxfErrors, RecoveredPartsKeepTheirHandles) {
    auto r = dxf::dxf_read_buffer(file(kBadPolyline + kLine), {.recover = true});
    ASSERT_TRUE(r.ok()) << r.error.text();
    // The parts of the entity kept as read are written back with their handles; nothing new takes them.
    EXPECT_GT(r.drawing->handseed(), 0xA1u);
    for (auto id : r.drawing->entities()) EXPECT_GT(r.drawing->entity(id)->handle, 0xA1u);
}

// A handle used twice is given afresh to the later record, and told: what named the handle
// (a door's link to its wall) meant the earlier one.
TEST(DxfErrors, AHandleUsedTwiceIsRenamedWithAWarning) {
    auto with_handle = [](const char* type, const char* handle) {
        return std::string("  0\n") + type + "\n  5\n" + handle + "\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n0.0\n";
    };
    // A handle used twice is no reason to refuse the file, so both modes must succeed with the
    // same single warning.
    for (bool recover : {false, true}) {
        auto r = dxf::dxf_read_buffer(file(with_handle("LINE", "2A") + with_handle("LINE", "2B") + with_handle("LINE", "2A")),
                                      {.recover = recover});
        ASSERT_TRUE(r.ok()) << r.error.text();
        std::vector<std::string> w = warning_texts(r);
        ASSERT_EQ(w.size(), 1u) << recover;
        EXPECT_NE(w[0].find("LINE 2A: the handle is the LINE's before it; given "), std::string::npos) << w[0];
        // The set drops repeats, so three members mean that the two lines with 2A ended up with
        // different handles and neither took 2B.
        std::set<db::Handle> handles;
        for (auto id : r.drawing->entities()) handles.insert(r.drawing->entity(id)->handle);
        EXPECT_EQ(handles.size(), 3u);
    }
    auto once = dxf::dxf_read_buffer(file(with_handle("LINE", "2A") + with_handle("LINE", "2B")));
    ASSERT_TRUE(once.ok());
    EXPECT_TRUE(once.warnings.empty());
}

// A handle taken elsewhere in the file (a record before, an object or a kept part before or after,
// a block's own entities) is given afresh to the record, in the order the records were read, among
// the fresh handles of records without one: the handles each comes out with, and what is told.
TEST(DxfErrors, HandlesTakenElsewhereAreRenamedInTheOrderRead) {
    // An empty handle leaves out group 5 altogether, which makes a record that must be given a
    // fresh one.
    auto line = [](const char* handle) {
        std::string h = *handle != '\0' ? std::string("  5\n") + handle + "\n" : std::string();
        return "  0\nLINE\n" + h + "  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n";
    };
    auto section = [](const char* name, const std::string& body) {
        return std::string("  0\nSECTION\n  2\n") + name + "\n" + body + "  0\nENDSEC\n";
    };
    // The BLOCK and its ENDBLK each take a handle of their own, and either can clash with a line.
    auto block = [](const char* handle, const char* end, const char* name, const std::string& members) {
        std::string h = *handle != '\0' ? std::string("  5\n") + handle + "\n" : std::string();
        std::string e = *end != '\0' ? std::string("  5\n") + end + "\n" : std::string();
        return "  0\nBLOCK\n" + h + "  8\n0\n  2\n" + name + "\n 70\n0\n 10\n0\n 20\n0\n" + members + "  0\nENDBLK\n" + e +
               "  8\n0\n";
    };
    // The second dictionary names the first as its owner through group 330, so the first handle
    // occurs twice in the text but belongs to one record.
    auto dictionaries = [](const char* first, const char* second) {
        return std::string("  0\nDICTIONARY\n  5\n") + first + "\n100\nAcDbDictionary\n  0\nDICTIONARY\n  5\n" + second +
               "\n330\n" + first + "\n100\nAcDbDictionary\n";
    };
    const std::string layers = "  0\nTABLE\n  2\nLAYER\n  5\n33\n  0\nLAYER\n  5\n34\n  2\nL1\n 70\n0\n 62\n7\n  6\n"
                               "CONTINUOUS\n  0\nENDTAB\n";
    // A polyline kept as read (a bad number) whose vertex has the handle given.
    auto kept = [](const char* vertex) {
        return std::string("  0\nPOLYLINE\n  5\n90\n  8\n0\n 66\n1\n 10\n0\n 20\n0\n 30\nx\n  0\nVERTEX\n  5\n") + vertex +
               "\n  8\n0\n 10\n0\n 20\n0\n  0\nSEQEND\n  5\n92\n  8\n0\n";
    };
    // The message names the earlier holder by type in the LINE and LAYER cases. It says "another
    // record" where the holder is an object, a part of a block or a part of a kept entity, even if
    // that comes later in the file.
    auto renamed = [](const char* from, const char* earlier, const char* to) {
        return std::string("LINE ") + from + ": the handle is the " + earlier + "'s before it; given " + to;
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> told;     // the renames, in order
        std::vector<db::Handle> entities;  // of model space, then of the block definitions, in order
    };
    // Fresh handles are handed out in reading order, shared by renamed records and records without
    // one. With "", 2A, "", 2A, "" the highest is 2A, so the five lines get 2B, 2A, 2C, 2D, 2E. In
    // "a block's own members" the members are read first and get 63, 64, 65, then the model space
    // line gets 66, though it is listed first. A kept part holds its handle even against a line
    // before it: 91 goes to 93. A table's own handle does not stand in a line's way, so 33 stays
    // with the line.
    const Case cases[] = {
        {"an object read after", section("ENTITIES", line("50") + line("51")) + section("OBJECTS", dictionaries("50", "52")),
         {renamed("50", "another record", "53")}, {0x53, 0x51}},
        {"an object after, twice, and a line without",
         section("ENTITIES", line("50") + line("50") + line("")) + section("OBJECTS", dictionaries("50", "51")),
         {renamed("50", "another record", "52"), renamed("50", "another record", "53")}, {0x52, 0x53, 0x54}},
        {"an object read before", section("OBJECTS", dictionaries("50", "51")) + section("ENTITIES", line("50") + line("50")),
         {renamed("50", "another record", "52"), renamed("50", "another record", "53")}, {0x52, 0x53}},
        {"lines without handles among twice used ones", section("ENTITIES", line("") + line("2A") + line("") + line("2A") + line("")),
         {renamed("2A", "LINE", "2D")}, {0x2B, 0x2A, 0x2C, 0x2D, 0x2E}},
        {"a block's parts before the lines", section("BLOCKS", block("60", "61", "B", "")) + section("ENTITIES", line("60") + line("61") + line("")),
         {renamed("60", "another record", "63"), renamed("61", "another record", "64")}, {0x63, 0x64, 0x65}},
        {"a block's own members", section("BLOCKS", block("60", "61", "B", line("60") + line("61") + line(""))) + section("ENTITIES", line("60")),
         {renamed("60", "another record", "63"), renamed("61", "another record", "64"), renamed("60", "another record", "66")},
         {0x66, 0x63, 0x64, 0x65}},
        {"a block's part after a layer of its handle",
         section("TABLES", layers) + section("BLOCKS", block("34", "35", "B", "")) + section("ENTITIES", line("35")),
         {renamed("35", "another record", "38")}, {0x38}},
        {"a table's handle", section("TABLES", layers) + section("ENTITIES", line("33") + line("34")),
         {renamed("34", "LAYER", "35")}, {0x33, 0x35}},
        {"a kept part after a line", section("ENTITIES", line("91") + kept("91") + line("91") + line("")),
         {renamed("91", "another record", "93"), renamed("91", "another record", "94")}, {0x93, 0x90, 0x94, 0x95}},
        {"a kept part before a line", section("ENTITIES", kept("93") + line("93") + line("92")),
         {renamed("93", "another record", "94"), renamed("92", "another record", "95")}, {0x90, 0x94, 0x95}},
    };
    for (const auto& c : cases) {
        // Recover is needed for the cases with a kept polyline, whose bad number would otherwise
        // refuse the file.
        auto r = dxf::dxf_read_buffer(c.text + "  0\nEOF\n", {.recover = true});
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error.text();
        std::vector<std::string> told;
        // Other warnings, such as the one for the kept polyline, are passed over; only the renames
        // are compared.
        for (const auto& w : warning_texts(r))
            if (w.find("the handle is the") != std::string::npos) told.push_back(w);
        EXPECT_EQ(told, c.told) << c.what;
        const db::Drawing& d = *r.drawing;
        std::vector<db::Handle> handles;
        for (auto id : d.entities()) handles.push_back(d.entity(id)->handle);
        // Layout blocks are left out, so that only the members of named block definitions such as
        // B follow the model space entities.
        for (auto id : d.table("BLOCK")->entries())
            if (const auto* te = d.table_entry(id); te->block && !db::layout_block_name(te->name))
                for (auto m : te->block->members()) handles.push_back(d.entity(m)->handle);
        EXPECT_EQ(handles, c.entities) << c.what;
        // Each handle names its record, and a record renamed is not named by the handle it had.
        for (auto id : d.entities()) EXPECT_EQ(d.by_handle(d.entity(id)->handle), id) << c.what;
        // Takes the old handle back out of the message, the hexadecimal digits between "LINE " and
        // the colon. This relies on each message in told being about a LINE.
        for (const auto& w : told) {
            std::size_t at = std::string("LINE ").size();
            db::Handle was = std::stoull(w.substr(at, w.find(':') - at), nullptr, 16);
            const db::Record* holder = d.record(d.by_handle(was));
            // The old handle may lead to nothing, to a record of another type, or to the earlier
            // LINE that rightly holds it, as with 2A. What must not happen is that it leads to a
            // LINE that now has a different handle, which would be a lookup entry left over from
            // before the renaming.
            EXPECT_TRUE(holder == nullptr || holder->type != "LINE" || holder->handle == was) << c.what;
        }
    }
}

}  // namespace
