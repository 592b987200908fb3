#include "openings/casings/casing_style_file.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "drawing/props.h"
#include "drawing/style_msg.h"
#include "openings/casings/casing_style.h"

#include <cstdlib>
#include <sstream>
#include <string_view>

namespace {

struct size_key {
    const char* key;
    int box;
};

constexpr size_key size_keys[] = {
    {"WIDTH", CASING_EB_WIDTH},         {"DEPTH", CASING_EB_DEPTH},         {"WD_OFFSET", CASING_EB_WD_OFFSET},
    {"DP_OFFSET", CASING_EB_DP_OFFSET}, {"BL_OFFSET", CASING_EB_BL_OFFSET}, {"ANGLE", CASING_EB_ANGLE},
};

void out_of_range(const std::string& key, const char* path) { dfl_warn_value(key, "style file", path); }

}  // namespace

int casing_style_write_file(const casing_work& rec, const char* path) {
    std::ostringstream out;
    out << dfl_item("UNIT", casing_style_unit(rec));
    out << dfl_item("BACK_FACE", std::to_string(rec.back_face));
    for (const size_key& k : size_keys) out << dfl_item(k.key, dfl_real(rec.size(k.box)));
    out << dfl_item("DESCRIPTION", rec.description);
    props_write(out, rec.props);
    return dfl_write_file(path, out.str());
}

int casing_style_read_file(casing_work& rec, const char* path) {
    casing_style_reset(rec);
    return dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        if (key == "DESCRIPTION") {
            rec.description = value.substr(0, casing_description_max);
            return;
        }
        if (key == "PROPS") {
            char* f[props_fields] = {};
            // Layer names may hold blanks: the fields keep them, as the other style files do.
            split_fields(value, f, props_fields, ',', 0);
            props_merge(f, rec.props);
            fields_free(f, props_fields);
            return;
        }
        std::string v = value;
        strip_blanks(v);
        if (key == "UNIT") {
            if (!v.empty()) casing_style_set_unit(rec, v.c_str());
            return;
        }
        if (key == "BACK_FACE") {
            if (!v.empty() && !dfl_int_parse(v, rec.back_face)) out_of_range(key, path);
            return;
        }
        for (const size_key& k : size_keys) {
            if (key != k.key) continue;
            if (v.empty()) return;
            double x = 0.0;
            if (!dfl_real_parse(v, x) || !casing_size_ok(k.box, x))
                out_of_range(key, path);
            else
                rec.size(k.box) = x;
            return;
        }
        style_message(-3030, key.c_str(), path, 0);
    });
}
