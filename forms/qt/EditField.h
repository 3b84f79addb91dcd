#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace forms {

class TEdit;

// The toolkit's line edit, with two changes: each typed character goes through the owner's
// OnKeyPress first, and text that comes in from a paste or a drop keeps its first line.
class EditField : public QLineEdit {
public:
    EditField(TEdit& owner, QWidget* parent);

    // Where the character at `offset` is drawn, in the field's coordinates; empty past the text.
    QRect CharacterRect(int offset) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class DropKind { Whole, PartCopied, Refused };
    DropKind KindOfDrop(const QDropEvent& event) const;
    void AcceptAsTheDropWillBe(QDragMoveEvent* event);
    void PasteFirstLine(QClipboard::Mode mode);
    void InsertFirstLine(const QString& incoming);
    void TypeThroughOnKeyPress(QKeyEvent* event);
    void TakeKey(QKeyEvent* event);

    TEdit& owner_;
};

}  // namespace forms
