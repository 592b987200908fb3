// The writer's output: tags formatted into a buffer of fixed size that is handed to the file
// whenever it fills.
#pragma once

#include "host/db/db_group.h"
#include "host/db/db_links.h"
#include "host/db/db_packed.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace planx::dxf {

struct CodeLine;  // a group code's line (dxf_out.cpp)

// A drawing that cannot be written as it is (a group the format has no code for, a number that
// is not finite): the save fails and the old file stays.
struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Out {
public:
    // Without a file the text is kept, for take.
    explicit Out(std::FILE* file = nullptr);

    void str(int code, std::string_view v);  // control characters written as ^J, a caret as "^ "
    void raw(int code, std::string_view v);  // a tag kept as read
    // A text of the program's own (a subclass marker, a section's name): no line break in it.
    void marker(int code, std::string_view v);
    void real(int code, double v);
    void integer(int code, std::int64_t v);
    void handle(int code, db::Handle h);
    void point(int code, const db::Point3& p, bool two_d = false);
    void group(const db::Group& g, bool two_d = false);  // any model group
    void group(const db::GroupRef& g, bool two_d = false);  // the same, read in place
    // Whole lines of the program's own (a marker's code and name, each with its line end).
    void lines(std::string_view text) {
        if (text.size() > kLine) [[unlikely]]
            return long_lines(text);
        copy_text(room(kLine), text.data(), text.size());
        at_ += text.size();
    }

    void flush();  // to the file; fails with WriteError when the file does

    // The handles of what the file leaves out (erased entities, the objects they own), or null
    // when it leaves out nothing: links to them are not written (db_links.h).
    const db::HandleSet* gone = nullptr;

    // What the writer left out of the file, one sentence each, for the caller's warnings.
    std::vector<std::string> left_out;
    std::string take() {
        flush();
        return std::move(text_);
    }

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 20;
    static constexpr std::size_t kLine = 40;  // room for a group code or a number and its line end

    // A short text copied without a call: two copies of 8 (or 4) bytes that overlap; any length.
    [[gnu::always_inline]] static void copy_text(char* to, const char* from, std::size_t n) {
        if (n >= 8 && n <= 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4 && n < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n < 4) {
            for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
        } else {
            std::memcpy(to, from, n);
        }
    }

    // Room for n more characters.
    char* room(std::size_t n) {
        if (static_cast<std::size_t>(limit_ - at_) < n) flush();
        return at_;
    }
    // The bodies of real, str and integer, for the calls of this file (a code's line is of
    // the file's table).
    void put_real(int c, double v);
    void put_str(int c, std::string_view v);
    void put_int(const CodeLine& l, std::int64_t v);
    void line(const CodeLine& l, std::string_view v);
    void text(std::string_view v);  // as it is, of any length
    void long_text(std::string_view v);
    void long_lines(std::string_view text);
    void end_line() {
        *room(1) = '\n';
        ++at_;
    }

    std::unique_ptr<char[]> buf_;
    char* at_;
    char* limit_;
    std::string text_;
    std::FILE* file_;
};

}  // namespace planx::dxf
