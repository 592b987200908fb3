#include "host/session/link_hooks.h"

#include "host/session/link_rb.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>

namespace planx::host {

namespace {

// The default variable table: enough for the session itself (lastpoint, angbase, angdir,
// elevation, cmdnames, savename, savefile, cmdactive).
struct VarValue {
    short type = RTNONE;
    ads_real pt[3] = {0, 0, 0};
    ads_real real = 0;
    int32_t integer = 0;
    std::string text;
};

std::map<std::string, VarValue>& var_table() {
    static std::map<std::string, VarValue> table;
    return table;
}

std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

int default_getvar(const char* name, resbuf* out) {
    if (!name || !out) return RTERROR;
    auto it = var_table().find(upper(name));
    if (it == var_table().end()) return RTERROR;
    const VarValue& v = it->second;
    out->restype = v.type;
    switch (v.type) {
    case RTPOINT:
    case RT3DPOINT:
        for (int i = 0; i < 3; ++i) out->resval.rpoint[i] = v.pt[i];
        break;
    case RTREAL: out->resval.rreal = v.real; break;
    case RTSHORT: out->resval.rint = static_cast<short>(v.integer); break;
    case RTLONG: out->resval.rlong = v.integer; break;
    case RTSTR:
        out->resval.rstring = link::rb_strdup(v.text);
        if (!out->resval.rstring) return RTERROR;
        break;
    default: return RTERROR;
    }
    return RTNORM;
}

int default_setvar(const char* name, const resbuf* in) {
    if (!name || !in) return RTERROR;
    VarValue v;
    v.type = in->restype;
    switch (in->restype) {
    case RTPOINT:
    case RT3DPOINT:
        for (int i = 0; i < 3; ++i) v.pt[i] = in->resval.rpoint[i];
        break;
    case RTREAL: v.real = in->resval.rreal; break;
    case RTSHORT: v.integer = in->resval.rint; break;
    case RTLONG: v.integer = in->resval.rlong; break;
    case RTSTR: v.text = in->resval.rstring ? in->resval.rstring : ""; break;
    default: return RTERROR;
    }
    var_table()[upper(name)] = v;
    return RTNORM;
}

int parse_number(const char* text, ads_real* value) {
    if (!text || !value) return RTERROR;
    std::string s(text);
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t") + 1);
    if (s.empty()) return RTERROR;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return RTERROR;
    // strtod takes hexadecimal and "inf"/"nan" forms that no user types as a number.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return RTERROR;
    *value = v;
    return RTNORM;
}

void seed_defaults() {
    var_table().clear();
    resbuf rb{};
    rb.restype = RT3DPOINT;
    default_setvar("LASTPOINT", &rb);
    rb.restype = RTREAL;
    rb.resval.rreal = 0;
    default_setvar("ANGBASE", &rb);
    default_setvar("ELEVATION", &rb);
    rb.restype = RTSHORT;
    rb.resval.rint = 0;
    default_setvar("ANGDIR", &rb);
    default_setvar("CMDACTIVE", &rb);
    char empty[] = "";
    rb.restype = RTSTR;
    rb.resval.rstring = empty;
    default_setvar("CMDNAMES", &rb);
    default_setvar("SAVENAME", &rb);
    default_setvar("SAVEFILE", &rb);
}

std::string format_real(double v) {
    std::ostringstream os;
    os.precision(6);
    os << v;
    std::string s = os.str();
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

std::string default_print(const resbuf* rb) {
    if (!rb) return "nil";
    std::string out;
    bool first = true;
    bool several = rb->rbnext != nullptr && rb->restype != RTLB;
    if (several) out += "(";
    for (const resbuf* p = rb; p; p = p->rbnext) {
        bool closing = p->restype == RTLE;
        if (!first && !closing && !(out.size() && out.back() == '(')) out += " ";
        first = false;
        switch (p->restype) {
        case RTLB: out += "("; break;
        case RTLE: out += ")"; break;
        case RTDOTE: out += "."; break;
        case RTNIL: out += "nil"; break;
        case RTT: out += "T"; break;
        case RTSHORT: out += std::to_string(p->resval.rint); break;
        case RTLONG: out += std::to_string(p->resval.rlong); break;
        case RTREAL:
        case RTANG:
        case RTORINT: out += format_real(p->resval.rreal); break;
        case RTPOINT:
            out += "(" + format_real(p->resval.rpoint[0]) + " " + format_real(p->resval.rpoint[1]) + ")";
            break;
        case RT3DPOINT:
            out += "(" + format_real(p->resval.rpoint[0]) + " " + format_real(p->resval.rpoint[1]) + " " +
                   format_real(p->resval.rpoint[2]) + ")";
            break;
        case RTSTR: out += "\"" + std::string(p->resval.rstring ? p->resval.rstring : "") + "\""; break;
        case RTENAME: out += "<Entity name: " + std::to_string(p->resval.rlname[0]) + ">"; break;
        case RTPICKS: out += "<Selection set: " + std::to_string(p->resval.rlname[0]) + ">"; break;
        default: out += "?"; break;
        }
    }
    if (several) out += ")";
    return out;
}

SessionHooks make_defaults() {
    SessionHooks h;
    h.distof = [](const char* text, int, ads_real* v) { return parse_number(text, v); };
    h.angtof = [](const char* text, int, ads_real* v) {
        int rc = parse_number(text, v);
        if (rc == RTNORM) *v = *v * std::numbers::pi / 180.0;
        return rc;
    };
    h.getvar = default_getvar;
    h.setvar = default_setvar;
    h.eval_lisp = nullptr;
    h.print_lisp = default_print;
    h.host_command = nullptr;
    h.open_drawing = [](const std::string&, std::string& error) -> std::unique_ptr<db::Drawing> {
        error = "no drawing reader";
        return nullptr;
    };
    h.save_drawing = [](const db::Drawing&, const std::string&, std::string& error) {
        error = "no drawing writer";
        return false;
    };
    h.file_exists = [](const std::string& path) {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
    };
    return h;
}

SessionHooks& hooks_storage() {
    static SessionHooks h = [] {
        seed_defaults();
        return make_defaults();
    }();
    return h;
}

}  // namespace

SessionHooks& session_hooks() { return hooks_storage(); }

void reset_session_hooks() {
    hooks_storage() = make_defaults();
    seed_defaults();
}

bool var_point(const char* name, ads_point out) {
    resbuf rb{};
    if (!session_hooks().getvar || session_hooks().getvar(name, &rb) != RTNORM) return false;
    if (rb.restype != RTPOINT && rb.restype != RT3DPOINT) {
        if (rb.restype == RTSTR) std::free(rb.resval.rstring);
        return false;
    }
    for (int i = 0; i < 3; ++i) out[i] = rb.resval.rpoint[i];
    if (rb.restype == RTPOINT) out[2] = 0;
    return true;
}

double var_real(const char* name, double fallback) {
    resbuf rb{};
    if (!session_hooks().getvar || session_hooks().getvar(name, &rb) != RTNORM) return fallback;
    switch (rb.restype) {
    case RTREAL:
    case RTANG: return rb.resval.rreal;
    case RTSHORT: return rb.resval.rint;
    case RTLONG: return rb.resval.rlong;
    case RTSTR: std::free(rb.resval.rstring); return fallback;
    default: return fallback;
    }
}

int var_int(const char* name, int fallback) {
    resbuf rb{};
    if (!session_hooks().getvar || session_hooks().getvar(name, &rb) != RTNORM) return fallback;
    switch (rb.restype) {
    case RTSHORT: return rb.resval.rint;
    case RTLONG: return rb.resval.rlong;
    case RTSTR: std::free(rb.resval.rstring); return fallback;
    default: return fallback;
    }
}

std::string var_string(const char* name) {
    resbuf rb{};
    if (!session_hooks().getvar || session_hooks().getvar(name, &rb) != RTNORM) return {};
    if (rb.restype != RTSTR) return {};
    std::string s = rb.resval.rstring ? rb.resval.rstring : "";
    std::free(rb.resval.rstring);
    return s;
}

void set_var_point(const char* name, const ads_point pt) {
    resbuf rb{};
    rb.restype = RT3DPOINT;
    for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = pt[i];
    if (session_hooks().setvar) session_hooks().setvar(name, &rb);
}

void set_var_string(const char* name, const std::string& value) {
    std::string copy = value;
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = copy.data();
    if (session_hooks().setvar) session_hooks().setvar(name, &rb);
}

void set_var_int(const char* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    if (session_hooks().setvar) session_hooks().setvar(name, &rb);
}

}  // namespace planx::host
