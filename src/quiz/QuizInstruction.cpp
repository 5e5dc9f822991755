/*
 * Picks the instruction text for a question kind from the sentence, box and okurigana flags.
 */
#include "quiz/QuizInstruction.h"

namespace sorivan::quiz {

std::u32string instructionFor(QuizKind kind, bool sentences, bool boxes, bool okurigana) {
    // A mixed quiz counts as reading here, since only Writing takes the writing wording; okurigana
    // outranks sentences and boxes.
    const bool reading = kind != QuizKind::Writing;
    if (!reading && okurigana)
        return U"次の――線のひらがなを漢字と送りがなで書きなさい。";
    if (sentences && boxes)
        return reading ? U"次の――線の漢字の読みを□にひらがなで書きましょう。"
                       : U"次の□に漢字を書きましょう。";
    if (sentences)
        return reading ? U"次の――線の漢字の読みをひらがなで書きなさい。"
                       : U"次の――線のひらがなを漢字に直しなさい。";
    return reading ? U"次の漢字の読みをひらがなで書きなさい。"
                   : U"次のひらがなを漢字で書きなさい。";
}

} // namespace sorivan::quiz
