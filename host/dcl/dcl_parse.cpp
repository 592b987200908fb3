/*
 * Builds the tree of definitions, child tiles and attributes from the tokens of one dialog file by
 * recursive descent. The source is split into tokens completely first; the top level then reads
 * includes and definitions, and each tile body reads its attributes and children, calling itself
 * for nested tiles. Include names and base tile names are recorded with the tree but not looked up
 * here. The first fault throws a DclError, so a caller gets a whole file or nothing.
 */
#include "host/dcl/dcl_parse.h"

#include "host/dcl/dcl_kinds.h"

#include <algorithm>
#include <initializer_list>

namespace planx::host::dcl {

namespace {

// Deeper nesting than any dialog needs; it keeps hostile input from exhausting the stack.
constexpr int kMaxDepth = 64;

bool one_of(std::string_view s, std::initializer_list<std::string_view> names) {
    for (auto n : names)
        if (s == n) return true;
    return false;
}

// Owns the tokens and never changes the list while parsing, so the references that peek, take and
// expect return stay valid after the position moves on.
class Parser {
public:
    Parser(std::vector<Token> toks, const std::string& file) : t_(std::move(toks)), file_(file) {}

    ParsedFile run() {
        ParsedFile out;
        out.file = file_;
        while (peek().kind != Tok::End) {
            if (peek().kind == Tok::Include) {
                int line = take().line;
                const Token& p = expect(Tok::String, "after @include");
                out.includes.push_back({p.text, line});
                continue;
            }
            if (peek().kind == Tok::Semi) {  // a stray ';' between definitions is harmless
                take();
                continue;
            }
            const Token& name = expect(Tok::Name, "to start a definition");
            Definition d;
            d.name = name.text;
            d.line = name.line;
            // Refused before the rest of the definition is read, so a built-in name such as button
            // always keeps its built-in meaning.
            if (dcl_kind(d.name)) fail(name.line, "'" + d.name + "' is a built-in tile and cannot be redefined");
            expect(Tok::Colon, "after the name \"" + d.name + "\"");
            d.base = expect(Tok::Name, "naming the tile \"" + d.name + "\" is made from").text;
            d.body = body(0);
            out.defs.push_back(std::move(d));
        }
        return out;
    }

private:
    [[noreturn]] void fail(int line, const std::string& why) const { throw DclError{file_, line, why}; }

    // Looking past the end answers the last token, which is Tok::End. The list must not be empty;
    // dcl_lex guarantees that by always adding that token.
    const Token& peek(size_t ahead = 0) const {
        size_t i = std::min(pos_ + ahead, t_.size() - 1);
        return t_[i];
    }
    // The position stops at the last token, so taking at the end gives Tok::End again instead of
    // running out of the list.
    const Token& take() {
        const Token& t = t_[pos_];
        if (pos_ + 1 < t_.size()) ++pos_;
        return t;
    }
    const Token& expect(Tok kind, const std::string& where) {
        if (peek().kind != kind) {
            const Token& got = peek();
            // Names and numbers are shown with their own text, other tokens by their general name:
            // for "foo dialog" the message ends in "found 'dialog'".
            std::string found = got.kind == Tok::Name || got.kind == Tok::Number ? "'" + got.text + "'" : dcl_tok_name(got.kind);
            fail(got.line, std::string("expected ") + dcl_tok_name(kind) + " " + where + ", found " + found);
        }
        return take();
    }

    // Reads one body from '{' to its '}'. Each turn of the loop either takes at least one token or
    // throws, so it cannot hang on bad input.
    Body body(int depth) {
        // A definition's own body has depth 0, so depth 64 is still read and depth 65 is refused,
        // before any further recursion.
        if (depth > kMaxDepth) fail(peek().line, "tiles nested too deeply");
        expect(Tok::LBrace, "to open the tile's body");
        Body b;
        for (;;) {
            const Token& t = peek();
            if (t.kind == Tok::RBrace) {
                take();
                break;
            }
            if (t.kind == Tok::Semi) {
                take();
                continue;
            }
            // A colon starts a child with a body of its own, as in ": button { ... }".
            if (t.kind == Tok::Colon) {
                take();
                Child c;
                const Token& base = expect(Tok::Name, "naming the tile to make");
                c.base = base.text;
                c.line = base.line;
                c.body = body(depth + 1);
                b.children.push_back(std::move(c));
                continue;
            }
            // A child named without a body, as in "ok_cancel;". Attributes also begin with a name,
            // so the second token has to be seen before either is taken.
            if (t.kind == Tok::Name && peek(1).kind == Tok::Semi) {
                Child c{take().text, {}, t.line};
                take();
                b.children.push_back(std::move(c));
                continue;
            }
            if (t.kind == Tok::Name && peek(1).kind == Tok::Equals) {
                Attr a{take().text, {}, t.line};
                take();
                const Token& v = peek();
                if (v.kind != Tok::String && v.kind != Tok::Number && v.kind != Tok::Name)
                    fail(v.line, "expected a value for the attribute \"" + a.name + "\", found " + dcl_tok_name(v.kind));
                // The value stays as token kind and text, which keeps the quoted "true" distinct
                // from the bare word true.
                a.value = {v.kind, take().text};
                // Checked before the semicolon is demanded, so a value of the wrong type is
                // reported ahead of a missing ';'.
                check_type(a);
                expect(Tok::Semi, "after the value of \"" + a.name + "\"");
                // Only this body is searched: a child may give an attribute that its parent also
                // gives.
                for (const auto& old : b.attrs)
                    if (old.name == a.name) fail(a.line, "the attribute \"" + a.name + "\" is given twice");
                b.attrs.push_back(std::move(a));
                continue;
            }
            if (t.kind == Tok::End) fail(t.line, "the file ends inside a tile: '}' missing");
            if (t.kind == Tok::Name) fail(t.line, "expected '=' or ';' after '" + t.text + "'");
            fail(t.line, std::string("unexpected ") + dcl_tok_name(t.kind) + " inside a tile");
        }
        return b;
    }

    // Throws unless the value was written in the form the attribute's type asks for; returning
    // means it is acceptable.
    void check_type(const Attr& a) const {
        const Value& v = a.value;
        auto bad = [&](const char* want) { fail(a.line, "the attribute \"" + a.name + "\" needs " + want); };
        switch (dcl_attr_type(a.name)) {
        case AttrType::Any: break;
        case AttrType::String:
            if (v.kind != Tok::String) bad("a quoted string");
            break;
        case AttrType::Number:
            if (v.kind != Tok::Number) bad("a number");
            break;
        case AttrType::Integer:
            // The lexer gives one kind of token for all numbers, so the text decides: -5 passes,
            // while 5.0 and 1e3 are refused although their values are whole.
            if (v.kind != Tok::Number || v.text.find_first_of(".eE") != std::string::npos) bad("a whole number");
            break;
        case AttrType::Bool:
            // The words must be bare and in lower case; "true" in quotes is a string token and is
            // refused.
            if (v.kind != Tok::Name || !one_of(v.text, {"true", "false"})) bad("true or false");
            break;
        case AttrType::Alignment:
            if (v.kind != Tok::Name || !one_of(v.text, {"left", "right", "centered", "top", "bottom"}))
                bad("left, right, centered, top or bottom");
            break;
        case AttrType::Color:
            // Any number is accepted as a colour; the list of names below applies to bare words.
            if (v.kind == Tok::Number) break;
            if (v.kind != Tok::Name ||
                !one_of(v.text, {"dialog_line", "dialog_foreground", "dialog_background", "graphics_background",
                                 "graphics_foreground", "black", "red", "yellow", "green", "cyan", "blue", "magenta",
                                 "white"}))
                bad("a colour number or name");
            break;
        }
    }

    std::vector<Token> t_;
    // Refers to the caller's string, which has to live as long as the parser; errors and the
    // result take copies of it.
    const std::string& file_;
    size_t pos_ = 0;
};

}  // namespace

// Faults from the lexer and from the parser leave here as the same exception type, so one handler
// covers both.
ParsedFile dcl_parse(std::string_view src, const std::string& file) {
    return Parser(dcl_lex(src, file), file).run();
}

}  // namespace planx::host::dcl
