#include "cli/Utf8Input.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::string_literals;

const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kLittleEndianMark = "\xFF\xFE";
const std::string kBigEndianMark = "\xFE\xFF";

// Everything `input` gives: a first read of the least room allowed, then reads of `room`.
// An input that never ends gives far more text than any case holds, and stops there.
std::string ReadToEnd(cli::Utf8Input& input, std::size_t room) {
    constexpr std::size_t kMostText = 1 << 20;
    std::string text;
    std::vector<char> buffer(std::max<std::size_t>(room, 3));
    std::size_t count = input.Read(buffer.data(), 3);
    for (; count > 0 && text.size() <= kMostText; count = input.Read(buffer.data(), room))
        text.append(buffer.data(), count);
    return text;
}

// A file holding `bytes`, to be read from its start.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> FileHolding(const std::string& bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
    EXPECT_EQ(std::fseek(file.get(), 0, SEEK_SET), 0);
    return file;
}

struct InputCase {
    std::string name;
    std::string bytes;
    std::string text;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class Utf8InputReads : public testing::TestWithParam<InputCase> {};

// From a file, in reads of several sizes: what arrives is the same text.
TEST_P(Utf8InputReads, TheTextWhateverTheReadsSize) {
    const InputCase& c = GetParam();
    for (const std::size_t room : {1, 2, 5, 1 << 16}) {
        const auto file = FileHolding(c.bytes);
        cli::Utf8Input input(fileno(file.get()));
        EXPECT_EQ(ReadToEnd(input, room), c.text) << "reads of " << room;
    }
}

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

INSTANTIATE_TEST_SUITE_P(Inputs, Utf8InputReads,
                         testing::ValuesIn(std::vector<InputCase>{
                             {"Plain", "12\n\xC3\xB1\n", "12\n\xC3\xB1\n"},
                             {"Empty", "", ""},
                             {"Utf8Mark", kUtf8Mark + "12\r\n", "12\r\n"},
                             {"Utf8MarkAlone", kUtf8Mark, ""},
                             {"Utf8MarkOnlyAtTheVeryStart", "1" + kUtf8Mark, "1" + kUtf8Mark},
                             {"SecondUtf8MarkKept", kUtf8Mark + kUtf8Mark + "1", kUtf8Mark + "1"},
                             {"BeginningOfAMarkAlone", "\xEF\xBB", "\xEF\xBB"},
                             {"BeginningOfAMarkThenText",
                              "\xEF\xBB"
                              "1",
                              "\xEF\xBB"
                              "1"},
                             {"HalfAUtf16Mark", "\xFF", "\xFF"},
                             {"BytesOfAMarkReversed", "\xBF\xBB\xEF", "\xBF\xBB\xEF"},
                             {"Utf16LittleEndian",
                              kLittleEndianMark + "1\0\r\0\n\0"
                                                  "2\0"s,
                              "1\r\n2"},
                             {"Utf16BigEndian",
                              kBigEndianMark + "\0"
                                               "1\0\n"s,
                              "1\n"},
                             {"Utf16MarkAlone", kLittleEndianMark, ""},
                             {"Utf16OddLastByte",
                              kLittleEndianMark + "1\0"
                                                  "2"s,
                              "1\xEF\xBF\xBD"},
                             {"Utf16HighSurrogateLastIsOneReplacement",
                              kLittleEndianMark + "1\0\x3D\xD8"s, "1\xEF\xBF\xBD"},
                             {"Utf16LongerThanOneRead",
                              kLittleEndianMark + Repeat("\x3D\xD8\x00\xDE\n\0"s, 50'000),
                              Repeat("\xF0\x9F\x98\x80\n", 50'000)},
                         }),
                         [](const auto& info) { return info.param.name; });

// A Ctrl+Z as the input's last byte, as "copy a+b c" writes, ends the input where Windows
// reads text so, whatever the size of the reads; anywhere else it is data.
struct CtrlZCase {
    std::string name;
    std::string bytes;
    std::string textWhereItEnds;
};

void PrintTo(const CtrlZCase& c, std::ostream* os) { *os << c.name; }

class Utf8InputWithAFinalCtrlZ : public testing::TestWithParam<CtrlZCase> {};

TEST_P(Utf8InputWithAFinalCtrlZ, EndsTheInputOnlyWhereAsked) {
    const CtrlZCase& c = GetParam();
    for (const bool finalCtrlZEnds : {true, false}) {
        for (const std::size_t room : {1, 2, 3, 4, 5, 1 << 16}) {
            const auto file = FileHolding(c.bytes);
            cli::Utf8Input input(fileno(file.get()), finalCtrlZEnds);
            const std::string expected = finalCtrlZEnds ? c.textWhereItEnds : c.bytes;
            EXPECT_EQ(ReadToEnd(input, room), expected)
                << "reads of " << room << (finalCtrlZEnds ? ", ending" : ", as data");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Utf8InputWithAFinalCtrlZ,
                         testing::ValuesIn(std::vector<CtrlZCase>{
                             {"AfterTheLastLine", "1\r\n2\r\n\x1A", "1\r\n2\r\n"},
                             {"AfterALineWithoutItsEnd", "12\x1A", "12"},
                             {"Alone", "\x1A", ""},
                             {"TwoAtTheEnd", "1\x1A\x1A", "1\x1A"},
                             {"ThreeAtTheEnd", "1\x1A\x1A\x1A", "1\x1A\x1A"},
                             {"BeforeTheLastLine", "1\n\x1A\n", "1\n\x1A\n"},
                             {"InsideALine",
                              "1\x1A"
                              "2\n",
                              "1\x1A"
                              "2\n"},
                             {"AtTheStart",
                              "\x1A"
                              "12",
                              "\x1A"
                              "12"},
                             {"EveryOtherByte",
                              "\x1A"
                              "1\x1A"
                              "2\x1A"
                              "3\x1A",
                              "\x1A"
                              "1\x1A"
                              "2\x1A"
                              "3"},
                         }),
                         [](const auto& info) { return info.param.name; });

// The Ctrl+Z is a byte of the file, not a character of its text: after a UTF-16 or UTF-8
// mark it ends the input too.
TEST(Utf8InputWithAFinalCtrlZ, EndsTextAfterAnyMark) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {kLittleEndianMark + "1\0\r\0\n\0\x1A"s, "1\r\n"},
        {kBigEndianMark + "\0"
                          "1\x1A"s,
         "1"},
        {kUtf8Mark + "1\x1A", "1"},
        {kUtf8Mark + "\x1A", ""},
    };
    for (const auto& [bytes, text] : cases) {
        const auto file = FileHolding(bytes);
        cli::Utf8Input input(fileno(file.get()), true);
        EXPECT_EQ(ReadToEnd(input, 1 << 16), text) << testing::PrintToString(bytes);
    }
}

// In UTF-16 the Ctrl+Z that ends a file is a byte after whole code units: a code unit
// whose last byte is 0x1A, or the unit 0x001A itself, is text.
TEST(Utf8InputWithAFinalCtrlZ, KeepsUtf16UnitsThatEndInTheByte) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {kBigEndianMark + "\0"
                          "1\0\x1A"s,
         "1\x1A"},
        {kLittleEndianMark + "1\0\x1A\0"s, "1\x1A"},
        {kLittleEndianMark + "1\x1A"s, "\xE1\xA8\xB1"},  // U+1A31
        {kBigEndianMark + "\0\x1A\x1A"s, "\x1A"},
        {kBigEndianMark + "\x1A\x1A"s, "\xE1\xA8\x9A"},  // U+1A1A
    };
    for (const auto& [bytes, text] : cases) {
        for (const std::size_t room : {std::size_t{1}, std::size_t{1} << 16}) {
            const auto file = FileHolding(bytes);
            cli::Utf8Input input(fileno(file.get()), true);
            EXPECT_EQ(ReadToEnd(input, room), text)
                << testing::PrintToString(bytes) << " in reads of " << room;
        }
    }
}

class Utf8InputFromAPipe : public testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        // Windows' C library opens a pipe as text unless told, and its writes would turn
        // "\n" into "\r\n".
        ASSERT_EQ(_pipe(fds_, 1 << 16, _O_BINARY), 0);
#else
        ASSERT_EQ(pipe(fds_), 0);
#endif
    }
    void TearDown() override {
        close(fds_[0]);
        if (fds_[1] >= 0) close(fds_[1]);
    }
    void Write(const std::string& bytes) {
        ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void CloseWriter() {
        close(fds_[1]);
        fds_[1] = -1;
    }

    int fds_[2] = {-1, -1};
};

// Guards against a read that never returns; no answer here takes more than a moment.
constexpr auto kGenerousWait = std::chrono::seconds(20);

// Windows has no FIONREAD on a pipe, and PeekNamedPipe waits for another thread's read of it.
#ifndef _WIN32
struct SplitCase {
    std::string name;
    std::string first;
    std::string second;
    std::string text;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class Utf8InputFromAPipeInTwoWrites : public Utf8InputFromAPipe,
                                      public testing::WithParamInterface<SplitCase> {
protected:
    // Until the reader has taken every byte written so far.
    void AwaitAllRead() const {
        int unread = 1;
        while (ioctl(fds_[0], FIONREAD, &unread) == 0 && unread > 0) std::this_thread::yield();
    }
};

// A mark cut between two reads, as a pipe may bring it, is still a mark.
TEST_P(Utf8InputFromAPipeInTwoWrites, TakesAMarkThatArrivesInTwoReads) {
    const SplitCase& c = GetParam();
    cli::Utf8Input input(fds_[0]);
    Write(c.first);
    auto reading = std::async(std::launch::async, [&] { return ReadToEnd(input, 1 << 16); });
    AwaitAllRead();
    Write(c.second);
    CloseWriter();
    ASSERT_EQ(reading.wait_for(kGenerousWait), std::future_status::ready);
    EXPECT_EQ(reading.get(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Splits, Utf8InputFromAPipeInTwoWrites,
                         testing::ValuesIn(std::vector<SplitCase>{
                             {"Utf8MarkAfterOneByte", "\xEF",
                              "\xBB\xBF"
                              "5\n",
                              "5\n"},
                             {"Utf8MarkAfterTwoBytes", "\xEF\xBB",
                              "\xBF"
                              "5\n",
                              "5\n"},
                             {"LittleEndianMark", "\xFF",
                              "\xFE"
                              "5\0\n\0"s,
                              "5\n"},
                             {"BigEndianMark", "\xFE",
                              "\xFF\0"
                              "5"s,
                              "5"},
                             // The whole mark, then a pause, then the text.
                             {"Utf8MarkAlone", "\xEF\xBB\xBF", "5\n", "5\n"},
                             {"LittleEndianMarkAlone", "\xFF\xFE", "5\0\n\0"s, "5\n"},
                             {"BigEndianMarkAlone", "\xFE\xFF",
                              "\0"
                              "5"s,
                              "5"},
                             {"NotAMarkAfterAll", "\xEF\xBB", "5\n",
                              "\xEF\xBB"
                              "5\n"},
                         }),
                         [](const auto& info) { return info.param.name; });
#endif

// A Ctrl+Z that ends one write is kept back, not dropped: the writer may send more.
TEST_F(Utf8InputFromAPipe, CtrlZAtTheEndOfAWriteIsDataWhenMoreFollows) {
    cli::Utf8Input input(fds_[0], true);
    Write("1\x1A");
    char buffer[16];
    EXPECT_EQ(std::string(buffer, input.Read(buffer, sizeof buffer)), "1");
    Write("2\x1A");
    EXPECT_EQ(std::string(buffer, input.Read(buffer, sizeof buffer)),
              "\x1A"
              "2");
    CloseWriter();
    EXPECT_EQ(input.Read(buffer, sizeof buffer), 0u);
}

// Text typed at a terminal begins no mark: its first line is answered without waiting for
// more.
TEST_F(Utf8InputFromAPipe, PlainTextIsHandedOverAsItArrives) {
    cli::Utf8Input input(fds_[0]);
    Write("5");
    // The writing end stays open during this read, so an answer shows that the input waits neither
    // for more bytes nor for the end. A "5" begins none of the three marks.
    auto firstRead = std::async(std::launch::async, [&] {
        char buffer[16];
        return std::string(buffer, input.Read(buffer, sizeof buffer));
    });
    ASSERT_EQ(firstRead.wait_for(kGenerousWait), std::future_status::ready);
    EXPECT_EQ(firstRead.get(), "5");
    CloseWriter();
}

}  // namespace
