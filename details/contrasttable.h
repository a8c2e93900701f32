#pragma once

#include "colour/longcolor.h"
#include "colour/palettefile.h"

#include <QTableWidget>

#include <array>

namespace details {

// The WCAG contrast of one colour against white, black and each slot, a row each: what it is
// measured against, a sample of text in the colour on the other, the ratio (rounded down) and
// "pass" or "fail" for each level.
class ContrastTable : public QTableWidget {
    Q_OBJECT
public:
    enum Column { AgainstColumn, SampleColumn, RatioColumn, FirstLevelColumn };
    // The rows: white, black, then the slots from slot 1.
    static constexpr int WhiteRow = 0;
    static constexpr int BlackRow = 1;
    static constexpr int FirstSlotRow = 2;

    explicit ContrastTable(QWidget *parent = nullptr);

    void setColours(colour::LongColor shown, const std::array<colour::LongColor, colour::SlotCount> &slotColors);
    // Sizes the rows and columns to their contents now, rather than when first laid out, so
    // that the size hint holds them all before the table shows.
    void fitToContents();

private:
    QTableWidgetItem *cell(int row, int column);
    void setRow(int row, const QString &against, colour::LongColor shown, colour::LongColor other);
};

} // namespace details
