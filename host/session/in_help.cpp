/*
 * Finds one topic in a help file's text and builds the lines the console prints for it. help_shown
 * reads the whole file and passes its text to help_topic_text, which splits it into lines, finds
 * the heading and gathers the text below.
 */
#include "host/session/in_help.h"

#include "platform/fs/fs_file.h"

#include <cctype>
#include <iterator>
#include <sstream>
#include <vector>

namespace planx::host {

namespace {

bool underline(const std::string& line) {
    // An empty line is no underline; without this check it would pass the loop and turn the line
    // above a blank one into a heading.
    if (line.empty()) return false;
    for (char c : line)
        if (c != '-' && c != '=') return false;
    return true;
}

bool same_text(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string without_cr(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

std::optional<std::string> help_topic_text(const std::string& contents, const std::string& topic) {
    const std::string wanted = topic.empty() ? "Contents" : topic;
    std::vector<std::string> lines;
    std::istringstream in(contents);
    for (std::string line; std::getline(in, line);) lines.push_back(without_cr(line));
    // The last line has none below it, so it can't be a heading.
    auto heading = [&](std::size_t i) { return i + 1 < lines.size() && !lines[i].empty() && underline(lines[i + 1]); };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!heading(i) || !same_text(lines[i], wanted)) continue;
        std::vector<std::string> body;
        // Starts past the heading and its underline and stops at the next heading or the end;
        // trailing blank lines are then dropped.
        for (std::size_t k = i + 2; k < lines.size() && !heading(k); ++k) body.push_back(lines[k]);
        while (!body.empty() && body.back().empty()) body.pop_back();
        std::string text = lines[i];
        for (const std::string& b : body) text += "\n" + b;
        return text;
    }
    return std::nullopt;
}

std::string help_shown(const std::string& file, const std::string& topic) {
    std::ifstream in = planx::fs::open_in(file, true);
    if (!in.is_open()) return {};
    const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (std::optional<std::string> text = help_topic_text(contents, topic)) return "\n" + *text;
    return "\nNo help topic \"" + (topic.empty() ? std::string("Contents") : topic) + "\" in " + file + ".";
}

}  // namespace planx::host
