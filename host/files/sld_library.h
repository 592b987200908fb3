// Slide libraries, read only to find a slide: a 32-byte header, a directory of 36-byte entries (name
// padded with zeros to 32 bytes, then the little-endian 32-bit offset of the slide's data), an entry of
// zeros ending the directory, then the slides' bytes. A slide runs to the next slide's offset, the last
// to the end of the file.
#pragma once

#include "host/files/sld_slide.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace planx::host::sld {

struct LibEntry {
    std::string name;
    uint32_t offset;
    uint32_t size;
};

// The directory of a library's bytes; false with the reason when they are not a library.
bool slb_directory(std::string_view bytes, std::vector<LibEntry>& out, std::string& why);

// The bytes of the slide of that name (case-insensitive) in the library's bytes.
bool slb_extract(std::string_view bytes, const std::string& name, std::string& slide, std::string& why);

// A slide by the reference the program gives: a slide file (".sld" added when the name has no extension)
// or library(name) (".slb" added to the library when it has none). resolve turns a file name into the
// path to open.
bool sld_load(const std::string& ref, const std::function<std::string(const std::string&)>& resolve, Slide& out,
              std::string& why);

}  // namespace planx::host::sld
