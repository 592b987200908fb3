// libFuzzer target: any bytes given to the DXF reader give a drawing or an error, never a fault;
// a drawing read is written again and the text it gives reads back.
#include "host/dxf/dxf.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto r = planx::dxf::dxf_read_buffer(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r.ok()) return 0;
    planx::dxf::DxfError err;
    std::string text = planx::dxf::dxf_write_string(*r.drawing, &err);
    if (text.empty()) return 0;  // a value the format cannot hold: refused, not written
    auto back = planx::dxf::dxf_read_buffer(text);
    if (!back.ok()) std::abort();  // what we write must read back
    return 0;
}
