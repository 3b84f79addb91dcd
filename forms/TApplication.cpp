/*
 * Turns a std::exception thrown by an event handler into an error box and a false result for the
 * caller.
 */
#include "forms/TApplication.h"

#include <exception>

#include "forms/ErrorBox.h"

namespace forms {

TApplication* Application = nullptr;

bool TApplication::Dispatch(const std::function<void()>& handler) noexcept {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        ShowErrorBox(title_, error.what());
        return false;
    }
}

}  // namespace forms
