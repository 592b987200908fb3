/*
 * Checks that a DXF drawing survives being read and saved, and that different routes to the same
 * result agree. The fixture tests each read their own copy, write it to a file or string, and
 * compare either the models, through a dump keyed by handle, or the written texts. Records come
 * from the reader with their groups, kept tags and extended data packed as bytes, and asking for a
 * list decodes it in place. Several tests therefore count packed records before and after a step,
 * and the order of those calls matters.
 */
#include "host/db/db_entities.h"
#include "host/db/db_records.h"
#include "host/dxf/dxf.h"
#include "support/dxf_out.h"
#include "dxf_model_dump.h"
#include "support/case_names.h"
#include "support/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

using namespace planx;
using planx::test::dump;

namespace {

// A name added here runs through each TEST_P of the suite. Its fixture therefore needs at least
// one entity with packed groups that is neither foreign nor erased, or the packing and undo tests
// fail for want of something to work on.
const char* kFixtures[] = {"sample_r12", "sample_r2000", "sample_r2004", "sample_r2007",
                           "sample_r2010", "sample_r2013", "sample_r2018", "every_kind_r2018"};

std::string fixture(const std::string& name) { return std::string(PLANX_TEST_DATA) + "/" + name + ".dxf"; }

// Sorts a copy, so the dump stays as it was. The stable sort matters because repeated codes are
// told apart by position: codes 40, 10, 40 become 10, 40, 40 with the two 40s in their first
// order.
db::GroupList by_code(db::GroupList g) {
    std::stable_sort(g.begin(), g.end(), [](const db::Group& a, const db::Group& b) { return a.code < b.code; });
    return g;
}

bool have_ezdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

class RoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(RoundTrip, SavedDrawingReadsBackTheSame) {
    auto first = dxf::dxf_read(fixture(GetParam()));
    ASSERT_TRUE(first.ok()) << first.error.text();
    std::string out = test::dxf_out(std::string("roundtrip_") + GetParam() + ".dxf");
    auto err = dxf::dxf_write(*first.drawing, out);
    ASSERT_FALSE(err) << err->text();
    auto second = dxf::dxf_read(out);
    ASSERT_TRUE(second.ok()) << second.error.text();

    auto a = dump(*first.drawing), b = dump(*second.drawing);
    EXPECT_EQ(a.order, b.order);
    // The loop below looks only for what the first drawing has; equal counts are what rule out an
    // extra entity in the second.
    EXPECT_EQ(a.entities.size(), b.entities.size());
    for (const auto& [h, e] : a.entities) {
        auto it = b.entities.find(h);
        ASSERT_NE(it, b.entities.end()) << "entity " << std::hex << h << " " << e.type << " lost";
        EXPECT_EQ(e.type, it->second.type) << std::hex << h;
        // An R12 file may order a kind's groups differently from R2000; groups of one code keep their order.
        EXPECT_EQ(by_code(e.groups), by_code(it->second.groups)) << e.type << " " << std::hex << h;
        EXPECT_EQ(e.xdata, it->second.xdata) << e.type << " " << std::hex << h;
        EXPECT_EQ(e.kept, it->second.kept) << e.type << " " << std::hex << h;
        EXPECT_EQ(e.subs, it->second.subs) << e.type << " " << std::hex << h;
        EXPECT_EQ(e.parts, it->second.parts) << e.type << " " << std::hex << h;
        EXPECT_EQ(e.block, it->second.block) << e.type << " " << std::hex << h;
    }
    EXPECT_EQ(a.entries.size(), b.entries.size());
    for (const auto& [key, e] : a.entries) {
        auto it = b.entries.find(key);
        ASSERT_NE(it, b.entries.end()) << key.first << " " << key.second << " lost";
        EXPECT_EQ(e, it->second) << key.first << " " << key.second;
    }
    EXPECT_EQ(first.drawing->objects, second.drawing->objects);
    EXPECT_EQ(first.drawing->classes, second.drawing->classes);
    // The seed may grow over a save but not shrink, since a lower one could give out a handle
    // already in use.
    EXPECT_GE(second.drawing->handseed(), first.drawing->handseed());

    // Saving again gives the same file.
    std::string again = test::dxf_out(std::string("roundtrip2_") + GetParam() + ".dxf");
    ASSERT_FALSE(dxf::dxf_write(*second.drawing, again));
    std::ifstream f1(out), f2(again);
    std::string t1((std::istreambuf_iterator<char>(f1)), {}), t2((std::istreambuf_iterator<char>(f2)), {});
    auto diff = std::mismatch(t1.begin(), t1.end(), t2.begin(), t2.end());
    EXPECT_TRUE(t1 == t2) << "files differ at line "
                          << std::count(t1.begin(), diff.first, '\n') + 1;
}

TEST_P(RoundTrip, OutsideReaderSeesTheSameDrawing) {
    if (!have_ezdxf()) GTEST_SKIP() << "ezdxf not installed";
    auto d = dxf::dxf_read(fixture(GetParam()));
    ASSERT_TRUE(d.ok()) << d.error.text();
    std::string out = test::dxf_out(std::string("compare_") + GetParam() + ".dxf");
    ASSERT_FALSE(dxf::dxf_write(*d.drawing, out));
    // The script's exit status is the verdict: 0 means it found the two files equal.
    std::string cmd = "/usr/bin/python3 " PLANX_SOURCE_DIR "/tools/dxfcompare.py " + fixture(GetParam()) + " " + out;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

std::string file_text(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

// Read from the file or from its text, saved to a file or to a string: one drawing, one text.
void expect_routes_agree(const std::string& text, const std::string& name) {
    auto from_text = dxf::dxf_read_buffer(text);
    ASSERT_TRUE(from_text.ok()) << from_text.error.text();
    test::TempDir dir("dxf-routes");
    test::write_file(dir / "in.dxf", text);
    auto from_file = dxf::dxf_read((dir / "in.dxf").string());
    ASSERT_TRUE(from_file.ok()) << from_file.error.text();
    // This string is the reference for both checks: the drawing read from the file must write the
    // same string, and then the same bytes when saved to disk.
    std::string saved = dxf::dxf_write_string(*from_text.drawing);
    EXPECT_EQ(dxf::dxf_write_string(*from_file.drawing), saved);
    std::string out = test::dxf_out("routes_out_" + name + ".dxf");
    ASSERT_FALSE(dxf::dxf_write(*from_file.drawing, out));
    EXPECT_TRUE(file_text(out) == saved) << "the saved file differs from the saved text";
}

TEST_P(RoundTrip, FileAndTextRoutesAgree) { expect_routes_agree(file_text(fixture(GetParam())), GetParam()); }

TEST(RoundTripRoutes, ValuesLongerThanTheWritersBufferAgree) {
    // Texts of 600,000 characters, one as it is and one with a character to escape.
    auto text_entity = [](const char* handle, const std::string& value) {
        return "  0\nTEXT\n  5\n" + std::string(handle) + "\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n  1\n" +
               value + "\n";
    };
    // The second value has 600,002 characters: the ^J stands between two runs of 300,000, so long
    // stretches lie on both sides of the escape.
    std::string text = "  0\nSECTION\n  2\nENTITIES\n" + text_entity("2A", std::string(600000, 'k')) +
                       text_entity("2B", std::string(300000, 't') + "^J" + std::string(300000, 't')) +
                       "  0\nENDSEC\n  0\nEOF\n";
    expect_routes_agree(text, "long_values");
}

// Records of the drawing whose groups or kept tags are still in packed form.
std::size_t packed_records(const db::Drawing& d) {
    // Counts a record once however many of its three lists are packed. Ids start at 1 and end
    // before next_id().
    std::size_t n = 0;
    for (db::ObjId id = 1; id < d.next_id(); ++id)
        if (const db::Record* r = d.record(id);
            !r->packed_groups().empty() || !r->packed_kept().empty() || !r->packed_xdata().empty())
            ++n;
    return n;
}

TEST_P(RoundTrip, PackedAndDecodedRecordsWriteTheSameText) {
    // Two separate reads are needed because decoding changes the records of a drawing, even
    // through a const pointer.
    auto packed = dxf::dxf_read(fixture(GetParam())), decoded = dxf::dxf_read(fixture(GetParam()));
    ASSERT_TRUE(packed.ok() && decoded.ok()) << packed.error.text();
    EXPECT_GT(packed_records(*decoded.drawing), 0u) << "records read are packed";
    for (db::ObjId id = 1; id < decoded.drawing->next_id(); ++id) {
        const db::Record* r = decoded.drawing->record(id);
        // Called only for their effect of decoding the lists; the count of 0 below confirms it.
        r->groups();
        r->kept();
        r->xdata();
    }
    EXPECT_EQ(packed_records(*decoded.drawing), 0u);
    std::string a = dxf::dxf_write_string(*packed.drawing), b = dxf::dxf_write_string(*decoded.drawing);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "files differ at line " << std::count(a.begin(), std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first, '\n') + 1;
}

TEST_P(RoundTrip, RecordsPackedAsReadHoldWhatTheirListsPackTo) {
    auto r = dxf::dxf_read(fixture(GetParam()));
    ASSERT_TRUE(r.ok()) << r.error.text();
    const db::Drawing& d = *r.drawing;
    db::PackStore store;
    std::size_t compared = 0;
    for (db::ObjId id = 1; id < d.next_id(); ++id) {
        const db::Record* rec = d.record(id);
        auto g = rec->packed_groups(), k = rec->packed_kept(), x = rec->packed_xdata();
        // Nothing packed means nothing to compare; the count at the end fails the test if all
        // records were passed over.
        if (g.empty() && k.empty() && x.empty()) continue;
        db::GroupList groups;
        db::Kept kept;
        db::Xdata xdata;
        db::unpack_groups(g, groups);
        db::unpack_kept(k, kept);
        db::unpack_xdata(x, xdata);
        db::PackedLists p = db::pack_lists(store, groups, kept, xdata);
        ASSERT_EQ(p.groups, g.size()) << rec->type << " " << rec->handle;
        ASSERT_EQ(p.kept, k.size()) << rec->type << " " << rec->handle;
        ASSERT_EQ(p.xdata, x.size()) << rec->type << " " << rec->handle;
        // The repacked lists lie back to back in one block: with 40 bytes of groups and 12 of kept
        // tags, the extended data starts at byte 52. The sizes are asserted first, so the
        // comparison does not run past the block.
        auto same = [](const std::byte* a, db::Bytes b) { return std::equal(b.begin(), b.end(), a); };
        EXPECT_TRUE(same(p.data, g) && same(p.data + p.groups, k) && same(p.data + p.groups + p.kept, x))
            << rec->type << " " << rec->handle;
        ++compared;
    }
    EXPECT_GT(compared, 0u);
}

TEST_P(RoundTrip, WritingAndScanningDecodeNoEntity) {
    auto r = dxf::dxf_read(fixture(GetParam()));
    ASSERT_TRUE(r.ok()) << r.error.text();
    const db::Drawing& d = *r.drawing;
    auto packed_entities = [&] {  // lists of entities still packed
        // Counts lists, up to three for an entity, so decoding even one of them lowers the total.
        std::size_t n = 0;
        for (db::ObjId id = 1; id < d.next_id(); ++id)
            if (const db::Entity* e = d.entity(id))
                n += !e->packed_groups().empty() + !e->packed_kept().empty() + !e->packed_xdata().empty();
        return n;
    };
    std::size_t before = packed_entities();
    EXPECT_GT(before, 0u);
    EXPECT_FALSE(dxf::dxf_write_string(*r.drawing).empty());
    for (db::ObjId id = 1; id < d.next_id(); ++id)
        if (const db::Entity* e = d.entity(id)) {
            // The results are dropped on purpose; what counts is that these calls leave the lists
            // packed.
            db::entity_layer(*e);
            db::entity_in_paper_space(*e);
            db::entity_view(d, *e);
            e->each_xdata_app([](std::string_view) {});
        }
    EXPECT_EQ(packed_entities(), before);
}

TEST_P(RoundTrip, AnEditOfAPackedRecordUndoneWritesTheSameFile) {
    auto r = dxf::dxf_read(fixture(GetParam()));
    ASSERT_TRUE(r.ok()) << r.error.text();
    db::Drawing& d = *r.drawing;
    std::string before = dxf::dxf_write_string(d);
    db::ObjId target = 0;
    for (db::ObjId id : d.entities())
        if (const db::Entity* e = d.entity(id); !e->packed_groups().empty() && !e->foreign && !e->erased) {
            target = id;
            break;
        }
    ASSERT_NE(target, 0u);
    // An empty journal and a single step around both edits let steps(1) take back the colour and
    // the cleared tags together.
    d.journal().clear();
    d.journal().begin_step("CHANGE");
    db::set_group(d.edit(target)->groups(), {62, std::int16_t{3}});  // a colour: saving adds no table entry for it
    d.edit(target)->kept().clear();
    d.journal().end_step();
    // Without this check, an edit that changed nothing would make the comparison after the undo
    // pass.
    EXPECT_NE(dxf::dxf_write_string(d), before);
    d.journal().steps(1);
    std::string after = dxf::dxf_write_string(d);
    EXPECT_TRUE(before == after) << "files differ at line "
                                 << std::count(before.begin(), std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first, '\n') + 1;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RoundTrip, ::testing::ValuesIn(kFixtures), planx::test::PrintedName());

}  // namespace
