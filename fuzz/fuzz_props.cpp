// Component property lists on arbitrary input: "PROPS" lines split and merged into a built-in
// list, the list written back, and extended-data groups built from the bytes read by both merge
// modes. Nothing may crash, hang or leak, and the list stays in shape. Links planxcore.
#include "core/dfl.h"
#include "core/mem.h"
#include "core/nlist.h"
#include "drawing/props.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// Returns a fresh list of five nodes on each call, inserted in STR1 order. The caller owns it and
// must release it with nlist_free; each merge test starts from its own copy, so one merge cannot
// affect the next.
nlist* builtin() {
    nlist* l = nullptr;
    const char* names[] = {"Door", "Frame", "Glass", "Main", "Stop"};
    for (int i = 0; i < 5; ++i)
        nlist_insert(&l, props_node_new(names[i], 0, "Doors", "L", 7, "CONTINUOUS", "NONE", 6030 + i, nullptr),
                     NLIST_STR1_UP);
    return l;
}

// Walks the whole list, so it demands all five strings on each node as well as a length of at most
// `most`. An empty list passes.
void check(const nlist* l, int most) {
    int n = 0;
    for (const nlist* p = l; p; p = p->NEXT, ++n)
        if (!p->STR1 || !p->STR2 || !p->STR3 || !p->STR4 || !p->STR5) __builtin_trap();
    if (n > most) __builtin_trap();
}

// Items from bytes: a kind byte, then its value.
resbuf* chain_from(const uint8_t* data, size_t size) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    size_t i = 0;
    auto text = [&](int type) {
        // A length byte of 37 gives 37 % 16 = 5 characters, cut to 3 if only 3 bytes remain. A
        // zero byte inside ends the string early, yet i still moves past the full length.
        size_t len = i < size ? data[i++] % 16 : 0;
        if (len > size - i) len = size - i;
        resbuf* rb = safe_newrb(type);
        rb->resval.rstring = safe_strdup(std::string(reinterpret_cast<const char*>(data + i), len).c_str());
        i += len;
        return rb;
    };
    while (i < size) {
        uint8_t kind = data[i++];
        resbuf* rb = nullptr;
        switch (kind % 6) {
        case 0:
            rb = safe_newrb(1070);
            // Low byte first: EA 2E gives 12010. With fewer than two bytes left the value is
            // 12010, and i may then pass size, which just ends the loop.
            rb->resval.rint = static_cast<short>(i + 1 < size ? (data[i] | (data[i + 1] << 8)) : 12010);
            i += 2;
            break;
        case 1: rb = text(1000); break;
        case 2:
            rb = safe_newrb(1002);
            // Kind 2 opens and kind 8 closes, so braces can come unbalanced and in any order.
            rb->resval.rstring = safe_strdup(kind & 8 ? "}" : "{");
            break;
        case 3:
            rb = safe_newrb(1010);
            for (double& c : rb->resval.rpoint) c = i < size ? data[i++] : 0;
            break;
        case 4: rb = text(1001); break;
        default:
            rb = safe_newrb(1070);
            rb->resval.rint = 12010;
            break;
        }
        *tail = rb;
        tail = &rb->rbnext;
    }
    return head;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    nlist* list = builtin();
    std::istringstream in(text);
    std::string line, key, value;
    char* fields[props_fields];
    fields_clear(fields, props_fields);
    while (dfl_read_line(in, line)) {
        split_key_value(line, key, value);
        split_fields(value, fields, props_fields, ',', static_cast<int>(line.size() & 1));
        props_merge(fields, list);
    }
    fields_free(fields, props_fields);
    // Still 5: merging may change the built-in nodes but must not add any.
    check(list, 5);
    std::ostringstream out;
    props_write(out, list);

    resbuf* x = nullptr;
    props_to_xdata(&x, 12010, list);
    nlist* back = builtin();
    props_from_xdata(x, 12010, &back, 1);
    check(back, 5);
    nlist_free(&back);
    ads_relrb(x);

    resbuf* chain = chain_from(data, size);
    nlist* merged = builtin();
    props_from_xdata(chain, 12010, &merged, 1);
    check(merged, 5);
    nlist* added = nullptr;
    props_from_xdata(chain, 12010, &added, 0);
    // This mode starts from an empty list, so the built-in count is no limit here; the bound is
    // only a generous ceiling.
    check(added, 1 << 20);
    nlist_free(&merged);
    nlist_free(&added);
    // Empty input builds no items and leaves chain null.
    if (chain) ads_relrb(chain);
    nlist_free(&list);
    return 0;
}
