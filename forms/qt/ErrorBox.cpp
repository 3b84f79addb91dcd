#include "forms/ErrorBox.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QTextLayout>

#include "forms/qt/QtText.h"

namespace forms {
namespace {

// The lines `text` takes at `width`: broken between words where it can, or else anywhere.
QStringList LinesWithin(const QString& text, const QFont& font, int width,
                        QTextOption::WrapMode wrap) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// The toolkit's box breaks its message between words only, and is as wide as the screen
// for a word wider than that, so the word's end and the rest of its line are cut. This one
// stays within the screen, frame and all, and breaks a word too wide for it at its line's end.
class ErrorMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const int frame = frameGeometry().width() - width();
        const int boxWidth = std::min(width(), screen()->availableGeometry().width() - frame);
        setFixedWidth(boxWidth);
        layout()->activate();
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const int lineWidth = label->contentsRect().width();
        const auto lines = [label](int width, QTextOption::WrapMode wrap) {
            return LinesWithin(label->text(), label->font(), width, wrap);
        };
        if (lines(lineWidth, QTextOption::WrapAtWordBoundaryOrAnywhere) !=
            lines(lineWidth, QTextOption::WordWrap)) {
            // A pixel to spare: the label rounds each line's width up.
            label->setText(lines(lineWidth - 1, QTextOption::WrapAtWordBoundaryOrAnywhere)
                               .join(QLatin1Char('\n')));
        }
        setFixedSize(boxWidth, layout()->totalHeightForWidth(boxWidth));
    }
};

}  // namespace

// The toolkit's box is announced as an alert with its message before its button.
void ShowErrorBox(std::string_view caption, std::string_view text) {
    ErrorMessageBox box(QMessageBox::Critical, ToQString(caption), ToQString(text), QMessageBox::Ok,
                        QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace forms
