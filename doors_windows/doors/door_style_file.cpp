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

// Takes the fields of one line: an empty field leaves its value alone, one that is no number
// or one its box refuses too, with one warning for the line.
class line_reader {
public:
    line_reader(const line_fields& v, const std::string& key, const char* path) : v_(v), key_(key), path_(path) {}
    void take(int n, int& out) {
        if (!v_.given(n)) return;
        int x = 0;
        if (v_.number(n, x))
            out = x;
        else
            refused_ = true;
    }
    // flags: the check of the value's box (the record's boxes need not be set up to read a file).
    void take(int n, eb_dist& box, int flags) {
        if (!v_.given(n)) return;
        eb_dist check;
        check.flags = flags;
        double x = 0.0;
        if (v_.number(n, x) && eb_dist_accepts(check, x))
            box.value = x;
        else
            refused_ = true;
    }
    ~line_reader() {
        if (refused_) dfl_warn_value(key_, "style file", path_);
    }

private:
    const line_fields& v_;
    const std::string& key_;
    std::string path_;
    bool refused_ = false;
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
        line_reader r(v, key, path);
        if (key == "UNIT") {
            if (v.given(1)) door_style_set_unit(rec, v.at(1));
        } else if (key == "DOOR_TYPE") {
            r.take(1, rec.door_type);
        } else if (key == "TOP_TYPE") {
            r.take(1, rec.top_type);
        } else if (key == "TYPE_TYPE") {
            r.take(1, rec.type_type);
        } else if (key == "FRAME") {
            r.take(1, s[DOOR_SB_FRAME_WIDTH], EB_NONNEG);
            r.take(2, s[DOOR_SB_FRAME_DEPTH], EB_NONNEG);
            r.take(3, s[DOOR_SB_THICKNESS], EB_POSITIVE);
        } else if (key == "STOP") {
            r.take(1, s[DOOR_SB_STOP_WIDTH], EB_NONNEG);
            r.take(2, s[DOOR_SB_STOP_DEPTH], EB_NONNEG);
        } else if (key == "HARDWARE") {
            r.take(1, rec.hardware);
            r.take(2, rec.push_hardware);
            r.take(3, rec.push_code);
            r.take(4, h[DOOR_HB_PUSH_OFFSET], EB_NONNEG);
            r.take(5, h[DOOR_HB_PUSH_HEIGHT], EB_NONNEG);
            r.take(6, rec.pull_hardware);
            r.take(7, rec.pull_code);
            r.take(8, h[DOOR_HB_PULL_OFFSET], EB_NONNEG);
            r.take(9, h[DOOR_HB_PULL_HEIGHT], EB_NONNEG);
        } else {
            style_message(-3030, key.c_str(), path, 0);
        }
    });
}
