#pragma once
// CP932 bytes of the core to and from the QString of the widgets.

#include <QString>
#include <string>
#include <string_view>

namespace sorivan::platform {

// Never fails; bytes CP932 does not map come back as the codec's escapes.
QString toQString(std::string_view cp932);

// Throws text::EncodeError for the first character CP932 cannot hold.
std::string toCp932(const QString& text);

} // namespace sorivan::platform
