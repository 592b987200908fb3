// The names of the shipped library blocks of folders "03", "09", "10", "12" and "15" (columns, the
// ceiling grid module, movable partitions and washroom accessories, seating and tables, toilet
// stalls with their fixtures and rails) and of the fixture slides of library "15": the one list that
// make_layout_blocks draws from and the tests read.
#pragma once

#include <string>
#include <vector>

namespace planx::tools::layout {

// The frame each block is drawn in, as its inserts scale it.
enum class Frame {
    UnitFromStart,  // X 0..1 from the insertion point, Y -0.5..0.5 across, Z 0..1 up
    UnitCentred,    // X and Y -0.5..0.5 about the insertion point, Z 0..1
    UnitRound,      // a diameter of 1 about the insertion point, Z 0..1
    UnitModule,     // one module X 0..1, Y 0..1 from a grid-line crossing, in plan
    UnitDoor,       // hinged at the insertion point: a leaf of 1 standing open along +X, closing to -Y
    UnitRail,       // a straight piece X 0..1 of diameter 1 about the X axis
    UnitRailBend,   // a quarter bend of diameter 1 about (-1.5, -1.5) from (0, -1.5) to (-1.5, 0)
    UnitTable,      // X 0..1, Y 0..1 from a corner, Z 0..1
    HalfTable,      // X 0..1, Y 0..0.5 from a corner, Z 0..1 (inserted with its Y scale doubled)
    InchesWall,     // inches, from the wall or face at X 0 outwards, about Y 0, Z up from its height
    InchesChair,    // inches, facing +X with the front edge of the seat at X 0, Z up from the floor
};

// What is drawn.
enum class Piece {
    RectColumn,
    RoundColumn,
    GridModule,
    SquareConnector,
    RoundConnector,
    Panel,
    PaperDispenser,
    SeatCoverDispenser,
    Chair,
    RectTable,
    RoundTable,
    BoatTable,
    StallPartition,
    StallDoor,
    StraightRail,
    CornerRail,
    Fixture,  // a toilet, bidet or urinal of the fixtures list below
};

struct LibraryPiece {
    const char* folder;
    const char* stem;   // the name after the view letter ("col01"), or the whole name when views is ""
    const char* views;  // the view letters it is drawn in: "p" plan, "q" quick 3D, "z" 3D
    Frame frame;
    Piece piece;
};

inline constexpr LibraryPiece pieces[] = {
    {"03", "col01", "pz", Frame::UnitCentred, Piece::RectColumn},
    {"03", "col02", "pz", Frame::UnitRound, Piece::RoundColumn},
    {"09", "09c01x01", "", Frame::UnitModule, Piece::GridModule},
    {"10", "pan01", "pz", Frame::UnitCentred, Piece::SquareConnector},
    {"10", "pan02", "pz", Frame::UnitRound, Piece::RoundConnector},
    {"10", "pan03", "pz", Frame::UnitFromStart, Piece::Panel},
    {"10", "bac01", "pz", Frame::InchesWall, Piece::PaperDispenser},
    {"10", "bac12", "pz", Frame::InchesWall, Piece::SeatCoverDispenser},
    {"12", "stg02", "pqz", Frame::InchesChair, Piece::Chair},
    {"12", "tbl01", "pqz", Frame::UnitTable, Piece::RectTable},
    {"12", "tbl02", "pqz", Frame::UnitRound, Piece::RoundTable},
    {"12", "tbl15", "pqz", Frame::HalfTable, Piece::BoatTable},
    {"15", "tsp04", "pz", Frame::UnitFromStart, Piece::StallPartition},
    {"15", "tsd03", "pz", Frame::UnitDoor, Piece::StallDoor},
    {"15", "trl01", "pz", Frame::UnitRail, Piece::StraightRail},
    {"15", "trl02", "pz", Frame::UnitRailBend, Piece::CornerRail},
};

// The fixtures of the toilet and urinal lists, each a block in plan and in 3D of folder "15" with a
// slide of each in the slide library "15"; mounted is the height above the floor the lists give
// (inches), the block's Z 0 standing there.
enum class FixtureKind { Toilet, Bidet, Urinal };
struct Fixture {
    const char* stem;
    FixtureKind kind;
    double mounted;
};
inline constexpr Fixture fixtures[] = {
    {"bdt01", FixtureKind::Bidet, 0},   {"toi01", FixtureKind::Toilet, 0},  {"toi02", FixtureKind::Toilet, 0},
    {"toi03", FixtureKind::Toilet, 0},  {"toi04", FixtureKind::Toilet, 0},  {"toi05", FixtureKind::Toilet, 0},
    {"toi06", FixtureKind::Toilet, 0},  {"toi07", FixtureKind::Toilet, 0},  {"toi08", FixtureKind::Toilet, 0},
    {"toi09", FixtureKind::Toilet, 0},  {"toi10", FixtureKind::Toilet, 0},  {"toi11", FixtureKind::Toilet, 0},
    {"toi12", FixtureKind::Toilet, 0},  {"urn01", FixtureKind::Urinal, 24}, {"urn02", FixtureKind::Urinal, 0},
    {"urn04", FixtureKind::Urinal, 24}, {"urn05", FixtureKind::Urinal, 0},  {"urn06", FixtureKind::Urinal, 24},
};
inline constexpr const char* fixture_folder = "15";
inline constexpr const char* fixture_views = "pz";

// The slide library of the fixtures' pictures.
inline constexpr const char* fixture_slides = "15.slb";

// One block: its folder, name, view letter (0 for a name of its own), frame and piece; a fixture
// has its entry in `fixture`.
struct Block {
    std::string folder, name;
    char view;
    Frame frame;
    Piece piece;
    const Fixture* fixture = nullptr;
};

inline std::vector<Block> all_blocks() {
    std::vector<Block> out;
    for (const LibraryPiece& p : pieces) {
        if (*p.views == '\0') out.push_back({p.folder, p.stem, 0, p.frame, p.piece});
        for (const char* v = p.views; *v; ++v)
            out.push_back({p.folder, std::string(p.folder) + *v + p.stem, *v, p.frame, p.piece});
    }
    for (const Fixture& f : fixtures)
        for (const char* v = fixture_views; *v; ++v)
            out.push_back(
                {fixture_folder, std::string(fixture_folder) + *v + f.stem, *v, Frame::InchesWall, Piece::Fixture, &f});
    return out;
}

inline std::vector<Block> folder_blocks(const std::string& folder) {
    std::vector<Block> out;
    for (Block& b : all_blocks())
        if (b.folder == folder) out.push_back(b);
    return out;
}

}  // namespace planx::tools::layout
