#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace forms {

// Every text crosses into Qt here; back out, QString::toStdString gives UTF-8.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt's lowering, for the application title.
inline std::string LowerCase(std::string_view text) {
    return ToQString(text).toLower().toStdString();
}

}  // namespace forms
