// What a packager gets: `cmake --install` of this build into a temporary folder holds every
// file for the desktop, the validators of freedesktop.org and AppStream find nothing to report
// on them, the manual page formats without warnings, and `cpack -G DEB` makes a package with
// the same files, its dependencies on Qt read from the program.

#include "pickerconfig.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString AppId = QStringLiteral(PICKER_APP_ID);

struct Run {
    bool finished = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

Run RunTool(const QString &program, const QStringList &arguments,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForFinished(240000)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return {tool.exitStatus() == QProcess::NormalExit, tool.exitCode(),
            QString::fromLocal8Bit(tool.readAllStandardOutput()),
            QString::fromLocal8Bit(tool.readAllStandardError())};
}

QString Describe(const Run &run)
{
    return QStringLiteral("exit %1\n%2\n%3").arg(run.exitCode).arg(run.output, run.errors);
}

// Every file that installing puts under the prefix.
QStringList InstalledFiles()
{
    QStringList files{
        QStringLiteral("bin/zorbelcolorpicker"),
        "share/applications/" + AppId + ".desktop",
        "share/metainfo/" + AppId + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + AppId + ".svg",
        QStringLiteral("share/man/man1/zorbelcolorpicker.1.gz"),
    };
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + AppId + ".png";
    return files;
}

} // namespace

class TestPackaging : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void installsEveryFile();
    void iconsHaveTheirSizes();
    void desktopEntryValidates();
    void metainfoValidates();
    void manualPageFormats();
    void debianPackage();

private:
    QString installed(const QString &file) const { return m_destination.path() + "/usr/" + file; }

    QTemporaryDir m_destination;
};

void TestPackaging::initTestCase()
{
    QVERIFY(m_destination.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), m_destination.path());
    const Run install = RunTool(QStringLiteral(CMAKE_COMMAND),
                                {"--install", PICKER_BUILD_DIR, "--prefix", "/usr"}, environment);
    QVERIFY2(install.finished && install.exitCode == 0, qPrintable(Describe(install)));
}

void TestPackaging::installsEveryFile()
{
    QStringList found;
    const QDir root(m_destination.path() + "/usr");
    QDirIterator walk(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext())
        found << root.relativeFilePath(walk.next());
    found.sort();
    QStringList expected = InstalledFiles();
    expected.sort();
    QCOMPARE(found, expected);
    QVERIFY(QFileInfo(installed("bin/zorbelcolorpicker")).isExecutable());
}

void TestPackaging::iconsHaveTheirSizes()
{
    for (const QString &file : InstalledFiles()) {
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("/(\\d+)x\\1/")).match(file);
        if (!size.hasMatch())
            continue;
        // Square at its folder's size, transparent around the folder shape.
        const Run identify = RunTool(QStringLiteral("identify"), {"-format", "%w %h %[fx:p{0,0}.a]", installed(file)});
        QVERIFY2(identify.finished && identify.exitCode == 0, qPrintable(Describe(identify)));
        QCOMPARE(identify.output, size.captured(1) + ' ' + size.captured(1) + " 0");
    }
}

void TestPackaging::desktopEntryValidates()
{
    const QString entry = installed("share/applications/" + AppId + ".desktop");
    const Run validate = RunTool(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY2(validate.finished && validate.exitCode == 0, qPrintable(Describe(validate)));
    QCOMPARE(validate.output + validate.errors, QString());

    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    QVERIFY(lines.contains("Exec=zorbelcolorpicker")); // the installed program, found on PATH
    QVERIFY(lines.contains("Icon=" + AppId));         // the installed icons
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^Keywords=.*colou?r;"))).size() == 1);
}

void TestPackaging::metainfoValidates()
{
    const QString metainfo = installed("share/metainfo/" + AppId + ".metainfo.xml");
    const Run validate = RunTool(QStringLiteral("appstreamcli"), {"validate", "--no-net", "--pedantic", "--no-color", metainfo});
    QVERIFY2(validate.finished && validate.exitCode == 0, qPrintable(Describe(validate)));
    // Not even a pedantic remark: every line of the report is the verdict.
    QCOMPARE(validate.output.trimmed(), QStringLiteral("\u2714 Validation was successful."));

    QFile file(metainfo);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains("<id>" + AppId + "</id>"));
    QVERIFY(text.contains("<launchable type=\"desktop-id\">" + AppId + ".desktop</launchable>"));
    QVERIFY(text.contains("<binary>zorbelcolorpicker</binary>"));
    // A new version of the project needs its release in the metainfo.
    QVERIFY2(text.contains("<release version=\"" PICKER_VERSION "\""), "no release " PICKER_VERSION);
}

void TestPackaging::manualPageFormats()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200")); // one option per line
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const Run man = RunTool(QStringLiteral("man"), {"--warnings", "--local-file", installed("share/man/man1/zorbelcolorpicker.1.gz")}, environment);
    QVERIFY2(man.finished && man.exitCode == 0, qPrintable(Describe(man)));
    QCOMPARE(man.errors, QString()); // no warning of groff
    QVERIFY(man.output.contains("Zorbel Color Picker " PICKER_VERSION));
    for (const char *text : {"-h, --help", "-v, --version", "--pick", "--format format", "hex", "rgb", "decimal", "--aperture pixels",
                             "EXIT STATUS", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                             "TMPDIR", "XDG_CONFIG_HOME", "$XDG_CONFIG_HOME/ZorbelColorPicker/ZorbelColorPicker.conf",
                             "~/.config/ZorbelColorPicker/ZorbelColorPicker.conf"})
        QVERIFY2(man.output.contains(QLatin1String(text)), text);
}

void TestPackaging::debianPackage()
{
    QTemporaryDir packageFolder;
    QVERIFY(packageFolder.isValid());
    const Run cpack = RunTool(QStringLiteral(CPACK_COMMAND),
                              {"-G", "DEB", "--config", PICKER_BUILD_DIR "/CPackConfig.cmake", "-B", packageFolder.path()});
    QVERIFY2(cpack.finished && cpack.exitCode == 0, qPrintable(Describe(cpack)));
    const QStringList packages = QDir(packageFolder.path()).entryList({"*.deb"}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    const QString package = packageFolder.filePath(packages.first());
    QVERIFY2(packages.first().startsWith("zorbelcolorpicker_" PICKER_VERSION "_"), qPrintable(packages.first()));

    const Run info = RunTool(QStringLiteral("dpkg-deb"), {"-I", package});
    QVERIFY2(info.finished && info.exitCode == 0, qPrintable(Describe(info)));
    QMap<QString, QString> fields;
    for (const QString &line : info.output.split('\n')) {
        const QRegularExpressionMatch field = QRegularExpression(QStringLiteral("^ ([A-Za-z-]+): (.*)$")).match(line);
        if (field.hasMatch())
            fields.insert(field.captured(1), field.captured(2));
    }
    QCOMPARE(fields.value("Package"), QStringLiteral("zorbelcolorpicker"));
    QCOMPARE(fields.value("Version"), QStringLiteral(PICKER_VERSION));
    QCOMPARE(fields.value("Section"), QStringLiteral("graphics"));
    QVERIFY2(fields.value("Maintainer").contains(QRegularExpression(QStringLiteral(".+ <.+@.+>"))), qPrintable(fields.value("Maintainer")));
    QVERIFY(!fields.value("Description").isEmpty());
    QVERIFY2(info.output.contains("--pick"), "the long description is missing"); // its continuation lines
    // Read from the program by dpkg-shlibdeps: the Qt 6 libraries and the C library.
    const QString depends = fields.value("Depends");
    for (const char *library : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6", "libstdc++6"})
        QVERIFY2(depends.contains(QLatin1String(library)), qPrintable(depends));

    const Run contents = RunTool(QStringLiteral("dpkg-deb"), {"-c", package});
    QVERIFY2(contents.finished && contents.exitCode == 0, qPrintable(Describe(contents)));
    QStringList packaged;
    for (const QString &line : contents.output.split('\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith('d'))
            packaged << line.section(' ', -1).mid(QStringLiteral("./usr/").size());
    }
    packaged.sort();
    QStringList expected = InstalledFiles();
    expected.sort();
    QCOMPARE(packaged, expected);
}

QTEST_GUILESS_MAIN(TestPackaging)
#include "tst_packaging.moc"
