#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace checkletter {

// Base of the errors the program raises; each carries the text shown to the user, and the
// user's own text it quotes, if any, so that whoever shows the message can tell that text
// from the sentence around it without parsing the message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    // The message `before` + `quoted` + `after`, where `quoted` is the user's own text.
    Exception(std::string_view before, std::string_view quoted, std::string_view after)
        : quotedStart_(before.size()), quotedSize_(quoted.size()) {
        message_.reserve(before.size() + quoted.size() + after.size());
        message_.append(before).append(quoted).append(after);
    }

    [[nodiscard]] const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

    // The user's text as it stands in Message(); a view with no data when it quotes none.
    [[nodiscard]] std::string_view Quoted() const noexcept {
        if (quotedStart_ == kNone) return {};
        return std::string_view(message_).substr(quotedStart_, quotedSize_);
    }

private:
    static constexpr std::size_t kNone = std::string::npos;

    std::string message_;
    std::size_t quotedStart_ = kNone;
    std::size_t quotedSize_ = 0;
};

// Raised when a text is not a valid integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;

    // The text that is not an integer, as typed.
    [[nodiscard]] std::string_view Text() const noexcept { return Quoted(); }
};

}  // namespace checkletter
