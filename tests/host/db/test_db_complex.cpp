/*
 * Builds polylines, attributed inserts and block definitions one entity at a time through
 * entity-make calls, then checks the results by walking the drawing, reading groups back and
 * searching the block table. A construction is state kept between calls: an opening POLYLINE,
 * INSERT or BLOCK starts it, members follow, and SEQEND or ENDBLK completes it. Polylines and
 * inserts can be nested in a block, so SEQEND has to come before ENDBLK. Refused calls are checked
 * by return code and often by errno, and a null make call drops whatever is open.
 */
#include "db_fixture.h"
#include "host/ads/ads_entity.h"

#include <cstring>

using namespace planx::db;
using namespace planx::db::testing;
using planx::host::get_errno;

namespace {
const Point3 kO{0, 0, 0};
const Point3 kP{1, 2, 0};
const Point3 kQ{4, 6, 0};

// Fetches the string that a finished block definition leaves behind. It belongs right after the
// ENDBLK that returned RTKWORD, since a later definition leaves its own name there.
std::string getinput() {
    char buf[132] = {};
    EXPECT_EQ(ads_getinput(buf), RTNORM);
    return buf;
}
}  // namespace

class DbComplex : public DbTest {
protected:
    // The types met walking from the drawing's start.
    std::vector<std::string> walk() {
        // A null first argument starts at the first entity; after that n is both the place to
        // continue from and the result. The walk also steps into subentities, so a polyline of two
        // vertices gives four entries: POLYLINE, VERTEX, VERTEX, SEQEND.
        std::vector<std::string> out;
        Name n{0, 0};
        for (int r = ads_entnext(nullptr, n.data()); r == RTNORM; r = ads_entnext(n.data(), n.data()))
            out.push_back(group_str(*get(n), 0));
        return out;
    }
    // A BLOCK, the given entities, ENDBLK; returns the name getinput gives.
    std::string define(const char* name, int flags, const std::vector<GroupList>& members) {
        // The expectations here do not stop the helper, so a refused member is reported and the
        // definition still runs on to ENDBLK. Success at ENDBLK is RTKWORD, not RTNORM, which
        // signals that a name is waiting for getinput.
        EXPECT_EQ(make({{0, str("BLOCK")}, {2, str(name)}, {70, S(flags)}, {10, kO}}), RTNORM);
        for (const auto& m : members) EXPECT_EQ(make(m), RTNORM);
        EXPECT_EQ(make({{0, str("ENDBLK")}}), RTKWORD);
        return getinput();
    }
    // Lists the types inside a block, which the walk from the drawing's start does not reach.
    // Group -2 of the table entry refers to the first member, and stepping on from there ends
    // after ENDBLK, so even an empty block gives one entry.
    std::vector<std::string> block_walk(const char* block) {
        auto entry = take(ads_tblsearch("BLOCK", block, 0));
        EXPECT_TRUE(entry);
        std::vector<std::string> out;
        const Group* first = find_group(*entry, -2);
        if (first == nullptr) return out;
        Name n = name_of(std::get<EntRef>(first->value).id);
        // The first name already stands for an entity, so it is recorded before the first step; a
        // plain while loop would lose it.
        do out.push_back(group_str(*get(n), 0));
        while (ads_entnext(n.data(), n.data()) == RTNORM);
        return out;
    }
};

TEST_F(DbComplex, PolylineExistsOnlyAfterSeqend) {
    Name marker = line();
    ASSERT_EQ(make({{0, str("POLYLINE")}, {66, S{1}}, {70, S{1}}}), RTNORM);
    ASSERT_EQ(make({{0, str("VERTEX")}, {10, kP}}), RTNORM);
    EXPECT_EQ(last(), marker) << "not there before SEQEND";
    ASSERT_EQ(make({{0, str("VERTEX")}, {10, kQ}, {42, 1.0}}), RTNORM);
    // Neither refusal ends the polyline: the SEQEND below still succeeds, and the walk shows just
    // the two vertices.
    EXPECT_EQ(make({{0, str("LINE")}, {10, kP}, {11, kQ}}), RTERROR) << "no other entity inside";
    EXPECT_EQ(get_errno(), 37);
    EXPECT_EQ(make({{0, str("ATTRIB")}, {10, kP}, {40, 1.0}, {1, str("v")}, {2, str("T")}}), RTERROR);
    ASSERT_EQ(make({{0, str("SEQEND")}}), RTNORM);
    Name pl = last();
    EXPECT_NE(pl, marker);
    EXPECT_EQ(walk(), (std::vector<std::string>{"LINE", "POLYLINE", "VERTEX", "VERTEX", "SEQEND"}));
    // Three steps from the polyline pass both vertices and land on SEQEND, whose last group refers
    // back to the polyline.
    Name n = pl;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(ads_entnext(n.data(), n.data()), RTNORM);
    auto seqend = *get(n);
    EXPECT_EQ(seqend.back(), (Group{-2, EntRef{id_of(pl)}})) << "SEQEND names its owner";
    EXPECT_EQ(group_int(*get(pl), 66), 1);
}

TEST_F(DbComplex, InsertWithAttributes) {
    define("TAGGED", 2, {{{0, str("ATTDEF")}, {10, kO}, {40, 1.0}, {1, str("")}, {2, str("tag")}, {3, str("Tag?")}}});
    ASSERT_EQ(make({{0, str("INSERT")}, {2, str("TAGGED")}, {10, kP}, {66, S{1}}}), RTNORM);
    ASSERT_EQ(make({{0, str("ATTRIB")}, {10, kP}, {40, 1.0}, {1, str("value")}, {2, str("tag")}}), RTNORM);
    EXPECT_EQ(make({{0, str("VERTEX")}, {10, kP}}), RTERROR) << "a vertex does not belong to an insert";
    ASSERT_EQ(make({{0, str("SEQEND")}}), RTNORM);
    EXPECT_EQ(walk(), (std::vector<std::string>{"INSERT", "ATTRIB", "SEQEND"}));
    // The last entity is the INSERT, not its ATTRIB or SEQEND, so a single step reaches the
    // attribute. Its tag was given as "tag" and reads back in upper case.
    Name a = last();
    ASSERT_EQ(ads_entnext(a.data(), a.data()), RTNORM);
    EXPECT_EQ(group_str(*get(a), 2), "TAG");
}

TEST_F(DbComplex, PolyfaceHeaderBeforeItsCounts) {
    // A count the header gives stays; a missing one (or 0) is the mesh's.
    struct Case {
        const char* what;
        GroupList counts;  // given in the header
        // What groups 71 and 72 of the finished header must read. The mesh built below has three
        // vertices and one face in each case, so a header giving 71 as 5 keeps 5 although only
        // three vertices follow.
        int vertices, faces;
    } cases[] = {
        {"none given", {}, 3, 1},
        {"both given", {{71, S{3}}, {72, S{1}}}, 3, 1},
        {"vertices only", {{71, S{5}}}, 5, 1},
        {"faces only", {{72, S{7}}}, 3, 7},
        {"zeros given", {{71, S{0}}, {72, S{0}}}, 3, 1},
    };
    for (const auto& c : cases) {
        GroupList head{{0, str("POLYLINE")}, {66, S{1}}, {70, S{64}}};
        head.insert(head.end(), c.counts.begin(), c.counts.end());
        ASSERT_EQ(make(head), RTNORM) << c.what;
        // Flag 192 marks a location vertex of the mesh and 128 alone a face record, whose groups
        // 71 to 73 are vertex numbers counted from 1.
        for (Point3 p : {kO, kP, kQ}) ASSERT_EQ(make({{0, str("VERTEX")}, {10, p}, {70, S{192}}}), RTNORM);
        ASSERT_EQ(make({{0, str("VERTEX")}, {70, S{128}}, {71, S{1}}, {72, S{2}}, {73, S{3}}}), RTNORM)
            << "a face record needs no location";
        ASSERT_EQ(make({{0, str("SEQEND")}}), RTNORM) << c.what;
        auto pl = *get(last());
        EXPECT_EQ(group_int(pl, 71), c.vertices) << c.what;
        EXPECT_EQ(group_int(pl, 72), c.faces) << c.what;
    }
}

TEST_F(DbComplex, PolyfaceFacesMustNameItsVertices) {
    struct Case {
        const char* what;
        std::vector<int> corners;  // groups 71 .. 74 of the one face record over three vertices
        // The result expected from SEQEND, not from the face record itself.
        int status;
    } cases[] = {
        {"a triangle", {1, 2, 3, 0}, RTNORM},
        {"hidden edges", {-1, 2, -3}, RTNORM},
        {"a corner of 0", {1, 0, 3}, RTERROR},
        {"a corner past the vertices", {1, 2, 4}, RTERROR},
        {"a hidden corner past the vertices", {1, 2, -4}, RTERROR},
        {"a corner beyond 16 bits", {1, 2, 40000}, RTERROR},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(make({{0, str("POLYLINE")}, {66, S{1}}, {70, S{64}}}), RTNORM) << c.what;
        for (Point3 p : {kO, kP, kQ}) ASSERT_EQ(make({{0, str("VERTEX")}, {10, p}, {70, S{192}}}), RTNORM);
        GroupList face{{0, str("VERTEX")}, {70, S{128}}};
        // Corner i goes into group 71 + i, so {1, 2, -4} becomes 71 = 1, 72 = 2, 73 = -4. The sign
        // only hides an edge; the size is the vertex number, and 4 is past the three vertices. A 0
        // is accepted in the unused fourth place but not between two corners.
        for (std::size_t i = 0; i < c.corners.size(); ++i)
            face.push_back({71 + static_cast<int>(i), std::int32_t(c.corners[i])});
        // Even a bad face is accepted here, because its corners are checked only when SEQEND
        // closes the mesh.
        ASSERT_EQ(make(face), RTNORM) << c.what;
        EXPECT_EQ(make({{0, str("SEQEND")}}), c.status) << c.what;
        if (c.status == RTERROR) {
            EXPECT_EQ(get_errno(), 22) << c.what;
            EXPECT_TRUE(db_making_complex(d())) << c.what << ": the mesh stays under construction";
            // The refused mesh is still open, so it must be dropped before the next row can start
            // its own POLYLINE.
            ASSERT_EQ(ads_entmake(nullptr), RTNORM);
        }
    }
}

TEST_F(DbComplex, PolyfaceCountsStopAtSixteenBits) {
    ASSERT_EQ(make({{0, str("POLYLINE")}, {66, S{1}}, {70, S{64}}}), RTNORM);
    // The largest signed 16-bit value is 32767, so this loop goes exactly one vertex past it.
    for (int i = 0; i < 32768; ++i)
        ASSERT_EQ(make({{0, str("VERTEX")}, {10, Point3{double(i), 0, 0}}, {70, S{192}}}), RTNORM);
    EXPECT_EQ(make({{0, str("SEQEND")}}), RTERROR) << "32768 vertices do not fit the header's count";
    EXPECT_EQ(get_errno(), 22);
}

TEST_F(DbComplex, BlockDefinitionAndItsWalk) {
    Name marker = line();
    std::string name = define("win", 0,
                              {{{0, str("LINE")}, {10, kO}, {11, kP}},
                               {{0, str("CIRCLE")}, {10, kO}, {40, 1.0}}});
    EXPECT_EQ(name, "WIN");
    // The last entity is still the line made before the definition.
    EXPECT_EQ(last(), marker) << "block members are never the last entity";
    EXPECT_EQ(walk(), std::vector<std::string>{"LINE"});
    EXPECT_EQ(block_walk("WIN"), (std::vector<std::string>{"LINE", "CIRCLE", "ENDBLK"}));
    // The lookup ignores case: the block was defined as "win", is stored as "WIN" and is found by
    // either spelling.
    auto entry = *take(ads_tblsearch("BLOCK", "win", 0));
    ASSERT_EQ(entry.size(), 5u);
    EXPECT_EQ(entry[0], (Group{0, str("BLOCK")}));
    EXPECT_EQ(entry[1], (Group{2, str("WIN")}));
    EXPECT_EQ(entry[2], (Group{70, S{0}}));
    EXPECT_EQ(entry[3], (Group{10, kO}));
    EXPECT_EQ(entry[4].code, -2);
}

TEST_F(DbComplex, EachDefinitionAnswersGetinput) {
    EXPECT_EQ(define("ONE", 0, {}), "ONE");
    EXPECT_EQ(define("*U", 1, {}), "*U1");
    EXPECT_EQ(define("two", 0, {}), "TWO");
    EXPECT_EQ(db_last_block_name(d()), "TWO");
    const TableEntry* e = d().find_entry("BLOCK", "ONE");
    EXPECT_EQ(e->block->record_handle, e->handle);
    EXPECT_NE(e->block->block_handle, 0u);
    EXPECT_NE(e->block->endblk_handle, 0u);
}

TEST_F(DbComplex, EmptyBlockWalksStraightToEndblk) {
    define("EMPTY", 0, {});
    EXPECT_EQ(block_walk("EMPTY"), std::vector<std::string>{"ENDBLK"});
}

TEST_F(DbComplex, DefinitionsHoldComplexEntitiesAndEarlierBlocks) {
    define("LEAF", 0, {{{0, str("POINT")}, {10, kO}}});
    ASSERT_EQ(make({{0, str("BLOCK")}, {2, str("TREE")}, {70, S{0}}, {10, kO}}), RTNORM);
    ASSERT_EQ(make({{0, str("INSERT")}, {2, str("LEAF")}, {10, kP}}), RTNORM);
    // TREE is still being defined and cannot be inserted into itself, while LEAF, already
    // complete, can.
    EXPECT_EQ(make({{0, str("INSERT")}, {2, str("TREE")}, {10, kP}}), RTERROR) << "not itself";
    EXPECT_EQ(get_errno(), 5);
    ASSERT_EQ(make({{0, str("POLYLINE")}, {66, S{1}}}), RTNORM);
    ASSERT_EQ(make({{0, str("VERTEX")}, {10, kP}}), RTNORM);
    // The refused ENDBLK leaves both constructions open, so SEQEND can finish the polyline and a
    // second ENDBLK the block.
    EXPECT_EQ(make({{0, str("ENDBLK")}}), RTERROR) << "the polyline is not finished";
    EXPECT_EQ(get_errno(), 38);
    ASSERT_EQ(make({{0, str("SEQEND")}}), RTNORM);
    ASSERT_EQ(make({{0, str("ENDBLK")}}), RTKWORD);
    EXPECT_EQ(getinput(), "TREE");
    EXPECT_EQ(block_walk("TREE"), (std::vector<std::string>{"INSERT", "POLYLINE", "VERTEX", "SEQEND", "ENDBLK"}));
    EXPECT_EQ(make({{0, str("BLOCK")}, {2, str("X")}}), RTNORM);
    EXPECT_EQ(make({{0, str("BLOCK")}, {2, str("Y")}}), RTERROR) << "no definition inside a definition";
    EXPECT_EQ(get_errno(), 46);
}

TEST_F(DbComplex, AnonymousBlocksGetTheNextFreeNumber) {
    EXPECT_EQ(define("*U", 1, {{{0, str("POINT")}, {10, kO}}}), "*U1");
    EXPECT_EQ(define("*U", 1, {{{0, str("POINT")}, {10, kO}}}), "*U2");
    // A drawing read from a file may hold higher numbers: new names go above them.
    auto e = std::make_unique<TableEntry>();
    // The entry is put straight into the table, with a lower-case name, and must still count: the
    // highest number becomes 7, so the next *U block is *U8.
    e->type = "BLOCK";
    e->name = "*u7";
    e->block.emplace();
    d().place(d().add(std::move(e)));
    EXPECT_EQ(define("*U3", 1, {{{0, str("POINT")}, {10, kO}}}), "*U8") << "given digits are not kept";
    // *X has its own count, starting at 1 although *U has reached 8.
    EXPECT_EQ(define("*X", 1, {}), "*X1");
    // The application's own anonymous definitions are numbered as *U; the host's letters stay.
    EXPECT_EQ(define("*nrv", 1, {{{0, str("POINT")}, {10, kO}}}), "*U9");
    EXPECT_EQ(define("*D", 1, {}), "*D1");
    EXPECT_EQ(define("*Xfoo", 1, {}), "*X2");
    EXPECT_EQ(make({{0, str("BLOCK")}, {2, str("*U")}, {70, S{0}}}), RTERROR) << "'*' needs the anonymous flag";
    EXPECT_EQ(get_errno(), 45);
}

TEST_F(DbComplex, RedefiningABlockReplacesItsMembers) {
    define("B", 0, {{{0, str("POINT")}, {10, kO}}});
    // Both ids are taken before the redefinition, which keeps the table entry but replaces its
    // members.
    ObjId entry = d().find_entry("BLOCK", "B")->id;
    ObjId old_member = d().find_entry("BLOCK", "B")->block->members().at(0);
    define("b", 0, {{{0, str("LINE")}, {10, kO}, {11, kP}}, {{0, str("LINE")}, {10, kP}, {11, kQ}}});
    EXPECT_EQ(d().find_entry("BLOCK", "B")->id, entry) << "the same entry";
    EXPECT_EQ(block_walk("B"), (std::vector<std::string>{"LINE", "LINE", "ENDBLK"}));
    EXPECT_FALSE(get(name_of(old_member))) << "the old member is gone";
}

TEST_F(DbComplex, EntmakeNullAbandonsTheConstruction) {
    Name marker = line();
    // Three states to abandon: an open polyline, an open block with a member, and a polyline open
    // inside a block. In the last, one null call must drop both levels.
    const std::vector<std::vector<GroupList>> openings = {
        {{{0, str("POLYLINE")}, {66, S{1}}}, {{0, str("VERTEX")}, {10, kP}}},
        {{{0, str("BLOCK")}, {2, str("HALF")}, {70, S{0}}}, {{0, str("LINE")}, {10, kO}, {11, kP}}},
        {{{0, str("BLOCK")}, {2, str("HALF")}, {70, S{0}}}, {{0, str("POLYLINE")}, {66, S{1}}}},
    };
    for (const auto& steps : openings) {
        for (const auto& s : steps) ASSERT_EQ(make(s), RTNORM);
        EXPECT_EQ(ads_entmake(nullptr), RTNORM);
        EXPECT_FALSE(db_making_complex(d()));
        EXPECT_FALSE(db_making_block(d()));
        // With nothing open, both closing entities are refused, which shows that no part of the
        // construction survived.
        EXPECT_EQ(make({{0, str("SEQEND")}}), RTERROR);
        EXPECT_EQ(make({{0, str("ENDBLK")}}), RTERROR);
    }
    EXPECT_EQ(ads_entmake(nullptr), RTNORM) << "nothing to abandon";
    EXPECT_EQ(last(), marker);
    EXPECT_EQ(d().find_entry("BLOCK", "HALF"), nullptr);
    EXPECT_EQ(walk(), std::vector<std::string>{"LINE"});
}

TEST_F(DbComplex, ConstructionDoesNotLeakIntoAnotherDrawing) {
    ASSERT_EQ(make({{0, str("POLYLINE")}, {66, S{1}}}), RTNORM);
    planx::host::set_drawing(Drawing::new_drawing());
    // The new drawing has no open polyline, so the vertex has no owner; the plain line after it is
    // accepted, so the new drawing is not held in a construction either.
    EXPECT_EQ(make({{0, str("VERTEX")}, {10, kP}}), RTERROR);
    EXPECT_EQ(make({{0, str("LINE")}, {10, kP}, {11, kQ}}), RTNORM);
}

TEST_F(DbComplex, CommandsMakeAndModifyWithGroupLists) {
    ASSERT_EQ(planx::host::ads::make_entity({{0, str("POLYLINE")}, {66, S{1}}}), RTNORM);
    ASSERT_EQ(planx::host::ads::make_entity({{0, str("VERTEX")}, {10, kP}}), RTNORM);
    ASSERT_EQ(planx::host::ads::make_entity({{0, str("SEQEND")}}), RTNORM);
    Name pl = last();
    // Group -1 chooses the entity to modify and the other groups carry the new values; id 0 refers
    // to no entity and is refused.
    EXPECT_EQ(planx::host::ads::modify_entity({{-1, EntRef{id_of(pl)}}, {70, S{1}}}), RTNORM);
    EXPECT_EQ(group_int(*get(pl), 70), 1);
    EXPECT_EQ(planx::host::ads::modify_entity({{-1, EntRef{0}}, {70, S{1}}}), RTERROR);
    EXPECT_EQ(get_errno(), 2);
}
