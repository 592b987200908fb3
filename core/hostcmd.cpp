/*
 * Passes requests to the host through the table's cmd entry. The text form links a temporary chain
 * over the caller's strings; an empty word list gives a null chain, the cancelling request.
 */
#include "core/hostcmd.h"

#include "core/hostcall.h"

#include <vector>

namespace {

// A chain of RTSTR items over the caller's texts, without copies.
struct text_chain {
    // items gets its full size first, because the links are addresses inside it.
    explicit text_chain(std::initializer_list<const char*> words) : items(words.size()) {
        std::size_t i = 0;
        for (const char* w : words) {
            items[i].restype = RTSTR;
            items[i].resval.rstring = const_cast<char*>(w ? w : "");
            items[i].rbnext = i + 1 < items.size() ? &items[i + 1] : nullptr;
            ++i;
        }
    }
    const resbuf* head() const { return items.empty() ? nullptr : &items[0]; }
    std::vector<resbuf> items;
};

}  // namespace

int host_cmd(const resbuf* list) {
    const host_calls& calls = host_calls_now();
    if (!calls.cmd) {
        // With no interpreter there is nothing to cancel, so the empty request succeeds.
        if (!list) return RTNORM;
        return RTERROR;
    }
    return calls.cmd(list);
}

int host_cmd_texts(std::initializer_list<const char*> words) {
    text_chain chain(words);
    return host_cmd(chain.head());
}
