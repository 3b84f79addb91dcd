/*
 * Holds the global Application and turns exceptions from event handlers into an error box and a
 * false result.
 */
#include "forms/TApplication.h"

#include <exception>

#include "checkletter/Exception.h"
#include "forms/ErrorBox.h"
#include "forms/ErrorBoxText.h"

namespace forms {

TApplication* Application = nullptr;

// As the function is noexcept, an exception of another type, or one thrown while the box is being
// shown, ends the program.
bool TApplication::Dispatch(const std::function<void()>& handler) noexcept {
    try {
        handler();
        return true;
    } catch (const checkletter::Exception& error) {
        ShowErrorBox(ErrorBoxTitle(title_), ErrorBoxText(error.Message(), error.Quoted()));
    } catch (const std::exception& error) {
        ShowErrorBox(ErrorBoxTitle(title_), ErrorBoxText(error.what()));
    }
    return false;
}

}  // namespace forms
