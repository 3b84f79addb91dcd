#pragma once

#include <exception>
#include <string>
#include <utility>

namespace checkletter {

// Base of the errors the program raises; each carries the text shown to the user.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Raised when a text is not a valid integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace checkletter
