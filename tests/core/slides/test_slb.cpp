// Slide libraries written, extended and read back, checked against bytes composed from the format.
#include "core/owned.h"
#include "core/slb.h"
#include "core/session/core_session.h"

#include <cstring>

using planx::settings;

using namespace core_test;

namespace {

// The format: 32-byte header, 36-byte entries (name padded to 32, offset little-endian), end entry.
std::string header() { return std::string("AutoCAD Slide Library 1.0\r\n\x1a", 28) + std::string(4, '\0'); }
// Pads the name with zeros to 32 bytes and appends the offset, low byte first: 176 becomes B0 00
// 00 00. A name longer than 32 would make the unsigned subtraction wrap, so callers stay within
// that length.
std::string entry(const std::string& name, uint32_t offset) {
    std::string e = name + std::string(32 - name.size(), '\0');
    for (int i = 0; i < 4; ++i) e += static_cast<char>((offset >> (8 * i)) & 0xFF);
    return e;
}
// An entry of 36 zero bytes closes the directory; its empty name is what marks the end.
std::string end_entry() { return std::string(36, '\0'); }

// Files are made below the session's root and handed to the library code as DOS paths. The slide
// list belongs to the fixture until slb_add_slides reports that it has taken it over, so a test
// that reuses the fixture for another case resets the list first.
struct Slb : CoreSession {
    stdfs::path file(const std::string& name, const std::string& bytes) {
        stdfs::path p = root / name;
        write_file(p, bytes);
        return p;
    }
    // A slide list as the callers build it: STR1 the file, STR2 the name in the library.
    nlist_ptr slides;
    // Without a name the slide is listed by file alone, and the library code takes the entry name
    // from the file name.
    void add(const stdfs::path& p, const char* name = nullptr) {
        nlist* n = nlist_new(dos(p).c_str(), name, nullptr, 0, 0, 0.0, nullptr, nullptr);
        nlist_insert(slot_of(slides), n, NLIST_LAST);
    }
    // slb_add_slides over the fixture's list, which goes when the call took it (*owns 0).
    int add_slides(int delete_sources, int restore_on_failure, int delete_backup, int* owns) {
        const int rc = slb_add_slides(slides.get(), lib().c_str(), delete_sources, restore_on_failure, delete_backup, owns);
        // Once the call has taken the list it may have freed it. Letting go of the pointer without
        // deleting prevents a second free when the fixture is destroyed.
        if (!*owns) (void)slides.release();
        return rc;
    }
    std::string lib() const { return dos(root / "show.slb"); }

    // The three-slide library ALPHA, BETA, GAMMA made by hand.
    std::string three() const {
        // Header, three entries and the end entry take 32 + 4 * 36 = 176 bytes. The data follows
        // without gaps: 176 + 3 = 179, 179 + 4 = 183, and the file ends at 184.
        return header() + entry("ALPHA", 176) + entry("BETA", 179) + entry("GAMMA", 183) + end_entry() + "aaa" +
               "bbbb" + "g";
    }

    int read(const std::string& bytes, nlist_ptr& list, int64_t* size, int with_sizes = 1) {
        stdfs::path p = root / "read.slb";
        write_file(p, bytes);
        // The directory is read from the open file; the name "READ.SLB" serves for messages. The
        // file closes on return, so the list must not depend on it afterwards.
        planx::fs::File f = planx::fs::open_file(dos(p), "rb");
        return slb_read_dir(f.get(), "READ.SLB", with_sizes, slot_of(list), size);
    }
};

TEST_F(Slb, CreatedLibraryHasTheFormatsBytes) {
    add(file("floor_2.sld", "one"));
    // The length is given because the data begins with a zero byte, which would otherwise end the
    // string. Such bytes also show that slides are copied as binary data.
    add(file("Zz.Sld", std::string("\0\x01\x02\x03\xff", 5)));
    add(file("empty.sld", ""));
    ASSERT_EQ(slb_create(slides.get(), lib().c_str(), 1, 1), 1) << out();
    // Three slides: the first one's data at 68 + 3 * 36 = 176; an empty slide shares the end.
    std::string want = header() + entry("FLOOR_2", 176) + entry("ZZ", 179) + entry("EMPTY", 184) + end_entry() +
                       "one" + std::string("\0\x01\x02\x03\xff", 5);
    EXPECT_EQ(read_file(root / "show.slb"), want);
    // The sources went with the delete-sources flag.
    for (const char* f : {"floor_2.sld", "Zz.Sld", "empty.sld"}) EXPECT_FALSE(stdfs::exists(root / f)) << f;
}

TEST_F(Slb, CreationCopiesSlidesLargerThanOneChunk) {
    // 2500 is not a multiple of a usual power-of-two buffer size, so the last read is a partial
    // one; writing a full buffer there would make the library too long. One slide puts the data at
    // 68 + 36 = 104.
    std::string big(2500, 'x');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    add(file("big.sld", big));
    ASSERT_EQ(slb_create(slides.get(), lib().c_str(), 0, 1), 1);
    EXPECT_EQ(read_file(root / "show.slb"), header() + entry("BIG", 104) + end_entry() + big);
    EXPECT_TRUE(stdfs::exists(root / "big.sld"));
}

TEST_F(Slb, SlideNamesUpToThirtyOneCharacters) {
    struct Case {
        std::string name;
        int result;
    };
    // The name field has 32 bytes and must keep a closing zero, which leaves 31 for the name.
    const Case cases[] = {{std::string(31, 'a'), 1}, {std::string(32, 'a'), 0}};
    for (const auto& c : cases) {
        slides.reset();
        // The library of the case before must go, or the check for its existence would pass on an
        // old file.
        stdfs::remove(root / "show.slb");
        clear_output();
        add(file(c.name + ".sld", "s"));
        EXPECT_EQ(slb_create(slides.get(), lib().c_str(), 0, 1), c.result) << c.name.size();
        EXPECT_EQ(stdfs::exists(root / "show.slb"), c.result == 1);
        bool told = out().find("\nThe name of the slide\n\"" + upper(c.name) +
                               "\"\nis too long.\nIt cannot be longer than 31 characters.") != std::string::npos;
        EXPECT_EQ(told, c.result == 0) << out();
    }
}

TEST_F(Slb, CreationRefusals) {
    // A null list is treated as an empty one and is refused with a message.
    EXPECT_EQ(slb_create(nullptr, lib().c_str(), 0, 1), 0);
    EXPECT_NE(out().find("There are no slides to add to the slide library."), std::string::npos);

    clear_output();
    add(file("a.sld", "a"));
    add(root / "missing.sld");
    // The sources are to be deleted here, and a.sld could already have been copied when
    // missing.sld fails. Deletion therefore has to wait until the library is complete, and no
    // partial library may remain.
    EXPECT_EQ(slb_create(slides.get(), lib().c_str(), 1, 1), 0);
    EXPECT_NE(out().find("Could not open file \"" + (root / "missing.sld").string() + "\" (read)."), std::string::npos)
        << out();
    EXPECT_FALSE(stdfs::exists(root / "show.slb"));
    EXPECT_TRUE(stdfs::exists(root / "a.sld")) << "nothing is deleted when the library was not made";
}

TEST_F(Slb, AddingReplacesSameNamesAndAppendsTheRest) {
    write_file(root / "show.slb", three());
    // The lower-case name replaces BETA, so names are matched without regard to case. The new
    // slide does not take the old one's place: the old entry is dropped and the new one goes to
    // the end.
    add(file("b2.sld", "BB"), "beta");
    add(file("delta.sld", "dddddd"), "DELTA");
    int owns = 1;
    ASSERT_EQ(add_slides(1, 1, 0, &owns), 1) << out();
    EXPECT_EQ(owns, 0);
    // Four slides: data from 68 + 4 * 36 = 212; old slides keep their order, new ones follow.
    std::string want = header() + entry("ALPHA", 212) + entry("GAMMA", 215) + entry("BETA", 216) +
                       entry("DELTA", 218) + end_entry() + "aaa" + "g" + "BB" + "dddddd";
    EXPECT_EQ(read_file(root / "show.slb"), want);
    EXPECT_EQ(read_file(root / "show.old"), three()) << "the backup stays";
    EXPECT_FALSE(stdfs::exists(root / "b2.sld"));
    EXPECT_FALSE(stdfs::exists(root / "delta.sld"));
}

TEST_F(Slb, AddingCanDropTheBackup) {
    write_file(root / "show.slb", three());
    add(file("e.sld", "e"), "E");
    int owns = 1;
    // The flags work independently: the backup is removed while the source slide stays.
    ASSERT_EQ(add_slides(0, 1, 1, &owns), 1);
    EXPECT_FALSE(stdfs::exists(root / "show.old"));
    EXPECT_TRUE(stdfs::exists(root / "e.sld"));
}

TEST_F(Slb, FailedAdditionRestoresTheLibrary) {
    write_file(root / "show.slb", three());
    add(file("ok.sld", "k"), "OK");
    // The file itself can be measured, but its name of 32 characters cannot be stored, so the
    // addition fails at a later stage than a missing file would.
    add(file("long.sld", "l"), std::string(32, 'L').c_str());
    int owns = 1;
    EXPECT_EQ(add_slides(1, 1, 0, &owns), 0);
    // By this point the call has taken the list, so a failure does not mean that the caller still
    // owns it. Callers must go by the owns flag, not by the result.
    EXPECT_EQ(owns, 0);
    EXPECT_EQ(read_file(root / "show.slb"), three());
    EXPECT_TRUE(stdfs::exists(root / "ok.sld")) << "a failed addition keeps its sources";
    EXPECT_NE(out().find("is too long."), std::string::npos);
}

// Names already in a library are names, not paths: a dot, colon or backslash stays.
TEST_F(Slb, AdditionKeepsOldNamesAsTheyAre) {
    // Two entries put the data at 68 + 2 * 36 = 140, and a third moves it to 176. Passing old
    // names through slb_entry_make, which strips directory and extension, would change both of
    // them.
    std::string old = header() + entry("A.B", 140) + entry("C:D\\E", 141) + end_entry() + "a" + "c";
    write_file(root / "show.slb", old);
    add(file("n.sld", "n"), "N");
    int owns = 1;
    ASSERT_EQ(add_slides(0, 1, 1, &owns), 1) << out();
    EXPECT_EQ(read_file(root / "show.slb"),
              header() + entry("A.B", 176) + entry("C:D\\E", 177) + entry("N", 178) + end_entry() + "a" + "c" + "n");
}

// An empty name would end the directory early and lose the slides behind it.
TEST_F(Slb, EmptyNamesAreRefused) {
    write_file(root / "show.slb", three());
    // An empty name given in the list is refused, and the library must come out byte for byte as
    // before.
    add(file("n.sld", "n"), "");
    int owns = 1;
    EXPECT_EQ(add_slides(0, 1, 0, &owns), 0);
    EXPECT_EQ(read_file(root / "show.slb"), three());

    stdfs::remove(root / "show.slb");
    // The name is taken from the file, and ".sld" has nothing left once its extension is removed.
    // The valid b.sld behind it does not rescue the library.
    add(file(".sld", "x"));
    add(file("b.sld", "b"));
    EXPECT_EQ(slb_create(slides.get(), lib().c_str(), 0, 1), 0);
    EXPECT_FALSE(stdfs::exists(root / "show.slb"));
    EXPECT_NE(out().find("Could not create slide library\n\"" + lib() + "\"."), std::string::npos) << out();
}

TEST_F(Slb, AdditionRefusals) {
    struct Case {
        const char* what;
        std::string library;  // empty: no library file
        bool with_slide;
        const char* message;
    };
    // The directory runs to the end of the file without its closing entry, so it cannot be read.
    std::string no_end = header() + entry("ALPHA", 104);
    const Case cases[] = {
        {"no slides", three(), false, "There are no slides to add to the slide library."},
        {"no library", "", true, "Could not back up the existing slide library."},
        {"bad directory", no_end, true, "Could not add to slide library\n\""},
    };
    for (const auto& c : cases) {
        slides.reset();
        stdfs::remove(root / "show.slb");
        clear_output();
        if (!c.library.empty()) write_file(root / "show.slb", c.library);
        if (c.with_slide) add(file("n.sld", "n"), "N");
        int owns = 1;
        EXPECT_EQ(add_slides(0, 1, 0, &owns), 0) << c.what;
        // These refusals come before the call takes the list, so the fixture keeps it and frees it
        // at the next reset.
        EXPECT_EQ(owns, 1) << c.what << ": the caller still owns its list";
        EXPECT_NE(out().find(c.message), std::string::npos) << c.what << ": " << out();
        if (!c.library.empty()) {
            EXPECT_EQ(read_file(root / "show.slb"), c.library) << c.what;
        }
    }
}

// A new slide that cannot be measured stops the addition before the library is touched; only
// spy names the file.
TEST_F(Slb, MissingNewSlide) {
    for (int spying : {0, 1}) {
        slides.reset();
        clear_output();
        // The library is written anew in each pass, so both passes start from the same bytes.
        write_file(root / "show.slb", three());
        add(root / "gone.sld", "GONE");
        settings().spy = spying;
        int owns = 1;
        EXPECT_EQ(add_slides(0, 1, 0, &owns), 0);
        // The setting goes back right after the call, ahead of the checks, so it does not affect
        // whatever runs later.
        settings().spy = 0;
        EXPECT_EQ(owns, 1);
        EXPECT_NE(out().find("Could not add to slide library\n\"" + lib() + "\"."), std::string::npos);
        bool named = out().find("Could not open file \"" + (root / "gone.sld").string() + "\" (read).") != std::string::npos;
        EXPECT_EQ(named, spying == 1) << out();
        EXPECT_EQ(read_file(root / "show.slb"), three());
    }
}

TEST_F(Slb, HeaderCheck) {
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    };
    std::string text = std::string("AutoCAD Slide Library 1.0\r\n\x1a", 28);
    const Case cases[] = {
        {"exact", header(), 1},
        {"free last three bytes", text + std::string("\0xyz", 4), 1},
        {"byte 28 not zero", text + "\x01" + std::string(3, '\0'), 0},
        {"other version", "AutoCAD Slide Library 2.0\r\n\x1a" + std::string(4, '\0'), 0},
        {"lower case", "autocad slide library 1.0\r\n\x1a" + std::string(4, '\0'), 0},
    };
    for (const auto& c : cases) {
        stdfs::path p = file("h.slb", c.bytes);
        planx::fs::File f = planx::fs::open_file(dos(p), "rb");
        EXPECT_EQ(slb_check_header(f.get()), c.result) << c.what;
    }
    clear_output();
    // The text alone is 28 bytes, four short of a header. This counts as a read error with its own
    // message, not as a header that differs.
    stdfs::path p = file("short.slb", text);
    planx::fs::File f = planx::fs::open_file(dos(p), "rb");
    EXPECT_EQ(slb_check_header(f.get()), 0);
    EXPECT_NE(out().find("Error reading the slide library header."), std::string::npos);
}

TEST_F(Slb, DirectoryWithSizes) {
    nlist_ptr list;
    int64_t size = 0;
    ASSERT_EQ(read(three(), list, &size), 1);
    // The size handed back is that of the whole file, not of the directory or of the data.
    EXPECT_EQ(size, 184);
    struct Want {
        const char* name;
        int64_t offset, size;
    };
    // A slide's size is the next offset less its own, and the last slide runs to the end of the
    // file: 179 - 176 = 3, 183 - 179 = 4 and 184 - 183 = 1. ENAME holds the offset first and the
    // size second.
    const Want want[] = {{"ALPHA", 176, 3}, {"BETA", 179, 4}, {"GAMMA", 183, 1}};
    ASSERT_EQ(nlist_count(list.get()), 3);
    int i = 0;
    for (nlist* n = list.get(); n; n = n->NEXT, ++i) {
        EXPECT_STREQ(n->STR2, want[i].name);
        EXPECT_EQ(n->INT1, 1);
        EXPECT_EQ(n->INDEX, 0);
        EXPECT_EQ(n->ENAME[0], want[i].offset);
        EXPECT_EQ(n->ENAME[1], want[i].size);
    }
    list.reset();
    ASSERT_EQ(read(three(), list, &size, 0), 1);
    EXPECT_EQ(list->ENAME[1], 0) << "sizes only when asked for";
    list.reset();
    // An empty library is only the header and the end entry.
    ASSERT_EQ(read(header() + end_entry(), list, &size), 1);
    EXPECT_EQ(list.get(), nullptr);
}

// Offsets from the file are checked before anyone seeks to them.
TEST_F(Slb, BadDirectoriesAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // With one entry the data starts at 32 + 2 * 36 = 104 and these four bytes end at 108. Offset
    // 103 thus lies in the end entry and 109 lies past the end.
    std::string tail = end_entry() + "aaaa";
    const Case cases[] = {
        {"no end entry", header() + entry("A", 104)},
        {"cut inside an entry", header() + entry("A", 104).substr(0, 20)},
        {"no header", std::string("AutoCAD")},
        {"offset inside the directory", header() + entry("A", 32) + tail},
        {"offset before the data", header() + entry("A", 103) + tail},
        {"descending offsets", header() + entry("A", 141) + entry("B", 140) + end_entry() + "aa"},
        {"offset past the end", header() + entry("A", 109) + tail},
        {"huge offset", header() + entry("A", 0xFFFFFFF0u) + tail},
        {"name without its zero", header() + std::string(32, 'N') + entry("", 104).substr(32) + tail},
    };
    for (const auto& c : cases) {
        clear_output();
        nlist_ptr list;
        int64_t size = 0;
        EXPECT_EQ(read(c.bytes, list, &size), 0) << c.what;
        // A refusal leaves no partly read list behind, even when the entries before the bad one
        // were sound.
        EXPECT_EQ(list.get(), nullptr) << c.what;
        EXPECT_NE(out().find("Could not read slide library\n\"READ.SLB\"."), std::string::npos) << c.what;
    }
    // The edges that are still sound: data right after the end entry, an empty slide at the very end.
    nlist_ptr list;
    int64_t size = 0;
    // Two entries put the data at 140, and four bytes of data end the file at 144. B may therefore
    // start at 144 as an empty slide.
    EXPECT_EQ(read(header() + entry("A", 140) + entry("B", 144) + tail, list, &size), 1);
    EXPECT_EQ(nlist_count(list.get()), 2);
}

TEST_F(Slb, EntryTools) {
    unsigned char e[36];
    // The four bytes of the offset differ, so a wrong byte order would show; they are stored as 04
    // 03 02 01. The path loses its drive, directory and extension, and the rest becomes upper
    // case.
    ASSERT_EQ(slb_entry_make("C:\\SLIDES\\Floor_2.SLD", 0x01020304u, e), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(e), 36), entry("FLOOR_2", 0x01020304u));
    std::string name = "x";
    uint32_t offset = 7;
    EXPECT_EQ(slb_entry_parse(e, name, &offset), 1);
    EXPECT_EQ(name, "FLOOR_2");
    EXPECT_EQ(offset, 0x01020304u);
    // A null name makes the end entry: the offset 99 is ignored and zeros are written.
    ASSERT_EQ(slb_entry_make(nullptr, 99, e), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(e), 36), end_entry());
    // Parsing the end entry returns 0, which is how a reader of the directory knows to stop, and
    // it overwrites the old offset with 0.
    EXPECT_EQ(slb_entry_parse(e, name, &offset), 0);
    EXPECT_EQ(offset, 0u);

    nlist_ptr list;
    for (const char* s : {"A", "B"}) nlist_add(slot_of(list), s, NLIST_LAST);
    // The second argument is the value and the third picks the field: 5 goes to INT2, then 4 to
    // INT1.
    nlist_set_int_all(list.get(), 5, 2);
    nlist_set_int_all(list.get(), 4, 1);
    for (nlist* n = list.get(); n; n = n->NEXT) {
        EXPECT_EQ(n->INT1, 4);
        EXPECT_EQ(n->INT2, 5);
    }
    list->ENAME[0] = 104;
    list->NEXT->ENAME[0] = 110;
    // The second argument is the file size, which closes the last slide: 110 - 104 = 6 and 200 -
    // 110 = 90. The list must be in offset order for the differences to be right.
    slb_entry_sizes(list.get(), 200);
    EXPECT_EQ(list->ENAME[1], 6);
    EXPECT_EQ(list->NEXT->ENAME[1], 90);
}

}  // namespace
