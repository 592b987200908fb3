// Text encoding: files from R2007 on are UTF-8, older ones (and the files we write) are in the
// drawing's code page. A drawing read from a UTF-8 file holds its text in the code page its
// $DWGCODEPAGE names (ANSI_1252 for one the platform does not know), with \U+XXXX for characters
// that code page lacks (see platform/fs/fs_codepage.h).
#pragma once

#include <string>
#include <string_view>

namespace planx::dxf {

// True when a file of this $ACADVER stores its text as UTF-8.
bool utf8_version(std::string_view acadver);

// The $ACADVER value of a DXF text, found near its start; empty when there is none.
std::string_view find_acadver(std::string_view text);
// The same for another header variable of one text value ("$DWGCODEPAGE").
std::string_view find_header_text(std::string_view text, std::string_view variable);

}  // namespace planx::dxf
