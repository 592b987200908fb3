/*
 * Builds the pictures of doors and hardware shown in the dialogs. door_slides turns the style,
 * shape, type and leaf codes into slide names through the tables below, and door_image_show draws
 * them one over the other from the door library. Hardware images take a single slide from a second
 * library through the same drawing routine. A door code missing from its table gives an empty
 * slide list, which leads to an alert instead of a picture.
 */
#include "core/dlg.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "doors_windows/doors/door_dialogs.h"
#include "doors_windows/dw_state.h"

#include <algorithm>

namespace {

struct code_part {
    int code;
    const char* part;
};

constexpr code_part shape_parts[] = {{1, "rec"}, {2, "gth"}, {3, "hlf"}, {12, "hle"},
                                     {5, "rad"}, {8, "tra"}, {9, "pen"}, {4, "qtr"}};
// A door type without an entry here has no picture in 3D or 2D, so a new type needs a line in this
// table.
constexpr code_part type_parts[] = {
    {DOOR_OPENING, "opn"},   {DOOR_DOUBLE_DHUNG, "ddh"},   {DOOR_SINGLE, "sng"},
    {DOOR_DOUBLE, "dbl"},    {DOOR_DOUBLE_OPPOSING, "dbo"}, {DOOR_UNEVEN, "une"},
    {DOOR_UNEVEN_DHUNG, "und"}, {DOOR_UNEVEN_OPPOSING, "uno"}, {DOOR_BIFOLD_DOUBLE, "bfd"},
    {DOOR_BIFOLD, "bif"},    {DOOR_SINGLE_DHUNG, "sdh"},   {DOOR_POCKET, "pkt"},
    {DOOR_DOUBLE_POCKET, "dpk"}, {DOOR_REVOLVING, "rev"},  {DOOR_OVERHEAD_6, "ov6"},
    {DOOR_OVERHEAD_5, "ov5"}, {DOOR_OVERHEAD_4, "ov4"},    {DOOR_OVERHEAD_1, "ov1"},
    {DOOR_SLIDING_DOUBLE, "sld"}, {DOOR_SLIDING_TRIPLE, "slt"}};
constexpr code_part leaf_parts[] = {
    {LEAF_FLUSH, "a"},      {LEAF_GLASS, "b"},       {LEAF_VIEW_GLASS, "c"}, {LEAF_NARROW_GLASS, "d"},
    {LEAF_FULL_GLASS, "e"}, {LEAF_FRENCH, "f"},      {LEAF_THREE_PANEL, "g"}, {LEAF_FOUR_PANEL, "h"},
    {LEAF_FIVE_PANEL, "i"}, {LEAF_SIX_PANEL, "j"},   {LEAF_OVAL_PANEL, "k"}, {LEAF_RANCH, "l"},
    {LEAF_LOUVER, "m"},     {LEAF_DOUBLE_LOUVER, "n"}};
constexpr code_part hardware_slides[] = {
    {HARDWARE_ROUND_KNOB, "08zdnb01"}, {HARDWARE_HANDLE, "08zdnb02"},         {HARDWARE_PUSH_PLATE, "08zdnb03"},
    {HARDWARE_PULL_BAR, "08zdnb04"},   {HARDWARE_PUSH_BAR, "08zdnb06"},       {HARDWARE_PUSH_PULL_PLATE, "08zdnb05"},
    {HARDWARE_HANDLE_2, "08zdnb08"},   {HARDWARE_HANDLE_3, "08zdnb09"},       {HARDWARE_HANDLE_4, "08zdnb10"},
    {HARDWARE_HANDLE_5, "08zdnb11"}};

// The array size is deduced, so a table can grow without a count to maintain. An unlisted code
// gives null, which callers must test before building a string from it.
template <std::size_t N>
const char* part_of(const code_part (&table)[N], int code) {
    for (const code_part& p : table)
        if (p.code == code) return p.part;
    return nullptr;
}

bool overhead(int door_type) {
    return door_type == DOOR_OVERHEAD_6 || door_type == DOOR_OVERHEAD_5 || door_type == DOOR_OVERHEAD_4 ||
           door_type == DOOR_OVERHEAD_1;
}

// The extension is cut off because a slide inside a library is addressed as library(slide), for
// example doordcl(recsng) after its folder.
std::string slide_library(const char* reference) {
    std::string library;
    expand_path(planx::dirs().sld_dirs.get(), reference, library);
    fname_strip_ext(library);
    return library;
}

void draw(ads_hdlg dlg, const char* key, const std::string& library, const std::vector<std::string>& slides) {
    short w = 0, h = 0;
    ads_dimensions_tile(dlg, key, &w, &h);
    ads_start_image(dlg, key);
    ads_fill_image(0, 0, w, h, -2);
    image_box(0, 0, w, h, -16);
    // Slides are painted in list order, so a later one covers an earlier one; the base must come
    // first and the hardware last. The last pixel of a tile w wide is w - 1.
    for (const std::string& s : slides)
        ads_slide_image(0, 0, static_cast<short>(w - 1), static_cast<short>(h - 1),
                        (library + "(" + s + ")").c_str());
    ads_end_image();
}

}  // namespace

std::vector<std::string> door_slides(const std::string& style, int top_type, int door_type, int type_type,
                                     int hardware, int draw_3d, int simple_2d) {
    if (style == "*VARIES*") return {"dvaries"};
    // Only 3D looks up the top type. In 2D a fixed prefix replaces it, so an unlisted shape does
    // not stop the picture there.
    const char* shape = draw_3d ? part_of(shape_parts, top_type) : simple_2d ? "2ds" : "2dd";
    const char* type = part_of(type_parts, door_type);
    const char* leaf = part_of(leaf_parts, type_type);
    if (!shape || !type || !leaf) return {};
    const std::string slide = std::string(shape) + type;
    std::vector<std::string> out;
    // In 3D the overhead types share one base slide: shape 1 with DOOR_OVERHEAD_6 starts with
    // recov1, while its leaf slide still carries ov6.
    out.push_back(draw_3d && overhead(door_type) ? std::string(shape) + "ov1" : slide);
    if (draw_3d) {
        // For a type with a free top the leaf slide is the rectangular one whatever the shape.
        // Otherwise shape 2 on DOOR_SINGLE with LEAF_GLASS gives gthsng and then gthsngb.
        out.push_back(door_type_free_top(door_type) ? std::string("rec") + type + leaf : slide + leaf);
        // The 3D hardware slide is named with rec for every shape, so a gthsng door takes
        // recsng_h.
        if (hardware) out.push_back(std::string("rec") + type + "_h");
    } else if (!simple_2d && hardware) {
        out.push_back(slide + "_h");
    }
    return out;
}

// An unknown code falls back to the round knob's slide, so the result is never null and can go
// straight into the slide list.
const char* door_hardware_slide(int code) {
    const char* slide = part_of(hardware_slides, code);
    return slide ? slide : "08zdnb01";
}

void door_image_show(ads_hdlg dlg) {
    const door_tool_rec& rec = door_tool_current();
    const planx::program_settings& s = planx::settings();
    const std::vector<std::string> slides = door_slides(door_current_style, rec.top_type, rec.door_type,
                                                        rec.type_type, rec.hardware, s.draw_3d, s.simple_2d);
    if (slides.empty()) {
        show_alert("P_ERROR: Unknown door type encountered!");
        return;
    }
    draw(dlg, "image1", slide_library("^/doordcl.slb"), slides);
}

void door_hardware_image(ads_hdlg dlg, const char* key, int code) {
    draw(dlg, key, slide_library("^/hrdwdcl.slb"), {door_hardware_slide(code)});
}
