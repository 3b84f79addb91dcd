/*
 * Shows a message in a modal critical box, after ending it with a full stop where needed.
 */
#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace forms {

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    // "disk full" gains a full stop, while "disk full." stays. The cast keeps UTF-8 bytes from
    // 0x80 up from comparing as negative.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

void ShowErrorBox(std::string_view caption, std::string_view message) {
    const std::string text = ErrorBoxText(message);
    QMessageBox box(QMessageBox::Critical,
                    QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // the message quotes user input: never markup
    box.exec();
}

}  // namespace forms
