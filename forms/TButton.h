#pragma once

#include <QKeySequence>
#include <QList>
#include <string>
#include <string_view>

#include "forms/TControl.h"

class QPushButton;
class QShortcut;

namespace forms {

class TButton : public TControl {
public:
    explicit TButton(TForm& owner);

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    // Default: Enter anywhere in the form clicks the button. Cancel: Escape does.
    bool Default() const { return defaultShortcut_ != nullptr; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return cancelShortcut_ != nullptr; }
    void SetCancel(bool isCancel);

    // Raised by a mouse click, by Space or Enter while the button has focus, and by the
    // Default and Cancel keys.
    TNotifyEvent OnClick;

private:
    void Click();
    void SetShortcut(QShortcut*& shortcut, bool wanted, const QList<QKeySequence>& keys);

    TForm& form_;
    QPushButton* button_;
    // Owned by the form's window, like the button.
    QShortcut* defaultShortcut_ = nullptr;
    QShortcut* cancelShortcut_ = nullptr;
};

}  // namespace forms
