#include "doors_windows/windows/window_lisp.h"

#include "core/names.h"
#include "core/prompt.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_dialogs.h"
#include "drawing/style_file.h"
#include "drawing/style_mesh.h"
#include "drawing/style_name.h"

#include <string>

namespace {

constexpr const char* varies = "*VARIES*";

// The arguments one after another; past the end every argument is left off.
class arg_cursor {
public:
    explicit arg_cursor(const resbuf* args) : at_(args) {}
    // The next argument, or null when the list is used up.
    const resbuf* next() {
        const resbuf* rb = at_;
        if (at_) at_ = at_->rbnext;
        return rb;
    }
    const resbuf* rest() const { return at_; }

private:
    const resbuf* at_;
};

bool is_nil(const resbuf* rb) { return rb && rb->restype == RTNIL; }
bool is_real(const resbuf* rb) { return rb && rb->restype == RTREAL; }
bool is_integer(const resbuf* rb) { return rb && (rb->restype == RTSHORT || rb->restype == RTLONG); }
int integer_of(const resbuf* rb) { return rb->restype == RTSHORT ? rb->resval.rint : static_cast<int>(rb->resval.rlong); }

// Only these shapes have a rise of their own: Gothic, Radius, Trapezoid, Half-ellipse.
bool has_spring(int top_type) { return top_type == 2 || top_type == 5 || top_type == 8 || top_type == 12; }

// A size box: a real sets it, nil asks with the box's pick prompt; both clear its *VARIES* mark.
void size_argument(window_work& rec, const resbuf* rb, int box, int pick_status) {
    if (is_real(rb)) {
        rec.size_eb[box].value = rb->resval.rreal;
        rec.size_eb[box].varies = 0;
    } else if (is_nil(rb)) {
        window_pick_value(pick_status);
        rec.size_eb[box].varies = 0;
    }
}

// A switch: an integer sets it (on when it equals on_value; with odd_on when it is odd), nil asks
// the question, whose answer on_word turns it on. 0 when the question is cancelled.
int switch_argument(const resbuf* rb, int& target, const char* keywords, const char* prompt, const char* def,
                    const char* on_word, int on, int off, bool odd_on = false) {
    if (is_integer(rb)) {
        const int v = integer_of(rb);
        target = (odd_on ? v % 2 != 0 : v == 1) ? on : off;
        return 1;
    }
    if (!is_nil(rb)) return 1;
    std::string answer;
    if (!prompt_kword_default(0, keywords, prompt, def, answer, nullptr)) return 0;
    target = answer == on_word ? on : off;
    return 1;
}

int header_arguments(window_work& rec, arg_cursor& args) {
    if (!switch_argument(args.next(), rec.hdr_tog, "Height Elevation", "\nUse header Height/", "Elevation", "Height",
                         1, 0))
        return 0;
    const resbuf* value = args.next();
    if (is_real(value) || is_nil(value)) {
        size_argument(rec, value, WINDOW_EB_HEADER, 107);
        window_header_store(rec);
    }
    return 1;
}

// The style argument: a non-empty string names the style; the style in use is then made
// available and current. A name that breaks the style name rule never reaches the style files.
int style_argument(window_work& rec, const resbuf* rb, bool modifying, int* imported) {
    if (rb && rb->restype == RTSTR && rb->resval.rstring && *rb->resval.rstring)
        window_current_style = rb->resval.rstring;
    if (modifying && window_current_style == varies) return 1;
    std::string name = window_current_style;
    downcase(name);
    if (!style_name_valid(name, 0)) return 0;
    int loaded = 0;
    if (!style_autoload(rec.kind, name, &loaded)) return 0;
    if (imported && loaded) *imported = 1;
    return style_apply(window_current_style, rec.kind);
}

}  // namespace

int window_winadd_args(window_work& rec, resbuf* args, int* imported) {
    arg_cursor a(args);
    if (imported) *imported = 0;
    if (!style_argument(rec, a.next(), false, imported)) return 0;
    size_argument(rec, a.next(), WINDOW_EB_HEIGHT, 105);
    size_argument(rec, a.next(), WINDOW_EB_WIDTH, 106);
    const resbuf* spring = a.next();
    if (has_spring(rec.top_type)) size_argument(rec, spring, WINDOW_EB_SPRING, 111);
    if (!header_arguments(rec, a)) return 0;
    if (!switch_argument(a.next(), rec.offset_tog, "Yes No", "\nUse along wall offset? ", "Y", "Yes", 1, 0))
        return 0;
    const resbuf* offset = a.next();
    if (rec.offset_tog) size_argument(rec, offset, WINDOW_EB_OFFSET, 108);
    size_argument(rec, a.next(), WINDOW_EB_OFFSET_IW, 109);
    if (!switch_argument(a.next(), rec.justif, "End Center", "\nJustify End/", "Center", "End", 1, 2, true)) return 0;
    rec.api_places = const_cast<resbuf*>(a.rest());
    return 1;
}

int window_winmod_values(window_work& rec, const resbuf* args, int* imported) {
    arg_cursor a(args);
    if (imported) *imported = 0;
    if (!style_argument(rec, a.next(), true, imported)) return 0;
    size_argument(rec, a.next(), WINDOW_EB_HEIGHT, 105);
    size_argument(rec, a.next(), WINDOW_EB_WIDTH, 106);
    const resbuf* spring = a.next();
    if (window_current_style != varies && has_spring(rec.top_type))
        size_argument(rec, spring, WINDOW_EB_SPRING, 111);
    if (!header_arguments(rec, a)) return 0;
    size_argument(rec, a.next(), WINDOW_EB_OFFSET_IW, 109);
    // A nil mirror asks with "Y" as the default: an empty answer mirrors.
    if (!switch_argument(a.next(), rec.mirror_x, "Yes No", "\nMirror X? ", "Y", "Yes", 1, 0)) return 0;
    if (!switch_argument(a.next(), rec.mirror_y, "Yes No", "\nMirror Y? ", "Y", "Yes", 1, 0)) return 0;
    return 1;
}
