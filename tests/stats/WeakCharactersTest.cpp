// "Weak characters first": the badness rule and the draws, seeded.
#include "common/Random.h"
#include "stats/HistoryTestSupport.h"
#include "stats/WeakCharacters.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace ditmora;
using namespace ditmora::stats;

namespace {

const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

TEST(WeakCharacters, BadnessIsTheRecentErrorRateWithOneMissAndOneHitAdded)
{
    struct Case {
        const char* name;
        std::vector<bool> outcomes;  // first-try hits, oldest first
        double badness;
    };
    std::vector<bool> old(30, false);  // 30 misses, then 20 hits: only the 20 count
    old.insert(old.end(), 20, true);
    const std::vector<Case> cases = {
        {"never judged", {}, 0.5},
        {"one hit", {true}, 1.0 / 3},
        {"one miss", {false}, 2.0 / 3},
        {"one in four missed", {true, false, true, true}, 2.0 / 6},
        {"only the last twenty count", old, 1.0 / 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeakCharacters w(kLetters);
        for (bool hit : c.outcomes)
            w.learn('K', hit);
        EXPECT_NEAR(w.badness('K'), c.badness, 1e-9);
        EXPECT_NEAR(w.weight('K'), c.badness * c.badness * c.badness, 1e-9);
        EXPECT_DOUBLE_EQ(w.badness('E'), 0.5);
        EXPECT_DOUBLE_EQ(w.badness('?'), 0.0);  // not in the set
    }
    // From answers: a hit only after a retry counts as a miss; a wrong word
    // misses only its wrong characters.
    WeakCharacters w(kLetters);
    w.learnFrom(test::judged("K", "K", 500, true));
    w.learnFrom(test::judged("TEST", "TAST"));
    EXPECT_NEAR(w.badness('K'), 2.0 / 3, 1e-9);
    EXPECT_NEAR(w.badness('E'), 2.0 / 3, 1e-9);
    EXPECT_NEAR(w.badness('S'), 1.0 / 3, 1e-9);
    EXPECT_NEAR(w.badness('T'), 1.0 / 4, 1e-9);
}

// A history where every letter was answered `answers` times with exactly the
// mean error rate, and `weak` with three times that rate; where the misses fall
// is drawn from the seed.
WeakCharacters learnedFrom(QChar weak, double meanErrors, int answers, std::uint32_t seed)
{
    WeakCharacters w(kLetters);
    std::mt19937 rng(seed);
    std::map<QChar, std::vector<bool>> outcomes;
    for (QChar c : kLetters) {
        const int misses = int(std::lround((c == weak ? 3 : 1) * meanErrors * answers));
        std::vector<bool> hits(std::size_t(answers), true);
        std::fill(hits.begin(), hits.begin() + misses, false);
        std::shuffle(hits.begin(), hits.end(), rng);
        outcomes[c] = hits;
    }
    for (int i = 0; i < answers; ++i)
        for (QChar c : kLetters)
            w.learn(c, outcomes[c][std::size_t(i)]);
    return w;
}

TEST(WeakCharacters, ACharacterMissedThreeTimesAsOftenIsDrawnAtLeastTwiceAsOften)
{
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        for (double rate : {0.05, 0.1, 0.2}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " rate " << rate);
            WeakCharacters w = learnedFrom('Q', rate, 20, seed);
            Random rng(seed);
            std::map<QChar, int> drawn;
            for (int i = 0; i < 1000; ++i)
                ++drawn[w.draw(rng)];
            const double mean = 1000.0 / kLetters.size();
            EXPECT_GE(drawn['Q'], 2 * mean) << drawn['Q'];
        }
    }
}

TEST(WeakCharacters, EveryCharacterComesInEveryWindowOfForty)
{
    struct Case {
        const char* name;
        QString set;
        int window;
    };
    QString all;
    for (int code = 33; code <= 90; ++code)
        all += QChar(code);
    const std::vector<Case> cases = {
        {"letters", kLetters, 40},
        {"two characters", "KM", 40},
        {"a set larger than the window", all, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One character is very weak, the others strong: the weights alone would
        // starve them.
        WeakCharacters w(c.set);
        for (int i = 0; i < 50; ++i)
            for (QChar ch : c.set)
                w.learn(ch, ch != c.set[0]);
        Random rng(7);
        QString drawn;
        for (int i = 0; i < 5000; ++i)
            drawn += w.draw(rng);
        for (qsizetype start = 0; start + c.window <= drawn.size(); ++start) {
            const QString window = drawn.mid(start, c.window);
            for (QChar ch : c.set)
                ASSERT_TRUE(window.contains(ch)) << "missing " << ch.toLatin1() << " at " << start;
        }
        EXPECT_GT(drawn.count(c.set[0]), drawn.size() / c.set.size());
    }
}

TEST(WeakCharacters, TheSameSeedDrawsTheSameAndAnEmptySetDrawsNothing)
{
    WeakCharacters a = learnedFrom('X', 0.1, 10, 3);
    WeakCharacters b = learnedFrom('X', 0.1, 10, 3);
    Random ra(11), rb(11);
    QString da, db;
    for (int i = 0; i < 200; ++i) {
        da += a.draw(ra);
        db += b.draw(rb);
    }
    EXPECT_EQ(da, db);
    WeakCharacters none{QString()};
    Random r(1);
    EXPECT_TRUE(none.draw(r).isNull());
}

}  // namespace
