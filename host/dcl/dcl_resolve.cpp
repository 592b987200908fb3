/*
 * Turns parsed definitions into finished tile trees by looking names up and copying. The base
 * definitions go into one scope, the file and its includes are gathered over them, and names are
 * resolved after that, so a tile may be used above the place that defines it. Resolving follows
 * the base chain down to a built-in kind, then applies the bodies on the way back, the requested
 * tile's own body last. Finished definitions are cached by name, which works because the scope no
 * longer changes by then. A fault is thrown as DclError and ends the run.
 */
#include "host/dcl/dcl_resolve.h"

#include "host/dcl/dcl_kinds.h"

#include <set>

namespace planx::host::dcl {

// The pointer leads into this node's own map, so it must not outlive the node; null means that
// neither the tile nor its bases set the attribute.
const Value* Node::attr(const std::string& name) const {
    auto it = attrs.find(name);
    return it == attrs.end() ? nullptr : &it->second;
}

std::string Node::text(const std::string& name, const std::string& fallback) const {
    const Value* v = attr(name);
    return v ? v->text : fallback;
}

// A Tok::String holding "true" answers false: the value has to be the bare name.
bool Node::flag(const std::string& name) const {
    const Value* v = attr(name);
    return v && v->kind == Tok::Name && v->text == "true";
}

namespace {

// Beyond these a file is taken to be hostile rather than a dialog.
constexpr size_t kMaxTiles = 4000;
// The main file is depth 0, so sixteen levels below it pass and a seventeenth fails.
constexpr int kMaxIncludeDepth = 16;
// A step to a base and a step down to a child both add one.
constexpr int kMaxRefDepth = 64;

// def is borrowed from a ParsedFile in files_ or from the caller's base, which must stay alive
// while names are resolved.
struct DefRef {
    const Definition* def;
    std::string file;
};

size_t count_nodes(const Node& n) {
    size_t c = 1;
    for (const auto& ch : n.children) c += count_nodes(ch);
    return c;
}

class Resolver {
public:
    Resolver(const SourceReader& read, const ParsedFile* base) : read_(read) {
        // Base names do not enter order_: a base tile is resolved when the file uses it, and base
        // dialogs are not put into the result.
        if (base) add_layer(*base, scope_, false);
    }

    LoadedFile run(const std::string& name, std::string_view text) {
        ParsedFile& main = keep(dcl_parse(text, name));
        std::map<std::string, DefRef> own;
        gather(main, own, 0);
        // Lookup is by name alone, so a tile redefined by the file also changes the base
        // definitions that are built on that name.
        for (auto& [k, v] : own) scope_[k] = v;

        LoadedFile out;
        out.path = name;
        // Every definition of the file and its includes is resolved, in the order they were read, so
        // that the first fault of the file is the one reported.
        std::set<std::string> done;
        for (const std::string& dname : order_) {
            // A name defined in an include and again in the main file stands in order_ twice;
            // scope_ holds the main file's definition, and that one is resolved once.
            if (!done.insert(dname).second) continue;
            const DefRef& ref = scope_.at(dname);
            Node n = resolve(dname, ref.def->line, ref.file, 0);
            if (n.kind == "dialog") {
                check_keys(n, dname, ref.file);
                out.dialogs.emplace(dname, std::move(n));
            }
        }
        return out;
    }

private:
    [[noreturn]] static void fail(const std::string& file, int line, const std::string& why) {
        throw DclError{file, line, why};
    }

    ParsedFile& keep(ParsedFile f) {
        // Held by pointer so that growth of the vector does not move a file: gather keeps
        // references to it and DefRef points at its definitions.
        files_.push_back(std::make_unique<ParsedFile>(std::move(f)));
        return *files_.back();
    }

    // The definitions a file brings: its includes' first, then its own, which may override them.
    void gather(const ParsedFile& f, std::map<std::string, DefRef>& into, int depth) {
        if (depth > kMaxIncludeDepth) fail(f.file, 1, "@include nested too deeply");
        // Holds the files on the current include path and is erased on the way out, so two files
        // may include the same third one while a loop is refused. The reader must report one name
        // per file for this to work.
        active_.insert(f.file);
        for (const auto& inc : f.includes) {
            auto src = read_ ? read_(inc.path, f.file) : std::nullopt;
            if (!src) fail(f.file, inc.line, "cannot find the included file \"" + inc.path + "\"");
            if (active_.count(src->name)) fail(f.file, inc.line, "\"" + inc.path + "\" includes itself");
            ParsedFile& sub = keep(dcl_parse(src->text, src->name));
            std::map<std::string, DefRef> subdefs;
            gather(sub, subdefs, depth + 1);
            for (auto& [k, v] : subdefs) into[k] = v;
        }
        active_.erase(f.file);
        add_layer(f, into, true);
    }

    // strict: a file of the application, whose names must be unique and whose definitions are checked.
    void add_layer(const ParsedFile& f, std::map<std::string, DefRef>& into, bool strict) {
        std::set<std::string> seen;
        for (const auto& d : f.defs) {
            if (strict && !seen.insert(d.name).second)
                fail(f.file, d.line, "the tile \"" + d.name + "\" is defined twice");
            into[d.name] = {&d, f.file};
            if (strict) order_.push_back(d.name);
        }
    }

    Node resolve(const std::string& name, int line, const std::string& file, int depth) {
        // Built-in kinds are tried first, so a definition bearing a built-in's name cannot replace
        // it.
        if (const KindInfo* k = dcl_kind(name)) {
            Node n;
            n.kind = std::string(k->name);
            n.file = file;
            n.line = line;
            return n;
        }
        auto done = cache_.find(name);
        // A copy goes out, so attributes and children the caller adds do not reach the cached
        // tile.
        if (done != cache_.end()) return done->second;
        auto it = scope_.find(name);
        if (it == scope_.end()) fail(file, line, "unknown tile \"" + name + "\"");
        if (depth > kMaxRefDepth || in_progress_.count(name))
            fail(it->second.file, it->second.def->line, "the tile \"" + name + "\" is made from itself");
        in_progress_.insert(name);
        const Definition& d = *it->second.def;
        // The base comes first so that this body overrides it: for "ok : button { label = "OK"; }"
        // a bare button node comes back, then apply sets its label.
        Node n = resolve(d.base, d.line, it->second.file, depth + 1);
        n.file = it->second.file;
        n.line = d.line;
        apply(n, d.body, it->second.file, depth);
        in_progress_.erase(name);
        cache_.emplace(name, n);
        return n;
    }

    void apply(Node& n, const Body& b, const std::string& file, int depth) {
        // The last value for a name wins, over the base and within the body; children, in
        // contrast, are added after the inherited ones.
        for (const auto& a : b.attrs) n.attrs[a.name] = a.value;
        if (!b.children.empty()) {
            const KindInfo* k = dcl_kind(n.kind);
            if (k->cls != KindClass::Cluster && k->cls != KindClass::RadioCluster)
                fail(file, b.children.front().line, "a " + n.kind + " cannot hold other tiles");
        }
        for (const auto& c : b.children) {
            Node ch = resolve(c.base, c.line, file, depth + 1);
            if (ch.kind == "dialog") fail(file, c.line, "a dialog cannot be placed inside another tile");
            // The child takes the place of its use, while tiles nested inside its definition keep
            // the file they were written in; check_keys relies on the difference.
            ch.file = file;
            ch.line = c.line;
            apply(ch, c.body, file, depth + 1);
            n.children.push_back(std::move(ch));
        }
        if (count_nodes(n) > kMaxTiles) fail(file, n.line, "too many tiles");
    }

    // A duplicate is reported where the dialog's own file places it: the innermost tile of that file
    // that holds it (a key deep inside a standard tile points at the line that uses the standard tile).
    static void check_keys(const Node& root, const std::string& dname, const std::string& file) {
        std::set<std::string> keys;
        std::function<void(const Node&, int)> walk = [&](const Node& n, int line) {
            if (n.file == file) line = n.line;
            if (const Value* k = n.attr("key"); k && !k->text.empty()) {
                if (!keys.insert(k->text).second)
                    fail(file, line, "the key \"" + k->text + "\" is used twice in the dialog \"" + dname + "\"");
            }
            for (const auto& c : n.children) walk(c, line);
        };
        walk(root, root.line);
    }

    const SourceReader& read_;
    std::vector<std::unique_ptr<ParsedFile>> files_;
    std::map<std::string, DefRef> scope_;
    std::map<std::string, Node> cache_;
    std::set<std::string> in_progress_;
    std::set<std::string> active_;
    std::vector<std::string> order_;
};

}  // namespace

LoadedFile dcl_load_text(const std::string& name, std::string_view text, const SourceReader& read,
                         const ParsedFile* base) {
    return Resolver(read, base).run(name, text);
}

LoadedFile dcl_load(const std::string& ref, const SourceReader& read, const ParsedFile* base) {
    auto src = read ? read(ref, "") : std::nullopt;
    if (!src) throw DclError{ref, 0, "cannot open the file"};
    return dcl_load_text(src->name, src->text, read, base);
}

}  // namespace planx::host::dcl
