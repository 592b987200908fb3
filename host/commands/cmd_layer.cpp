// LAYER (also run transparently as 'LAYER): make, set and change layers.
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/db/db_kept.h"
#include "host/db/db_tables.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/sv_vars.h"

#include <cstdlib>

namespace planx::host::cmd {

namespace {

// Answers the LAYER prompt in a loop, each pass running one option against the LAYER table or the
// clayer variable until RETURN at the main prompt ends it. A layer's state sits in two groups:
// bits 1 (frozen) and 4 (locked) of group 70, and the sign of group 62, where a negative colour
// means off. Options that take name patterns expand them through matching and edit the entries one
// by one. Make and Set take one name instead and finish by writing clayer.
int flags(const db::TableEntry& e) { return db::group_int(e.groups(), 70); }
int color(const db::TableEntry& e) { return db::group_int(e.groups(), 62, 7); }

// Changes one bit and leaves the others: clearing bit 1 in flags 5 gives 4, so a thawed layer
// stays locked. An entry already in the wanted state returns before edit is called.
void set_flag(const db::TableEntry& e, int bit, bool on) {
    int f = flags(e);
    int nf = on ? (f | bit) : (f & ~bit);
    if (nf == f) return;
    db::set_group(drawing().edit(e.id)->groups(), {70, static_cast<std::int16_t>(nf)});
}

// The sign is the caller's business: a plain positive colour written here also turns the layer on.
void set_color(const db::TableEntry& e, int c) { db::set_group(drawing().edit(e.id)->groups(), {62, static_cast<std::int16_t>(c)}); }

// The matches are gathered before the caller edits any of them. A pattern that fits nothing gives
// an empty list, so the caller's loop does nothing and prints no message.
std::vector<const db::TableEntry*> matching(const std::string& patterns) {
    std::vector<const db::TableEntry*> out;
    for (const db::TableEntry* e : live_entries("LAYER"))
        if (name_matches(e->name, patterns)) out.push_back(e);
    return out;
}

std::string names_or_current(const Reply& r) {
    return r.kind == Reply::Text ? input::trim(r.text) : sv_get_str("clayer");
}

}  // namespace

Task cmd_layer(Ctx& c) {
    for (;;) {
        Reply r = co_await c.ask("?/Make/Set/New/ON/OFF/Color/Ltype/Freeze/Thaw/LOck/Unlock: ", kEmpty,
                                 "? Make Set New ON OFF Color Ltype Freeze Thaw LOck Unlock");
        if (r.kind == Reply::Empty) co_return;
        // Read anew on each pass, so a layer made current by an earlier option shows in the later
        // prompts and is the one Freeze protects.
        std::string cur = sv_get_str("clayer");
        if (r.is("Make") || r.is("Set")) {
            Reply n = co_await c.ask("New current layer <" + cur + ">: ", kText | kEmpty);
            if (n.kind == Reply::Empty) continue;
            std::string name = input::trim(n.text);
            const db::TableEntry* e = find_entry("LAYER", name);
            // Only Make creates a missing layer; for Set the entry stays null and the name is
            // reported as not found below.
            if (!e && r.is("Make")) {
                e = db::ensure_layer(drawing(), name);
                if (!e) c.fail("Invalid layer name \"" + name + "\".");
            }
            if (!e) {
                c.say("Cannot find layer " + db::upper(name) + ".");
                continue;
            }
            // Make thaws an existing layer first, so it gets past the frozen test below; Set
            // leaves the bit alone and is refused there.
            if (r.is("Make")) set_flag(*e, 1, false);
            if (flags(*e) & 1) {
                c.say("Cannot set current layer to a frozen layer.");
                continue;
            }
            // Takes the name as the table entry holds it, not as it was typed.
            sv_set_str("clayer", e->name);
        } else if (r.is("New")) {
            Reply n = co_await c.ask("New layer name(s): ", kText | kEmpty);
            if (n.kind == Reply::Empty) continue;
            for (const std::string& name : split_names(n.text))
                if (!db::ensure_layer(drawing(), name)) c.fail("Invalid layer name \"" + name + "\".");
        } else if (r.is("ON") || r.is("OFF")) {
            bool on = r.is("ON");
            std::string prompt = std::string("Layer name(s) to turn ") + (on ? "On" : "Off") + ": ";
            Reply n = co_await c.ask(prompt, kText | kEmpty);
            if (n.kind == Reply::Empty) continue;
            for (const db::TableEntry* e : matching(input::trim(n.text))) {
                int col = color(*e);
                // Skips layers already in the wanted state, since negating them would switch them
                // the wrong way. With ON, colour -3 goes on to become 3, while 3 is left alone.
                if ((col < 0) == !on) continue;
                set_color(*e, -col);
            }
        } else if (r.is("Color")) {
            Reply n = co_await c.ask("Color: ", kText | kNumber);
            int col = 0;
            // A numeric reply is cut to a whole number and goes through the same text parser as a
            // colour name, so 3.7 is read as 3.
            std::string t = n.kind == Reply::Number ? std::to_string(static_cast<int>(n.number)) : input::trim(n.text);
            // A layer needs a colour of its own, so 0 (BYBLOCK) and 256 (BYLAYER) are refused
            // along with anything else outside 1 to 255.
            if (!sv_color_from_text(t, col) || col < 1 || col > 255) c.fail("Invalid color \"" + t + "\".");
            Reply l = co_await c.ask("Layer name(s) for color " + std::to_string(col) + " <" + cur + ">: ", kText | kEmpty);
            for (const db::TableEntry* e : matching(names_or_current(l))) {
                // Keeps the on or off state: giving colour 5 to a layer holding -3 stores -5.
                set_color(*e, color(*e) < 0 ? -col : col);
                db::drop_true_colour(*drawing().edit(e->id));  // else the true colour still shows
            }
        } else if (r.is("Ltype")) {
            Reply n = co_await c.ask("Linetype (or ?) <CONTINUOUS>: ", kText | kEmpty);
            std::string lt = n.kind == Reply::Text ? input::trim(n.text) : "CONTINUOUS";
            const db::TableEntry* t = find_entry("LTYPE", lt);
            if (!t) {
                c.say("Linetype " + db::upper(lt) + " not found.  Use the LINETYPE command to load it.");
                continue;
            }
            Reply l = co_await c.ask("Layer name(s) for linetype " + db::upper(lt) + " <" + cur + ">: ", kText | kEmpty);
            for (const db::TableEntry* e : matching(names_or_current(l)))
                db::set_group(drawing().edit(e->id)->groups(), {6, db::upper(t->name)});
        } else if (r.is("Freeze") || r.is("Thaw") || r.is("LOck") || r.is("Unlock")) {
            // Two switches cover four options: freeze picks bit 1 or bit 4, and on sets or clears
            // it. Thaw is true and false, so it clears bit 1; LOck is false and true, so it sets
            // bit 4.
            bool freeze = r.is("Freeze") || r.is("Thaw");
            bool on = r.is("Freeze") || r.is("LOck");
            std::string verb = r.is("Freeze") ? "Freeze" : r.is("Thaw") ? "Thaw" : r.is("LOck") ? "Lock" : "Unlock";
            Reply n = co_await c.ask("Layer name(s) to " + verb + ": ", kText | kEmpty);
            if (n.kind == Reply::Empty) continue;
            for (const db::TableEntry* e : matching(input::trim(n.text))) {
                // Only freezing is barred for the current layer; it may still be locked. The loop
                // goes on, so freezing * freezes the other layers and reports this one.
                if (freeze && on && db::same_name(e->name, cur)) {
                    c.say("Cannot freeze layer " + db::upper(e->name) + ".  It is the CURRENT layer.");
                    continue;
                }
                set_flag(*e, freeze ? 1 : 4, on);
            }
        } else if (r.is("?")) {
            Reply n = co_await c.ask("Layer name(s) to list <*>: ", kText | kEmpty);
            std::string pat = n.kind == Reply::Text ? input::trim(n.text) : "*";
            c.say("Layer name          State      Color   Linetype");
            for (const db::TableEntry* e : matching(pat)) {
                int f = flags(*e);
                // The sign is shown as On or Off and the colour without it, so -3 lists as Off
                // with colour 3.
                std::string state = color(*e) < 0 ? "Off" : "On";
                if (f & 1) state += " Frozen";
                if (f & 4) state += " Locked";
                c.say(db::upper(e->name) + "  " + state + "  " + std::to_string(std::abs(color(*e))) + "  " +
                      db::group_str(e->groups(), 6, "CONTINUOUS"));
            }
            c.say("Current layer: " + cur);
        }
    }
}

}  // namespace planx::host::cmd
