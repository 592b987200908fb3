// DOR files: one door style in the data-file format.
#include "doors_windows/doors/door_style.h"
#include "drawing/style_schema_keys.h"

namespace {

using refs = std::vector<schema_ref>;

std::string& description(door_tool_rec& r) { return r.description; }
nlist* props(const door_tool_rec& r) { return r.props.get(); }

// Gives references to the values of the listed boxes, in the order of the list, which has to be
// the order of the fields in the codec row. They point into the record and are good only while it
// lives.
refs style_sizes(door_tool_rec& r, std::initializer_list<int> boxes) {
    refs out;
    for (int b : boxes) out.push_back(&r.style_boxes[b].value);
    return out;
}

// Sizes with the ranges of their boxes in the styles dialog; codes as they are.
const schema_codec<door_tool_rec>& codec() {
    // The field kinds and the codec are built on the first call and then shared by reading and
    // writing, so a change to a row alters both directions. Each row pairs a field list with a
    // function that must give as many references in the same order.
    static const schema_field code = schema_int("code");
    static const schema_field size = schema_box("size", EB_NONNEG);
    static const auto c = schema_style_codec<door_tool_rec>(
        door_style_unit, door_style_set_unit,
        {{{"DOOR_TYPE", {code}}, [](door_tool_rec& r) { return refs{&r.door_type}; }},
         {{"TOP_TYPE", {code}}, [](door_tool_rec& r) { return refs{&r.top_type}; }},
         {{"TYPE_TYPE", {code}}, [](door_tool_rec& r) { return refs{&r.type_type}; }},
         {{"FRAME", {size, size, schema_box("thickness", EB_POSITIVE)}},
          [](door_tool_rec& r) { return style_sizes(r, {DOOR_SB_FRAME_WIDTH, DOOR_SB_FRAME_DEPTH, DOOR_SB_THICKNESS}); }},
         {{"STOP", {size, size}},
          [](door_tool_rec& r) { return style_sizes(r, {DOOR_SB_STOP_WIDTH, DOOR_SB_STOP_DEPTH}); }},
         {{"HARDWARE", {code, code, code, size, size, code, code, size, size}},
          [](door_tool_rec& r) {
              // Nine references for nine fields: three codes and two sizes up to the push side,
              // then two codes and two sizes for the pull side.
              eb_dist* h = r.hardware_boxes;
              return refs{&r.hardware,      &r.push_hardware, &r.push_code,
                          &h[DOOR_HB_PUSH_OFFSET].value, &h[DOOR_HB_PUSH_HEIGHT].value,
                          &r.pull_hardware, &r.pull_code,
                          &h[DOOR_HB_PULL_OFFSET].value, &h[DOOR_HB_PULL_HEIGHT].value};
          }}},
        description, door_description_max, props);
    return c;
}

}  // namespace

int door_style_write_file(const door_tool_rec& rec, const char* path) { return schema_codec_write(codec(), rec, path); }

int door_style_read_file(door_tool_rec& rec, const char* path) {
    // Fields left empty in the file keep what the record holds, so without the reset they would
    // take values from the style edited before.
    door_style_reset(rec);
    return schema_codec_read(codec(), rec, path);
}
