// libFuzzer target for the LISP reader: reads every value of the input, and checks that printing
// is stable after one round trip and that result-buffer conversion gives the same values back.
#include "host/lisp/lisp_eval.h"
#include "host/lisp/lisp_print.h"
#include "host/lisp/lisp_read.h"
#include "host/lisp/lisp_resbuf.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace planx::lisp;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void round_trip(const Value& v) {
    std::string once = print(v);
    ReadResult again = read(once);
    check(again.ok());
    check(print(again.value) == once);

    ChainResult chain = to_chain(v);
    if (!chain.ok()) return;  // symbols have no result-buffer form
    ValuesResult back = from_chain(chain.chain.get());
    check(back.ok());
    ChainResult chain2 = to_chain(back.values);
    check(chain2.ok());
    ValuesResult back2 = from_chain(chain2.chain.get());
    check(back2.ok() && back2.values == back.values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Reader reader(text);
    Evaluator eval;
    for (int n = 0; n < 64; ++n) {
        auto v = reader.next();
        if (!v) {
            if (reader.error()) check(!reader.error()->message.empty() && reader.error()->line >= 1);
            break;
        }
        round_trip(*v);
        Result r = eval.eval(*v);
        if (r.ok()) print(r.value);
    }
    return 0;
}
