// The colour dialog behind "Color dialog..." and the About box on F1, answered the way a user
// answers them while they are open.

#include "pickerfixture.h"
#include "testenvironment.h"
#include "toolkit/qtcolor.h"

#include "colour/longcolor.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

using colour::Compose;
using colour::LongColor;

namespace {

// Chooses an entry of the named-colour list, which runs its handler as a user's choice does;
// false when the list has no such entry.
bool ChooseNamed(QWidget *window, const QString &name)
{
    auto *list = Control<QComboBox>(window, QStringLiteral("cbWeb"));
    const int index = list->findText(name);
    if (index <= 0)
        return false;
    list->setCurrentIndex(index);
    return true;
}

// Answers each modal window that opens while it lives: a single-shot timer, armed again
// after every look, finds QApplication::activeModalWidget() and hands it to `answer`, which
// must close it.
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(std::function<void(QWidget *)> answer)
        : m_answer(std::move(answer))
    {
        arm();
    }
    int answered() const { return m_answered; }

private:
    void arm()
    {
        QTimer::singleShot(20, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible()) {
                ++m_answered;
                m_answer(modal);
            }
            arm();
        });
    }

    std::function<void(QWidget *)> m_answer;
    int m_answered = 0;
};

// Everything the window shows of its colour, in one comparable text.
QString DisplayOf(const frmColorPicker *window)
{
    QStringList parts;
    parts << QStringLiteral("shown %1").arg(ShownColor(window))
          << QStringLiteral("current %1").arg(window->currentColor());
    for (int i = 0; i < 3; ++i)
        parts << Control<QLineEdit>(window, QStringLiteral("txCol%1").arg(i))->text()
              << QString::number(Control<QScrollBar>(window, QStringLiteral("scColor%1").arg(i))->value());
    for (int i = 0; i < 2; ++i)
        parts << QString::number(Control<toolkit::ColorLabel>(window, QStringLiteral("pcSmall%1").arg(i))->backColor());
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void colourDialog_data();
    void colourDialog();
    void aboutBoxOnF1_data();
    void aboutBoxOnF1();

private:
    std::unique_ptr<frmColorPicker> m_window;
};

void TestDialogs::init()
{
    m_window = StartPicker();
}

void TestDialogs::cleanup()
{
    m_window.reset();
}

void TestDialogs::colourDialog_data()
{
    QTest::addColumn<bool>("webSafe");
    QTest::addColumn<QStringList>("named"); // named colours chosen one after another
    QTest::addColumn<LongColor>("currentBefore");
    QTest::addColumn<LongColor>("preset");
    QTest::addColumn<QColor>("choice");     // invalid: the dialog's colour is left alone
    QTest::addColumn<bool>("ok");
    QTest::addColumn<LongColor>("shownAfter");
    QTest::addColumn<LongColor>("currentAfter");

    const LongColor navy = Compose(0, 0, 128);
    const LongColor darkBlue = Compose(0, 0, 139);
    const LongColor webSafeBlue = Compose(0, 0, 102); // both of them, web safe
    const QStringList once{QStringLiteral("navy")};
    // Dark blue reduces to the colour already shown, so no slider moves and the current
    // colour stays unreduced: shown and current differ.
    const QStringList twice{QStringLiteral("navy"), QStringLiteral("darkblue")};
    const QColor choice(100, 150, 200);
    const LongColor chosen = Compose(100, 150, 200);
    const LongColor chosenWebSafe = Compose(51, 102, 153);

    QTest::newRow("OK untouched") << false << once << navy << navy << QColor() << true << navy << navy;
    QTest::newRow("OK untouched, current differs from shown")
        << true << twice << darkBlue << webSafeBlue << QColor() << true << webSafeBlue << webSafeBlue;
    QTest::newRow("colour chosen, OK") << false << once << navy << navy << choice << true << chosen << chosen;
    QTest::newRow("colour chosen, OK, web safe")
        << true << once << webSafeBlue << webSafeBlue << choice << true << chosenWebSafe << chosenWebSafe;
    QTest::newRow("colour chosen, cancel") << false << once << navy << navy << choice << false << -1 << -1;
    QTest::newRow("cancel untouched, current differs from shown")
        << true << twice << darkBlue << webSafeBlue << QColor() << false << -1 << -1;
}

// The dialog opens on the shown colour; OK makes its colour current and shows it at the
// current depth, Cancel changes nothing at all.
void TestDialogs::colourDialog()
{
    QFETCH(bool, webSafe);
    QFETCH(QStringList, named);
    QFETCH(LongColor, currentBefore);
    QFETCH(LongColor, preset);
    QFETCH(QColor, choice);
    QFETCH(bool, ok);
    QFETCH(LongColor, shownAfter);
    QFETCH(LongColor, currentAfter);

    if (webSafe)
        Click(Control(m_window.get(), QStringLiteral("opModify2")));
    for (const QString &name : named)
        QVERIFY2(ChooseNamed(m_window.get(), name), qPrintable(name));
    QCOMPARE(m_window->currentColor(), currentBefore);
    const QString before = DisplayOf(m_window.get());

    bool wasColourDialog = false;
    LongColor opened = colour::NoColor;
    ModalAnswerer answerer([&](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        wasColourDialog = dialog != nullptr;
        if (!dialog) {
            modal->close();
            return;
        }
        opened = toolkit::FromQColor(dialog->currentColor());
        if (choice.isValid())
            dialog->setCurrentColor(choice);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        Click(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel));
    });
    Click(Control(m_window.get(), QStringLiteral("btDialog")));

    QCOMPARE(answerer.answered(), 1);
    QVERIFY(wasColourDialog);
    QCOMPARE(opened, preset);
    if (!ok) {
        QCOMPARE(DisplayOf(m_window.get()), before);
        return;
    }
    QCOMPARE(ShownColor(m_window.get()), shownAfter);
    QCOMPARE(m_window->currentColor(), currentAfter);
    QCOMPARE(Control<QLineEdit>(m_window.get(), QStringLiteral("txCol0"))->text(), QString::number(shownAfter));
}

void TestDialogs::aboutBoxOnF1_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("decimal field") << QStringLiteral("txCol0") << Qt::KeyboardModifiers();
    QTest::newRow("decimal field, shift") << QStringLiteral("txCol0") << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("decimal field, ctrl") << QStringLiteral("txCol0") << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("decimal field, alt") << QStringLiteral("txCol0") << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("a button") << QStringLiteral("btDialog") << Qt::KeyboardModifiers();
}

// F1 anywhere in the window shows one information box with a single OK button: the title and
// four lines joined by CR LF, the last the contact address.
void TestDialogs::aboutBoxOnF1()
{
    QFETCH(QString, focus);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    auto *focused = Control(m_window.get(), focus);
    focused->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(focused->hasFocus());
    const QString before = DisplayOf(m_window.get());

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    ModalAnswerer answerer([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        Click(box->button(QMessageBox::Ok));
    });
    QTest::keyClick(focused, Qt::Key_F1, modifiers);
    // A box opens and is answered inside the key press; the answerer looks every 20 ms, so
    // 100 ms also lets a second box that a posted event might open show and be counted.
    QTest::qWait(100);

    QCOMPARE(answerer.answered(), 1);
    QCOMPARE(title, QStringLiteral("About Zorbel Color Picker"));
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(text.count(QLatin1Char('\n')), 3);
    QCOMPARE(text.count(QLatin1Char('\r')), 3);
    for (const QString &line : lines)
        QVERIFY2(!line.isEmpty(), qPrintable(text));
    QVERIFY2(lines[3].startsWith(QStringLiteral("E-mail: ")), qPrintable(lines[3]));
    QVERIFY2(lines[3].size() > 8, qPrintable(lines[3]));
    QCOMPARE(DisplayOf(m_window.get()), before);
}

PICKER_GUI_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
