// DOR files: one door style in the data-file format.
#include "core/dfl.h"
#include "core/dfl_file.h"
#include "doors_windows/doors/door_style.h"
#include "drawing/props.h"
#include "drawing/style_msg.h"

#include <cstdlib>
#include <sstream>

namespace {

constexpr int field_count = 9;

using line_fields = dfl_fields<field_count>;

// An empty field leaves the value alone.
void take(const line_fields& v, int n, int& out) {
    if (v.given(n)) out = v.integer(n);
}
void take(const line_fields& v, int n, double& out) {
    if (v.given(n)) out = v.real(n);
}

std::string reals(std::initializer_list<double> values) {
    std::string text;
    for (double v : values) text += (text.empty() ? "" : ",") + dfl_real(v);
    return text;
}

}  // namespace

int door_style_write_file(const door_tool_rec& rec, const char* path) {
    const eb_dist* s = rec.style_boxes;
    const eb_dist* h = rec.hardware_boxes;
    std::ostringstream out;
    out << dfl_item("UNIT", door_style_unit(rec));
    out << dfl_item("DOOR_TYPE", std::to_string(rec.door_type));
    out << dfl_item("TOP_TYPE", std::to_string(rec.top_type));
    out << dfl_item("TYPE_TYPE", std::to_string(rec.type_type));
    out << dfl_item("FRAME",
                    reals({s[DOOR_SB_FRAME_WIDTH].value, s[DOOR_SB_FRAME_DEPTH].value, s[DOOR_SB_THICKNESS].value}));
    out << dfl_item("STOP", reals({s[DOOR_SB_STOP_WIDTH].value, s[DOOR_SB_STOP_DEPTH].value}));
    out << dfl_item("HARDWARE", std::to_string(rec.hardware) + "," + std::to_string(rec.push_hardware) + "," +
                                    std::to_string(rec.push_code) + "," +
                                    reals({h[DOOR_HB_PUSH_OFFSET].value, h[DOOR_HB_PUSH_HEIGHT].value}) + "," +
                                    std::to_string(rec.pull_hardware) + "," + std::to_string(rec.pull_code) + "," +
                                    reals({h[DOOR_HB_PULL_OFFSET].value, h[DOOR_HB_PULL_HEIGHT].value}));
    out << dfl_item("DESCRIPTION", rec.description);
    props_write(out, rec.props);
    return dfl_write_file(path, out.str());
}

int door_style_read_file(door_tool_rec& rec, const char* path) {
    door_style_reset(rec);
    line_fields v;
    return dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        if (key == "DESCRIPTION") {
            rec.description = value.substr(0, door_description_max);
            return;
        }
        if (key == "PROPS") {
            char* f[props_fields] = {};
            split_fields(value, f, props_fields, ',', 0);
            props_merge(f, rec.props);
            fields_free(f, props_fields);
            return;
        }
        split_fields(value, v.f, field_count, ',', 1);
        eb_dist* s = rec.style_boxes;
        eb_dist* h = rec.hardware_boxes;
        if (key == "UNIT") {
            if (v.given(1)) door_style_set_unit(rec, v.at(1));
        } else if (key == "DOOR_TYPE") {
            take(v, 1, rec.door_type);
        } else if (key == "TOP_TYPE") {
            take(v, 1, rec.top_type);
        } else if (key == "TYPE_TYPE") {
            take(v, 1, rec.type_type);
        } else if (key == "FRAME") {
            take(v, 1, s[DOOR_SB_FRAME_WIDTH].value);
            take(v, 2, s[DOOR_SB_FRAME_DEPTH].value);
            take(v, 3, s[DOOR_SB_THICKNESS].value);
        } else if (key == "STOP") {
            take(v, 1, s[DOOR_SB_STOP_WIDTH].value);
            take(v, 2, s[DOOR_SB_STOP_DEPTH].value);
        } else if (key == "HARDWARE") {
            take(v, 1, rec.hardware);
            take(v, 2, rec.push_hardware);
            take(v, 3, rec.push_code);
            take(v, 4, h[DOOR_HB_PUSH_OFFSET].value);
            take(v, 5, h[DOOR_HB_PUSH_HEIGHT].value);
            take(v, 6, rec.pull_hardware);
            take(v, 7, rec.pull_code);
            take(v, 8, h[DOOR_HB_PULL_OFFSET].value);
            take(v, 9, h[DOOR_HB_PULL_HEIGHT].value);
        } else {
            style_message(-3030, key.c_str(), path, 0);
        }
    });
}
