#include "readings/MecabAnalyser.h"

#include "readings/MecabDictionary.h"
#include "text/UnicodeText.h"

#include <mecab.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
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

// The eighth field of the IPA dictionary's features is the reading.
std::string readingField(const char* feature) {
    std::string_view rest(feature ? feature : "");
    for (int field = 0; field < 7; ++field) {
        const auto comma = rest.find(',');
        if (comma == std::string_view::npos)
            return {};
        rest.remove_prefix(comma + 1);
    }
    const std::string_view reading = rest.substr(0, rest.find(','));
    return reading == "*" ? std::string() : std::string(reading);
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
        loaded = &library;
        return library;
    }
};

std::string MecabAnalyser::dictionaryFolder() {
    const char* chosen = std::getenv("SORIVAN_MECAB_DICTIONARY");
    return chosen && *chosen ? chosen : Dictionary;
}

MecabAnalyser::MecabAnalyser() : library_(Library::get()) {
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
    if (tagger_)
        library_.destroy(static_cast<mecab_t*>(tagger_));
}

std::vector<quiz::Morpheme> MecabAnalyser::analyse(std::u32string_view text) {
    std::string utf8;
    for (const char32_t c : text)
        text::appendUtf8(utf8, c);
    std::vector<quiz::Morpheme> morphemes;
    const mecab_node_t* node =
        library_.sparse_tonode2(static_cast<mecab_t*>(tagger_), utf8.data(), utf8.size());
    std::size_t covered = 0; // bytes of the text the morphemes have given back
    for (; node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE)
            continue;
        // MeCab steps over spaces; they come back as a morpheme of their own.
        const auto at = static_cast<std::size_t>(node->surface - utf8.data());
        if (at > covered)
            morphemes.push_back(
                {decoded(std::string_view(utf8).substr(covered, at - covered)), {}});
        const std::string_view surface(node->surface, node->length);
        morphemes.push_back({decoded(surface), decoded(readingField(node->feature))});
        covered = at + node->length;
    }
    if (covered < utf8.size())
        morphemes.push_back({decoded(std::string_view(utf8).substr(covered)), {}});
    return morphemes;
}

} // namespace sorivan::readings
