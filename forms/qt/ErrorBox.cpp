#include "forms/ErrorBox.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <cmath>

#include "forms/ErrorBoxText.h"
#include "forms/qt/QtText.h"

namespace forms {
namespace {

constexpr char kErrorBoxName[] = "ErrorBox";

// Announced as an alert, as Qt's own message box is, so that screen readers read it out.
QAccessibleInterface* ErrorBoxAccessibility(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || widget->objectName() != QLatin1String(kErrorBoxName)) return nullptr;
    return new QAccessibleWidget(widget, QAccessible::AlertMessage);
}

// Plain text that wraps at a word boundary where it can and anywhere where it must, so that
// no run of characters, however long, widens the box. A QLabel wraps at word boundaries
// only; this one keeps QLabel's accessible text and lays the text out itself.
class MessageLabel : public QLabel {
public:
    MessageLabel(const QString& text, int maxWidth, QWidget* parent) : QLabel(text, parent) {
        setTextFormat(Qt::PlainText);
        layout_.setText(text);
        layout_.setFont(font());
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_.setTextOption(option);
        qreal height = 0;
        qreal width = 0;
        layout_.beginLayout();
        for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
            line.setLineWidth(maxWidth);
            line.setPosition(QPointF(0, height));
            height += line.height();
            width = std::max(width, line.naturalTextWidth());
        }
        layout_.endLayout();
        setFixedSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        layout_.draw(&painter, QPointF(0, 0));
    }

private:
    QTextLayout layout_;
};

}  // namespace

void ShowErrorBox(std::string_view caption, std::string_view message) {
    static const bool factoryInstalled = (QAccessible::installFactory(ErrorBoxAccessibility), true);
    (void)factoryInstalled;

    QDialog box(QApplication::activeWindow());
    box.setObjectName(QLatin1String(kErrorBoxName));
    box.setWindowTitle(ToQString(caption));
    box.setModal(true);

    auto* icon = new QLabel(&box);
    const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    icon->setPixmap(
        box.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);
    icon->setObjectName(QStringLiteral("errorIcon"));

    // Created before the button, so that screen readers meet the message first.
    const int maxWidth = std::min(480, box.screen()->availableGeometry().width() / 2);
    auto* text = new MessageLabel(ToQString(ErrorBoxText(message)), maxWidth, &box);
    text->setObjectName(QStringLiteral("errorMessage"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);

    auto* layout = new QGridLayout(&box);
    layout->addWidget(icon, 0, 0);
    layout->addWidget(text, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ok->setFocus();
    box.exec();
}

}  // namespace forms
