/*
 * Loads and saves wall settings as keyed text items. Each read function finds its file's path and
 * passes every item to a callback that checks the value before storing it; when the file is not
 * found, it saves the values in hand to that same path and returns. The write functions build the
 * whole text first and hand it to dfl_write_file in one call. Tables of keys and member pointers
 * drive both directions for the layer formats and dimension flags, so the names read and written
 * cannot drift apart.
 */
#include "wall_engine/wall_defaults.h"

#include "ads.h"
#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/rbuf.h"
#include "core/rundefs.h"
#include "core/support.h"

#include <cstdlib>

namespace {

constexpr const char* layers_file = "wall_lay.dfl";

// Both heights, each in inches and millimetres.
std::string heights_text(double start_in, double start_mm, double end_in, double end_mm) {
    return dfl_item("START_HT", dfl_pair_text(start_in, start_mm)) + dfl_item("END_HT", dfl_pair_text(end_in, end_mm));
}

// Pairs a key with a pointer to member, so one loop can reach each format in whichever record it
// is given.
struct layer_format_key {
    const char* key;
    std::string wall_layer_formats::*format;
};

// Row order is the order of the items in the written file; a new row is both read and written
// without other changes.
constexpr layer_format_key layer_format_keys[] = {
    {"BLINE_FSTR", &wall_layer_formats::baseline},
    {"HDR_FSTR", &wall_layer_formats::header},
    {"SILL_FSTR", &wall_layer_formats::sill},
};

// A format is used only as a pattern with one place for the layer name, never as a format.
void take_format(std::string& format, std::string value, const char* key) {
    // Blanks go before the check, so they neither count towards the length nor end up in a layer
    // name.
    strip_blanks(value);
    if (wall_layer_format_valid(value)) {
        format = value;
        return;
    }
    // The message itself contains percent signs and text from the file, so it is passed as an
    // argument and not as the format.
    ads_printf("%s", ("\nWARNING: The layer format \"" + value + "\" of " + key + " in " + layers_file +
                      " must hold one \"%s\" in at most 30 characters; \"" + format + "\" is used.")
                         .c_str());
}

struct dim_flag_key {
    const char* key;
    int wall_dim_options::*flag;
};

constexpr dim_flag_key dim_flag_keys[] = {
    {"OVERALL", &wall_dim_options::overall}, {"JOGS", &wall_dim_options::jogs},
    {"WALLS", &wall_dim_options::walls},     {"CLOSING", &wall_dim_options::closing},
    {"OPENINGS", &wall_dim_options::openings},
};

}  // namespace

void walladd_defaults_read(wall_tool_rec& rec) {
    std::string path;
    if (!dfl_read_path(WALLADD_DFL_ID, path)) {
        // The record is left as it is: its present defaults become the contents of the file.
        walladd_defaults_write(rec, path);
        return;
    }
    dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        // Keys other than the two heights give -1 and are skipped without a warning.
        int box = key == "START_HT" ? WALL_EB_START_HT : key == "END_HT" ? WALL_EB_END_HT : -1;
        if (box < 0) return;
        // Heights as the add boxes take them (not negative); a refused pair keeps the defaults.
        eb_dist& b = rec.add_eb[box];
        double inches = 0.0, millimetres = 0.0;
        // Both numbers must pass before either is stored: 96 inches with -1 millimetres changes
        // neither default, so the two units stay a matching pair.
        if (dfl_pair_parse(value, inches, millimetres) && inches >= 0.0 && millimetres >= 0.0) {
            b.imperial_default = inches;
            b.metric_default = millimetres;
        } else {
            dfl_warn_value(key, "defaults file", path);
        }
    });
}

int walladd_defaults_write(const wall_tool_rec& rec, const std::string& path) {
    const eb_dist& s = rec.add_eb[WALL_EB_START_HT];
    const eb_dist& e = rec.add_eb[WALL_EB_END_HT];
    // Inches come before millimetres in each pair, the order in which walladd_defaults_read takes
    // them back.
    return dfl_write_file(path, heights_text(s.imperial_default, s.metric_default, e.imperial_default, e.metric_default));
}

int walladd_defaults_set_height(double height) {
    std::string path;
    // The result is not needed, since the file is written whether or not it was found; the call is
    // made for the path.
    dfl_read_path(WALLADD_DFL_ID, path);
    const std::string base = unit_base();
    // Both start as the unconverted height, which is what is written if a conversion stores
    // nothing. With millimetres as the base unit, 2540 gives 100 inches and 2540 millimetres.
    double inches = height, millimetres = height;
    unit_convert(base.c_str(), "in", height, &inches);
    unit_convert(base.c_str(), "mm", height, &millimetres);
    return dfl_write_file(path, heights_text(inches, millimetres, inches, millimetres));
}

void wall_layer_formats_read(wall_layer_formats& formats) {
    // Resetting first means a key absent from the file ends with its built-in value, not one left
    // from an earlier read.
    formats = wall_layer_formats{};
    std::string path;
    if (!support_file("defaults", layers_file, path, 1)) {
        wall_layer_formats_write(formats, path);
        return;
    }
    dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        for (const layer_format_key& k : layer_format_keys)
            if (key == k.key) take_format(formats.*(k.format), value, k.key);
        if (key == "BLINE_COLOR") {
            // Starting at 0, outside the accepted range, makes text that yields no number end as
            // colour 1.
            int color = 0;
            dfl_int_parse(value, color);
            formats.baseline_color = color >= 1 && color <= 255 ? color : 1;
        }
    });
}

int wall_layer_formats_write(const wall_layer_formats& formats, const std::string& path) {
    std::string text;
    for (const layer_format_key& k : layer_format_keys) text += dfl_item(k.key, formats.*(k.format));
    text += dfl_item("BLINE_COLOR", std::to_string(formats.baseline_color));
    return dfl_write_file(path, text);
}

void wall_dim_defaults_read(wall_dim_options& options) {
    // The whole record is reset, including the rotation box, so nothing entered earlier survives a
    // read.
    options = wall_dim_options{};
    std::string path;
    if (!dfl_read_path(WALL_DIM_DFL_ID, path)) {
        wall_dim_defaults_write(options, path);
        return;
    }
    dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        int number = 0;
        // Tried for every key before the key is known; ROTATION ignores the result and parses the
        // text again as a real.
        dfl_int_parse(value, number);
        for (const dim_flag_key& k : dim_flag_keys)
            if (key == k.key) {
                options.*(k.flag) = number;
                // The fallback of 1 matches the built-in value of all five flags.
                bool_or_default(options.*(k.flag), 1);
            }
        // A number other than 401 or 402, including the 0 left by unreadable text, selects 400
        // without a warning.
        if (key == "ORIENTATION")
            options.orientation = number == WALL_DIM_ALONG_Y || number == WALL_DIM_ROTATED ? number : WALL_DIM_ALONG_X;
        else if (key == "ROTATION") {
            if (!dfl_real_parse(value, options.rotation.value)) dfl_warn_value(key, "defaults file", path);
        }
        else if (key == "OPENING_REF")
            options.opening_ref = number == WALL_DIM_EDGES || number == WALL_DIM_FRAME ? number : WALL_DIM_CENTER;
    });
}

int wall_dim_defaults_write(const wall_dim_options& options, const std::string& path) {
    std::string text;
    for (const dim_flag_key& k : dim_flag_keys) text += dfl_item(k.key, std::to_string(options.*(k.flag)));
    text += dfl_item("ORIENTATION", std::to_string(options.orientation));
    text += dfl_item("ROTATION", dfl_real(options.rotation.value));
    text += dfl_item("OPENING_REF", std::to_string(options.opening_ref));
    return dfl_write_file(path, text);
}
