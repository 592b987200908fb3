// The platform's code pages. The program's text and a drawing's text are in the drawing's code page
// (its $DWGCODEPAGE, "ANSI_1252" unless it says otherwise); the Linux side (the terminal, scripts,
// file names) speaks UTF-8. A character a code page lacks is written \U+XXXX, as in drawings.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace planx::fs {

class CodePage {
public:
    // The code page a $DWGCODEPAGE value names ("ANSI_1252", "ANSI_1251", "DOS850", "ISO8859-2",
    // "ANSI_932" ...), without regard to case; ANSI_1252 for a name the platform does not know.
    static const CodePage& named(std::string_view name);

    const std::string& name() const { return name_; }

    // UTF-8 to this code page; a character it lacks becomes \U+XXXX (\U+XXXXXXXX beyond
    // U+FFFF: one escape per character). Bytes that are not UTF-8 are kept as they are; the line structure is unchanged.
    std::string from_utf8(std::string_view text) const;
    // This code page to UTF-8, \U+XXXX decoded (not after a second backslash, which makes it text);
    // a byte the code page does not define is kept.
    std::string to_utf8(std::string_view text) const;

    // Letters by the code page's own (the byte of a character's other case, when the code page has
    // it); a byte of a double-byte character is no letter.
    unsigned char upper(unsigned char c) const { return upper_[c]; }
    unsigned char lower(unsigned char c) const { return lower_[c]; }
    bool is_upper(unsigned char c) const { return lower_[c] != c; }
    bool is_lower(unsigned char c) const { return upper_[c] != c; }
    std::string upper(std::string_view text) const;
    // Whether the byte begins a double-byte character: the byte after it is that character's,
    // never a separator, escape or letter of its own.
    bool is_lead(unsigned char c) const { return lead_[c]; }

private:
    explicit CodePage(std::string name);
    void encode(char32_t c, std::string& out) const;

    std::string name_;
    std::string iconv_name_;            // empty: the built-in ANSI_1252
    std::array<char32_t, 256> chars_{};  // 0: no character of its own (undefined, or a lead byte)
    std::array<bool, 256> lead_{};       // the first byte of a double-byte character
    std::array<unsigned char, 256> upper_{}, lower_{};
};

// The code page of the program's text: the current drawing's. The host sets it whenever a drawing
// becomes the current one.
const CodePage& ansi_code_page();
void set_ansi_code_page(std::string_view dwgcodepage);

// Whether the text is valid UTF-8 (plain ASCII is).
bool is_utf8(std::string_view text);

// A file name of the program's (in its code page) as the Linux file system spells it, in UTF-8;
// a name that is UTF-8 already is left as it is.
std::string linux_name(std::string_view name);

}  // namespace planx::fs
