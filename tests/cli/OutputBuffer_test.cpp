#include "cli/OutputBuffer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct WriteCase {
    std::string name;
    // Writes the two bytes "Z\n" through one of the buffer's ways in.
    std::function<void(cli::OutputBuffer&)> writeLine;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class OutputBufferFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(file_, nullptr); }
    void TearDown() override { std::fclose(file_); }

    int Fd() const { return fileno(file_); }
    std::size_t WrittenSize() const {
        struct stat status {};
        EXPECT_EQ(fstat(Fd(), &status), 0);
        return static_cast<std::size_t>(status.st_size);
    }
    // Moves the file's offset, so only once the buffer has written its last bytes.
    std::string Written() const {
        std::string bytes(WrittenSize(), '\0');
        EXPECT_EQ(std::fseek(file_, 0, SEEK_SET), 0);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file_), bytes.size());
        return bytes;
    }

    std::FILE* file_ = std::tmpfile();
};

class OutputBufferWrites : public OutputBufferFile,
                           public testing::WithParamInterface<WriteCase> {};

// Output larger than the buffer: the buffer is written out each time it fills, never
// before, and nothing is lost or repeated.
TEST_P(OutputBufferWrites, WritesOutEachTimeTheBufferFills) {
    const auto buffer = std::make_unique<cli::OutputBuffer>(Fd(), "the file");
    constexpr std::size_t kLines = 40'000;  // 80,000 bytes, more than one buffer
    for (std::size_t line = 1; line <= kLines; ++line) {
        GetParam().writeLine(*buffer);
        const std::size_t total = 2 * line;
        const std::size_t written = WrittenSize();
        // Stops at the first fault, before a buffer that does not flush runs over its end.
        ASSERT_LE(written, total);
        ASSERT_LE(total - written, cli::OutputBuffer::kSize) << "after line " << line;
        ASSERT_EQ(written % 2, 0u);  // whole lines only, as the buffer's size is even
    }
    buffer->Flush();
    std::string expected;
    for (std::size_t line = 0; line < kLines; ++line) expected += "Z\n";
    EXPECT_EQ(Written(), expected);
}

// A reservation one byte larger than the room left must not take that room: the bytes
// written in place would run one past the buffer's end.
TEST_F(OutputBufferFile, ReservationOneByteTooLargeWritesTheBufferOutFirst) {
    const auto buffer = std::make_unique<cli::OutputBuffer>(Fd(), "the file");
    const std::string start(cli::OutputBuffer::kSize - 4, 'a');
    buffer->Append(start);
    const std::string_view digits = "12345";
    char* at = buffer->Reserve(digits.size());
    buffer->Commit(std::copy(digits.begin(), digits.end(), at));
    buffer->Append('\n');
    buffer->Flush();
    EXPECT_TRUE(Written() == start + "12345\n") << Written().size() << " bytes written";
}

INSTANTIATE_TEST_SUITE_P(WaysIn, OutputBufferWrites,
                         testing::ValuesIn(std::vector<WriteCase>{
                             {"ByteByByte",
                              [](cli::OutputBuffer& out) {
                                  out.Append('Z');
                                  out.Append('\n');
                              }},
                             {"AsText",
                              [](cli::OutputBuffer& out) { out.Append(std::string_view("Z\n")); }},
                             {"InPlace",
                              [](cli::OutputBuffer& out) {
                                  char* at = out.Reserve(2);
                                  std::memcpy(at, "Z\n", 2);
                                  out.Commit(at + 2);
                              }},
                         }),
                         [](const auto& info) { return info.param.name; });

}  // namespace
