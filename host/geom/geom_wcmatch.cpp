#include "host/geom/geom_wcmatch.h"

#include <string>
#include <vector>

namespace planx::geom {

namespace {

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_alpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct Token {
    enum Kind { Literal, Digit, Alpha, Other, Any, Star, Set } kind = Literal;
    char ch = 0;
    bool negated = false;
    std::vector<std::pair<unsigned char, unsigned char>> ranges;  // of a set

    bool matches(unsigned char c) const {
        switch (kind) {
        case Literal: return c == static_cast<unsigned char>(ch);
        case Digit: return is_digit(c);
        case Alpha: return is_alpha(c);
        case Other: return !is_digit(c) && !is_alpha(c);
        case Any: return true;
        case Set: {
            bool in = false;
            for (auto [lo, hi] : ranges)
                if (c >= lo && c <= hi) in = true;
            return in != negated;
        }
        case Star: break;
        }
        return false;
    }
};

// Reads a bracket set starting after "[" at `pos`; false (pos untouched) when it has no "]".
bool read_set(std::string_view p, std::size_t& pos, Token& t) {
    std::size_t k = pos;
    t = Token{};
    t.kind = Token::Set;
    if (k < p.size() && p[k] == '~') t.negated = true, ++k;
    std::vector<unsigned char> members;
    std::vector<bool> escaped;
    bool first = true;
    while (k < p.size()) {
        char c = p[k];
        if (c == ']' && !first) break;
        if (c == '`' && k + 1 < p.size()) {
            members.push_back(static_cast<unsigned char>(p[k + 1]));
            escaped.push_back(true);
            k += 2;
        } else {
            members.push_back(static_cast<unsigned char>(c));
            escaped.push_back(false);
            ++k;
        }
        first = false;
    }
    if (k >= p.size()) return false;
    for (std::size_t m = 0; m < members.size(); ++m) {
        // An unescaped dash between two members makes a range; at either end it is itself.
        if (m + 2 < members.size() && members[m + 1] == '-' && !escaped[m + 1]) {
            unsigned char lo = members[m], hi = members[m + 2];
            if (lo <= hi) t.ranges.emplace_back(lo, hi);
            m += 2;
        } else {
            t.ranges.emplace_back(members[m], members[m]);
        }
    }
    pos = k + 1;
    return true;
}

std::vector<Token> compile(std::string_view p) {
    std::vector<Token> out;
    for (std::size_t k = 0; k < p.size();) {
        char c = p[k++];
        Token t;
        switch (c) {
        case '#': t.kind = Token::Digit; break;
        case '@': t.kind = Token::Alpha; break;
        case '.': t.kind = Token::Other; break;
        case '?': t.kind = Token::Any; break;
        case '*': t.kind = Token::Star; break;
        case '`':
            t.ch = k < p.size() ? p[k++] : '`';
            break;
        case '[':
            if (!read_set(p, k, t)) t = Token{Token::Literal, '[', false, {}};
            break;
        default: t.ch = c;
        }
        if (t.kind == Token::Star && !out.empty() && out.back().kind == Token::Star) continue;
        out.push_back(std::move(t));
    }
    return out;
}

// Matching by rows over the text: each step keeps which pattern prefixes match so far, so no
// pattern takes more than text length times pattern length steps.
bool match_tokens(std::string_view text, const std::vector<Token>& tokens) {
    std::size_t n = tokens.size();
    std::vector<char> cur(n + 1, 0), next(n + 1, 0);
    cur[0] = 1;
    for (std::size_t j = 0; j < n && tokens[j].kind == Token::Star; ++j) cur[j + 1] = 1;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t j = 0; j < n; ++j) {
            if (!cur[j]) continue;
            if (tokens[j].kind == Token::Star) next[j] = 1;
            else if (tokens[j].matches(c)) next[j + 1] = 1;
        }
        // A star can also match nothing, so it passes on what reaches it.
        for (std::size_t j = 0; j < n; ++j)
            if (next[j] && tokens[j].kind == Token::Star) next[j + 1] = 1;
        cur.swap(next);
    }
    return cur[n] != 0;
}

// Splits at commas that are neither escaped nor inside a set.
std::vector<std::string_view> alternatives(std::string_view p) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        if (p[k] == '`') {
            ++k;
        } else if (p[k] == '[') {
            std::size_t probe = k + 1;
            Token t;
            if (read_set(p, probe, t)) k = probe - 1;
        } else if (p[k] == ',') {
            out.push_back(p.substr(start, k - start));
            start = k + 1;
        }
    }
    out.push_back(p.substr(start));
    return out;
}

}  // namespace

bool geom_wcmatch_literal(std::string_view pattern) {
    return pattern.find_first_of("#@.*?~[`,") == std::string_view::npos;
}

bool geom_wcmatch(std::string_view text, std::string_view pattern) {
    // Most patterns are plain names (layers, applications): compared directly, nothing compiled.
    if (geom_wcmatch_literal(pattern)) return text == pattern;
    for (std::string_view alt : alternatives(pattern)) {
        bool negate = !alt.empty() && alt[0] == '~';
        if (negate) alt.remove_prefix(1);
        if (match_tokens(text, compile(alt)) != negate) return true;
    }
    return false;
}

}  // namespace planx::geom
