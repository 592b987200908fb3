// One line of text through the host's TEXT command, the TEXT option names of justifications and
// the extents of a text record.
#include "app/text.h"

#include "core/hostcmd.h"
#include "core/mem.h"
#include "core/names.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/varstack.h"
#include "drawing/tbl.h"
#include "core/owned.h"

#include <memory>
#include <string>

namespace {

// The answers of one host command, built in order.
class answers {
public:
    // The node gets its own copy of the string, so the caller's buffer need not outlive the call;
    // null becomes an empty answer.
    void text(const char* s) {
        resbuf* rb = add(RTSTR);
        rb->resval.rstring = safe_strdup(s ? s : "");
    }
    void real(double v) { add(RTREAL)->resval.rreal = v; }
    void point(const ads_point p) {
        resbuf* rb = add(RT3DPOINT);
        ads_point_set(p, rb->resval.rpoint);
    }
    // The chain still belongs to this object, so the pointer is good only as long as the object
    // lives.
    const resbuf* head() const { return head_.get(); }

private:
    // Appends at the end, since the host reads the answers in list order. The first node goes to
    // head_, which owns the whole chain; later ones are linked behind tail_.
    resbuf* add(int type) {
        resbuf* rb = safe_newrb(type);
        if (!head_) head_.reset(rb);
        else tail_->rbnext = rb;
        tail_ = rb;
        return rb;
    }
    rb_ptr head_;
    resbuf* tail_ = nullptr;
};

// The option name without the global-name prefix.
std::string bare_name(const char* justification) {
    // Only one underscore is removed: "_Fit" gives "Fit", and null gives an empty name.
    std::string name = justification ? justification : "";
    if (!name.empty() && name[0] == '_') name.erase(0, 1);
    return name;
}

}  // namespace

int text_justify_name(int horizontal, int vertical, std::string& out) {
    static const char* const baseline[] = {"Left", "Center", "Right", "Aligned", "Middle", "Fit"};
    static const char* const vertical_names[3][3] = {
        {"BLeft", "BCenter", "BRight"},
        {"MLeft", "MCenter", "MRight"},
        {"TLeft", "TCenter", "TRight"},
    };
    // "Left" is set first and stays for pairs outside both tables. Horizontal 2 with vertical 3
    // reads vertical_names[2][2], "TRight"; horizontal 4 with vertical 1 fits neither range and
    // stays "Left".
    out = "Left";
    if (vertical == 0 && horizontal >= 0 && horizontal <= 5) out = baseline[horizontal];
    else if (vertical >= 1 && vertical <= 3 && horizontal >= 0 && horizontal <= 2)
        out = vertical_names[vertical - 1][horizontal];
    return 1;
}

int text_extents(const ent_text& rec, ads_point lower_left, ads_point upper_right) {
    // The list holds group code and value pairs ended by 0. It carries no insertion point or
    // rotation, so the box comes out unrotated and relative to the text's own origin.
    rb_ptr list(ads_buildlist(1, rec.value, 7, rec.style, 40, rec.height, 41, rec.width, 51, rec.oblique, 71,
                              rec.gen_flags, 0));
    if (!list) mem_out_of_memory();
    return ads_textbox(list.get(), lower_left, upper_right) == RTNORM ? 1 : 0;
}

// Builds the answers in the order TEXT asks for them: style, justification, points, height,
// rotation, text. The command's questions depend on style and justification, and an answer too
// many or too few would shift those after it.
int text_place(const char* text, const char* style, double height, const char* justification, double rotation,
               ads_point first, ads_point second, int ask) {
    if (dialog_active(1)) return 0;
    if (!text || !*text) return 1;
    answers cmd;
    cmd.text("_.TEXT");
    if (style && tbl_exists("STYLE", style)) {
        cmd.text("_Style");
        cmd.text(style);
    }
    // Left is the command's plain start point: no option, one point.
    std::string name = bare_name(justification);
    bool left = name.empty() || name_icmp(name, "Left") == 0;
    if (left) {
        name = "Left";
        // Copies first into second, so the shared code below can ask for and send second for plain
        // text too. The caller's second point is overwritten.
        ads_point_set(first, second);
    } else {
        cmd.text("_Just");
        cmd.text(justification);
    }
    // RETURN at a point question keeps the point given.
    int none = 0;
    bool fit = name_icmp(name, "Fit") == 0;
    bool aligned = name_icmp(name, "Aligned") == 0;
    // Fit and aligned text need both ends of the line, so two points are sent; other
    // justifications send one.
    if (fit || aligned) {
        if (ask) {
            ads_printf("%s", ("\n" + name + " text ... ").c_str());
            if (!prompt_point(0, nullptr, nullptr, "\nFirst text line point: ", first, nullptr, &none, nullptr) ||
                !prompt_point(0, nullptr, first, "\nSecond text line point: ", second, nullptr, &none, nullptr))
                return 0;
        }
        cmd.point(first);
    } else if (ask) {
        std::string prompt = "\n" + name + " point: ";
        if (!prompt_point(0, nullptr, nullptr, prompt.c_str(), second, nullptr, &none, nullptr)) return 0;
    }
    cmd.point(second);
    // For aligned text the command derives height and rotation from the two points and asks for
    // neither. Fit takes its rotation from them but still needs a height.
    if (!aligned) {
        int fixed = 0;
        double style_height = 0.0;
        // A style the drawing lacks is reported here and draws nothing.
        if (!style_text_height(style, first, &fixed, &style_height, nullptr, 0)) return 0;
        // With a fixed-height style TEXT skips the height question, and a number sent anyway would
        // be taken as the answer to the next one.
        if (!fixed) cmd.real(height);
    }
    if (!aligned && !fit) cmd.real(rotation);
    cmd.text(text);

    // Pushed only after the last early return, so no path leaves these variables changed; they are
    // popped before the result is tested, which covers a failed command too.
    var_push_real("ANGBASE", 0.0);
    var_push_int("ANGDIR", 0);
    int rc = host_cmd(cmd.head());
    var_pop("ANGBASE");
    var_pop("ANGDIR");
    if (rc != RTNORM) {
        report_u_error(msg_code::command_failed, "_.TEXT", 0);
        return 0;
    }
    return 1;
}
