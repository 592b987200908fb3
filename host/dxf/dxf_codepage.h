// Text encoding: files from R2007 on are UTF-8, older ones (and the files we write) are in the
// drawing's code page. A drawing read from a UTF-8 file holds the ANSI_1252 form, with \U+XXXX for
// other characters (see platform/fs/fs_codepage.h).
#pragma once

#include <string>
#include <string_view>

namespace planx::dxf {

// True when a file of this $ACADVER stores its text as UTF-8.
bool utf8_version(std::string_view acadver);

// The $ACADVER value of a DXF text, found near its start; empty when there is none.
std::string_view find_acadver(std::string_view text);

}  // namespace planx::dxf
