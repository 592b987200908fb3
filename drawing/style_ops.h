// The kind operations as the style manager calls them. Each styled kind's operations belong to
// the tool that owns the kind, which registers them when the program starts; they work on the
// working record the style manager hands them (the tool's own, with its loaded styles). Until a
// tool registers an operation, the kind has the "not available" one, which tells the user so and
// fails.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "core/registry.h"
#include "drawing/style_kind.h"

#include <string>
#include <type_traits>

// One kind's operations. A null entry is not available.
struct style_kind_ops {
    // Sets the working record to the built-in "standard" style.
    void (*reset)(style_work& rec) = nullptr;
    // Resets the working record, then loads it from one style's extended data.
    void (*from_xdata)(style_work& rec, resbuf* xdata) = nullptr;
    // The style's extended data from the working record, 10001 the name first; blocks is the
    // style's generated-block list (always null for walls and records, which keep none).
    void (*to_xdata)(style_work& rec, const char* name, resbuf** out, const style_block_list* blocks) = nullptr;
    // Writes the working record as a style file; 1, or 0 after the -2003 warning.
    int (*write_file)(style_work& rec, const char* path) = nullptr;
    // Resets the working record and reads a style file into it; 1, or 0 after the -2002 warning.
    int (*read_file)(style_work& rec, const char* path) = nullptr;
    // Fills a block-index row from a generated insert's data; 1, or 0 when unreadable.
    int (*index_block)(resbuf* xdata, style_block& row) = nullptr;
    // Walls and records: 1 when no object uses the style. The other kinds' styles are in use
    // through the inserts of their generated blocks.
    int (*unused)(const char* name) = nullptr;
    // The kind's part of the style merge command.
    void (*merge)() = nullptr;
    // Writes the record's loaded styles as a new mesh of the kind, deletes the previous one and
    // remembers the new one; 1 or 0.
    int (*save_mesh)(style_work& rec) = nullptr;
    // The tool's current style name, set to "standard" on every load and by the style merge.
    std::string* current_style = nullptr;

    bool operator==(const style_kind_ops&) const = default;
};

// The record operations (reset, from and to extended data, write and read a file) of a kind whose
// working record is W, each the tool's function of W. Kinds keeping no generated blocks give a
// to_xdata without the block list.
template <class W, auto Reset, auto FromXdata, auto ToXdata, auto WriteFile, auto ReadFile>
style_kind_ops style_record_ops() {
    style_kind_ops o;
    o.reset = [](style_work& w) { Reset(work_as<W>(w)); };
    o.from_xdata = [](style_work& w, resbuf* x) { FromXdata(work_as<W>(w), x); };
    o.to_xdata = [](style_work& w, const char* name, resbuf** out, const style_block_list* blocks) {
        if constexpr (std::is_invocable_v<decltype(ToXdata), W&, const char*, resbuf**, const style_block_list*>)
            ToXdata(work_as<W>(w), name, out, blocks);
        else
            ToXdata(work_as<W>(w), name, out);
    };
    o.write_file = [](style_work& w, const char* path) { return WriteFile(work_as<W>(w), path); };
    o.read_file = [](style_work& w, const char* path) { return ReadFile(work_as<W>(w), path); };
    return o;
}

// The tool's operations for a kind code (10 to 15). Refused: another code (unknown), a kind
// whose operations another tool registered (duplicate).
reg_status style_kind_register(int code, const style_kind_ops& ops);
// Back to the "not available" operations.
void style_kind_unregister(int code);

// The operations on a record, for its kind.
void style_op_reset(style_work& rec);
void style_op_decode(style_work& rec, resbuf* xdata);
// out receives a new chain (null when the kind cannot build one); a chain it held before is not
// released.
void style_op_encode(style_work& rec, const char* name, resbuf** out, const style_block_list* blocks);
int style_op_write_file(style_work& rec, const char* path);
int style_op_read_file(style_work& rec, const char* path);
// 0 for the kinds without generated blocks.
int style_op_index_block(int code, resbuf* xdata, style_block& row);
// Walls and records: 1 when the tool shows the style unused, else 0; -1 for the kinds whose
// styles are in use through their generated blocks.
int style_op_unused(int code, const char* name);
void style_op_merge(int code);
int style_op_save_mesh(style_work& rec);
// Every registered kind's current style name back to "standard".
void style_current_names_reset();
