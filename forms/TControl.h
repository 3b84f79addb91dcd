#pragma once

#include "forms/TObject.h"

class QWidget;

namespace forms {

class TForm;

// A control placed on a form at fixed pixel coordinates within its client area. The form
// owns it; its widget is a child of the form's window.
class TControl : public TObject {
public:
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);

    // Position among the form's focusable controls; Tab moves to the next higher one.
    // Controls that never get one (labels) take no focus.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int tabOrder);

    QWidget* Widget() const { return widget_; }

protected:
    TControl(TForm& owner, QWidget* widget) : owner_(owner), widget_(widget) {}

private:
    TForm& owner_;
    QWidget* widget_;
    int tabOrder_ = -1;
};

}  // namespace forms
