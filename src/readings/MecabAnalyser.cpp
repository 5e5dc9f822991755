#include "readings/MecabAnalyser.h"

#include "quiz/RubyText.h"
#include "readings/MecabDictionary.h"
#include "text/UnicodeText.h"

#include <mecab.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace sorivan::readings {

namespace {

// The run-time name of the library the program is built against.
constexpr const char* LibraryName = "libmecab.so.2";
constexpr const char* Dictionary = "/var/lib/mecab/dic/ipadic-utf8";
constexpr const char* Install = "（sudo apt install mecab-ipadic-utf8 で入ります）";
constexpr const char* Reinstall =
    "（sudo apt install --reinstall mecab-ipadic-utf8 で入れ直せます）";

template <typename Function> void bind(void* library, Function& function, const char* name) {
    void* address = dlsym(library, name);
    if (!address)
        throw ReadingsUnavailable(std::string("形態素解析のライブラリ libmecab が古すぎます (") +
                                  name + ")");
    function = reinterpret_cast<Function>(address);
}

// The IPA dictionary's features: four levels of the part of speech, two of
// inflection, the base form, the reading and the pronunciation.
std::string_view featureField(const char* feature, int field) {
    std::string_view rest(feature ? feature : "");
    for (int k = 0; k < field; ++k) {
        const auto comma = rest.find(',');
        if (comma == std::string_view::npos)
            return {};
        rest.remove_prefix(comma + 1);
    }
    const std::string_view value = rest.substr(0, rest.find(','));
    return value == "*" ? std::string_view() : value;
}

std::string readingField(const char* feature) {
    return std::string(featureField(feature, 7));
}

// "名詞-接尾-助数詞", as the reading rules name it.
std::string partOfSpeech(const char* feature) {
    std::string levels;
    for (int k = 0; k < 4; ++k) {
        const std::string_view level = featureField(feature, k);
        if (level.empty())
            break;
        levels += (k == 0 ? "" : "-") + std::string(level);
    }
    return levels;
}

std::u32string decoded(std::string_view utf8) {
    text::DecodedText text = text::decodeUtf8(utf8);
    return text.valid() ? std::move(text.text) : std::u32string();
}

} // namespace

struct MecabAnalyser::Library {
    decltype(&::mecab_new2) new2;
    decltype(&::mecab_destroy) destroy;
    decltype(&::mecab_strerror) strerror;
    decltype(&::mecab_sparse_tonode2) sparse_tonode2;
    decltype(&::mecab_lattice_new) lattice_new;
    decltype(&::mecab_lattice_destroy) lattice_destroy;
    decltype(&::mecab_lattice_set_sentence2) lattice_set_sentence2;
    decltype(&::mecab_parse_lattice) parse_lattice;
    decltype(&::mecab_lattice_get_begin_nodes) lattice_get_begin_nodes;

    // Loaded on the first call and kept for the rest of the run; each call
    // after a failure tries again, so a library installed meanwhile is found.
    static const Library& get() {
        static Library* loaded = nullptr;
        if (loaded)
            return *loaded;
        // Never closed: the functions stay in use until the program ends.
        void* handle = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw ReadingsUnavailable(
                std::string("自動のふりがなには形態素解析の MeCab が要ります"
                            "（sudo apt install libmecab2 mecab-ipadic-utf8 で"
                            "入ります）"));
        static Library library{};
        bind(handle, library.new2, "mecab_new2");
        bind(handle, library.destroy, "mecab_destroy");
        bind(handle, library.strerror, "mecab_strerror");
        bind(handle, library.sparse_tonode2, "mecab_sparse_tonode2");
        bind(handle, library.lattice_new, "mecab_lattice_new");
        bind(handle, library.lattice_destroy, "mecab_lattice_destroy");
        bind(handle, library.lattice_set_sentence2, "mecab_lattice_set_sentence2");
        bind(handle, library.parse_lattice, "mecab_parse_lattice");
        bind(handle, library.lattice_get_begin_nodes, "mecab_lattice_get_begin_nodes");
        loaded = &library;
        return library;
    }
};

std::string MecabAnalyser::dictionaryFolder() {
    const char* chosen = std::getenv("SORIVAN_MECAB_DICTIONARY");
    return chosen && *chosen ? chosen : Dictionary;
}

MecabAnalyser::MecabAnalyser(const ReadingRules& rules) : library_(Library::get()), rules_(rules) {
    const std::string folder = dictionaryFolder();
    struct stat info {};
    if (::stat((folder + "/sys.dic").c_str(), &info) != 0)
        throw ReadingsUnavailable("自動のふりがなの辞書 " + folder + " がありません" + Install);
    // MeCab says nothing of what it finds wrong, and reads a dictionary in
    // another character set as if it were UTF-8: looked at here first.
    if (const std::string faults = dictionaryFaults(folder); !faults.empty())
        throw ReadingsUnavailable("自動のふりがなの辞書 " + folder + " は使えません: " + faults +
                                  Reinstall);
    // The dictionary named here, so that another one chosen as the system's
    // default (another format of features) is not read by mistake.
    const std::string arguments = "-d " + folder;
    tagger_ = library_.new2(arguments.c_str());
    if (!tagger_) {
        const char* why = library_.strerror(nullptr);
        throw ReadingsUnavailable("形態素解析の MeCab が辞書 " + folder + " で始まりません" +
                                  (why && *why ? std::string(": ") + why : std::string()) +
                                  Reinstall);
    }
}

MecabAnalyser::~MecabAnalyser() {
    if (lattice_)
        library_.lattice_destroy(static_cast<mecab_lattice_t*>(lattice_));
    if (tagger_)
        library_.destroy(static_cast<mecab_t*>(tagger_));
}

std::vector<quiz::Morpheme> MecabAnalyser::analyse(std::u32string_view text) {
    std::string utf8;
    for (const char32_t c : text)
        text::appendUtf8(utf8, c);
    std::vector<AnalysedWord> words;
    const mecab_node_t* node =
        library_.sparse_tonode2(static_cast<mecab_t*>(tagger_), utf8.data(), utf8.size());
    std::size_t covered = 0; // bytes of the text the words have given back
    for (; node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE)
            continue;
        // MeCab steps over spaces; they come back as a word of their own.
        const auto at = static_cast<std::size_t>(node->surface - utf8.data());
        if (at > covered)
            words.push_back(
                {decoded(std::string_view(utf8).substr(covered, at - covered)), {}, {}});
        const std::string_view surface(node->surface, node->length);
        words.push_back(
            {decoded(surface), decoded(readingField(node->feature)), partOfSpeech(node->feature)});
        covered = at + node->length;
    }
    if (covered < utf8.size())
        words.push_back({decoded(std::string_view(utf8).substr(covered)), {}, {}});
    std::vector<quiz::Morpheme> morphemes;
    morphemes.reserve(words.size());
    for (AnalysedWord& word : rules_.mend(std::move(words)))
        morphemes.push_back({std::move(word.surface), std::move(word.reading)});
    return morphemes;
}

namespace {

// A kanji's reading as it may sound inside a compound: voiced at its start
// (手 て → で, 本 ほん → ぼん ぽん), or cut short with っ at its end (学 がく → がっ).
void addSoundChanges(std::vector<std::u32string>& readings) {
    static constexpr std::u32string_view Voiced = U"かきくけこさしすせそたちつてと";
    static constexpr std::u32string_view Both = U"はひふへほ";
    static constexpr std::u32string_view Cut = U"きくちつ";
    const std::size_t given = readings.size();
    for (std::size_t k = 0; k < given; ++k) {
        const std::u32string reading = readings[k];
        if (Voiced.find(reading.front()) != std::u32string_view::npos)
            readings.push_back(char32_t(reading.front() + 1) + reading.substr(1));
        if (Both.find(reading.front()) != std::u32string_view::npos) {
            readings.push_back(char32_t(reading.front() + 1) + reading.substr(1));
            readings.push_back(char32_t(reading.front() + 2) + reading.substr(1));
        }
        if (reading.size() > 1 && Cut.find(reading.back()) != std::u32string_view::npos)
            readings.push_back(reading.substr(0, reading.size() - 1) + U"っ");
    }
    std::sort(readings.begin(), readings.end());
    readings.erase(std::unique(readings.begin(), readings.end()), readings.end());
}

// The shares of `reading` the kanji take, each one of its own readings but
// at most one, which takes what the others leave; what the characters
// [from, to) take in every split with the most kanji read their own way.
// Empty when the splits disagree or none fits.
std::u32string shareOf(const std::vector<std::vector<std::u32string>>& readings,
                       std::u32string_view reading, std::size_t from, std::size_t to) {
    const std::size_t count = readings.size();
    int best = -1;
    std::set<std::u32string> shares;
    std::u32string share;
    const auto walk = [&](auto&& self, std::size_t k, std::size_t at, bool guessed,
                          int known) -> void {
        if (k == count) {
            if (at != reading.size())
                return;
            if (known > best) {
                best = known;
                shares.clear();
            }
            if (known == best)
                shares.insert(share);
            return;
        }
        const std::size_t keep = share.size();
        const bool asked = k >= from && k < to;
        const auto take = [&](std::size_t length, bool guess) {
            if (asked)
                share += reading.substr(at, length);
            self(self, k + 1, at + length, guessed || guess, known + (guess ? 0 : 1));
            share.resize(keep);
        };
        for (const std::u32string& own : readings[k])
            if (reading.substr(at, own.size()) == own)
                take(own.size(), false);
        // Each kanji after this one reads one kana at least.
        const std::size_t left = count - k - 1;
        if (!guessed)
            for (std::size_t length = 1; at + length + left <= reading.size() && length <= 4;
                 ++length)
                take(length, true);
    };
    walk(walk, 0, 0, false, 0);
    if (best + 1 < static_cast<int>(count) || shares.size() != 1)
        return {};
    return *shares.begin();
}

} // namespace

std::vector<std::vector<std::u32string>> MecabAnalyser::readingsOfEach(std::u32string_view text) {
    std::string utf8;
    std::vector<std::size_t> offsets;
    for (const char32_t c : text) {
        offsets.push_back(utf8.size());
        text::appendUtf8(utf8, c);
    }
    offsets.push_back(utf8.size());
    if (!lattice_)
        lattice_ = library_.lattice_new();
    auto* lattice = static_cast<mecab_lattice_t*>(lattice_);
    std::vector<std::vector<std::u32string>> readings(text.size());
    if (!lattice)
        return readings;
    library_.lattice_set_sentence2(lattice, utf8.data(), utf8.size());
    if (!library_.parse_lattice(static_cast<mecab_t*>(tagger_), lattice))
        return readings;
    // The lattice holds every word of the dictionary that could begin at
    // each place, those of one character among them.
    for (std::size_t k = 0; k < text.size(); ++k) {
        const std::size_t bytes = offsets[k + 1] - offsets[k];
        for (const mecab_node_t* node = library_.lattice_get_begin_nodes(lattice, offsets[k]); node;
             node = node->bnext) {
            const std::u32string reading = quiz::toHiragana(decoded(readingField(node->feature)));
            if (node->length == bytes && !reading.empty() &&
                std::all_of(reading.begin(), reading.end(), quiz::isRubyKana))
                readings[k].push_back(reading);
        }
        if (text[k] == U'\u3005' && k > 0) // 々 reads as the kanji before it
            readings[k] = readings[k - 1];
        addSoundChanges(readings[k]);
    }
    return readings;
}

std::u32string MecabAnalyser::readingWithin(std::u32string_view text, std::size_t begin,
                                            std::size_t length) {
    const std::size_t end = begin + length;
    if (length == 0 || end > text.size())
        return {};
    // Each word's kanji with their reading, as automatic ruby reads them.
    const std::vector<quiz::RubySpan> spans =
        quiz::furiganaFor(text, {quiz::FuriganaChoice::AllKanji}, *this);
    std::u32string reading;
    std::size_t at = begin; // the first character not yet read
    std::vector<std::vector<std::u32string>> eachAlone;
    for (const quiz::RubySpan& span : spans) {
        const std::size_t spanEnd = span.begin + span.length;
        if (spanEnd <= at || span.begin >= end)
            continue;
        if (span.begin > at)
            return {}; // a character asked that no ruby reads
        const std::size_t to = std::min(end, spanEnd);
        if (at == span.begin && to == spanEnd) {
            reading += span.reading;
        } else {
            if (eachAlone.empty())
                eachAlone = readingsOfEach(text);
            const std::vector<std::vector<std::u32string>> kanji(
                eachAlone.begin() + static_cast<std::ptrdiff_t>(span.begin),
                eachAlone.begin() + static_cast<std::ptrdiff_t>(spanEnd));
            const std::u32string share =
                shareOf(kanji, span.reading, at - span.begin, to - span.begin);
            if (share.empty())
                return {};
            reading += share;
        }
        at = to;
        if (at == end)
            return reading;
    }
    return {};
}

} // namespace sorivan::readings
