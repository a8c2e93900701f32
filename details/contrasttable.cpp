#include "contrasttable.h"

#include "colour/contrast.h"
#include "toolkit/qtcolor.h"

#include <QHeaderView>
#include <QScrollBar>

namespace details {

namespace {

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The level's name a word a line, so that the columns stay narrow: "AA" / "normal" / "text".
QString HeaderText(colour::ContrastLevel level)
{
    return Text(colour::ContrastLevelName(level)).replace(u' ', u'\n');
}

} // namespace

ContrastTable::ContrastTable(QWidget *parent)
    : QTableWidget(FirstSlotRow + colour::SlotCount, FirstLevelColumn + int(colour::ContrastLevels.size()), parent)
{
    setObjectName(QStringLiteral("contrastTable"));
    setAccessibleName(tr("Contrast of the shown colour"));
    QStringList headers = {tr("Against"), tr("Sample"), tr("Ratio")};
    for (const colour::ContrastLevel level : colour::ContrastLevels)
        headers << HeaderText(level);
    setHorizontalHeaderLabels(headers);
    for (int i = 0; i < int(colour::ContrastLevels.size()); ++i)
        horizontalHeaderItem(FirstLevelColumn + i)->setToolTip(Text(colour::ContrastLevelName(colour::ContrastLevels[i])));
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false); // Tab leaves the table; the arrows move within it
    setWordWrap(false);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents); // every row and column without scrolling
    // The columns always fit (see fitToContents); a short window scrolls the rows alone.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Never narrower than its columns, with room for the scroll bar of a short window.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        setMinimumWidth(horizontalHeader()->length() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width());
    });
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setColours(colour::Black, {});
}

void ContrastTable::fitToContents()
{
    ensurePolished();
    horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    verticalHeader()->resizeSections(QHeaderView::ResizeToContents);
    updateGeometry();
}

void ContrastTable::setColours(colour::LongColor shown, const std::array<colour::LongColor, colour::SlotCount> &slotColors)
{
    setRow(WhiteRow, tr("White"), shown, colour::White);
    setRow(BlackRow, tr("Black"), shown, colour::Black);
    for (int i = 0; i < colour::SlotCount; ++i)
        setRow(FirstSlotRow + i, Text(colour::SlotName(i)), shown, slotColors[std::size_t(i)]);
}

// The table follows the pointer while picking, so its cells are made once and then changed.
QTableWidgetItem *ContrastTable::cell(int row, int column)
{
    if (QTableWidgetItem *existing = item(row, column))
        return existing;
    auto *made = new QTableWidgetItem;
    made->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, column, made);
    return made;
}

void ContrastTable::setRow(int row, const QString &against, colour::LongColor shown, colour::LongColor other)
{
    const double ratio = colour::ContrastRatio(shown, other);
    cell(row, AgainstColumn)->setText(against);
    QTableWidgetItem *sample = cell(row, SampleColumn);
    sample->setText(tr("Sample"));
    sample->setForeground(toolkit::ToQColor(shown));
    sample->setBackground(toolkit::ToQColor(other));
    sample->setToolTip(tr("The shown colour on %1").arg(against.toLower()));
    cell(row, RatioColumn)->setText(Text(colour::ContrastText(ratio)));
    for (int i = 0; i < int(colour::ContrastLevels.size()); ++i) {
        const bool passes = colour::PassesContrast(ratio, colour::ContrastLevels[std::size_t(i)]);
        cell(row, FirstLevelColumn + i)->setText(passes ? tr("pass") : tr("fail"));
    }
}

} // namespace details
