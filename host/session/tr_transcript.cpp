/*
 * Keeps a running transcript of a session and copies it to an output stream as it is made. Printed
 * text, prompts, answers, alerts and trace lines all end in emit, which appends to the captured
 * text, remembers the last character and writes through the optional encoder. A flag links an
 * answer to the next print, which drops one leading line feed. The same flag and the last
 * character tell finish whether a line is still open.
 */
#include "host/session/tr_transcript.h"

#include "host/session/host_session.h"

#include <unistd.h>

namespace planx::host {

Transcript& transcript() { return session().part<Transcript>(); }

void Transcript::set_output(std::FILE* out, std::function<std::string(const std::string&)> encode) {
    // Buffered text for the old stream goes out before the switch, so it cannot appear after text
    // written to the new one.
    if (out_ != nullptr && out_ != out) std::fflush(out_);
    out_ = out;
    encode_ = std::move(encode);
    // This replaces whatever set_flush_each chose, so that call has to come after this one.
    flush_ = out != nullptr && isatty(fileno(out)) != 0;
}

void Transcript::emit(std::string_view text) {
    if (text.empty()) return;
    // The captured text is the unencoded one; only the stream sees the result of encode_.
    if (capture_) text_ += text;
    last_ = text.back();
    if (out_) {
        if (encode_) {
            const std::string shown = encode_(std::string(text));
            std::fwrite(shown.data(), 1, shown.size(), out_);
        } else {
            std::fwrite(text.data(), 1, text.size(), out_);
        }
        if (flush_) std::fflush(out_);
    }
}

void Transcript::print(std::string_view text) {
    if (text.empty()) return;
    if (after_answer_) {
        // The answer's RETURN already ended its line: a leading line feed is that one.
        after_answer_ = false;
        if (text.front() == '\n') {
            // Only one line feed is dropped: "\n\nName" prints as "\nName", and a lone "\n"
            // becomes empty, which emit ignores.
            emit(text.substr(1));
            return;
        }
    }
    emit(text);
}

void Transcript::answer(const std::string& text) {
    if (echo_) emit(text);
    if (echo_) emit("\n");
    after_answer_ = true;
}

void Transcript::alert(const std::string& text) {
    alerts_.push_back(text);
    std::string lines;
    std::size_t start = 0;
    // "A\nB" gives "\n** ALERT: A\n** ALERT: B", and an empty text still gives one alert line.
    for (;;) {
        std::size_t nl = text.find('\n', start);
        lines += "\n** ALERT: " + text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    print(lines);
}

void Transcript::trace(const std::string& text) {
    if (tracing_) print("\n>> " + text);
}

void Transcript::clear() {
    text_.clear();
    alerts_.clear();
    after_answer_ = true;
    last_ = '\n';
}

void Transcript::finish() {
    if (!after_answer_ && last_ != '\n') emit("\n");
}

}  // namespace planx::host
