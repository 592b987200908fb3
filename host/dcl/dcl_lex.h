// Tokens of the dialog language: names, strings, numbers, the punctuation : { } ; = and @include.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace planx::host::dcl {

enum class Tok { Name, String, Number, Colon, LBrace, RBrace, Semi, Equals, Include, End };

struct Token {
    Tok kind;
    std::string text;  // a string's text with its escapes resolved
    int line;
};

// A fault in a dialog file: where it is and why it cannot be read.
struct DclError {
    std::string file;
    int line;
    std::string reason;
    std::string message() const;  // "file", line N: reason
};

// Splits source text into tokens, ending with Tok::End; throws DclError on a bad character,
// an unterminated string or comment.
std::vector<Token> dcl_lex(std::string_view src, const std::string& file);

const char* dcl_tok_name(Tok t);

}  // namespace planx::host::dcl
