// ads_textbox under the host's font model: every character advances 1.0 x height x width factor,
// and the box is that width by the height.
#include "host/db/db_errno.h"
#include "host/db/db_resbuf.h"
#include "host/session/host_state.h"

#include <cctype>
#include <string_view>

namespace planx::host::ads {
namespace {

// Characters the text shows: %%d, %%p, %%c, %%% and %%nnn are one each, %%o and %%u (over- and
// underscore switches) none.
std::size_t shown_length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (s.substr(i, 2) == "%%" && i + 2 < s.size()) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i + 2])));
            if (c == 'o' || c == 'u') {
                i += 3;
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(c))) {
                std::size_t j = i + 2;
                while (j < s.size() && j < i + 5 && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
                i = j;
            } else {
                i += 3;
            }
            ++n;
            continue;
        }
        ++i;
        ++n;
    }
    return n;
}

}  // namespace
}  // namespace planx::host::ads

using namespace planx;
using namespace planx::db;
using namespace planx::host::ads;

extern "C" int ads_textbox(const struct resbuf* args, ads_point pt1, ads_point pt2) {
    Drawing& d = host::drawing();
    if (args == nullptr || pt1 == nullptr || pt2 == nullptr) {
        host::set_errno(err::kNullPointer);
        return RTERROR;
    }
    auto list = resbuf_to_groups(d, args);
    if (!list) {
        host::set_errno(err::kBadArgument);
        return RTERROR;
    }
    const Group* text = find_group(*list, 1);
    if (text == nullptr || text->str() == nullptr) {
        host::set_errno(err::kMissingField);
        return RTERROR;
    }
    std::string style = group_str(*list, 7, "STANDARD");
    const TableEntry* st = d.find_entry("STYLE", style);
    if (find_group(*list, 7) != nullptr && st == nullptr) {
        host::set_errno(err::kBadStyle);
        return RTERROR;
    }
    // Height: the list's, else the style's fixed height, else the drawing's text size.
    double height = group_real(*list, 40, 0.0);
    if (find_group(*list, 40) == nullptr) {
        double fixed = st != nullptr ? group_real(st->groups(), 40, 0.0) : 0.0;
        const HeaderVar* ts = d.header_var("$TEXTSIZE");
        height = fixed > 0 ? fixed : ts != nullptr ? group_real(ts->groups, 40, 0.2) : 0.2;
    }
    double width = find_group(*list, 41) != nullptr ? group_real(*list, 41, 1.0)
                   : st != nullptr                 ? group_real(st->groups(), 41, 1.0)
                                                   : 1.0;
    double len = static_cast<double>(shown_length(*text->str()));
    pt1[0] = pt1[1] = pt1[2] = 0.0;
    pt2[0] = len * height * width;
    pt2[1] = len > 0 ? height : 0.0;
    pt2[2] = 0.0;
    return RTNORM;
}
