// DOR files: one door style in the data-file format.
#include "core/dfl.h"
#include "doors_windows/doors/door_style.h"
#include "drawing/props.h"
#include "drawing/style_msg.h"
#include "walls/tool/wall_dfl.h"

#include <cstdlib>
#include <sstream>

namespace {

constexpr int field_count = 9;

// Fields of one split line, released with it.
struct line_fields {
    char* f[field_count];
    line_fields() { fields_clear(f, field_count); }
    ~line_fields() { fields_free(f, field_count); }
    line_fields(const line_fields&) = delete;
    line_fields& operator=(const line_fields&) = delete;
    // Field n (1-based) as read; an empty field leaves the value alone.
    const char* at(int n) const { return f[n - 1] ? f[n - 1] : ""; }
    void integer(int n, int& out) const {
        if (*at(n)) out = std::atoi(at(n));
    }
    void real(int n, double& out) const {
        if (*at(n)) out = std::atof(at(n));
    }
};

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
    return wall_dfl_write(path, out.str());
}

int door_style_read_file(door_tool_rec& rec, const char* path) {
    door_style_reset(rec);
    line_fields v;
    return wall_dfl_read(path, [&](const std::string& key, const std::string& value) {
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
            if (*v.at(1)) door_style_set_unit(rec, v.at(1));
        } else if (key == "DOOR_TYPE") {
            v.integer(1, rec.door_type);
        } else if (key == "TOP_TYPE") {
            v.integer(1, rec.top_type);
        } else if (key == "TYPE_TYPE") {
            v.integer(1, rec.type_type);
        } else if (key == "FRAME") {
            v.real(1, s[DOOR_SB_FRAME_WIDTH].value);
            v.real(2, s[DOOR_SB_FRAME_DEPTH].value);
            v.real(3, s[DOOR_SB_THICKNESS].value);
        } else if (key == "STOP") {
            v.real(1, s[DOOR_SB_STOP_WIDTH].value);
            v.real(2, s[DOOR_SB_STOP_DEPTH].value);
        } else if (key == "HARDWARE") {
            v.integer(1, rec.hardware);
            v.integer(2, rec.push_hardware);
            v.integer(3, rec.push_code);
            v.real(4, h[DOOR_HB_PUSH_OFFSET].value);
            v.real(5, h[DOOR_HB_PUSH_HEIGHT].value);
            v.integer(6, rec.pull_hardware);
            v.integer(7, rec.pull_code);
            v.real(8, h[DOOR_HB_PULL_OFFSET].value);
            v.real(9, h[DOOR_HB_PULL_HEIGHT].value);
        } else {
            style_message(-3030, key.c_str(), path, 0);
        }
    });
}
