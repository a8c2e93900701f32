// What a packager gets: `cmake --install` of this build into a temporary folder holds every
// file for the desktop, the validators of freedesktop.org and AppStream find nothing to report
// on them, the manual page formats without warnings and documents every option that --help
// lists, and `cpack -G DEB` makes a package with the same files, its dependencies on Qt read
// from the program, in which lintian finds no error and no warning.

#include "pickerconfig.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The application id from the build configuration; the desktop entry, metainfo and icon file names
// are all built from it, so changing the id moves every one of those paths.
const QString AppId = QStringLiteral(PICKER_APP_ID);

// Outcome of one external tool. The defaults (not finished, exit -1, no output) are also what a
// tool that timed out or never started reports, so callers check finished before the exit code.
struct Run {
    bool finished = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs a program to its end with the given environment and collects both streams, decoded in the
// local 8-bit encoding. The wait of 240000 ms, four minutes, leaves room for slow tools such as
// cpack and lintian.
Run RunTool(const QString &program, const QStringList &arguments,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, so a missing tool
    // ends up here and yields the default Run rather than a hang.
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
    // Failure text for QVERIFY2: the exit code, then stdout, then stderr, each starting on its own
    // line.
    return QStringLiteral("exit %1\n%2\n%3").arg(run.exitCode).arg(run.output, run.errors);
}

// Every file that installing puts under the prefix.
QStringList InstalledFiles()
{
    // Paths relative to the install prefix. installsEveryFile and debianPackage compare against
    // this list exactly, so a newly installed file must be added here or both fail.
    QStringList files{
        QStringLiteral("bin/zorbelcolorpicker"),
        "share/applications/" + AppId + ".desktop",
        "share/metainfo/" + AppId + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + AppId + ".svg",
        QStringLiteral("share/man/man1/zorbelcolorpicker.1.gz"),
        QStringLiteral("share/doc/zorbelcolorpicker/copyright"),
        QStringLiteral("share/doc/zorbelcolorpicker/changelog.gz"),
    };
    // Seven PNG sizes, each in a square folder such as share/icons/hicolor/48x48/apps, which
    // iconsHaveTheirSizes reads back as the expected pixel size; with the 7 fixed paths the list
    // holds 14.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + AppId + ".png";
    return files;
}

// The options that --help lists, long and short ("--pick", "-h"), read from the program run
// without a display.
QStringList HelpOptions()
{
    // With no display variables and no platform forced, --help must answer without any window
    // system.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    const Run help = RunTool(QStringLiteral(PICKER_PROGRAM), {QStringLiteral("--help")}, environment);
    // A failed run gives an empty list; documentsEveryOption then fails on its first check, which
    // demands --help and --pick.
    if (!help.finished || help.exitCode != 0)
        return {};
    QStringList options;
    // An option line: two spaces, the option's names and value, two spaces or more, its text.
    static const QRegularExpression optionLine(QStringLiteral("^  (-[^ ].*?)(  |$)"));
    // Picks the names out of the captured text: from "-h, --help" both "-h" and "--help", and from
    // "--format <format>" only "--format", since the value word has no leading dash.
    static const QRegularExpression name(QStringLiteral("--?[A-Za-z][A-Za-z0-9-]*"));
    for (const QString &line : help.output.split(u'\n')) {
        // A line that is not an option line gives no match, so captured(1) is empty and the inner
        // loop adds nothing.
        const QRegularExpressionMatch names = optionLine.match(line);
        for (const QRegularExpressionMatch &option : name.globalMatch(names.captured(1)))
            options << option.captured();
    }
    return options;
}

// The whole file as UTF-8, or an empty string when it cannot be opened, which the README check
// treats as a failure.
QString FileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Whether a package's contact is an address someone reads: none of the reserved example domains.
bool IsPlaceholderAddress(const QString &address)
{
    // Matches an address ending in @example.org, .com or .net, with or without subdomains, in
    // @localhost, or in invalid.
    return address.contains(QRegularExpression(QStringLiteral("@(.*\\.)?example\\.(org|com|net)$|@localhost$|invalid$")));
}

} // namespace

// Qt runs the slots in declaration order after initTestCase. Every slot reads the one install made
// there, and the tests that need the .deb build it on first use through makePackage.
class TestPackaging : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void installsEveryFile();
    void iconsHaveTheirSizes();
    void desktopEntryValidates();
    void metainfoValidates();
    void manualPageFormats();
    void documentsEveryOption();
    void changelogNamesThisRelease();
    void debianPackage();
    void programIsHardenedAndStripped();
    void lintianFindsNothing();

private:
    // Maps a prefix-relative path to where cmake --install put it: the DESTDIR folder plus the
    // /usr prefix.
    QString installed(const QString &file) const { return m_destination.path() + "/usr/" + file; }
    // Makes the package of this build once, for the tests that look at it.
    void makePackage();

    // Output folder of cpack; it holds the single .deb and is removed with the test object.
    QTemporaryDir m_packageFolder;
    // Full path of the .deb, empty until makePackage succeeds. Callers check it afterwards because
    // a failed QVERIFY inside makePackage returns only from makePackage.
    QString m_package;

    // DESTDIR for the install; every installed() path lies under it.
    QTemporaryDir m_destination;
};

void TestPackaging::initTestCase()
{
    QVERIFY(m_destination.isValid());
    // The contact must be a real address before anything is installed, since the metainfo, the
    // changelog and the package maintainer are all checked against it; the failure message shows
    // the address.
    QVERIFY2(!IsPlaceholderAddress(QStringLiteral(PICKER_CONTACT_EMAIL)), PICKER_CONTACT_EMAIL);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DESTDIR redirects the install into the temporary folder while the prefix stays /usr, so the
    // files are laid out as a package would hold them.
    environment.insert(QStringLiteral("DESTDIR"), m_destination.path());
    const Run install = RunTool(QStringLiteral(CMAKE_COMMAND),
                                {"--install", PICKER_BUILD_DIR, "--prefix", "/usr"}, environment);
    // A failure in initTestCase stops Qt from running any other slot, as all of them read this
    // install.
    QVERIFY2(install.finished && install.exitCode == 0, qPrintable(Describe(install)));
}

void TestPackaging::installsEveryFile()
{
    QStringList found;
    const QDir root(m_destination.path() + "/usr");
    // Only files are listed, recursively; folders never enter the comparison.
    QDirIterator walk(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext())
        found << root.relativeFilePath(walk.next());
    // Both lists are sorted so the walk order does not matter; an extra or missing file shows in
    // the QCOMPARE difference.
    found.sort();
    QStringList expected = InstalledFiles();
    expected.sort();
    QCOMPARE(found, expected);
    QVERIFY(QFileInfo(installed("bin/zorbelcolorpicker")).isExecutable());
}

void TestPackaging::iconsHaveTheirSizes()
{
    for (const QString &file : InstalledFiles()) {
        // The backreference \1 demands a square folder name such as /48x48/; the scalable SVG and
        // every path that is not an icon do not match and are skipped.
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("/(\\d+)x\\1/")).match(file);
        if (!size.hasMatch())
            continue;
        // Square at its folder's size, transparent around the folder shape.
        const Run identify = RunTool(QStringLiteral("identify"), {"-format", "%w %h %[fx:p{0,0}.a]", installed(file)});
        QVERIFY2(identify.finished && identify.exitCode == 0, qPrintable(Describe(identify)));
        // identify prints "width height alpha" with no line break, so the 48x48 icon must give
        // exactly "48 48 0", the 0 meaning that the corner pixel is fully transparent.
        QCOMPARE(identify.output, size.captured(1) + ' ' + size.captured(1) + " 0");
    }
}

void TestPackaging::desktopEntryValidates()
{
    const QString entry = installed("share/applications/" + AppId + ".desktop");
    const Run validate = RunTool(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY2(validate.finished && validate.exitCode == 0, qPrintable(Describe(validate)));
    // Exit status 0 is not enough: both streams must also be empty, so any remark the validator
    // prints fails the test.
    QCOMPARE(validate.output + validate.errors, QString());

    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // The lines are matched whole below, so extra spaces or a path in Exec= would fail.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    QVERIFY(lines.contains("Exec=zorbelcolorpicker")); // the installed program, found on PATH
    QVERIFY(lines.contains("Icon=" + AppId));         // the installed icons
    // Exactly one Keywords line, and it must hold a keyword ending in colour or color followed by
    // the list separator.
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^Keywords=.*colou?r;"))).size() == 1);
}

void TestPackaging::metainfoValidates()
{
    const QString metainfo = installed("share/metainfo/" + AppId + ".metainfo.xml");
    // --no-net keeps the validator off the network, so the result does not depend on reachable
    // URLs; --pedantic turns on even its smallest remarks.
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
    QVERIFY(text.contains("<project_license>MIT</project_license>"));
    QVERIFY(text.contains("<metadata_license>CC0-1.0</metadata_license>"));
    // Update notices go to the same address that initTestCase checked.
    QVERIFY(text.contains("<update_contact>" PICKER_CONTACT_EMAIL "</update_contact>"));
}

void TestPackaging::manualPageFormats()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200")); // one option per line
    // C.UTF-8 fixes the locale, so man renders the same characters wherever the test runs.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // --warnings passes groff's warnings to stderr, and --local-file formats the installed file
    // itself rather than a page found in the manual path.
    const Run man = RunTool(QStringLiteral("man"), {"--warnings", "--local-file", installed("share/man/man1/zorbelcolorpicker.1.gz")}, environment);
    QVERIFY2(man.finished && man.exitCode == 0, qPrintable(Describe(man)));
    QCOMPARE(man.errors, QString()); // no warning of groff
    QVERIFY(man.output.contains("Zorbel Color Picker " PICKER_VERSION));
    // Each text must appear verbatim in the rendered page: option names with their value words,
    // sample output, environment variables, the configuration paths and the contact address. A
    // newly documented feature needs its text added here.
    for (const char *text : {"-h, --help", "-v, --version", "--pick", "--format format", "hex", "rgb", "decimal",
                             "--colour-space space", "device", "srgb",
                             "--convert colour", "--template text", "--list-formats", "css-rgb-legacy", "oklch",
                             "--contrast colour colour", "AA normal text: fail", "graphics 3:1: pass",
                             "--export-slots format", "--import-slots file", "Stored N colours.", "--aperture pixels",
                             "EXIT STATUS", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                             "TMPDIR", "XDG_CONFIG_HOME", "$XDG_CONFIG_HOME/ZorbelColorPicker/ZorbelColorPicker.conf",
                             "~/.config/ZorbelColorPicker/ZorbelColorPicker.conf", "XDG_SESSION_TYPE",
                             "-platform name", "-display display", PICKER_CONTACT_EMAIL})
        QVERIFY2(man.output.contains(QLatin1String(text)), text);
}

// Every option --help lists is in the manual page and in the README's table of options.
void TestPackaging::documentsEveryOption()
{
    const QStringList options = HelpOptions();
    // Guards against an empty or misread --help; with no options parsed, the loop below would pass
    // without checking anything.
    QVERIFY2(options.contains("--help") && options.contains("--pick"), qPrintable(options.join(' ')));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const Run man = RunTool(QStringLiteral("man"), {"--local-file", installed("share/man/man1/zorbelcolorpicker.1.gz")}, environment);
    QVERIFY2(man.finished && man.exitCode == 0, qPrintable(Describe(man)));
    // The text between the OPTIONS and EXIT STATUS headings. Without an OPTIONS heading the
    // section is empty, and every option fails below.
    const QString optionsSection = man.output.section(QStringLiteral("\nOPTIONS\n"), 1).section(QStringLiteral("\nEXIT STATUS\n"), 0, 0);
    const QString readme = FileText(QStringLiteral(PICKER_SOURCE_DIR "/README.md"));
    QVERIFY(!readme.isEmpty());
    for (const QString &option : options) {
        // Listed as an option of its own: at the start of a line, or after the other name.
        const QRegularExpression listed(QStringLiteral("(^ *|, )") + QRegularExpression::escape(option) + QStringLiteral("\\b"),
                                        QRegularExpression::MultilineOption);
        // For "--version" the pattern matches "       -v, --version" through ", ", and for "-v"
        // through the leading spaces; the trailing \b stops "--format" from matching inside
        // "--formats".
        QVERIFY2(optionsSection.contains(listed), qPrintable(option + QStringLiteral(" is not in the manual page's OPTIONS")));
        // In the README the option must be in backticks, either alone ("`--pick`") or followed by
        // its value word ("`--format format`").
        QVERIFY2(readme.contains(u'`' + option + u'`') || readme.contains(u'`' + option + u' '),
                 qPrintable(option + QStringLiteral(" is not in the README")));
    }
}

// The installed changelog opens with this version, dated as the metainfo's release.
void TestPackaging::changelogNamesThisRelease()
{
    // The changelog is installed compressed; gzip writes the plain text to stdout for the checks.
    const Run changelog = RunTool(QStringLiteral("gzip"), {"--decompress", "--stdout", installed("share/doc/zorbelcolorpicker/changelog.gz")});
    QVERIFY2(changelog.finished && changelog.exitCode == 0, qPrintable(Describe(changelog)));
    QVERIFY2(changelog.output.startsWith("zorbelcolorpicker (" PICKER_VERSION ") "), qPrintable(changelog.output.left(80)));
    // Paragraphs 0 to 2: the heading line, the change items, and the " -- name <address>  date"
    // trailer that closes the first entry.
    const QString firstEntry = changelog.output.section(QStringLiteral("\n\n"), 0, 2);
    const QRegularExpressionMatch trailer =
        QRegularExpression(QStringLiteral("^ -- (.+) <(.+)>  (.+)$"), QRegularExpression::MultilineOption).match(firstEntry);
    QVERIFY2(trailer.hasMatch(), qPrintable(firstEntry));
    QCOMPARE(trailer.captured(2), QStringLiteral(PICKER_CONTACT_EMAIL));
    // Only the calendar day is compared, so the time and zone in the trailer do not matter; an
    // unparsable date gives an invalid QDate, and the comparison fails.
    const QDate date = QDateTime::fromString(trailer.captured(3), Qt::RFC2822Date).date();
    const QRegularExpressionMatch release = QRegularExpression(QStringLiteral("<release version=\"" PICKER_VERSION "\" date=\"([0-9-]+)\""))
                                                .match(FileText(installed("share/metainfo/" + AppId + ".metainfo.xml")));
    QVERIFY(release.hasMatch());
    QCOMPARE(date, QDate::fromString(release.captured(1), Qt::ISODate));
}

void TestPackaging::makePackage()
{
    QVERIFY(m_packageFolder.isValid());
    // cpack reads the configuration the build wrote, and -B puts its output in the temporary
    // folder.
    const Run cpack = RunTool(QStringLiteral(CPACK_COMMAND),
                              {"-G", "DEB", "--config", PICKER_BUILD_DIR "/CPackConfig.cmake", "-B", m_packageFolder.path()});
    QVERIFY2(cpack.finished && cpack.exitCode == 0, qPrintable(Describe(cpack)));
    const QStringList packages = QDir(m_packageFolder.path()).entryList({"*.deb"}, QDir::Files);
    // Exactly one .deb. Its name must begin with the package name and version, and the
    // architecture follows the last underscore.
    QCOMPARE(packages.size(), 1);
    QVERIFY2(packages.first().startsWith("zorbelcolorpicker_" PICKER_VERSION "_"), qPrintable(packages.first()));
    m_package = m_packageFolder.filePath(packages.first());
}

void TestPackaging::debianPackage()
{
    // Built on first use by any of the three package tests, so they share one package and each
    // still works when run alone.
    if (m_package.isEmpty())
        makePackage();
    const QString package = m_package;
    // QVERIFY inside makePackage only returns from makePackage, so an empty path here is how its
    // failure shows.
    QVERIFY(!package.isEmpty());

    const Run info = RunTool(QStringLiteral("dpkg-deb"), {"-I", package});
    QVERIFY2(info.finished && info.exitCode == 0, qPrintable(Describe(info)));
    QMap<QString, QString> fields;
    // dpkg-deb -I prints each control field indented by one space, such as " Section: graphics".
    // Description continuation lines start with two spaces and so are not taken as fields.
    for (const QString &line : info.output.split('\n')) {
        const QRegularExpressionMatch field = QRegularExpression(QStringLiteral("^ ([A-Za-z-]+): (.*)$")).match(line);
        if (field.hasMatch())
            fields.insert(field.captured(1), field.captured(2));
    }
    QCOMPARE(fields.value("Package"), QStringLiteral("zorbelcolorpicker"));
    QCOMPARE(fields.value("Version"), QStringLiteral(PICKER_VERSION));
    QCOMPARE(fields.value("Section"), QStringLiteral("graphics"));
    QVERIFY2(fields.value("Maintainer").endsWith(" <" PICKER_CONTACT_EMAIL ">"), qPrintable(fields.value("Maintainer")));
    const QString synopsis = fields.value("Description");
    QVERIFY(!synopsis.isEmpty());
    // The synopsis may not start with an article, checked case-insensitively: "A colour picker"
    // would fail.
    QVERIFY2(!synopsis.contains(QRegularExpression(QStringLiteral("^(a|an|the) "), QRegularExpression::CaseInsensitiveOption)),
             qPrintable(synopsis));
    QVERIFY2(info.output.contains("--pick"), "the long description is missing"); // its continuation lines
    // Read from the program by dpkg-shlibdeps: the Qt 6 libraries and the C library.
    const QString depends = fields.value("Depends");
    // Substring checks, so a version constraint after a library name is allowed.
    for (const char *library : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6", "libstdc++6"})
        QVERIFY2(depends.contains(QLatin1String(library)), qPrintable(depends));

    const Run contents = RunTool(QStringLiteral("dpkg-deb"), {"-c", package});
    QVERIFY2(contents.finished && contents.exitCode == 0, qPrintable(Describe(contents)));
    QStringList packaged;
    // dpkg-deb -c lists entries as tar does. Lines starting with 'd' are folders and are skipped,
    // and the last field, such as "./usr/bin/zorbelcolorpicker", loses its "./usr/" to match the
    // prefix-relative list.
    for (const QString &line : contents.output.split('\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith('d'))
            packaged << line.section(' ', -1).mid(QStringLiteral("./usr/").size());
    }
    packaged.sort();
    QStringList expected = InstalledFiles();
    expected.sort();
    // The package must hold exactly the files the install put down, no more and no fewer.
    QCOMPARE(packaged, expected);
}

// The packaged program is stripped and built with the hardening flags: relro, bind-now, the
// stack protector, and fortify where the build is optimised.
void TestPackaging::programIsHardenedAndStripped()
{
    if (m_package.isEmpty())
        makePackage();
    QVERIFY(!m_package.isEmpty());
    QTemporaryDir unpacked;
    QVERIFY(unpacked.isValid());
    // The program is read from the unpacked package rather than the build tree, so the checks see
    // the binary as shipped.
    const Run extract = RunTool(QStringLiteral("dpkg-deb"), {"-x", m_package, unpacked.path()});
    QVERIFY2(extract.finished && extract.exitCode == 0, qPrintable(Describe(extract)));
    // --wide keeps each entry on one line. The section headers show .symtab and .comment, the
    // program headers GNU_RELRO, the dynamic section BIND_NOW, and the dynamic symbols the
    // checking functions.
    const Run elf = RunTool(QStringLiteral("readelf"), {"--wide", "--dynamic", "--program-headers", "--section-headers",
                                                        "--dyn-syms", unpacked.path() + "/usr/bin/zorbelcolorpicker"});
    QVERIFY2(elf.finished && elf.exitCode == 0, qPrintable(Describe(elf)));
    // A stripped binary has neither a .symtab nor a .comment section.
    QVERIFY2(!elf.output.contains(" .symtab ") && !elf.output.contains(" .comment "), "not stripped");
    QVERIFY2(elf.output.contains("GNU_RELRO"), "no relro");
    QVERIFY2(elf.output.contains("BIND_NOW"), "no bind-now");
    QVERIFY2(elf.output.contains(" __stack_chk_fail"), "no stack protector");
    // Fortify needs optimisation, so only builds other than Debug must import some __name_chk
    // function. The \b after chk rejects __stack_chk_fail, since "_" is a word character, while a
    // name such as __memcpy_chk matches.
    if (QStringLiteral(PICKER_BUILD_TYPE) != "Debug")
        QVERIFY2(elf.output.contains(QRegularExpression(QStringLiteral(" __[a-z]+_chk\\b"))), "no fortified function");
}

// lintian, pedantic, finds no error and no warning. Of the hardening it reports only the
// fortify functions of an unoptimised build, which goes without fortify.
void TestPackaging::lintianFindsNothing()
{
    // Skipped rather than failed where lintian is missing, so the other package tests still run.
    if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
        QSKIP("lintian is not installed");
    if (m_package.isEmpty())
        makePackage();
    QVERIFY(!m_package.isEmpty());
    const Run lintian = RunTool(QStringLiteral("lintian"), {"--pedantic", "--display-info", "--no-tag-display-limit", m_package});
    // Only completion is required at this point; the exit code is checked together with the
    // findings, so a failure message shows the full report.
    QVERIFY2(lintian.finished, qPrintable(Describe(lintian)));
    QStringList findings;
    for (const QString &line : lintian.output.split(u'\n', Qt::SkipEmptyParts)) {
        // The one excused tag: missing fortify functions in a Debug build, which is built without
        // fortify.
        const bool fortifyOfDebugBuild = line.contains(" hardening-no-fortify-functions ") && QStringLiteral(PICKER_BUILD_TYPE) == "Debug";
        // Errors and warnings always count, and so does any hardening- tag at any level, so an
        // info or pedantic hardening remark also fails.
        if (line.startsWith("E: ") || line.startsWith("W: ") || (line.contains(" hardening-") && !fortifyOfDebugBuild))
            findings << line;
    }
    // Both conditions must hold, so lintian's own exit status catches anything the line filter
    // lets through.
    QVERIFY2(findings.isEmpty() && lintian.exitCode == 0, qPrintable(Describe(lintian)));
}

// Only a QCoreApplication is created; none of the checks needs a display.
QTEST_GUILESS_MAIN(TestPackaging)
#include "tst_packaging.moc"
