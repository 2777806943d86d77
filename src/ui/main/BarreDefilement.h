#pragma once

// A scroll bar that is painted again only when it would look different.
//
// A list or a text that changes its length every few milliseconds (one row
// or one message at a time during a retrieval) moves the scroll range each
// time, often through a passing value (a text being replaced is empty for a
// moment); once the thumb has its smallest length, or when the new text is
// as long as the last one, the bar ends exactly as it was drawn, and
// painting it again only costs time. So a change of range, value or steps
// is looked at once the event loop runs again, before the window is
// painted, against what was painted last, and only what differs is painted
// again. Hovering, pressing and style or palette changes repaint it as
// usual.

#include <QImage>
#include <QRect>
#include <QScrollBar>

#include <optional>

class BarreDefilement : public QScrollBar
{
    Q_OBJECT
public:
    explicit BarreDefilement(Qt::Orientation orientation, QWidget *parent = nullptr);

    // What a painting of the bar depends on that a change of range, value or
    // steps can move: the thumb's place and the arrows' states.
    struct Aspect {
        QRect curseur;
        bool auMinimum = false;
        bool auMaximum = false;
        bool operator==(const Aspect &) const = default;
    };
    Aspect AspectActuel() const;
    // What must be painted again for the bar to go from one aspect to the
    // other.
    QRect ZoneChangee(const Aspect &avant, const Aspect &apres) const;

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void verifier();
    // Where a painting went: the window (what the screen shows), a picture
    // of the bar (grab), or not known.
    enum class Cible { Ecran, Ailleurs, Inconnue };
    Cible peindre(const QRegion &zone);

    // Rows per band of a painting, and the picture a band is drawn into
    // (see peindre).
    static constexpr int HauteurBande = 64;
    QImage m_bande;

    bool m_verifPrevue = false;
    // What the last painting of the whole bar showed; none when the last
    // painting covered only a part of it.
    std::optional<Aspect> m_peint;
};
