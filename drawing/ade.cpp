/*
 * Reads named fields out of an entity's extended data into nlist lists and builds extended data
 * from such lists again. ade_entget splits the host's chain in two; the readers then walk the
 * extended part with ade_each_text, take each text apart with ade_field_parse, and store the
 * pieces as list nodes, either grouped by style or flat by name. One ade_field is reused for a
 * whole walk, so its views must be used up before the next parse. ade_write_groups goes the other
 * way and gets each text from field_text.
 */
#include "drawing/ade.h"

#include "core/mem.h"
#include "core/report.h"
#include "core/settings.h"

#include <cstring>
#include <string>
#include <string_view>

using planx::settings;

namespace {

constexpr std::size_t text_max = 255;  // the host's limit for one text item
constexpr std::string_view own_prefix = "_NRV";

// The position of the first sep not escaped by a backslash, or npos.
std::size_t find_unescaped(std::string_view s, char sep, std::size_t from = 0) {
    // A backslash hides the character after it, so in a\|b|c the "|" before c is the one found. A
    // backslash at the very end hides nothing and is compared like any other character.
    for (std::size_t i = from; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            continue;
        }
        if (s[i] == sep) return i;
    }
    return std::string_view::npos;
}

// s without its escaping backslashes, appended to store when it holds one; store must have room
// (its capacity is never exceeded, so earlier views into it stay valid).
std::string_view unescape(std::string_view s, std::string& store) {
    if (s.find('\\') == std::string_view::npos) return s;
    // Style, name and value share one store, so the part's view begins where the earlier parts
    // ended. With a\|b the store gains a|b.
    const std::size_t at = store.size();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        store += s[i];
    }
    return std::string_view(store).substr(at);
}

// Counterpart of unescape: A|B=1 becomes A\|B\=1, so separators inside a part are not taken for
// the field's own.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '|' || c == '=') out += '\\';
        out += c;
    }
    return out;
}

// New groups go to the end, which keeps the order in which styles were first met.
nlist* group_of(nlist** groups, const std::string& name) {
    if (nlist* g = nlist_find_str(*groups, name.c_str(), 1)) return g;
    nlist* g = nlist_new(name.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
    nlist_insert(groups, g, NLIST_LAST);
    return g;
}

std::string field_text(const nlist* group, const nlist* field) {
    const char* name = field->STR1 ? field->STR1 : "";
    const char* value = field->STR2 ? field->STR2 : "";
    const bool numeric = field->INT1 == 1;
    const bool foreign = std::strcmp(group->STR1 ? group->STR1 : "", ade_foreign_group) == 0;
    std::string text;
    if (foreign) {
        if (field->STR3) {
            ade_field was;
            ade_field_parse(field->STR3, was);
            // The stored text is reused only while it still parses to the node's name, value and
            // kind. A text "abc" without "=" shows why: rebuilding it would give "abc=". An edited
            // field no longer matches and is rebuilt below.
            if (!was.own && was.numeric == numeric && was.name == name && was.value == value) return field->STR3;
        }
        text = std::string(numeric ? "#" : "") + name + "=" + value;
    } else {
        text = std::string(numeric ? "#" : "") + "_NRV|" + escape(group->STR1 ? group->STR1 : "") + "|" +
               escape(name) + "=" + escape(value);
    }
    // The limit applies to the finished text, so the prefix, the style and the escaping
    // backslashes all use up room. A foreign text returned unchanged above does not pass through
    // here.
    if (text.size() > text_max) text.resize(text_max);
    return text;
}

// The node gets a duplicate of s because ade_write_groups passes the buffer of a temporary string,
// gone once the statement ends.
resbuf* text_rb(int type, const char* s) {
    resbuf* rb = safe_newrb(type);
    rb->resval.rstring = safe_strdup(s);
    return rb;
}

}  // namespace

void ade_field_parse(std::string_view text, ade_field& out) {
    // Every member is reset because callers pass the same object again and again; a style or flag
    // left from the last field would otherwise show through.
    out.numeric = out.own = false;
    out.complete = true;
    out.style = out.name = out.value = {};
    out.unescaped.clear();
    if (!text.empty() && text[0] == '#') {
        out.numeric = true;
        text.remove_prefix(1);
    }
    if (text.substr(0, own_prefix.size()) != own_prefix) {
        // Another application's field: the name ends at the first "=", the value is the rest.
        const std::size_t eq = text.find('=');
        // Without "=" eq is npos, so the whole text becomes the name and the value stays empty.
        // #W=2=3 gives the numeric field W with the value 2=3.
        out.name = text.substr(0, eq);
        if (eq != std::string_view::npos) out.value = text.substr(eq + 1);
        return;
    }
    out.own = true;
    if (text.find('\\') == std::string_view::npos) {
        // Nothing escaped (the common case): the separators are the first ones, the parts views.
        const std::size_t bar1 = text.find('|');
        // The second search is skipped when the first fails, since npos + 1 wraps to 0 and would
        // start again at the front.
        const std::size_t bar2 = bar1 == std::string_view::npos ? bar1 : text.find('|', bar1 + 1);
        // With fewer than two bars, whatever follows the first is kept as the style: _NRV|S gives
        // style S, no name, and complete false.
        if (bar2 == std::string_view::npos) {
            out.complete = false;
            if (bar1 != std::string_view::npos) out.style = text.substr(bar1 + 1);
            return;
        }
        out.style = text.substr(bar1 + 1, bar2 - bar1 - 1);
        const std::string_view rest = text.substr(bar2 + 1);
        const std::size_t eq = rest.find('=');
        out.name = rest.substr(0, eq);
        if (eq != std::string_view::npos) out.value = rest.substr(eq + 1);
        return;
    }
    // Views are taken while this buffer is still being filled. Without the reserve, appending the
    // name or value could reallocate it and leave the style's view dangling.
    out.unescaped.reserve(text.size());  // unescaped parts are never longer than the text
    const std::size_t bar1 = find_unescaped(text, '|');
    const std::size_t bar2 = bar1 == std::string_view::npos ? bar1 : find_unescaped(text, '|', bar1 + 1);
    if (bar2 == std::string_view::npos) {
        out.complete = false;
        if (bar1 != std::string_view::npos) out.style = unescape(text.substr(bar1 + 1), out.unescaped);
        return;
    }
    out.style = unescape(text.substr(bar1 + 1, bar2 - bar1 - 1), out.unescaped);
    const std::string_view rest = text.substr(bar2 + 1);
    const std::size_t eq = find_unescaped(rest, '=');
    out.name = unescape(rest.substr(0, eq), out.unescaped);
    if (eq != std::string_view::npos) out.value = unescape(rest.substr(eq + 1), out.unescaped);
}

int ade_entget(const ads_name ename, resbuf** entity, resbuf** xdata) {
    resbuf apps{};
    apps.restype = RTSTR;
    apps.resval.rstring = const_cast<char*>(ade_app);
    resbuf* list = ads_entgetx(ename, &apps);
    if (!list) {
        report_u_error(msg_code::entget_failed, nullptr, 0);
        return 0;
    }
    *xdata = nullptr;
    // Here the extended data heads the list, so there is no node before it to cut at, and the
    // whole list goes out as xdata.
    if (list->restype == -3) {
        *xdata = list;
        *entity = nullptr;
        return 1;
    }
    // Looks one node ahead, because the node before the -3 must be at hand to end the entity's
    // chain. After the cut the two chains share no node and can be released separately.
    for (resbuf* rb = list; rb->rbnext; rb = rb->rbnext)
        if (rb->rbnext->restype == -3) {
            *xdata = rb->rbnext;
            rb->rbnext = nullptr;
            break;
        }
    *entity = list;
    return 1;
}

void ade_read_groups(const resbuf* xdata, nlist** groups) {
    *groups = nullptr;
    ade_field p;
    ade_each_text(xdata, [&](const char* text) {
        ade_field_parse(text, p);
        // Repeated names are all kept here, unlike in ade_read_fields. The text itself is stored
        // only for foreign fields; own ones are rebuilt from their parts.
        nlist* g = group_of(groups, p.own ? std::string(p.style) : std::string(ade_foreign_group));
        nlist* f = nlist_new(std::string(p.name).c_str(), std::string(p.value).c_str(), p.own ? nullptr : text,
                             p.numeric ? 1 : 0, 0, 0.0, nullptr, nullptr);
        nlist_insert(&g->NESTED, f, NLIST_LAST);
    });
}

void ade_read_fields(const resbuf* xdata, nlist** fields) {
    *fields = nullptr;
    ade_field p;
    ade_each_text(xdata, [&](const char* text) {
        ade_field_parse(text, p);
        if ((p.own && !p.complete) || p.name.empty()) return;
        const std::string name(p.name);
        // Styles play no part in this list, so own and foreign fields compete for a name:
        // _NRV|S|W=1 followed by W=2 leaves one W with value 1.
        if (nlist_find_str(*fields, name.c_str(), 1)) {
            if (settings().verbose) ads_printf("\nWARNING: Multiple values found for tag \"%s\".", name.c_str());
            return;
        }
        nlist* f = nlist_new(name.c_str(), std::string(p.value).c_str(), nullptr, p.numeric ? 1 : 0, -1, 0.0, nullptr,
                             nullptr);
        nlist_insert(fields, f, NLIST_LAST);
    });
}

void ade_write_groups(const nlist* groups, resbuf** out) {
    resbuf* head = safe_newrb(-3);
    resbuf* tail = text_rb(1001, ade_app);
    head->rbnext = tail;
    bool any = false;
    for (const nlist* g = groups; g; g = g->NEXT)
        for (const nlist* f = g->NESTED; f; f = f->NEXT) {
            // The brace waits for the first field, so groups with nothing nested produce no empty
            // pair; any also decides on the closing brace, which keeps the two matched.
            if (!any) {
                tail = tail->rbnext = text_rb(1002, "{");
                any = true;
            }
            tail = tail->rbnext = text_rb(1000, field_text(g, f).c_str());
        }
    if (any) tail->rbnext = text_rb(1002, "}");
    *out = head;
}
