// Keyword lists as ads_initget takes them: words separated by blanks; the capital letters of a
// word are its abbreviation ("LType": LT, LTY, ...; "eXit": X or EX...); "WORD,AB" gives the
// abbreviation explicitly; after a lone "_" come the global names, one for each local word.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace planx::host::input {

struct Keyword {
    std::string local;   // as written, without any ",abbrev" part
    std::string abbrev;  // the shortest accepted form, upper case ("" means the whole word)
    std::string global;  // the name handed back
};

std::vector<Keyword> parse_keywords(const std::string& list);

// parse_keywords of a list asked again and again (a command's prompts): parsed once, kept. The
// reference lasts until the next call.
const std::vector<Keyword>& parse_keywords_kept(const std::string& list);

// The global name of the keyword the input answers, or none. A leading "_" asks for a global
// name. Matching ignores case; a whole word wins over an abbreviation of an earlier word.
std::optional<std::string> match_keyword(const std::vector<Keyword>& keywords, const std::string& input);

}  // namespace planx::host::input
