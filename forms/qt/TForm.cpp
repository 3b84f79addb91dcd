#include "forms/TForm.h"

#include "forms/qt/Accessible.h"
#include "forms/qt/Peers.h"
#include "forms/qt/QtText.h"

namespace forms {

// A plain top-level QWidget is announced as a filler; a form is the application's window.
TForm::TForm() : peer_(std::make_unique<Peer>(Peer{std::make_unique<QWidget>()})) {
    SetAccessible(peer_->window.get(), WithRole<QAccessible::Window>);
}

TForm::~TForm() = default;

void TForm::SetCaption(std::string_view caption) {
    peer_->window->setWindowTitle(ToQString(caption));
}

void TForm::SetBounds(int left, int top, int clientWidth, int clientHeight) {
    peer_->window->move(left, top);
    peer_->window->resize(clientWidth, clientHeight);
}

void TForm::SetFont(std::initializer_list<std::string_view> families, int pixelSize) {
    // Starting from the current font keeps its other attributes, such as weight.
    QFont font = peer_->window->font();
    QStringList names;
    for (std::string_view family : families) names << ToQString(family);
    font.setFamilies(names);
    font.setPixelSize(pixelSize);
    peer_->window->setFont(font);
}

// The window gives the focus, when first activated, to the first control of the chain; the
// toolkit's own choice follows where the window itself stands in its focus chain.
void TForm::Show() {
    const std::vector<TControl*> chain = TabChain();
    if (!chain.empty() && !peer_->window->focusWidget()) WidgetOf(*chain.front())->setFocus();
    peer_->window->show();
}

void TForm::ChainTabOrder() {
    const std::vector<TControl*> chain = TabChain();
    for (TControl* control : chain) WidgetOf(*control)->setFocusPolicy(Qt::StrongFocus);
    // Links neighbours in order: for A, B, C it sets A to B, then B to C. A chain of one links
    // nothing.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(WidgetOf(*chain[i - 1]), WidgetOf(*chain[i]));
}

}  // namespace forms
