/*
 * Passes geometry straight to the native widget and has the owning form relink its focus chain
 * when a tab order changes.
 */
#include "forms/TControl.h"

#include <QWidget>

#include "forms/TForm.h"

namespace forms {

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }

void TControl::SetBounds(int left, int top, int width, int height) {
    widget_->setGeometry(left, top, width, height);
}

void TControl::SetTabOrder(int tabOrder) {
    tabOrder_ = tabOrder;
    // The number is stored first because the chain is built from the controls' current tab orders.
    owner_.ChainTabOrder();
}

}  // namespace forms
