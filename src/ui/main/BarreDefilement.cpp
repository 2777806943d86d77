#include "ui/main/BarreDefilement.h"

#include <QPaintEvent>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionSlider>

BarreDefilement::BarreDefilement(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
}

BarreDefilement::Aspect BarreDefilement::AspectActuel() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    Aspect a;
    a.curseur = style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
    a.auMinimum = opt.sliderValue == opt.minimum;
    a.auMaximum = opt.sliderValue == opt.maximum;
    return a;
}

void BarreDefilement::sliderChange(SliderChange change)
{
    if (change == SliderOrientationChange) {
        QScrollBar::sliderChange(change);
        return;
    }
    // A queued call runs before the window's painting, which is posted at a
    // lower priority: a needed repaint joins the same painting.
    if (!m_verifPrevue) {
        m_verifPrevue = true;
        QMetaObject::invokeMethod(this, &BarreDefilement::verifier, Qt::QueuedConnection);
    }
}

QRect BarreDefilement::ZoneChangee(const Aspect &avant, const Aspect &apres) const
{
    // The groove under the thumb is the same wherever the thumb is: only the
    // thumb's old and new places change (with a margin for a style that
    // draws the thumb's edge just outside it), unless an arrow changes.
    if (avant.auMinimum != apres.auMinimum || avant.auMaximum != apres.auMaximum || avant.curseur.isEmpty()
        || apres.curseur.isEmpty())
        return rect();
    return (avant.curseur | apres.curseur).adjusted(-2, -2, 2, 2) & rect();
}

void BarreDefilement::verifier()
{
    m_verifPrevue = false;
    const Aspect a = AspectActuel();
    if (!m_peint)
        update();
    else if (*m_peint != a)
        update(ZoneChangee(*m_peint, a));
}

void BarreDefilement::paintEvent(QPaintEvent *e)
{
    QScrollBar::paintEvent(e);
    // The bar now shows what it is when the painting covered all that
    // differed from what it showed before.
    const Aspect a = AspectActuel();
    const QRect doit = m_peint ? ZoneChangee(*m_peint, a) : rect();
    if (QRegion(doit).subtracted(e->region()).isEmpty())
        m_peint = a;
    else
        m_peint.reset();
}
