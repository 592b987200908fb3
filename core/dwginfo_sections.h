// The parts of the drawing-info record that the rest of the program keeps: each part's
// per-drawing state, reset on every load, and the record's items under the part's own tags. The
// parts register when the program starts; the record keeps its order of tags whoever writes
// them.
#pragma once

#include "ads.h"
#include "core/registry.h"

#include <vector>

struct dwg_info_section {
    const char* name = "";    // one registration per name
    std::vector<int> tags;    // the record's tags the section writes and reads
    // Every load, before the record is read.
    void (*reset)() = nullptr;
    // Adds the tag with its value to the record's chain.
    void (*write)(int tag, resbuf** chain) = nullptr;
    // Takes the tag's value from the record (the chain from its 1001 item); a missing tag or a
    // value of another type leaves the state as the reset made it.
    void (*read)(int tag, resbuf* xdata) = nullptr;
    // After a record was read, with the settings it held.
    void (*loaded)() = nullptr;
    // Program shutdown (and the set-up that follows one): what the reset made is released.
    void (*release)() = nullptr;

    bool operator==(const dwg_info_section&) const = default;
};

// Refused: a name another section has, a tag another section writes (the section given again as it
// is changes nothing).
reg_status dwg_info_register(const dwg_info_section& section);
void dwg_info_unregister(const char* name);
// The section that writes the tag, or null.
const dwg_info_section* dwg_info_section_of(int tag);

// Each section's reset, loaded and release, in the order of registration.
void dwg_info_sections_reset();
void dwg_info_sections_loaded();
void dwg_info_sections_release();
