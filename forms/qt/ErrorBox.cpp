#include "forms/ErrorBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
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
// for a word wider than that, so the word's end and the rest of its line are cut; and it
// grows as tall as its message, OK below the screen's edge. This one stays within the area
// that panels leave free, frame and all: it breaks a word too wide for it at its line's end,
// and a message too tall for it scrolls, OK below it.
class ErrorMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QRect available = screen()->availableGeometry();
        const QSize frame = frameGeometry().size() - size();
        const int widest = available.width() - frame.width();
        const int boxHeight = available.height() - frame.height();
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QString message = label->text();
        int boxWidth = std::min(width(), widest);
        FitWidth(*label, message, boxWidth);
        // Before it scrolls, a message takes the width that the toolkit's box left free.
        if (NeededHeight(boxWidth) > boxHeight && boxWidth < widest)
            FitWidth(*label, message, boxWidth = widest);
        if (NeededHeight(boxWidth) > boxHeight) {
            BreakWithin(*label, message, ScrollLabel(*label));
            setFixedSize(boxWidth, boxHeight);
        } else {
            setFixedSize(boxWidth, NeededHeight(boxWidth));
        }
        // Placed by the toolkit at the size it chose, which it may have outgrown.
        adjustPosition(parentWidget());
    }

private:
    void FitWidth(QLabel& label, const QString& message, int boxWidth) {
        setFixedWidth(boxWidth);
        layout()->activate();
        BreakWithin(label, message, label.contentsRect().width());
    }

    // A label that the toolkit does not wrap has no height for a width (-1, which it would
    // refuse with a warning as a negative size): its own height holds then.
    int NeededHeight(int boxWidth) {
        layout()->activate();
        return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(boxWidth)
                                             : layout()->totalSizeHint().height();
    }

    // Breaks the message anywhere in a word too wide for `lineWidth`, with a pixel to spare,
    // since the label rounds each line's width up; a message without one is left whole.
    static void BreakWithin(QLabel& label, const QString& message, int lineWidth) {
        const auto lines = [&](int width, QTextOption::WrapMode wrap) {
            return LinesWithin(message, label.font(), width, wrap);
        };
        const bool wordTooWide = lines(lineWidth, QTextOption::WrapAtWordBoundaryOrAnywhere) !=
                                 lines(lineWidth, QTextOption::WordWrap);
        label.setText(wordTooWide ? lines(lineWidth - 1, QTextOption::WrapAtWordBoundaryOrAnywhere)
                                        .join(QLatin1Char('\n'))
                                  : message);
    }

    // Puts the label where it stands in a pane that scrolls it up and down; returns the
    // width its lines have there.
    int ScrollLabel(QLabel& label) {
        auto* grid = static_cast<QGridLayout*>(layout());
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(&label), &row, &column, &rows, &columns);
        grid->removeWidget(&label);
        auto* pane = new QScrollArea(this);
        pane->setMinimumWidth(label.width());  // what the box's width left the label
        pane->setFrameShape(QFrame::NoFrame);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        pane->setWidgetResizable(true);
        pane->setWidget(&label);
        grid->addWidget(pane, row, column, rows, columns);
        pane->show();
        layout()->activate();
        return pane->viewport()->width() - label.contentsMargins().left() -
               label.contentsMargins().right() - 2 * label.margin();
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
