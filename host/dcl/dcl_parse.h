// The dialog language read into definitions: each names a tile made from a base tile, with attribute
// overrides and children. References are resolved later (dcl_resolve), once every file is read.
#pragma once

#include "host/dcl/dcl_lex.h"

#include <string>
#include <string_view>
#include <vector>

namespace planx::host::dcl {

struct Value {
    Tok kind;  // Tok::String, Tok::Number or Tok::Name
    std::string text;
};

struct Attr {
    std::string name;
    Value value;
    int line;
};

struct Child;

struct Body {
    std::vector<Attr> attrs;
    std::vector<Child> children;
};

// A tile inside a cluster: "name;" (a reference) or ": name { ... }" (a new tile made from name).
struct Child {
    std::string base;
    Body body;
    int line;
};

// name : base { ... } at the top of a file.
struct Definition {
    std::string name;
    std::string base;
    Body body;
    int line;
};

struct Include {
    std::string path;
    int line;
};

struct ParsedFile {
    std::string file;
    std::vector<Definition> defs;
    std::vector<Include> includes;
};

// Parses one file's text; throws DclError with the file, line and reason of the first fault.
ParsedFile dcl_parse(std::string_view src, const std::string& file);

}  // namespace planx::host::dcl
