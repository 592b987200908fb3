/*
 * Builds the expanded line in a second string and moves it over the input only after the loop has
 * read every character it needs.
 */
#include "core/tabs.h"

void expand_tabs(std::string& text, int tab_size, int* cut) {
    std::string out;
    out.reserve(text.size() < expand_tabs_max ? text.size() : expand_tabs_max);
    bool dropped = false;
    for (char c : text) {
        const std::size_t want = c == '\t' ? static_cast<std::size_t>(tab_size > 0 ? tab_size : 0) : 1;
        if (want == 0) continue;
        // The result never passes 255 characters, so this unsigned subtraction cannot wrap: with
        // 253 held and a tab of 4, two blanks go in and cut becomes 1.
        const std::size_t room = expand_tabs_max - out.size();
        if (want > room) {
            out.append(room, c == '\t' ? ' ' : c);
            dropped = true;
            break;
        }
        out.append(want, c == '\t' ? ' ' : c);
    }
    if (cut) *cut = dropped ? 1 : 0;
    text = std::move(out);
}
