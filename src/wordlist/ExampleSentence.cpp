#include "wordlist/ExampleSentence.h"

#include "text/Cp932.h"

namespace sorivan::wordlist {

namespace {

enum class Token { Other, Open, Close, Bar };

// The mark's characters, half-width or full-width (［ ］ ｜).
Token tokenAt(std::string_view text, std::size_t pos, std::size_t length) {
    const std::string_view c = text.substr(pos, length);
    if (c == "[" || c == "\x81\x6d")
        return Token::Open;
    if (c == "]" || c == "\x81\x6e")
        return Token::Close;
    if (c == "|" || c == "\x81\x62")
        return Token::Bar;
    return Token::Other;
}

// Byte offset of the first occurrence of `word` that starts on a character,
// so that a match can't begin on a trail byte.
std::size_t findWord(std::string_view text, std::string_view word) {
    if (word.empty())
        return std::string_view::npos;
    for (std::size_t pos = 0; pos + word.size() <= text.size();
         pos += text::charLength(text, pos)) {
        if (text.compare(pos, word.size(), word) == 0)
            return pos;
    }
    return std::string_view::npos;
}

SentenceCheck readMark(std::string_view field, std::size_t open, std::size_t openLength) {
    SentenceCheck bad{SentenceVerdict::BadMark, {}};
    std::size_t bar = std::string_view::npos;
    std::size_t barLength = 0;
    for (std::size_t pos = open + openLength; pos < field.size();) {
        const std::size_t length = text::charLength(field, pos);
        switch (tokenAt(field, pos, length)) {
        case Token::Open:
            return bad;
        case Token::Bar:
            if (bar != std::string_view::npos)
                return bad;
            bar = pos;
            barLength = length;
            break;
        case Token::Close: {
            const std::size_t inner = open + openLength;
            const std::size_t targetEnd = bar == std::string_view::npos ? pos : bar;
            SentenceCheck found{SentenceVerdict::Sentence, {}};
            ExampleSentence& s = found.sentence;
            s.before = field.substr(0, open);
            s.target = field.substr(inner, targetEnd - inner);
            if (bar != std::string_view::npos)
                s.reading = field.substr(bar + barLength, pos - bar - barLength);
            s.after = field.substr(pos + length);
            if (s.target.empty() || (bar != std::string_view::npos && s.reading.empty()))
                return bad;
            return found;
        }
        case Token::Other:
            break;
        }
        pos += length;
    }
    return bad; // never closed
}

// Kana, kanji and the marks that go with them, by their CP932 codes.
bool isJapaneseChar(std::string_view c) {
    const auto b0 = static_cast<unsigned char>(c[0]);
    if (c.size() == 1)
        return b0 >= 0xA6 && b0 <= 0xDF; // half-width katakana
    const unsigned code = b0 << 8 | static_cast<unsigned char>(c[1]);
    return code == 0x8158                        // 々
           || code == 0x815B                     // ー
           || (code >= 0x829F && code <= 0x82F1) // hiragana
           || (code >= 0x8340 && code <= 0x8396) // katakana
           || (b0 >= 0x88 && b0 <= 0x9F && code >= 0x889F) || (b0 >= 0xE0 && b0 <= 0xFC);
}

// The text up to its last whole character: a lead byte that ends the line
// has lost its second byte, and on the sheet it would take the next bracket
// or space for one.
std::string_view wholeCharacters(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = text::charLength(text, pos);
        if (length == 1 && text::isLeadByte(static_cast<unsigned char>(text[pos])))
            return text.substr(0, pos); // only ever the last byte
        pos += length;
    }
    return text;
}

} // namespace

bool holdsJapanese(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = text::charLength(text, pos);
        if (isJapaneseChar(text.substr(pos, length)))
            return true;
        pos += length;
    }
    return false;
}

SentenceCheck readExampleSentence(std::string_view field, std::string_view kanji) {
    field = wholeCharacters(field);
    if (!holdsJapanese(field))
        return {};
    for (std::size_t pos = 0; pos < field.size();) {
        const std::size_t length = text::charLength(field, pos);
        if (tokenAt(field, pos, length) == Token::Open)
            return readMark(field, pos, length);
        pos += length;
    }
    const std::size_t at = findWord(field, kanji);
    if (at == std::string_view::npos)
        return {SentenceVerdict::MissingWord, {}};
    SentenceCheck found{SentenceVerdict::Sentence, {}};
    found.sentence.before = field.substr(0, at);
    found.sentence.target = kanji;
    found.sentence.after = field.substr(at + kanji.size());
    return found;
}

} // namespace sorivan::wordlist
