/*
 * Polls from a timer while the action runs. A modal box holds the action in a nested event loop
 * where the timer keeps firing, so a tick can find the box, copy what it shows into the results
 * and press Enter, which lets the action go on. Anything but a visible, active modal QMessageBox
 * is passed over.
 */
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
#include <QTimer>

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
            // The message label is recognised only by its text.
            if (label->text() != record.text) continue;
            record.font = label->font();
            record.textWidth = label->width();
            record.plainText = label->textFormat() == Qt::PlainText;
        }
        record.title = box->windowTitle();
        record.stopIcon = ShowsStopIcon(box);
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
            record.buttons << button->text();
            // With several buttons, the last one found stays here.
            record.okButton = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        }
        record.geometry = box->frameGeometry();
        record.clientSize = box->size();
        record.screen = box->screen()->availableGeometry();
        record.alertRole =
            QAccessible::queryAccessibleInterface(box)->role() == QAccessible::AlertMessage;
        record.messageBeforeButton = MessageBeforeButton(box, record.text);
        seen.push_back(record);
        // Comes last because closing the box may destroy it.
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start();
    action();
    return seen;
}
