// Wildcard patterns of the host, compared case-sensitively:
//   #  a digit            @  a letter             .  a character that is neither
//   *  any run, also none ?  any one character    ~  (first) anything the rest does not match
//   [abc] [a-z]  one of these   [~abc]  one character not among these
//   ,  separates patterns: the text matches when one of them does (each may start with ~)
//   `  takes the next character as itself (`*, `,, `` ...); a backquote at the end is itself
// A "[" without its "]" is itself, and "]" right after "[" or "[~" is a member.
#pragma once

#include <string_view>

namespace planx::geom {

bool geom_wcmatch(std::string_view text, std::string_view pattern);

// True when no character of the pattern has a meaning: it matches only itself.
bool geom_wcmatch_literal(std::string_view pattern);

}  // namespace planx::geom
