// A dialog file read with its includes over the host's base definitions, every reference resolved:
// each dialog becomes a tree of built-in tiles with their final attributes.
#pragma once

#include "host/dcl/dcl_parse.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace planx::host::dcl {

struct Node {
    std::string kind;                     // a built-in kind
    std::map<std::string, Value> attrs;   // inherited, then overridden
    std::vector<Node> children;
    std::string file;
    int line = 0;

    const Value* attr(const std::string& name) const;
    std::string text(const std::string& name, const std::string& fallback = "") const;
    bool flag(const std::string& name) const;  // true when the attribute is the name true
};

struct LoadedFile {
    std::string path;
    std::map<std::string, Node> dialogs;  // by dialog name
};

// Reads a file named by an include (relative to the including file) or by the caller; answers the name
// to report and the text, or nothing when there is no such file.
struct SourceText {
    std::string name;
    std::string text;
};
using SourceReader = std::function<std::optional<SourceText>(const std::string& ref, const std::string& from)>;

// Reads the file ref with its includes, over the definitions of base (may be null); throws DclError.
LoadedFile dcl_load(const std::string& ref, const SourceReader& read, const ParsedFile* base);

// The same over text already in hand (tests and the fuzzer).
LoadedFile dcl_load_text(const std::string& name, std::string_view text, const SourceReader& read,
                         const ParsedFile* base);

}  // namespace planx::host::dcl
