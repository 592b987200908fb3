/*
 * Reads, checks and writes slide libraries: a header, a directory of name and offset entries
 * closed by an empty one, then the slide data in the same order. slb_read_dir turns a directory
 * into a list, slb_create builds a library from slide files, and slb_add_slides rewrites one from
 * its backup plus new slides. Both writers go through write_directory and then copy the data in
 * list order, so the sizes must be in the nodes first. A node's ENAME pair serves as two numbers,
 * offset and size, except that slb_create keeps the size in the first.
 */
#include "core/slb.h"

#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/tables.h"
#include "platform/fs/fs_file.h"

#include <array>
#include <cstring>

using planx::settings;

namespace fs = planx::fs;

namespace {

constexpr char kHeader[SLB_HEADER_SIZE] = "AutoCAD Slide Library 1.0\r\n\x1a";  // then zeros
// The text is 25 characters, and CR, LF, 0x1A and the zero make 29; bytes after that are read but
// not compared.
constexpr std::size_t kHeaderChecked = 29;  // up to and including the 0x00 after 0x1A
constexpr std::size_t kChunk = 1024;
constexpr int64_t kMaxOffset = 0xFFFFFFFFLL;

const char kNoSlides[] = "There are no slides to add to the slide library.";

void show_named(const char* lead, const char* name) {
    std::string text = lead;
    text += "\n\"";
    text += name ? name : "";
    text += "\".";
    show_msg(text.c_str());
}

void cannot_read(const char* display) { show_named("Could not read slide library", display); }
void cannot_create(const char* lib) { show_named("Could not create slide library", lib); }
void cannot_add(const char* lib) { show_named("Could not add to slide library", lib); }

// The size of an open file, the file left at its start; -1 when it cannot be measured.
int64_t measure(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    long end = std::ftell(f);
    if (end < 0) return -1;
    if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
    return end;
}

bool write_all(std::FILE* f, const void* data, std::size_t n) { return std::fwrite(data, 1, n, f) == n; }

// Copies size bytes from in (at its position) to out in chunks; false on a short read or write.
bool copy_bytes(std::FILE* in, std::FILE* out, int64_t size) {
    std::array<char, kChunk> block;
    while (size > 0) {
        // For 2500 bytes this asks for 1024, 1024 and 452. A read that returns less than asked is
        // written and the loop goes on; only a read of nothing fails.
        std::size_t want = size < static_cast<int64_t>(kChunk) ? static_cast<std::size_t>(size) : kChunk;
        std::size_t got = std::fread(block.data(), 1, want, in);
        if (got == 0) return false;
        if (!write_all(out, block.data(), got)) return false;
        size -= static_cast<int64_t>(got);
    }
    return true;
}

int64_t& offset_of(nlist* n) { return n->ENAME[0]; }
int64_t& size_of(nlist* n) { return n->ENAME[1]; }

// The name a slide file enters a library under: its file name without the extension.
std::string slide_name(const char* ref) {
    std::string path = ref, dir, name;
    path_split(path, dir, name);
    fname_strip_ext(name);
    return name;
}

void too_long(const std::string& name) {
    std::string text = "\nThe name of the slide\n\"" + name + "\"\nis too long.\nIt cannot be longer than 31 characters.";
    show_msg(text.c_str());
}

void put_offset(unsigned char* entry, uint32_t offset) {
    // Low byte first, behind the 32-byte name field: 300 is stored as 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i) entry[SLB_NAME_MAX + 1 + i] = static_cast<unsigned char>(offset >> (8 * i));
}

// LongName is apart from Failed because too_long has already told the user, and the callers then
// show no second message.
enum class Dir { Written, Failed, LongName };

// Header, the entries of the nodes (names from STR1 or STR2, sizes from ENAME[0] or [1]), end entry.
Dir write_directory(std::FILE* out, nlist* list, bool names_from_str2, bool size_in_first) {
    if (!write_all(out, kHeader, SLB_HEADER_SIZE)) return Dir::Failed;
    // The first slide's position, behind the header, all entries and the end entry. With a 32-byte
    // header and 36-byte entries, two slides give 2 * 36 + 32 + 36 = 140.
    int64_t offset = static_cast<int64_t>(SLB_ENTRY_SIZE) * nlist_count(list) + SLB_HEADER_SIZE + SLB_ENTRY_SIZE;
    unsigned char entry[SLB_ENTRY_SIZE];
    for (nlist* n = list; n; n = n->NEXT) {
        // A library past 4 GB cannot address its slides.
        if (offset > kMaxOffset) return Dir::Failed;
        if (names_from_str2) {
            // Names read from a library or given by the caller are written as they are: taken as
            // paths, a name with a dot, colon or backslash would lose part of itself, and an empty
            // one would end the directory early and lose the slides behind it.
            std::string name = n->STR2 ? n->STR2 : "";
            if (name.empty()) return Dir::Failed;
            if (name.size() > SLB_NAME_MAX) {
                too_long(name);
                return Dir::LongName;
            }
            upcase(name);
            std::memset(entry, 0, sizeof entry);
            std::memcpy(entry, name.data(), name.size());
            put_offset(entry, static_cast<uint32_t>(offset));
        } else {
            // Tested here because slb_entry_make returns 0 for an empty name as well as a long
            // one; after this test its 0 can only mean too long.
            if (slide_name(n->STR1 ? n->STR1 : "").empty()) return Dir::Failed;
            if (!slb_entry_make(n->STR1 ? n->STR1 : "", static_cast<uint32_t>(offset), entry)) return Dir::LongName;
        }
        if (!write_all(out, entry, sizeof entry)) return Dir::Failed;
        // Offsets are a running sum of sizes, so the caller has to write the data in this order
        // and with exactly these sizes.
        offset += size_in_first ? offset_of(n) : size_of(n);
    }
    slb_entry_make(nullptr, 0, entry);
    return write_all(out, entry, sizeof entry) ? Dir::Written : Dir::Failed;
}

void remove_files(const nlist* list) {
    for (const nlist* n = list; n; n = n->NEXT)
        if (n->STR1) fs::remove_file(n->STR1);
}

}  // namespace

int slb_check_header(std::FILE* f) {
    if (!f || std::fseek(f, 0, SEEK_SET) != 0) {
        show_msg("Could not set the file pointer to read the slide library header.");
        return 0;
    }
    char got[SLB_HEADER_SIZE];
    if (std::fread(got, 1, sizeof got, f) != sizeof got) {
        show_msg("Error reading the slide library header.");
        return 0;
    }
    return std::memcmp(got, kHeader, kHeaderChecked) == 0 ? 1 : 0;
}

int slb_entry_parse(const unsigned char* entry, std::string& name, uint32_t* offset) {
    // The name ends at its first zero; the format keeps at least one inside the 32 bytes.
    const char* text = reinterpret_cast<const char*>(entry);
    // A field without a zero gives length 32, one above the limit, which is how slb_read_dir spots
    // it.
    name.assign(text, strnlen(text, SLB_NAME_MAX + 1));
    uint32_t at = 0;
    for (int i = 3; i >= 0; --i) at = (at << 8) | entry[SLB_NAME_MAX + 1 + i];
    if (name.empty()) {
        if (offset) *offset = 0;
        return 0;
    }
    if (offset) *offset = at;
    return 1;
}

void slb_entry_sizes(nlist* list, int64_t file_size) {
    for (nlist* n = list; n; n = n->NEXT) {
        // Offsets 140 and 640 in a file of 1000 bytes give sizes 500 and 360. The offsets must not
        // descend, which slb_read_dir checks before it calls this.
        int64_t end = n->NEXT ? offset_of(n->NEXT) : file_size;
        size_of(n) = end - offset_of(n);
    }
}

// Appends to *list only when the whole directory proved sound; on failure the nodes read so far
// are dropped with read and *list is untouched. *file_size is set as soon as the file is measured,
// even if the call then fails.
int slb_read_dir(std::FILE* f, const char* display, int with_sizes, nlist** list, int64_t* file_size) {
    int64_t size = f ? measure(f) : -1;
    if (size < 0) {
        cannot_read(display);
        return 0;
    }
    if (file_size) *file_size = size;
    unsigned char block[SLB_ENTRY_SIZE];
    if (std::fread(block, 1, SLB_HEADER_SIZE, f) != SLB_HEADER_SIZE) {
        cannot_read(display);
        return 0;
    }
    nlist_ptr read;  // kept apart until the directory has been checked
    bool terminated = false;
    for (;;) {
        if (std::fread(block, 1, sizeof block, f) != sizeof block) break;
        std::string name;
        uint32_t offset = 0;
        if (!slb_entry_parse(block, name, &offset)) {
            terminated = true;
            break;
        }
        // A name filling all 32 bytes has no terminating zero: not the host's format.
        if (name.size() > SLB_NAME_MAX) break;
        nlist* n = nlist_new(nullptr, name.c_str(), nullptr, 1, 0, 0.0, nullptr, nullptr);
        offset_of(n) = offset;
        // Keeps file order, on which the offset check and the size calculation both rest.
        nlist_insert(slot_of(read), n, NLIST_LAST);
    }
    bool sound = terminated;
    if (sound) {
        // The data starts after the end entry, and every slide lies after the previous one inside
        // the file; offsets taken on trust would make readers seek anywhere.
        int64_t at =
            static_cast<int64_t>(SLB_ENTRY_SIZE) * nlist_count(read.get()) + SLB_HEADER_SIZE + SLB_ENTRY_SIZE;
        for (nlist* n = read.get(); n && sound; n = n->NEXT) {
            if (offset_of(n) < at || offset_of(n) > size) sound = false;
            at = offset_of(n);
        }
    }
    if (!sound) {
        cannot_read(display);
        return 0;
    }
    if (with_sizes) slb_entry_sizes(read.get(), size);
    nlist_join(list, read.release());
    return 1;
}

int slb_entry_make(const char* ref, uint32_t offset, unsigned char* entry) {
    // Zeroing first ends the name and, for a null ref, makes the whole entry the end mark. A
    // 31-character name still keeps its last zero.
    std::memset(entry, 0, SLB_ENTRY_SIZE);
    if (!ref) return 1;
    std::string name = slide_name(ref);
    // An empty name would read as the end of the directory.
    if (name.empty()) return 0;
    if (name.size() > SLB_NAME_MAX) {
        too_long(name);
        return 0;
    }
    upcase(name);
    std::memcpy(entry, name.data(), name.size());
    put_offset(entry, offset);
    return 1;
}

int slb_slide_sizes(nlist* list) {
    int ok = 1;
    for (nlist* n = list; n; n = n->NEXT) {
        fs::File f = fs::open_file(n->STR1 ? n->STR1 : "", "rb");
        if (!f) {
            if (settings().spy) report_warning(msg_code::file_read, n->STR1, 0);
            ok = 0;
            continue;
        }
        int64_t size = measure(f.get());
        if (size < 0) ok = 0;
        size_of(n) = size < 0 ? 0 : size;
    }
    return ok;
}

void nlist_set_int_all(nlist* list, int value, int which) {
    for (nlist* n = list; n; n = n->NEXT) {
        if (which == 1) n->INT1 = value;
        else if (which == 2) n->INT2 = value;
    }
}

// The slides are measured before the library is opened for writing, because opening empties an
// existing one: an unreadable slide found then leaves it as it was. The list stays the caller's,
// with its ENAME[0] values overwritten.
int slb_create(nlist* slides, const char* lib_path, int delete_sources, int delete_on_failure) {
    if (!slides) {
        show_msg(kNoSlides);
        return 0;
    }
    const char* lib = lib_path ? lib_path : "";
    for (nlist* n = slides; n; n = n->NEXT) {
        fs::File f = fs::open_file(n->STR1 ? n->STR1 : "", "rb");
        if (!f) {
            report_warning(msg_code::file_read, n->STR1, 0);
            return 0;
        }
        int64_t size = measure(f.get());
        if (size < 0) {
            cannot_create(lib);
            return 0;
        }
        offset_of(n) = size;
    }
    fs::File out = fs::open_file(lib, "wb");
    if (!out) {
        report_warning(msg_code::file_write, lib, 0);
        return 0;
    }
    // Closes the library before removing it, since Windows does not normally let an open file be
    // deleted.
    auto fail = [&](bool say) {
        if (say) cannot_create(lib);
        out.reset();
        if (delete_on_failure) fs::remove_file(lib);
        return 0;
    };
    // A name that is too long has said so itself.
    Dir dir = write_directory(out.get(), slides, false, true);
    if (dir != Dir::Written) return fail(dir == Dir::Failed);
    for (nlist* n = slides; n; n = n->NEXT) {
        fs::File in = fs::open_file(n->STR1 ? n->STR1 : "", "rb");
        if (!in) {
            report_warning(msg_code::file_read, n->STR1, 0);
            return fail(false);
        }
        // Copies the size measured earlier, the one the directory's offsets were built from; a
        // slide that has since become shorter fails here.
        if (!copy_bytes(in.get(), out.get(), offset_of(n))) return fail(true);
    }
    // Closing writes out what is still buffered, so a full disk may show up only now. release
    // keeps out from closing the file again, and the sources are deleted only after this succeeds.
    if (std::fclose(out.release()) != 0) return fail(true);
    if (delete_sources) remove_files(slides);
    return 1;
}

// The slides pass to the merged list at nlist_join, and *owns set to 0 tells the caller not to
// free them; on returns before that point they are still the caller's.
int slb_add_slides(nlist* slides, const char* lib_path, int delete_sources, int restore_on_failure,
                   int delete_backup, int* owns) {
    if (!slides) {
        show_msg(kNoSlides);
        return 0;
    }
    const char* lib = lib_path ? lib_path : "";
    std::string backup = lib;
    fname_set_ext(backup, "OLD");
    if (!file_copy(lib, backup.c_str())) {
        show_msg("Could not back up the existing slide library.");
        return 0;
    }
    // Puts the new sizes in ENAME[1], where slb_read_dir also puts the old ones. ENAME[0] is left
    // to hold the old offsets, needed later to find the data in the backup.
    if (!slb_slide_sizes(slides)) {
        cannot_add(lib);
        return 0;
    }
    nlist_ptr merged;
    {
        // The old entries are read from the backup because the library itself is emptied when it
        // is opened for writing.
        fs::File old = fs::open_file(backup, "rb");
        if (!old) {
            report_warning(msg_code::file_read, backup.c_str(), 0);
            return 0;
        }
        int64_t size = 0;
        if (!slb_read_dir(old.get(), lib, 1, slot_of(merged), &size)) {
            cannot_add(lib);
            return 0;
        }
    }
    // 1 marks a slide whose data is in the backup; 0, set below, marks one with a file of its own
    // in STR1.
    nlist_set_int_all(merged.get(), 1, 1);
    for (nlist* n = slides; n; n = n->NEXT) {
        // Takes out an old slide that has the name of a new one, so that the new one replaces it.
        // Names come from STR2, so the caller must have filled that as well as STR1.
        nlist* same = nlist_find_str(merged.get(), n->STR2 ? n->STR2 : "", 2);
        if (same) nlist_delete_node(slot_of(merged), same, nullptr, nullptr, 0);
    }
    // A new slide is never taken for an old one, whatever the caller left in INT1.
    nlist_set_int_all(slides, 0, 1);
    nlist_join(slot_of(merged), slides);
    if (owns) *owns = 0;

    fs::File out;
    fs::File old;
    auto fail = [&](bool say) {
        if (say) cannot_add(lib);
        out.reset();
        old.reset();
        if (restore_on_failure) {
            fs::remove_file(lib);
            if (!file_copy(backup.c_str(), lib))
                show_msg("Could not restore original slide library\nfrom backup slide library.");
        }
        return 0;
    };
    out = fs::open_file(lib, "wb");
    if (!out) {
        report_warning(msg_code::file_write, lib, 0);
        return 0;
    }
    Dir dir = write_directory(out.get(), merged.get(), true, false);
    if (dir != Dir::Written) return fail(dir == Dir::Failed);
    old = fs::open_file(backup, "rb");
    if (!old) {
        report_warning(msg_code::file_read, backup.c_str(), 0);
        return fail(false);
    }
    for (nlist* n = merged.get(); n; n = n->NEXT) {
        if (n->INT1 == 1) {
            // offset_of is still the place in the backup; write_directory summed the new offsets
            // without storing them.
            if (std::fseek(old.get(), static_cast<long>(offset_of(n)), SEEK_SET) != 0) return fail(true);
            if (!copy_bytes(old.get(), out.get(), size_of(n))) return fail(true);
            continue;
        }
        fs::File in = fs::open_file(n->STR1 ? n->STR1 : "", "rb");
        if (!in) {
            report_warning(msg_code::file_read, n->STR1, 0);
            return fail(false);
        }
        if (!copy_bytes(in.get(), out.get(), size_of(n))) return fail(true);
    }
    old.reset();
    if (std::fclose(out.release()) != 0) return fail(true);
    if (delete_sources)
        for (nlist* n = merged.get(); n; n = n->NEXT)
            if (n->INT1 != 1 && n->STR1) fs::remove_file(n->STR1);
    if (delete_backup) fs::remove_file(backup);
    return 1;
}
