/*
 * Loads dialog definition files, turns a named definition into a tree of live tiles, and runs it
 * on lines of input until something marks it done. The order is ads_load_dialog, ads_new_dialog,
 * ads_start_dialog, each handing on the id or handle the next one needs. While a dialog runs, each
 * line goes to dcl_apply_line, and callbacks, a cancel or ads_done_dialog set its done flag and
 * status. Files, open dialogs and the stack of running ones live in one Engine kept by the
 * session.
 */
#include "host/dcl/dcl_engine.h"

#include "host/dcl/dcl_hooks.h"
#include "host/dcl/dcl_kinds.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/link_session.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace planx::host::dcl {

// The fallback serves only when the attribute is absent; one present with empty text gives the
// empty text.
std::string Tile::attr(const std::string& name, const std::string& fallback) const {
    auto it = attrs.find(name);
    return it == attrs.end() ? fallback : it->second.text;
}

// The token must be a bare name: a value of another token kind that reads "true" does not count.
bool Tile::flag(const std::string& name) const {
    auto it = attrs.find(name);
    return it != attrs.end() && it->second.kind == Tok::Name && it->second.text == "true";
}

Tile* Dialog::tile(const std::string& key) {
    auto it = keys.find(key);
    return it == keys.end() ? nullptr : tiles[it->second].get();
}

const Tile* Dialog::tile(const std::string& key) const {
    auto it = keys.find(key);
    return it == keys.end() ? nullptr : tiles[it->second].get();
}

namespace {

constexpr int kErrDialogActive = 85;
constexpr int kDefaultEditLimit = 132;

// Owns the dialogs; `running` holds plain pointers into `dialogs`, innermost last, so a dialog
// must leave `running` before its entry is erased.
struct Engine {
    std::map<int, LoadedFile> files;
    int next_file = 1;
    // Keyed by serial number, which is also what a handle holds. Serials only count up, so the
    // handle of a closed dialog finds nothing instead of another dialog.
    std::map<uintptr_t, std::unique_ptr<Dialog>> dialogs;
    uintptr_t next_serial = 1;
    std::vector<Dialog*> running;
    // Raised only while a dialog runs and lowered when the outermost one ends, so that every
    // nested loop sees it on the way out.
    bool terminating = false;
    std::unique_ptr<Dialog> last_closed;
    std::string last_load_error;
    // Parsed once per path and held for the session; a later change to the file on disk is not
    // seen.
    std::map<std::string, std::unique_ptr<ParsedFile>> bases;
    // Lines taken while no dialog ran, and the dialog that ended last with that count and the
    // command it ran in: the same dialog shown again in that command after such lines is said to
    // be, so that a script reading the transcript keeps in step.
    long outside_lines = 0;
    std::string closed_name;
    long closed_outside = 0;
    int closed_command = -1;
};

Engine& eng() { return session().part<Engine>(); }

bool read_text(const std::string& path, std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A relative name is first tried beside the file that refers to it, then as given: "b.dcl" named
// in "x/a.dcl" looks for "x/b.dcl" before "b.dcl".
std::optional<SourceText> read_source(const std::string& ref, const std::string& from) {
    std::string text;
    namespace fs = std::filesystem;
    if (!from.empty() && fs::path(ref).is_relative()) {
        std::string near = (fs::path(from).parent_path() / ref).string();
        std::string p = dcl_resolve_path(near);
        if (read_text(p, text)) return SourceText{p, std::move(text)};
    }
    std::string p = dcl_resolve_path(ref);
    if (read_text(p, text)) return SourceText{p, std::move(text)};
    return std::nullopt;
}

// Throws DclError when the file cannot be read, so it must be called where that is caught. A
// failure leaves no entry, and the next call tries again.
const ParsedFile* base_definitions() {
    auto& e = eng();
    const std::string& path = dcl_base_file();
    auto it = e.bases.find(path);
    if (it != e.bases.end()) return it->second.get();
    std::string text;
    if (!read_text(path, text)) throw DclError{path, 0, "cannot read the host's base dialog definitions"};
    auto parsed = std::make_unique<ParsedFile>(dcl_parse(text, path));
    return e.bases.emplace(path, std::move(parsed)).first->second.get();
}

// Every newline separates two items, so "a\nb\n" gives "a", "b" and an empty third one; an empty
// string gives no items at all.
std::vector<std::string> split_list(const std::string& s) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    size_t b = 0;
    for (;;) {
        size_t n = s.find('\n', b);
        out.push_back(s.substr(b, n == std::string::npos ? std::string::npos : n - b));
        if (n == std::string::npos) break;
        b = n + 1;
    }
    return out;
}

// Adds a tile before its children, so a tile's index is its place in d.tiles and a parent's index
// is lower than its children's. The root has parent -1, which ends the upward walks.
int add_tiles(Dialog& d, const Node& n, int parent) {
    auto t = std::make_unique<Tile>();
    int idx = static_cast<int>(d.tiles.size());
    t->index = idx;
    t->parent = parent;
    t->kind = n.kind;
    t->attrs = n.attrs;
    t->key = n.text("key");
    t->enabled = !(n.attr("is_enabled") && n.text("is_enabled") == "false");
    const std::string& k = t->kind;
    if (k == "toggle" || k == "radio_button") {
        t->value = n.text("value") == "1" ? "1" : "0";
    } else if (k == "slider") {
        t->value = n.text("value", n.text("min_value", "0"));
    } else if (k == "list_box" || k == "popup_list") {
        t->list = split_list(n.text("list"));
        t->value = n.text("value");
    } else if (k == "edit_box") {
        t->value = n.text("value");
        // Without an edit_limit the default applies. A limit of 3 cuts "abcde" to "abc", and a
        // negative one cuts nothing.
        long limit = kDefaultEditLimit;
        if (const Value* v = n.attr("edit_limit")) limit = std::strtol(v->text.c_str(), nullptr, 10);
        if (limit >= 0 && t->value.size() > static_cast<size_t>(limit)) t->value.resize(static_cast<size_t>(limit));
    } else if (n.attr("value")) {
        t->value = n.text("value");
    } else {
        t->value = n.text("label");
    }
    // emplace keeps the entry already there: of tiles sharing a key, the first in tree order is
    // the one found by it.
    if (!t->key.empty()) d.keys.emplace(t->key, idx);
    d.tiles.push_back(std::move(t));
    for (const Node& c : n.children) {
        int ci = add_tiles(d, c, idx);
        // The parent is looked up again by index: `t` was moved from, and the recursion may have
        // reallocated the vector.
        d.tiles[idx]->children.push_back(ci);
    }
    return idx;
}

// A radio cluster's value attribute chooses its button; otherwise the first button marked "1" is kept.
void settle_radios(Dialog& d) {
    for (auto& t : d.tiles) {
        const KindInfo* k = dcl_kind(t->kind);
        if (!k || k->cls != KindClass::RadioCluster) continue;
        std::string want = t->attr("value");
        Tile* chosen = nullptr;
        for (auto& b : d.tiles) {
            if (b->kind != "radio_button" || dcl_radio_cluster(d, *b) != t->index) continue;
            // With a wanted key the marks are ignored: value "b" over buttons a (marked "1") and b
            // leaves a at "0" and b at "1".
            if (!want.empty() ? b->key == want : (!chosen && b->value == "1")) chosen = b.get();
        }
        if (chosen) dcl_select_radio(d, *chosen);
        else if (!want.empty()) dcl_select_radio(d, *t);  // clears: no button has that key
    }
}

// Moves the dialog to last_closed, which frees the one kept there before. Its tiles stay readable,
// but their actions and client data are dropped.
void close_dialog(uintptr_t serial) {
    auto& e = eng();
    auto it = e.dialogs.find(serial);
    if (it == e.dialogs.end()) return;
    e.last_closed = std::move(it->second);
    e.dialogs.erase(it);
    for (auto& t : e.last_closed->tiles) {
        t->action = nullptr;
        t->client_data = nullptr;
    }
}

}  // namespace

// Returns RTERROR so that a caller can log the reason and fail in one statement.
int dcl_fail(const char* call, const std::string& why) {
    dcl_log(std::string("** ") + call + ": " + why);
    return RTERROR;
}

Dialog* dcl_dialog(ads_hdlg h) {
    auto it = eng().dialogs.find(reinterpret_cast<uintptr_t>(h));
    return it == eng().dialogs.end() ? nullptr : it->second.get();
}

Dialog* dcl_running_dialog() { return eng().running.empty() ? nullptr : eng().running.back(); }
// The given pointer is only compared, not followed, so one left from a closed dialog can be passed
// and gives null.
Tile* dcl_live_tile(ads_htile tile) {
    for (auto& [serial, d] : eng().dialogs)
        for (auto& t : d->tiles)
            if (t.get() == tile) return t.get();
    return nullptr;
}

int dcl_running_count() { return static_cast<int>(eng().running.size()); }
void dcl_note_input() {
    Engine& e = eng();
    if (e.running.empty()) ++e.outside_lines;
}
const Dialog* dcl_last_closed() { return eng().last_closed.get(); }
std::string dcl_last_load_error() { return eng().last_load_error; }

// `dlg` is filled as soon as the handle is found, even when the key then fails. The null test must
// precede the lookup, which builds a std::string from the key.
Tile* dcl_find_tile(const char* call, ads_hdlg h, const char* key, Dialog** dlg) {
    Dialog* d = dcl_dialog(h);
    if (!d) {
        dcl_fail(call, "no such dialog");
        return nullptr;
    }
    if (dlg) *dlg = d;
    if (!key) {
        dcl_fail(call, "no key given");
        return nullptr;
    }
    Tile* t = d->tile(key);
    if (!t) dcl_fail(call, "the dialog \"" + d->name + "\" has no tile \"" + key + "\"");
    return t;
}

// Starts at the parent, so the nearest enclosing cluster wins and a cluster never counts as its
// own; -1 means there is none.
int dcl_radio_cluster(const Dialog& d, const Tile& t) {
    for (int p = t.parent; p >= 0; p = d.tiles[p]->parent) {
        const KindInfo* k = dcl_kind(d.tiles[p]->kind);
        if (k && k->cls == KindClass::RadioCluster) return p;
    }
    return -1;
}

// One disabled ancestor is enough to disable the tile.
bool dcl_tile_enabled(const Dialog& d, const Tile& t) {
    for (const Tile* p = &t;; p = d.tiles[p->parent].get()) {
        if (!p->enabled) return false;
        if (p->parent < 0) return true;
    }
}

// Chooses a radio button (or, given the cluster itself, clears the choice).
void dcl_select_radio(Dialog& d, Tile& button) {
    // A button outside any cluster gives -1 and is set alone. When the cluster itself is passed,
    // no button equals it, so all of its buttons become "0".
    int cluster = button.kind == "radio_button" ? dcl_radio_cluster(d, button) : button.index;
    for (auto& b : d.tiles)
        if (b->kind == "radio_button" && (cluster < 0 ? b.get() == &button : dcl_radio_cluster(d, *b) == cluster))
            b->value = b.get() == &button ? "1" : "0";
}

// A cluster's value is worked out from its buttons: the key of the one at "1", or empty when none
// is. A popup list with items but no value reports its first item, "0"; a list box in that state
// stays empty.
std::string dcl_tile_value(const Dialog& d, const Tile& t) {
    const KindInfo* k = dcl_kind(t.kind);
    if (k && k->cls == KindClass::RadioCluster) {
        for (const auto& b : d.tiles)
            if (b->kind == "radio_button" && b->value == "1" && dcl_radio_cluster(d, *b) == t.index) return b->key;
        return "";
    }
    if (t.kind == "popup_list" && t.value.empty() && !t.list.empty()) return "0";
    return t.value;
}

bool dcl_refuse_while_active() {
    if (eng().running.empty()) return false;
    set_errno(kErrDialogActive);
    return true;
}

namespace {

// The value is copied into a writable buffer that lasts only for the call, so a callback that
// needs the text later must copy it.
void run_callback(Dialog& d, Tile& t, CLIENTFUNC f, int reason) {
    std::string v = dcl_tile_value(d, t);
    std::vector<char> buf(v.begin(), v.end());
    buf.push_back('\0');
    ads_callback_packet p{};
    p.dialog = d.handle();
    p.tile = &t;
    p.value = buf.data();
    p.client_data = t.client_data;
    p.reason = reason;
    p.x = 0;
    p.y = 0;
    f(&p);
}

}  // namespace

// The first answer that applies wins: the tile's own action, its cluster's action, the cancel
// role, the default callback, then plain OK. Once a callback has run nothing closes the dialog
// here; the callback must do so through ads_done_dialog.
void dcl_user_fire(Dialog& d, Tile& t, int reason) {
    if (t.action) return run_callback(d, t, t.action, reason);
    if (t.kind == "radio_button") {
        int c = dcl_radio_cluster(d, t);
        // The callback gets the cluster as its tile, so the value it sees is the key of the chosen
        // button.
        if (c >= 0 && d.tiles[c]->action) return run_callback(d, *d.tiles[c], d.tiles[c]->action, reason);
    }
    // A pressed OK closes as OK even where it also answers the cancel key (ok_only).
    if (t.flag("is_cancel") && t.key != "accept") {
        d.done = true;
        d.status = DLGCANCEL;
        return;
    }
    if (d.default_cb) return run_callback(d, t, d.default_cb, reason);
    if (t.key == "accept") {
        d.done = true;
        d.status = DLGOK;
    }
}

// Only the first is_cancel tile is considered. If it is enabled and has an action, that action
// decides whether the dialog closes; otherwise the dialog closes with DLGCANCEL.
void dcl_user_cancel(Dialog& d) {
    for (auto& t : d.tiles) {
        if (t->flag("is_cancel")) {
            if (t->action && dcl_tile_enabled(d, *t)) return run_callback(d, *t, t->action, CBR_SELECT);
            break;
        }
    }
    d.done = true;
    d.status = DLGCANCEL;
}

}  // namespace planx::host::dcl

using namespace planx::host::dcl;

extern "C" {

int ads_load_dialog(const char* dclfile, int* dcl_id) {
    auto& e = eng();
    if (!dclfile || !dcl_id) return dcl_fail("ads_load_dialog", "no file name given");
    try {
        std::string name = dclfile;
        // The program's names may use either separator; only the last component can carry the extension.
        auto slash = name.find_last_of("/\\");
        auto dot = name.rfind('.');
        // A dot before the last separator belongs to a folder: "my.dir/box" becomes
        // "my.dir/box.dcl", while "box.dcl" stays as it is.
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) name += ".dcl";
        // base_definitions is called inside the try, so its failure is reported like an error in
        // the file itself. The id is taken only after the load succeeds.
        LoadedFile f = dcl_load(name, read_source, base_definitions());
        int id = e.next_file++;
        e.files.emplace(id, std::move(f));
        *dcl_id = id;
        e.last_load_error.clear();
        dcl_trace("dialog file \"" + std::string(dclfile) + "\" loaded");
        return RTNORM;
    } catch (const DclError& err) {
        e.last_load_error = err.message();
        *dcl_id = -1;
        return dcl_fail("ads_load_dialog", "cannot load " + err.message());
    }
}

// Drops the definitions only; dialogs already made from the file stay open under their handles.
int ads_unload_dialog(int dcl_id) {
    if (eng().files.erase(dcl_id) == 0) return dcl_fail("ads_unload_dialog", "no dialog file " + std::to_string(dcl_id));
    return RTNORM;
}

int ads_new_dialog(const char* dlgname, int dcl_id, CLIENTFUNC def_callback, ads_hdlg* hdlg) {
    auto& e = eng();
    // Set first, so that every failure below leaves the caller with BAD_DIALOG.
    if (hdlg) *hdlg = BAD_DIALOG;
    if (!dlgname || !hdlg) return dcl_fail("ads_new_dialog", "no dialog name given");
    auto f = e.files.find(dcl_id);
    if (f == e.files.end()) return dcl_fail("ads_new_dialog", "no dialog file " + std::to_string(dcl_id));
    auto dn = f->second.dialogs.find(dlgname);
    if (dn == f->second.dialogs.end())
        return dcl_fail("ads_new_dialog", "no dialog \"" + std::string(dlgname) + "\" in \"" + f->second.path + "\"");
    auto d = std::make_unique<Dialog>();
    d->serial = e.next_serial++;
    d->file_id = dcl_id;
    d->name = dlgname;
    d->default_cb = def_callback;
    add_tiles(*d, dn->second, -1);
    // Needs the whole tree, since a cluster's buttons are added after the cluster.
    settle_radios(*d);
    d->focus = d->root().attr("initial_focus");
    *hdlg = d->handle();
    e.dialogs.emplace(d->serial, std::move(d));
    return RTNORM;
}

// Returns only when the dialog has ended. A callback run from the loop may start another dialog,
// which nests here and ends first.
int ads_start_dialog(ads_hdlg hdlg, int* status) {
    auto& e = eng();
    Dialog* d = dcl_dialog(hdlg);
    if (!d) return dcl_fail("ads_start_dialog", "no such dialog");
    // `started` is not cleared again, so a handle can be run once only.
    if (d->started) return dcl_fail("ads_start_dialog", "the dialog \"" + d->name + "\" is already running");
    d->started = true;
    uintptr_t serial = d->serial;
    e.running.push_back(d);
    if (e.running.size() == 1) dcl_notify_active(true);
    dcl_trace("[" + d->name + "] opened");
    if (d->name == e.closed_name && e.closed_command == planx::host::command_entries() && e.outside_lines > e.closed_outside)
        dcl_say("** dialog \"" + d->name + "\" is open again");
    while (!d->done && !e.terminating) {
        auto line = dcl_next_line();
        if (!line) {
            dcl_trace("[" + d->name + "] input ended: cancelled");
            d->done = true;
            d->status = DLGCANCEL;
            break;
        }
        dcl_apply_line(*d, *line);
    }
    // Termination overrides whatever status the dialog had, so each nested dialog reports
    // DLGALLDONE as the loops unwind.
    int st = e.terminating ? DLGALLDONE : d->status;
    dcl_trace("[" + d->name + "] closed with status " + std::to_string(st));
    e.closed_name = d->name;
    e.closed_outside = e.outside_lines;
    e.closed_command = planx::host::command_entries();
    e.running.pop_back();
    close_dialog(serial);
    if (e.running.empty()) {
        e.terminating = false;
        dcl_notify_active(false);
    }
    if (status) *status = st;
    return RTNORM;
}

// Only marks the dialog: the loop ends after the current line has been dealt with. A dialog marked
// before it is started closes without reading a line.
int ads_done_dialog(ads_hdlg hdlg, int status) {
    Dialog* d = dcl_dialog(hdlg);
    if (!d) return dcl_fail("ads_done_dialog", "no such dialog");
    d->done = true;
    d->status = status;
    return RTNORM;
}

int ads_term_dialog(void) {
    auto& e = eng();
    for (auto it = e.dialogs.begin(); it != e.dialogs.end();) {
        // Dialogs not yet started have no loop to end them, so they go at once; started ones must
        // stay, because their loops still use them.
        if (!it->second->started) it = e.dialogs.erase(it);
        else ++it;
    }
    // Raised with nothing running, the flag would close the next dialog as soon as it opened.
    if (!e.running.empty()) e.terminating = true;
    return RTNORM;
}

}  // extern "C"
