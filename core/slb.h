// Slide libraries in the host's format: a 32-byte header, a directory of 36-byte entries (the
// upper-case name padded with zeros to 32 bytes, then the little-endian 32-bit offset of the
// slide's data), an entry of 36 zeros, then every slide file's bytes in directory order. A slide
// runs to the next slide's offset, the last to the end of the file.
//
// Directory lists: one node per slide, STR2 the name, INT1 1 (in the library), ENAME[0] the
// offset, ENAME[1] the size when asked for. Lists of slides to add: STR1 the slide file, and for
// slb_add_slides STR2 the name in the library; the sizes are filled in here.
#pragma once

#include "core/nlist.h"

#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr std::size_t SLB_HEADER_SIZE = 32;
inline constexpr std::size_t SLB_ENTRY_SIZE = 36;
inline constexpr std::size_t SLB_NAME_MAX = 31;

// 1 when the file starts with the library header (bytes 0 to 28; the last three are free).
int slb_check_header(std::FILE* f);
// Appends the directory to *list and stores the file's size. A directory whose offsets do not
// ascend inside the file after the directory is refused (its nodes are not appended). With
// with_sizes every node gets its size. 1, or 0 with the message naming display.
int slb_read_dir(std::FILE* f, const char* display, int with_sizes, nlist** list, int64_t* file_size);
// A new library at lib_path from the slide files of the list in order. 1 on success.
int slb_create(nlist* slides, const char* lib_path, int delete_sources, int delete_on_failure);
// Rewrites the library with its old slides, less those named like a new one, then the new ones.
// The old library is kept as its backup (extension OLD) unless delete_backup. Once the lists are
// merged *owns becomes 0: the new nodes are freed here. 1 on success.
int slb_add_slides(nlist* slides, const char* lib_path, int delete_sources, int restore_on_failure,
                   int delete_backup, int* owns);

// 0 for the end entry (empty name, offset 0), else 1 with the name and the offset.
int slb_entry_parse(const unsigned char* entry, std::string& name, uint32_t* offset);
// The size of every node: the distance to the next node's offset, for the last to file_size.
void slb_entry_sizes(nlist* list, int64_t file_size);
// An entry for the slide reference (a path or a name; the extension goes, the name is upper
// case) at offset; a null reference makes the end entry. 0 for a name longer than 31 characters
// (with its message) or an empty one.
int slb_entry_make(const char* ref, uint32_t offset, unsigned char* entry);
// ENAME[1] of every node: the size of its slide file (STR1). 1, or 0 when one cannot be measured.
int slb_slide_sizes(nlist* list);
// INT1 (which 1) or INT2 (which 2) of every node.
void nlist_set_int_all(nlist* list, int value, int which);
