// SPDX-License-Identifier: GPL-3.0-or-later
// The number the player types, as the game converts it: decimal and the hex
// forms, blanks and signs, the 32-bit range, and what is refused.
#include "system/numberentry.h"

#include <QtTest>

// Qt Test runs converts() once for each row that converts_data() adds, pairing the two by the
// _data suffix, so a new case needs only a new row.
class NumberEntryTest : public QObject {
    Q_OBJECT
private slots:
    void converts_data();
    void converts();
};

void NumberEntryTest::converts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");

    QTest::newRow("digits") << "42" << true << 42;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("leading blanks") << "   7" << true << 7;
    QTest::newRow("plus sign") << "+15" << true << 15;
    QTest::newRow("minus sign") << "-5" << true << -5;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // The LL suffix gives the literal a type wide enough for 2147483648, which does not fit an
    // int; the negated value then fits exactly.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("x hex") << "x1F" << true << 31;
    QTest::newRow("X hex") << "Xff" << true << 255;
    QTest::newRow("0x hex") << "0x10" << true << 16;
    QTest::newRow("0X hex") << "0XaB" << true << 171;
    // Hex digits give a 32-bit pattern, not a magnitude: $80000000 is accepted as the smallest
    // int, while the same number in decimal, 2147483648, is refused.
    QTest::newRow("eight F are -1") << "$FFFFFFFF" << true << -1;
    QTest::newRow("hex top bit") << "$80000000" << true << int(-2147483648LL);
    QTest::newRow("blank before hex") << " $A" << true << 10;

    // In the refused rows the 0 only fills the column: converts() compares the value only where ok
    // is true.
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "   " << false << 0;
    QTest::newRow("trailing blank") << "7 " << false << 0;
    QTest::newRow("above range") << "2147483648" << false << 0;
    QTest::newRow("below range") << "-2147483649" << false << 0;
    QTest::newRow("far above range") << "99999999999999999999" << false << 0;
    QTest::newRow("bare 0x") << "0x" << false << 0;
    QTest::newRow("bare dollar") << "$" << false << 0;
    QTest::newRow("bare sign") << "-" << false << 0;
    QTest::newRow("two signs") << "+-1" << false << 0;
    QTest::newRow("sign before hex") << "-$1" << false << 0;
    QTest::newRow("sign before 0x") << "+0x1" << false << 0;
    // Nine digits here make 2 to the power of 32, one more than 32 bits can hold.
    QTest::newRow("nine hex digits") << "$100000000" << false << 0;
    QTest::newRow("hex digit in decimal") << "1F" << false << 0;
    QTest::newRow("letter") << "abc" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("tab before") << "\t7" << false << 0;
    QTest::newRow("Cyrillic") << "семь" << false << 0;
    // U+0661 is a decimal digit in Unicode, so a test by QChar::isDigit would let it through; the
    // conversion takes ASCII digits only.
    QTest::newRow("Arabic-Indic digit") << QString::fromUtf8("\u0661") << false << 0;
}

void NumberEntryTest::converts()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const std::optional<qint32> result = platform::numberEntry(text);
    // QCOMPARE leaves the function on a mismatch, so the dereference below is reached only when
    // the optional holds a value.
    QCOMPARE(result.has_value(), ok);
    if (ok)
        QCOMPARE(*result, value);
}

QTEST_GUILESS_MAIN(NumberEntryTest)
#include "tst_numberentry.moc"
