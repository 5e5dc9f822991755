#include "wordlist/ExampleSentence.h"

#include "text/Cp932.h"

#include <optional>

namespace sorivan::wordlist {

namespace {

enum class Token { Other, Open, Close, Bar, RubyOpen, RubyClose, SheetMark };

// The marks' characters, half-width or full-width (［ ］ ｜), the ruby's
// 《 》 and the text sheet's 〔 〕.
Token tokenAt(std::string_view text, std::size_t pos, std::size_t length) {
    const std::string_view c = text.substr(pos, length);
    if (c == "[" || c == "\x81\x6d")
        return Token::Open;
    if (c == "]" || c == "\x81\x6e")
        return Token::Close;
    if (c == "|" || c == "\x81\x62")
        return Token::Bar;
    if (c == "\x81\x73")
        return Token::RubyOpen;
    if (c == "\x81\x74")
        return Token::RubyClose;
    if (c == "\x81\x6b" || c == "\x81\x6c")
        return Token::SheetMark;
    return Token::Other;
}

unsigned codeAt(std::string_view text, std::size_t pos) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (text::charLength(text, pos) == 1)
        return b0;
    return b0 << 8 | static_cast<unsigned char>(text[pos + 1]);
}

// Kanji of JIS X 0208 and of the NEC and IBM extensions, by their CP932
// codes, and 々.
bool isKanjiCode(unsigned code) {
    return code == 0x8158 || (code >= 0x889F && code <= 0x9FFC) ||
           (code >= 0xE040 && code <= 0xEAA4) || (code >= 0xED40 && code <= 0xEEEC) ||
           (code >= 0xFA5C && code <= 0xFC4B);
}

bool isKanaCode(unsigned code) {
    return code == 0x815B                         // ー
           || (code >= 0x829F && code <= 0x82F1)  // hiragana
           || (code >= 0x8340 && code <= 0x8396); // katakana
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

struct Occurrence {
    std::size_t at;
    bool alone; // not inside a longer run of kanji
};

// The occurrences of `word` that start on a character, so that a match
// can't begin on a trail byte.
std::vector<Occurrence> findWord(std::string_view text, std::string_view word) {
    std::vector<Occurrence> found;
    if (word.empty())
        return found;
    std::size_t previous = std::string_view::npos;
    for (std::size_t pos = 0; pos + word.size() <= text.size();
         previous = pos, pos += text::charLength(text, pos)) {
        if (text.compare(pos, word.size(), word) == 0)
            found.push_back({pos, standsAlone(text, pos, word.size(), previous)});
    }
    return found;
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

// Where the run of kanji that ends at `end` begins; `end` when none does.
std::size_t kanjiRunStart(std::string_view text, std::size_t end) {
    std::size_t run = end;
    for (std::size_t pos = 0; pos < end; pos += text::charLength(text, pos))
        run = !isKanjiAt(text, pos) ? end : run == end ? pos : run;
    return run;
}

// The ruby marks of a stretch of text without the target: nothing when one
// is broken.
std::optional<SentenceText> readRuby(std::string_view text) {
    SentenceText pieces;
    std::string plain;
    const auto flush = [&] {
        if (!plain.empty())
            pieces.push_back({std::move(plain), {}});
        plain.clear();
    };
    std::optional<std::size_t> bar; // offset in `plain` where the bar's base starts
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = text::charLength(text, pos);
        switch (tokenAt(text, pos, length)) {
        case Token::Bar:
            if (bar)
                return std::nullopt;
            bar = plain.size();
            break;
        case Token::RubyClose:
            return std::nullopt;
        case Token::RubyOpen: {
            const std::size_t base = bar ? *bar : kanjiRunStart(plain, plain.size());
            if (base >= plain.size())
                return std::nullopt;
            std::size_t close = pos + length;
            while (close < text.size() &&
                   tokenAt(text, close, text::charLength(text, close)) != Token::RubyClose)
                close += text::charLength(text, close);
            if (close >= text.size())
                return std::nullopt;
            const std::string_view ruby = text.substr(pos + length, close - pos - length);
            if (!isKana(ruby))
                return std::nullopt;
            std::string baseText = plain.substr(base);
            plain.resize(base);
            flush();
            pieces.push_back({std::move(baseText), std::string(ruby)});
            bar.reset();
            pos = close + 2;
            continue;
        }
        default:
            plain.append(text.substr(pos, length));
            break;
        }
        pos += length;
    }
    if (bar)
        return std::nullopt; // a bar without its ruby
    flush();
    return pieces;
}

// The pieces over [from, to) of the whole text they make, ruby dropped
// where a piece is cut.
SentenceText piecesBetween(const SentenceText& pieces, std::size_t from, std::size_t to) {
    SentenceText out;
    std::size_t at = 0;
    for (const SentencePiece& piece : pieces) {
        const std::size_t start = at;
        const std::size_t end = at + piece.text.size();
        at = end;
        if (end <= from || start >= to)
            continue;
        if (start >= from && end <= to) {
            out.push_back(piece);
            continue;
        }
        const std::size_t a = std::max(start, from) - start;
        const std::size_t b = std::min(end, to) - start;
        if (!out.empty() && out.back().ruby.empty())
            out.back().text += piece.text.substr(a, b - a);
        else
            out.push_back({piece.text.substr(a, b - a), {}});
    }
    return out;
}

// A mark's target against the row's word: the word itself, or its stem
// (書 of 書く), or with a reading of its own a form that begins with the
// word (話し of 話). The stem's reading is the row's without the okurigana.
std::optional<std::string> targetReading(std::string_view target, std::string_view given,
                                         std::string_view kanji, std::string_view reading) {
    if (!given.empty()) {
        if (kanji.starts_with(target) || target.starts_with(kanji))
            return std::string(given);
        return std::nullopt;
    }
    if (target == kanji)
        return std::string();
    if (!kanji.starts_with(target))
        return std::nullopt;
    const std::string_view okurigana = kanji.substr(target.size());
    if (!isKana(okurigana) || !reading.ends_with(okurigana) || reading.size() <= okurigana.size())
        return std::nullopt;
    // The okurigana must end the reading as characters, not as bytes that
    // happen to match across a boundary.
    const std::size_t stem = reading.size() - okurigana.size();
    std::size_t pos = 0;
    while (pos < stem)
        pos += text::charLength(reading, pos);
    if (pos != stem)
        return std::nullopt;
    return std::string(reading.substr(0, stem));
}

SentenceCheck readMark(std::string_view field, std::size_t open, std::size_t openLength,
                       std::string_view kanji, std::string_view reading) {
    SentenceCheck bad{SentenceVerdict::BadMark, {}};
    std::size_t bar = std::string_view::npos;
    std::size_t barLength = 0;
    for (std::size_t pos = open + openLength; pos < field.size();) {
        const std::size_t length = text::charLength(field, pos);
        switch (tokenAt(field, pos, length)) {
        case Token::Open:
        case Token::RubyOpen:
        case Token::RubyClose:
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
            const std::string_view target = field.substr(inner, targetEnd - inner);
            std::string_view given;
            if (bar != std::string_view::npos)
                given = field.substr(bar + barLength, pos - bar - barLength);
            if (target.empty() || (bar != std::string_view::npos && given.empty()))
                return bad;
            const std::optional<std::string> targetRead =
                targetReading(target, given, kanji, reading);
            if (!targetRead)
                return {SentenceVerdict::OtherTarget, {}};
            std::optional<SentenceText> before = readRuby(field.substr(0, open));
            std::optional<SentenceText> after = readRuby(field.substr(pos + length));
            if (!before || !after)
                return {SentenceVerdict::BadRuby, {}};
            return {SentenceVerdict::Sentence,
                    {std::move(*before), std::string(target), std::move(*after), *targetRead},
                    TargetChoice::Marked};
        }
        case Token::Other:
        case Token::SheetMark:
            break;
        }
        pos += length;
    }
    return bad; // never closed
}

} // namespace

bool isKanjiAt(std::string_view text, std::size_t pos) {
    return isKanjiCode(codeAt(text, pos));
}

bool isKana(std::string_view text) {
    if (text.empty())
        return false;
    for (std::size_t pos = 0; pos < text.size(); pos += text::charLength(text, pos))
        if (!isKanaCode(codeAt(text, pos)))
            return false;
    return true;
}

bool standsAlone(std::string_view text, std::size_t pos, std::size_t length, std::size_t previous) {
    if (length == 0)
        return true;
    if (isKanjiAt(text, pos) && previous != std::string_view::npos && isKanjiAt(text, previous))
        return false;
    std::size_t last = pos; // the word's last character
    for (std::size_t at = pos; at < pos + length; at += text::charLength(text, at))
        last = at;
    return !(isKanjiAt(text, last) && pos + length < text.size() && isKanjiAt(text, pos + length));
}

bool holdsJapanese(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = text::charLength(text, pos);
        if (isJapaneseChar(text.substr(pos, length)))
            return true;
        pos += length;
    }
    return false;
}

std::string plainText(const SentenceText& text) {
    std::string plain;
    for (const SentencePiece& piece : text)
        plain += piece.text;
    return plain;
}

SentenceCheck readExampleSentence(std::string_view field, std::string_view kanji,
                                  std::string_view reading) {
    field = wholeCharacters(field);
    if (!holdsJapanese(field))
        return {};
    for (std::size_t pos = 0; pos < field.size(); pos += text::charLength(field, pos))
        if (tokenAt(field, pos, text::charLength(field, pos)) == Token::SheetMark)
            return {SentenceVerdict::SheetMark, {}};
    for (std::size_t pos = 0; pos < field.size();) {
        const std::size_t length = text::charLength(field, pos);
        if (tokenAt(field, pos, length) == Token::Open)
            return readMark(field, pos, length, kanji, reading);
        pos += length;
    }
    const std::optional<SentenceText> pieces = readRuby(field);
    if (!pieces)
        return {SentenceVerdict::BadRuby, {}};
    const std::string plain = plainText(*pieces);
    const std::vector<Occurrence> found = findWord(plain, kanji);
    if (found.empty())
        return {SentenceVerdict::MissingWord, {}};
    std::size_t alone = 0;
    std::size_t at = found.front().at;
    for (auto o = found.rbegin(); o != found.rend(); ++o)
        if (o->alone) {
            ++alone;
            at = o->at;
        }
    const TargetChoice choice = alone == 0   ? TargetChoice::InCompound
                                : alone == 1 ? TargetChoice::Alone
                                             : TargetChoice::Repeated;
    return {SentenceVerdict::Sentence,
            {piecesBetween(*pieces, 0, at),
             std::string(kanji),
             piecesBetween(*pieces, at + kanji.size(), plain.size()),
             {}},
            choice};
}

} // namespace sorivan::wordlist
