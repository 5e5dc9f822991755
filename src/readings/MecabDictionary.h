#pragma once
// A look at MeCab's compiled dictionary before the library is given it:
// MeCab refuses a damaged one without saying why, and reads a dictionary
// of another character set as if it were UTF-8, finding no readings.

#include <string>

namespace sorivan::readings {

// What is wrong with the dictionary in `folder`, file by file (UTF-8), one
// fault after another; empty when its files are whole and it is UTF-8.
// Only the files' sizes and headers are read.
std::string dictionaryFaults(const std::string& folder);

} // namespace sorivan::readings
