// The toilets, bidet and urinals of library "15" as their sizes in inches: X out from the wall, Y
// across about the fixture's centre line, Z up from the height the fixture is mounted at.
#pragma once

#include <string>

namespace planx::tools::layout {

// A toilet or bidet: a bowl (an ellipse in plan from bowl_back to bowl_front, bowl_width wide,
// its rim at rim), standing on a pedestal or hung from the wall, with a tank, a flush valve or a
// concealed cistern behind it.
struct ToiletDesign {
    const char* stem;
    enum Back { Tank, FlushValve, Concealed, Deck } back;
    bool wall_hung;
    double bowl_back, bowl_front, bowl_width, rim;
    double tank_width = 0, tank_depth = 0, tank_bottom = 0, tank_top = 0;  // tank or concealed cistern
};

inline constexpr ToiletDesign toilet_designs[] = {
    // floor-mounted, close-coupled tank, round bowl
    {"toi01", ToiletDesign::Tank, false, 6, 27, 14.5, 15, 20, 8, 15, 30},
    // floor-mounted, close-coupled tank, elongated bowl
    {"toi02", ToiletDesign::Tank, false, 6, 29.5, 14.5, 15, 20, 8, 15, 30},
    // one-piece, low tank, elongated bowl
    {"toi03", ToiletDesign::Tank, false, 6, 28.5, 15, 15, 19, 9, 15, 23},
    // floor-mounted, flush valve, elongated bowl
    {"toi04", ToiletDesign::FlushValve, false, 2, 28, 14.5, 15},
    // floor-mounted, flush valve, round bowl
    {"toi05", ToiletDesign::FlushValve, false, 2, 26, 14.5, 15},
    // wall-hung, flush valve, elongated bowl: the stalls' usual fixture
    {"toi06", ToiletDesign::FlushValve, true, 1.5, 25, 14.25, 15},
    // accessible height, close-coupled tank, elongated bowl
    {"toi07", ToiletDesign::Tank, false, 6, 29.5, 14.5, 17.5, 20, 8, 17.5, 32},
    // accessible height, floor-mounted, flush valve, elongated bowl
    {"toi08", ToiletDesign::FlushValve, false, 2, 28, 14.5, 17.5},
    // accessible height, wall-hung, flush valve, elongated bowl
    {"toi09", ToiletDesign::FlushValve, true, 1.5, 25, 14.25, 17.5},
    // child size, close-coupled tank, round bowl
    {"toi10", ToiletDesign::Tank, false, 5, 22, 12, 10.5, 16, 7, 10.5, 22},
    // child size, wall-hung, flush valve, elongated bowl
    {"toi11", ToiletDesign::FlushValve, true, 1.5, 21, 12, 11},
    // back-to-wall pan with a concealed cistern behind its wall panel
    {"toi12", ToiletDesign::Concealed, false, 7.5, 28.5, 14.5, 15, 20, 7.5, 0, 32},
    // bidet: a floor-mounted bowl with a faucet deck at its back
    {"bdt01", ToiletDesign::Deck, false, 1, 21.5, 14.5, 15},
};

// A urinal: a half-ellipse in plan from the wall, depth out and width across, from bottom to top;
// wall-hung ones are drawn about their rim (Z 0), floor-standing ones from the floor.
struct UrinalDesign {
    const char* stem;
    double depth, width, bottom, top;
    bool flush_valve;
    double base_depth = 0, base_width = 0, base_top = 0;  // a pedestal under the body
};

inline constexpr UrinalDesign urinal_designs[] = {
    {"urn01", 14, 18, -7, 18, true},            // wall-hung, standard
    {"urn02", 15, 20, 0, 42, true},             // floor-standing stall urinal
    {"urn04", 17.5, 19, -8, 20, true},          // wall-hung, extended lip
    {"urn05", 13, 16, 0, 38, true, 11, 13, 8},  // floor-standing on a pedestal
    {"urn06", 12, 14, -4, 14, false},           // wall-hung, compact waterless
};

inline const ToiletDesign* toilet_design(const std::string& stem) {
    for (const ToiletDesign& d : toilet_designs)
        if (stem == d.stem) return &d;
    return nullptr;
}

inline const UrinalDesign* urinal_design(const std::string& stem) {
    for (const UrinalDesign& d : urinal_designs)
        if (stem == d.stem) return &d;
    return nullptr;
}

}  // namespace planx::tools::layout
