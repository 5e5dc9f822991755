#pragma once
// A path from Qt as the core's file functions take it: in the bytes the
// system's file names use, so that any name a dialog returns opens.

#include <QString>
#include <filesystem>

namespace sorivan::files {

std::filesystem::path localPath(const QString& path);

} // namespace sorivan::files
