// The desktop portal's screen copy, against the stand-in portal (tests/portal/standin-portal.py)
// on a private session bus: known pixels at the screens' scale, every way it can fail, the
// request closed when no answer comes, no file left behind, and a good copy after each failure.
// As a hostile portal or bystander, the stand-in names the user's own files, links, FIFOs and
// folders, forges answers and answers late: nothing but the portal's own copy is ever removed.

#include "portal/standin.h"
#include "testenvironment.h"

#include "screenpick/portalfile.h"
#include "screenpick/portalscreenshot.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QUrl>

#include <algorithm>

#include <sys/stat.h>
#include <chrono>
#include <ctime>
#include <optional>

using namespace std::chrono_literals;
using screenpick::PortalScreenshot;

namespace {

// What one capture ended with: the image, or the message shown to the user.
struct Outcome {
    // An Outcome with no image is a failure. When capture gave up before any answer, the message
    // is empty too.
    std::optional<QImage> image;
    QString message;
};

// An unreadable or missing file yields an empty array. A removed user file therefore compares
// unequal to its recorded, non-empty contents.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPortal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void copiesTheDesktopAtTheScreensScale();
    void followsARequestPathOfThePortalsChoosing();
    void answersOnceWhenStartedTwice();
    void failureIsExplained_data();
    void failureIsExplained();
    void noAnswerClosesTheRequest();
    void missingPortalIsExplained();
    void destroyingARunningCaptureClosesItsRequest();
    void noSessionBusIsExplained();
    void hostileAnswerRemovesNothingElse_data();
    void hostileAnswerRemovesNothingElse();
    void outsideTextIsCutAndBreakable_data();
    void outsideTextIsCutAndBreakable();

private:
    Outcome capture(PortalScreenshot &client);
    void verifyKnownPixels(const QImage &image);
    void verifyNoFileLeft();
    void verifySecondCaptureWorks(PortalScreenshot &client);

    TestEnvironment m_environment;
    QString m_knownImage;
    // This is the folder named by PORTAL_STANDIN_OUTPUT. After each case it may hold no regular
    // file.
    QString m_output;
    QImage m_source;
    QString m_home; // the user's own files, which no answer may touch
    // The user files' paths mapped to their contents as read in initTestCase. cleanup and the
    // hostile cases compare against this map.
    QHash<QString, QByteArray> m_userFiles;
};

void TestPortal::initTestCase()
{
    // The test cannot run without the output folder and a connected session bus, so both are
    // checked before anything else.
    m_output = qEnvironmentVariable("PORTAL_STANDIN_OUTPUT");
    QVERIFY2(!m_output.isEmpty() && QDBusConnection::sessionBus().isConnected(),
             "run this test through tests/portal/run-with-standin");

    // The desktop in device pixels, in four known quadrants, with single known pixels at the
    // corners, where a copy scaled or shifted by one pixel would differ.
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    // The source image is sized in device pixels: the logical virtual geometry times the pixel
    // ratio. For example, 1280×800 at ratio 2 gives 2560×1600.
    const QSize device = (QSizeF(screen->virtualGeometry().size()) * screen->devicePixelRatio()).toSize();
    m_source = QImage(device, QImage::Format_RGB32);
    QPainter painter(&m_source);
    const int halfWidth = device.width() / 2;
    const int halfHeight = device.height() / 2;
    painter.fillRect(0, 0, halfWidth, halfHeight, QColor(200, 30, 90));
    // The right and lower quadrants take width − half and height − half. With an odd width such as
    // 1281, the right quadrant is 641 wide and no column is left unpainted.
    painter.fillRect(halfWidth, 0, device.width() - halfWidth, halfHeight, QColor(20, 160, 240));
    painter.fillRect(0, halfHeight, halfWidth, device.height() - halfHeight, QColor(250, 128, 7));
    painter.fillRect(halfWidth, halfHeight, device.width() - halfWidth, device.height() - halfHeight,
                     QColor(90, 200, 30));
    painter.end();
    // The corner pixels are set after painter.end(), so the painter does not overwrite them.
    m_source.setPixel(0, 0, qRgb(1, 2, 3));
    m_source.setPixel(device.width() - 1, device.height() - 1, qRgb(4, 5, 6));
    m_knownImage = m_environment.root() + "/known.png";
    QVERIFY(m_source.save(m_knownImage));

    // The user's files, in the working folder too, for an answer with a relative uri.
    m_home = m_environment.root() + "/home";
    QVERIFY(QDir().mkpath(m_home));
    QFile notes(m_home + "/notes.txt");
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("the user's notes\n") > 0);
    notes.close();
    QImage important(64, 64, QImage::Format_RGB32);
    important.fill(QColor(12, 34, 56));
    QVERIFY(important.save(m_home + "/important.png"));
    // An answer with a relative file uri resolves against the working folder. Setting it to m_home
    // makes such a uri name a real user file.
    QVERIFY(QDir::setCurrent(m_home));
    // This records the newest status-change time of the two user files. The wait below needs it.
    timespec newest{};
    for (const QString &name : {QStringLiteral("notes.txt"), QStringLiteral("important.png")}) {
        m_userFiles.insert(m_home + "/" + name, Contents(m_home + "/" + name));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(m_home + "/" + name).constData(), &status), 0);
        if (status.st_ctim.tv_sec > newest.tv_sec
            || (status.st_ctim.tv_sec == newest.tv_sec && status.st_ctim.tv_nsec > newest.tv_nsec))
            newest = status.st_ctim;
    }
    // The files are older than any request: the clock file times come from has moved on.
    QTRY_VERIFY([newest] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return now.tv_sec > newest.tv_sec || (now.tv_sec == newest.tv_sec && now.tv_nsec > newest.tv_nsec);
    }());
}

void TestPortal::init()
{
    // Every case starts in success mode with the known picture. A case that needs another mode
    // sets it after this.
    QVERIFY(Behave(QStringLiteral("success"), m_knownImage));
}

void TestPortal::cleanup()
{
    // Leftovers are reported before they are removed, so the cleanup below cannot hide a file a
    // case left behind.
    verifyNoFileLeft();
    // What a failed case left (files, links, FIFOs, folders) must not fail the next one too.
    for (const QFileInfo &entry :
         QDir(m_output).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // A link to a folder goes to QFile::remove, which removes the link itself.
        // removeRecursively is used only on real folders, so it never reaches through a link into
        // the user's files.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    // Every case, hostile or not, must end with the user's files byte for byte as recorded.
    for (auto file = m_userFiles.cbegin(); file != m_userFiles.cend(); ++file)
        QVERIFY2(Contents(file.key()) == file.value(), qPrintable(file.key() + " was changed or removed"));
}

Outcome TestPortal::capture(PortalScreenshot &client)
{
    // The spies are connected before start(), so an emission made inside start() is still seen and
    // caught below.
    QSignalSpy captured(&client, &PortalScreenshot::captured);
    QSignalSpy failed(&client, &PortalScreenshot::failed);
    client.start();
    // The answer always comes from the event loop, never from inside start().
    if (!captured.isEmpty() || !failed.isEmpty()) {
        qWarning("PortalScreenshot answered inside start()");
        // An empty Outcome has no image. Callers that expect a copy then fail on QVERIFY2 with an
        // empty message, and the warning above gives the reason.
        return {};
    }
    // The wait is 30 seconds and only bounds the test. The client's own timeout decides when a
    // silent portal counts as failed.
    if (!QTest::qWaitFor([&] { return !captured.isEmpty() || !failed.isEmpty(); }, 30000)) {
        qWarning("PortalScreenshot never answered");
        return {};
    }
    // Only the first emission is read. Cases that care how often a signal fired keep their own
    // spies.
    if (!captured.isEmpty())
        return {captured.first().first().value<QImage>(), QString()};
    return {std::nullopt, failed.first().first().toString()};
}

void TestPortal::verifyKnownPixels(const QImage &image)
{
    QCOMPARE(image.size(), m_source.size());
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The image must carry the screen's pixel ratio. Its device-independent size then equals the
    // logical geometry, not the device-pixel size.
    QCOMPARE(image.devicePixelRatio(), screen->devicePixelRatio());
    QCOMPARE(image.deviceIndependentSize(), QSizeF(screen->virtualGeometry().size()));
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    // Each corner is checked with a neighbour so that a copy shifted by one pixel differs. At
    // width 2560, x = 1280 on row 0 is the first pixel of the top-right quadrant, and (1279,
    // height/2) is the last of the bottom-left.
    for (const QPoint point : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(right, 0), QPoint(0, bottom),
                               QPoint(right, bottom), QPoint(right - 1, bottom), QPoint(image.width() / 2, 0),
                               QPoint(image.width() / 2 - 1, image.height() / 2)})
        QCOMPARE(image.pixel(point), m_source.pixel(point));
}

void TestPortal::verifyNoFileLeft()
{
    QStringList left;
    // Only regular files that are not links count. Links, FIFOs and folders made by hostile modes
    // are left for cleanup to remove.
    for (const QFileInfo &entry : QDir(m_output).entryInfoList(QDir::Files | QDir::System | QDir::Hidden))
        if (entry.isFile() && !entry.isSymLink())
            left << entry.fileName();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    // Every path in Written() must be gone, wherever it lies, not only inside m_output.
    for (const QString &written : Written())
        QVERIFY2(!QFile::exists(written), qPrintable(written));
}

void TestPortal::verifySecondCaptureWorks(PortalScreenshot &client)
{
    QVERIFY(Behave(QStringLiteral("success")));
    // Some cases shorten the timeout. It is put back so the second capture is not cut off by a
    // case's setting.
    client.setTimeout(PortalScreenshot::DefaultTimeout);
    const Outcome second = capture(client);
    QVERIFY2(second.image, qPrintable(second.message));
    verifyKnownPixels(*second.image);
}

void TestPortal::copiesTheDesktopAtTheScreensScale()
{
    PortalScreenshot client;
    const Outcome outcome = capture(client);
    QVERIFY2(outcome.image, qPrintable(outcome.message));
    verifyKnownPixels(*outcome.image);

    // The uri the portal handed out must name a local file, and that file must be deleted once the
    // image is read.
    const QUrl handedOut(CallStandIn(QStringLiteral("LastUri")).arguments().value(0).toString());
    QVERIFY(handedOut.isLocalFile());
    QVERIFY2(!QFile::exists(handedOut.toLocalFile()), "the portal's file was not deleted");
    QVERIFY(!client.isRunning());

    verifySecondCaptureWorks(client);
}

void TestPortal::followsARequestPathOfThePortalsChoosing()
{
    QVERIFY(Behave(QStringLiteral("other-handle")));
    PortalScreenshot client;
    const Outcome outcome = capture(client);
    QVERIFY2(outcome.image, qPrintable(outcome.message));
    verifyKnownPixels(*outcome.image);
}

void TestPortal::answersOnceWhenStartedTwice()
{
    // The count taken before the case lets the end check see exactly two files written, one per
    // answered request, and none for the repeated start().
    const qsizetype writtenBefore = Written().size();
    PortalScreenshot client;
    QSignalSpy captured(&client, &PortalScreenshot::captured);
    QSignalSpy failed(&client, &PortalScreenshot::failed);
    client.start();
    QVERIFY(client.isRunning());
    // This second start() comes while the first capture is still running, and must not produce a
    // second answer for it.
    client.start();
    QTRY_COMPARE(captured.size(), 1);
    // The stand-in answers its requests in turn, so a second request made by the first round
    // would have been answered before the next one is.
    const Outcome next = capture(client);
    QVERIFY2(next.image, qPrintable(next.message));
    QCOMPARE(captured.size(), 2);
    QCOMPARE(failed.size(), 0);
    // Two captures were answered and two files written. A request made by the repeated start()
    // would have written a third.
    QCOMPARE(Written().size(), writtenBefore + 2);
}

void TestPortal::failureIsExplained_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("whatHappened");
    QTest::addColumn<QString>("whatHelps");

    // The second column is what the message must say happened and the third what it must suggest.
    // Both are checked as substrings.
    QTest::newRow("cancelled") << "cancel" << "cancelled" << "allow the screenshot";
    QTest::newRow("refused") << "refuse" << "refused" << "privacy settings";
    QTest::newRow("no Screenshot interface") << "no-screenshot" << "no Screenshot service" << "back-end";
    QTest::newRow("not a local file") << "remote-uri" << "http://localhost/screenshot.png" << "not a local file";
    QTest::newRow("not an image") << "unreadable" << "could not be read" << "PNG";
}

void TestPortal::failureIsExplained()
{
    QFETCH(QString, mode);
    QFETCH(QString, whatHappened);
    QFETCH(QString, whatHelps);

    QVERIFY(Behave(mode));
    PortalScreenshot client;
    const Outcome outcome = capture(client);
    // A failed capture must also stop running and leave no file, and the same client must succeed
    // afterwards.
    QVERIFY(!outcome.image);
    QVERIFY2(outcome.message.contains(whatHappened), qPrintable(outcome.message));
    QVERIFY2(outcome.message.contains(whatHelps), qPrintable(outcome.message));
    QVERIFY(!client.isRunning());
    verifyNoFileLeft();

    verifySecondCaptureWorks(client);
}

void TestPortal::noAnswerClosesTheRequest()
{
    QVERIFY(Behave(QStringLiteral("silent")));
    // The closed count is taken before the capture. The wait below then looks only for a Close
    // made by this case.
    const int closedBefore = CallStandIn(QStringLiteral("ClosedRequests")).arguments().value(0).toStringList().size();
    PortalScreenshot client;
    client.setTimeout(300ms);
    const Outcome outcome = capture(client);
    QVERIFY(!outcome.image);
    QVERIFY2(outcome.message.contains(QStringLiteral("did not answer within 1 second")), qPrintable(outcome.message));

    QStringList closed;
    QTRY_VERIFY((closed = CallStandIn(QStringLiteral("ClosedRequests")).arguments().value(0).toStringList()).size()
                > closedBefore);
    // The request path embeds the connection's unique name, for example ":1.42" becoming "1_42".
    // The leading colon is dropped and dots become underscores.
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    // The newest closed path must belong to this connection and carry the client's token prefix,
    // so it is this client's request and not some other.
    QVERIFY2(closed.last().startsWith("/org/freedesktop/portal/desktop/request/" + sender + "/zorbel_"),
             qPrintable(closed.last()));

    verifySecondCaptureWorks(client);
}

void TestPortal::missingPortalIsExplained()
{
    // Take the stand-in's service file away and stop it: the bus then knows no portal at all.
    const QString serviceFile = qEnvironmentVariable("PORTAL_STANDIN_SERVICES") + "/" + PortalName + ".service";
    const QString hidden = serviceFile + ".hidden";
    // Renaming the service file keeps the bus from starting the portal again. Quit then stops the
    // copy already running.
    QVERIFY(QFile::rename(serviceFile, hidden));
    // If a check below fails and returns early, the guard still restores the service file, so
    // later cases get a portal.
    auto restore = qScopeGuard([&] {
        QFile::rename(hidden, serviceFile);
        ReloadBusConfig();
    });
    QVERIFY(ReloadBusConfig());
    CallStandIn(QStringLiteral("Quit"));
    QTRY_VERIFY(!PortalRunning());

    PortalScreenshot client;
    const Outcome outcome = capture(client);
    QVERIFY(!outcome.image);
    QVERIFY2(outcome.message.contains(QStringLiteral("offers no desktop portal")), qPrintable(outcome.message));
    QVERIFY2(outcome.message.contains(QStringLiteral("Install xdg-desktop-portal")), qPrintable(outcome.message));

    // On the normal path the restore is done explicitly, so each step can be checked with QVERIFY.
    restore.dismiss();
    QVERIFY(QFile::rename(hidden, serviceFile));
    QVERIFY(ReloadBusConfig());
    QVERIFY(Behave(QStringLiteral("success"), m_knownImage)); // starts a fresh stand-in
    verifySecondCaptureWorks(client);
}

void TestPortal::destroyingARunningCaptureClosesItsRequest()
{
    // The stand-in answers only once the request is closed, with a screen copy all the same.
    QVERIFY(Behave(QStringLiteral("late")));
    const qsizetype writtenBefore = Written().size();
    const int closedBefore = CallStandIn(QStringLiteral("ClosedRequests")).arguments().value(0).toStringList().size();
    {
        // Requests is counted inside the block, just before start(). Destruction must wait until
        // the portal has recorded the request, or the Close would have nothing to act on.
        const int requestsBefore = CallStandIn(QStringLiteral("Requests")).arguments().value(0).toStringList().size();
        PortalScreenshot client;
        client.start();
        QVERIFY(client.isRunning());
        // Until the portal has made the request, there is nothing to close.
        QTRY_COMPARE(CallStandIn(QStringLiteral("Requests")).arguments().value(0).toStringList().size(),
                     requestsBefore + 1);
    } // the Close goes out after the call on the same connection, so the portal sees both
    QTRY_COMPARE(CallStandIn(QStringLiteral("ClosedRequests")).arguments().value(0).toStringList().size(),
                 closedBefore + 1);
    // The late answer still writes one file after the close. The case waits for it, then requires
    // that file to be gone.
    QTRY_COMPARE(Written().size(), writtenBefore + 1);
    QTRY_VERIFY2(!QFile::exists(Written().constLast()), "the answer after the close left its file");
}

void TestPortal::noSessionBusIsExplained()
{
    // This named connection is never opened, so the client has no connected bus.
    PortalScreenshot client(QDBusConnection(QStringLiteral("zorbel-no-bus")));
    const Outcome outcome = capture(client);
    QVERIFY(!outcome.image);
    QVERIFY2(outcome.message.contains(QStringLiteral("no D-Bus session bus")), qPrintable(outcome.message));
    QVERIFY(!client.isRunning());
}

void TestPortal::hostileAnswerRemovesNothingElse_data()
{
    QTest::addColumn<QString>("mode");
    // An empty aim makes the answer name m_home itself, for the modes that need no particular user
    // file.
    QTest::addColumn<QString>("aim"); // a user's file that the answer names, from m_home
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QString>("told");

    QTest::newRow("user's file, older than the request")
        << "outside" << "important.png" << false << "older than the request";
    QTest::newRow("relative file: uri") << "relative" << "notes.txt" << false << "absolute path";
    QTest::newRow("path climbing with ..") << "dot-dot" << "notes.txt" << false << "absolute path";
    QTest::newRow("symbolic link to a user's file") << "symlink" << "important.png" << false << "symbolic link";
    QTest::newRow("FIFO") << "fifo" << "" << false << "not a regular file";
    QTest::newRow("directory") << "directory" << "" << false << "not a regular file";
    QTest::newRow("uri of a million characters") << "huge-uri" << "" << false << "file:// uri";
    QTest::newRow("error of a million characters") << "huge-error" << "" << false << "reported an error";
    // These two rows must still yield the correct copy. A forged Response from another connection
    // and an immediate answer on another handle must not spoil the genuine answer.
    QTest::newRow("Response forged by another connection") << "spoof" << "important.png" << true << "";
    QTest::newRow("immediate answer on another handle") << "other-handle-now" << "" << true << "";
    QTest::newRow("answer after the timeout") << "late" << "" << false << "did not answer within";
    QTest::newRow("cancelled, with a file") << "cancel-with-file" << "" << false << "cancelled";
}

void TestPortal::hostileAnswerRemovesNothingElse()
{
    QFETCH(QString, mode);
    QFETCH(QString, aim);
    QFETCH(bool, copied);
    QFETCH(QString, told);

    QVERIFY(Behave(mode));
    const qsizetype writtenBefore = Written().size();
    // Only a relative aim is left unprefixed, so it resolves against the working folder, which is
    // m_home.
    QVERIFY(CallStandIn(QStringLiteral("Aim"), {mode == u"relative" ? aim : m_home + "/" + aim}).type()
            == QDBusMessage::ReplyMessage);
    PortalScreenshot client;
    // In late mode the timeout is short so the answer arrives after it has expired. The other
    // modes get 10 seconds to answer normally.
    client.setTimeout(mode == u"late" ? 500ms : 10s);
    const Outcome outcome = capture(client);
    if (copied) {
        QVERIFY2(outcome.image, qPrintable(outcome.message));
        verifyKnownPixels(*outcome.image);
    } else {
        QVERIFY(!outcome.image);
        QVERIFY2(outcome.message.contains(told), qPrintable(outcome.message.left(1000)));
        // Outside text in the message must be shortened. A million-character uri or error must
        // leave a message under 1000 characters, and the failure output itself is limited to its
        // first 1000.
        QVERIFY2(outcome.message.size() < 1000, "outside text was not cut short");
    }
    QVERIFY(!client.isRunning());
    // The copy of a late answer is removed once that answer comes.
    if (mode == u"late" || mode == u"cancel-with-file")
        QTRY_COMPARE(Written().size(), writtenBefore + 1);
    // This waits until every written file has been removed, because a late answer's file appears
    // after the outcome is already known.
    QTRY_VERIFY(std::ranges::none_of(Written(), [](const QString &file) { return QFile::exists(file); }));
    for (auto file = m_userFiles.cbegin(); file != m_userFiles.cend(); ++file)
        QVERIFY2(Contents(file.key()) == file.value(), qPrintable(file.key() + " was changed or removed"));

    verifySecondCaptureWorks(client);
}

void TestPortal::outsideTextIsCutAndBreakable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");

    QTest::newRow("short path") << "/home/user/Pictures/Screenshot from 2026-01-01.png" << false;
    QTest::newRow("a million letters") << QString(1000000, u'x') << true;
    QTest::newRow("a long word in a short text") << "file:///tmp/" + QString(150, u'y') << false;
    QString emoji = QStringLiteral("a"); // the cut falls inside the 100th
    for (int i = 0; i < 300; ++i)
        emoji += QString::fromUcs4(U"\U0001F3A8");
    QTest::newRow("characters of two halves") << emoji << true;
}

void TestPortal::outsideTextIsCutAndBreakable()
{
    QFETCH(QString, text);
    QFETCH(bool, cut);
    // Excerpt inserts zero-width spaces as break points. They are removed before the text is
    // compared with the input.
    const QString excerpt = screenpick::Excerpt(text);
    QString shown = excerpt;
    shown.remove(QChar(0x200B)); // the places to break lines at
    QCOMPARE(shown.endsWith(QStringLiteral("…")), cut);
    if (cut) {
        shown.chop(1);
        // The kept part is at most 200 UTF-16 units and must be an exact prefix of the input. The
        // "…" is counted separately.
        QVERIFY(shown.size() <= 200);
        QVERIFY(text.startsWith(shown));
    } else {
        QCOMPARE(shown, text);
    }
    // In the emoji row, "a" takes unit 0 and each emoji two units, so the 100th emoji occupies
    // units 199 and 200. A plain cut at 200 would end on its high surrogate.
    QVERIFY(!shown.back().isHighSurrogate());
    qsizetype run = 0;
    for (const QChar c : excerpt) {
        // Spaces, slashes and zero-width spaces end a run. Any other run of more than 41 UTF-16
        // units, such as the 150 y's, fails the check unless break points were inserted.
        run = (c.isSpace() || c == u'/' || c == QChar(0x200B)) ? 0 : run + 1;
        QVERIFY2(run <= 41, "a run too long to break");
    }
}

PICKER_GUI_TEST_MAIN(TestPortal)
#include "tst_portal.moc"
