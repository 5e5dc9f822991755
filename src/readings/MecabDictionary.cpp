/*
 * Checks a MeCab dictionary folder before MeCab opens it. sys.dic and unk.dic are checked by their
 * header fields and size, matrix.bin by a size derived from its two counts and against sys.dic's
 * id counts, char.bin by a size derived from its category count, and dicrc for a bos-feature key.
 * Each check appends its messages to one shared list instead of stopping, so dictionaryFaults
 * reports every fault it finds. Every integer in these files is read little-endian.
 */
#include "readings/MecabDictionary.h"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

namespace sorivan::readings {

namespace {

// A compiled dictionary (sys.dic, unk.dic) opens with ten 32-bit counts,
// the first its size mixed with this mark, then its character set in 32
// bytes; the three parts it counts follow.
constexpr std::uint32_t DictionaryMark = 0xef718f77u;
// readCompiled refuses any other value in the second count.
constexpr std::uint32_t DictionaryVersion = 102;
// 72 bytes in all: ten counts of four bytes, then the 32-byte character set name starting at byte
// 40.
constexpr std::uint64_t DictionaryHeader = 10 * 4 + 32;
// char.bin: a count of categories, their names in 32 bytes each, then a
// 32-bit entry for each code point of the Basic Multilingual Plane but one.
constexpr std::uint64_t CategoryName = 32;
// 65535 entries of four bytes each.
constexpr std::uint64_t CharacterEntries = 0xFFFF;

std::optional<std::uint64_t> sizeOf(const std::string& path) {
    struct stat info {};
    // A path that exists but is not a regular file, such as a folder, counts as missing.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::string head(const std::string& path, std::size_t bytes) {
    std::ifstream file(path, std::ios::binary);
    std::string text(bytes, '\0');
    file.read(text.data(), static_cast<std::streamsize>(bytes));
    // Shorter than asked when the file holds fewer bytes or cannot be opened (gcount is then 0);
    // callers compare the length to spot a cut file.
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

std::uint32_t word32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Little-endian: bytes 01 00 00 00 give 1. The caller must have at least four bytes from at.
    for (std::size_t k = 4; k-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

std::uint32_t word16(const std::string& bytes, std::size_t at) {
    // Little-endian: bytes 10 00 give 16.
    return static_cast<unsigned char>(bytes[at]) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

// A file whose size is not the one its header gives.
std::string sizeFault(const std::string& name, std::uint64_t size, std::uint64_t expected) {
    // Smaller than expected reads as cut short, larger as a wrong size.
    return name + (size < expected ? " が途中で切れています" : " の大きさが合いません");
}

struct Compiled {
    std::uint32_t leftIds = 0;
    std::uint32_t rightIds = 0;
    std::string charset;
};

// sys.dic or unk.dic: whole, and of this MeCab's version.
std::optional<Compiled> readCompiled(const std::string& folder, const std::string& name,
                                     std::vector<std::string>& faults) {
    const std::string path = folder + "/" + name;
    const std::optional<std::uint64_t> size = sizeOf(path);
    if (!size) {
        faults.push_back(name + " がありません");
        return std::nullopt;
    }
    const std::string header = head(path, DictionaryHeader);
    if (header.size() < DictionaryHeader) {
        faults.push_back(name + " が途中で切れています");
        return std::nullopt;
    }
    // The first count XOR the mark must equal the three part sizes plus the header: parts of 100,
    // 200 and 300 give 672. The sum is taken in 64 bits so it cannot wrap.
    const std::uint64_t expected = word32(header, 0) ^ DictionaryMark;
    const std::uint64_t parts = std::uint64_t{word32(header, 24)} + word32(header, 28) +
                                word32(header, 32) + DictionaryHeader;
    // Either mismatch marks a file of another format or version, caught before its size is
    // compared.
    if (word32(header, 4) != DictionaryVersion || expected != parts) {
        faults.push_back(name + " は MeCab の辞書として読めません");
        return std::nullopt;
    }
    if (*size != expected) {
        faults.push_back(sizeFault(name, *size, expected));
        return std::nullopt;
    }
    // The left and right id counts at bytes 16 and 20 are kept to compare with matrix.bin.
    Compiled compiled{word32(header, 16), word32(header, 20), {}};
    // Named in a message: printable ASCII only, anything else left out.
    for (std::size_t k = 40; k < DictionaryHeader && header[k] != '\0'; ++k)
        if (header[k] > ' ' && header[k] < 0x7F)
            compiled.charset += header[k];
    return compiled;
}

// Case, '-' and '_' are ignored, so "UTF-8", "utf_8" and "Utf8" all match; an empty name does not.
bool isUtf8Name(const std::string& charset) {
    std::string plain;
    for (const char c : charset)
        if (c != '-' && c != '_')
            plain += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return plain == "utf8";
}

void checkMatrix(const std::string& folder, const std::optional<Compiled>& system,
                 std::vector<std::string>& faults) {
    const std::string name = "matrix.bin";
    const std::string path = folder + "/" + name;
    const std::optional<std::uint64_t> size = sizeOf(path);
    if (!size) {
        faults.push_back(name + " がありません");
        return;
    }
    const std::string header = head(path, 4);
    if (header.size() < 4) {
        faults.push_back(name + " が途中で切れています");
        return;
    }
    const std::uint64_t left = word16(header, 0);
    const std::uint64_t right = word16(header, 2);
    // Each count is 16 bits and each cell two bytes: counts of 3 and 2 need 4 + 12 = 16 bytes. The
    // sys.dic comparison is made only when the size is right and sys.dic was read.
    if (*size != 4 + 2 * left * right)
        faults.push_back(sizeFault(name, *size, 4 + 2 * left * right));
    else if (system && (system->leftIds != left || system->rightIds != right))
        faults.push_back(name + " が sys.dic と合いません");
}

void checkCharacters(const std::string& folder, std::vector<std::string>& faults) {
    const std::string name = "char.bin";
    const std::string path = folder + "/" + name;
    const std::optional<std::uint64_t> size = sizeOf(path);
    if (!size) {
        faults.push_back(name + " がありません");
        return;
    }
    const std::string header = head(path, 4);
    const std::uint64_t expected =
        header.size() < 4 ? 4 : 4 + CategoryName * word32(header, 0) + 4 * CharacterEntries;
    if (header.size() < 4 || *size != expected)
        faults.push_back(sizeFault(name, *size, expected));
}

// dicrc: MeCab starts only with bos-feature set.
void checkSettings(const std::string& folder, std::vector<std::string>& faults) {
    std::ifstream file(folder + "/dicrc");
    if (!file) {
        faults.push_back("dicrc がありません");
        return;
    }
    bool any = false;
    bool bos = false;
    for (std::string line; std::getline(file, line);) {
        const auto first = line.find_first_not_of(" \t\r");
        // Blank lines and lines starting with ';' or '#' after leading blanks are not settings.
        if (first == std::string::npos || line[first] == ';' || line[first] == '#')
            continue;
        any = true;
        // The key ends at the first space, tab or '=': "bos-feature = x" gives "bos-feature";
        // without one, the rest of the line is the key.
        const std::string key = line.substr(first, line.find_first_of(" \t=", first) - first);
        bos = bos || key == "bos-feature";
    }
    // A file holding only comments is reported apart from one lacking the key.
    if (!any)
        faults.push_back("dicrc が空です");
    else if (!bos)
        faults.push_back("dicrc に bos-feature がありません");
}

} // namespace

std::string dictionaryFaults(const std::string& folder) {
    std::vector<std::string> faults;
    const std::optional<Compiled> system = readCompiled(folder, "sys.dic", faults);
    // The character set is judged only when sys.dic passed its own checks.
    if (system && !isUtf8Name(system->charset))
        faults.push_back("sys.dic は " +
                         (system->charset.empty() ? "UTF-8 でない" : system->charset) +
                         " の辞書です（UTF-8 の辞書が要ります）");
    readCompiled(folder, "unk.dic", faults);
    // matrix.bin is still size-checked when sys.dic failed; only the id comparison is skipped.
    checkMatrix(folder, system, faults);
    checkCharacters(folder, faults);
    checkSettings(folder, faults);
    std::string text;
    for (const std::string& fault : faults)
        text += (text.empty() ? "" : "、") + fault;
    return text;
}

} // namespace sorivan::readings
