#pragma once

#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVector>
#include <functional>

// Watches for error boxes while an action runs, records what each showed and closes it
// the way a user would, with Enter on its OK button.
class ErrorBoxWatcher {
public:
    struct Seen {
        QString text;
        QString title;
        QMessageBox::Icon icon;
        QStringList buttons;
        QRect geometry;
        QRect screen;
    };

    // Runs `action`; every box it opens is recorded and closed.
    QVector<Seen> Run(const std::function<void()>& action);
};
