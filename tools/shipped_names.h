// The names of the shipped library blocks of folder "08" and of the dialog slides, with what each
// part of a name stands for: the one list that make_blocks08 and make_dialog_slides draw from.
#pragma once

namespace planx::tools::shipped {

// Door leaf types: the number of their library blocks, whether they have glass blocks, and the
// letter of their slide overlay.
enum class Leaf {
    Flush,
    ViewGlass,
    NarrowGlass,
    Louver,
    Glass,
    FourPanel,
    FivePanel,
    Ranch,
    DoubleLouver,
    ThreePanel,
    OvalPanel,
    FullGlass,
    French,
    SixPanel
};
struct LeafType {
    Leaf leaf;
    const char* number;
    bool glass;
    char slide_letter;
};
inline constexpr LeafType leaf_types[] = {
    {Leaf::Flush, "02", false, 'a'},      {Leaf::ViewGlass, "08", true, 'c'},  {Leaf::NarrowGlass, "09", true, 'd'},
    {Leaf::Louver, "10", false, 'm'},     {Leaf::Glass, "11", true, 'b'},      {Leaf::FourPanel, "01", false, 'h'},
    {Leaf::FivePanel, "07", true, 'i'},   {Leaf::Ranch, "03", true, 'l'},      {Leaf::DoubleLouver, "04", false, 'n'},
    {Leaf::ThreePanel, "05", false, 'g'}, {Leaf::OvalPanel, "06", false, 'k'}, {Leaf::FullGlass, "12", true, 'e'},
    {Leaf::French, "13", true, 'f'},      {Leaf::SixPanel, "14", false, 'j'},
};
// View glass has its glass only in the top of a shaped leaf.
inline bool glass_in_lower_part(const LeafType& t) { return t.glass && t.leaf != Leaf::ViewGlass; }

// The shaped tops of door leaves, by the letter of their blocks: the outline over the unit
// width and the height it rises to in the block's unit Z.
enum class Top { Gothic, PairedGothic, HalfRound, QuarterRound, Trapezoid, Pentagon };
struct TopShape {
    Top top;
    char letter;
};
inline constexpr TopShape top_shapes[] = {
    {Top::Gothic, 'g'},       {Top::PairedGothic, 'f'}, {Top::HalfRound, 'h'},
    {Top::QuarterRound, 'q'}, {Top::Trapezoid, 't'},    {Top::Pentagon, 'p'},
};

// Door hardware by block number; the push bar's bar is a block of its own.
enum class Hardware {
    RoundKnob,
    Handle,
    PushPlate,
    PullBar,
    PushPullPlate,
    PushBarBracket,
    PushBar,
    Handle2,
    Handle3,
    Handle4,
    Handle5
};
struct HardwareBlock {
    Hardware hardware;
    const char* number;
    bool has_slide;  // the bar alone is never shown in the hardware dialog
};
inline constexpr HardwareBlock hardware_blocks[] = {
    {Hardware::RoundKnob, "01", true}, {Hardware::Handle, "02", true},        {Hardware::PushPlate, "03", true},
    {Hardware::PullBar, "04", true},   {Hardware::PushPullPlate, "05", true}, {Hardware::PushBarBracket, "06", true},
    {Hardware::PushBar, "07", false},  {Hardware::Handle2, "08", true},       {Hardware::Handle3, "09", true},
    {Hardware::Handle4, "10", true},   {Hardware::Handle5, "11", true},
};

// The blocks of windows and custom openings.
inline constexpr const char* window_symbol_2d = "08pwsp02";
inline constexpr const char* frame_member_2d = "08pwic01";
inline constexpr const char* glass_2d = "08pwic02";
inline constexpr const char* opening_only = "08zopn01";
inline constexpr const char* leaf_2d = "08pdrr02";

// Door dialog slides: opening shapes drawn in elevation, the two plan looks, and door types.
enum class Outline {
    Rectangular,
    Gothic,
    HalfRound,
    HalfEllipse,
    Radius,
    Trapezoid,
    Pentagon,
    QuarterRound,
    Round,
    Ellipse,
    Hexagon,
    Octagon
};
struct ShapePart {
    const char* part;
    Outline outline;
};
inline constexpr ShapePart door_shape_parts[] = {
    {"rec", Outline::Rectangular}, {"gth", Outline::Gothic},       {"hlf", Outline::HalfRound},
    {"hle", Outline::HalfEllipse}, {"rad", Outline::Radius},       {"tra", Outline::Trapezoid},
    {"pen", Outline::Pentagon},    {"qtr", Outline::QuarterRound},
};
enum class PlanLook { Schematic, Detailed };
struct PlanPart {
    const char* part;
    PlanLook look;
};
inline constexpr PlanPart door_plan_parts[] = {{"2ds", PlanLook::Schematic}, {"2dd", PlanLook::Detailed}};

enum class DoorKind {
    Opening,
    Single,
    Double,
    SingleDhung,
    DoubleDhung,
    DoubleOpposing,
    Uneven,
    UnevenDhung,
    UnevenOpposing,
    Bifold,
    BifoldDouble,
    Pocket,
    DoublePocket,
    SlidingDouble,
    SlidingTriple,
    Revolving,
    Overhead6,
    Overhead5,
    Overhead4,
    Overhead1
};
struct DoorTypePart {
    const char* part;
    DoorKind kind;
    bool leaf_on_rectangle;  // the leaf and hardware overlays of this type are drawn on "rec"
    bool overhead;           // in elevation shown by the one-panel overhead picture
};
inline constexpr DoorTypePart door_type_parts[] = {
    {"opn", DoorKind::Opening, true, false},         {"sng", DoorKind::Single, false, false},
    {"dbl", DoorKind::Double, false, false},         {"sdh", DoorKind::SingleDhung, false, false},
    {"ddh", DoorKind::DoubleDhung, false, false},    {"dbo", DoorKind::DoubleOpposing, false, false},
    {"une", DoorKind::Uneven, false, false},         {"und", DoorKind::UnevenDhung, false, false},
    {"uno", DoorKind::UnevenOpposing, false, false}, {"bif", DoorKind::Bifold, false, false},
    {"bfd", DoorKind::BifoldDouble, false, false},   {"pkt", DoorKind::Pocket, true, false},
    {"dpk", DoorKind::DoublePocket, true, false},    {"sld", DoorKind::SlidingDouble, false, false},
    {"slt", DoorKind::SlidingTriple, false, false},  {"rev", DoorKind::Revolving, false, false},
    {"ov6", DoorKind::Overhead6, true, true},        {"ov5", DoorKind::Overhead5, true, true},
    {"ov4", DoorKind::Overhead4, true, true},        {"ov1", DoorKind::Overhead1, true, true},
};
inline constexpr const char* door_varies = "dvaries";

// Window dialog slides: shape prefixes (the last four only as pictures), window type stems.
inline constexpr ShapePart window_shape_parts[] = {
    {"rec", Outline::Rectangular},  {"gth", Outline::Gothic},      {"hlf", Outline::HalfRound},
    {"qtr", Outline::QuarterRound}, {"rad", Outline::Radius},      {"tra", Outline::Trapezoid},
    {"pen", Outline::Pentagon},     {"hle", Outline::HalfEllipse}, {"rnd", Outline::Round},
    {"ell", Outline::Ellipse},      {"hex", Outline::Hexagon},     {"oct", Outline::Octagon},
};
inline bool picture_only(Outline o) {
    return o == Outline::Round || o == Outline::Ellipse || o == Outline::Hexagon || o == Outline::Octagon;
}
enum class WindowKind { SingleHung, DoubleHung, Awning, Casement, Glider, Picture, Transom };
struct WindowStem {
    const char* stem;
    WindowKind kind;
};
inline constexpr WindowStem window_stems[] = {
    {"sng", WindowKind::SingleHung}, {"dbl", WindowKind::DoubleHung}, {"awn", WindowKind::Awning},
    {"cse", WindowKind::Casement},   {"gld", WindowKind::Glider},     {"pic", WindowKind::Picture},
    {"trn", WindowKind::Transom},
};
// The plan slides of windows: schematic or detailed, and what they show.
enum class WindowPlan { Opening, Casement, Picture, SingleHung, Glider };
struct WindowPlanSlide {
    const char* name;
    PlanLook look;
    WindowPlan plan;
};
inline constexpr WindowPlanSlide window_plan_slides[] = {
    {"sch2dopn", PlanLook::Schematic, WindowPlan::Opening},   {"sch2dcse", PlanLook::Schematic, WindowPlan::Casement},
    {"det2dopn", PlanLook::Detailed, WindowPlan::Opening},    {"det2dpic", PlanLook::Detailed, WindowPlan::Picture},
    {"det2dsng", PlanLook::Detailed, WindowPlan::SingleHung}, {"det2dgld", PlanLook::Detailed, WindowPlan::Glider},
    {"det2dcse", PlanLook::Detailed, WindowPlan::Casement},
};
inline constexpr const char* window_varies = "wvaries";
inline constexpr const char* divided_lites = "divlites";
inline constexpr const char* casing_section = "caseing";

// Roof dialog slides: each shape's preview and complex-pitch picture (Polygon has one for both).
enum class RoofShape { Hip, Gable, Shed, Polygon, GableHip, Ridge };
struct RoofSlide {
    const char* name;
    RoofShape shape;
    bool projected;
    bool sections;  // the complex-pitch picture, with the sections numbered
};
inline constexpr RoofSlide roof_slides[] = {
    {"pri_hip1", RoofShape::Hip, false, false},     {"pri_hip2", RoofShape::Hip, false, true},
    {"pri_gab1", RoofShape::Gable, false, false},   {"pri_gab2", RoofShape::Gable, false, true},
    {"pri_shd1", RoofShape::Shed, false, false},    {"pri_shd2", RoofShape::Shed, false, true},
    {"pri_poly", RoofShape::Polygon, false, true},  {"pri_ghp1", RoofShape::GableHip, false, false},
    {"pri_ghp2", RoofShape::GableHip, false, true}, {"pro_hip1", RoofShape::Hip, true, false},
    {"pro_hip2", RoofShape::Hip, true, true},       {"pro_gab1", RoofShape::Gable, true, false},
    {"pro_gab2", RoofShape::Gable, true, true},     {"pro_shd1", RoofShape::Shed, true, false},
    {"pro_shd2", RoofShape::Shed, true, true},      {"pro_poly", RoofShape::Polygon, true, true},
    {"pro_rig1", RoofShape::Ridge, true, false},    {"pro_rig2", RoofShape::Ridge, true, true},
};

// The stair stringers picture, a slide file of its own.
inline constexpr const char* stair_slide = "px_stair";

}  // namespace planx::tools::shipped
