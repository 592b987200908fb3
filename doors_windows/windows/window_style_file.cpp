// WIN files: one window style in the data-file format.
#include "core/dfl.h"
#include "core/dfl_file.h"
#include "doors_windows/windows/window_style.h"
#include "drawing/props.h"
#include "drawing/style_msg.h"

#include <sstream>

namespace {

constexpr int field_count = 8;

using line_fields = dfl_fields<field_count>;

std::string reals(std::initializer_list<double> values) {
    std::string text;
    for (double v : values) text += (text.empty() ? "" : ",") + dfl_real(v);
    return text;
}

// Takes the fields of one line; an empty field leaves its value alone, a refused one too, with
// one warning for the line.
class line_reader {
public:
    line_reader(const line_fields& v, const std::string& key, const char* path) : v_(v), key_(key), path_(path) {}
    void integer(int n, int& out, window_check check = window_check::any) {
        if (!v_.given(n)) return;
        int x = 0;
        if (v_.number(n, x) && window_value_ok(check, x))
            out = x;
        else
            refused_ = true;
    }
    void real(int n, double& out, window_check check) {
        if (!v_.given(n)) return;
        double x = 0.0;
        if (v_.number(n, x) && window_value_ok(check, x))
            out = x;
        else
            refused_ = true;
    }
    ~line_reader() {
        if (refused_)
            ads_printf("%s", ("\nWARNING: Value out of range for \"" + key_ + "\" in style file \"" + path_ +
                              "\", ignored ...")
                                 .c_str());
    }

private:
    const line_fields& v_;
    const std::string& key_;
    std::string path_;
    bool refused_ = false;
};

}  // namespace

int window_style_write_file(const window_work& rec, const char* path) {
    std::ostringstream out;
    out << dfl_item("UNIT", window_style_unit(rec));
    out << dfl_item("WINDOW_TYPE", std::to_string(rec.window_type));
    out << dfl_item("TOP_TYPE", std::to_string(rec.top_type));
    out << dfl_item("FRAME", reals({rec.frame_width, rec.frame_depth}));
    out << dfl_item("SASH", reals({rec.sash_width, rec.sash_depth}));
    out << dfl_item("DIVIDED_LITES", std::to_string(rec.divided_lites) + "," +
                                         reals({rec.muntin_width, rec.muntin_depth, rec.lite_width, rec.lite_height}) +
                                         "," + std::to_string(rec.divlite_toggle1) + "," +
                                         std::to_string(rec.divlite_toggle2) + "," +
                                         std::to_string(rec.divlite_toggle3));
    out << dfl_item("DESCRIPTION", rec.description);
    props_write(out, rec.props);
    return dfl_write_file(path, out.str());
}

int window_style_read_file(window_work& rec, const char* path) {
    window_style_reset(rec);
    line_fields v;
    return dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        if (key == "DESCRIPTION") {
            rec.description = value.substr(0, window_description_max);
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
        line_reader r(v, key, path);
        if (key == "UNIT") {
            if (v.given(1)) window_style_set_unit(rec, v.at(1));
        } else if (key == "WINDOW_TYPE") {
            r.integer(1, rec.window_type, window_check::window_type);
        } else if (key == "TOP_TYPE") {
            r.integer(1, rec.top_type, window_check::shape);
        } else if (key == "FRAME") {
            r.real(1, rec.frame_width, window_check::nonneg);
            r.real(2, rec.frame_depth, window_check::nonneg);
        } else if (key == "SASH") {
            r.real(1, rec.sash_width, window_check::nonneg);
            r.real(2, rec.sash_depth, window_check::nonneg);
        } else if (key == "DIVIDED_LITES") {
            r.integer(1, rec.divided_lites);
            r.real(2, rec.muntin_width, window_check::nonneg);
            r.real(3, rec.muntin_depth, window_check::nonneg);
            r.real(4, rec.lite_width, window_check::positive);
            r.real(5, rec.lite_height, window_check::positive);
            r.integer(6, rec.divlite_toggle1);
            r.integer(7, rec.divlite_toggle2);
            r.integer(8, rec.divlite_toggle3);
        } else {
            style_message(-3030, key.c_str(), path, 0);
        }
    });
}
