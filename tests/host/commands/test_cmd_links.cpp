// Entities tied to objects and to each other (links_r2018, made with ezdxf): copies get their own
// objects and links, erasures leave nothing in the file that names what is gone, an exploded
// polyline's pieces keep its properties, and undo takes each back to the byte.
#include "cmd_fixture.h"
#include "host/db/db_links.h"
#include "host/db/db_records.h"
#include "host/select/sel_matrix.h"
#include "host/select/sel_sets.h"
#include "host/select/sel_xform.h"
#include "support/dxf_out.h"

#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>

namespace planx::host::cmd::testing {
namespace {

// The drawing goes straight into the host instead of being returned, because ASSERT_TRUE only
// compiles in a function returning void. The fixture must read without warnings, so that a warning
// met later, on reading back, comes from what the command wrote.
void open_links() {
    auto r = dxf::dxf_read(std::string(PLANX_TEST_DATA) + "/links_r2018.dxf");
    ASSERT_TRUE(r.ok()) << r.error.text();
    EXPECT_TRUE(r.warnings.empty());
    set_drawing(std::move(r.drawing));
}

// The drawing written (also to dxf-out for the outside reader) and read back.
std::unique_ptr<db::Drawing> written(const std::string& name) {
    // This returns a value, so it can only use EXPECT. The message after a failed EXPECT is
    // streamed on failure alone, so front() isn't reached when the warning list is empty.
    std::string text = dxf_text();
    // Binary mode keeps the line ends as dxf_text made them. The temporary stream closes at the
    // end of the statement; the read below works from the string, not from this file.
    std::ofstream(test::dxf_out(name), std::ios::binary) << text;
    auto r = dxf::dxf_read_buffer(text);
    EXPECT_TRUE(r.ok()) << r.error.text();
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front().text();
    return std::move(r.drawing);
}

// Results keep the order of d.entities(), and the tests index by it: [0] is the original and later
// entries are copies in the order they were made. The pointers lead into the drawing, so it must
// outlive the vector.
std::vector<const db::Entity*> live_of(const db::Drawing& d, std::string_view type) {
    std::vector<const db::Entity*> out;
    for (db::ObjId id : d.entities())
        if (const db::Entity* e = d.entity(id); e && !e->erased && !e->dead() && e->type == type) out.push_back(e);
    return out;
}

// Every tag an entity keeps as read, in order.
db::RawTags kept_tags(const db::Entity& e) {
    db::RawTags out;
    for (const auto& k : e.kept()) out.insert(out.end(), k.tags.begin(), k.tags.end());
    return out;
}

// The handles a brace group ("{ACAD_REACTORS") of the tags names.
std::vector<db::Handle> in_brace(const db::RawTags& tags, std::string_view name) {
    // A handle that can't be parsed is kept as 0 instead of being dropped, so a broken link still
    // counts and fails a comparison.
    std::vector<db::Handle> out;
    bool inside = false;
    for (const auto& t : tags) {
        // Every 102 tag resets the flag, so the closing "}" ends the group just as the start of
        // another one does. From 102 "{ACAD_REACTORS", 330 "1F", 102 "}" the result is the single
        // handle 1F.
        if (t.code == 102) inside = t.value == name;
        else if (inside) out.push_back(db::parse_handle(t.value).value_or(0));
    }
    return out;
}

// Collects the unbroken run of 330 tags after each 97. The count held in the 97 itself isn't
// compared with the run: 97 "1", 330 "2A" gives 2A, and a 97 followed by another code gives
// nothing.
std::vector<db::Handle> hatch_boundary(const db::Entity& hatch) {
    db::RawTags tags = kept_tags(hatch);
    std::vector<db::Handle> out;
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (tags[i].code == 97)
            for (std::size_t j = i + 1; j < tags.size() && tags[j].code == 330; ++j)
                out.push_back(db::parse_handle(tags[j].value).value_or(0));
    return out;
}

// Returns the first match, or an empty string if there is none. A code can mean different things
// in different subclasses, so after_subclass limits the search to tags whose latest 100 marker has
// that name; left empty, it takes the first match anywhere.
std::string tag_value(const db::RawTags& tags, int code, std::string_view after_subclass = {}) {
    std::string_view sub;
    for (const auto& t : tags) {
        if (t.code == 100) sub = t.value;
        if (t.code == code && (after_subclass.empty() || sub == after_subclass)) return t.value;
    }
    return {};
}

// The XRECORD texts (group 1) of the extension dictionary an entity names.
std::set<std::string> records_of(const db::Drawing& d, const db::Entity& e) {
    // Follows the links entity, dictionary, entries, records. If the entity names no dictionary,
    // or more than one, the set stays empty and the caller's comparison fails. Being a set, it
    // hides duplicates, so the number of records has to be checked apart.
    std::set<std::string> out;
    std::vector<db::Handle> dict = in_brace(kept_tags(e), "{ACAD_XDICTIONARY");
    if (dict.size() != 1) return out;
    const db::DbObject* x = d.objects.find(dict[0]);
    if (x == nullptr) return out;
    // An object has one owner, so a copy that still named the original's dictionary would fail
    // here even though the texts matched.
    EXPECT_EQ(db::object_owner(*x), e.handle);
    for (const auto& entry : db::dictionary_entries(*x))
        if (const db::DbObject* r = d.objects.find(entry.object)) {
            EXPECT_EQ(db::object_owner(*r), dict[0]);
            out.insert(tag_value(r->raw, 1));
        }
    return out;
}

int count_type(const db::Drawing& d, std::string_view type) {
    int n = 0;
    for (const auto& o : d.objects.list) n += o.type == type;
    return n;
}

class Links : public CmdTest {
protected:
    int on_all(std::vector<A> answers) {
        std::vector<db::ObjId> ids;
        for (db::ObjId id : drawing().entities())
            if (const db::Entity* e = drawing().entity(id); e && !e->erased && !e->dead()) ids.push_back(id);
        return on(ids, std::move(answers));
    }
    // Runs a command on a selection. The picks and the Enter that ends them go in right after the
    // command name, so {COPY, from, to} is sent as {COPY, picks, Enter, from, to}. The answers
    // must hold at least the command name. The set is freed only after the command has used it.
    int on(const std::vector<db::ObjId>& ids, std::vector<A> answers) {
        ads_name ss;
        EXPECT_EQ(select::sel_new_set(ids, ss), RTNORM);
        answers.insert(answers.begin() + 1, {PICKS(ss), kEnter});
        int rc = send(answers);
        ads_ssfree(ss);
        return rc;
    }
    // At least one live entity of the type must exist, since front() is taken unchecked. After a
    // copy this is still the original, which comes earlier in the drawing.
    db::ObjId first(std::string_view type) { return live_of(drawing(), type).front()->id; }
};

TEST_F(Links, CopiesGetTheirOwnObjectsAndLinks) {
    open_links();
    // The handle seed is left out of the text, so the comparison after undo doesn't depend on
    // which handle would be given out next.
    std::string before = without_handseed(dxf_text());
    ASSERT_EQ(on_all({S("_.COPY"), P(0, 0), P(0, 100)}), RTNORM) << transcript().text();
    auto d = written("links_copied.dxf");

    auto lines = live_of(*d, "LINE");
    ASSERT_EQ(lines.size(), 2u);
    std::set<std::string> want{"first record", "second record"};
    for (const auto* l : lines) {
        EXPECT_EQ(records_of(*d, *l), want) << db::handle_text(l->handle);
        EXPECT_EQ(tag_value(kept_tags(*l), 1), "application group");
    }
    // Two records for each of two lines. A copy sharing the original's records would leave 2.
    EXPECT_EQ(count_type(*d, "XRECORD"), 4);
    // The copy is in no group: the group lists the original alone, and the copy names no group.
    const db::DbObject* group = nullptr;
    for (const auto& o : d->objects.list)
        if (o.type == "GROUP") group = &o;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(db::group_members(*group), std::vector<db::Handle>{lines[0]->handle});
    EXPECT_TRUE(in_brace(kept_tags(*lines[1]), "{ACAD_REACTORS").empty());

    auto hatches = live_of(*d, "HATCH");
    auto circles = live_of(*d, "CIRCLE");
    ASSERT_EQ(hatches.size(), 2u);
    ASSERT_EQ(circles.size(), 2u);
    // The link is checked from both ends and pair by pair: hatch i names circle i, and circle i
    // names hatch i back. A copied hatch still tied to the original circle would fail at i = 1.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(tag_value(kept_tags(*hatches[i]), 71, "AcDbHatch"), "1");
        EXPECT_EQ(hatch_boundary(*hatches[i]), std::vector<db::Handle>{circles[i]->handle});
        EXPECT_EQ(in_brace(kept_tags(*circles[i]), "{ACAD_REACTORS"), std::vector<db::Handle>{hatches[i]->handle});
    }

    auto images = live_of(*d, "IMAGE");
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(count_type(*d, "IMAGEDEF_REACTOR"), 2);
    const db::DbObject* def = nullptr;
    for (const auto& o : d->objects.list)
        if (o.type == "IMAGEDEF") def = &o;
    ASSERT_NE(def, nullptr);
    // Each image must own the reactor it names, and the image definition must list that reactor
    // too. Both images are checked against the same definition.
    for (const auto* im : images) {
        db::Handle reactor = db::parse_handle(tag_value(kept_tags(*im), 360)).value_or(0);
        const db::DbObject* r = d->objects.find(reactor);
        ASSERT_NE(r, nullptr) << db::handle_text(im->handle);
        EXPECT_EQ(db::object_owner(*r), im->handle);
        EXPECT_TRUE(db::reactors_name(*def, reactor));
    }

    // The copied MTEXT names the copied TEXT.
    auto mtexts = live_of(*d, "MTEXT");
    auto texts = live_of(*d, "TEXT");
    ASSERT_EQ(mtexts.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // Extended data holds the handle under 1005 as text, so it is compared with the handle's
        // text form.
        const db::Group* g = db::find_group(mtexts[i]->xdata().front().groups, 1005);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(*g->str(), db::handle_text(texts[i]->handle));
    }

    // One undo must take back the whole copy, objects and links included.
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(without_handseed(dxf_text()), before);
}

// A hatch copied without its boundary, or a boundary without its hatch, follows nothing.
TEST_F(Links, CopiedApartAHatchAndItsBoundaryFollowNothing) {
    open_links();
    // The order of these three copies fixes the indices below: [1] is the pair copied together,
    // hatches[2] the hatch copied alone, circles[2] the circle copied alone.
    ASSERT_EQ(on({first("HATCH"), first("CIRCLE")}, {S("_.COPY"), P(0, 0), P(0, 50)}), RTNORM);
    ASSERT_EQ(on({first("HATCH")}, {S("_.COPY"), P(0, 0), P(50, 0)}), RTNORM);
    ASSERT_EQ(on({first("CIRCLE")}, {S("_.COPY"), P(0, 0), P(-50, 0)}), RTNORM);
    auto d = written("links_apart.dxf");
    auto hatches = live_of(*d, "HATCH");
    auto circles = live_of(*d, "CIRCLE");
    ASSERT_EQ(hatches.size(), 3u);
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_EQ(tag_value(kept_tags(*hatches[1]), 71, "AcDbHatch"), "1");
    EXPECT_EQ(hatch_boundary(*hatches[1]), std::vector<db::Handle>{circles[1]->handle});
    // Copied alone, the hatch has its associative flag cleared as well as its boundary handles
    // removed.
    EXPECT_EQ(tag_value(kept_tags(*hatches[2]), 71, "AcDbHatch"), "0");
    EXPECT_TRUE(hatch_boundary(*hatches[2]).empty());
    EXPECT_TRUE(in_brace(kept_tags(*circles[2]), "{ACAD_REACTORS").empty());
}

// What an erased entity owns goes with it, and what named it names it no longer; undo brings all back.
TEST_F(Links, ErasedEntitiesLeaveNoOrphans) {
    struct Case {
        const char* type;
        const char* object_gone;  // objects of this kind the file no longer holds
    } cases[] = {{"LINE", "XRECORD"}, {"CIRCLE", nullptr}, {"IMAGE", "IMAGEDEF_REACTOR"}, {"HATCH", nullptr}};
    for (const auto& c : cases) {
        open_links();
        std::string before = without_handseed(dxf_text());
        // Read before the erase, since first() passes over erased entities.
        db::Handle erased = drawing().entity(first(c.type))->handle;
        ASSERT_EQ(on({first(c.type)}, {S("_.ERASE")}), RTNORM) << c.type;
        // Searched below for the handle as a whole line, with a newline on either side, so that 2A
        // isn't found inside 12A.
        std::string text = dxf_text();
        auto d = written(std::string("links_erased_") + c.type + ".dxf");
        if (c.object_gone) {
            EXPECT_EQ(count_type(*d, c.object_gone), 0) << c.type;
        }
        // No handle of the erased entity, or of what it owned, is left in the file.
        EXPECT_EQ(text.find("\n" + db::handle_text(erased) + "\n"), std::string::npos) << c.type;
        for (const auto* e : live_of(*d, "HATCH"))
            if (std::string(c.type) == "CIRCLE") {
                EXPECT_EQ(tag_value(kept_tags(*e), 71, "AcDbHatch"), "0");
                EXPECT_TRUE(hatch_boundary(*e).empty());
            }
        // The group of the line alone goes with it: readers drop an empty group.
        EXPECT_EQ(count_type(*d, "GROUP"), std::string(c.type) == "LINE" ? 0 : 1) << c.type;
        // The group dictionary itself must survive even when its last entry goes.
        ASSERT_NE(d->objects.named("ACAD_GROUP"), nullptr);
        EXPECT_EQ(db::dictionary_entries(*d->objects.named("ACAD_GROUP")).size(), std::string(c.type) == "LINE" ? 0u : 1u)
            << c.type;
        ASSERT_EQ(send({S("_.U")}), RTNORM);
        EXPECT_EQ(without_handseed(dxf_text()), before) << c.type;
    }
}

TEST_F(Links, ExplodedPolylinePiecesKeepItsProperties) {
    open_links();
    db::ObjId pl = first("POLYLINE");
    // An entity name pairs the id with the tag of the drawing it belongs to.
    ads_name n{static_cast<std::int64_t>(pl), drawing().tag};
    ASSERT_EQ(send({S("_.EXPLODE"), E(n)}), RTNORM) << transcript().text();
    auto d = written("links_exploded.dxf");
    std::vector<const db::Entity*> pieces = live_of(*d, "LINE");
    auto arcs = live_of(*d, "ARC");
    ASSERT_EQ(arcs.size(), 1u);
    // Live lines come in drawing order, so the fixture's own line is first. Without it, one line
    // and one arc are left: the two pieces.
    pieces.erase(pieces.begin());  // the line of the fixture
    pieces.push_back(arcs[0]);
    ASSERT_EQ(pieces.size(), 2u);
    for (const auto* p : pieces) {
        db::RawTags k = kept_tags(*p);
        EXPECT_EQ(tag_value(k, 370), "50") << p->type;
        // Kept tags hold text, so numbers are compared in decimal: 0x3366CC is "3368652" and
        // 0x02000080 below is "33554560".
        EXPECT_EQ(tag_value(k, 420), std::to_string(0x3366CC)) << p->type;
        EXPECT_EQ(tag_value(k, 440), std::to_string(0x02000080)) << p->type;
        EXPECT_EQ(db::group_int(p->groups(), 62), 5) << p->type;
        // The default of 1.0 differs from the expected 2.5, so a piece that lost its 48 fails.
        EXPECT_DOUBLE_EQ(db::group_real(p->groups(), 48, 1.0), 2.5) << p->type;
    }
}

// Extended-data points under a transform: 1010 stays, 1011 goes as a position, 1012 as a
// displacement, 1013 as a direction of its own length.
TEST_F(Links, ExtendedDataPointsGoByTheirKind) {
    using select::Mat4;
    const double q = std::numbers::pi / 2;
    // Every case starts from 1011 (1,0,0), 1012 (2,0,0) and 1013 (1,0,0). Moving by (5,5,0) shifts
    // only the position, to (6,5,0). Doubling and a quarter turn take the position to (0,2,0) and
    // the displacement to (0,4,0), while the direction turns to (0,1,0) and keeps its length of 1.
    struct Case {
        const char* what;
        Mat4 m;
        Point3 p1011, p1012, p1013;
    } cases[] = {
        {"move", Mat4::translation({5, 5, 0}), {6, 5, 0}, {2, 0, 0}, {1, 0, 0}},
        {"turn", select::sel_rotation({0, 0, 0}, {0, 0, 1}, q), {0, 1, 0}, {0, 2, 0}, {0, 1, 0}},
        {"scale and turn", select::sel_rotation({0, 0, 0}, {0, 0, 1}, q) * Mat4{{{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}}},
         {0, 2, 0}, {0, 4, 0}, {0, 1, 0}},
        {"mirror", select::sel_reflection({0, 0, 0}, {0, 1, 0}, {0, 0, 1}), {-1, 0, 0}, {-2, 0, 0}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        // Each case starts from a reset host, so the application name is registered anew before
        // extended data is put under it.
        reset_host();
        ASSERT_EQ(ads_regapp("PX_TEST"), RTNORM);
        db::ObjId id = id_of(entmake({{0, std::string("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}));
        drawing().edit_entity(id)->xdata() = {
            {"PX_TEST", {{1010, Point3{1, 0, 0}}, {1011, Point3{1, 0, 0}}, {1012, Point3{2, 0, 0}}, {1013, Point3{1, 0, 0}}}}};
        select::sel_xform_entity(drawing(), id, c.m);
        const db::GroupList& g = drawing().entity(id)->xdata().front().groups;
        // A tolerance is needed because the cosine of a quarter turn in floating point isn't
        // exactly zero.
        auto near = [&](int code, const Point3& want) {
            Point3 p = db::group_point(g, code);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], want[i], 1e-9) << c.what << " " << code << "[" << i << "]";
        };
        // Expected the same in every case, so it has no column in the table.
        near(1010, {1, 0, 0});
        near(1011, c.p1011);
        near(1012, c.p1012);
        near(1013, c.p1013);
    }
}

}  // namespace
}  // namespace planx::host::cmd::testing
