#include "support/gui/ErrorBoxWatcher.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

namespace {

bool ShowsStopIcon(QMessageBox* box) {
    const QPixmap shown = box->iconPixmap();
    // The icon is requested at the shown size so that the images can be compared pixel by pixel. A
    // box without an icon is refused first, before two empty images could compare equal.
    const QPixmap stop = box->style()
                             ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, box)
                             .pixmap(shown.size());
    return !shown.isNull() && shown.toImage() == stop.toImage();
}

// Searches the whole subtree, since the button may sit inside a container.
bool HasButton(QAccessibleInterface* node) {
    if (node->role() == QAccessible::PushButton) return true;
    for (int i = 0; i < node->childCount(); ++i) {
        if (HasButton(node->child(i))) return true;
    }
    return false;
}

// Whether a screen reader walking the box meets the message before the OK button.
bool MessageBeforeButton(QDialog* box, const QString& message) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(box);
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child->text(QAccessible::Name) == message) return true;
        if (HasButton(child)) return false;
    }
    return false;
}

// What of the label can be brought onto the screen: the whole label, or, in a pane that
// scrolls it, the pane's view, if the pane scrolls it from end to end and it is no wider.
QRect Viewed(const QLabel* label) {
    const QWidget* view = label->parentWidget();
    const auto* pane = qobject_cast<const QAbstractScrollArea*>(view->parentWidget());
    if (!pane || pane->viewport() != view)
        return {label->mapToGlobal(label->contentsRect().topLeft()), label->contentsRect().size()};
    const QScrollBar* scroll = pane->verticalScrollBar();
    const bool reachesEveryLine =
        scroll->maximum() - scroll->minimum() >= label->height() - view->height();
    if (!reachesEveryLine || label->width() > view->width()) return {};
    return {view->mapToGlobal(QPoint(0, 0)), view->size()};
}

// Whether every line of the label's text, broken as the label breaks it, is as wide as the
// label at most, and all of them as high, with the label on the screen or scrolled onto it.
bool Readable(const QLabel* label, const QRect& screen) {
    const QRect shown = label->contentsRect();
    QString text = label->text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    bool fits = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(shown.width());
        fits = fits && line.naturalTextWidth() <= shown.width();
        height += line.height();
    }
    layout.endLayout();
    const QRect viewed = Viewed(label);
    return fits && height <= shown.height() + 1 && !viewed.isEmpty() && screen.contains(viewed);
}

}  // namespace

QVector<ErrorBoxWatcher::Seen> ErrorBoxWatcher::Run(const std::function<void()>& action) {
    QVector<Seen> seen;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        Seen record;
        record.text = box->text();
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text() != record.text) continue;
            record.font = label->font();
            record.textWidth = label->width();
            record.plainText = label->textFormat() == Qt::PlainText;
            record.messageReadable = Readable(label, box->screen()->availableGeometry());
        }
        record.title = box->windowTitle();
        record.stopIcon = ShowsStopIcon(box);
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
            record.buttons << button->text();
            record.okButton = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        }
        record.geometry = box->frameGeometry();
        record.clientSize = box->size();
        record.screen = box->screen()->availableGeometry();
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(box);
        record.alertRole = node->role() == QAccessible::AlertMessage;
        record.accessibleName = node->text(QAccessible::Name);
        record.messageBeforeButton = MessageBeforeButton(box, record.text);
        record.transientParent = box->windowHandle()->transientParent();
        seen.push_back(record);
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start();
    action();
    return seen;
}
