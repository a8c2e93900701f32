#include "colourmodel.h"

#include "colour/depth.h"
#include "colour/tables.h"

using colour::LongColor;

namespace state {

namespace {

int NamedEntryOf(LongColor color)
{
    for (std::size_t i = 1; i < colour::NamedColors.size(); ++i)
        if (colour::NamedColors[i].color == color)
            return int(i);
    return 0;
}

} // namespace

ColourModel::ColourModel(QObject *parent)
    : QObject(parent)
{
}

void ColourModel::show(LongColor color)
{
    if (color < 0)
        return;
    for (;;) {
        const LongColor reduced = colour::ReduceColor(color, m_depthStep);
        if (reduced != m_sliders)
            m_current = reduced;
        m_shown = reduced;
        m_sliders = reduced;
        const int entry = NamedEntryOf(m_current);
        const bool listMoves = entry != 0 && entry != m_namedEntry;
        m_namedEntry = entry;
        // The list's choice makes its colour, the current one, current and shows it: that
        // changes the views only where the current colour reduces to another colour.
        if (!listMoves || colour::ReduceColor(m_current, m_depthStep) == m_shown)
            break;
        color = m_current;
    }
    emit shownChanged(m_shown);
}

void ColourModel::slidersMoved(LongColor composed)
{
    m_sliders = composed;
    m_current = composed;
    show(composed);
}

void ColourModel::namedEntryChosen(int entry)
{
    m_namedEntry = entry;
    if (entry <= 0 || entry >= int(colour::NamedColors.size()))
        return;
    m_current = colour::NamedColors[std::size_t(entry)].color;
    show(m_current);
}

} // namespace state
