#include "ErrorBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTest>

QVector<ErrorBoxWatcher::Seen> ErrorBoxWatcher::Run(const std::function<void()>& action) {
    QVector<Seen> seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        Seen record{box->text(), box->windowTitle(), box->icon(), {}, box->frameGeometry(),
                    box->screen()->geometry()};
        for (QAbstractButton* button : box->buttons()) record.buttons << button->text();
        seen.push_back(record);
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start();
    action();
    return seen;
}
