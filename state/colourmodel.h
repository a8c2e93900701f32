#pragma once

#include "colour/longcolor.h"

#include <QObject>

namespace state {

// The window's colour: the current colour, the shown colour and the depth step, with the rule
// by which a shown colour becomes current. Every view shows what it holds and refreshes on
// shownChanged; the views that also choose colours (the three channel sliders, the named-colour
// list) tell it when the user moves them.
class ColourModel : public QObject {
    Q_OBJECT
public:
    explicit ColourModel(QObject *parent = nullptr);

    colour::LongColor current() const { return m_current; }
    // Assigns the current colour without showing it.
    void setCurrent(colour::LongColor color) { m_current = color; }

    // The last colour shown, reduced by the depth step. Black until the first show, as the
    // sliders stand at 0.
    colour::LongColor shown() const { return m_shown; }

    int depthStep() const { return m_depthStep; }
    // Applies to the colours shown from now on; the colour shown keeps its reduction.
    void setDepthStep(int step) { m_depthStep = step; }

    // The entry of the named-colour list that matches the current colour (1 for the first
    // named colour, as in the list), or 0, "[not in the list]".
    int namedEntry() const { return m_namedEntry; }

    // Shows `color` reduced by the depth step; a negative colour shows nothing. When the
    // sliders stood elsewhere, the shown colour also becomes current, as a moving slider makes
    // the colour it composes current. When the current colour is then a named colour that the
    // list did not show, choosing it in the list shows the current colour once more.
    void show(colour::LongColor color);
    // The user moved a slider: the colour that the sliders compose becomes current and is shown.
    void slidersMoved(colour::LongColor composed);
    // The user chose `entry` in the named-colour list: a named colour becomes current and is
    // shown; "[not in the list]" changes nothing else.
    void namedEntryChosen(int entry);

signals:
    void shownChanged(colour::LongColor shown);

private:
    colour::LongColor m_current = colour::White;
    colour::LongColor m_shown = colour::Black;
    // The colour the three sliders compose: the shown colour, unless the user just moved one.
    colour::LongColor m_sliders = colour::Black;
    int m_depthStep = 1;
    int m_namedEntry = 0;
};

} // namespace state
