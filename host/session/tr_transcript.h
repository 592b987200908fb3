// The host's command line as a person would see it: prompts with the answers typed, everything
// the application prints, alerts, and (when asked for) a trace of dialogs and host commands.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace planx::host {

class Transcript {
public:
    // Text as printed (ads_printf, ads_prompt, host messages); taken as it stands, not copied.
    void print(std::string_view text);
    // A prompt, then the answer given to it; the answer ends the line.
    void prompt(const std::string& text) { print(text); }
    void answer(const std::string& text);
    // An alert box: each line of the text becomes a "** ALERT: " line.
    void alert(const std::string& text);
    // One trace line (dialogs, host commands), kept only while tracing is on.
    void trace(const std::string& text);

    // The whole text so far, and the alerts one by one.
    const std::string& text() const { return text_; }
    const std::vector<std::string>& alerts() const { return alerts_; }
    // Forgets what was captured (the output stream is left as it is).
    void clear();

    // Where the text also goes as it is made (stdout for the console; null for none), through
    // `encode` when given (the drawing's code page to the terminal's UTF-8). Each piece is flushed
    // at once only when the stream is a terminal, where a person reads the prompts as they come;
    // into a file or a pipe the stream's buffer is left to do its work.
    void set_output(std::FILE* out, std::function<std::string(const std::string&)> encode = {});
    // Flushes each piece also into a pipe: an interactive session whose reader answers the prompts.
    void set_flush_each(bool on) { flush_ = on; }
    // Whether answers are written (false on an interactive terminal, where the user's typing shows).
    void set_echo(bool on) { echo_ = on; }
    void set_tracing(bool on) { tracing_ = on; }
    // Whether the text is kept in memory (tests read it; a long console run need not keep it).
    void set_capture(bool on) { capture_ = on; }
    bool tracing() const { return tracing_; }
    // Ends the last line, if it is open, so the output ends with a line feed.
    void finish();

private:
    void emit(std::string_view text);

    std::string text_;
    std::vector<std::string> alerts_;
    std::FILE* out_ = nullptr;
    bool flush_ = false;  // out_ is a terminal
    std::function<std::string(const std::string&)> encode_;
    bool echo_ = true;
    bool tracing_ = false;
    bool capture_ = true;
    char last_ = '\n';  // the last character emitted
    bool after_answer_ = true;  // at the start, as after a RETURN: a leading line feed is dropped
};

// The session's transcript.
Transcript& transcript();

}  // namespace planx::host
