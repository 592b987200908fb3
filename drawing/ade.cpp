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

struct parsed {
    bool numeric = false;
    bool own = false;
    bool complete = true;  // an own field has both its "|"
    std::string style, name, value;
};

// The position of the first sep not escaped by a backslash, or npos.
std::size_t find_unescaped(std::string_view s, char sep, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            continue;
        }
        if (s[i] == sep) return i;
    }
    return std::string_view::npos;
}

std::string unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '|' || c == '=') out += '\\';
        out += c;
    }
    return out;
}

parsed parse(std::string_view text) {
    parsed p;
    if (!text.empty() && text[0] == '#') {
        p.numeric = true;
        text.remove_prefix(1);
    }
    if (text.substr(0, own_prefix.size()) != own_prefix) {
        // Another application's field: the name ends at the first "=", the value is the rest.
        std::size_t eq = text.find('=');
        p.name = text.substr(0, eq);
        if (eq != std::string_view::npos) p.value = text.substr(eq + 1);
        return p;
    }
    p.own = true;
    std::size_t bar1 = find_unescaped(text, '|');
    std::size_t bar2 = bar1 == std::string_view::npos ? bar1 : find_unescaped(text, '|', bar1 + 1);
    if (bar2 == std::string_view::npos) {
        p.complete = false;
        if (bar1 != std::string_view::npos) p.style = unescape(text.substr(bar1 + 1));
        return p;
    }
    p.style = unescape(text.substr(bar1 + 1, bar2 - bar1 - 1));
    std::string_view rest = text.substr(bar2 + 1);
    std::size_t eq = find_unescaped(rest, '=');
    p.name = unescape(rest.substr(0, eq));
    if (eq != std::string_view::npos) p.value = unescape(rest.substr(eq + 1));
    return p;
}

// Calls f with the text of every 1000 item of the "ADE" section.
template <class F>
void each_field(const resbuf* xdata, F f) {
    const resbuf* rb = xdata;
    while (rb && !(rb->restype == 1001 && rb->resval.rstring && std::strcmp(rb->resval.rstring, ade_app) == 0))
        rb = rb->rbnext;
    if (!rb) return;
    for (rb = rb->rbnext; rb && rb->restype != 1001; rb = rb->rbnext)
        if (rb->restype == 1000 && rb->resval.rstring) f(rb->resval.rstring);
}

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
            parsed was = parse(field->STR3);
            if (!was.own && was.numeric == numeric && was.name == name && was.value == value) return field->STR3;
        }
        text = std::string(numeric ? "#" : "") + name + "=" + value;
    } else {
        text = std::string(numeric ? "#" : "") + "_NRV|" + escape(group->STR1 ? group->STR1 : "") + "|" +
               escape(name) + "=" + escape(value);
    }
    if (text.size() > text_max) text.resize(text_max);
    return text;
}

resbuf* text_rb(int type, const char* s) {
    resbuf* rb = safe_newrb(type);
    rb->resval.rstring = safe_strdup(s);
    return rb;
}

}  // namespace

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
    if (list->restype == -3) {
        *xdata = list;
        *entity = nullptr;
        return 1;
    }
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
    each_field(xdata, [&](const char* text) {
        parsed p = parse(text);
        nlist* g = group_of(groups, p.own ? p.style : std::string(ade_foreign_group));
        nlist* f = nlist_new(p.name.c_str(), p.value.c_str(), p.own ? nullptr : text, p.numeric ? 1 : 0, 0, 0.0,
                             nullptr, nullptr);
        nlist_insert(&g->NESTED, f, NLIST_LAST);
    });
}

void ade_read_fields(const resbuf* xdata, nlist** fields) {
    *fields = nullptr;
    each_field(xdata, [&](const char* text) {
        parsed p = parse(text);
        if ((p.own && !p.complete) || p.name.empty()) return;
        if (nlist_find_str(*fields, p.name.c_str(), 1)) {
            if (settings().verbose) ads_printf("\nWARNING: Multiple values found for tag \"%s\".", p.name.c_str());
            return;
        }
        nlist* f = nlist_new(p.name.c_str(), p.value.c_str(), nullptr, p.numeric ? 1 : 0, -1, 0.0, nullptr, nullptr);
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
            if (!any) {
                tail = tail->rbnext = text_rb(1002, "{");
                any = true;
            }
            tail = tail->rbnext = text_rb(1000, field_text(g, f).c_str());
        }
    if (any) tail->rbnext = text_rb(1002, "}");
    *out = head;
}
