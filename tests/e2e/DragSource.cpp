// A program of another process that text is dragged from, as a user drags from an editor:
// a QTextEdit holding the UTF-8 text read from standard input, all of it selected. It says
// on standard output where a press picks the selection up ("ready X Y", in the screen's
// coordinates), the text it holds ("holds HEX", the UTF-8 bytes in hexadecimal), and, after
// each drag that leaves it, the text it kept ("kept HEX"), which a drop that the target
// reported as a move deletes.
#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <cstdio>

namespace {

void Say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class Editor : public QTextEdit {
public:
    explicit Editor(const QString& text) : dragged_(text) {
        setPlainText(text);
        // Selected from the end back to the start, so that the start is in view.
        QTextCursor all(document());
        all.movePosition(QTextCursor::End);
        all.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
        setTextCursor(all);
    }

protected:
    // The editor's own text/plain of a selection turns line and paragraph separators into
    // line feeds: a source of the other breaks offers them as they are.
    QMimeData* createMimeDataFromSelection() const override {
        dragStarted_ = true;
        auto* data = new QMimeData;
        data->setText(dragged_);
        return data;
    }

    // The drag runs inside the move that starts it, and the editor deletes the selection on
    // a move before that returns.
    void mouseMoveEvent(QMouseEvent* event) override {
        QTextEdit::mouseMoveEvent(event);
        if (!dragStarted_) return;
        dragStarted_ = false;
        Say("kept " + toPlainText().toUtf8().toHex());
    }

private:
    const QString dragged_;
    mutable bool dragStarted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) return 2;
    Editor editor(QString::fromUtf8(input.readAll()));
    editor.setWindowTitle(QStringLiteral("drag source"));
    editor.setGeometry(20, 280, 400, 150);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor)) return 2;
    QTextCursor start = editor.textCursor();
    start.setPosition(1);
    const QPoint press = editor.viewport()->mapToGlobal(editor.cursorRect(start).center());
    Say("ready " + QByteArray::number(press.x()) + " " + QByteArray::number(press.y()));
    Say("holds " + editor.toPlainText().toUtf8().toHex());
    return QApplication::exec();
}
