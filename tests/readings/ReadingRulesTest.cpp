// The reading rules on words as a dictionary cuts them, without MeCab.

#include "readings/ReadingRules.h"
#include "text/UnicodeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using sorivan::readings::AnalysedWord;
using sorivan::readings::BadReadingRules;
using sorivan::readings::ReadingRules;

namespace {

// Encodes a UTF-32 text as UTF-8 one code point at a time, so the expectations below compare
// std::string values and a failure prints the readings as text.
std::string utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text)
        sorivan::text::appendUtf8(out, c);
    return out;
}

// "surface/reading" for each word, separated by spaces.
std::string shown(const std::vector<AnalysedWord>& words) {
    // Each word becomes surface, slash, reading, with a space only once out holds something; a
    // word with an empty reading shows as "3/", and a space word as " /".
    std::string out;
    for (const AnalysedWord& w : words)
        out += (out.empty() ? "" : " ") + utf8(w.surface) + "/" + utf8(w.reading);
    return out;
}

// Part-of-speech tags in the dictionary's hyphenated form, passed as each AnalysedWord's third
// field beside the surface and the dictionary's katakana reading.
constexpr const char* Number = "名詞-数";
constexpr const char* Counter = "名詞-接尾-助数詞";
constexpr const char* Noun = "名詞-一般";

// numberReading takes a whole number as written, in kanji, in ASCII digits or in full-width
// digits, and gives its hiragana reading with the sound changes where a place value follows a
// digit, as 三 before 百 giving さんびゃく; a text that is no number, as 犬, gives an empty string.
TEST(ReadingRules, NumbersReadWithTheirSoundChanges) {
    const ReadingRules& rules = ReadingRules::builtIn();
    const struct {
        std::u32string_view number;
        std::u32string_view reading;
    } cases[] = {
        {U"百", U"ひゃく"},
        {U"三百", U"さんびゃく"},
        {U"六百", U"ろっぴゃく"},
        {U"八千", U"はっせん"},
        {U"何千", U"なんぜん"},
        {U"三千六百五十", U"さんぜんろっぴゃくごじゅう"},
        {U"一万", U"いちまん"},
        {U"十万", U"じゅうまん"},
        {U"二十四", U"にじゅうよん"},
        // Written digit by digit, a number reads as its value.
        {U"二〇二六", U"にせんにじゅうろく"},
        {U"2026", U"にせんにじゅうろく"},
        {U"１０", U"じゅう"},
        {U"〇", U"ぜろ"},
        {U"犬", U""},
    };
    // The number itself is streamed after a failure, so the message names the case that went
    // wrong.
    for (const auto& c : cases)
        EXPECT_EQ(utf8(rules.numberReading(c.number)), utf8(c.reading)) << utf8(c.number);
}

// mend gets the words as the dictionary cut them, each with its katakana reading and tag, and
// gives back words read in hiragana; a number and its counter may come back joined, as イチ over 一
// and ニン over 人 becoming the one word 一人 read ひとり, while the word after them, で, passes through as
// it was.
TEST(ReadingRules, WordsAsTheDictionaryCutsThemAreMended) {
    const struct {
        std::vector<AnalysedWord> words;
        const char* expected;
    } cases[] = {
        {{{U"一", U"イチ", Number}, {U"人", U"ニン", Counter}, {U"で", U"デ", "助詞"}},
         "一人/ひとり で/で"},
        // 十一人 is no 一人.
        {{{U"十", U"ジュウ", Number}, {U"一", U"イチ", Number}, {U"人", U"ニン", Counter}},
         "十一人/じゅういちにん"},
        {{{U"十", U"ジュウ", Number}, {U"二", U"ニ", Number}, {U"日", U"ニチ", Counter}},
         "十二日/じゅうににち"},
        {{{U"四月", U"シガツ", "名詞-副詞可能"},
          {U"一", U"イチ", Number},
          {U"日", U"ニチ", Counter}},
         "四月/しがつ 一日/ついたち"},
        {{{U"一", U"イチ", Number},
          {U"日", U"ニチ", Counter},
          {U"中", U"チュウ", "名詞-接尾-副詞可能"}},
         "一日/いちにち 中/じゅう"},
        {{{U"三", U"サン", Number}, {U"百", U"ヒャク", Number}, {U"本", U"ホン", Counter}},
         "三百本/さんびゃっぽん"},
        {{{U"何", U"ナン", Number}, {U"百", U"ヒャク", Number}, {U"回", U"カイ", Counter}},
         "何百回/なんびゃっかい"},
        // A counter the dictionary cuts in two.
        {{{U"一", U"イチ", Number}, {U"週", U"シュウ", Counter}, {U"間", U"カン", Counter}},
         "一週間/いっしゅうかん"},
        // Digits keep their own; the counter reads as after them.
        {{{U"3", U"", Number}, {U"本", U"ホン", Counter}}, "3/ 本/ぼん"},
        // A counter the rules do not know stays as it came.
        {{{U"三", U"サン", Number}, {U"軒", U"ケン", Counter}}, "三/さん 軒/けん"},
        {{{U"十", U"ジュウ", Number}, {U"数え", U"カゾエ", "動詞-自立"}, {U"た", U"タ", "助動詞"}},
         "十/とお 数え/かぞえ た/た"},
        {{{U"十", U"ジュウ", Number}, {U"人", U"ニン", Counter}}, "十人/じゅうにん"},
        {{{U"授業", U"ジュギョウ", "名詞-サ変接続"}, {U"中", U"ジュウ", "名詞-接尾-副詞可能"}},
         "授業/じゅぎょう 中/ちゅう"},
        {{{U"日本", U"ニッポン", "名詞-固有名詞-地域-国"},
          {U"中", U"チュウ", "名詞-固有名詞-地域-国"}},
         "日本/にほん 中/じゅう"},
        {{{U"市場", U"シジョウ", Noun},
          {U"で", U"デ", "助詞"},
          {U"魚", U"サカナ", Noun},
          {U"を", U"ヲ", "助詞"},
          {U"買う", U"カウ", "動詞"}},
         "市場/いちば で/で 魚/さかな を/を 買う/かう"},
        {{{U"市場", U"シジョウ", Noun}, {U"の", U"ノ", "助詞"}, {U"人", U"ヒト", Noun}},
         "市場/しじょう の/の 人/ひと"},
        {{{U"入り", U"イリ", "動詞"}, {U"口", U"クチ", Noun}}, "入り口/いりぐち"},
        {{{U"来ら", U"キタラ", "動詞"}, {U"れ", U"レ", "動詞"}, {U"た", U"タ", "助動詞"}},
         "来ら/こら れ/れ た/た"},
        // 来 inside a word is no verb.
        {{{U"来年", U"ライネン", Noun}}, "来年/らいねん"},
        {{{U"この", U"コノ", "連体詞"}, {U"方", U"ホウ", Noun}}, "この/この 方/かた"},
        {{{U"右", U"ミギ", Noun}, {U"の", U"ノ", "助詞"}, {U"方", U"ホウ", Noun}},
         "右/みぎ の/の 方/ほう"},
        {{{U"雨", U"ウ", Noun}, {U"だっ", U"ダッ", "助動詞"}}, "雨/あめ だっ/だっ"},
        {{{U"明日", U"ミョウニチ", "名詞-副詞可能"}}, "明日/あした"},
        // A space between words keeps its place.
        {{{U"二", U"ニ", Number}, {U" ", U"", ""}, {U"人", U"ヒト", Noun}}, "二/に  / 人/ひと"},
    };
    // Only the mended words' surfaces and readings are compared, not their tags.
    for (const auto& c : cases)
        EXPECT_EQ(shown(ReadingRules::builtIn().mend(c.words)), c.expected);
}

// Each text is a rules file with one fault; constructing ReadingRules from it must throw
// BadReadingRules whose message holds the faulty line as "N 行目", counting from one and counting
// comment lines too, as the second case's fault on its third line shows.
TEST(ReadingRules, ABadLineIsNamed) {
    const struct {
        const char* text;
        const char* named;
    } cases[] = {
        {"一, いち\n", "1 行目"},
        {"[数]\n# a comment\n一\n", "3 行目"},
        {"[数]\n一二, いちに\n", "2 行目"},
        {"[色]\n", "1 行目"},
        {"[数]\n一, いち\n[助数詞]\n助数詞, よみ, 一, 犬\n", "4 行目"},
        {"[数]\n一, いち\n[助数詞]\n助数詞, よみ, 一\n本, ほん, いっぽん, にほん\n", "5 行目"},
        {"[語]\n方, かた, 横:この\n", "2 行目"},
        {"[漢字]\n来る, く\n", "2 行目"},
    };
    // A constructor that returns normally fails the case through ADD_FAILURE with the text it
    // accepted; any exception other than BadReadingRules leaves the loop and fails the whole test.
    for (const auto& c : cases) {
        try {
            ReadingRules rules(c.text);
            ADD_FAILURE() << "read: " << c.text;
        } catch (const BadReadingRules& bad) {
            EXPECT_NE(std::string(bad.what()).find(c.named), std::string::npos) << bad.what();
        }
    }
    // builtIn must return without throwing anything.
    EXPECT_NO_THROW(ReadingRules::builtIn());
}

} // namespace
