/*
 * Checks how the third field of a word-list row is read as an example sentence and how imports
 * keep or drop it. readExampleSentence takes CP932 bytes of the field, the row's word and its
 * reading. It returns a verdict, the text before and after the target as pieces, the target, its
 * reading and how it was chosen. The import tests feed CP932 bytes to importWordListText or
 * decoded UTF-8 to importWordListUnicode, then check the table's sentence column and the
 * ImportReport row lists, whose wording doubtfulRowsMessage builds. The last test covers when
 * WordTable keeps or drops a stored sentence.
 */
#include "wordlist/ExampleSentence.h"

#include "text/Cp932.h"
#include "text/UnicodeText.h"
#include "wordlist/WordListImportDetail.h"
#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorivan::wordlist {
namespace {

// Expected texts are written as Unicode literals and turned into the CP932 bytes that the reader
// and the table work on.
std::string sj(std::u32string_view text) {
    return text::encodeCp932(text);
}

// The UTF-8 bytes of a test's text, as a file saved as UTF-8 holds them.
std::string utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text)
        text::appendUtf8(out, c);
    return out;
}

// One case: field is the row's third column and kanji its word. The four texts are checked only
// when verdict is Sentence, with before and after compared as plain text.
struct SentenceCase {
    const char* name;
    std::u32string field;
    std::u32string kanji;
    SentenceVerdict verdict;
    std::u32string before, target, after, reading;
};

TEST(ReadExampleSentence, WordOrMarkMakesASentence) {
    using V = SentenceVerdict;
    // An inflected form (弾いた for 弾く) is no match without a mark. A bracket that is unclosed or
    // empty, has an empty side of the bar, two bars or a bracket inside is a BadMark. ASCII text,
    // a bracketed tag and digits alone are NotJapanese, while 第3課 is Japanese but lacks the word.
    // An empty word is never found.
    const std::vector<SentenceCase> cases = {
        {"word as written", U"家族で旅行に行く。", U"旅行", V::Sentence, U"家族で", U"旅行",
         U"に行く。", U""},
        {"first occurrence is the target", U"時間がない時間", U"時間", V::Sentence, U"", U"時間",
         U"がない時間", U""},
        {"marked with reading", U"ご注文を[承|うけたまわ]りました。", U"承る", V::Sentence,
         U"ご注文を", U"承", U"りました。", U"うけたまわ"},
        {"full-width mark and bar", U"ご注文を［承｜うけたまわ］りました。", U"承る", V::Sentence,
         U"ご注文を", U"承", U"りました。", U"うけたまわ"},
        {"mixed widths", U"ピアノを[弾｜ひ］く。", U"弾く", V::Sentence, U"ピアノを", U"弾",
         U"く。", U"ひ"},
        {"mark of the whole word without reading", U"[手紙]を書く。", U"手紙", V::Sentence, U"",
         U"手紙", U"を書く。", U""},
        // The mark wins over an occurrence of the word before it.
        {"mark wins", U"雨の日に[雨|あめ]が降る", U"雨", V::Sentence, U"雨の日に", U"雨", U"が降る",
         U"あめ"},
        {"word at the very end", U"それは漢字", U"漢字", V::Sentence, U"それは", U"漢字", U"", U""},
        {"inflected without mark", U"ピアノを弾いた。", U"弾く", V::MissingWord, U"", U"", U"",
         U""},
        {"unclosed bracket", U"ご注文を[承りました。", U"承る", V::BadMark, U"", U"", U"", U""},
        {"empty target", U"ご注文を[]りました。", U"承る", V::BadMark, U"", U"", U"", U""},
        {"empty target with reading", U"ご注文を[|うけたまわ]りました。", U"承る", V::BadMark, U"",
         U"", U"", U""},
        {"empty reading after bar", U"ご注文を[承|]りました。", U"承る", V::BadMark, U"", U"", U"",
         U""},
        {"two bars", U"ご注文を[承|う|け]りました。", U"承る", V::BadMark, U"", U"", U"", U""},
        {"nested bracket", U"ご注文を[承[う]りました。", U"承る", V::BadMark, U"", U"", U"", U""},
        {"English gloss", U"kanji; Chinese character", U"漢字", V::NotJapanese, U"", U"", U"", U""},
        {"tag in brackets", U"[N5]", U"漢字", V::NotJapanese, U"", U"", U"", U""},
        {"lesson number", U"12", U"漢字", V::NotJapanese, U"", U"", U"", U""},
        {"full-width digits only", U"１２", U"漢字", V::NotJapanese, U"", U"", U"", U""},
        {"Japanese tag without the word", U"第3課", U"漢字", V::MissingWord, U"", U"", U"", U""},
        {"empty word", U"漢字の本", U"", V::MissingWord, U"", U"", U"", U""},
    };
    for (const SentenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No reading is passed, so a marked target's reading comes from the mark alone, as うけたまわ
        // for 承.
        const SentenceCheck got = readExampleSentence(sj(c.field), sj(c.kanji), "");
        EXPECT_EQ(got.verdict, c.verdict);
        // Only a Sentence verdict carries pieces worth checking.
        if (c.verdict != SentenceVerdict::Sentence)
            continue;
        EXPECT_EQ(plainText(got.sentence.before), sj(c.before));
        EXPECT_EQ(got.sentence.target, sj(c.target));
        EXPECT_EQ(plainText(got.sentence.after), sj(c.after));
        EXPECT_EQ(got.sentence.reading, sj(c.reading));
    }
}

// A match must start on a character: ア (83 41) then ア (83 41) hold the
// bytes 41 83 across the boundary, which are no character of the text.
TEST(ReadExampleSentence, WordIsMatchedOnCharactersOnly) {
    // The field's bytes are 83 41 83 41 83, and the sought 41 83 41 occurs from the second byte.
    // Only matches starting on a character count, so the word is missing.
    const std::string field = sj(U"アア") + "\x83";
    EXPECT_EQ(readExampleSentence(field, "\x41\x83\x41", "").verdict, SentenceVerdict::MissingWord);
    // 0x5B ('[') as a trail byte is no bracket: ゼ is 83 5B.
    EXPECT_EQ(readExampleSentence(sj(U"ゼロの漢字"), sj(U"漢字"), "").verdict,
              SentenceVerdict::Sentence);
    // A lead byte that ends the line is no part of the sentence: on the
    // sheet it would swallow the bracket or space after it.
    const SentenceCheck cut = readExampleSentence(sj(U"漢字を書く") + "\x82", sj(U"漢字"), "");
    // The lone lead byte 0x82 is dropped: after holds を書く and nothing more.
    EXPECT_EQ(plainText(cut.sentence.after), sj(U"を書く"));
}

// The pieces written back in the list's own notation, every ruby with its
// bar, so that a case shows where each base begins.
std::u32string notation(const SentenceText& pieces) {
    // Every ruby piece gets ｜ even if the field had none, so 自転車《じてんしゃ》 in a field is expected
    // back as ｜自転車《じてんしゃ》.
    std::u32string out;
    for (const SentencePiece& p : pieces) {
        if (p.ruby.empty())
            out += text::decodeCp932(p.text);
        else
            out += U"｜" + text::decodeCp932(p.text) + U"《" + text::decodeCp932(p.ruby) + U"》";
    }
    return out;
}

// Like SentenceCase, plus the row's reading passed in and the expected choice: Marked for a
// bracket mark, or Alone, Repeated or InCompound for how an unmarked word was found.
struct TargetCase {
    const char* name;
    std::u32string field, kanji, reading;
    SentenceVerdict verdict;
    std::u32string before, target, after, targetReading;
    TargetChoice choice;
};

TEST(ReadExampleSentence, TargetsAndRubyMarks) {
    using V = SentenceVerdict;
    using C = TargetChoice;
    // A bare [書] before く on the word 書く takes かく less く, giving か. With しょ, which does not end in
    // く, the mark counts as another word. かモｭ ends in the bytes of く only across two characters,
    // so it fails too. Unmarked, a free-standing occurrence wins over one in a compound, and the
    // first of two is taken. A word found only inside a compound is still taken, split from its
    // neighbours.
    const std::vector<TargetCase> cases = {
        // A mark's target must be the row's word.
        {"stem takes the row's reading less its okurigana", U"手紙を[書]く。", U"書く", U"かく",
         V::Sentence, U"手紙を", U"書", U"く。", U"か", C::Marked},
        {"stem whose reading lacks the okurigana", U"手紙を[書]く。", U"書く", U"しょ",
         V::OtherTarget, U"", U"", U"", U"", C::Marked},
        {"okurigana matched across a character", U"手紙を[書]く。", U"書く", U"かモｭ",
         V::OtherTarget, U"", U"", U"", U"", C::Marked},
        {"mark of another word", U"時間がない［注］", U"時間", U"じかん", V::OtherTarget, U"", U"",
         U"", U"", C::Marked},
        {"tag mark before a sentence", U"[N5]夏休みに海へ行く", U"夏休み", U"なつやすみ",
         V::OtherTarget, U"", U"", U"", U"", C::Marked},
        {"marked reading of another word", U"[注|ちゅう]がある時間", U"時間", U"じかん",
         V::OtherTarget, U"", U"", U"", U"", C::Marked},
        {"marked form longer than the word", U"[話し|はなし]をする", U"話", U"はなし", V::Sentence,
         U"", U"話し", U"をする", U"はなし", C::Marked},
        {"the sheet's open mark", U"〔注〕時間がない", U"時間", U"じかん", V::SheetMark, U"", U"",
         U"", U"", C::Marked},
        {"the sheet's close mark", U"時間が〕ない", U"時間", U"じかん", V::SheetMark, U"", U"", U"",
         U"", C::Marked},
        // Without a mark the word that stands on its own is taken.
        {"alone after a compound", U"電話で話をした", U"話", U"はなし", V::Sentence, U"電話で",
         U"話", U"をした", U"", C::Alone},
        {"alone after a compound ending in it", U"日曜日の日", U"日", U"ひ", V::Sentence,
         U"日曜日の", U"日", U"", U"", C::Alone},
        {"word standing twice", U"図書館の本を図書館に返す", U"図書館", U"としょかん", V::Sentence,
         U"", U"図書館", U"の本を図書館に返す", U"", C::Repeated},
        {"word only inside a compound", U"電話をかける", U"話", U"はなし", V::Sentence, U"電",
         U"話", U"をかける", U"", C::InCompound},
        {"okurigana word before a kanji", U"話す時", U"話す", U"はなす", V::Sentence, U"", U"話す",
         U"時", U"", C::Alone},
        // Ruby marks.
        {"ruby on the run of kanji", U"自転車《じてんしゃ》で駅へ行く", U"駅", U"えき", V::Sentence,
         U"｜自転車《じてんしゃ》で", U"駅", U"へ行く", U"", C::Alone},
        {"ruby after a full-width bar", U"｜夕焼け《ゆうやけ》の空を見る", U"空", U"そら",
         V::Sentence, U"｜夕焼け《ゆうやけ》の", U"空", U"を見る", U"", C::Alone},
        {"ruby after a half-width bar", U"|牛乳《ぎゅうにゅう》を買う店", U"店", U"みせ",
         V::Sentence, U"｜牛乳《ぎゅうにゅう》を買う", U"店", U"", U"", C::Alone},
        {"bar inside a run", U"東京｜駅《えき》の店", U"店", U"みせ", V::Sentence,
         U"東京｜駅《えき》の", U"店", U"", U"", C::Alone},
        {"々 in the run", U"人々《ひとびと》が駅に集まる", U"駅", U"えき", V::Sentence,
         U"｜人々《ひとびと》が", U"駅", U"に集まる", U"", C::Alone},
        {"katakana ruby", U"駅へ行く自転車《ジテンシャ》", U"駅", U"えき", V::Sentence, U"", U"駅",
         U"へ行く｜自転車《ジテンシャ》", U"", C::Alone},
        {"the target's own ruby is dropped", U"自転車《じてんしゃ》で行く", U"自転車",
         U"じてんしゃ", V::Sentence, U"", U"自転車", U"で行く", U"", C::Alone},
        {"a ruby cut by the target is dropped", U"自転車《じてんしゃ》で行く", U"転", U"てん",
         V::Sentence, U"自", U"転", U"車で行く", U"", C::InCompound},
        {"ruby beside a mark", U"約束《やくそく》を[守|まも]る", U"守る", U"まもる", V::Sentence,
         U"｜約束《やくそく》を", U"守", U"る", U"まも", C::Marked},
        {"ruby unclosed", U"京都《きょうと行く", U"京都", U"きょうと", V::BadRuby, U"", U"", U"",
         U"", C::Marked},
        {"empty ruby", U"駅《》へ行く", U"駅", U"えき", V::BadRuby, U"", U"", U"", U"", C::Marked},
        {"ruby not kana", U"駅《eki》へ行く", U"駅", U"えき", V::BadRuby, U"", U"", U"", U"",
         C::Marked},
        {"ruby of kanji", U"駅《駅》へ行く", U"駅", U"えき", V::BadRuby, U"", U"", U"", U"",
         C::Marked},
        {"bar without ruby", U"｜駅へ行く", U"駅", U"えき", V::BadRuby, U"", U"", U"", U"",
         C::Marked},
        {"ruby without a base", U"《えき》へ駅", U"駅", U"えき", V::BadRuby, U"", U"", U"", U"",
         C::Marked},
        {"close alone", U"駅》へ行く", U"駅", U"えき", V::BadRuby, U"", U"", U"", U"", C::Marked},
        {"bar with an empty base", U"｜《えき》駅", U"駅", U"えき", V::BadRuby, U"", U"", U"", U"",
         C::Marked},
        {"broken ruby before a mark", U"駅《えき[駅]へ", U"駅", U"えき", V::BadRuby, U"", U"", U"",
         U"", C::Marked},
        {"ruby inside a mark", U"[駅《えき》]へ行く", U"駅", U"えき", V::BadMark, U"", U"", U"",
         U"", C::Marked},
    };
    // Ruby after a run of kanji or 々 covers the whole run, a bar marks where a base starts, and
    // katakana ruby is accepted. Ruby on the target or cut by it is dropped. Empty, unclosed,
    // non-kana, base-less or bar-only ruby gives BadRuby, and ruby inside a mark gives BadMark.
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SentenceCheck got = readExampleSentence(sj(c.field), sj(c.kanji), sj(c.reading));
        EXPECT_EQ(got.verdict, c.verdict);
        // Pieces are compared only when both verdicts are Sentence. A mismatch is already reported
        // above, and non-Sentence cases never have their choice read.
        if (c.verdict != SentenceVerdict::Sentence || got.verdict != c.verdict)
            continue;
        EXPECT_EQ(notation(got.sentence.before), c.before);
        EXPECT_EQ(got.sentence.target, sj(c.target));
        EXPECT_EQ(notation(got.sentence.after), c.after);
        EXPECT_EQ(got.sentence.reading, sj(c.targetReading));
        EXPECT_EQ(got.choice, c.choice);
    }
}

// One import: the file's text, which import it takes and the expected sentence of each row from 1.
// Also the rows the report lists as missing the word or with a bad mark, and its count of kept
// sentences.
struct ImportCase {
    const char* name;
    std::string text;                      // the file's bytes
    bool unicode;                          // imported as decoded UTF-8
    std::vector<std::u32string> sentences; // rows 1.. after the import
    std::vector<int> missingWord;
    std::vector<int> badMark;
    int sentenceCount;
};

// Row 1 and row 3 hold a word with a sentence before each import.
TEST(ImportSentences, ThirdFieldKeptOnlyAsASentence) {
    // Rows follow the file's lines, blank ones included. A line that writes a kanji cell replaces
    // that row's sentence, with an empty one if nothing is kept, while rows no line writes keep
    // held. In the last case row 2's 弾いた misses 弾く and rows 3 and 5 hold broken marks. Row 4's
    // gloss is dropped without being listed, and only row 1 counts as a sentence.
    const std::u32string held = U"前の例文の漢字";
    const std::vector<ImportCase> cases = {
        {"sentence holding the word",
         sj(U"漢字,かんじ,漢字を書く。\r\n旅行,りょこう,家族で旅行に行く。\r\n"),
         false,
         {U"漢字を書く。", U"家族で旅行に行く。", held},
         {},
         {},
         2},
        {"UTF-8 list",
         utf8(
             U"漢字,かんじ,漢字を書く。\n承る,うけたまわる,ご注文を［承｜うけたまわ］りました。\n"),
         true,
         {U"漢字を書く。", U"ご注文を［承｜うけたまわ］りました。", held},
         {},
         {},
         2},
        {"quoted sentence with commas",
         sj(U"漢字,かんじ,\"漢字は、中国から来た、文字。\"\n"),
         false,
         {U"漢字は、中国から来た、文字。", U"", held},
         {},
         {},
         1},
        {"gloss, tag and number dropped",
         sj(U"漢字,かんじ,Chinese character\n旅行,りょこう,[N5]\n時間,じかん,12\n"),
         false,
         {U"", U"", U""},
         {},
         {},
         0},
        // Spreadsheets leave such a field unquoted.
        {"sentence with an ASCII space, last on its line",
         sj(U"駅,えき,駅まで 歩く。  \n旅行,りょこう,家族で 旅行に行く,gloss\n"),
         false,
         {U"駅まで 歩く。", U"家族で 旅行に行く", held},
         {},
         {},
         2},
        {"UTF-8 sentence with an ASCII space",
         utf8(U"駅,えき,駅まで 歩く。  \n旅行,りょこう,家族で 旅行に行く,gloss\n"),
         true,
         {U"駅まで 歩く。", U"家族で 旅行に行く", held},
         {},
         {},
         2},
        {"fields after the third are not kept",
         sj(U"漢字,かんじ,gloss,漢字を書く。\n"),
         false,
         {U"", U"", held},
         {},
         {},
         0},
        // A line that writes the kanji cell sets the sentence, none included.
        {"two fields over a sentence",
         sj(U"漢字,かんじ\n\n漢字\n"),
         false,
         {U"", U"", U""},
         {},
         {},
         0},
        {"blank line and line without kanji keep it",
         sj(U"\n,かんじ\n"),
         false,
         {held, U"", held},
         {},
         {},
         0},
        {"doubtful rows named",
         sj(U"漢字,かんじ,漢字を書く。\n弾く,ひく,ピアノを弾いた。\n"
            U"承る,うけたまわる,ご注文を[承りました。\n"
            U"時間,じかん,time\n雨,あめ,[|あめ]が降る\n"),
         false,
         {U"漢字を書く。", U"", U"", U"", U""},
         {2},
         {3, 5},
         1},
    };
    // Rows whose third field is taken apart wrongly or chosen for the teacher.
    struct Named {
        const char* name;
        std::string text;
        // Pointer to the ImportReport list that should hold the rows; kept says whether the first
        // such row keeps its sentence.
        std::vector<int> ImportReport::*rows;
        std::vector<int> expected;
        bool kept;
    };
    // All files but the word-twice one open with the good row 雨の日, so the report counts a
    // sentence; hasDoubtfulRows stays false while none is counted.
    const std::vector<Named> named = {
        {"mark of another word",
         sj(U"雨,あめ,雨の日\n時間,じかん,時間がない［注］\n"),
         &ImportReport::otherTargetRows,
         {2},
         false},
        {"tag mark",
         sj(U"雨,あめ,雨の日\n夏休み,なつやすみ,[N5]夏休みに行く\n"),
         &ImportReport::otherTargetRows,
         {2},
         false},
        {"sheet mark",
         sj(U"雨,あめ,雨の日\n時間,じかん,〔時間〕がない\n"),
         &ImportReport::sheetMarkRows,
         {2},
         false},
        {"broken ruby",
         sj(U"雨,あめ,雨の日\n駅,えき,自転車《じてんしゃ で駅へ\n"),
         &ImportReport::badRubyRows,
         {2},
         false},
        {"word twice",
         sj(U"図書館,としょかん,図書館の本を図書館に返す\n"),
         &ImportReport::repeatedWordRows,
         {1},
         true},
        {"word only in a compound",
         sj(U"雨,あめ,雨の日\n話,はなし,電話をかける\n"),
         &ImportReport::inCompoundRows,
         {2},
         true},
    };
    for (const Named& c : named) {
        SCOPED_TRACE(c.name);
        WordTable table;
        table.initialise();
        const ImportReport report = importWordListText(table, c.text);
        EXPECT_EQ(report.*c.rows, c.expected);
        // Rows with another target, a sheet mark or broken ruby lose the sentence; repeated and
        // in-compound rows keep it.
        EXPECT_EQ(table.sentence(c.expected.front()).empty(), !c.kept);
        EXPECT_TRUE(report.hasDoubtfulRows());
    }
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.name);
        WordTable table;
        table.initialise();
        for (int row : {1, 3}) {
            table.setCell(WordTable::KanjiCol, row, sj(U"漢字"));
            table.setSentence(row, sj(held));
        }
        // UTF-8 cases are decoded and go through the Unicode import with a path; the rest pass as
        // CP932 bytes.
        const ImportReport report =
            c.unicode ? importWordListUnicode(table, text::decodeUtf8(c.text).text, "/list.csv")
                      : importWordListText(table, c.text);
        for (std::size_t k = 0; k < c.sentences.size(); ++k)
            EXPECT_EQ(table.sentence(static_cast<int>(k + 1)), sj(c.sentences[k]))
                << "row " << k + 1;
        EXPECT_EQ(report.missingWordRows, c.missingWord);
        EXPECT_EQ(report.badMarkRows, c.badMark);
        EXPECT_EQ(report.sentences, c.sentenceCount);
    }
}

// A character CP932 lacks stops the import only in a field it keeps.
TEST(ImportSentences, CharacterCp932LacksInTheThirdField) {
    WordTable table;
    table.initialise();
    // Neither third field is kept: one is a Latin gloss and the other lacks 旅行. So the 😀 raises
    // nothing, and row 2 is only listed as missing its word.
    const ImportReport report = importWordListUnicode(
        table, U"漢字,かんじ,café au lait\n旅行,りょこう,旅😀の話\n", "/list.csv");
    EXPECT_EQ(table.sentence(1), "");
    EXPECT_EQ(table.sentence(2), "");
    EXPECT_EQ(report.missingWordRows, std::vector<int>{2});

    WordTable other;
    other.initialise();
    try {
        importWordListUnicode(other, U"漢字,かんじ\n旅行,りょこう,家族で😀旅行\n", "/list.csv");
        FAIL() << "a sentence with 😀 was imported";
    } catch (const UnencodableCharacterError& e) {
        EXPECT_EQ(e.line(), 2u);
        EXPECT_EQ(e.character(), U'😀');
    }
    EXPECT_EQ(other.DataCount(), 0) << "a refused import changed the table";
}

TEST(ImportSentences, MessageNamesEveryReason) {
    ImportReport report;
    report.sentences = 1;
    report.otherTargetRows = {2};
    report.sheetMarkRows = {3};
    report.badRubyRows = {4};
    report.repeatedWordRows = {5};
    report.inCompoundRows = {6};
    const std::string message = doubtfulRowsMessage(report);
    // Each reason's heading appears with its rows, after the note that rows dropped for these
    // reasons are asked by the word alone.
    for (const char* part :
         {"語だけで出題します", "例文の印 [ ] の語が問題の語と合わない行: 2",
          "例文に〔 〕がある行: 3", "ルビの印《よみ》が閉じていないか、親字かかなのよみがない行: 4",
          "例文に問題の語が2回以上ある行: 5", "問題の語が熟語の中にしかない行: 6"})
        EXPECT_NE(message.find(part), std::string::npos) << part;
    // Rows kept with their sentence are not said to be asked by the word.
    ImportReport chosen;
    chosen.sentences = 1;
    chosen.repeatedWordRows = {5};
    ASSERT_TRUE(chosen.hasDoubtfulRows());
    EXPECT_EQ(doubtfulRowsMessage(chosen).find("語だけで"), std::string::npos);
    // rfind from position 0 gives 0 only when the message starts with the text. With only repeated
    // rows, it opens by saying the sentence's first occurrence is asked.
    EXPECT_EQ(doubtfulRowsMessage(chosen).rfind("次の行は例文の最初の語を出題します", 0), 0u);
}

TEST(ImportSentences, MessageNamesRowsByReason) {
    ImportReport report;
    EXPECT_FALSE(report.hasDoubtfulRows());
    report.missingWordRows = {12, 40};
    // hasDoubtfulRows stays false while sentences is 0, even with rows listed.
    EXPECT_FALSE(report.hasDoubtfulRows()) << "a list without sentences loads silently";
    report.sentences = 3;
    ASSERT_TRUE(report.hasDoubtfulRows());
    EXPECT_NE(doubtfulRowsMessage(report).find("例文に問題の語がない行: 12, 40"),
              std::string::npos);
    // With only missing-word rows, nothing about marks appears.
    EXPECT_EQ(doubtfulRowsMessage(report).find("印"), std::string::npos);
    // Thirty bad-mark rows, 100 to 129: the message names the first 20, up to 119, and counts the
    // other 10.
    for (int row = 100; row < 130; ++row)
        report.badMarkRows.push_back(row);
    const std::string message = doubtfulRowsMessage(report);
    EXPECT_NE(message.find("が閉じていないか空の行: 100, 101"), std::string::npos);
    EXPECT_NE(message.find("119 ほか 10 行"), std::string::npos);
}

TEST(WordTableSentences, KanjiWriteAndClearDropTheSentence) {
    WordTable table;
    table.initialise();
    table.setCell(WordTable::KanjiCol, 5, sj(U"漢字"));
    table.setSentence(5, sj(U"漢字を書く"));
    EXPECT_TRUE(table.hasSentences());
    // Writing the reading leaves the sentence. Writing the kanji cell clears it, even with the
    // same text, and hasSentences turns false.
    table.setCell(WordTable::ReadingCol, 5, sj(U"かんじ"));
    EXPECT_EQ(table.sentence(5), sj(U"漢字を書く"));
    table.setCell(WordTable::KanjiCol, 5, sj(U"漢字"));
    EXPECT_EQ(table.sentence(5), "");
    EXPECT_FALSE(table.hasSentences());
    table.setSentence(7, "x");
    table.clearAll();
    EXPECT_FALSE(table.hasSentences());
    EXPECT_EQ(table.sentence(7), "");
    // Row 0 and row 2000 are out of range for the sentence calls, which throw rather than ignore
    // them.
    EXPECT_THROW(table.sentence(0), std::out_of_range);
    EXPECT_THROW(table.setSentence(2000, "x"), std::out_of_range);
}

} // namespace
} // namespace sorivan::wordlist
