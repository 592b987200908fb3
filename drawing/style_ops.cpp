/*
 * Passes each style operation to the function that the kind's tool has registered, found in one
 * table by the kind code. A missing function gives a notice and a failing result in most cases,
 * while the block index fails silently. Tools must register before their operations are called,
 * and the entries stay until they are unregistered.
 */
#include "drawing/style_ops.h"

#include <array>
#include <string>

namespace {

// Guards the table index: code minus STYLE_WINDOW must stay within the six places, so a new kind
// needs both this range and the table widened.
bool known(int code) { return code >= STYLE_WINDOW && code <= STYLE_CASING; }

std::array<style_kind_ops, 6>& registered() {
    // Built on first use, so a tool may register while the program's static objects are still
    // being set up.
    static std::array<style_kind_ops, 6> table{};
    return table;
}

// What a kind does until its tool registers: it says the tool is missing (the callers fail).
// Codes that name no kind have no tool to miss.
void not_available(int code) {
    style_kind k;
    if (!style_kind_init(code, k)) return;
    ads_printf("%s", ("\nThe " + k.display_name + " tool is not available in this build.").c_str());
}

const style_kind_ops& ops(int code) {
    static const style_kind_ops none{};
    return known(code) ? registered()[code - STYLE_WINDOW] : none;
}

}  // namespace

reg_status style_kind_register(int code, const style_kind_ops& o) {
    if (!known(code)) return reg_refuse(reg_status::unknown, "The style kind", std::to_string(code));
    style_kind_ops& held = registered()[code - STYLE_WINDOW];
    // Registering the same functions again is accepted; different ones are refused until the kind
    // is unregistered.
    if (held != style_kind_ops{} && held != o)
        return reg_refuse(reg_status::duplicate, "The style kind", std::to_string(code));
    held = o;
    return reg_status::ok;
}

void style_kind_unregister(int code) {
    if (known(code)) registered()[code - STYLE_WINDOW] = style_kind_ops{};
}

void style_op_reset(style_work& rec) {
    if (auto f = ops(rec.kind.code).reset) f(rec);
    else not_available(rec.kind.code);
}

void style_op_decode(style_work& rec, resbuf* xdata) {
    if (auto f = ops(rec.kind.code).from_xdata) f(rec, xdata);
    else not_available(rec.kind.code);
}

void style_op_encode(style_work& rec, const char* name, resbuf** out, const style_block_list* blocks) {
    const int code = rec.kind.code;
    *out = nullptr;
    // The block list is withheld from kinds that keep no blocks, whatever the caller passes.
    if (auto f = ops(code).to_xdata) f(rec, name, out, style_kind_has_blocks(code) ? blocks : nullptr);
    else not_available(code);
}

int style_op_write_file(style_work& rec, const char* path) {
    if (auto f = ops(rec.kind.code).write_file) return f(rec, path);
    not_available(rec.kind.code);
    return 0;
}

int style_op_read_file(style_work& rec, const char* path) {
    if (auto f = ops(rec.kind.code).read_file) return f(rec, path);
    not_available(rec.kind.code);
    return 0;
}

int style_op_index_block(int code, resbuf* xdata, style_block& row) {
    // No notice here: a missing tool just gives 0, the same answer as unreadable data.
    auto f = ops(code).index_block;
    return f && style_kind_has_blocks(code) ? f(xdata, row) : 0;
}

int style_op_unused(int code, const char* name) {
    // The -1 tells the caller to decide by searching for inserts of the style's blocks; codes that
    // name no kind get it too.
    if (style_kind_has_blocks(code) || !known(code)) return -1;
    if (auto f = ops(code).unused) return f(name) ? 1 : 0;
    // Without the tool nothing can be shown to be unused.
    not_available(code);
    return 0;
}

void style_op_merge(int code) {
    if (auto f = ops(code).merge) f();
    else not_available(code);
}

int style_op_save_mesh(style_work& rec) {
    if (auto f = ops(rec.kind.code).save_mesh) return f(rec);
    not_available(rec.kind.code);
    return 0;
}

void style_current_names_reset() {
    // The table holds the tools' own strings by address, so each must live as long as its
    // registration.
    for (style_kind_ops& o : registered())
        if (o.current_style) *o.current_style = "standard";
}
