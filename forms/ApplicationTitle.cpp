#include "forms/ApplicationTitle.h"

#include <QString>

namespace forms {

std::string TitleFromExecutablePath(std::string_view path) {
    QString name = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    name.truncate(name.indexOf(QLatin1Char('.')) < 0 ? name.size()
                                                     : name.indexOf(QLatin1Char('.')));
    if (name.isEmpty()) return {};
    // The first character may be a surrogate pair; it is kept whole and unchanged.
    const qsizetype firstLength = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return (name.left(firstLength) + name.mid(firstLength).toLower()).toStdString();
}

}  // namespace forms
