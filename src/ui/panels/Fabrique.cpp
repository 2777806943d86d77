/*
 * Builds the panels' small controls at a given text size: labels that do not wrap, read-only
 * black-on-white fields and push buttons that are not auto-default. TexteAjuste sets a label's or
 * button's text, then lowers its font one pixel at a time until text and margin fit the control's
 * current width.
 */
#include "ui/panels/Fabrique.h"

#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

namespace Panneaux {

void NoirSurBlanc(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    // When the window is inactive, a selection shows as plain black on white.
    p.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    w->setPalette(p);
}

StaticText *Libelle(const QString &texte, int taille, Qt::Alignment alignement)
{
    auto *l = new StaticText(texte);
    Fenetres::SetTextSize(l, taille);
    l->setAlignment(alignement | Qt::AlignVCenter);
    l->setWordWrap(false);
    return l;
}

TextField *ChampLecture(int taille, Qt::Alignment alignement)
{
    auto *f = new TextField;
    Fenetres::SetTextSize(f, taille);
    f->setReadOnly(true);
    f->setFrame(true);
    f->setAlignment(alignement | Qt::AlignVCenter);
    NoirSurBlanc(f);
    return f;
}

QPushButton *Bouton(const QString &caption, int taille)
{
    auto *b = new QPushButton(caption);
    Fenetres::SetTextSize(b, taille);
    // The button does not become a dialog's default when it takes focus, so Enter does not press
    // it.
    b->setAutoDefault(false);
    return b;
}

void TexteAjuste(QWidget *control, const QString &texte, int taille)
{
    auto *label = qobject_cast<QLabel *>(control);
    auto *bouton = qobject_cast<QAbstractButton *>(control);
    if (label)
        label->setText(texte);
    else if (bouton)
        bouton->setText(texte);
    // A label with margin 3 gets 2*3+2 = 8 pixels; other controls get 4, and a check box adds its
    // indicator and label spacing.
    int marge = label ? 2 * label->margin() + 2 : 4;
    if (qobject_cast<QCheckBox *>(control)) {
        const QStyle *style = control->style();
        marge += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, control)
                 + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, control);
    }
    int pixels = taille > 0 ? taille : Fenetres::TailleSysteme;
    for (;;) {
        Fenetres::SetTextSize(control, pixels);
        // Stops at the first size that fits, or at 7 even if the text still overflows.
        if (pixels <= 7 || QFontMetrics(control->font()).horizontalAdvance(texte) + marge <= control->width())
            break;
        --pixels;
    }
}

} // namespace Panneaux
