/*
 * Keeps the registered sections in one registry and checks that a new section's tags have no owner
 * yet. The three calls at the end walk the registry and skip a section whose function pointer is
 * null.
 */
#include "core/dwginfo_sections.h"

#include <algorithm>
#include <string>

namespace {

// Built on first use, so a section registered from another file's static initialiser still finds
// it ready.
registry<std::string, dwg_info_section>& sections() {
    static registry<std::string, dwg_info_section> all("The drawing-info section");
    return all;
}

}  // namespace

reg_status dwg_info_register(const dwg_info_section& section) {
    const std::string name = section.name ? section.name : "";
    // A known name goes straight to add, as its own tags would otherwise be reported as
    // duplicates.
    if (sections().find(name)) return sections().add(name, section);
    // Every tag of the record is one section's.
    for (int tag : section.tags)
        if (dwg_info_section_of(tag))
            return reg_refuse(reg_status::duplicate, "The drawing-info tag", std::to_string(tag));
    return sections().add(name, section);
}

void dwg_info_unregister(const char* name) { (void)sections().remove(name ? name : ""); }

const dwg_info_section* dwg_info_section_of(int tag) {
    for (const auto& [name, s] : sections())
        if (std::find(s.tags.begin(), s.tags.end(), tag) != s.tags.end()) return &s;
    return nullptr;
}

void dwg_info_sections_reset() {
    for (const auto& [name, s] : sections())
        if (s.reset) s.reset();
}

void dwg_info_sections_loaded() {
    for (const auto& [name, s] : sections())
        if (s.loaded) s.loaded();
}

void dwg_info_sections_release() {
    for (const auto& [name, s] : sections())
        if (s.release) s.release();
}
