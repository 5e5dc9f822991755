#pragma once
// A MeCab dictionary folder of the test's own, whole or damaged file by
// file. It holds no words: a dictionary is judged by its files' sizes and
// headers before MeCab is given it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace sorivan::tests {

enum DictionaryDamage : unsigned {
    SoundDictionary = 0,
    TruncatedSystem = 1, // sys.dic cut short
    NoMatrix = 2,        // matrix.bin missing
    EmptySettings = 4,   // dicrc empty
    EucJpSystem = 8,     // sys.dic compiled for EUC-JP
};

namespace fake_dictionary {

inline void put32(std::string& bytes, std::uint32_t value) {
    for (int k = 0; k < 4; ++k)
        bytes += static_cast<char>(value >> (8 * k) & 0xFF);
}

inline void put16(std::string& bytes, std::uint32_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8 & 0xFF);
}

inline void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A compiled dictionary of one left and one right id and `data` bytes of parts.
inline std::string compiled(const std::string& charset, std::uint32_t data) {
    std::string bytes;
    put32(bytes, 0xef718f77u ^ (72 + data));
    for (const std::uint32_t value : {102u, 0u, 0u, 1u, 1u, data, 0u, 0u, 0u})
        put32(bytes, value);
    bytes += charset;
    bytes.resize(72 + data, '\0');
    return bytes;
}

} // namespace fake_dictionary

inline void writeFakeMecabDictionary(const std::filesystem::path& folder, unsigned damage) {
    using namespace fake_dictionary;
    std::filesystem::create_directories(folder);
    std::string system = compiled(damage & EucJpSystem ? "EUC-JP" : "UTF-8", 4096);
    if (damage & TruncatedSystem)
        system.resize(1000);
    write(folder / "sys.dic", system);
    write(folder / "unk.dic", compiled("UTF-8", 64));
    std::filesystem::remove(folder / "matrix.bin");
    if (!(damage & NoMatrix)) {
        std::string matrix;
        put16(matrix, 1);
        put16(matrix, 1);
        put16(matrix, 0);
        write(folder / "matrix.bin", matrix);
    }
    std::string characters;
    put32(characters, 1);
    characters += std::string("DEFAULT").append(25, '\0');
    characters.append(4 * 0xFFFF, '\0');
    write(folder / "char.bin", characters);
    write(folder / "dicrc", damage & EmptySettings
                                ? std::string()
                                : "cost-factor = 800\nbos-feature = BOS/EOS,*,*,*,*,*,*,*,*\n");
}

} // namespace sorivan::tests
