#include "forms/TEdit.h"

#include "forms/qt/Accessible.h"
#include "forms/qt/EditField.h"
#include "forms/qt/EditFieldAccessible.h"
#include "forms/qt/Peers.h"

namespace forms {

TEdit::TEdit(TForm& owner) : TControl(owner, MakeControlPeer<EditField>(*this, WindowOf(owner))) {
    SetAccessible(WidgetOf(*this), EditFieldAccessible::Make);
}

std::string TEdit::Text() const { return WidgetOf<EditField>(*this)->text().toStdString(); }

}  // namespace forms
