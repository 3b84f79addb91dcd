/*
 * Builds a control around an EditField in the form's window and returns its text as UTF-8.
 */
#include "forms/TEdit.h"

#include "forms/qt/EditField.h"
#include "forms/qt/Peers.h"

namespace forms {

TEdit::TEdit(TForm& owner) : TControl(owner, MakeControlPeer<EditField>(*this, WindowOf(owner))) {}

std::string TEdit::Text() const { return WidgetOf<EditField>(*this)->text().toStdString(); }

}  // namespace forms
