#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "cli/OutputBuffer.h"
#include "text/QuotedText.h"

namespace cli {

// The program's name, set once: every message starts with it.
inline constexpr std::string_view kMessagePrefix = "letra-dni-cli: ";
inline constexpr std::string_view kProgramName =
    kMessagePrefix.substr(0, kMessagePrefix.size() - 2);

// An untrusted text in a message, shown escaped and maybe shortened (see text::WriteQuoted).
// `head` is the text, or at least its first text::kHeadBytes bytes when `size` is larger.
struct Quoted {
    std::string_view head;
    std::size_t size;
};

// Writes every message of the program, as coreutils' error() does: the program's name,
// the parts in order (verbatim text, numbers, quoted texts), and a newline.
class Messages {
public:
    // With `besideOutput`, each message is written at once, after the output before it, so
    // that on a terminal it shows next to the line it is about.
    Messages(OutputBuffer& errors, OutputBuffer& output, bool besideOutput, text::Display display)
        : errors_(errors), output_(output), besideOutput_(besideOutput), display_(display) {}

    template <typename... Parts>
    void Report(const Parts&... parts) {
        if (besideOutput_) output_.Flush();
        char* out = errors_.Reserve(kMessagePrefix.size() + (MaxSize(parts) + ...) + 1);
        out = Put(out, kMessagePrefix);
        ((out = Put(out, parts)), ...);
        *out++ = '\n';
        errors_.Commit(out);
        if (besideOutput_) errors_.Flush();
    }

private:
    static std::size_t MaxSize(std::string_view text) { return text.size(); }
    static std::size_t MaxSize(std::size_t) { return 20; }
    static std::size_t MaxSize(const Quoted&) { return text::kMaxQuotedSize; }

    static char* Put(char* out, std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }
    static char* Put(char* out, std::size_t number) {
        return std::to_chars(out, out + 20, number).ptr;
    }
    char* Put(char* out, const Quoted& text) const {
        return text::WriteQuoted(out, text.head, text.size, display_);
    }

    OutputBuffer& errors_;
    OutputBuffer& output_;
    bool besideOutput_;
    text::Display display_;
};

}  // namespace cli
