#pragma once
// CP932 bytes of the core to and from the QString of the widgets.

#include <QString>
#include <string>
#include <string_view>

namespace sorivan::text {
class EncodeError;
}

namespace sorivan::files {

// Never fails; bytes CP932 does not map come back as the codec's escapes.
QString toQString(std::string_view cp932);

// Throws text::EncodeError for the first character CP932 cannot hold.
std::string toCp932(const QString& text);

// The error box's words for a character CP932 cannot hold, the same for every
// use: "3 行目の「𠮟」は Shift_JIS で保存できません" for the use "保存".
QString unencodableMessage(const text::EncodeError& error, const QString& use);

// toCp932 for a use of the text ("保存", "印刷"): a character CP932 cannot
// hold throws std::runtime_error with unencodableMessage's words.
std::string toCp932For(const QString& text, const QString& use);

} // namespace sorivan::files
