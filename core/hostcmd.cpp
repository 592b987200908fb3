#include "core/hostcmd.h"

#include "core/hostcall.h"

#include <utility>
#include <vector>

#pragma weak ads_cmd

namespace {

host_cmd_hook& hook() {
    static host_cmd_hook h;
    return h;
}

// A chain of RTSTR items over the caller's texts, without copies.
struct text_chain {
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
    if (hook()) return hook()(list);
    if (!list) {
        host_command_cancel();
        return RTNORM;
    }
    if (!&ads_cmd) return RTERROR;
    return ads_cmd(list);
}

int host_cmd_texts(std::initializer_list<const char*> words) {
    text_chain chain(words);
    return host_cmd(chain.head());
}

void host_cmd_set_hook(host_cmd_hook h) { hook() = std::move(h); }
