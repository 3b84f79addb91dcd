/*
 * Waits for an X event by polling the connection between looks at Xlib's own queue, so that
 * XNextEvent is called only once an event is there to take.
 */
#include "bench/NextEvent.h"

#include <poll.h>

#include <cerrno>
#include <system_error>

bool NextEvent(Display* display, XEvent& event, std::chrono::steady_clock::time_point deadline) {
    while (XPending(display) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        // An interrupted poll is no failure: the loop works out the time left again.
        if (poll(&connection, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "poll");
    }
    XNextEvent(display, &event);
    return true;
}
