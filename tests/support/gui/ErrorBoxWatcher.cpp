#include "ErrorBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>

namespace {

bool ShowsStopIcon(QDialog* box) {
    auto* icon = box->findChild<QLabel*>(QStringLiteral("errorIcon"));
    if (!icon) return false;
    const QPixmap shown = icon->pixmap();
    const QPixmap stop = box->style()
                             ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, box)
                             .pixmap(shown.size());
    return !shown.isNull() && shown.toImage() == stop.toImage();
}

}  // namespace

QVector<ErrorBoxWatcher::Seen> ErrorBoxWatcher::Run(const std::function<void()>& action) {
    QVector<Seen> seen;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        Seen record;
        if (auto* view = box->findChild<QPlainTextEdit*>()) {
            record.text = view->toPlainText();
        } else {
            for (QLabel* label : box->findChildren<QLabel*>()) record.text += label->text();
        }
        record.title = box->windowTitle();
        record.stopIcon = ShowsStopIcon(box);
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
            record.buttons << button->text();
        record.geometry = box->frameGeometry();
        record.screen = box->screen()->availableGeometry();
        seen.push_back(record);
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start();
    action();
    return seen;
}
