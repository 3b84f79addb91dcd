#pragma once

#include <cstddef>
#include <string_view>

#include "OutputBuffer.h"

namespace cli {

// Answers one text after another: one output line each, holding the letter, or empty
// for an empty or invalid text, so that output lines stay aligned with the texts. Each
// invalid text also gets a message that names its place ("line 3", "argument 2").
class BatchChecker {
public:
    BatchChecker(OutputBuffer& out, OutputBuffer& errors, std::string_view placeName);

    void Check(std::string_view text);
    bool AnyInvalid() const { return anyInvalid_; }

private:
    void ReportInvalid(std::string_view text);

    OutputBuffer& out_;
    OutputBuffer& errors_;
    std::string_view placeName_;
    std::size_t place_ = 0;
    bool anyInvalid_ = false;
};

}  // namespace cli
