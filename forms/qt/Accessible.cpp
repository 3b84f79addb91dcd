#include "forms/qt/Accessible.h"

namespace forms {
namespace {

constexpr char kMakerProperty[] = "formsAccessibleMaker";

QAccessibleInterface* MadeByItsMaker(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    const QVariant maker = widget ? widget->property(kMakerProperty) : QVariant();
    if (!maker.isValid()) return nullptr;
    // A property holds the maker as the number SetAccessible made of it, and gives it back.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<AccessibleMaker>(maker.value<quintptr>())(widget);
}

}  // namespace

void SetAccessible(QWidget* widget, AccessibleMaker make) {
    // Factories installed later are asked first, so the toolkit's own comes after this one.
    static const bool installed = (QAccessible::installFactory(MadeByItsMaker), true);
    (void)installed;
    widget->setProperty(kMakerProperty, QVariant::fromValue(reinterpret_cast<quintptr>(make)));
}

}  // namespace forms
