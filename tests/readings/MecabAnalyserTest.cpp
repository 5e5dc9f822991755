// Automatic furigana on real sentences through MeCab and its dictionary.

#include "readings/MecabAnalyser.h"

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
    void SetUp() override {
        ::unsetenv("SORIVAN_MECAB_DICTIONARY");
        try {
            analyser_.emplace();
        } catch (const ReadingsUnavailable& missing) {
            GTEST_SKIP() << missing.what();
        }
    }
    std::optional<MecabAnalyser> analyser_;
};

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
        {U"三百円の本", FuriganaChoice::AllKanji, U"三百（さんびゃく）円（えん）の本（ほん）"},
        {U"鉛筆を一本買う。", 6, U"鉛筆（えんぴつ）を一本買う。"},
        {U"えんぴつを一本", FuriganaChoice::AllKanji, U"えんぴつを一本（いっぽん）"},
        {U"この方は先生だ。", FuriganaChoice::AllKanji, U"この方（かた）は先生（せんせい）だ。"},
        {U"明日 雨だった。", FuriganaChoice::AllKanji, U"明日（あした） 雨（あめ）だった。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(annotated(c.text, c.grade, *analyser_), c.expected);
}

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

// A folder of the test's own, gone with it.
class OwnFolder {
public:
    OwnFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "sorivan-dic-XXXXXX").string();
        if (::mkdtemp(name.data()))
            path_ = name;
    }
    ~OwnFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The dictionary the program reads by default, when installed, is sound.
TEST(MecabDictionary, TheInstalledOneIsSound) {
    ::unsetenv("SORIVAN_MECAB_DICTIONARY");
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
            if (message.find("libmecab2") != std::string::npos) {
                ::unsetenv("SORIVAN_MECAB_DICTIONARY");
                GTEST_SKIP() << message;
            }
            EXPECT_NE(message.find(folder.path().string()), std::string::npos) << message;
            for (const std::string& told : c.told)
                EXPECT_NE(message.find(told), std::string::npos) << message;
            EXPECT_NE(message.find("mecab-ipadic-utf8"), std::string::npos) << message;
        }
        ::unsetenv("SORIVAN_MECAB_DICTIONARY");
    }
}

} // namespace
