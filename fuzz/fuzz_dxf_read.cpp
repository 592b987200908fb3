// libFuzzer target: any bytes given to the DXF reader give a drawing or an error, never a fault;
// every drawing read can be written, and the text written reads back and saves unchanged. The
// same holds when the reader recovers what a damaged file holds (as the console reads).
//
// make fuzz; mkdir -p build/fuzz/corpus && cp fuzz/corpus/dxf/* build/fuzz/corpus/
// build/fuzz/fuzz/fuzz_dxf_read build/fuzz/corpus -max_total_time=600 -rss_limit_mb=2048 -timeout=10
#include "host/dxf/dxf.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void round_trip(std::string_view input, bool recover) {
    auto r = planx::dxf::dxf_read_buffer(input, {.recover = recover});
    if (!r.ok()) return;
    planx::dxf::DxfError err;
    std::string text = planx::dxf::dxf_write_string(*r.drawing, &err);
    if (text.empty()) std::abort();  // whatever was read must be writable
    auto back = planx::dxf::dxf_read_buffer(text, {.recover = recover});
    if (!back.ok()) std::abort();  // what we write must read back
    if (planx::dxf::dxf_write_string(*back.drawing) != text) std::abort();  // and save as it was
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    round_trip(input, false);
    round_trip(input, true);
    return 0;
}
