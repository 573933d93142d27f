#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "keying/HumanSending.h"
#include "keying/SendingRecord.h"
#include "keying/KeyedText.h"
#include "keying/SendingText.h"
#include "stats/HistoryFigures.h"
#include "stats/HistoryReader.h"
#include "stats/LearnerHistory.h"

namespace ditmora::keying {
namespace {

constexpr double kUnit20 = 1323.0;  // frames per unit at 20 WPM

// Keys `keyed` exactly at 20 WPM and judges it against `text`.
SendingResult judged(const std::string& text, const std::vector<KeyEdge>& edges)
{
    KeyedText keyedText(text, 20, false);
    keyedText.add(edges);
    return keyedText.finish(edges.empty() ? 0 : edges.back().frame + 20 * std::int64_t(kUnit20));
}

std::vector<KeyEdge> keyed(const std::string& text)
{
    return HumanSender({}).key(text);
}

TEST(KeyedText, JudgesWhatWasKeyedAgainstTheText)
{
    struct Case {
        const char* text;
        const char* keyed;
        std::u32string decoded;
        std::size_t judged;  // characters of the text judged
        std::size_t copied;
        bool completed;
    };
    const std::vector<Case> cases = {
        {"CQ DE K1ABC", "CQ DE K1ABC", U"CQ DE K1ABC", 9, 9, true},
        // Stopped after two words: the third is not counted as missed.
        {"CQ CQ DE", "CQ CQ", U"CQ CQ", 4, 4, false},
        // A wrong letter costs one character, not the rest of the word.
        {"PARIS", "PARTS", U"PARTS", 5, 4, true},
    };
    for (const Case& c : cases) {
        const SendingResult r = judged(c.text, keyed(c.keyed));
        EXPECT_EQ(r.decoded, c.decoded) << c.text;
        EXPECT_EQ(r.judgement.characters.size(), c.judged) << c.text;
        EXPECT_EQ(r.judgement.copied, c.copied) << c.text;
        EXPECT_EQ(r.completed, c.completed) << c.text;
    }
}

// A pattern the table lacks is shown as a mark, never as a letter, and is
// judged a mistake.
TEST(KeyedText, UnknownPatternIsMarkedAndCountsAsWrong)
{
    std::vector<KeyEdge> edges = keyed("T");
    std::int64_t at = edges.back().frame + std::int64_t(3 * kUnit20);
    for (int i = 0; i < 8; ++i) {
        edges.push_back({at, true});
        edges.push_back({at + std::int64_t(kUnit20), false});
        at += std::int64_t(2 * kUnit20);
    }
    const SendingResult r = judged("TE", edges);
    EXPECT_EQ(r.decoded, std::u32string(U"T") + kUnknownMark);
    ASSERT_EQ(r.judgement.characters.size(), 2u);
    EXPECT_EQ(r.judgement.characters[1].verdict, course::Verdict::Mistaken);
    EXPECT_EQ(r.judgement.copied, 1u);
}

TEST(SendingText, OwnTextIsCleanedToWhatCanBeSent)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cq de dl1abc", "CQ DE DL1ABC"},
        {"  hello,   world!\n\tnext ", "HELLO, WORLD! NEXT"},
        {"~~~ ^^^", ""},
        {"", ""},
        {"a\x80\xff" "b", "AB"},
    };
    for (const auto& [typed, sendable] : cases)
        EXPECT_EQ(sendableText(typed), sendable) << typed;
    EXPECT_EQ(sendableText(std::string(5000, 'e')).size(), kMaxOwnText);
}

TEST(SendingText, EachSourceGivesItsKindOfTextTheSameForTheSameSeed)
{
    for (TextSource source : {TextSource::KochLesson, TextSource::Words, TextSource::CallSigns}) {
        TextChoice choice;
        choice.source = source;
        choice.lesson = 3;  // K M U R
        choice.count = 7;
        const std::string text = sendingText(choice, 42);
        EXPECT_EQ(text, sendingText(choice, 42));
        EXPECT_NE(text, sendingText(choice, 43));
        EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 6) << text;
        EXPECT_EQ(sendableText(text), text);
        if (source == TextSource::KochLesson)
            EXPECT_EQ(text.find_first_not_of("KMUR "), std::string::npos) << text;
        if (source == TextSource::CallSigns)
            EXPECT_NE(text.find_first_of("0123456789"), std::string::npos) << text;
    }
    TextChoice own;
    own.source = TextSource::Own;
    own.own = "73 es gl";
    EXPECT_EQ(sendingText(own, 1), "73 ES GL");
    EXPECT_EQ(sourceName(own), "Own text");
}

// Recorded as sending: in the figures (without answer times) beside copying,
// but the weighting of weak characters, which is about copying by ear, does
// not learn from it.
TEST(SendingRecord, SittingIsItsOwnKindAndDoesNotTeachTheWeighting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    const SendingResult r = judged("KM KM", keyed("MM MM"));
    {
        stats::LearnerHistory history(path);
        const double before = history.weighting("KM").weight(QLatin1Char('K'));
        course::recordSitting(history, sendingSitting(r, "Koch lesson 1"));
        EXPECT_EQ(history.weighting("KM").weight(QLatin1Char('K')), before);
        ASSERT_TRUE(history.store().flush());
    }
    std::vector<stats::HistoryRow> rows;
    QString error;
    ASSERT_TRUE(stats::readHistory(path, &rows, &error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].sitting.kind, stats::SittingKind::Sending);
    EXPECT_EQ(rows[0].sitting.set, "Koch lesson 1");
    stats::HistoryFilter filter;
    filter.kind = stats::SittingKind::Sending;
    const stats::HistoryFigures f = stats::computeFigures(rows, filter);
    EXPECT_EQ(f.items, 4);
    for (const stats::CharFigure& c : f.characters) {
        if (c.ch == QLatin1Char('K')) {
            EXPECT_EQ(c.sent, 2);
            EXPECT_EQ(c.correct, 0);
        }
        if (c.ch == QLatin1Char('M')) {
            EXPECT_EQ(c.correct, 2);
            EXPECT_EQ(c.medianMs, -1);  // no answer time, not a time of zero
        }
    }
    // A new run learns from the file, still without the sending sitting.
    stats::LearnerHistory again(path);
    EXPECT_EQ(again.weighting("KM").weight(QLatin1Char('K')), again.weighting("KM").weight(QLatin1Char('M')));
}

}  // namespace
}  // namespace ditmora::keying
