#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWindow>
#include <functional>

// Watches for error boxes while an action runs, records what each showed and closes it
// the way a user would, with Enter.
class ErrorBoxWatcher {
public:
    struct Seen {
        QString text;
        QString title;
        bool stopIcon = false;  // shows the style's critical-message icon
        QStringList buttons;
        QRect geometry;  // with the frame
        QSize clientSize;
        QRect screen;
        QRect okButton;  // in screen coordinates
        QFont font;      // the message's
        int textWidth = 0;
        bool plainText = false;  // the message is never read as markup
        // Each line of the message, as the box draws it, fits the box, on the screen.
        bool messageReadable = false;
        bool alertRole = false;                    // for screen readers, as a standard message box
        QString accessibleName;                    // what a screen reader names the alert by
        bool messageBeforeButton = false;          // in the accessibility tree
        const QWindow* transientParent = nullptr;  // the window it is kept over
    };

    // Runs `action`; every box it opens is recorded and closed.
    QVector<Seen> Run(const std::function<void()>& action);
};
