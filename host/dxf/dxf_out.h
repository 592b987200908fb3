// The writer's output: tags appended to a buffer that is handed to a file in large pieces.
#pragma once

#include "host/db/db_group.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace planx::dxf {

// A drawing that cannot be written as it is (a group the format has no code for, a number that
// is not finite): the save fails and the old file stays.
struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Out {
public:
    explicit Out(std::FILE* file = nullptr) : file_(file) { buf_.reserve(kChunk + 4096); }

    void str(int code, std::string_view v);  // control characters written as ^J, a caret as "^ "
    void raw(int code, std::string_view v);  // a tag kept as read
    void real(int code, double v);
    void integer(int code, std::int64_t v);
    void handle(int code, db::Handle h);
    void point(int code, const db::Point3& p, bool two_d = false);
    void group(const db::Group& g, bool two_d = false);  // any model group

    void flush();  // to the file; fails with WriteError when the file does
    std::string take() { return std::move(buf_); }

private:
    void code(int c);
    void end_line() {
        buf_ += '\n';
        if (file_ != nullptr && buf_.size() >= kChunk) flush();
    }

    static constexpr std::size_t kChunk = 1 << 20;
    std::string buf_;
    std::FILE* file_;
};

}  // namespace planx::dxf
