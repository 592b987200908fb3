#include "host/session/in_keywords.h"

#include <cctype>
#include <unordered_map>

namespace planx::host::input {

namespace {

std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The abbreviation of a word from its capitals: when they lead the word, that prefix; when they
// sit inside it ("eXit"), the capitals themselves. A word without capitals, or all capitals,
// must be typed whole.
std::string abbrev_of(const std::string& word) {
    std::string caps;
    bool lower = false;
    for (char c : word) {
        if (std::isupper(static_cast<unsigned char>(c))) caps += c;
        if (std::islower(static_cast<unsigned char>(c))) lower = true;
    }
    if (caps.empty() || !lower) return upper(word);
    return caps;
}

bool accepts(const std::string& word, const std::string& abbrev, const std::string& input) {
    std::string w = upper(word);
    std::string in = upper(input);
    if (in.empty()) return false;
    if (in == w) return true;
    if (in == abbrev) return true;
    // Any longer prefix of the word that still holds its abbreviation at the front.
    if (in.size() > w.size() || w.compare(0, in.size(), in) != 0) return false;
    if (w.compare(0, abbrev.size(), abbrev) == 0) return in.size() >= abbrev.size();
    // Inner capitals ("eXit"): the prefix must reach the last capital.
    std::size_t last = 0;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::isupper(static_cast<unsigned char>(word[i]))) last = i;
    return in.size() > last;
}

}  // namespace

std::vector<Keyword> parse_keywords(const std::string& list) {
    std::vector<std::string> locals, globals;
    bool in_global = false;
    // Words between white space, as a stream in the classic locale reads them (every reply to a
    // prompt with keywords lists them again: no stream is made for it).
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    for (std::size_t at = 0; at < list.size();) {
        while (at < list.size() && space(list[at])) ++at;
        std::size_t end = at;
        while (end < list.size() && !space(list[end])) ++end;
        if (end == at) break;
        std::string tok = list.substr(at, end - at);
        at = end;
        if (tok == "_") {
            in_global = true;
            continue;
        }
        (in_global ? globals : locals).push_back(std::move(tok));
    }
    std::vector<Keyword> out;
    for (std::size_t i = 0; i < locals.size(); ++i) {
        Keyword k;
        std::string word = locals[i];
        std::size_t comma = word.find(',');
        if (comma != std::string::npos) {
            k.local = word.substr(0, comma);
            k.abbrev = upper(word.substr(comma + 1));
            if (k.abbrev.empty()) k.abbrev = upper(k.local);
        } else {
            k.local = word;
            k.abbrev = abbrev_of(word);
        }
        if (k.local.empty()) continue;
        k.global = i < globals.size() ? globals[i] : k.local;
        std::size_t gcomma = k.global.find(',');
        if (gcomma != std::string::npos) k.global.resize(gcomma);
        out.push_back(std::move(k));
    }
    return out;
}

const std::vector<Keyword>& parse_keywords_kept(const std::string& list) {
    // A handful of lists come back at every prompt; a program that makes new ones without end
    // starts the table afresh now and then.
    static thread_local std::unordered_map<std::string, std::vector<Keyword>> kept;
    if (auto found = kept.find(list); found != kept.end()) return found->second;
    if (kept.size() >= 256) kept.clear();
    return kept.emplace(list, parse_keywords(list)).first->second;
}

std::optional<std::string> match_keyword(const std::vector<Keyword>& keywords, const std::string& input) {
    if (input.empty()) return std::nullopt;
    bool global = input.front() == '_' && input.size() > 1;
    std::string typed = global ? input.substr(1) : input;
    if (!global && input == "_") return std::nullopt;
    auto word_of = [&](const Keyword& k) { return global ? k.global : k.local; };
    auto abbrev_for = [&](const Keyword& k) { return global ? abbrev_of(k.global) : k.abbrev; };
    for (const auto& k : keywords)
        if (upper(word_of(k)) == upper(typed)) return k.global;
    for (const auto& k : keywords)
        if (accepts(word_of(k), abbrev_for(k), typed)) return k.global;
    return std::nullopt;
}

}  // namespace planx::host::input
