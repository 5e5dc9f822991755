#pragma once
// The Japanese faces the windows ask for are Windows fonts; on Linux fontconfig
// would hand out a Latin face for them. Call once after the application exists.

namespace sorivan::options {

// "ＭＳ ゴシック" -> IPAGothic, Noto Sans Mono CJK JP;
// "ＭＳ Ｐゴシック" -> IPAPGothic, Noto Sans CJK JP.
void registerFontSubstitutes();

} // namespace sorivan::options
