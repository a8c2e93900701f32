// The result type of the core libraries: a value or the reason there is none.

#include "core/result.h"

#include <QTest>

#include <memory>
#include <string>

using core::Failure;
using core::Result;

class TestResult : public QObject {
    Q_OBJECT
private slots:
    void holdsValueOrError();
    void statusAndOwnErrorType();
    void movesValuesThatCannotBeCopied();
};

void TestResult::holdsValueOrError()
{
    // A plain value converts implicitly into a successful Result.
    const Result<int> value = 42;
    QVERIFY(value.ok());
    QVERIFY(bool(value));
    QCOMPARE(*value, 42);
    QCOMPARE(value.valueOr(7), 42);

    // A Failure converts implicitly into a failed Result.
    const Result<int> failed = Failure::Overflow;
    QVERIFY(!failed.ok());
    QVERIFY(!bool(failed));
    QCOMPARE(failed.error(), Failure::Overflow);
    // valueOr returns the fallback, 7, only because there is no value.
    QCOMPARE(failed.valueOr(7), 7);

    Result<std::string> text = std::string("abc");
    // operator-> gives mutable access to the held value in place.
    text->append("d");
    QCOMPARE(*text, std::string("abcd"));
}

void TestResult::statusAndOwnErrorType()
{
    // Status<> carries no value: Done is success.
    const core::Status<> done = core::Done{};
    QVERIFY(done.ok());
    // With std::string as its error type, a string stands for a failure.
    const core::Status<std::string> refused = std::string("no room");
    QVERIFY(!refused.ok());
    QCOMPARE(refused.error(), std::string("no room"));
}

void TestResult::movesValuesThatCannotBeCopied()
{
    // A move-only type can be held, and *owned yields a reference that lets the value be moved
    // out.
    Result<std::unique_ptr<int>> owned = std::make_unique<int>(5);
    QVERIFY(owned.ok());
    std::unique_ptr<int> taken = std::move(*owned);
    QCOMPARE(*taken, 5);
}

// QTEST_APPLESS_MAIN runs the tests without creating a QApplication.
QTEST_APPLESS_MAIN(TestResult)
#include "tst_result.moc"
