/*
 * Builds and takes apart level formats, in which "%s" marks the place of the layer name, and
 * applies them to layer names. Applying a format goes through the parser, so malformed text never
 * alters a name.
 */
#include "views/multilvl.h"

#include "core/tables.h"

std::string multilvl_template_name;
std::string multilvl_level_format;

void multilvl_state_reset() {
    multilvl_template_name.clear();
    multilvl_level_format.clear();
}

namespace {

constexpr std::string_view slot = "%s";

}  // namespace

int multilvl_id_valid(const std::string& id) {
    return !id.empty() && id.size() <= multilvl_id_max && symbol_name_valid(id.c_str(), 0, nullptr) ? 1 : 0;
}

std::string multilvl_format_make(const std::string& id, int mode) {
    return mode == 1 ? std::string(slot) + id : id + std::string(slot);
}

bool multilvl_format_parse(const std::string& format, std::string& id, int& mode) {
    // A bare "%s" carries no identifier and is refused along with shorter text.
    if (format.size() <= slot.size()) return false;
    std::string found;
    int m = 0;
    if (format.starts_with(slot)) {
        found = format.substr(slot.size());
        m = 1;
    } else if (format.ends_with(slot)) {
        found = format.substr(0, format.size() - slot.size());
    } else {
        return false;
    }
    // A valid identifier holds no "%", so a text with two slots is refused here.
    if (!multilvl_id_valid(found)) return false;
    id = found;
    mode = m;
    return true;
}

std::string multilvl_format_layer(const std::string& format, const std::string& name) {
    std::string id;
    int mode = 0;
    if (!multilvl_format_parse(format, id, mode)) return name;
    // For layer WALL, "%s_L2" gives WALL_L2 (mode 1) and "L2_%s" gives L2_WALL (mode 0).
    return mode == 1 ? name + id : id + name;
}
