#include "forms/ErrorBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "forms/ErrorBoxText.h"
#include "forms/qt/QtText.h"

namespace forms {
namespace {

// Messages quote user input, which may be huge. Up to this many characters the message
// is a plain label, as in any message box; beyond it, a scrolling view keeps the box on
// the screen.
constexpr qsizetype kLongMessage = 2000;

QWidget* MessageWidget(const QString& text, QWidget* parent) {
    const int maxWidth = std::min(480, parent->screen()->availableGeometry().width() / 2);
    if (text.size() <= kLongMessage) {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);  // the message quotes user input: never markup
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (label->sizeHint().width() > maxWidth) {
            label->setWordWrap(true);
            label->setFixedWidth(maxWidth);
        }
        return label;
    }
    auto* view = new QPlainTextEdit(text, parent);
    view->setReadOnly(true);
    view->setFrameShape(QFrame::NoFrame);
    view->viewport()->setAutoFillBackground(false);
    view->setFocusPolicy(Qt::NoFocus);
    // Wrapping at word boundaries searches a huge word for a break again and again: it
    // takes minutes on a megabyte of digits.
    view->setWordWrapMode(QTextOption::WrapAnywhere);
    view->setFixedSize(maxWidth, 12 * view->fontMetrics().lineSpacing());
    return view;
}

}  // namespace

void ShowErrorBox(std::string_view caption, std::string_view message) {
    QDialog box(QApplication::activeWindow());
    box.setWindowTitle(ToQString(caption));
    box.setModal(true);

    auto* icon = new QLabel(&box);
    const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    icon->setPixmap(
        box.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);
    icon->setObjectName(QStringLiteral("errorIcon"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);

    auto* layout = new QGridLayout(&box);
    layout->addWidget(icon, 0, 0);
    layout->addWidget(MessageWidget(ToQString(ErrorBoxText(message)), &box), 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ok->setFocus();
    box.exec();
}

}  // namespace forms
