// The layers derived from a wall's layer: the baseline layer, and the layers of the header and
// sill lines of its openings, each made by putting the wall layer's name into a format from
// wall_lay.dfl.
#pragma once

#include <string>
#include <string_view>

// Kinds of derived layer.
enum { WALL_LAYER_HEADER = 202, WALL_LAYER_SILL = 203, WALL_LAYER_BASELINE = 205 };

// The longest format wall_lay.dfl may give.
inline constexpr std::size_t wall_layer_format_max = 30;

// The formats of a wall session, at their built-in defaults.
struct wall_layer_formats {
    std::string baseline = "%s_BLINE";
    std::string header = "%s_HEAD";
    std::string sill = "%s_SILL";
    int baseline_color = 1;
};

// 1 when the format can name layers: exactly one "%s", no other "%", at most
// wall_layer_format_max characters.
int wall_layer_format_valid(std::string_view format);
// The format with name in place of its "%s", taken literally.
std::string wall_layer_format_apply(std::string_view format, std::string_view name);

// The derived layer of a wall layer. Layer names hold 31 characters: a wall layer longer than 31
// less the format's length is cut to that first, with a notice. The baseline layer is made when
// missing (the baseline colour, CONTINUOUS). 1, or 0 for an unknown kind or a layer that cannot
// be made.
int wall_layer_name(const wall_layer_formats& formats, const std::string& layer, std::string& out, int kind);
