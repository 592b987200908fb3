// Every entity kind of drawings read from R12 and R2018 files, moved, copied, mirrored and arrayed
// by the host's commands, ends as ads_xformss leaves it with the same matrix; its drawn shape is
// the original's shape carried by the matrix; and a command refused for a kind kept only as read
// leaves the drawing's DXF text as it was.
#include "cmd_fixture.h"
#include "host/db/db_kept.h"
#include "host/db/db_kinds.h"
#include "host/db/db_records.h"
#include "host/dxf/dxf.h"
#include "host/select/sel_matrix.h"
#include "host/select/sel_sets.h"
#include "host/select/sel_shape.h"
#include "host/select/sel_xform.h"
#include "support/dxf_out.h"

#include <filesystem>
#include <fstream>
#include <numbers>
#include <regex>

namespace planx::host::cmd::testing {
namespace {

using select::Mat4;

std::string fixture(const std::string& name) {
    // The drawings of every kind are the DXF reader's fixtures; a few small ones are here.
    std::filesystem::path own = std::filesystem::path(PLANX_TEST_DATA) / (name + ".dxf");
    if (std::filesystem::exists(own)) return own.string();
    return (std::filesystem::path(PLANX_TEST_DATA).parent_path().parent_path() / "dxf" / "data" / (name + ".dxf"))
        .string();
}

void open_fixture(const std::string& name) {
    auto r = dxf::dxf_read(fixture(name));
    ASSERT_TRUE(r.ok()) << r.error.text();
    set_drawing(std::move(r.drawing));
}

std::string dxf_text() {
    dxf::DxfError err;
    std::string t = dxf::dxf_write_string(drawing(), &err);
    EXPECT_FALSE(t.empty()) << err.text();
    return t;
}

std::string without_handseed(const std::string& text) {
    static const std::regex seed("\\$HANDSEED\r?\n *5\r?\n[0-9A-Fa-f]+");
    return std::regex_replace(text, seed, "$$HANDSEED");
}

// The main entities of the drawing's model and paper space, by handle, in drawing order.
std::vector<db::Handle> main_entities() {
    std::vector<db::Handle> out;
    for (db::ObjId id : drawing().entities())
        if (const db::Entity* e = drawing().entity(id); e && !e->erased && !e->dead() && e->owner == 0 && e->block == 0)
            out.push_back(e->handle);
    return out;
}

const db::Entity& by_handle(db::Handle h) {
    const db::Entity* e = drawing().entity(drawing().by_handle(h));
    if (e == nullptr) throw std::runtime_error("no entity of that handle");
    return *e;
}

// A command, its answers once the selection is given, and the matrix that its result (the
// entity moved, or the newest copy) should match.
struct Case {
    const char* name;
    std::vector<A> answers;
    Mat4 matrix;
    bool copies;
    bool mirrors;
};

Mat4 reflect_x_at(double x) {
    Mat4 m = Mat4::identity();
    m.m[0][0] = -1;
    m.m[0][3] = 2 * x;
    return m;
}

std::string command(const Case& c) {
    std::string n = c.name;
    return n.substr(0, n.find(' '));
}

std::vector<Case> cases() {
    return {
        {"MOVE", {P(0, 0), P(3, 4)}, Mat4::translation({3, 4, 0}), false, false},
        {"COPY", {P(1, 1), P(-1, 3)}, Mat4::translation({-2, 2, 0}), true, false},
        {"MIRROR", {P(1, 0), P(1, 5), S("_No")}, reflect_x_at(1), true, true},
        {"ARRAY R", {S("_Rectangular"), I(1), I(2), R(5)}, Mat4::translation({5, 0, 0}), true, false},
        // Two copies over a quarter turn: the one copy is turned a quarter about (1, 2).
        {"ARRAY P", {S("_Polar"), P(1, 2), I(2), R(90), S("_Yes")}, select::sel_rotation({1, 2, 0}, {0, 0, 1}, std::numbers::pi / 2),
         true, false},
    };
}

// What an entity holds, as compared: its groups, its kept tags without what ties it to other
// records (handles, owners, reactors: a copy has its own), and its sub-entities' groups.
struct Snapshot {
    std::string type;
    db::GroupList groups;
    std::vector<db::RawTag> kept;
    std::vector<db::GroupList> subs;
};

std::vector<db::RawTag> comparable(const db::Entity& e) {
    std::vector<db::RawTag> out;
    bool inside = false;
    std::string subclass;
    for (const auto& part : e.kept())
        for (std::size_t i = 0; i < part.tags.size(); ++i) {
            const db::RawTag& t = part.tags[i];
            if (t.code == 100) subclass = t.value;
            if (t.code == 102) {
                inside = !t.value.empty() && t.value.front() == '{';
                continue;
            }
            if (inside || t.code == 5 || t.code == 330 || t.code == 360) continue;
            // A hatch's associativity and a path's count of boundary objects, which a copy sets
            // to none (before the objects, the next path or the hatch's style).
            int next = i + 1 < part.tags.size() ? part.tags[i + 1].code : 0;
            bool sources = t.code == 97 && (next == 330 || next == 92 || next == 75);
            if (sources || (subclass == "AcDbHatch" && t.code == 71)) continue;
            out.push_back(t);
        }
    return out;
}

// The newest main entity, of whatever kind.
const db::Entity* newest() {
    const auto& list = drawing().entities();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (const db::Entity* e = drawing().entity(*it); e && !e->dead() && e->owner == 0 && e->block == 0) return e;
    return nullptr;
}

Snapshot snapshot(const db::Entity& e) {
    Snapshot s{e.type, e.groups(), comparable(e), {}};
    for (db::ObjId id : e.subs)
        if (const db::Entity* se = drawing().entity(id); se && !se->dead()) s.subs.push_back(se->groups());
    // A dimension's copy draws a block of its own.
    if (db::Group* g = db::find_group(s.groups, 2); g && g->str() && g->str()->starts_with("*")) g->value = std::string("*");
    return s;
}

constexpr double kTol = 1e-7;

bool near_text(const std::string& a, const std::string& b) {
    if (a == b) return true;
    char* ea = nullptr;
    char* eb = nullptr;
    double x = std::strtod(a.c_str(), &ea), y = std::strtod(b.c_str(), &eb);
    return ea != a.c_str() && eb != b.c_str() && *ea == 0 && *eb == 0 && std::abs(x - y) <= kTol * (1 + std::abs(x));
}

bool near_value(const db::Group& a, const db::Group& b) {
    if (a.code != b.code) return false;
    if (auto* p = std::get_if<db::Point3>(&a.value)) {
        auto* q = std::get_if<db::Point3>(&b.value);
        if (q == nullptr) return false;
        for (int i = 0; i < 3; ++i)
            if (std::abs((*p)[i] - (*q)[i]) > kTol * (1 + std::abs((*p)[i]))) return false;
        return true;
    }
    if (auto* v = std::get_if<double>(&a.value)) {
        auto* w = std::get_if<double>(&b.value);
        return w != nullptr && std::abs(*v - *w) <= kTol * (1 + std::abs(*v));
    }
    return a.value == b.value;
}

void expect_same(const db::GroupList& got, const db::GroupList& want, const std::string& where) {
    ASSERT_EQ(got.size(), want.size()) << where;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(near_value(got[i], want[i])) << where << ": group " << got[i].code << " (" << i << ")";
}

void expect_same(const Snapshot& got, const Snapshot& want, const std::string& where) {
    EXPECT_EQ(got.type, want.type) << where;
    expect_same(got.groups, want.groups, where);
    ASSERT_EQ(got.kept.size(), want.kept.size()) << where;
    for (std::size_t i = 0; i < got.kept.size(); ++i)
        EXPECT_TRUE(got.kept[i].code == want.kept[i].code && near_text(got.kept[i].value, want.kept[i].value))
            << where << ": kept tag " << got.kept[i].code << " \"" << got.kept[i].value << "\" against \""
            << want.kept[i].value << "\"";
    ASSERT_EQ(got.subs.size(), want.subs.size()) << where;
    for (std::size_t i = 0; i < got.subs.size(); ++i) expect_same(got.subs[i], want.subs[i], where + " sub " + std::to_string(i));
}

// The points the entity draws in the world's plan.
std::vector<geom::Flat> plan_of(const db::Entity& e) {
    std::vector<geom::Flat> out;
    for (const auto& p : select::sel_entity_shape(drawing(), e).pieces) out.push_back(geom::geom_flatten(p.piece, geom::Frame{}));
    return out;
}

double distance_to(const std::vector<geom::Flat>& flats, geom::Vec2 p) {
    double best = std::numeric_limits<double>::infinity();
    for (const auto& f : flats) best = std::min(best, geom::geom_flat_distance(f, p));
    return best;
}

// Each drawn point of one lies on the other: the result is the original carried by the matrix
// (up to the chords arcs are drawn with).
void expect_carried_shape(const std::vector<geom::Flat>& original, const Mat4& m, const std::vector<geom::Flat>& result,
                          const std::string& where) {
    std::vector<geom::Flat> carried = original;
    for (auto& f : carried)
        for (auto& p : f.pts) {
            Point3 q = select::sel_apply_point(m, {p.x, p.y, 0});
            p = {q[0], q[1]};
        }
    const double tol = 0.05;
    for (const auto& f : carried)
        for (const auto& p : f.pts) ASSERT_LT(distance_to(result, p), tol) << where << " at " << p.x << "," << p.y;
    for (const auto& f : result)
        for (const auto& p : f.pts) ASSERT_LT(distance_to(carried, p), tol) << where << " at " << p.x << "," << p.y;
}

class Kinds : public CmdTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Runs the command on the one entity; the entity it leaves (the moved one or the copy).
    const db::Entity* run(const Case& c, db::Handle h) {
        ads_name ss;
        EXPECT_EQ(select::sel_new_set({drawing().by_handle(h)}, ss), RTNORM);
        std::vector<A> answers{S(std::string("_.") + command(c)), PICKS(ss), kEnter};
        answers.insert(answers.end(), c.answers.begin(), c.answers.end());
        int rc = send(answers);
        ads_ssfree(ss);
        if (rc != RTNORM) return nullptr;
        return c.copies ? newest() : &by_handle(h);
    }
    int xform(db::Handle h, const Mat4& m) {
        ads_name ss;
        EXPECT_EQ(select::sel_new_set({drawing().by_handle(h)}, ss), RTNORM);
        ads_matrix a;
        m.to_ads(a);
        int rc = ads_xformss(ss, a);
        ads_ssfree(ss);
        return rc;
    }
};

TEST_P(Kinds, EachCommandEndsAsTheTransformWithItsMatrix) {
    open_fixture(GetParam());
    std::vector<db::Handle> handles = main_entities();
    std::set<std::string> carried, refused;
    for (db::Handle h : handles) {
        open_fixture(GetParam());
        const db::Entity& e = by_handle(h);
        std::string kind = e.type;
        bool is_text = e.row().text;
        bool text = is_text || !e.subs.empty();  // text, or an insert whose attributes are
        if (!select::sel_xform_carries(e)) {
            refused.insert(kind);
            continue;
        }
        carried.insert(kind);
        for (const Case& c : cases()) {
            std::string where = std::string(GetParam()) + " " + kind + " " + std::to_string(h) + " " + c.name;
            open_fixture(GetParam());
            std::vector<geom::Flat> before = plan_of(by_handle(h));
            const db::Entity* got = run(c, h);
            ASSERT_NE(got, nullptr) << where << ": " << transcript().text();
            Snapshot result = snapshot(*got);
            std::vector<geom::Flat> after = plan_of(*got);

            open_fixture(GetParam());
            ASSERT_EQ(xform(h, c.matrix), RTNORM) << where;
            Snapshot want = snapshot(by_handle(h));
            if (c.mirrors && text) {
                // MIRROR keeps text readable: only where it stands follows the mirror.
                if (is_text) expect_same({*db::find_group(result.groups, 10)}, {*db::find_group(want.groups, 10)}, where);
                else expect_same(result.groups, want.groups, where);
                continue;
            }
            expect_same(result, want, where);
            // A viewport stays a rectangle of the sheet: turned, only its centre follows.
            if (kind == "VIEWPORT" && c.matrix.m[0][1] != 0) continue;
            expect_carried_shape(before, c.matrix, after, where);
        }
    }
    // What the drawings hold: every kind a drawing commonly has is carried.
    if (std::string(GetParam()) == "underlay_clipped" || std::string(GetParam()) == "hatch_spline") {
        EXPECT_TRUE(carried.count("PDFUNDERLAY") || carried.count("HATCH"));
        return;
    }
    for (const char* k : {"LINE", "CIRCLE", "ARC", "TEXT", "INSERT", "POLYLINE", "3DFACE", "SOLID", "TRACE", "POINT",
                          "DIMENSION"})
        EXPECT_TRUE(carried.count(k)) << k;
    if (std::string(GetParam()) == "every_kind_r2018") {
        for (const char* k : {"ELLIPSE", "MTEXT", "SPLINE", "LEADER", "MLINE", "RAY", "XLINE", "TOLERANCE", "HATCH",
                              "IMAGE", "MESH", "MULTILEADER", "WIPEOUT", "PDFUNDERLAY", "HELIX", "MPOLYGON"})
            EXPECT_TRUE(carried.count(k)) << k;
        for (const char* k : {"3DSOLID", "BODY", "REGION"}) EXPECT_TRUE(refused.count(k)) << k;
        std::string names;
        for (const auto& k : refused) names += " " + k;
        RecordProperty("refused", names);
    }
}


// EXPLODE: what an insert or a dimension draws is what its exploded members draw.
TEST_P(Kinds, ExplodedMembersDrawWhatTheirOwnerDrew) {
    if (std::string(GetParam()) == "underlay_clipped" || std::string(GetParam()) == "hatch_spline")
        GTEST_SKIP() << "nothing to explode";
    open_fixture(GetParam());
    int exploded = 0;
    for (db::Handle h : main_entities()) {
        open_fixture(GetParam());
        const db::Entity& e = by_handle(h);
        db::Kind kind = e.row().kind;
        if (kind != db::Kind::Insert && kind != db::Kind::Dimension) continue;
        // Attributes go and attribute definitions appear: those inserts draw otherwise.
        const db::TableEntry* b = drawing().find_entry("BLOCK", db::group_str(e.groups(), 2));
        if (b == nullptr || !e.subs.empty()) continue;
        bool attdefs = false;
        for (db::ObjId m : b->block->members()) attdefs = attdefs || drawing().entity(m)->row().kind == db::Kind::Attdef;
        if (attdefs) continue;
        std::string where = std::string(GetParam()) + " " + e.type + " " + std::to_string(h);
        std::vector<geom::Flat> before = plan_of(e);
        std::size_t count = drawing().entities().size();
        ads_name n{static_cast<std::int64_t>(e.id), drawing().tag};
        ASSERT_EQ(send({S("_.EXPLODE"), E(n)}), RTNORM) << where << ": " << transcript().text();
        EXPECT_TRUE(by_handle(h).erased) << where;
        std::vector<geom::Flat> after;
        const auto& list = drawing().entities();
        for (std::size_t i = count; i < list.size(); ++i)
            if (const db::Entity* m = drawing().entity(list[i]); m && !m->erased && m->owner == 0)
                for (auto& f : plan_of(*m)) after.push_back(std::move(f));
        expect_carried_shape(before, Mat4::identity(), after, where);
        ++exploded;
    }
    EXPECT_GT(exploded, 0);
}

// underlay_clipped: a sheet scaled, turned and clipped, whose clip boundary shows where it went;
// hatch_spline: an associative hatch with a spline edge through fit points (made with ezdxf).
INSTANTIATE_TEST_SUITE_P(Fixtures, Kinds,
                         ::testing::Values("sample_r12", "every_kind_r2018", "underlay_clipped", "hatch_spline"));

// A selection holding a kind the drawing keeps only as read: each command refuses it whole,
// naming the kind, and the drawing's DXF text is as it was.
TEST_F(CmdTest, RefusedSelectionLeavesTheDrawingByteIdentical) {
    open_fixture("every_kind_r2018");
    std::vector<db::ObjId> ids;
    for (db::Handle h : main_entities()) ids.push_back(drawing().by_handle(h));
    std::string before = dxf_text();
    for (const Case& c : cases()) {
        ads_name ss;
        ASSERT_EQ(select::sel_new_set(ids, ss), RTNORM);
        std::vector<A> answers{S(std::string("_.") + command(c)), PICKS(ss), kEnter};
        answers.insert(answers.end(), c.answers.begin(), c.answers.end());
        EXPECT_EQ(send(answers), RTERROR) << c.name;
        ads_ssfree(ss);
        EXPECT_TRUE(said("3DSOLID")) << c.name << ": " << transcript().text();
        EXPECT_EQ(dxf_text(), before) << c.name;
    }
    ads_name ss;
    ASSERT_EQ(select::sel_new_set(ids, ss), RTNORM);
    ads_matrix a;
    Mat4::translation({1, 0, 0}).to_ads(a);
    EXPECT_EQ(ads_xformss(ss, a), RTERROR);
    ads_ssfree(ss);
    EXPECT_EQ(dxf_text(), before);
    std::ofstream(planx::test::dxf_out("cmd_kinds_refused.dxf")) << before;
}

// A command that fails after it has begun changing the drawing takes back what it did.
TEST_F(CmdTest, FailingCommandTakesBackWhatItDid) {
    open_fixture("sample_r12");
    std::vector<db::ObjId> ids;
    for (db::Handle h : main_entities()) ids.push_back(drawing().by_handle(h));
    std::string before = dxf_text();
    ads_name ss;
    ASSERT_EQ(select::sel_new_set(ids, ss), RTNORM);
    // Two copies of everything, then an answer COPY cannot take.
    EXPECT_EQ(send({S("_.COPY"), PICKS(ss), kEnter, S("_Multiple"), P(0, 0), P(10, 0), P(20, 0), S("nonsense")}), RTERROR);
    ads_ssfree(ss);
    EXPECT_EQ(without_handseed(dxf_text()), without_handseed(before));
    EXPECT_EQ(main_entities().size(), ids.size());
}


// The kinds kept as read whose geometry is modelled are found by windows and ALL, and erased.
TEST_F(CmdTest, KeptKindsAreSelectedAndErased) {
    open_fixture("every_kind_r2018");
    ASSERT_EQ(send({S("_.SELECT"), S("_Window"), P(-100, -100), P(100, 100), kEnter}), RTNORM);
    std::set<std::string> found;
    for (db::ObjId id : select::sel_previous()) found.insert(drawing().entity(id)->type);
    for (const char* k : {"HATCH", "IMAGE", "WIPEOUT", "MESH", "MULTILEADER", "LINE", "INSERT"})
        EXPECT_TRUE(found.count(k)) << k;
    ASSERT_EQ(send({S("_.ERASE"), S("_ALL"), kEnter}), RTNORM);
    for (db::Handle h : main_entities()) {
        const db::Entity& e = by_handle(h);
        EXPECT_TRUE(db::entity_in_paper_space(e) || !select::sel_xform_carries(e)) << e.type << " " << h;
    }
    std::ofstream(planx::test::dxf_out("cmd_kinds_erased.dxf")) << dxf_text();
}

// What the model keeps but does not hold (lineweight, true colour, transparency) goes with
// every copy.
std::vector<db::RawTag> looks(const db::Entity& e) {
    std::vector<db::RawTag> out;
    for (const auto& part : e.kept())
        for (const auto& t : part.tags)
            if (t.code == 370 || t.code == 420 || t.code == 430 || t.code == 440) {
                std::size_t from = t.value.find_first_not_of(' '), to = t.value.find_last_not_of(' ');
                out.push_back({t.code, from == std::string::npos ? "" : t.value.substr(from, to - from + 1)});
            }
    return out;
}

TEST_F(CmdTest, CopiesKeepTheLooksOfTheirSources) {
    open_fixture("every_kind_r2018");
    int with_looks = 0;
    for (const char* how : {"COPY", "MIRROR"}) {
        for (db::Handle h : main_entities()) {
            const db::Entity& e = by_handle(h);
            if (!select::sel_xform_carries(e) || looks(e).empty()) continue;
            ++with_looks;
            std::vector<db::RawTag> want = looks(e);
            ads_name ss;
            ASSERT_EQ(select::sel_new_set({e.id}, ss), RTNORM);
            std::vector<A> answers{S(std::string("_.") + how), PICKS(ss), kEnter, P(0, 0), P(0, 5)};
            if (std::string(how) == "MIRROR") answers.push_back(S("_No"));
            ASSERT_EQ(send(answers), RTNORM) << how << " " << e.type;
            ads_ssfree(ss);
            const db::Entity* copy = drawing().entity(drawing().entities().back());
            ASSERT_NE(copy->handle, h);
            EXPECT_EQ(looks(*copy), want) << how << " " << e.type;
        }
    }
    EXPECT_GT(with_looks, 40);
    std::ofstream(planx::test::dxf_out("cmd_kinds_copied.dxf")) << dxf_text();
}

// A new colour number takes a true colour away: else the true colour would still show.
TEST_F(CmdTest, NewColourNumberRemovesTheTrueColour) {
    open_fixture("every_kind_r2018");
    std::vector<db::ObjId> coloured;
    for (db::Handle h : main_entities()) {
        const db::Entity& e = by_handle(h);
        auto l = looks(e);
        if (select::sel_xform_carries(e) && std::any_of(l.begin(), l.end(), [](const db::RawTag& t) { return t.code == 420; }))
            coloured.push_back(e.id);
    }
    ASSERT_GT(coloured.size(), 10u);
    ads_name ss;
    ASSERT_EQ(select::sel_new_set(coloured, ss), RTNORM);
    ASSERT_EQ(send({S("_.CHPROP"), PICKS(ss), kEnter, S("_Color"), I(3), kEnter}), RTNORM);
    ads_ssfree(ss);
    for (db::ObjId id : coloured) {
        const db::Entity& e = *drawing().entity(id);
        for (const auto& t : looks(e)) EXPECT_NE(t.code, 420) << e.type;
        if (e.foreign) EXPECT_EQ(db::kept_common(e, 62)->value, "3") << e.type;
        else EXPECT_EQ(db::group_int(e.groups(), 62), 3) << e.type;
    }
    std::ofstream(planx::test::dxf_out("cmd_kinds_chprop.dxf")) << dxf_text();

    // A layer's true colour likewise.
    ASSERT_EQ(send({S("_.LAYER"), S("_Make"), S("TINTED"), kEnter}), RTNORM);
    const db::TableEntry* layer = drawing().find_entry("LAYER", "TINTED");
    drawing().edit(layer->id)->kept().push_back({"AcDbLayerTableRecord", {{420, "16711680"}}});
    ASSERT_EQ(send({S("_.LAYER"), S("_Color"), I(3), S("TINTED"), kEnter}), RTNORM);
    for (const auto& part : drawing().find_entry("LAYER", "TINTED")->kept())
        for (const auto& t : part.tags) EXPECT_NE(t.code, 420);
    EXPECT_EQ(db::group_int(drawing().find_entry("LAYER", "TINTED")->groups(), 62), 3);
}


// The smallest drawing of the two faults: one line with a lineweight, a true colour and a
// transparency. COPY and MIRROR kept none of them; CHPROP Color left the true colour showing.
constexpr const char* kLookedLine =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n 62\n     1\n370\n    35\n420\n 13117450\n440\n 33554560\n"
    "100\nAcDbLine\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n10.0\n 21\n0.0\n 31\n0.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

TEST_F(CmdTest, SmallestDrawingCopiesKeepTheLookAndANewColourDropsTheTrueColour) {
    auto r = dxf::dxf_read_buffer(kLookedLine);
    ASSERT_TRUE(r.ok()) << r.error.text();
    set_drawing(std::move(r.drawing));
    const db::Entity& line = by_handle(0x2A);
    const std::vector<db::RawTag> want{{370, "35"}, {420, "13117450"}, {440, "33554560"}};
    ASSERT_EQ(looks(line), want);
    ads_name n{static_cast<std::int64_t>(line.id), drawing().tag};
    ASSERT_EQ(send({S("_.COPY"), E(n), kEnter, P(0, 0), P(0, 5)}), RTNORM);
    EXPECT_EQ(looks(*last()), want) << "COPY";
    ASSERT_EQ(send({S("_.MIRROR"), E(n), kEnter, P(0, 0), P(0, 5), S("_No")}), RTNORM);
    EXPECT_EQ(looks(*last()), want) << "MIRROR";
    ASSERT_EQ(send({S("_.CHPROP"), E(n), kEnter, S("_Color"), I(3), kEnter}), RTNORM);
    const std::vector<db::RawTag> recoloured{{370, "35"}, {440, "33554560"}};
    EXPECT_EQ(looks(by_handle(0x2A)), recoloured);
    EXPECT_EQ(db::group_int(by_handle(0x2A).groups(), 62), 3);
    std::ofstream(planx::test::dxf_out("cmd_kinds_looked_line.dxf")) << dxf_text();
}


// A copy of an associative hatch follows no boundary of its own, and keeps its spline edge's
// fit points, whose count is a 97 too.
TEST_F(CmdTest, HatchCopyLeavesItsBoundaryAndKeepsItsSplineEdge) {
    open_fixture("hatch_spline");
    db::Handle hatch = 0;
    for (db::Handle h : main_entities())
        if (by_handle(h).type == "HATCH") hatch = h;
    ASSERT_NE(hatch, 0u);
    ads_name ss;
    ASSERT_EQ(select::sel_new_set({drawing().by_handle(hatch)}, ss), RTNORM);
    ASSERT_EQ(send({S("_.COPY"), PICKS(ss), kEnter, P(0, 0), P(10, 0)}), RTNORM);
    ads_ssfree(ss);
    auto tags_of = [](const db::Entity& e) {
        std::vector<db::RawTag> out;
        for (const auto& part : e.kept())
            for (const auto& t : part.tags) out.push_back(t);
        return out;
    };
    auto value_after = [](const std::vector<db::RawTag>& tags, int code, int next) {
        for (std::size_t i = 0; i + 1 < tags.size(); ++i)
            if (tags[i].code == code && tags[i + 1].code == next) return std::string(tags[i].value);
        return std::string("none");
    };
    std::vector<db::RawTag> original = tags_of(by_handle(hatch)), copy = tags_of(*newest());
    EXPECT_NE(value_after(original, 97, 330), "none");
    EXPECT_EQ(value_after(copy, 97, 330), "none") << "the copy names no boundary";
    EXPECT_EQ(value_after(copy, 97, 11), value_after(original, 97, 11)) << "the fit points' count stays";
    auto flag = [](const std::vector<db::RawTag>& tags) {
        for (const auto& t : tags)
            if (t.code == 71) return t.value;
        return std::string("none");
    };
    EXPECT_EQ(flag(copy), "0");
    std::ofstream(planx::test::dxf_out("cmd_kinds_hatch_copy.dxf")) << dxf_text();
}

}  // namespace
}  // namespace planx::host::cmd::testing
