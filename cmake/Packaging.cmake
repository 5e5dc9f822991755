# `make package`: a Debian binary package through CPack (scripts/build-package
# runs it in a build folder of its own, with Debian's hardening flags).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorivan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Sorivan developers")
set(CPACK_PACKAGE_CONTACT "The Sorivan developers <sorivan@users.noreply.github.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sheet lines up only in a monospaced font whose kanji are exactly two
# columns wide; Japanese typing under Fcitx 5 needs its Qt 6 module (IBus
# works without one), and Qt's translations give its dialogs Japanese buttons.
# The history loads libsqlite3 when first opened, which shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, libsqlite3-0")
# The vertical sheet offers IPA明朝 and Klee One (教科書体) beside IPAゴシック;
# the practice sheet draws its models in the stroke-order face.
# Automatic furigana loads libmecab2 and reads its IPA dictionary when first
# asked, which shlibdeps cannot see either; without them only marked ruby prints.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fcitx5-frontend-qt6, qt6-translations-l10n, fonts-ipafont-mincho, fonts-klee, fonts-kanjistrokeorders, libmecab2, mecab-ipadic-utf8")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "kanji reading and writing quizzes from a word list")
# CPack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Sorivan turns a word list (a CSV file of words in kanji and their
readings, in Shift_JIS, UTF-8 or UTF-16) into short kanji quizzes ready
to print: reading quizzes that show the kanji and ask for the reading,
and writing quizzes that show the reading and ask for the kanji.

The sheet can be edited, printed, or saved as a text file or a PDF, and
quizzes can be made from the command line without a window.")

include(CPack)
