// A record's kind ("LINE", "LAYER"), as a record holds it: one pointer to the process's single copy
// of that text. A drawing of a million records holds a few dozen kinds, so that each record keeps
// 8 bytes here rather than a string of 32, and kinds compare by address when both are records'.
// It reads as the std::string it stands for.
#pragma once

#include <compare>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace planx::db {

class RecordType {
public:
    RecordType() = default;
    explicit RecordType(std::string_view text) : text_(kept(text)) {}

    RecordType& operator=(std::string_view text) {
        text_ = kept(text);
        return *this;
    }
    RecordType& operator=(const std::string& text) { return *this = std::string_view(text); }
    RecordType& operator=(const char* text) { return *this = std::string_view(text); }

    const std::string& str() const { return *text_; }
    operator const std::string&() const { return *text_; }  // NOLINT: reads as the string
    operator std::string_view() const { return *text_; }    // NOLINT

    const char* c_str() const { return text_->c_str(); }
    const char* data() const { return text_->data(); }
    std::size_t size() const { return text_->size(); }
    std::size_t length() const { return text_->size(); }
    bool empty() const { return text_->empty(); }
    char operator[](std::size_t i) const { return (*text_)[i]; }
    char front() const { return text_->front(); }
    char back() const { return text_->back(); }
    std::string::const_iterator begin() const { return text_->begin(); }
    std::string::const_iterator end() const { return text_->end(); }
    std::string substr(std::size_t at = 0, std::size_t n = std::string::npos) const { return text_->substr(at, n); }
    std::size_t find(std::string_view s, std::size_t at = 0) const { return text_->find(s, at); }
    std::size_t find(char c, std::size_t at = 0) const { return text_->find(c, at); }
    int compare(std::string_view s) const { return std::string_view(*text_).compare(s); }
    void clear() { text_ = &none(); }
    void assign(std::string_view text) { *this = text; }

    // One copy of each text: the same address for the same text.
    friend bool operator==(const RecordType& a, const RecordType& b) { return a.text_ == b.text_; }
    friend bool operator==(const RecordType& a, const std::string& b) { return *a.text_ == b; }
    friend bool operator==(const RecordType& a, const char* b) { return *a.text_ == b; }
    friend bool operator==(const RecordType& a, std::string_view b) { return std::string_view(*a.text_) == b; }
    friend std::strong_ordering operator<=>(const RecordType& a, const RecordType& b) { return *a.text_ <=> *b.text_; }
    friend std::strong_ordering operator<=>(const RecordType& a, const std::string& b) { return *a.text_ <=> b; }
    friend std::strong_ordering operator<=>(const RecordType& a, const char* b) { return *a.text_ <=> b; }
    friend std::strong_ordering operator<=>(const RecordType& a, std::string_view b) {
        return std::string_view(*a.text_) <=> b;
    }

    friend std::string operator+(const RecordType& a, const std::string& b) { return *a.text_ + b; }
    friend std::string operator+(const RecordType& a, const char* b) { return *a.text_ + b; }
    friend std::string operator+(const RecordType& a, char b) { return *a.text_ + b; }
    friend std::string operator+(const std::string& a, const RecordType& b) { return a + *b.text_; }
    friend std::string operator+(std::string&& a, const RecordType& b) { return std::move(a) + *b.text_; }
    friend std::string operator+(const char* a, const RecordType& b) { return a + *b.text_; }
    friend std::string operator+(char a, const RecordType& b) { return a + *b.text_; }
    friend std::ostream& operator<<(std::ostream& os, const RecordType& t);

private:
    // The kept copy of a text (never freed while the process runs: records point at it).
    static const std::string* kept(std::string_view text);
    static const std::string& none() {
        static const std::string empty;
        return empty;
    }

    const std::string* text_ = &none();
};

}  // namespace planx::db
