#include "forms/TApplication.h"

#include "forms/ApplicationTitle.h"
#include "forms/web/Dom.h"

namespace forms {

struct TApplication::Peer {};

TApplication::TApplication(int& /*argc*/, char** /*argv*/) : peer_(std::make_unique<Peer>()) {
    Application = this;
}

TApplication::~TApplication() { Application = nullptr; }

// The page's icon is its own, inlined in it.
void TApplication::Initialize() { title_ = TitleFromPagePath(dom::PagePath(), dom::LowerCase); }

// The browser runs the event loop: the program keeps its state, and the forms their
// elements, for as long as the page is open.
int TApplication::Run() {
    if (!forms_.empty()) forms_.front()->Show();
    dom::HandOverToBrowser();
}

}  // namespace forms
