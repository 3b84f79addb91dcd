#pragma once

#include <sys/types.h>

// The peak resident memory so far (VmHWM) of a running process, read from /proc. Throws
// std::runtime_error when the process is gone.
long PeakMemoryKiB(pid_t pid);
