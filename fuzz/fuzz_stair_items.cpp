// The decoder of a stair's extended data on arbitrary items: the main values of 17506 and the
// flights and landings of 17508 read into the working record, then laid out in plan. Every item
// read must be whole (its texts, its size and numbers that are numbers). Nothing may crash, hang
// or leak. Links planxstairs.
#include "core/context.h"
#include "core/mem.h"
#include "core/settings.h"
#include "host/session/tr_transcript.h"
#include "stairs/stair_item.h"
#include "stairs/stair_layout.h"
#include "stairs/stair_storage.h"
#include "stairs/stair_work.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct reader {
    const uint8_t* data;
    size_t size;
    size_t i = 0;
    bool more() const { return i < size; }
    uint8_t byte() { return i < size ? data[i++] : 0; }
    double real() {
        double v = 0.0;
        if (size - i >= sizeof v) {
            std::memcpy(&v, data + i, sizeof v);
            i += sizeof v;
        } else {
            v = byte();
        }
        return v;
    }
};

resbuf* text(int type, const char* s) {
    resbuf* rb = safe_newrb(type);
    rb->resval.rstring = safe_strdup(s);
    return rb;
}

resbuf* number(int type, reader& r) {
    resbuf* rb = safe_newrb(type);
    if (type == 1070)
        rb->resval.rint = static_cast<short>(r.byte() | (r.byte() << 8));
    else if (type == 1040)
        rb->resval.rreal = r.real();
    else
        for (double& c : rb->resval.rpoint) c = r.real();
    return rb;
}

// The head of a stair's data, then items chosen by the bytes: texts of the kinds the items
// hold, numbers, points, braces and tags.
resbuf* chain_from(reader& r) {
    resbuf* head = safe_newrb(-3);
    resbuf* tail = head;
    auto add = [&](resbuf* rb) {
        tail->rbnext = rb;
        tail = rb;
    };
    add(text(1001, "_NRV_PLANX"));
    const char* const texts[] = {"S1", "L1", "0", "1", "", "STAIR"};
    while (r.more()) {
        uint8_t k = r.byte();
        switch (k % 9) {
        case 0: add(text(1000, texts[r.byte() % 6])); break;
        case 1: add(number(1040, r)); break;
        case 2: add(number(1070, r)); break;
        case 3: add(number(1010, r)); break;
        case 4: add(text(1002, "{")); break;
        case 5: add(text(1002, "}")); break;
        case 6: {
            resbuf* tag = safe_newrb(1070);
            tag->resval.rint = static_cast<short>(k & 16 ? STAIR_TAG_ITEMS : STAIR_TAG_MAIN);
            add(tag);
            break;
        }
        case 7: add(text(1001, "OTHER")); break;
        default: add(text(1000, std::to_string(r.byte()).c_str())); break;
        }
    }
    return head;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        planx::host::transcript().set_output(nullptr);
        planx::host::transcript().set_capture(false);
        return true;
    }();
    (void)quiet;
    reader r{data, size};
    resbuf* chain = chain_from(r);
    stair_work w;
    work_scope hang(w);
    std::string style;
    if (stair_read_xdata(chain, &style, 1)) {
        for (const nlist* n = w.items.get(); n; n = n->NEXT) {
            if (!n->STR1 || !n->STR4 || !n->STR5 || !n->RB || n->RB->restype != RT3DPOINT) __builtin_trap();
            for (double v : {n->REAL, n->POINT[0], n->POINT[1], n->POINT[2], stair_item_width(n), stair_item_length(n),
                             stair_item_rise(n)})
                if (!std::isfinite(v)) __builtin_trap();
        }
        stair_layout();
    }
    ads_relrb(chain);
    stair_free_lists();
    hang.end();
    // The host keeps every alert it showed; a long run forgets them.
    planx::host::transcript().clear();
    return 0;
}
