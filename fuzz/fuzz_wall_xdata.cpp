// The decoders of wall and opening extended data on arbitrary chains: a wall style, a baseline,
// an opening marker and an opening insert read from items built of the bytes. A decoded style is
// complete, and encoding it, decoding that and encoding again gives the same chain. Nothing may
// crash, hang or leak. Links planxwalls.
#include "core/mem.h"
#include "core/settings.h"
#include "host/session/tr_transcript.h"
#include "opening_model/opening_data.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_style.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The tags the decoders look for, so that most chains reach them.
constexpr short tags[] = {10001, 12000, 12001, 12010, 12015, 12022, 12030, 13000, 13001, 13003, 13004, 13006,
                          13007, 13008, 18801, 18802, 18803, 18804, 18805, 18806, 18807, 18808, 18812, 18813};

// Builds a chain the caller must free; empty input gives null. A kind byte picks the item and the
// next bytes fill it, so the bytes 0, 1 give a 1070 holding tags[1], 12000. Reads past the end
// give 0, so a cut-off item is still whole.
resbuf* chain_from(const uint8_t* data, size_t size) {
    resbuf* head = nullptr;
    // Points at the link to fill next, so the first item needs no case of its own.
    resbuf** tail = &head;
    size_t i = 0;
    auto byte = [&] { return i < size ? data[i++] : uint8_t{0}; };
    auto text = [&](int type) {
        size_t len = byte() % 12;
        // A length byte of 20 asks for 8 characters; with 3 bytes left it is cut to 3, which keeps
        // the copy inside the input.
        if (len > size - i) len = size - i;
        resbuf* rb = safe_newrb(type);
        // The copy ends at the first zero byte, yet i moves past all len bytes, so a text may come
        // out shorter than what it used up.
        rb->resval.rstring = safe_strdup(std::string(reinterpret_cast<const char*>(data + i), len).c_str());
        i += len;
        return rb;
    };
    while (i < size) {
        uint8_t kind = byte();
        resbuf* rb = nullptr;
        switch (kind % 9) {
        case 0:
            rb = safe_newrb(1070);
            rb->resval.rint = tags[byte() % (sizeof tags / sizeof tags[0])];
            break;
        case 1:
            rb = safe_newrb(1070);
            // Small integers from -20 to 235, so counts and flags are also tried below zero.
            rb->resval.rint = static_cast<short>(byte() - 20);
            break;
        case 2: rb = text(1000); break;
        case 3:
            rb = safe_newrb(1002);
            // Kind 3 opens a brace and kind 21 closes one: both leave 3 modulo 9, but only 21 has
            // bit 16 set. Nothing makes the braces balance.
            rb->resval.rstring = safe_strdup(kind & 16 ? "}" : "{");
            break;
        case 4:
            rb = safe_newrb(1010);
            // Quarter steps from -32 to 31.75, so coordinates are always finite.
            for (double& c : rb->resval.rpoint) c = static_cast<int8_t>(byte()) / 4.0;
            break;
        case 5:
            rb = safe_newrb(1040);
            rb->resval.rreal = static_cast<int8_t>(byte()) / 8.0;
            break;
        case 6: rb = text(1005); break;
        case 7: rb = text(1001); break;
        default:
            rb = safe_newrb(1070);
            rb->resval.rint = 13006;
            break;
        }
        *tail = rb;
        tail = &rb->rbnext;
    }
    return head;
}

// Reals and points are compared bit by bit: a NaN equals itself, while 0.0 and -0.0 differ. A null
// text counts as an empty one, and both chains must end together.
bool same_chain(const resbuf* a, const resbuf* b) {
    for (; a && b; a = a->rbnext, b = b->rbnext) {
        if (a->restype != b->restype) return false;
        switch (a->restype) {
        case 1070: if (a->resval.rint != b->resval.rint) return false; break;
        case 1040: if (std::memcmp(&a->resval.rreal, &b->resval.rreal, sizeof(double)) != 0) return false; break;
        case 1010:
            if (std::memcmp(a->resval.rpoint, b->resval.rpoint, sizeof(ads_point)) != 0) return false;
            break;
        case -3: break;
        default:
            if (std::strcmp(a->resval.rstring ? a->resval.rstring : "", b->resval.rstring ? b->resval.rstring : ""))
                return false;
        }
    }
    return !a && !b;
}

// The input chain is not compared with its encoding, since decoding may fill in or drop things.
// Only the two encodings must agree. The chain stays the caller's, who decodes it again
// afterwards.
void check_style(resbuf* chain) {
    wall_tool_rec first;
    wall_style_from_xdata(first, chain);
    if (!first.components.get() || !first.pouches.get() || !nlist_find_str(first.props.get(), wall_assembly_name, 1))
        __builtin_trap();
    resbuf* once = nullptr;
    wall_style_to_xdata(first, "fuzz", &once);
    wall_tool_rec again;
    wall_style_from_xdata(again, once);
    resbuf* twice = nullptr;
    wall_style_to_xdata(again, "fuzz", &twice);
    if (!same_chain(once, twice)) __builtin_trap();
    ads_relrb(once);
    ads_relrb(twice);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        // Messages go nowhere and are not kept: the run is long.
        planx::host::transcript().set_output(nullptr);
        planx::host::transcript().set_capture(false);
        nlist* inches = nlist_new("inches", "in", nullptr, 0, -1, 0.0, nullptr, nullptr);
        nlist* mm = nlist_new("millimeters", "mm", nullptr, 1, 2, 0.0, nullptr, nullptr);
        // The second entry of the list, counted from 0.
        mm->INDEX = 1;
        nlist_insert(slot_of(planx::settings().baseunits), inches, NLIST_LAST);
        nlist_insert(slot_of(planx::settings().baseunits), mm, NLIST_LAST);
        return true;
    }();
    (void)quiet;
    resbuf* chain = chain_from(data, size);
    // The alerts of unknown units are kept by the host until cleared.
    planx::host::transcript().clear();
    check_style(chain);

    wall_baseline b;
    // From here the baseline record holds the chain, until it is taken back below.
    b.line.set_xdata(chain);
    wall_baseline_decode(b);
    wall_baseline_put(b);
    if (b.start_height == 0.0 || b.end_height == 0.0) __builtin_trap();
    // Read back from the record because wall_baseline_put may have changed it. The record's
    // pointer is then cleared, so the chain is released once, by the ads_relrb at the end.
    chain = b.line.r.xdata;
    b.line.r.xdata = nullptr;

    // Both opening decoders read the chain as the baseline left it, and each result must survive
    // its own encoding.
    opening_marker m;
    opening_marker_decode(chain, m);
    opening_insert o;
    opening_insert_decode(chain, o);
    resbuf* marker_out = nullptr;
    opening_marker_encode(m, &marker_out);
    opening_marker marker_back;
    opening_marker_decode(marker_out, marker_back);
    if (marker_back.insert != m.insert || marker_back.baseline != m.baseline) __builtin_trap();
    resbuf* insert_out = nullptr;
    opening_insert_encode(o, &insert_out);
    opening_insert insert_back;
    opening_insert_decode(insert_out, insert_back);
    // The marker is compared only when the insert names a baseline; the other three fields must
    // match either way.
    if (insert_back.width != o.width || insert_back.shape != o.shape || insert_back.casing != o.casing ||
        (!o.baseline.empty() && insert_back.marker != o.marker))
        __builtin_trap();
    ads_relrb(marker_out);
    ads_relrb(insert_out);
    ads_relrb(chain);
    return 0;
}
