#include "views/multilvl.h"

std::string multilvl_template_name;
std::string multilvl_level_format;

std::string multilvl_format_layer(const std::string& format, const std::string& name) {
    std::string out;
    bool placed = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (format[i + 1] == 's' && !placed) {
                out += name;
                placed = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}
