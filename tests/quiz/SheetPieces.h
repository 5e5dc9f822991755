#pragma once
// The text sheet's pieces as the quiz tests spell them out.

#include "text/Cp932.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace sorivan::quiz {

inline std::string sj(std::u32string_view text) {
    return text::encodeCp932(text);
}

inline std::string spaces(std::size_t count) {
    return std::string(count, ' ');
}

inline const std::string Gap = "    ";
inline const std::string Box = "[" + spaces(24) + "]";

} // namespace sorivan::quiz
