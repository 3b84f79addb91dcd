#include "forms/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

#include "forms/ErrorBoxText.h"
#include "forms/qt/QtText.h"

namespace forms {

// The toolkit's box is announced as an alert with its message before its button, and keeps
// itself within the screen.
void ShowErrorBox(std::string_view caption, std::string_view message) {
    QMessageBox box(QMessageBox::Critical, ToQString(ErrorBoxTitle(caption)),
                    ToQString(ErrorBoxText(message)), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace forms
