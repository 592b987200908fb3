// TEXT and DTEXT: the justification and style options, the point, the height (skipped for a
// style of fixed height), the rotation and the text; DTEXT goes on with further lines below.
#include "host/commands/cmd_geom2d.h"
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/session/sv_vars.h"

#include <cmath>
#include <numbers>

namespace planx::host::cmd {

namespace {

// One justification: the keyword that selects it, the values written to the TEXT entity, and the
// prompt for its single point.
struct Just {
    const char* keyword;
    int h, v;            // groups 72 and 73
    // Empty for Aligned and Fit, for which run_text asks two points with prompts of its own.
    const char* prompt;  // of the point
};

constexpr Just kJust[] = {
    {"Left", 0, 0, "Start point: "},
    {"Aligned", 3, 0, ""},           {"Fit", 5, 0, ""},
    {"Center", 1, 0, "Center point: "},   {"Middle", 4, 0, "Middle point: "},
    {"Right", 2, 0, "End point: "},           {"TLeft", 0, 3, "Top/left point: "},
    {"TCenter", 1, 3, "Top/center point: "},   {"TRight", 2, 3, "Top/right point: "},
    {"MLeft", 0, 2, "Middle/left point: "},    {"MCenter", 1, 2, "Middle/center point: "},
    {"MRight", 2, 2, "Middle/right point: "},  {"BLeft", 0, 1, "Bottom/left point: "},
    {"BCenter", 1, 1, "Bottom/center point: "}, {"BRight", 2, 1, "Bottom/right point: "},
};
// The two-letter forms are the abbreviations of the long names ("TC" or "TCenter").
constexpr const char* kJustKeys =
    "Left Aligned,A Fit Center Middle Right TLeft,TL TCenter,TC TRight,TR MLeft,ML MCenter,MC MRight,MR "
    "BLeft,BL BCenter,BC BRight,BR";

// Compares the whole keyword exactly, so the long names in kJustKeys and the keywords in kJust
// must be spelled alike. An unknown keyword gives nullptr.
const Just* just_of(const std::string& k) {
    for (const Just& j : kJust)
        if (k == j.keyword) return &j;
    return nullptr;
}

// In radians. Returned by reference, so run_text both offers it as the default and stores the new
// angle through it.
double& last_rotation() { return cmd_session().text_rotation; }

// The placement of one line in UCS coordinates. For Aligned and Fit, p1 and p2 are the two ends of
// the baseline; otherwise both hold the one point given.
struct Placed {
    db::Point3 p1{0, 0, 0}, p2{0, 0, 0};
    double height = 0, rotation = 0, width = 1;
};

// The first alignment point of a justified line by the host's font model: each character
// advances height x width factor, the box is that wide and one height tall.
db::Point3 start_point(const Just* j, const Placed& p, std::size_t chars) {
    // Plain, Aligned and Fit text already starts at p1.
    if (!j || j->h == 3 || j->h == 5) return p.p1;
    // Ten characters of height 2 and width factor 1 make a box 20 wide: Center shifts the start by
    // -10, Right by -20, and a top justification lowers it by 2.
    double w = static_cast<double>(chars) * p.height * p.width;
    double dx = j->h == 1 || j->h == 4 ? -w / 2 : j->h == 2 ? -w : 0;
    // Middle is h 4 with v 0, so it is tested by h; the bottom forms get no vertical shift in this
    // model.
    double dy = j->h == 4 || j->v == 2 ? -p.height / 2 : j->v == 3 ? -p.height : 0;
    double c = std::cos(p.rotation), s = std::sin(p.rotation);
    // The shift is turned with the text about p2: dx = -10 at 90 degrees puts the start 10 below
    // p2.
    return {p.p2[0] + dx * c - dy * s, p.p2[1] + dx * s + dy * c, p.p2[2]};
}

// Takes the placement by value, so what is fitted here holds for this line only and the next DTEXT
// line is fitted to its own length.
void make_text(Ctx& c, const Just* j, Placed p, const std::string& text, const std::string& style) {
    if (j && (j->h == 3 || j->h == 5)) {
        double len = plane_distance(p.p1, p.p2);
        // At least 1, to keep the divisions below from dividing by zero.
        double n = static_cast<double>(std::max<std::size_t>(text.size(), 1));
        p.rotation = plane_angle(p.p1, p.p2);
        // Aligned keeps the width factor and derives the height, Fit does the reverse. Over a
        // length of 30 with ten characters, Aligned at width 1 gets height 3, and Fit at height 2
        // gets width 1.5.
        if (j->h == 3) p.height = len / (n * p.width);
        else p.width = len / (n * p.height);
    }
    db::GroupList g{{0, std::string("TEXT")}};
    for (auto& x : current_props(true, true)) g.push_back(x);
    g.push_back({10, ucs_to_ecs(start_point(j, p, text.size()))});
    g.push_back({40, p.height});
    g.push_back({1, text});
    g.push_back({50, ucs_angle_to_ecs(p.rotation)});
    if (p.width != 1) g.push_back({41, p.width});
    g.push_back({7, style});
    // Group 11 holds the alignment point as given, while group 10 holds the computed start. Zero
    // values of 72 and 73 are left out, being the defaults.
    if (j) {
        if (j->h) g.push_back({72, static_cast<std::int16_t>(j->h)});
        g.push_back({11, ucs_to_ecs(p.p2)});
        if (j->v) g.push_back({73, static_cast<std::int16_t>(j->v)});
    }
    make(c, g);
}

// Settles style, justification, points, height and rotation in that order, since later prompts
// depend on earlier answers, then makes one entity per line of text.
Task run_text(Ctx& c, bool dynamic) {
    std::string style = sv_get_str("textstyle");
    const Just* j = nullptr;
    Reply r;
    // Only a Style answer comes round again; a point or a justification leaves the loop. The
    // justification keywords are accepted here too, without Justify first.
    for (;;) {
        r = co_await c.ask("Justify/Style/<Start point>: ", kPoint, std::string("Justify Style ") + kJustKeys);
        if (r.is("Style")) {
            Reply s = co_await c.ask("Style name (or ?) <" + style + ">: ", kText | kEmpty);
            if (s.kind == Reply::Text) {
                const db::TableEntry* e = find_entry("STYLE", s.text);
                if (!e) c.fail("Cannot find text style " + db::upper(s.text) + ".");
                style = db::upper(e->name);
                sv_set_str("textstyle", style);
            }
            continue;
        }
        if (r.is("Justify")) r = co_await c.ask("Align/Fit/Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR: ", 0, kJustKeys);
        break;
    }
    Placed p;
    if (r.kind == Reply::Keyword) {
        j = just_of(r.text);
        if (!j) c.fail("Unknown justification " + r.text + ".");
        if (j->h == 3 || j->h == 5) {
            Reply a = co_await c.ask("First text line point: ", kPoint);
            Reply b = co_await c.ask("Second text line point: ", kPoint);
            p.p1 = a.pt;
            p.p2 = b.pt;
        } else {
            Reply a = co_await c.ask(j->prompt, kPoint);
            p.p1 = p.p2 = a.pt;
        }
        // With a null pointer make_text writes no alignment groups and start_point returns p1
        // unchanged.
        if (j->h == 0 && j->v == 0) j = nullptr;  // Left: the plain start point
    } else {
        p.p1 = p.p2 = r.pt;
    }
    const db::TableEntry* st = find_entry("STYLE", style);
    // Group 40 of the style is its fixed height, 0 meaning none; a style that is not found counts
    // as not fixed, with width 1.
    double fixed = st ? db::group_real(st->groups(), 40) : 0;
    p.width = st ? db::group_real(st->groups(), 41, 1.0) : 1.0;
    // A zero width would give a zero divisor when make_text works out an Aligned height.
    if (p.width <= 0) p.width = 1;
    p.height = fixed > 0 ? fixed : sv_get_real("textsize");
    bool aligned = j && j->h == 3, fit = j && j->h == 5;
    // Aligned needs no height, as it follows from the points, but Fit does, because its width
    // factor is worked out from the height.
    if (fixed <= 0 && !aligned) {
        Reply h = co_await c.ask("Height <" + number_text(sv_get_real("textsize")) + ">: ", kNumber | kPoint | kEmpty);
        if (h.kind == Reply::Number) p.height = h.number;
        else if (h.kind == Reply::Point) p.height = plane_distance(p.p2, h.pt);
        // Written as a negation so that a NaN is refused as well.
        if (!(p.height > 0)) c.fail("Value must be positive and nonzero.");
        sv_set_real("textsize", p.height);
    }
    // Aligned and Fit take their angle from the two points in make_text, so the remembered
    // rotation is neither used nor changed for them.
    if (!aligned && !fit) {
        std::string dflt = number_text(last_rotation() * 180 / std::numbers::pi);
        Reply a = co_await c.ask("Rotation angle <" + dflt + ">: ", kAngle | kPoint | kEmpty);
        if (a.kind == Reply::Number) p.rotation = a.number;
        else if (a.kind == Reply::Point) p.rotation = plane_angle(p.p2, a.pt);
        else p.rotation = last_rotation();
        last_rotation() = p.rotation;
    }
    set_lastpoint(p.p2);
    for (;;) {
        Reply t = co_await c.ask("Text: ", kText | kEmpty);
        if (t.kind == Reply::Empty || t.text.empty()) co_return;
        make_text(c, j, p, t.text, style);
        if (!dynamic) co_return;
        // The next line starts one and two thirds heights below, as the host spaces them.
        double step = p.height * 5.0 / 3.0;
        // The step is at right angles to p.rotation: with height 3 it is 5, which is 5 down in y
        // at 0 degrees and 5 along +x at 90 degrees.
        double s = std::sin(p.rotation), co = std::cos(p.rotation);
        p.p1 = {p.p1[0] + step * s, p.p1[1] - step * co, p.p1[2]};
        // Both points move by the same amount, so the distance between them stays the same from
        // line to line.
        p.p2 = {p.p2[0] + step * s, p.p2[1] - step * co, p.p2[2]};
    }
}

}  // namespace

Task cmd_text(Ctx& c) { co_await run_text(c, false); }
Task cmd_dtext(Ctx& c) { co_await run_text(c, true); }

}  // namespace planx::host::cmd
