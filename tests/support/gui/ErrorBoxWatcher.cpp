#include "ErrorBoxWatcher.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

namespace {

bool ShowsStopIcon(QMessageBox* box) {
    const QPixmap shown = box->iconPixmap();
    const QPixmap stop = box->style()
                             ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, box)
                             .pixmap(shown.size());
    return !shown.isNull() && shown.toImage() == stop.toImage();
}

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

// Whether every line of the label's text, broken as the label breaks it, is as wide as the
// label at most, and all of them as high, with the label on the screen.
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
    const QRect onScreen(label->mapToGlobal(shown.topLeft()), shown.size());
    return fits && height <= shown.height() + 1 && screen.contains(onScreen);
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
