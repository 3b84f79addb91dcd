/*
 * Finds one field in the text of a process's /proc status.
 */
#include "bench/PeakMemory.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

long PeakMemoryKiB(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    std::ifstream in(path);
    const std::string status{std::istreambuf_iterator<char>(in), {}};
    const auto line = status.find("\nVmHWM:");
    if (line == std::string::npos) throw std::runtime_error("no VmHWM in " + path);
    // Skips the seven characters of newline and label; stol passes over the blanks and stops
    // before the unit.
    return std::stol(status.substr(line + 7));
}
