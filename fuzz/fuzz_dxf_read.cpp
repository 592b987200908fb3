// libFuzzer target: any bytes given to the DXF reader give a drawing or an error, never a fault;
// every drawing read can be written, and the text written reads back.
#include "host/dxf/dxf.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto r = planx::dxf::dxf_read_buffer(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r.ok()) return 0;
    planx::dxf::DxfError err;
    std::string text = planx::dxf::dxf_write_string(*r.drawing, &err);
    if (text.empty()) std::abort();  // whatever was read must be writable
    auto back = planx::dxf::dxf_read_buffer(text);
    if (!back.ok()) std::abort();  // what we write must read back
    return 0;
}
