// SPDX-License-Identifier: GPL-3.0-or-later
// The game's random numbers: the sequences a seed gives for each bound,
// Randomize reseeding from the time of day a test puts in place, the real
// time of day read in UTC, and the rounding, halves to the even neighbour and
// saturating beyond 64 bits.
#include "system/random.h"
#include "system/rounding.h"

#include <QtTest>

using IntList = QList<int>;

// These tests pin the number generator, its clock seeding and a rounding helper to exact values.
// The seed is state shared by the whole process, so each generator test sets it before drawing and
// reads it back afterwards. Table rows supply the seed, the bound and the rounding cases, and one
// test puts a fixed time of day in place of the clock and takes it out again.
class RandomTest : public QObject {
    Q_OBJECT
private slots:
    void sequences_data();
    void sequences();
    void randomizeReadsTheTimeOfDay();
    void clockIsUtcTimeOfDay();
    void rounding_data();
    void rounding();
};

void RandomTest::sequences_data()
{
    QTest::addColumn<uint>("seed");
    QTest::addColumn<int>("bound");
    QTest::addColumn<IntList>("expected");
    QTest::addColumn<uint>("seedAfter");

    // Computed on paper from seed * 134775813 + 1 and the upper half of seed * n.
    QTest::newRow("seed 0, 100") << 0u << 100 << IntList{0, 3, 86, 20, 27, 67, 31, 16} << 694906232u;
    QTest::newRow("seed 12345, 10000") << 12345u << 10000 << IntList{3853, 2893, 797, 5536, 6336} << 2721613530u;
    QTest::newRow("all bits set, 6") << 0xFFFFFFFFu << 6 << IntList{5, 1, 3, 0, 5, 0} << 105731641u;
    QTest::newRow("bound 0 still advances") << 777u << 0 << IntList{0, 0, 0} << 995570564u;
    // The bound counts as an unsigned 32-bit number and the result is read back as signed. Seed
    // 777 steps to 1641591598; times 4294967295, the upper half is one less, 1641591597. The
    // second draw passes 2^31 and so comes out negative.
    QTest::newRow("bound -1") << 777u << -1 << IntList{1641591597, -1357957146, 995570563} << 995570564u;
    QTest::newRow("bound -1000") << 777u << -1000 << IntList{1641591215, -1357957829, 995570332} << 995570564u;
}

void RandomTest::sequences()
{
    QFETCH(uint, seed);
    QFETCH(int, bound);
    QFETCH(IntList, expected);
    QFETCH(uint, seedAfter);
    platform::setRandSeed(seed);
    IntList drawn;
    // The length of the expected list sets the number of draws, so seedAfter holds only if each
    // draw advances the seed once, whatever the bound.
    for (qsizetype i = 0; i < expected.size(); ++i)
        drawn << platform::Random(bound);
    QCOMPARE(drawn, expected);
    QCOMPARE(platform::randSeed(), seedAfter);
}

void RandomTest::randomizeReadsTheTimeOfDay()
{
    // 10:00:07.000 is 36 007 000 ms after midnight.
    platform::setTimeOfDaySource([] { return 36007000; });
    // A known seed other than the expected one shows that Randomize really replaces it.
    platform::setRandSeed(1);
    platform::Randomize();
    QCOMPARE(platform::randSeed(), 36007000u);
    QCOMPARE(platform::Random(10000), 4740);
    platform::setTimeOfDaySource(nullptr);
}

void RandomTest::clockIsUtcTimeOfDay()
{
    const QTime before = QDateTime::currentDateTimeUtc().time();
    const qint32 ms = platform::timeOfDayMs();
    const QTime after = QDateTime::currentDateTimeUtc().time();
    const qint32 lo = before.msecsSinceStartOfDay();
    const qint32 hi = after.msecsSinceStartOfDay();
    // The call lies between two readings of the clock, so its result must too. Past midnight the
    // later reading is the smaller one and the range means nothing.
    if (hi >= lo) // not across midnight
        QVERIFY(ms >= lo && ms <= hi);
}

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, with the same rule below zero.
// Values near a tie round to the nearest, and those outside 64 bits stop at the type's limits.
void RandomTest::rounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qlonglong>("rounded");
    QTest::newRow("0.5") << 0.5 << 0LL;
    QTest::newRow("1.5") << 1.5 << 2LL;
    QTest::newRow("2.5") << 2.5 << 2LL;
    QTest::newRow("3.5") << 3.5 << 4LL;
    QTest::newRow("-2.5") << -2.5 << -2LL;
    QTest::newRow("-3.5") << -3.5 << -4LL;
    QTest::newRow("2.4999") << 2.4999 << 2LL;
    QTest::newRow("2.5001") << 2.5001 << 3LL;
    QTest::newRow("beyond 64 bits") << 1e30 << std::numeric_limits<qlonglong>::max();
    QTest::newRow("below 64 bits") << -1e30 << std::numeric_limits<qlonglong>::min();
}

void RandomTest::rounding()
{
    QFETCH(double, value);
    QFETCH(qlonglong, rounded);
    QCOMPARE(platform::roundHalfEven(value), rounded);
}

QTEST_GUILESS_MAIN(RandomTest)
#include "tst_random.moc"
