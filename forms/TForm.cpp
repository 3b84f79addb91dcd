#include "forms/TForm.h"

#include <QAccessibleWidget>
#include <algorithm>

namespace forms {
namespace {

constexpr char kFormWindowName[] = "TForm";

// A plain top-level QWidget is announced as a filler; a form is the application's window.
QAccessibleInterface* FormWindowAccessibility(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || widget->objectName() != QLatin1String(kFormWindowName)) return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

TForm::TForm() : window_(std::make_unique<QWidget>()) {
    static const bool factoryInstalled =
        (QAccessible::installFactory(FormWindowAccessibility), true);
    (void)factoryInstalled;
    window_->setObjectName(QLatin1String(kFormWindowName));
}

TForm::~TForm() = default;

std::string TForm::Caption() const { return window_->windowTitle().toStdString(); }

void TForm::SetCaption(std::string_view caption) {
    window_->setWindowTitle(
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TForm::SetBounds(int left, int top, int clientWidth, int clientHeight) {
    window_->move(left, top);
    window_->resize(clientWidth, clientHeight);
}

void TForm::SetFont(const QStringList& families, int pixelSize) {
    QFont font = window_->font();
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    window_->setFont(font);
}

void TForm::Show() { window_->show(); }

void TForm::ChainTabOrder() {
    std::vector<TControl*> chain;
    for (const auto& control : controls_) {
        if (control->TabOrder() >= 0) chain.push_back(control.get());
    }
    std::stable_sort(chain.begin(), chain.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TControl* control : chain) control->Widget()->setFocusPolicy(Qt::StrongFocus);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1]->Widget(), chain[i]->Widget());
}

}  // namespace forms
