// What the class's results window reads besides the tally: each quiz's
// average right and each word's miss rate, hardest first.

#include "history/ClassTally.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace sorivan::history;

namespace {

using State = TallyScore::State;

TEST(ClassRates, AverageRightCountsOnlyThePupilsScored) {
    ClassTally tally;
    tally.quizzes = {{1, 0, "", 10}, {2, 0, "", 4}, {3, 0, "", 0}};
    tally.pupils = {{1, "甲", ""}, {2, "乙", ""}};
    tally.scores = {{{State::Scored, 8}, {State::Absent, 0}, {State::Scored, 0}},
                    {{State::Scored, 5}, {State::NotRecorded, 0}, {State::NotRecorded, 0}}};
    const auto averages = averageRight(tally);
    ASSERT_EQ(averages.size(), 3u);
    EXPECT_DOUBLE_EQ(*averages[0], 65.0);
    EXPECT_FALSE(averages[1]); // no one present was marked
    EXPECT_FALSE(averages[2]); // no questions to be right on
}

class ClassWordRates : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sorivan-rates-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        history_ = std::make_unique<QuizHistory>(dir_ / "history.sqlite3");
    }
    void TearDown() override {
        history_.reset();
        fs::remove_all(dir_);
    }
    std::int64_t keep(const std::string& className, const std::vector<std::string>& words) {
        QuizToKeep quiz{sorivan::quiz::QuizKind::Reading, "words.csv", {}, std::nullopt};
        for (const std::string& word : words)
            quiz.questions.push_back({word, "よみ", ""});
        quiz.className = className;
        return history_->keep(quiz);
    }

    fs::path dir_;
    std::unique_ptr<QuizHistory> history_;
};

// Equal rates are ordered by more misses: 2 of 6 before 1 of 3, exactly,
// and then by when the class was first asked; a word no pupil present was
// asked is left out, and another class's marks never count.
TEST_F(ClassWordRates, HardestFirstWithTiesInOrder) {
    std::vector<Pupil> six;
    for (int p = 1; p <= 6; ++p)
        six.push_back({p, "生徒" + std::to_string(p), ""});
    history_->replaceRoster("1組", six);
    history_->replaceRoster("2組", six);
    const std::int64_t first = keep("1組", {"甲", "乙", "丙"});
    const std::int64_t second = keep("1組", {"丁", "甲"});
    const std::int64_t other = keep("2組", {"丙"});
    const std::int64_t unmarked = keep("1組", {"戊"});
    (void)unmarked;
    std::vector<PupilResult> marks;
    for (int p = 1; p <= 3; ++p) // 乙 1 of 3, 丙 none
        marks.push_back({p, false, p == 1 ? std::vector<int>{2} : std::vector<int>{}});
    marks.push_back({4, true, {}});
    history_->recordPupils(first, marks);
    marks.clear();
    for (int p = 1; p <= 3; ++p) // 甲 2 of 6 over both, 丁 none
        marks.push_back({p, false, p <= 2 ? std::vector<int>{2} : std::vector<int>{}});
    history_->recordPupils(second, marks);
    history_->recordPupils(other, {{1, false, {1}}});

    const std::vector<WordMisses> rates = wordMissesOf(*history_, "1組");
    const std::vector<WordMisses> expected = {
        {"甲", "よみ", 6, 2}, {"乙", "よみ", 3, 1}, {"丙", "よみ", 3, 0}, {"丁", "よみ", 3, 0}};
    EXPECT_EQ(rates, expected);
    EXPECT_THROW(wordMissesOf(*history_, "3組"), HistoryError);
}

} // namespace
