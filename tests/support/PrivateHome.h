#pragma once
// A home folder of the test's own, set before anything reads the
// environment: Qt's file dialog keeps its history under the home's settings,
// CUPS reads the user's printer options from it, fontconfig its cache, and
// the quiz history lives under it, so a test, and every child it starts,
// must never see the user's own. Plain C++, for the tests without Qt too;
// the folder is removed when the test ends.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class PrivateHome {
public:
    PrivateHome() {
        std::error_code error;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
        std::string pattern =
            (error ? std::filesystem::path("/tmp") : temp) / "sorivan-home-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            // Better no test than one on the user's files.
            std::perror("PrivateHome: mkdtemp");
            std::exit(1);
        }
        path_ = pattern;
        ::setenv("HOME", path_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config().c_str(), 1);
        // The quiz history, kept on every print and save.
        ::setenv("XDG_DATA_HOME", data().c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (path_ + "/.cache").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (path_ + "/.local/state").c_str(), 1);
    }
    ~PrivateHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    const std::string& path() const { return path_; }
    std::string config() const { return path_ + "/.config"; }
    std::string data() const { return path_ + "/.local/share"; }

private:
    std::string path_;
};
