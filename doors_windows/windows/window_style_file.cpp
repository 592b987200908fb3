// WIN files: one window style in the data-file format.
#include "doors_windows/windows/window_style.h"
#include "drawing/style_schema_keys.h"

namespace {

using refs = std::vector<schema_ref>;

std::string& description(window_work& r) { return r.description; }
nlist* props(const window_work& r) { return r.props.get(); }

// The ranges of the style dialog's boxes and lists.
const schema_codec<window_work>& codec() {
    // The limits follow the edit boxes: sash, frame and muntin sizes may be 0, while lite sizes
    // must be greater.
    static const schema_field size = schema_real("size", 0.0);
    static const schema_field lite = schema_positive("lite size");
    static const schema_field number = schema_int("number");
    // Built once, on first use. Each row joins a keyword and its field checks to a function that
    // returns the matching record members in the same order.
    static const auto c = schema_style_codec<window_work>(
        window_style_unit, window_style_set_unit,
        {{{"WINDOW_TYPE", {schema_int("window type", WINDOW_SINGLE_HUNG, WINDOW_OPENING)}},
          [](window_work& r) { return refs{&r.window_type}; }},
         {{"TOP_TYPE", {schema_int("shape", 1, 12)}}, [](window_work& r) { return refs{&r.top_type}; }},
         {{"FRAME", {size, size}}, [](window_work& r) { return refs{&r.frame_width, &r.frame_depth}; }},
         {{"SASH", {size, size}}, [](window_work& r) { return refs{&r.sash_width, &r.sash_depth}; }},
         {{"DIVIDED_LITES", {number, size, size, lite, lite, number, number, number}},
          [](window_work& r) {
              // The eight members pair by position with the eight fields above, so both lists must
              // change together.
              return refs{&r.divided_lites, &r.muntin_width,    &r.muntin_depth,    &r.lite_width,
                          &r.lite_height,   &r.divlite_toggle1, &r.divlite_toggle2, &r.divlite_toggle3};
          }}},
        description, window_description_max, props);
    return c;
}

}  // namespace

int window_style_write_file(const window_work& rec, const char* path) { return schema_codec_write(codec(), rec, path); }

int window_style_read_file(window_work& rec, const char* path) {
    // Resetting first keeps values of the style held before from mixing with those of the file. A
    // failed read does not bring the old values back.
    window_style_reset(rec);
    return schema_codec_read(codec(), rec, path);
}
