// DIM and DIM1: the dimensioning prompt, for one dimensioning command (DIM1) or until Exit (DIM).
// Rotated draws a linear dimension at an angle between two extension-line origins, HORizontal and
// VErtical one along the UCS's X or Y axis; Restore makes
// a dimension style current with its variables; a dimension variable's name shows and sets it
// (a lone "." clears a text).
#include "host/ads/ads_dim.h"
#include "host/ads/ads_entity.h"
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/sv_vars.h"

#include <cmath>
#include <numbers>

namespace planx::host::cmd {

namespace {

// The dimension variables a DIMSTYLE entry keeps, by group code.
struct StyleVar {
    int code;
    const char* var;
};
// dim_restore walks this table and copies each group found in a style into the variable beside it;
// a wrong pairing would load a value into another variable.
constexpr StyleVar kStyleVars[] = {
    {3, "dimpost"},   {4, "dimapost"},  {40, "dimscale"}, {41, "dimasz"},  {42, "dimexo"},   {43, "dimdli"},
    {44, "dimexe"},   {45, "dimrnd"},   {46, "dimdle"},   {47, "dimtp"},   {48, "dimtm"},    {140, "dimtxt"},
    {141, "dimcen"},  {142, "dimtsz"},  {143, "dimaltf"}, {144, "dimlfac"}, {145, "dimtvp"}, {146, "dimtfac"},
    {147, "dimgap"},  {71, "dimtol"},   {72, "dimlim"},   {73, "dimtih"},  {74, "dimtoh"},   {75, "dimse1"},
    {76, "dimse2"},   {77, "dimtad"},   {78, "dimzin"},   {170, "dimalt"}, {171, "dimaltd"}, {172, "dimtofl"},
    {173, "dimsah"},  {174, "dimtix"},  {175, "dimsoxd"}, {176, "dimclrd"}, {177, "dimclre"}, {178, "dimclrt"},
};

// Projects the vector from a to b onto the measuring direction and drops the sign, so the order of
// the two origins does not matter. From (0,0) to (3,4), angle 0 gives 3 and a right angle gives 4.
// Z is ignored.
double measured_distance(const db::Point3& a, const db::Point3& b, double angle) {
    return std::abs((b[0] - a[0]) * std::cos(angle) + (b[1] - a[1]) * std::sin(angle));
}

// A linear dimension measured along the angle (UCS).
Task dim_linear(Ctx& c, double angle) {
    Reply p1 = co_await c.ask("First extension line origin or RETURN to select: ", kPoint);
    Reply p2 = co_await c.ask("Second extension line origin: ", kPoint);
    Reply at = co_await c.ask("Dimension line location: ", kPoint);
    std::string measured;
    // Formatted before the text prompt because the result is offered there as the default.
    if (!geom::geom_dim_measure_text(measured_distance(p1.pt, p2.pt, angle), ads::dim_vars_current(), measured))
        c.fail("The measurement cannot be shown in the current units.");
    Reply t = co_await c.ask("Dimension text <" + measured + ">: ", kText | kEmpty);
    db::GroupList g{{0, std::string("DIMENSION")}};
    for (auto& x : current_props(false, true)) g.push_back(x);
    g.push_back({10, to_wcs(at.pt)});
    g.push_back({13, to_wcs(p1.pt)});
    g.push_back({14, to_wcs(p2.pt)});
    g.push_back({50, ucs_angle_to_ecs(angle)});
    g.push_back({70, std::int16_t{0}});
    // RETURN stores an empty text rather than the measured string; in a DIMENSION an empty text
    // stands for the measurement itself.
    g.push_back({1, t.kind == Reply::Text ? t.text : std::string()});
    g.push_back({3, sv_get_str("dimstyle")});
    db::Outcome made = ads::make_dimension(g, true);
    if (made.status != RTNORM) {
        // The error number is recorded first because fail ends the command.
        set_errno(made.error);
        c.fail("The DIMENSION could not be made (error " + std::to_string(made.error) + ").");
    }
    // Reached after the dimension has been made, so a failed one leaves the last point as it was.
    set_lastpoint(at.pt);
}

Task dim_rotated(Ctx& c) {
    Reply a = co_await c.ask("Dimension line angle <0>: ", kAngle | kEmpty);
    co_await dim_linear(c, a.kind == Reply::Number ? a.number : 0);
}

Task dim_restore(Ctx& c) {
    Reply r = co_await c.ask("?/Enter dimension style name or RETURN to select dimension: ", kText);
    std::string name = input::trim(r.text);
    if (name == "?") {
        for (const db::TableEntry* e : live_entries("DIMSTYLE")) c.say(e->name);
        co_return;
    }
    const db::TableEntry* style = find_entry("DIMSTYLE", name);
    if (style == nullptr) c.fail("No such dimension style \"" + name + "\".");
    for (const StyleVar& v : kStyleVars) {
        const db::Group* g = db::find_group(style->groups(), v.code);
        // A group the style lacks leaves its variable at the present value; nothing is reset to a
        // default.
        if (g == nullptr) continue;
        // The type of the stored value picks the setter: text, then real, and whatever remains is
        // read as an integer.
        if (const std::string* s = g->str()) sv_set_str(v.var, *s);
        else if (auto* r = std::get_if<double>(&g->value)) sv_set_real(v.var, *r);
        else sv_set_int(v.var, db::group_int(style->groups(), v.code));
    }
    // Set after the variables, in upper case. dim_linear reads this name back for group 3 of the
    // dimensions it makes.
    sv_set_internal("dimstyle", SvValue::of_str(db::upper(style->name)));
}

std::string value_text(const SvValue& v) {
    switch (v.type) {
    case RTREAL: return number_text(v.r);
    case RTSTR: return v.s;
    case RTPOINT:
    case RT3DPOINT: return point_text(v.p);
    default: return std::to_string(v.i);
    }
}

// Sets one variable from typed text, read according to the type of its current value. RETURN keeps
// the value, and types other than real, text and integer are refused.
Task dim_variable(Ctx& c, const std::string& name, const SvValue& current) {
    Reply r = co_await c.ask("Current value <" + value_text(current) + "> New value: ", kText | kEmpty);
    if (r.kind == Reply::Empty) co_return;
    std::string t = input::trim(r.text);
    // Starting from a copy keeps the type tag, so each branch fills in just the member that
    // belongs to that type.
    SvValue v = current;
    bool ok = true;
    if (current.type == RTREAL) {
        ok = input::parse_real(t, &v.r);
    } else if (current.type == RTSTR) {
        // A lone "." clears the text (no suffix, the default arrow block).
        v.s = t == "." ? std::string() : r.text;
    } else if (current.type == RTSHORT || current.type == RTLONG) {
        if (db::same_name(t, "ON")) v.i = 1;
        else if (db::same_name(t, "OFF")) v.i = 0;
        else {
            double n = 0;
            // Parsed as a real so that a fraction can be recognised: "2" is accepted, "2.5" is
            // refused.
            ok = input::parse_real(t, &n) && n == std::floor(n);
            v.i = static_cast<std::int32_t>(n);
        }
    } else {
        ok = false;
    }
    // sv_set has the last word, so a value of the right type can still be refused there; the
    // short-circuit keeps unparsed input from reaching it.
    if (!ok || sv_set(name, v) != RTNORM) c.fail("Invalid value \"" + t + "\" for " + db::upper(name) + ".");
}

// One answer at the "Dim:" prompt; false when it ends the dimensioning.
Task dim_step(Ctx& c, bool& go_on) {
    Reply r = co_await c.ask("Dim: ", kText | kEmpty, "ROTated HORizontal VErtical REStore Exit");
    go_on = true;
    if (r.kind == Reply::Empty) co_return;
    if (r.is("Exit")) {
        go_on = false;
        co_return;
    }
    if (r.is("ROTated")) {
        co_await dim_rotated(c);
        co_return;
    }
    if (r.is("HORizontal") || r.is("VErtical")) {
        // Both keywords share dim_linear; the angle is in radians, 0 along the UCS's X axis and a
        // quarter turn along Y.
        co_await dim_linear(c, r.is("HORizontal") ? 0 : std::numbers::pi / 2);
        co_return;
    }
    if (r.is("REStore")) {
        co_await dim_restore(c);
        co_return;
    }
    std::string name = input::trim(r.text);
    // One leading underscore is dropped, so "_dimscale" and "dimscale" name the same variable.
    if (!name.empty() && name[0] == '_') name.erase(0, 1);
    SvValue current;
    // The length test asks for something after the prefix, so a bare "DIM" falls through to the
    // error, as does a name that sv_get does not know.
    if (name.size() > 3 && db::same_name(name.substr(0, 3), "DIM") && sv_get(db::upper(name), current) == RTNORM) {
        co_await dim_variable(c, name, current);
        co_return;
    }
    c.fail("Unknown dimensioning command \"" + name + "\".");
}

}  // namespace

Task cmd_dim(Ctx& c) {
    // RETURN at the prompt leaves go_on true and asks again, so DIM goes on until Exit or a
    // failure.
    for (bool go_on = true; go_on;) co_await dim_step(c, go_on);
}

Task cmd_dim1(Ctx& c) {
    bool go_on = true;
    // The flag is not looked at here: one answer ends DIM1, even an empty one.
    co_await dim_step(c, go_on);
}

}  // namespace planx::host::cmd
