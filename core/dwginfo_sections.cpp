#include "core/dwginfo_sections.h"

#include <algorithm>
#include <string_view>

namespace {

std::vector<dwg_info_section>& sections() {
    static std::vector<dwg_info_section> all;
    return all;
}

}  // namespace

void dwg_info_register(const dwg_info_section& section) {
    for (dwg_info_section& s : sections())
        if (std::string_view(s.name) == section.name) {
            s = section;
            return;
        }
    sections().push_back(section);
}

void dwg_info_unregister(const char* name) {
    std::erase_if(sections(), [&](const dwg_info_section& s) { return std::string_view(s.name) == name; });
}

const dwg_info_section* dwg_info_section_of(int tag) {
    for (const dwg_info_section& s : sections())
        if (std::find(s.tags.begin(), s.tags.end(), tag) != s.tags.end()) return &s;
    return nullptr;
}

void dwg_info_sections_reset() {
    for (const dwg_info_section& s : sections())
        if (s.reset) s.reset();
}

void dwg_info_sections_loaded() {
    for (const dwg_info_section& s : sections())
        if (s.loaded) s.loaded();
}

void dwg_info_sections_release() {
    for (const dwg_info_section& s : sections())
        if (s.release) s.release();
}
