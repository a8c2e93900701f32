/*
 * Checks the BMP writer from image/bmp.h against raw bytes and against QImage's reader. A test
 * makes a Buffer that leaves BmpHeaderSize bytes free at the front, then fills pixel rows with
 * AppendBytes, which writes at a position it advances. It then passes the buffer to WriteBmpFile
 * with height before width; BmpRowSize and BmpFileSize give the padded layout the buffer must
 * match. The result is read back as bytes with ReadFile or loaded with QImage. Failure tests check
 * that the error names the path and the system's reason, and that no file is left at the path, not
 * even one that was there before.
 */
#include "lowerfilesizelimit.h"

#include "image/bmp.h"
#include "image/filesizelimit.h"

#include <QFile>
#include <QtEndian>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace image;

namespace {

// Sizes a buffer as header plus three bytes a pixel with no row padding, so it matches the file
// layout only where width * 3 is a multiple of 4, as for the widths 256 and 4 used with it.
Buffer ZeroBuffer(int width, int height)
{
    return Buffer(std::size_t(BmpHeaderSize + width * height * 3), 0);
}

// Leaves a 1000-byte file of 'x' at the path so a failed write can be shown to remove a file that
// was there before; an open failure goes unreported here and is caught by the caller's
// QFile::exists check.
void WriteJunk(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(1000, 'x'));
}

// Gives an empty array when the file cannot be opened, so the caller's size comparison fails
// instead of the read.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestBmp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void appendBytes();
    void appendBytesOutsideTheBuffer();
    void headerBytes();
    void heightAndWidthGoToTheirFields();
    void replacesALongerFileCompletely();
    void writtenImageLoadsPixelForPixel();
    void unwritablePathNamesPathAndReason();
    void rejectsImpossibleSizes();
    void failureLeavesNoEarlierFile_data();
    void failureLeavesNoEarlierFile();
    void everyWidthLoads_data();
    void everyWidthLoads();
    void fileSizeLimitIsAnError();

private:
    // Holds every file the tests write; QTemporaryDir removes it with its contents when the test
    // object is destroyed.
    QTemporaryDir m_dir;
};

// A successful append writes the bytes starting at position and advances position by their count;
// the bytes just before and after stay 0, and an empty list succeeds without moving it.
void TestBmp::appendBytes()
{
    Buffer buffer(60, 0);
    std::int32_t position = 54;
    QVERIFY(AppendBytes(buffer, {1, 2, 3}, position));
    QCOMPARE(position, 57);
    QCOMPARE(buffer[53], 0);
    QCOMPARE(buffer[54], 1);
    QCOMPARE(buffer[56], 3);
    QCOMPARE(buffer[57], 0);

    QVERIFY(AppendBytes(buffer, {}, position));
    QCOMPARE(position, 57);
}

// Three bytes from index 2 need indices 2 to 4, but the buffer ends at 3, so the append fails with
// Failure::Subscript and changes nothing: not the two bytes that would fit, not the position.
void TestBmp::appendBytesOutsideTheBuffer()
{
    Buffer buffer(4, 0);
    std::int32_t position = 2;
    const auto appended = AppendBytes(buffer, {9, 9, 9}, position);
    QVERIFY(!appended);
    QCOMPARE(appended.error(), core::Failure::Subscript);
    QCOMPARE(position, 2);
    QCOMPARE(buffer, (Buffer{0, 0, 0, 0}));
}

// 196662 is 54 header bytes plus 256 * 256 * 3 pixel bytes; the first 54 bytes of the file are
// compared byte for byte with the expected header.
void TestBmp::headerBytes()
{
    Buffer buffer = ZeroBuffer(256, 256);
    const QString path = m_dir.filePath("header.bmp");
    QVERIFY(WriteBmpFile(256, 256, buffer, path.toStdString()));
    const QByteArray file = ReadFile(path);
    QCOMPARE(file.size(), 196662);
    QCOMPARE(file.left(54).toHex(' '),
             QByteArray("42 4d 36 00 03 00 00 00 00 00 36 00 00 00 28 00 00 00 00 01 00 00 00 01 00 00 "
                        "01 00 18 00 00 00 00 00 00 00 03 00 c4 0e 00 00 c4 0e 00 00 00 00 00 00 00 00 00 00"));
}

// WriteBmpFile takes height first: (2, 4) is two rows of four pixels, so bytes 18 to 21 hold the
// width 4 and bytes 22 to 25 the height 2, both little-endian, and QImage sees a 4 by 2 image.
void TestBmp::heightAndWidthGoToTheirFields()
{
    Buffer buffer = ZeroBuffer(4, 2);
    const QString path = m_dir.filePath("2x4.bmp");
    QVERIFY(WriteBmpFile(2, 4, buffer, path.toStdString()));
    const QByteArray file = ReadFile(path);
    QCOMPARE(file.mid(18, 4).toHex(), QByteArray("04000000"));
    QCOMPARE(file.mid(22, 4).toHex(), QByteArray("02000000"));
    QCOMPARE(QImage(path).size(), QSize(4, 2));
}

// A 300000-byte file at the path ends as exactly 196662 bytes, so the writer truncates an existing
// file instead of writing over its start.
void TestBmp::replacesALongerFileCompletely()
{
    const QString path = m_dir.filePath("longer.bmp");
    {
        QFile longer(path);
        QVERIFY(longer.open(QIODevice::WriteOnly));
        longer.write(QByteArray(300000, 'x'));
    }
    Buffer buffer = ZeroBuffer(256, 256);
    QVERIFY(WriteBmpFile(256, 256, buffer, path.toStdString()));
    QCOMPARE(QFileInfo(path).size(), 196662);
}

// The picture the gradient square will show goes exactly this way: our writer, Qt's reader.
void TestBmp::writtenImageLoadsPixelForPixel()
{
    // A row of 256 pixels is 768 bytes, already a multiple of 4, so rows follow one another with
    // no padding and the position simply runs on.
    Buffer buffer = ZeroBuffer(256, 256);
    std::int32_t position = BmpHeaderSize;
    for (int row = 0; row < 256; ++row) // bottom row first
        for (int x = 0; x < 256; ++x)
            QVERIFY(AppendBytes(buffer, {std::uint8_t(x), std::uint8_t(row), std::uint8_t(255 - x)}, position));
    const QString path = m_dir.filePath("square.bmp");
    QVERIFY(WriteBmpFile(256, 256, buffer, path.toStdString()));

    QImage image;
    QVERIFY(image.load(path, "BMP"));
    QCOMPARE(image.size(), QSize(256, 256));
    for (const QPoint p : {QPoint(0, 0), QPoint(255, 0), QPoint(0, 255), QPoint(255, 255), QPoint(17, 200)}) {
        // Bytes go in as blue, green, red, bottom row first: the pixel at x 17, y 200 was written
        // in row 55 as {17, 55, 238} and must load as qRgb(238, 55, 17).
        const int row = 255 - p.y();
        QCOMPARE(image.pixel(p), qRgb(255 - p.x(), row, p.x()));
    }
}

// The folder does not exist, so opening fails; the message must carry both the path and the
// system's reason text, and no file may appear.
void TestBmp::unwritablePathNamesPathAndReason()
{
    Buffer buffer = ZeroBuffer(4, 4);
    const QString path = m_dir.filePath("no-such-folder/image.bmp");
    const auto written = WriteBmpFile(4, 4, buffer, path.toStdString());
    QVERIFY(!written);
    const QString message = QString::fromStdString(written.error().message);
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY2(message.contains("No such file or directory"), qPrintable(message));
    QVERIFY(!QFile::exists(path));
}

void TestBmp::rejectsImpossibleSizes()
{
    // ZeroBuffer(2, 2) is too short even for 4 by 4 pixels; each call must fail without creating
    // the file, whether the size is huge, larger than the buffer or negative.
    Buffer small = ZeroBuffer(2, 2);
    const QString path = m_dir.filePath("impossible.bmp");
    QVERIFY(!WriteBmpFile(100000, 100000, small, path.toStdString()));
    QVERIFY(!WriteBmpFile(4, 4, small, path.toStdString()));
    QVERIFY(!WriteBmpFile(-4, 4, small, path.toStdString()));
    QVERIFY(!QFile::exists(path));
}

void TestBmp::failureLeavesNoEarlierFile_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bufferSize");
    // Four rows of BmpRowSize(4) = 12 bytes need 48 pixel bytes after the header; this buffer has
    // 47.
    QTest::newRow("buffer one byte short") << 4 << 4 << BmpHeaderSize + 47;
    QTest::newRow("empty buffer") << 4 << 4 << 0;
    QTest::newRow("too large") << 100000 << 100000 << 1000;
    QTest::newRow("negative height") << 4 << -4 << 1000;
    QTest::newRow("negative width") << -4 << 4 << 1000;
}

void TestBmp::failureLeavesNoEarlierFile()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bufferSize);
    const QString path = m_dir.filePath("earlier.bmp");
    // Junk is put at the path before each failing write, which must remove it instead of leaving
    // the old file or a partial new one.
    WriteJunk(path);
    QVERIFY(QFile::exists(path));
    Buffer buffer(std::size_t(bufferSize), 0);
    QVERIFY(!WriteBmpFile(height, width, buffer, path.toStdString()));
    QVERIFY(!QFile::exists(path));
}

// Rows are padded to a multiple of 4 bytes, so every width makes a file that readers take.
void TestBmp::everyWidthLoads_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rowSize");
    // Row size is width * 3 rounded up to a multiple of 4: width 1 gives 3 → 4, width 5 gives 15 →
    // 16, width 255 gives 765 → 768, and width 4 is 12 already; "no rows" gives a file of header
    // only.
    QTest::newRow("1 wide") << 1 << 3 << 4;
    QTest::newRow("2 wide") << 2 << 2 << 8;
    QTest::newRow("3 wide") << 3 << 2 << 12;
    QTest::newRow("4 wide") << 4 << 2 << 12;
    QTest::newRow("5 wide") << 5 << 1 << 16;
    QTest::newRow("255 wide") << 255 << 2 << 768;
    QTest::newRow("no rows") << 3 << 0 << 12;
}

void TestBmp::everyWidthLoads()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, rowSize);
    QCOMPARE(BmpRowSize(width), rowSize);
    const int fileSize = BmpHeaderSize + rowSize * height;
    QCOMPARE(BmpFileSize(height, width), std::int64_t{fileSize});
    Buffer buffer(std::size_t(fileSize), 0);
    for (int row = 0; row < height; ++row) {
        // Each row starts at BmpHeaderSize + row * rowSize, so the padding bytes after its pixels
        // stay 0.
        std::int32_t position = BmpHeaderSize + row * rowSize;
        for (int x = 0; x < width; ++x)
            QVERIFY(AppendBytes(buffer, {std::uint8_t(x), std::uint8_t(row), 200}, position));
    }
    const QString path = m_dir.filePath(QStringLiteral("width%1.bmp").arg(width));
    QVERIFY(WriteBmpFile(height, width, buffer, path.toStdString()));
    const QByteArray file = ReadFile(path);
    QCOMPARE(file.size(), fileSize);
    // The whole file size is stored at offset 2 and the pixel data size at offset 34; with height
    // 0 the test stops after these checks and loads nothing.
    QCOMPARE(qFromLittleEndian<qint32>(file.constData() + 2), fileSize);
    QCOMPARE(qFromLittleEndian<qint32>(file.constData() + 34), rowSize * height);
    if (height == 0)
        return;
    QImage image;
    QVERIFY(image.load(path, "BMP"));
    QCOMPARE(image.size(), QSize(width, height));
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
            QCOMPARE(image.pixel(x, height - 1 - row), qRgb(200, row, x));
}

// Under `ulimit -f 64` the write fails with its reason and leaves no partial file, instead of
// the system ending the program.
void TestBmp::fileSizeLimitIsAnError()
{
    const QString path = m_dir.filePath("limited.bmp");
    Buffer buffer = ZeroBuffer(256, 256);
    // A 64 KiB limit lies below the 196662 bytes of a 256 by 256 file, so the write must fail
    // partway and report "File too large" together with the path.
    const FileSizeLimit limit(64 * 1024);
    QVERIFY(limit.isSet());
    const auto written = WriteBmpFile(256, 256, buffer, path.toStdString());
    QVERIFY(!written);
    const QString message = QString::fromStdString(written.error().message);
    QVERIFY2(message.contains("File too large"), qPrintable(message));
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY(!QFile::exists(path));
}

// As main does: a write past the file-size limit fails instead of ending the program.
void TestBmp::initTestCase()
{
    // Qt Test runs initTestCase before every other slot, so this is in force before
    // fileSizeLimitIsAnError sets a limit.
    image::IgnoreFileSizeLimitSignal();
}

QTEST_APPLESS_MAIN(TestBmp)
#include "tst_bmp.moc"
