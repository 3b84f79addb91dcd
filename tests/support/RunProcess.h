#pragma once

#include <string>
#include <vector>

namespace support {

struct ProcessResult {
    int exitStatus = -1;  // -1 when the process did not exit normally
    long peakMemoryKiB = 0;
    double wallSeconds = 0;
};

// Runs `argv` with its three standard streams connected to the given files and waits
// for it. Nothing passes through a shell.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& stdinPath,
                         const std::string& stdoutPath, const std::string& stderrPath);

}  // namespace support
