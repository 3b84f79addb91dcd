#pragma once

#include <windows.h>

#include "forms/TApplication.h"

namespace forms {

// Runs the work of a window procedure for one message. An error it raises is shown like
// any event handler's and never unwinds into the system's code, which cannot pass it on.
template <class Work>
LRESULT Guarded(Work&& work) noexcept {
    LRESULT result = 0;
    (void)Application->Dispatch([&] { result = work(); });
    return result;
}

}  // namespace forms
