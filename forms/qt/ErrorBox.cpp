#include "forms/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

#include "forms/qt/QtText.h"

namespace forms {

// The toolkit's box is announced as an alert with its message before its button, and keeps
// itself within the screen.
void ShowErrorBox(std::string_view caption, std::string_view text) {
    QMessageBox box(QMessageBox::Critical, ToQString(caption), ToQString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace forms
