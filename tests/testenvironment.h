#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Points the settings store and the temporary folder of a test program at a fresh folder of
// its own, so that no test reads or writes the user's real settings or files.
class TestEnvironment {
public:
    TestEnvironment()
    {
        qputenv("TMPDIR", QDir::toNativeSeparators(tempFolder()).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", QDir::toNativeSeparators(settingsFolder()).toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder());
    }
    QString root() const { return m_root.path(); }
    QString tempFolder() const { return mkdir("tmp"); }
    QString settingsFolder() const { return mkdir("settings"); }

private:
    QString mkdir(const QString &name) const
    {
        QDir(m_root.path()).mkpath(name);
        return m_root.path() + '/' + name;
    }
    QTemporaryDir m_root{QDir::currentPath() + "/testenv-XXXXXX"};
};

// QTEST_MAIN for the widget tests, inside a TestEnvironment.
#define PICKER_GUI_TEST_MAIN(TestObject)                                                         \
    int main(int argc, char *argv[])                                                            \
    {                                                                                           \
        TestEnvironment environment;                                                            \
        QApplication app(argc, argv);                                                           \
        TestObject test;                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                              \
        return QTest::qExec(&test, argc, argv);                                                 \
    }
