// Automatic furigana on real sentences through MeCab and its dictionary.

#include "readings/MecabAnalyser.h"
#include "ReadingCases.h"
#include "quiz/SentenceQuestion.h"
#include "readings/LazyAnalyser.h"
#include "text/Cp932.h"
#include "text/UnicodeText.h"
#include "wordlist/WordTable.h"

#include "FakeMecabDictionary.h"
#include "readings/MecabDictionary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

using sorivan::quiz::FuriganaChoice;
using sorivan::quiz::furiganaFor;
using sorivan::readings::MecabAnalyser;
using sorivan::readings::ReadingsUnavailable;

namespace {

// Rebuilds the text with each span's reading in full-width parentheses after the span. This relies
// on the spans being ascending and not overlapping, because at only moves forward to each span's
// end. Example: for 畑で遊ぶ。 with spans 畑 at 0 and 遊 at 2, each one long, it appends 畑（はたけ）, then
// で遊（あそ）, then the rest, ぶ。.
std::u32string annotated(std::u32string_view text, int grade, MecabAnalyser& analyser) {
    std::u32string out;
    std::size_t at = 0;
    for (const auto& span : furiganaFor(text, {grade}, analyser)) {
        out += text.substr(at, span.begin + span.length - at);
        out += U"（" + span.reading + U"）";
        at = span.begin + span.length;
    }
    return out + std::u32string(text.substr(at));
}

class MecabAnalyserTest : public ::testing::Test {
protected:
    // Clearing SORIVAN_MECAB_DICTIONARY makes the analyser use its default folder. If construction
    // throws ReadingsUnavailable, the test is skipped rather than failed.
    void SetUp() override {
        ::unsetenv("SORIVAN_MECAB_DICTIONARY");
        try {
            analyser_.emplace();
        } catch (const ReadingsUnavailable& missing) {
            GTEST_SKIP() << missing.what();
        }
    }
    // Held in an optional so that construction happens inside SetUp's try and can fail there.
    std::optional<MecabAnalyser> analyser_;
};

// The same sentence at grades 2 and 3 shows that the grade passed to furiganaFor decides which
// kanji get a reading.
TEST_F(MecabAnalyserTest, SchoolSentencesReadAsTaught) {
    const struct {
        std::u32string_view text;
        int grade;
        std::u32string_view expected;
    } cases[] = {
        {U"自転車を借りる。", 2, U"自転車（じてんしゃ）を借（か）りる。"},
        {U"畑で遊ぶ。", 2, U"畑（はたけ）で遊（あそ）ぶ。"},
        {U"畑で遊ぶ。", 3, U"畑で遊ぶ。"},
        {U"約束を守る。", 3, U"約束（やくそく）を守る。"},
        {U"牛乳を飲む。", 2, U"牛乳（ぎゅうにゅう）を飲（の）む。"},
        {U"一人で行く。", FuriganaChoice::AllKanji, U"一人（ひとり）で行（い）く。"},
        {U"二人で話す。", FuriganaChoice::AllKanji, U"二人（ふたり）で話（はな）す。"},
        {U"四月一日に会う。", FuriganaChoice::AllKanji,
         U"四月（しがつ）一日（ついたち）に会（あ）う。"},
        // A number and its counter take one ruby.
        {U"三百円の本", FuriganaChoice::AllKanji, U"三百円（さんびゃくえん）の本（ほん）"},
        {U"八歳です。", 1, U"八歳（はっさい）です。"},
        {U"木が二十三本ある。", FuriganaChoice::AllKanji,
         U"木（き）が二十三本（にじゅうさんぼん）ある。"},
        // Digits take none, their counter its own.
        {U"えんぴつを3本", FuriganaChoice::AllKanji, U"えんぴつを3本（ぼん）"},
        {U"えんぴつを１０本", FuriganaChoice::AllKanji, U"えんぴつを１０本（ぽん）"},
        {U"鉛筆を一本買う。", 6, U"鉛筆（えんぴつ）を一本買う。"},
        {U"えんぴつを一本", FuriganaChoice::AllKanji, U"えんぴつを一本（いっぽん）"},
        {U"この方は先生だ。", FuriganaChoice::AllKanji, U"この方（かた）は先生（せんせい）だ。"},
        {U"明日 雨だった。", FuriganaChoice::AllKanji, U"明日（あした） 雨（あめ）だった。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(annotated(c.text, c.grade, *analyser_), c.expected);
}

std::string utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text)
        sorivan::text::appendUtf8(out, c);
    return out;
}

// Every counter after 一 三 六 八 十 何, the fixed readings, 〜中, the
// compounds the dictionary cuts and 来 in its forms: one case a row of
// tests/fixtures/readings.csv.
TEST_F(MecabAnalyserTest, EverydayReadingsAsTaught) {
    // The floor of 100 cases stops a missing or cut-short fixture from letting the loop pass with
    // nothing checked.
    const auto cases = sorivan::tests::readingCases(SORIVAN_FIXTURES "/readings.csv");
    ASSERT_GE(cases.size(), 100u);
    for (const auto& c : cases)
        EXPECT_EQ(utf8(sorivan::tests::rubyReading(c.sentence, c.word,
                                                   furiganaFor(c.sentence, {}, *analyser_))),
                  utf8(c.reading))
            << "readings.csv line " << c.line << ": " << utf8(c.sentence);
}

// A kanji asked inside a compound reads its share of the compound there.
TEST_F(MecabAnalyserTest, KanjiInsideACompoundReadTheirShare) {
    const struct {
        std::u32string_view sentence;
        std::u32string_view kanji; // its first place in the sentence
        std::u32string_view reading;
    } cases[] = {
        {U"人気がある。", U"人", U"にん"},
        {U"字が上手だ。", U"手", U"ず"},
        {U"音楽室で歌う。", U"音", U"おん"},
        {U"音楽室で歌う。", U"楽室", U"がくしつ"},
        {U"学校へ行く。", U"学", U"がっ"},
        {U"えんぴつを三本", U"本", U"ぼん"},
        {U"人々が集まる。", U"々", U"びと"},
        // A word of its own reads as it stands.
        {U"人が来た。", U"人", U"ひと"},
    };
    for (const auto& c : cases) {
        // at is the kanji's first place in the sentence, and its length is counted in characters
        // because both strings are UTF-32.
        const std::size_t at = c.sentence.find(c.kanji);
        EXPECT_EQ(utf8(analyser_->readingWithin(c.sentence, at, c.kanji.size())), utf8(c.reading))
            << utf8(c.sentence) << " " << utf8(c.kanji);
    }
    // Past the text, or nothing asked.
    EXPECT_EQ(analyser_->readingWithin(U"人気", 1, 5), U"");
    EXPECT_EQ(analyser_->readingWithin(U"人気", 0, 0), U"");
}

// The variable points at a folder that does not exist, so construction must throw, naming the
// package to install.
TEST(MecabDictionary, MissingIsToldWithWhatToInstall) {
    ::setenv("SORIVAN_MECAB_DICTIONARY", "/nonexistent/sorivan-test/dic", 1);
    try {
        MecabAnalyser analyser;
        ADD_FAILURE() << "an analyser without its dictionary";
    } catch (const ReadingsUnavailable& missing) {
        const std::string message = missing.what();
        EXPECT_NE(message.find("mecab-ipadic-utf8"), std::string::npos) << message;
    }
    ::unsetenv("SORIVAN_MECAB_DICTIONARY");
}

// Without MeCab the lazy analyser reads nothing, quietly: a target inside
// a compound keeps the row's reading and the marks stay, as without it.
TEST(MecabDictionary, MissingLeavesTheSheetAsWithout) {
    ::setenv("SORIVAN_MECAB_DICTIONARY", "/nonexistent/sorivan-test/dic", 1);
    // The lazy analyser can be built without a dictionary. It then gives one morpheme for the
    // whole text and no reading within it. Only an explicit load() reports ReadingsUnavailable.
    sorivan::readings::LazyAnalyser lazy;
    EXPECT_EQ(lazy.analyse(U"人気がある。").size(), 1u);
    EXPECT_EQ(lazy.readingWithin(U"人気がある。", 0, 1), U"");
    EXPECT_THROW(lazy.load(), ReadingsUnavailable);

    using sorivan::wordlist::WordTable;
    WordTable table;
    table.initialise();
    table.setCell(WordTable::KanjiCol, 1, sorivan::text::encodeCp932(U"人"));
    table.setCell(WordTable::ReadingCol, 1, sorivan::text::encodeCp932(U"ひと"));
    table.setSentence(1, sorivan::text::encodeCp932(U"人気の店《みせ》。"));
    table.recount();
    // In both modes the answer stays the row's reading. The question keeps its 〔〕 mark, and the 《》
    // ruby is written as （）.
    for (const auto mode :
         {sorivan::quiz::FuriganaMode::Marked, sorivan::quiz::FuriganaMode::Automatic}) {
        const auto asked = sorivan::quiz::askRows(table, {1}, sorivan::quiz::QuizKind::Reading,
                                                  true, {mode, {}, &lazy});
        EXPECT_EQ(asked.questions[0].answer, sorivan::text::encodeCp932(U"ひと"));
        EXPECT_EQ(asked.questions[0].question,
                  sorivan::text::encodeCp932(U"〔人〕気の店（みせ）。"));
    }
    ::unsetenv("SORIVAN_MECAB_DICTIONARY");
}

// A folder of the test's own, gone with it.
class OwnFolder {
public:
    // mkdtemp fills in the XXXXXX in name's own buffer. If it fails, path_ stays empty, which the
    // test checks before using the folder.
    OwnFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "sorivan-dic-XXXXXX").string();
        if (::mkdtemp(name.data()))
            path_ = name;
    }
    // The error_code overload keeps the destructor from throwing while it removes the folder.
    ~OwnFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted so that only one object ever removes the folder.
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The dictionary the program reads by default, when installed, is sound.
TEST(MecabDictionary, TheInstalledOneIsSound) {
    ::unsetenv("SORIVAN_MECAB_DICTIONARY");
    // With the variable unset, dictionaryFolder gives the default place. The test skips when no
    // sys.dic is there.
    const std::string folder = MecabAnalyser::dictionaryFolder();
    struct stat info {};
    if (::stat((folder + "/sys.dic").c_str(), &info) != 0)
        GTEST_SKIP() << "no dictionary at " << folder;
    EXPECT_EQ(sorivan::readings::dictionaryFaults(folder), "");
}

// A damaged dictionary, or one in another character set, is refused before
// MeCab reads it, in one message that names each file and what is wrong.
TEST(MecabDictionary, DamageIsToldFileByFile) {
    using namespace sorivan::tests;
    const struct {
        // Damage flags are bits and can be combined, as the fourth case does.
        unsigned damage;
        std::vector<std::string> told;
    } cases[] = {
        {SoundDictionary, {}},
        {TruncatedSystem, {"sys.dic が途中で切れています"}},
        {NoMatrix, {"matrix.bin がありません"}},
        {EmptySettings, {"dicrc が空です"}},
        {TruncatedSystem | NoMatrix | EmptySettings,
         {"sys.dic が途中で切れています", "matrix.bin がありません", "dicrc が空です"}},
        {EucJpSystem, {"sys.dic は EUC-JP の辞書です", "UTF-8 の辞書が要ります"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        const OwnFolder folder;
        ASSERT_FALSE(folder.path().empty());
        writeFakeMecabDictionary(folder.path(), c.damage);
        const std::string faults = sorivan::readings::dictionaryFaults(folder.path().string());
        // A sound dictionary is checked through dictionaryFaults alone; no analyser is built on
        // the fake files.
        if (c.told.empty()) {
            EXPECT_EQ(faults, "");
            continue;
        }
        ::setenv("SORIVAN_MECAB_DICTIONARY", folder.path().c_str(), 1);
        try {
            MecabAnalyser analyser;
            ADD_FAILURE() << "an analyser on a damaged dictionary";
        } catch (const ReadingsUnavailable& refused) {
            const std::string message = refused.what();
            // A message naming libmecab2 skips the case instead of checking the fault text. The
            // variable is unset first because GTEST_SKIP returns at once.
            if (message.find("libmecab2") != std::string::npos) {
                ::unsetenv("SORIVAN_MECAB_DICTIONARY");
                GTEST_SKIP() << message;
            }
            // The single message must name the folder, each fault the case expects, and the
            // package to install.
            EXPECT_NE(message.find(folder.path().string()), std::string::npos) << message;
            for (const std::string& told : c.told)
                EXPECT_NE(message.find(told), std::string::npos) << message;
            EXPECT_NE(message.find("mecab-ipadic-utf8"), std::string::npos) << message;
        }
        ::unsetenv("SORIVAN_MECAB_DICTIONARY");
    }
}

} // namespace
