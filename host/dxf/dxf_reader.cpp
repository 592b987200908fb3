// Reading a DXF text into a drawing. Records are built first and added to the drawing only once
// the whole text has been read, so that fresh handles (for R12 files without handles, vertices of
// LWPOLYLINE, duplicates) stay above every handle of the file, and a refused file leaves nothing.
#include "host/db/db_handle_limit.h"
#include "host/db/db_links.h"
#include "host/db/db_records.h"
#include "host/db/db_unused.h"
#include "host/db/db_viewport.h"
#include "host/dxf/dxf.h"
#include "host/dxf/dxf_codepage.h"
#include "host/dxf/dxf_kinds.h"
#include "host/dxf/dxf_named.h"
#include "host/dxf/dxf_object_tags.h"
#include "host/dxf/dxf_read_parts.h"
#include "host/dxf/dxf_value.h"
#include "platform/fs/fs_codepage.h"
#include "platform/fs/fs_fd.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace planx::dxf {

namespace {

using db::ObjId;

struct RecordInfo {  // a BLOCK_RECORD, joined with its BLOCK by owner handle or by name
    std::string name;
    db::Handle handle = 0;
    db::Kept kept;
    db::Xdata xdata;
    bool used = false;
};

// A table as read, before its entries are in the drawing.
struct TableRead {
    std::string name;
    db::Handle handle = 0;
    db::Kept kept;
    db::Xdata xdata;
    std::vector<ObjId> entries;  // provisional ids
};

class Reader {
public:
    Reader(Lexer& lx, bool recover, std::vector<DxfError>& warnings, std::size_t text_size)
        : lx_(lx), d_(std::make_unique<db::Drawing>()), recover_(recover), warnings_(warnings) {
        // Room for the records a text of this size holds at most as drawings go (a record takes
        // well over 64 bytes of text): the list grows by no steps, each a copy in fresh pages.
        // What is not reached is never touched.
        recs_.reserve(text_size / 64);
        // The same for the entities of the spaces among them, which grew by doubling (a copy of
        // the list in fresh pages at every step, some 7 MB at 200 MB).
        entities_.reserve(text_size / 64);
    }

    std::unique_ptr<db::Drawing> run();

private:
    // Each record read is packed at once (most are packed as they are read), so that a drawing
    // being read holds no list per record.
    template <class T>
    ObjId put(std::unique_ptr<T> r) {
        return put(db::Owned<db::Record>(db::owned(std::move(r))));
    }
    ObjId put(db::Owned<db::Record> r) {
        d_->pack(*r);
        d_->note_handle(r->handle);  // (while the record is at hand: fresh handles stay above it)
        if (r->kind == db::RecordKind::Entity) named_.note(static_cast<const db::Entity&>(*r));
        recs_.push_back(std::move(r));
        return recs_.size();
    }
    db::Entity* ent(ObjId id) { return static_cast<db::Entity*>(recs_[id - 1].get()); }

    // A fault of the file's structure: the file is refused, or when recovering a warning and the
    // caller goes on past it.
    void broken(std::size_t line, const std::string& message, const std::string& outcome = {});
    void warn(std::size_t line, const std::string& message) { warnings_.push_back({line, message}); }
    // When recovering: whether lines were skipped as unreadable since the last look (warned, with
    // what became of the record being read).
    bool skipped(const std::string& outcome);
    // The same with the outcome made only when there is one to tell: asked after every record.
    template <class Outcome>
    bool skipped_by(Outcome outcome) {
        return lx_.has_fault() && skipped(outcome());
    }
    // The next tag of a section or table; at the end of the text the file is refused, or when
    // recovering `what` is warned of as not closed.
    bool peek_in(Tag& t, const std::string& what);
    // Takes the tags up to the next 0 group (the rest of a record that cannot be read).
    void skip_record();
    // Takes records up to the 0 group `stop` (not taken) or the end of the section.
    void skip_records_to(std::string_view stop);

    void header();
    // With `kinds`, a record whose kind is no word is skipped (CLASSES and OBJECTS).
    void raw_section(db::RawTags& out, bool note_handles, bool kinds = false);
    void skip_section();
    // Dictionaries name no object that was left out (cut short by damage).
    void forget_left_out_objects();
    void tables();
    void table(const Tag& head);
    void blocks();
    void block(const Tag& head);
    void entity_list(std::string_view stop, ObjId block, int space, std::vector<ObjId>& out);
    // An entity and its parts, in the space given (see EntityRead).
    db::Owned<db::Entity> complex_entity(const Tag& head, std::vector<db::Owned<db::Entity>>& subs, int space,
                                         bool renew_bad_handles = false);
    db::Owned<db::Entity> kept_as_read(const Lexer::Mark& at, int space);
    // Puts the entity and its parts (subs is left empty).
    ObjId store(db::Owned<db::Entity> e, std::vector<db::Owned<db::Entity>>& subs, ObjId block);
    void finish();

    Lexer& lx_;
    std::unique_ptr<db::Drawing> d_;
    std::vector<db::Owned<db::Record>> recs_;  // provisional id = index + 1; in d_'s room, and gone before it
    std::vector<TableRead> tables_;
    std::vector<ObjId> entities_;
    std::vector<db::Owned<db::Entity>> parts_;  // of the entity being read
    // What the finish looks at again, noted as read rather than looked for in every record:
    // viewports of the spaces, dimensions of the spaces and of block definitions.
    std::vector<ObjId> viewports_, dimensions_, block_dimensions_;
    std::map<ObjId, std::vector<ObjId>> members_;  // of each block definition, by provisional ids
    std::map<std::string, RecordInfo> records_;  // by upper-case name
    std::map<db::Handle, std::string> record_names_;  // BLOCK_RECORD handle -> key in records_
    std::unordered_set<db::Handle> others_;  // handles of objects, block parts and tables: not records
    std::vector<std::string> record_order_;
    TableRead block_table_;
    bool have_block_table_ = false;
    // What the entities read name in the tables, and whether a complex one lacks its end: when
    // nothing is missing, the drawing read is as a save would prepare it.
    NamedEntries named_;
    bool open_ = false;
    bool recover_;
    std::vector<DxfError>& warnings_;
    std::optional<DxfError> first_fault_;  // what a file with nothing to recover is refused for
    db::HandleSet left_out_;  // objects cut short and left out
};

std::string line_text(std::size_t line) { return " at line " + std::to_string(line); }

void Reader::broken(std::size_t line, const std::string& message, const std::string& outcome) {
    if (!recover_) fail(line, message);
    if (!first_fault_) first_fault_ = DxfError{line, message};
    warn(line, outcome.empty() ? message : message + ": " + outcome);
}

bool Reader::skipped(const std::string& outcome) {
    auto f = lx_.take_fault();
    if (!f) return false;
    if (!first_fault_) first_fault_ = DxfError{f->line, f->what()};
    warn(f->line, std::string(f->what()) + ": " + outcome);
    return true;
}

bool Reader::peek_in(Tag& t, const std::string& what) {
    if (lx_.peek(t)) return true;
    if (!recover_) lx_.next();  // refused: unexpected end of file
    warn(lx_.line(), what + " not closed (missing ENDSEC)");
    return false;
}

void Reader::skip_record() {
    for (Tag t; lx_.peek(t) && t.code != 0;) lx_.next();
}

void Reader::skip_records_to(std::string_view stop) {
    for (Tag t; lx_.peek(t);) {
        if (t.code == 0 && (t.value == stop || t.value == "ENDSEC" || t.value == "EOF" || t.value == "SECTION")) return;
        lx_.next();
        skip_record();
    }
}

std::string section_name(Lexer& lx, const Tag& head, bool recover) {
    Tag t;
    if (!lx.peek(t) || t.code != 2) {
        if (!recover) fail(head.line, "SECTION without its name (group 2)");
        return {};
    }
    return std::string(lx.next().value);
}

// A record's kind is a word of capitals, digits and underscores that begins with a capital or
// a digit (3DFACE).
// (the program runs in the C locale: capitals are A to Z)
bool record_kind(std::string_view kind) {
    auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (kind.empty() || !(capital(kind[0]) || digit(kind[0]))) return false;
    return std::all_of(kind.begin(), kind.end(), [&](char c) { return capital(c) || digit(c) || c == '_'; });
}

constexpr std::string_view kKnownSections[] = {"HEADER",  "CLASSES", "TABLES",         "BLOCKS",
                                               "ENTITIES", "OBJECTS", "THUMBNAILIMAGE", "ACDSDATA"};

std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// The known section a name is a slip of (one or two letters off, or another case), or empty.
std::string misspelt_section(std::string_view name) {
    std::string up = db::upper(name);
    for (std::string_view known : kKnownSections) {
        if (up == known) return up == name ? std::string() : std::string(known);
        if (up.size() >= 5 && edit_distance(up, known) <= 2) return std::string(known);
    }
    return {};
}

// A name an application would give its section: letters, digits and underscores.
bool plain_section_name(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

std::unique_ptr<db::Drawing> Reader::run() {
    // Reading makes the drawing: nothing of it is a change to undo.
    db::Journal::Quiet quiet(d_->journal());
    bool any_section = false;
    std::string last_known;  // the known section read last: where a section kept as read goes back
    for (;;) {
        Tag t;
        if (!lx_.peek(t)) {
            skipped("lines skipped");
            broken(lx_.line(), "missing EOF");
            break;
        }
        skipped("lines skipped");
        t = lx_.next();
        if (t.code != 0) {
            broken(t.line, "group " + std::to_string(t.code) + " outside a section", "skipped");
            skip_record();
            continue;
        }
        if (t.value == "EOF") break;
        if (t.value != "SECTION") {
            broken(t.line, "expected SECTION, found " + quote(t.value), "skipped");
            skip_record();
            continue;
        }
        any_section = true;
        std::string name = section_name(lx_, t, recover_);
        if (name.empty()) warn(t.line, "SECTION without its name (group 2): skipped");
        if (name == "HEADER") {
            header();
        } else if (name == "CLASSES") {
            raw_section(d_->classes, false, true);
        } else if (name == "TABLES") {
            tables();
        } else if (name == "BLOCKS") {
            blocks();
        } else if (name == "ENTITIES") {
            entity_list("ENDSEC", 0, 0, entities_);
            if (Tag e; lx_.peek(e) && e.code == 0 && e.value == "ENDSEC") lx_.next();
        } else if (name == "OBJECTS") {
            db::RawTags tags;
            raw_section(tags, true, true);
            d_->objects = read_objects(tags);
            forget_left_out_objects();
        } else if (name == "THUMBNAILIMAGE") {
            raw_section(d_->thumbnail, false);
        } else if (name.empty()) {
            skip_section();
        } else {
            // ACDSDATA (the modeller data of solids), an application's own or a misspelt name:
            // nothing is lost by keeping it, and a misspelling is told.
            if (std::string like = misspelt_section(name); !like.empty())
                warn(t.line, "section " + quote(name) + " is none the host knows (" + like + "?): kept as read");
            else if (!plain_section_name(name))
                warn(t.line, "section " + quote(name) + " is none the host knows: kept as read");
            db::Drawing::OtherSection other{name, last_known, {}};
            raw_section(other.tags, true);
            d_->other_sections.push_back(std::move(other));
            continue;
        }
        last_known = name;
    }
    // Nothing of a drawing to recover: the file is refused for its first fault.
    if (recover_ && !any_section) {
        DxfError why = first_fault_.value_or(DxfError{1, "no SECTION"});
        fail(why.line, why.message);
    }
    lx_.release();  // the records own their text now
    finish();
    return std::move(d_);
}

void Reader::header() {
    for (;;) {
        Tag t;
        if (!peek_in(t, "HEADER section")) return;
        if (t.code == 0) {
            if (t.value == "ENDSEC") {
                lx_.next();
                return;
            }
            broken(t.line, "HEADER section not closed (missing ENDSEC)");
            return;
        }
        lx_.next();
        if (t.code != 9) {
            broken(t.line, "group " + std::to_string(t.code) + " outside a header variable", "skipped");
            continue;
        }
        db::HeaderVar var{decode_text(t.value), {}};
        db::Handle seed = 0;
        try {
            if (var.name.empty() || var.name.front() != '$') fail(t.line, "header variable " + quote(var.name) + " without its $");
            for (Tag g; lx_.peek(g) && g.code != 0 && g.code != 9;) {
                g = lx_.next();
                if (db::group_kind(g.code) == db::GroupKind::None || (g.code >= 100 && g.code <= 102) || g.code >= 1000)
                    fail(g.line, "group code " + std::to_string(g.code) + " has no place in header variable " + var.name);
                if (db::point_y_code(g.code) != 0)
                    var.groups.emplace_back(g.code, read_point(lx_, g));
                else
                    var.groups.emplace_back(g.code, parse_value(g));
                if (var.name == "$HANDSEED" && g.code == 5) seed = parse_handle(g);
            }
        } catch (const ParseError& e) {
            if (!recover_) throw;
            warn(e.line, std::string(e.what()) + ": header variable " + var.name + " skipped");
            for (Tag g; lx_.peek(g) && g.code != 0 && g.code != 9;) lx_.next();
            continue;
        }
        if (skipped("header variable " + var.name + line_text(t.line) + " skipped")) continue;
        if (seed > 0) d_->note_handle(seed - 1);
        if (var.name == "$ACADVER") d_->version = db::group_str(var.groups, 1);
        // A variable given twice keeps its first value, the one the host reads.
        if (d_->header_var(var.name) == nullptr) d_->edit_header_var(var.name).groups = std::move(var.groups);
    }
}

void Reader::raw_section(db::RawTags& out, bool note_handles, bool kinds) {
    bool after_zero = false;
    std::optional<std::size_t> record_at;  // where the record being read begins in `out`
    std::size_t record_line = 0;
    for (;;) {
        lx_.release();  // what was read is copied
        Tag t;
        if (!peek_in(t, "section")) return;
        // Lines skipped as unreadable cut the record they were in short: it is left out whole
        // rather than written half.
        if (record_at && lx_.has_fault()) {
            std::string type = out[*record_at].value;
            if (*record_at + 1 < out.size() && out[*record_at + 1].code == 5)
                if (auto h = db::parse_handle(out[*record_at + 1].value)) left_out_.insert(*h);
            out.resize(*record_at);
            record_at.reset();
            skipped("the " + type + line_text(record_line) + " is left out");
        }
        if (t.code == 0) {
            if (t.value == "EOF" || t.value == "SECTION") {
                broken(t.line, "section not closed (missing ENDSEC)");
                return;
            }
            lx_.next();
            if (t.value == "ENDSEC") return;
            if (kinds && !record_kind(t.value)) {
                broken(t.line, "bad record kind " + quote(t.value), "skipped");
                skip_record();
                record_at.reset();
                continue;
            }
            record_at = out.size();
            record_line = t.line;
        } else {
            lx_.next();
        }
        skipped("lines skipped");
        try {
            check_kept_value(t);
            if (note_handles && after_zero && t.code == 5) {
                db::Handle h = parse_handle(t);
                d_->note_handle(h);
                others_.insert(h);
            }
        } catch (const ParseError& e) {
            // Objects and sections kept as read are kept so, told even when not recovering.
            warn(e.line, std::string(e.what()) + ": kept as read");
        }
        after_zero = t.code == 0;
        out.push_back({t.code, std::string(t.value)});
    }
}

void Reader::forget_left_out_objects() {
    if (left_out_.empty()) return;
    for (auto& o : d_->objects.list) {
        if (o.kept()) {
            db::RawTags kept;
            db::write_without(left_out_, o.raw, o.type, [&](int code, std::string_view v) {
                kept.push_back({code, std::string(v)});
            });
            o.raw = std::move(kept);
            continue;
        }
        for (auto& sub : o.subclasses) {
            if (sub.name != "AcDbDictionary") continue;
            auto& g = sub.groups;
            for (std::size_t i = 0; i + 1 < g.size();) {
                const std::string* h = g[i + 1].str();
                if (g[i].code == 3 && (g[i + 1].code == 350 || g[i + 1].code == 360) && h != nullptr &&
                    db::named_gone(left_out_, *h))
                    g.erase(g.begin() + static_cast<std::ptrdiff_t>(i), g.begin() + static_cast<std::ptrdiff_t>(i) + 2);
                else
                    ++i;
            }
        }
    }
}

void Reader::skip_section() {
    for (;;) {
        Tag t;
        if (!peek_in(t, "section")) return;
        if (t.code == 0 && (t.value == "EOF" || t.value == "SECTION")) {
            broken(t.line, "section not closed (missing ENDSEC)");
            return;
        }
        lx_.next();
        if (t.code == 0 && t.value == "ENDSEC") return;
    }
}

void Reader::tables() {
    for (;;) {
        Tag t;
        if (!peek_in(t, "TABLES section")) return;
        skipped("lines skipped");
        if (t.code != 0) {
            lx_.next();
            broken(t.line, "group " + std::to_string(t.code) + " outside a table", "skipped");
            skip_record();
            continue;
        }
        if (recover_ && (t.value == "EOF" || t.value == "SECTION")) {
            warn(t.line, "TABLES section not closed (missing ENDSEC)");
            return;
        }
        lx_.next();
        if (t.value == "ENDSEC") return;
        if (t.value != "TABLE") {
            broken(t.line, "expected TABLE, found " + quote(t.value), "skipped");
            skip_record();
            continue;
        }
        table(t);
    }
}

void Reader::table(const Tag& head) {
    TableRead tb;
    std::string_view sub;
    bool r13 = false;
    // The head of an entry whose 0 group is damaged: the table's head ends there, and the entry
    // is read as one (the head never takes its handle).
    std::optional<std::string> lost_entry;
    std::size_t lost_line = 0;
    try {
        for (Tag t; lx_.peek(t) && t.code != 0;) {
            t = lx_.next();
            if (!tb.name.empty() && t.code != 2 && t.value == tb.name) {
                broken(t.line, "group " + std::to_string(t.code) + " where a " + tb.name + " entry begins (group 0)",
                       "read as its start");
                lost_entry = std::string(t.value);
                lost_line = t.line;
                break;
            }
            if (t.code == 5 && tb.handle != 0) {
                broken(t.line, "a second handle in the head of table " + tb.name, "the rest of the head is skipped");
                skip_record();
                break;
            }
            if (t.code == 2 && tb.name.empty()) {
                tb.name = db::upper(t.value);
            } else if (t.code == 5) {
                tb.handle = parse_handle(t);
            } else if (t.code == 100) {
                sub = t.value;
                r13 = true;
            } else if (t.code == 102) {
                read_brace(lx_, t, tb.kept, sub);
            } else if (t.code == 1001) {
                read_xdata(lx_, t, tb.xdata);
            } else if (t.code == 70 || t.code == 330 || sub == "AcDbDimStyleTable") {
                // entry count, owner and the list of dimension styles: written from the entries
            } else {
                keep_tag(tb.kept, r13 ? sub : "AcDbSymbolTable", t);
            }
        }
    } catch (const ParseError& e) {
        if (!recover_) throw;
        warn(e.line, std::string(e.what()) + ": the table's own groups are skipped");
        skip_record();
    }
    d_->note_handle(tb.handle);  // fresh handles stay above it
    if (tb.name.empty()) {
        broken(head.line, "TABLE without its name (group 2)", "the table is skipped");
        skip_records_to("ENDTAB");
        if (Tag t; lx_.peek(t) && t.code == 0 && t.value == "ENDTAB") lx_.next();
        return;
    }
    bool blocks = tb.name == "BLOCK_RECORD";
    // The block table is BLOCK_RECORD in a file; a table named BLOCK is none of the drawing's.
    bool known = blocks || (tb.name != "BLOCK" && std::find(std::begin(db::kTableNames), std::end(db::kTableNames),
                                                            tb.name) != std::end(db::kTableNames));
    for (;;) {
        Tag t;
        if (lost_entry) {
            t = Tag{0, *lost_entry, lost_line};
        } else {
            if (!lx_.peek(t)) {
                broken(lx_.line(), "table " + tb.name + " not closed (missing ENDTAB)");
                break;
            }
            if (t.code != 0) {
                broken(t.line, "expected a table entry (group 0)", "skipped");
                skip_record();
                continue;
            }
            if (t.value == "ENDTAB") {
                lx_.next();
                break;
            }
            if (t.value == "ENDSEC" || t.value == "EOF" || t.value == "TABLE") {
                broken(head.line, "table " + tb.name + " not closed (missing ENDTAB)");
                break;
            }
            lx_.next();
        }
        std::unique_ptr<db::TableEntry> e;
        std::string what = "the " + std::string(t.value) + " entry" + line_text(t.line) + " is skipped";
        try {
            e = read_table_entry(lx_, t, blocks ? "BLOCK_RECORD" : tb.name, blocks);
            lost_entry.reset();
        } catch (const ParseError& err) {
            if (!recover_) throw;
            lost_entry.reset();
            warn(err.line, std::string(err.what()) + ": " + what);
            skip_record();
            continue;
        }
        if (skipped(what) || !known) continue;
        if (blocks) {
            // Keyed by name; a second record of a name is reachable by its handle only.
            std::string key = db::upper(e->name);
            if (records_.count(key) != 0) key = "#" + std::to_string(e->handle);
            if (records_.count(key) != 0) continue;
            d_->note_handle(e->handle);
            if (e->handle != 0) record_names_[e->handle] = key;
            records_[key] = {std::move(e->name), e->handle, std::move(e->kept()), std::move(e->xdata()), false};
            record_order_.push_back(key);
            continue;
        }
        tb.entries.push_back(put(std::move(e)));
    }
    if (!known) return;
    if (blocks) {
        tb.name = "BLOCK";
        block_table_.handle = tb.handle;
        block_table_.kept = std::move(tb.kept);
        block_table_.xdata = std::move(tb.xdata);
        have_block_table_ = true;
        return;
    }
    tables_.push_back(std::move(tb));
}

bool same_layout(std::string_view name, std::string_view layout) {
    // R12 names the layout blocks $MODEL_SPACE and $PAPER_SPACE.
    return db::same_name(name, layout) ||
           (name.size() == layout.size() && name[0] == '$' && db::same_name(name.substr(1), layout.substr(1)));
}

void Reader::blocks() {
    for (;;) {
        Tag t;
        if (!peek_in(t, "BLOCKS section")) return;
        skipped("lines skipped");
        if (recover_ && t.code == 0 && (t.value == "EOF" || t.value == "SECTION")) {
            warn(t.line, "BLOCKS section not closed (missing ENDSEC)");
            return;
        }
        lx_.next();
        if (t.code != 0) {
            broken(t.line, "group " + std::to_string(t.code) + " outside a block definition", "skipped");
            skip_record();
            continue;
        }
        if (t.value == "ENDSEC") return;
        if (t.value != "BLOCK") {
            broken(t.line, "expected BLOCK, found " + quote(t.value), "skipped");
            skip_record();
            continue;
        }
        block(t);
    }
}

void Reader::block(const Tag& t) {
    db::Handle owner = 0;
    auto entry = std::make_unique<db::TableEntry>();
    entry->type = "BLOCK";
    db::BlockParts& parts = entry->block.emplace();
    db::Owned<db::Entity> blk;
    try {
        blk = read_entity(lx_, t, {.owner_handle = &owner});
        bool named = false;
        db::Kept common;
        for (auto& g : blk->groups()) {
            if (g.code == 8) {
                if (const auto* s = g.str()) parts.layer = *s;
            } else if (g.code == 2 && !named) {
                if (const auto* s = g.str()) entry->name = *s;
                named = true;
            } else if (g.code == 3) {
                // the name again
            } else if (is_common_code(g.code)) {
                std::string text;
                append_value(text, g.value);
                common.push_back(db::KeptTags{"AcDbEntity", {{g.code, text}}});
            } else {
                entry->groups().push_back(std::move(g));
            }
        }
        parts.block_kept.insert(parts.block_kept.begin(), common.begin(), common.end());
        if (!named) fail(t.line, "BLOCK without its name (group 2)");
    } catch (const ParseError& e) {
        if (!recover_) throw;
        blk.reset();
        warn(e.line, std::string(e.what()) + ": the block definition" + line_text(t.line) + " is skipped");
    }
    if (!blk || skipped("the block definition" + line_text(t.line) + " is skipped")) {
        skip_record();
        skip_records_to("ENDBLK");
        if (Tag end; lx_.peek(end) && end.code == 0 && end.value == "ENDBLK") {
            lx_.next();
            skip_record();
        }
        return;
    }
    if (same_layout(entry->name, "*Model_Space")) entry->name = "*Model_Space";
    if (same_layout(entry->name, "*Paper_Space")) entry->name = "*Paper_Space";
    parts.block_handle = blk->handle;
    parts.block_kept.insert(parts.block_kept.end(), std::make_move_iterator(blk->kept().begin()),
                            std::make_move_iterator(blk->kept().end()));
    d_->note_handle(blk->handle);
    // A block's record is its owner; files without owners pair them by name.
    auto by_owner = record_names_.find(owner);
    auto rec = records_.find(by_owner != record_names_.end() ? by_owner->second : db::upper(entry->name));
    if (rec != records_.end() && !rec->second.used) {
        rec->second.used = true;
        entry->handle = rec->second.handle;
        parts.record_handle = rec->second.handle;
        parts.record_kept = std::move(rec->second.kept);
        parts.record_xdata = std::move(rec->second.xdata);
    }
    bool model = db::same_name(entry->name, "*Model_Space"), paper = db::same_name(entry->name, "*Paper_Space");
    ObjId id = put(std::move(entry));
    block_table_.entries.push_back(id);
    std::vector<ObjId> members;
    entity_list("ENDBLK", model || paper ? 0 : id, paper ? 1 : model ? -1 : 0, model || paper ? entities_ : members);
    auto* e = static_cast<db::TableEntry*>(recs_[id - 1].get());
    members_[id] = std::move(members);
    Tag end;
    if (!lx_.peek(end) || end.code != 0 || end.value != "ENDBLK") return;  // not closed: warned of
    lx_.next();
    db::Owned<db::Entity> endblk;
    try {
        endblk = read_entity(lx_, end);
    } catch (const ParseError& err) {
        if (!recover_) throw;
        warn(err.line, std::string(err.what()) + ": the ENDBLK" + line_text(end.line) + " is skipped");
        skip_record();
        return;
    }
    if (skipped("the ENDBLK" + line_text(end.line) + " is skipped")) return;
    e->block->endblk_handle = endblk->handle;
    d_->note_handle(endblk->handle);
    for (auto& g : endblk->groups())
        if (g.code == 67) e->block->endblk_kept.push_back({"AcDbEntity", {{67, "1"}}});
    for (auto& k : endblk->kept()) e->block->endblk_kept.push_back(std::move(k));
}

void Reader::entity_list(std::string_view stop, ObjId block, int space, std::vector<ObjId>& out) {
    for (;;) {
        lx_.release();  // the entities read own their text
        Tag t;
        if (!lx_.peek(t)) {
            skipped("lines skipped");
            broken(lx_.line(), "missing EOF");
            return;
        }
        skipped_by([] { return std::string("lines skipped"); });
        if (t.code != 0) {
            broken(t.line, "group " + std::to_string(t.code) + " outside an entity", "skipped");
            lx_.next();
            skip_record();
            continue;
        }
        // (the words that end a list begin with these letters: most kinds are told by their first)
        const char first = t.value.empty() ? '\0' : t.value.front();
        const bool may_end = first == 'E' || first == 'S' || first == 'B';
        if (may_end && t.value == stop) return;
        if (may_end && (is_word(t.value, "ENDSEC") || is_word(t.value, "EOF") || is_word(t.value, "SECTION") ||
                        is_word(t.value, "BLOCK") || is_word(t.value, "ENDBLK"))) {
            broken(t.line, std::string(stop == "ENDBLK" ? "block definition not closed (missing ENDBLK)"
                                                        : "ENTITIES section not closed (missing ENDSEC)"));
            return;
        }
        Lexer::Mark at = lx_.mark();
        lx_.next();
        if (is_word(t.value, "VERTEX") || is_word(t.value, "ATTRIB") || is_word(t.value, "SEQEND")) {
            broken(t.line, std::string(t.value) + " outside a POLYLINE or INSERT", "skipped");
            skip_record();
            continue;
        }
        std::string_view kind = t.value;  // the text stays until the next release
        if (!record_kind(kind)) {
            broken(t.line, "bad entity kind " + quote(kind), "skipped");
            skip_record();
            continue;
        }
        std::vector<db::Owned<db::Entity>>& subs = parts_;  // (its room kept from entity to entity)
        subs.clear();
        db::Owned<db::Entity> e;
        try {
            e = complex_entity(t, subs, space);
        } catch (const ParseError& err) {
            if (!recover_) throw;
            std::string outcome = "the " + std::string(kind) + line_text(t.line);
            // A handle that is not one is only given a new one; any other bad value keeps the
            // entity as it was read.
            subs.clear();
            lx_.reset(at);
            try {
                e = complex_entity(lx_.next(), subs, space, true);
                outcome += " gets a new handle";
            } catch (const ParseError&) {
                subs.clear();
                e = kept_as_read(at, space);
                outcome += " is kept as read";
            }
            warn(err.line, std::string(err.what()) + ": " + outcome);
        }
        if (skipped_by([&] { return "the " + std::string(kind) + line_text(t.line) + " is skipped"; })) continue;
        out.push_back(store(std::move(e), subs, block));
    }
}

db::Owned<db::Entity> Reader::complex_entity(const Tag& head, std::vector<db::Owned<db::Entity>>& subs, int space,
                                             bool renew_bad_handles) {
    const EntityRead how{.into = d_.get(), .space = space, .renew_bad_handle = renew_bad_handles, .parts = &subs};
    const bool lightweight = is_word(head.value, "LWPOLYLINE");
    auto e = read_entity(lx_, head, how);
    // (the kinds with parts told apart by their lengths first: most entities have none)
    const std::string_view type = e->type;
    const bool polyline = !lightweight && is_word(type, "POLYLINE");
    if (lightweight) {
        // made the POLYLINE as it was read, its parts in subs
    } else if (polyline || is_word(type, "INSERT")) {
        const std::string_view part = polyline ? "VERTEX" : "ATTRIB";
        Tag t;
        bool follows = polyline || db::record_int(*e, 66) == 1 || (lx_.peek(t) && t.code == 0 && t.value == part);
        if (follows) {
            while (lx_.peek(t) && t.code == 0 && t.value == part)
                subs.push_back(read_entity(lx_, lx_.next(), how));
            if (lx_.peek(t) && t.code == 0 && t.value == "SEQEND") {
                subs.push_back(read_entity(lx_, lx_.next(), how));
            } else {
                broken(head.line, e->type + " without its SEQEND", "one is added");
                auto end = d_->make<db::Entity>();
                end->type = "SEQEND";
                e->each_group([&](const db::Group& g) {
                    if (g.code == 67 || g.code == 8) end->groups().push_back(g);
                    return true;
                });
                subs.push_back(std::move(end));
            }
        }
    }
    return e;
}

// The entity at `at` with every tag as the file has it (a POLYLINE or INSERT with the parts that
// follow it), as a kind the program does not see.
db::Owned<db::Entity> Reader::kept_as_read(const Lexer::Mark& at, int space) {
    lx_.reset(at);
    Tag head = lx_.next();
    auto e = d_->make<db::Entity>();
    e->type = head.value;
    e->foreign = true;
    bool own_handle = false;
    auto take_tags = [&](bool main) {
        for (Tag t; lx_.peek(t) && t.code != 0;) {
            t = lx_.next();
            if (t.code == 5 && main && !own_handle) {
                own_handle = true;
                e->handle = handle_or_zero(t);
                continue;
            }
            if (t.code == 5) {
                // a part's handle, written back with it: no new record may take it
                db::Handle h = handle_or_zero(t);
                d_->note_handle(h);
                others_.insert(h);
            }
            keep_tag(e->kept(), "", t, true);
        }
    };
    take_tags(true);
    if (e->type == "POLYLINE" || e->type == "INSERT") {
        const char* part = e->type == "POLYLINE" ? "VERTEX" : "ATTRIB";
        for (Tag t; lx_.peek(t) && t.code == 0 && (t.value == part || t.value == "SEQEND");) {
            t = lx_.next();
            keep_tag(e->kept(), "", t, true);
            take_tags(false);
            if (t.value == "SEQEND") break;
        }
    }
    if (space == 1) e->groups().emplace_back(67, std::int16_t{1});  // as every entity of paper space
    return e;
}

ObjId Reader::store(db::Owned<db::Entity> e, std::vector<db::Owned<db::Entity>>& subs, ObjId block) {
    e->block = block;
    const bool dimension = is_word(e->type, "DIMENSION"), viewport = block == 0 && is_word(e->type, "VIEWPORT");
    ObjId id = put(std::move(e));
    if (dimension) (block == 0 ? dimensions_ : block_dimensions_).push_back(id);
    if (viewport) viewports_.push_back(id);
    ent(id)->subs.reserve(subs.size());  // at once, and no larger
    for (auto& s : subs) {
        s->block = block;
        s->owner = id;
        ObjId sid = put(std::move(s));
        ent(id)->subs.push_back(sid);
    }
    subs.clear();
    open_ = open_ || lacks_seqend(*ent(id), [&](ObjId s) { return ent(s); });
    return id;
}

namespace {

// From the ids records had while read (1 up, 0 for none) to the drawing's: the same while every
// record is given the id it had (read into an empty drawing), and a list only from the first
// that is not.
class IdMap {
public:
    explicit IdMap(std::size_t records) : size_(records + 1) {}
    ObjId operator[](std::size_t read) const { return list_.empty() ? read : list_[read]; }
    std::size_t size() const { return size_; }
    bool same() const { return list_.empty(); }
    void set(std::size_t read, ObjId id) {
        if (list_.empty() && id == read) return;
        listed();
        list_[read] = id;
    }
    // A record added that was not read: its index.
    std::size_t push(ObjId id) {
        if (list_.empty() && id == size_) return size_++;
        listed();
        list_.push_back(id);
        return size_++;
    }

private:
    void listed() {
        if (!list_.empty()) return;
        list_.resize(size_);
        for (std::size_t i = 0; i < size_; ++i) list_[i] = i;
    }
    std::size_t size_;
    std::vector<ObjId> list_;
};

}  // namespace

void Reader::finish() {
    // Handles used twice are renamed, the later use getting a fresh one.
    auto unique = [&](db::Handle& h) {
        if (h != 0 && (others_.count(h) != 0 || d_->by_handle(h) != 0)) h = 0;
        if (h == 0) h = d_->new_handle();
        others_.insert(h);
    };

    d_->reserve(recs_.size(), entities_.size());
    IdMap ids(recs_.size());
    // Into an empty drawing every record keeps the id it had while read: an entity of the spaces
    // is placed as it is added, while it is at hand (they were read in order).
    const bool fresh = d_->next_id() == 1 && std::is_sorted(entities_.begin(), entities_.end());
    std::size_t placed = 0;
    for (std::size_t i = 0; i < recs_.size(); ++i) {
        auto& r = recs_[i];
        // A duplicate is renamed, and told: what named the handle meant the earlier record.
        db::Handle renamed = 0;
        std::string earlier;
        if (r->handle != 0 && (d_->by_handle(r->handle) != 0 || others_.count(r->handle) != 0)) {
            const db::Record* first = d_->record(d_->by_handle(r->handle));
            earlier = first != nullptr && !first->type.empty() ? first->type.str() : "another record";
            renamed = r->handle;
            r->handle = 0;
        }
        auto* te = r->kind == db::RecordKind::TableEntry ? static_cast<db::TableEntry*>(r.get()) : nullptr;
        ids.set(i + 1, d_->add(std::move(r)));
        if (renamed != 0) {
            const db::Record* added = d_->record(ids[i + 1]);
            warn(0, (added->type.empty() ? std::string("a record") : added->type) + " " + db::handle_text(renamed) +
                        ": the handle is the " + earlier + "'s before it; given " + db::handle_text(added->handle));
        }
        if (te != nullptr && te->block) {
            te->block->record_handle = te->handle;
            if (te->block->block_handle != 0) unique(te->block->block_handle);
            if (te->block->endblk_handle != 0) unique(te->block->endblk_handle);
        }
        if (fresh && placed < entities_.size() && entities_[placed] == i + 1) d_->place(entities_[placed++]);
    }
    std::vector<db::Owned<db::Record>>().swap(recs_);  // all moved into the drawing: its list goes too
    auto remap = [&](auto& v) {
        for (auto& x : v) x = ids[x];
    };
    // A drawing read into an empty one gives every record the id it had while read: the ids the
    // records name stay as they are.
    const bool same_ids = ids.same();
    for (std::size_t i = 1; i < ids.size() && !same_ids; ++i)
        if (db::Entity* e = d_->edit_entity(ids[i])) {
            e->owner = ids[e->owner];
            e->block = ids[e->block];
            remap(e->subs);
        }
    for (std::size_t k = placed; k < entities_.size(); ++k) d_->place(ids[entities_[k]]);

    // Block records without a definition still name a block.
    for (const auto& key : record_order_) {
        auto& info = records_[key];
        if (info.used) continue;
        auto entry = std::make_unique<db::TableEntry>();
        entry->type = "BLOCK";
        entry->name = info.name;
        entry->handle = d_->by_handle(info.handle) != 0 || others_.count(info.handle) != 0 ? 0 : info.handle;
        entry->groups() = {{70, std::int16_t{0}}, {10, db::Point3{0, 0, 0}}};
        entry->block.emplace();
        entry->block->record_kept = std::move(info.kept);
        entry->block->record_xdata = std::move(info.xdata);
        ObjId id = d_->add(std::move(entry));
        d_->edit_entry(id)->block->record_handle = d_->record(id)->handle;
        // Named like the entries read: by an index into ids.
        block_table_.entries.push_back(ids.push(id));
    }

    if (have_block_table_ || !block_table_.entries.empty()) {
        block_table_.name = "BLOCK";
        tables_.push_back(std::move(block_table_));
    }
    auto rank = [](const std::string& n) {
        return std::find(std::begin(db::kTableNames), std::end(db::kTableNames), n) - std::begin(db::kTableNames);
    };
    std::stable_sort(tables_.begin(), tables_.end(),
                     [&](const TableRead& a, const TableRead& b) { return rank(a.name) < rank(b.name); });
    for (auto& t : tables_) {
        // A second table of the same name: its entries join the first.
        if (d_->table(t.name) == nullptr) {
            unique(t.handle);
            db::Table& into = d_->ensure_table(t.name, t.handle);
            into.kept = std::move(t.kept);
            into.xdata = std::move(t.xdata);
        }
        for (ObjId id : t.entries) {
            d_->place(ids[id]);
            if (auto m = members_.find(id); m != members_.end())
                for (ObjId member : m->second) d_->place(ids[member]);
        }
    }
    for (auto name : db::kTableNames) d_->ensure_table(name);

    // The definition points and angles an R12 dimension holds for kinds other than its own go.
    auto own_groups_only = [&](ObjId id) {
        const db::Entity* e = d_->entity(id);
        if (e == nullptr || e->foreign || !is_kind(*e, "DIMENSION")) return;
        // (read without decoding for good: most dimensions keep every group)
        thread_local db::GroupList scratch;
        const db::GroupList& g = e->groups_view(scratch);
        if (std::none_of(g.begin(), g.end(), [&](const db::Group& x) { return dimension_group_of_no_kind(*e, g, x); }))
            return;
        db::Entity* w = d_->edit_entity(id);
        db::GroupList& list = w->groups();
        db::GroupList keep;
        for (const auto& x : list)
            if (!dimension_group_of_no_kind(*w, list, x)) keep.push_back(x);
        list = std::move(keep);
        d_->pack(*w);
    };

    // A dimension draws its own block: one naming a block the file lacks shows nothing, and the
    // anonymous block it may have drawn, which nothing names then, is not saved again.
    bool missing = false;
    auto check_dimension = [&](ObjId id) {
        const db::Entity* e = d_->entity(id);
        if (e == nullptr || e->erased || e->foreign || !is_kind(*e, "DIMENSION")) return;
        std::string name(e->find_text(2).value_or(""));
        if (!name.empty() && d_->find_entry("BLOCK", name) != nullptr) return;
        missing = true;
        warn(0, "DIMENSION " + db::handle_text(e->handle) +
                    (name.empty() ? std::string(" names no block")
                                  : " names block " + quote(name) + ", which the drawing does not have") +
                    ": it is drawn without one");
    };
    // The entities of these kinds as read (in the order of the drawing's lists): the view a
    // viewport shows is held twice, and a file may carry one form only (R12, or another program's
    // R2000), of which the program reads the other.
    for (ObjId id : viewports_)
        if (const db::Entity* e = d_->entity(ids[id]); e != nullptr && !e->foreign) db::normalize_viewport(*d_, ids[id]);
    db::complete_active_vports(*d_);
    for (ObjId id : dimensions_) own_groups_only(ids[id]);
    for (ObjId id : block_dimensions_) own_groups_only(ids[id]);
    for (ObjId id : dimensions_) check_dimension(ids[id]);
    for (ObjId id : block_dimensions_) check_dimension(ids[id]);
    if (missing)
        for (ObjId id : db::db_unreferenced_anonymous_blocks(*d_))
            if (const auto* te = d_->table_entry(id); te != nullptr && db::same_name(te->name.substr(0, 2), "*D"))
                warn(0, "block " + quote(te->name) + " is named by no dimension: it is not saved");

    // The entities edited above may name other entries than they did as read.
    for (const auto* list : {&viewports_, &dimensions_, &block_dimensions_})
        for (ObjId id : *list)
            if (const db::Entity* e = d_->entity(ids[id])) named_.note(*e);
    // A save looks again only at what changes from now on (see prepare_for_write).
    if (!open_ && named_.all_entered(*d_)) {
        d_->prepared_at = d_->change_cursor();
        d_->prepared_next_id = d_->next_id();
    }

    // Anonymous block names stay stable: new ones continue after the highest *U<n> read.
    for (ObjId id : d_->table("BLOCK")->entries()) {
        const auto* te = d_->table_entry(id);
        if (te == nullptr || te->name.size() < 3 || !db::same_name(te->name.substr(0, 2), "*U")) continue;
        int n = 0;
        if (std::sscanf(te->name.c_str() + 2, "%d", &n) == 1 && n >= d_->next_anonymous())
            d_->set_next_anonymous(n + 1);
    }
}

}  // namespace

namespace {

// The text's version decides how its text is read: files from R2007 on are UTF-8.
DxfReadResult read_with(Lexer& lx, const DxfReadOptions& options, std::size_t text_size) {
    DxfReadResult out;
    bool utf8 = utf8_version(find_acadver(lx.head()));
    // A UTF-8 file's text goes into the code page it names, where the drawing's text is kept.
    const fs::CodePage& page = fs::CodePage::named(find_header_text(lx.head(), "$DWGCODEPAGE"));
    if (utf8) lx.decode_utf8(page);
    try {
        out.drawing = Reader(lx, options.recover, out.warnings, text_size).run();
        if (utf8 && out.drawing->header_var("$DWGCODEPAGE") != nullptr) {
            db::Journal::Quiet quiet(out.drawing->journal());
            out.drawing->edit_header_var("$DWGCODEPAGE").groups = {{3, page.name()}};
        }
    } catch (const ParseError& e) {
        out.drawing.reset();
        out.error = {e.line, e.what()};
    } catch (const db::HandlesExhausted& e) {
        // The file takes the last handle, and something read needs one of its own.
        out.drawing.reset();
        out.error = {0, e.what()};
    }
    return out;
}

}  // namespace

DxfReadResult dxf_read_buffer(std::string_view data, const DxfReadOptions& options) {
    Lexer lx(data, options.recover);
    return read_with(lx, options, data.size());
}

DxfReadResult dxf_read(const std::string& path, const DxfReadOptions& options) {
    std::string name = dxf_file_name(path);
    DxfReadResult out;
    fs::Fd fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0) {
        out.error = {0, "cannot open " + name + ": " + std::strerror(errno)};
    } else if (::fstat(fd.get(), &st) != 0) {
        out.error = {0, "cannot read " + name + ": " + std::strerror(errno)};
    } else if (S_ISDIR(st.st_mode)) {
        out.error = {0, name + " is a folder, not a drawing"};
    } else if (!S_ISREG(st.st_mode)) {
        out.error = {0, name + " is not a regular file"};
    } else {
        // Read in pieces as the reading goes: the text is never whole in memory.
        try {
            Lexer lx(fd.get(), options.recover);
            return read_with(lx, options, static_cast<std::size_t>(st.st_size));
        } catch (const ReadFault& e) {
            out.error = {0, "cannot read " + name + ": " + e.what()};
        }
    }
    return out;
}

}  // namespace planx::dxf
