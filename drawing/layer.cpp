/*
 * Changes layers by sending lists of words and numbers to the host's LAYER command, and derives
 * plain names from the host's drawing and menu variables. A request object collects the words and
 * sends them in one go. LAYER keeps prompting until it receives an empty word, so a sequence may
 * be spread over several requests but has to end with one. control_layer_unlocked wraps
 * control_layer_state, so that an unlock is undone at the end of a scope.
 */
#include "drawing/layer.h"

#include "core/hostcmd.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/tables.h"
#include "core/varstack.h"
#include "drawing/style_kind.h"
#include "drawing/tbl.h"

#include <memory>
#include <vector>

namespace {

constexpr const char* layer_cmd = "'_.LAYER";

void alert_layer(const char* what, const char* layer) {
    std::string text = "Could not ";
    text += what;
    text += " layer \"";
    text += layer;
    text += "\".";
    show_alert(text.c_str());
}

// Words and numbers of one request, built in order and sent as one list.
class request {
public:
    // A null pointer is sent as an empty word, which the host takes as Enter; at the LAYER prompt
    // that ends the command.
    request& text(const char* s) {
        resbuf rb{};
        rb.restype = RTSTR;
        // Each string has its own heap object because rstring points into its characters: if the
        // strings sat directly in the vector, its growth would move short ones and leave the
        // pointers dangling.
        texts_.push_back(std::make_unique<std::string>(s ? s : ""));
        rb.resval.rstring = texts_.back()->data();
        items_.push_back(rb);
        return *this;
    }
    request& number(int v) {
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = static_cast<short>(v);
        items_.push_back(rb);
        return *this;
    }
    bool empty() const { return items_.empty(); }
    int send() {
        // The links are set only now, since items_ may have moved its elements with each
        // push_back. The list belongs to this object and is valid only while it lives.
        for (std::size_t i = 0; i < items_.size(); ++i)
            items_[i].rbnext = i + 1 < items_.size() ? &items_[i + 1] : nullptr;
        return host_cmd(items_.empty() ? nullptr : items_.data());
    }

private:
    std::vector<resbuf> items_;
    std::vector<std::unique_ptr<std::string>> texts_;
};

// The linetype a layer gets: CONTINUOUS for none, and for one that cannot be used (with a notice).
// One that the host's linetype file defines is loaded, since LAYER refuses a linetype the drawing
// lacks; while the caller's LAYER command waits, which a load would interrupt, it is only checked.
std::string checked_ltype(const char* linetype, bool load) {
    std::string lt = linetype ? linetype : "";
    // Null and empty both mean CONTINUOUS here; layer_set therefore tests for null itself, where
    // null means no change.
    if (lt.empty()) return "CONTINUOUS";
    std::string checked = lt;
    if (!ltype_ensure_loaded(checked, load ? 0 : 1)) {
        show_msg(("Could not load linetype \"" + lt + "\", ... using \"CONTINUOUS\".").c_str());
        return "CONTINUOUS";
    }
    return checked;
}

int checked_colour(int colour) {
    // The layer needs a real colour number, so values such as 0 and 256 also become 7.
    if (colour >= 1 && colour <= 255) return colour;
    show_msg(("Invalid color number " + std::to_string(colour) + ", reset to 7-WHITE.").c_str());
    return 7;
}

// Gives 0 so that a caller can report and leave in one statement.
int failed() {
    report_u_error(msg_code::command_failed, layer_cmd, 0);
    return 0;
}

}  // namespace

control_layer_unlocked::control_layer_unlocked() {
    tbl_layer rec;
    tbl_init_layer(rec);
    // The state has to be read before the unlock below, which would hide it. For a missing layer
    // the flag keeps its initial true, so the layer made here ends up locked.
    if (tbl_read_layer(style_control_layer, rec, 0, nullptr)) was_locked_ = rec.locked != 0;
    ok_ = control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
}

control_layer_unlocked::~control_layer_unlocked() {
    // Nested objects work out because the inner one finds the layer unlocked and leaves it so;
    // only the outer one, which found it locked, locks it again.
    if (was_locked_) control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
}

int control_layer_state(const char* layer, int mode) {
    const bool quiet = mode == CTRL_LAYER_QUIET_LOCK;
    tbl_layer rec;
    tbl_init_layer(rec);
    if (!tbl_read_layer(layer, rec, 0, nullptr)) {
        if (quiet) return 1;
        // A new layer gets its lock state and the freeze in one command; the last empty word
        // closes it.
        int rc = request()
                     .text(layer_cmd)
                     .text("_New")
                     .text(layer)
                     .text(mode == CTRL_LAYER_LOCK ? "_Lock" : "_Unlock")
                     .text(layer)
                     .text("_Freeze")
                     .text(layer)
                     .text("")
                     .send();
        if (rc != RTNORM) {
            alert_layer("create", layer);
            return 0;
        }
        return 1;
    }
    // Both lock modes come through here. A command is sent only when the recorded state differs
    // from the wanted one.
    if (mode != CTRL_LAYER_UNLOCK && !rec.locked) {
        if (request().text(layer_cmd).text("_Lock").text(layer).text("").send() != RTNORM) {
            if (!quiet) alert_layer("lock", layer);
            return 0;
        }
    }
    if (mode == CTRL_LAYER_UNLOCK && rec.locked) {
        if (request().text(layer_cmd).text("_Unlock").text(layer).text("").send() != RTNORM) {
            alert_layer("unlock", layer);
            return 0;
        }
    }
    std::string clayer;
    getvar_str("CLAYER", clayer);
    // The host refuses to freeze the current layer, so that case counts as done, with only the
    // lock state changed.
    if (rec.frozen || clayer == layer) return 1;
    if (request().text(layer_cmd).text("_Freeze").text(layer).text("").send() != RTNORM) {
        if (!quiet) alert_layer("freeze", layer);
        return 0;
    }
    return 1;
}

int layer_create(const char* layer, int colour, const char* linetype, int frozen, int off, int locked) {
    if (tbl_exists("LAYER", layer)) return 1;
    // The linetype is settled before LAYER opens, because loading it runs a command of its own.
    std::string lt = checked_ltype(linetype, true);
    int c = checked_colour(colour);
    // No empty word ends this request: LAYER stays open for the optional words below, and the
    // single empty word after them closes it.
    int rc = request()
                 .text(layer_cmd)
                 .text("_New")
                 .text(layer)
                 .text("_Color")
                 .number(c)
                 .text(layer)
                 .text("_Ltype")
                 .text(lt.c_str())
                 .text(layer)
                 .send();
    if (rc != RTNORM) return failed();
    if (frozen) request().text("_Freeze").text(layer).send();
    if (off) request().text("_Off").text(layer).send();
    if (locked) request().text("_Lock").text(layer).send();
    request().text("").send();
    return 1;
}

int layer_set(int in_command, const char* layer, int colour, const char* linetype, int frozen, int off, int locked) {
    // The linetype is made ready before the command opens.
    const std::string lt = linetype ? checked_ltype(linetype, !in_command) : std::string();
    // From here on the command is open, either by this request or by the caller; the options are
    // answers to its prompt.
    if (!in_command && request().text(layer_cmd).send() != RTNORM) return failed();
    // The layer has to exist before the options name it.
    if (!tbl_exists("LAYER", layer) && request().text("_New").text(layer).send() != RTNORM) return failed();
    request options;
    if (linetype) options.text("_Ltype").text(lt.c_str()).text(layer);
    // Only -1 means no change; any other value outside 1 to 255 goes through the check and becomes
    // 7.
    if (colour != -1) options.text("_Color").number(checked_colour(colour)).text(layer);
    if (frozen != -1) options.text(frozen ? "_Freeze" : "_Thaw").text(layer);
    if (off != -1) options.text(off ? "_Off" : "_On").text(layer);
    if (locked != -1) options.text(locked ? "_Lock" : "_Unlock").text(layer);
    // With nothing to set, send would hand the host a null list, so it is skipped.
    if (!options.empty() && options.send() != RTNORM) return failed();
    // With in_command set the command is left waiting, so the caller can go on with further layers
    // before ending it.
    if (!in_command && request().text("").send() != RTNORM) return failed();
    return 1;
}

int menu_base_name(std::string& out) {
    std::string menu;
    getvar_str("MENUNAME", menu);
    out.clear();
    if (menu.empty()) return 0;
    // The colon counts as a separator too, so a name with only a drive, such as C:ACAD, gives
    // ACAD.
    std::size_t cut = menu.find_last_of("\\/:");
    out = cut == std::string::npos ? menu : menu.substr(cut + 1);
    upcase(out);
    return 1;
}

int drawing_name(std::string& out, int prefix) {
    std::string name;
    getvar_str("DWGNAME", name);
    std::size_t cut = name.find_last_of("\\/:");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    // Directory first, then extension, then case: C:\JOBS\plan1.dwg becomes PLAN1.
    fname_strip_ext(name);
    upcase(name);
    if (prefix) {
        std::string dir;
        getvar_str("DWGPREFIX", dir);
        // Only the name was made upper case; the directory keeps the spelling the host gave.
        out = path_join(dir, name);
    } else {
        out = name;
    }
    return 1;
}
