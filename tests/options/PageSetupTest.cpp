#include "options/PageSetup.h"

#include <gtest/gtest.h>

namespace {

using namespace sorivan::options;

// The words are kept in users' settings files and typed on command lines:
// each must read back as the value it was written for, and nothing else
// may be taken for one.
TEST(PageSetup, NamesReadBackAsTheirValues) {
    struct Case {
        const char* key;
        std::optional<SheetLayout> layout;
        std::optional<QPageLayout::Orientation> orientation;
        std::optional<Paper> paper;
    };
    const Case cases[] = {
        {"text", SheetLayout::Text, {}, {}},
        {"vertical", SheetLayout::Vertical, {}, {}},
        {"portrait", {}, QPageLayout::Portrait, {}},
        {"landscape", {}, QPageLayout::Landscape, {}},
        {"A4", {}, {}, Paper::A4},
        {"B5", {}, {}, Paper::B5},
        {"B4", {}, {}, Paper::B4},
        {"A3", {}, {}, Paper::A3},
        {"Letter", {}, {}, Paper::Letter},
        // Case counts: the command line raises the paper itself.
        {"Vertical", {}, {}, {}},
        {"a4", {}, {}, {}},
        {"", {}, {}, {}},
        {"横書き", {}, {}, {}},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        SCOPED_TRACE(c.key);
        EXPECT_EQ(valueOf(LayoutNames, key), c.layout);
        EXPECT_EQ(valueOf(OrientationNames, key), c.orientation);
        EXPECT_EQ(paperNamed(key), c.paper);
        if (c.layout) {
            EXPECT_EQ(keyOf(LayoutNames, *c.layout), key);
        }
        if (c.orientation) {
            EXPECT_EQ(keyOf(OrientationNames, *c.orientation), key);
        }
        if (c.paper) {
            EXPECT_EQ(paperName(*c.paper), key);
        }
    }
}

TEST(PageSetup, FacesShowTheirCaptionsAndOthersTheirOwnName) {
    EXPECT_EQ(defaultFamily(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(familyCaption(QStringLiteral("IPAGothic")), QStringLiteral("IPAゴシック"));
    EXPECT_EQ(familyCaption(QStringLiteral("IPAMincho")), QStringLiteral("IPA明朝"));
    EXPECT_EQ(familyCaption(QStringLiteral("Klee One")), QStringLiteral("Klee One"));
    EXPECT_EQ(familyCaption(QStringLiteral("Noto Serif CJK JP")),
              QStringLiteral("Noto Serif CJK JP"));
}

} // namespace
