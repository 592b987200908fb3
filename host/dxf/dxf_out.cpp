#include "host/dxf/dxf_out.h"

#include "host/dxf/dxf_value.h"

#include <cmath>

namespace planx::dxf {

void Out::code(int c) {
    if (c < -5 || c > 1071) throw WriteError("group code " + std::to_string(c) + " cannot be written");
    if (c >= 0 && c < 10) {
        buf_ += "  ";
    } else if (c > -10 && c < 100) {
        buf_ += ' ';
    }
    append_int(buf_, c);
    buf_ += '\n';
}

void Out::str(int c, std::string_view v) {
    code(c);
    append_text(buf_, v);
    end_line();
}

void Out::raw(int c, std::string_view v) {
    if (v.find('\n') != std::string_view::npos)
        throw WriteError("kept group " + std::to_string(c) + " holds a line break");
    code(c);
    buf_ += v;
    end_line();
}

void Out::real(int c, double v) {
    if (!std::isfinite(v)) throw WriteError("group " + std::to_string(c) + " holds a number that is not finite");
    code(c);
    append_real(buf_, v);
    end_line();
}

void Out::integer(int c, std::int64_t v) {
    code(c);
    append_int(buf_, v);
    end_line();
}

void Out::handle(int c, db::Handle h) {
    code(c);
    append_handle(buf_, h);
    end_line();
}

void Out::point(int c, const db::Point3& p, bool two_d) {
    real(c, p[0]);
    real(c + 10, p[1]);
    if (!two_d) real(c + 20, p[2]);
}

void Out::group(const db::Group& g, bool two_d) {
    db::GroupKind kind = db::group_kind(g.code);
    if (kind == db::GroupKind::None || kind == db::GroupKind::EName)
        throw WriteError("group code " + std::to_string(g.code) + " cannot be written");
    const db::Value& v = g.value;
    if (const auto* p = std::get_if<db::Point3>(&v)) {
        if (kind != db::GroupKind::Point) throw WriteError("group " + std::to_string(g.code) + " holds a point");
        point(g.code, *p, two_d);
    } else if (const auto* s = std::get_if<std::string>(&v)) {
        str(g.code, *s);
    } else if (const auto* r = std::get_if<double>(&v)) {
        if (kind == db::GroupKind::Point) {
            point(g.code, {*r, 0, 0}, two_d);
        } else {
            real(g.code, *r);
        }
    } else if (const auto* a = std::get_if<std::int16_t>(&v)) {
        integer(g.code, *a);
    } else if (const auto* b = std::get_if<std::int32_t>(&v)) {
        integer(g.code, *b);
    } else if (const auto* l = std::get_if<std::int64_t>(&v)) {
        integer(g.code, *l);
    } else if (const auto* x = std::get_if<db::Binary>(&v)) {
        code(g.code);
        append_binary(buf_, *x);
        end_line();
    } else {
        throw WriteError("group " + std::to_string(g.code) + " has no value");
    }
}

void Out::flush() {
    if (file_ == nullptr || buf_.empty()) return;
    if (std::fwrite(buf_.data(), 1, buf_.size(), file_) != buf_.size()) throw WriteError("cannot write the file");
    buf_.clear();
}

}  // namespace planx::dxf
