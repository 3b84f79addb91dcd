#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace cli {

// Splits a file descriptor into lines ending in "\n" (the last one may lack it). Memory
// follows the longest line, not the length of the input.
class LineReader {
public:
    // `beforeBlockingRead` runs before each read, so that answers to lines already
    // read reach an interactive user before the program waits for more.
    LineReader(int fd, std::function<void()> beforeBlockingRead);

    // The next line without its "\n", valid until the next call; nothing at the end of
    // the input. Throws std::system_error when reading fails.
    std::optional<std::string_view> Next();

private:
    bool Fill();

    int fd_;
    std::function<void()> beforeBlockingRead_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;    // start of the first unreturned byte
    std::size_t scanned_ = 0;  // bytes before this offset are known to hold no "\n"
    std::size_t end_ = 0;      // end of the bytes read so far
    bool atEnd_ = false;
};

}  // namespace cli
