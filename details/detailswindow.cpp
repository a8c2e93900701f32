/*
 * A non-modal tool window that shows the model's shown colour in its text forms, its contrast
 * against white, black and each slot, and exports or imports the slots as palette files. It
 * follows the model's and the slot store's change signals, but only while visible, and catches up
 * each time it shows. The first call to showBeside lays the window out once off the screen to
 * place it. The place is stored whenever the window really hides, and when it is destroyed while
 * shown. File dialogs and the import question open asynchronously. Outcomes go to a status label,
 * and failures also go out through `failed`.
 */
#include "detailswindow.h"

#include "contrasttable.h"
#include "formspanel.h"
#include "placement.h"
#include "state/palettefiles.h"

#include "state/colourmodel.h"
#include "state/slotstore.h"
#include "toolkit/colorlabel.h"
#include "toolkit/windowsettings.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <span>

namespace details {

namespace {

// The window's object name and also the key under which its geometry is stored and restored.
const QString PlaceName = QStringLiteral("frmDetails");

struct ExportFilter {
    colour::PaletteFormat format;
    const char *filter;
    const char *suffix;
};
// An entry's index here equals the index of its filter text in the export dialog's list, which
// chooseExportFile relies on to find the format and suffix; entry 0 is the default.
const ExportFilter ExportFilters[] = {
    {colour::PaletteFormat::Gpl, QT_TRANSLATE_NOOP("details", "GIMP palette (*.gpl)"), "gpl"},
    {colour::PaletteFormat::Ase, QT_TRANSLATE_NOOP("details", "Adobe Swatch Exchange (*.ase)"), "ase"},
    {colour::PaletteFormat::Css, QT_TRANSLATE_NOOP("details", "CSS custom properties (*.css)"), "css"},
};

// Looks up texts marked with QT_TRANSLATE_NOOP in the same "details" context, so both context
// names must stay equal.
QString Tr(const char *text)
{
    return QCoreApplication::translate("details", text);
}

// Joins the notes into one paragraph with single spaces; no notes give an empty string.
QString Sentences(const std::vector<std::string> &notes)
{
    QStringList lines;
    for (const std::string &note : notes)
        lines << QString::fromStdString(note);
    return lines.join(QLatin1Char(' '));
}

QString Shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

DetailsWindow::DetailsWindow(state::ColourModel &model, state::SlotStore &slotStore, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_model(model)
    , m_slots(slotStore)
{
    setObjectName(PlaceName);
    setWindowTitle(tr("Colour details"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    // Kept as a member so that showBeside can turn the two groups side by side.
    m_groups = new QBoxLayout(QBoxLayout::TopToBottom);
    m_groups->addWidget(createFormsGroup());
    // Stretch 1 gives the contrast group any extra height.
    m_groups->addWidget(createContrastGroup(), 1);
    layout->addLayout(m_groups, 1);
    layout->addWidget(createSlotButtons());
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbTransferStatus"));
    m_status->setAccessibleName(tr("Result of the last export or import"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Stays hidden until tell first shows a message.
    m_status->hide();
    layout->addWidget(m_status);

    // refresh returns at once while the window is hidden, so these connections do nothing until it
    // shows.
    connect(&m_model, &state::ColourModel::shownChanged, this, &DetailsWindow::refresh);
    connect(&m_slots, &state::SlotStore::slotsChanged, this, &DetailsWindow::refresh);
}

DetailsWindow::~DetailsWindow()
{
    // A window destroyed while it is shown stores its place here.
    if (isVisible())
        rememberPlace();
}

QWidget *DetailsWindow::createFormsGroup()
{
    auto *group = new QGroupBox(tr("Forms"), this);
    auto *layout = new QVBoxLayout(group);
    m_swatch = new toolkit::ColorLabel(QString(), group);
    m_swatch->setObjectName(QStringLiteral("lbDetailsColour"));
    m_swatch->setAccessibleName(tr("The shown colour"));
    m_swatch->setMinimumHeight(24);
    m_swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(m_swatch);
    m_forms = new FormsPanel(group);
    m_forms->setObjectName(QStringLiteral("formsPanel"));
    connect(m_forms, &FormsPanel::copyRequested, this, &DetailsWindow::copyInForm);
    layout->addWidget(m_forms);

    auto *picked = new QHBoxLayout;
    auto *label = new QLabel(tr("Picked &values:"), group);
    m_pickedValues = new QComboBox(group);
    m_pickedValues->setObjectName(QStringLiteral("cbPickedValues"));
    m_pickedValues->setAccessibleName(tr("Picked values"));
    m_pickedValues->addItem(tr("as on screen"));
    m_pickedValues->addItem(tr("sRGB through the monitor's profile"));
    label->setBuddy(m_pickedValues);
    // Index 1, the second item, means the sRGB values through the monitor profile. `activated`
    // comes only from a user's choice, not from setSrgbPicked.
    connect(m_pickedValues, &QComboBox::activated, this, [this](int index) { emit srgbPickedChosen(index == 1); });
    picked->addWidget(label);
    picked->addWidget(m_pickedValues, 1);
    layout->addLayout(picked);
    layout->addStretch(1);
    return group;
}

QWidget *DetailsWindow::createContrastGroup()
{
    auto *group = new QGroupBox(tr("Contrast (WCAG 2.2)"), this);
    auto *layout = new QVBoxLayout(group);
    m_contrast = new ContrastTable(group);
    layout->addWidget(m_contrast);
    return group;
}

QWidget *DetailsWindow::createSlotButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_export = new QPushButton(tr("&Export slots…"), row);
    m_export->setObjectName(QStringLiteral("btExportSlots"));
    m_export->setAccessibleName(tr("Export slots"));
    m_import = new QPushButton(tr("&Import slots…"), row);
    m_import->setObjectName(QStringLiteral("btImportSlots"));
    m_import->setAccessibleName(tr("Import slots"));
    auto *close = new QPushButton(tr("Close"), row);
    close->setObjectName(QStringLiteral("btCloseDetails"));
    close->setAccessibleName(tr("Close colour details"));
    for (QPushButton *button : {m_export, m_import, close})
        button->setAutoDefault(false);
    connect(m_export, &QPushButton::clicked, this, &DetailsWindow::chooseExportFile);
    connect(m_import, &QPushButton::clicked, this, &DetailsWindow::chooseImportFile);
    // reject hides the dialog, and hideEvent then stores its place.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(m_export);
    layout->addWidget(m_import);
    layout->addStretch(1);
    layout->addWidget(close);
    return row;
}

void DetailsWindow::showBeside()
{
    // Placement happens on the first call only; later calls just show and raise the window.
    if (!m_placed) {
        m_placed = true;
        const QScreen *shownOn = parentWidget() ? parentWidget()->screen() : screen();
        // The size available on the screen of the parent (or of the window itself); it is
        // unbounded when no screen is known.
        const QSize available = shownOn ? shownOn->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Laid out once off the screen, so that the size hint counts every text as shown.
        setAttribute(Qt::WA_DontShowOnScreen);
        // WA_DontShowOnScreen gives a real layout without a visible flash. The table is sized to
        // its contents before the layout is redone, so that sizeHint includes every row and
        // column.
        show();
        m_contrast->fitToContents();
        layout()->invalidate();
        layout()->activate();
        hide();
        // Cleared only after the hide, so hideEvent skipped that hide and does store the later
        // ones.
        setAttribute(Qt::WA_DontShowOnScreen, false);
        // The groups side by side on a screen too low for them one above the other.
        if (sizeHint().height() > available.height()) {
            m_groups->setDirection(QBoxLayout::LeftToRight);
            layout()->activate();
        }
        // A stored place wins. Without one, the window is sized and moved beside the main window.
        if (!restoreGeometry(toolkit::WindowPlace(PlaceName))) {
            // Where even that is too large, the table scrolls rather than the window running
            // off the screen. Not adjustSize(), which keeps a window within two thirds of it.
            resize(sizeHint().boundedTo(available));
            if (const QWidget *main = parentWidget())
                if (const QScreen *screen = main->screen())
                    move(PlaceBeside(main->frameGeometry(), frameGeometry().size(), screen->availableGeometry()));
        }
    }
    show();
    raise();
    activateWindow();
}

void DetailsWindow::showCopyForm(colour::Form form)
{
    m_forms->setCopyForm(form);
}

void DetailsWindow::setSrgbPicked(bool srgb)
{
    // The blocker keeps the programmatic change from signalling as a user's choice.
    const QSignalBlocker blocker(m_pickedValues);
    m_pickedValues->setCurrentIndex(srgb ? 1 : 0);
}

void DetailsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The copy form is read again from the stored setting on each show. Then refresh runs, because
    // refresh skipped every change while the window was hidden.
    m_forms->setCopyForm(toolkit::CopyForm());
    refresh();
}

void DetailsWindow::hideEvent(QHideEvent *event)
{
    // Skips the off-screen hide in showBeside, so a layout that was never placed is not stored.
    if (!testAttribute(Qt::WA_DontShowOnScreen))
        rememberPlace();
    QDialog::hideEvent(event);
}

void DetailsWindow::rememberPlace()
{
    // A place that cannot be stored is no loss worth telling: the window opens beside the main
    // window next time.
    (void)toolkit::SetWindowPlace(PlaceName, saveGeometry());
}

std::array<colour::LongColor, colour::SlotCount> DetailsWindow::slotColours() const
{
    std::array<colour::LongColor, colour::SlotCount> colors{};
    for (int i = 0; i < colour::SlotCount; ++i)
        colors[std::size_t(i)] = m_slots.color(i);
    return colors;
}

// Follows the shown colour and the slots while the window is open; opening it catches up.
void DetailsWindow::refresh()
{
    // Hidden windows are not updated; showEvent calls this again.
    if (!isVisible())
        return;
    const colour::LongColor shown = m_model.shown();
    m_swatch->setBackColor(shown);
    m_forms->setColour(shown);
    m_contrast->setColours(shown, slotColours());
}

void DetailsWindow::copyInForm(colour::Form form)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(toolkit::FormText(form, m_model.shown()));
    m_forms->setCopyForm(form);
    // The text is copied and the form shown even when storing the choice fails; only that failure
    // is reported.
    if (const auto stored = toolkit::SetCopyForm(form); !stored)
        emit failed(tr("The copy form could not be remembered for the next run."), stored.error());
}

void DetailsWindow::tell(const QString &text)
{
    // The label keeps showing the last message until the next one replaces it.
    m_status->setText(text);
    m_status->show();
}

void DetailsWindow::chooseExportFile()
{
    // WA_DeleteOnClose together with open() makes the dialog asynchronous and self-deleting; the
    // lambdas capture it only for its own lifetime.
    auto *dialog = new QFileDialog(this, tr("Export slots"));
    dialog->setObjectName(QStringLiteral("exportDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const ExportFilter &each : ExportFilters)
        filters << Tr(each.filter);
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(QLatin1String(ExportFilters[0].suffix));
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, filters](const QString &filter) {
        // An unknown filter (indexOf gives -1) falls back to entry 0, GIMP.
        dialog->setDefaultSuffix(QLatin1String(ExportFilters[std::max<qsizetype>(0, filters.indexOf(filter))].suffix));
    });
    connect(dialog, &QFileDialog::fileSelected, this, [this, dialog, filters](const QString &path) {
        // The format comes from the filter selected when the file is accepted, again with -1
        // falling back to GIMP.
        const qsizetype chosen = std::max<qsizetype>(0, filters.indexOf(dialog->selectedNameFilter()));
        exportTo(path, ExportFilters[chosen].format);
    });
    dialog->open();
}

void DetailsWindow::exportTo(const QString &path, colour::PaletteFormat format)
{
    // state::ExportFormatFor gets both the path and the chosen format and decides the format
    // written.
    const auto written = state::WritePaletteFile(path, state::ExportFormatFor(path, format), slotColours());
    if (!written) {
        const QString what = tr("The slots were not exported to \"%1\".").arg(Shown(path));
        // The status shows the sentence and the reason together; `failed` gets them separately.
        tell(what + QLatin1Char(' ') + written.error());
        emit failed(what, written.error());
        return;
    }
    // Every export writes all slots, so the message always names SlotCount.
    tell(tr("Exported the %1 slots to \"%2\".").arg(colour::SlotCount).arg(Shown(path)));
}

void DetailsWindow::chooseImportFile()
{
    auto *dialog = new QFileDialog(this, tr("Import slots"));
    dialog->setObjectName(QStringLiteral("importDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({tr("Palettes (*.gpl *.ase)"), tr("All files (*)")});
    connect(dialog, &QFileDialog::fileSelected, this, &DetailsWindow::importFrom);
    dialog->open();
}

void DetailsWindow::importFrom(const QString &path)
{
    const auto reading = state::ReadPaletteFile(path);
    if (!reading) {
        tell(tr("Nothing was imported: \"%1\" cannot be read. %2").arg(Shown(path), reading.error()));
        return;
    }
    // This plan only words the question; nothing is stored yet.
    const colour::SlotImport planned = colour::ImportIntoSlots(*reading, slotColours());
    const QString file = QFileInfo(path).fileName();
    // One stored colour gets the singular question; otherwise slots 1 to `stored` are named.
    const QString asked = planned.stored == 1
        ? tr("Replace the colour of slot 1 with the colour of \"%1\"?").arg(file)
        : tr("Replace the colours of slots 1 to %1 with the first colours of \"%2\"?").arg(planned.stored).arg(file);
    auto *question = new QMessageBox(QMessageBox::Question, tr("Import slots"), asked,
                                     QMessageBox::Yes | QMessageBox::No, this);
    question->setObjectName(QStringLiteral("importQuestion"));
    question->setInformativeText(Sentences(planned.notes));
    // No is the default, so Enter alone replaces nothing.
    question->setDefaultButton(QMessageBox::No);
    question->setAttribute(Qt::WA_DeleteOnClose);
    // The reading is copied into the lambda because `reading` is local and the answer comes later.
    const colour::PaletteReading kept = *reading;
    connect(question, &QMessageBox::finished, this, [this, question, kept, path] {
        // Any answer but Yes, including closing the box, imports nothing.
        if (question->standardButton(question->clickedButton()) != QMessageBox::Yes) {
            tell(tr("Nothing was imported from \"%1\".").arg(Shown(path)));
            return;
        }
        // The slots as they are now: another instance may have stored one meanwhile.
        const colour::SlotImport import = colour::ImportIntoSlots(kept, slotColours());
        QStringList told;
        // Only the first `stored` colours are passed on. When storing them fails, the message says
        // they show but were not written.
        if (m_slots.storeFirstSlots(std::span(import.slotColors).first(std::size_t(import.stored))))
            told << (import.stored == 1 ? tr("Stored 1 colour.") : tr("Stored %1 colours.").arg(import.stored));
        else
            told << (import.stored == 1 ? tr("The colour shows in slot 1 but could not be written yet.")
                                        : tr("The %1 colours show in their slots but could not be written yet.").arg(import.stored));
        // The notes from the reading and the import follow the outcome.
        if (!import.notes.empty())
            told << Sentences(import.notes);
        tell(told.join(QLatin1Char(' ')));
    });
    question->open();
}

} // namespace details
