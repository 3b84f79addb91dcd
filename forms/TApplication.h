#pragma once

// The forms layer: TApplication, TForm, TLabel, TEdit, TButton and the error box, in plain
// C++. A backend (forms/qt/, forms/win32/ or forms/web/; forms/CMakeLists.txt picks one)
// defines the Peer structs and the members not defined in forms/*.cpp: see forms/README.md.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/TForm.h"

namespace forms {

// The application object: the toolkit, the forms it owns, the event loop, and the one
// place where an error escaping an event handler is caught and shown.
class TApplication {
public:
    // The native application; each backend defines it.
    struct Peer;

    // Starts the toolkit and makes this the global Application. One per process.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Takes the title from the executable's name and the icon from the MAINICON resource.
    void Initialize();

    // Creates a form owned by the application; the first one is the main form.
    template <class Form>
    void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        forms_.push_back(std::move(form));
    }

    // Shows the main form and dispatches events until it is closed.
    int Run();

    const std::string& Title() const { return title_; }

    // Runs an event handler. An error it raises is shown in the error box and ends the
    // handling of that one event; returns false then. Nothing propagates into the toolkit.
    [[nodiscard]] bool Dispatch(const std::function<void()>& handler) noexcept;

private:
    std::unique_ptr<Peer> peer_;
    std::string title_;
    // Destroyed before the toolkit.
    std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* Application;

}  // namespace forms
