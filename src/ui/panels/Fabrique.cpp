#include "ui/panels/Fabrique.h"

#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"

#include <QPalette>
#include <QPushButton>

namespace Panneaux {

void NoirSurBlanc(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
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
    b->setAutoDefault(false);
    return b;
}

} // namespace Panneaux
