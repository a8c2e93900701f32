// The text fields and the keyboard: editing keys in the filtered fields, pasting through a
// field's own context menu, and the sliders reached and moved by keys.

#include "pickerfixture.h"
#include "testenvironment.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

using colour::Compose;

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editingKeys_data();
    void editingKeys();
    void pasteFromContextMenu_data();
    void pasteFromContextMenu();
    void slidersByKeys_data();
    void slidersByKeys();
    void tabChain();

private:
    QLineEdit *txCol(int index) const { return Control<QLineEdit>(m_window.get(), Named("txCol", index)); }

    std::unique_ptr<frmColorPicker> m_window;
};

void TestKeyboard::init()
{
    m_window = StartPicker();
}

void TestKeyboard::cleanup()
{
    m_window.reset();
}

void TestKeyboard::editingKeys_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("selected"); // characters selected from start on; 0: the caret at start
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("after");

    const QString texts[] = {QStringLiteral("1234"), QStringLiteral("#12AB"), QStringLiteral("1,2,3")};
    const QString deletedFirst[] = {QStringLiteral("234"), QStringLiteral("12AB"), QStringLiteral(",2,3")};
    const QString deletedThird[] = {QStringLiteral("124"), QStringLiteral("#1AB"), QStringLiteral("1,,3")};
    const QString deletedMiddle[] = {QStringLiteral("14"), QStringLiteral("#AB"), QStringLiteral("1,3")};
    for (int field = 0; field < 3; ++field) {
        const QByteArray name = "txCol" + QByteArray::number(field);
        QTest::newRow(name + ": Delete at the start")
            << field << texts[field] << 0 << 0 << Qt::Key_Delete << deletedFirst[field];
        QTest::newRow(name + ": Delete in the middle")
            << field << texts[field] << 2 << 0 << Qt::Key_Delete << deletedThird[field];
        QTest::newRow(name + ": Delete a selection")
            << field << texts[field] << 1 << 2 << Qt::Key_Delete << deletedMiddle[field];
        QTest::newRow(name + ": Delete at the end")
            << field << texts[field] << int(texts[field].size()) << 0 << Qt::Key_Delete << texts[field];
        QTest::newRow(name + ": Backspace in the middle")
            << field << texts[field] << 3 << 0 << Qt::Key_Backspace << deletedThird[field];
    }
}

// Delete deletes like Backspace; X11 hands Qt the Delete key with the text U+007F, which
// the typing filter must let through.
void TestKeyboard::editingKeys()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, selected);
    QFETCH(Qt::Key, key);
    QFETCH(QString, after);

    QLineEdit *edit = txCol(field);
    edit->setFocus();
    edit->setText(text);
    if (selected > 0)
        edit->setSelection(start, selected);
    else
        edit->setCursorPosition(start);
    const QString keyText = key == Qt::Key_Delete ? QString(QChar(0x7F)) : QString(QChar(0x08));
    QTest::sendKeyEvent(QTest::Click, edit, key, keyText, Qt::NoModifier);
    QCOMPARE(edit->text(), after);
}

void TestKeyboard::pasteFromContextMenu_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("after");
    QTest::newRow("caret at the start") << 0 << QStringLiteral("AB34#12");
    QTest::newRow("caret in the middle") << 2 << QStringLiteral("#1AB342");
    QTest::newRow("caret at the end") << 3 << QStringLiteral("#12AB34");
}

// The focus comes back to the field from its own menu; that is no move to the field, so the
// text is not selected and the paste goes in at the caret.
void TestKeyboard::pasteFromContextMenu()
{
    QFETCH(int, caret);
    QFETCH(QString, after);

    QLineEdit *hex = txCol(1);
    QTest::keyClick(m_window.get(), Qt::Key_H, Qt::AltModifier); // moved there by its access key
    QTRY_VERIFY(hex->hasFocus());
    hex->setText(QStringLiteral("#12"));
    hex->setCursorPosition(caret);
    QGuiApplication::clipboard()->setText(QStringLiteral("AB34"));

    QContextMenuEvent request(QContextMenuEvent::Mouse, hex->rect().center(), hex->mapToGlobal(hex->rect().center()));
    QApplication::sendEvent(hex, &request);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QAction *paste = nullptr;
    for (QAction *action : menu->actions())
        if (action->text().startsWith(QLatin1String("&Paste")))
            paste = action;
    QVERIFY(paste);
    QVERIFY(paste->isEnabled());
    menu->setActiveAction(paste);
    QTest::keyClick(menu, Qt::Key_Return);

    QTRY_COMPARE(hex->text(), after);
    QVERIFY(hex->hasFocus());
}

void TestKeyboard::slidersByKeys_data()
{
    QTest::addColumn<int>("tabs"); // Tab presses from btPalette
    QTest::addColumn<int>("slider");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("value");
    QTest::newRow("blue, Left") << 1 << 2 << Qt::Key_Left << 99;
    QTest::newRow("green, Right") << 2 << 1 << Qt::Key_Right << 101;
    QTest::newRow("red, Page Up") << 3 << 0 << Qt::Key_PageUp << 84;
    QTest::newRow("red, Page Down") << 3 << 0 << Qt::Key_PageDown << 116;
}

// The sliders follow btPalette in the tab order, blue first; each key moves one by its step
// and the whole display follows, as a click on its arrows or trough does.
void TestKeyboard::slidersByKeys()
{
    QFETCH(int, tabs);
    QFETCH(int, slider);
    QFETCH(Qt::Key, key);
    QFETCH(int, value);

    m_window->ShowColors(Compose(100, 100, 100));
    QWidget *palette = Control(m_window.get(), QStringLiteral("btPalette"));
    palette->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(palette->hasFocus());
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto *bar = Control<QScrollBar>(m_window.get(), Named("scColor", slider));
    QTRY_VERIFY(bar->hasFocus());

    QTest::keyClick(bar, key);
    QCOMPARE(bar->value(), value);
    int channels[3] = {100, 100, 100};
    channels[slider] = value;
    const colour::LongColor expected = Compose(channels[0], channels[1], channels[2]);
    QCOMPARE(m_window->currentColor(), expected);
    QCOMPARE(ShownColor(m_window.get()), expected);
    QCOMPARE(txCol(1)->text(), QString::fromStdString(colour::HexText(expected)));
}

// Tab visits the controls that take the focus in the designed order, from the decimal field
// round to it again. An option group is one stop, at its selected option.
void TestKeyboard::tabChain()
{
    const QStringList expected = {
        QStringLiteral("txCol0"),   QStringLiteral("txCol1"),   QStringLiteral("txCol2"),  QStringLiteral("cbWeb"),
        QStringLiteral("btPick"),   QStringLiteral("btDialog"), QStringLiteral("btExit"),  QStringLiteral("btPalette"),
        QStringLiteral("scColor2"), QStringLiteral("scColor1"), QStringLiteral("scColor0"), QStringLiteral("btCopy2"),
        QStringLiteral("btCopy1"),  QStringLiteral("btCopy0"),  QStringLiteral("opPal1"),  QStringLiteral("opModify0"),
        QStringLiteral("txCol0"),
    };
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(txCol(0)));
    QStringList visited = {QApplication::focusWidget()->objectName()};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    QCOMPARE(visited, expected);

    QStringList back;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    QCOMPARE(back, QStringList({QStringLiteral("opModify0"), QStringLiteral("opPal1"), QStringLiteral("btCopy0")}));
}

PICKER_GUI_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
