// What the program's parts register when it starts: commands, drawing-info sections, style
// kinds, opening readers, hooks. One key (a name, a tag, a code) belongs to one part; a second
// claim is refused with a message at start-up, and the status tells the caller, who must look at
// it: a program whose parts claim one thing twice does not start.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

enum class [[nodiscard]] reg_status {
    ok,
    duplicate,  // the key is another part's
    unknown,    // no such key may be registered (a name the command table lacks, a kind code)
};

// The first refusal of the list, else ok. The list is evaluated in order, so every registration
// runs and reports even after one was refused.
reg_status reg_all(std::initializer_list<reg_status> results);

// The message of a refused registration: "\nP_ERROR: <what> <key> is registered twice." or
// "... cannot be registered.", on the command line; gives the status.
reg_status reg_refuse(reg_status status, const char* what, const std::string& key);

// The entries of one kind by key, in the order they were registered. Key and Entry need ==.
template <class Key, class Entry>
class registry {
public:
    // what names the kind of entry in messages ("The command", "The drawing-info tag").
    explicit registry(const char* what) : what_(what) {}

    // Adds the entry; a key held by another entry is refused (the first entry stays), the same
    // entry given again changes nothing.
    reg_status add(const Key& key, Entry entry) {
        if (const Entry* held = find(key))
            return *held == entry ? reg_status::ok : reg_refuse(reg_status::duplicate, what_, text(key));
        entries_.emplace_back(key, std::move(entry));
        return reg_status::ok;
    }
    // The entry of the key, or null.
    const Entry* find(const Key& key) const {
        for (const auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    Entry* find(const Key& key) {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    // 1 when the key was held.
    int remove(const Key& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) {
                entries_.erase(it);
                return 1;
            }
        return 0;
    }
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    // In the order of registration.
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const char* what() const { return what_; }

private:
    static std::string text(const std::string& key) { return "\"" + key + "\""; }
    static std::string text(const char* key) { return text(std::string(key ? key : "")); }
    template <class K>
    static std::string text(const K& key) {
        return std::to_string(key);
    }

    const char* what_;
    std::vector<std::pair<Key, Entry>> entries_;
};
