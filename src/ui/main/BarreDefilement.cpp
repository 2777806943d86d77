#include "ui/main/BarreDefilement.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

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
    const Aspect a = AspectActuel();
    const QRect doit = m_peint ? ZoneChangee(*m_peint, a) : rect();
    switch (peindre(e->region())) {
    case Cible::Ecran:
        // The bar now shows what it is when the painting covered all that
        // differed from what it showed before.
        if (QRegion(doit).subtracted(e->region()).isEmpty())
            m_peint = a;
        else
            m_peint.reset();
        break;
    case Cible::Ailleurs:
        break; // a picture of the bar (grab): the window shows what it showed
    case Cible::Inconnue:
        m_peint.reset();
        break;
    }
}

BarreDefilement::Cible BarreDefilement::peindre(const QRegion &zone)
{
    // While the mouse neither hovers nor presses it, the bar is drawn from
    // its values alone. It is drawn a band of a few rows at a time into a
    // picture of the band, then put in place: it looks the same, and no fill
    // is tall enough for the raster engine to hand it to its thread pool,
    // whose wake-ups cost more than a scroll bar's fills. (Drawing each band
    // straight on the bar would not do: the style sets its own clips and
    // would draw its translucent lines once per band.)
    const bool auRepos = !underMouse() && !isSliderDown() && repeatAction() == SliderNoAction;
    if (orientation() != Qt::Vertical || !auRepos) {
        QPaintEvent e(zone);
        QScrollBar::paintEvent(&e);
        return Cible::Inconnue;
    }
    QPainter p(this);
    QBackingStore *fenetre = backingStore();
    const bool ecran = p.paintEngine() && fenetre && p.paintEngine()->paintDevice() == fenetre->paintDevice();
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_All;
    opt.activeSubControls = QStyle::SC_None;

    const qreal dpr = devicePixelRatioF();
    const QSize taille = QSize(width(), HauteurBande) * dpr;
    if (m_bande.size() != taille || !qFuzzyCompare(m_bande.devicePixelRatio(), dpr)) {
        m_bande = QImage(taille, QImage::Format_ARGB32_Premultiplied);
        m_bande.setDevicePixelRatio(dpr);
    }
    const QRect r = zone.boundingRect();
    for (int y = r.top() - r.top() % HauteurBande; y <= r.bottom(); y += HauteurBande) {
        const QRect bande(0, y, width(), std::min(HauteurBande, height() - y));
        if (!zone.intersects(bande))
            continue;
        m_bande.fill(Qt::transparent);
        {
            QPainter b(&m_bande);
            b.translate(0, -y);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &b, this);
        }
        p.drawImage(bande, m_bande, QRectF(QPointF(0, 0), QSizeF(bande.size()) * dpr));
    }
    return ecran ? Cible::Ecran : Cible::Ailleurs;
}
