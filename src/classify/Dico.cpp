/*
 * Holds the entries and a parallel list of selection flags, which every operation keeps at the
 * same length. Changes to the entries bump the version through Modifie() and are bracketed by
 * AboutToReset/Reset, or by AboutToAppend/Appended for the single append in Ajouter.
 * Selection-only changes emit SelectionChanged. The editing operations return a Resultat for the
 * window to act on.
 */
#include "classify/Dico.h"

#include "classify/RechercheMots.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {

bool Contient(const QString &grand, const QString &petit)
{
    // The empty text is held by no text: an empty entry must neither make a
    // word "similar" nor let pruning remove the other entries.
    return !classif::EntreeVide(petit) && grand.contains(petit, Qt::CaseInsensitive);
}

} // namespace

Dico::Dico(QObject *parent) : QObject(parent) {}

QString Dico::Normaliser(const QString &mot)
{
    QString r = mot.toLower();
    // CR LF is replaced before lone CR and LF so that it becomes one blank, not two.
    r.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    r.replace(u'\r', u' ');
    r.replace(u'\n', u' ');
    return classif::EntreeVide(r) ? QString() : r;
}

void Dico::Remplacer(const QStringList &entrees)
{
    emit AboutToReset();
    m_entrees.clear();
    // Raw bytes from an earlier load are dropped here, so SetOctetsLus must be called afterwards.
    m_octetsLus.clear();
    for (const QString &e : entrees) {
        const QString n = Normaliser(e);
        if (!n.isEmpty())
            m_entrees.append(n);
    }
    m_sel = QList<bool>(m_entrees.size(), false);
    Modifie();
    emit Reset();
}

bool Dico::Selected(int row) const
{
    return row >= 0 && row < Count() && m_sel.at(row);
}

void Dico::SetSelected(int row, bool selected)
{
    if (row < 0 || row >= Count() || m_sel.at(row) == selected)
        return;
    m_sel[row] = selected;
    emit SelectionChanged();
}

void Dico::DeselectAll()
{
    if (!m_sel.contains(true))
        return;
    m_sel.fill(false);
    emit SelectionChanged();
}

QList<int> Dico::SelectedRows() const
{
    QList<int> r;
    for (int i = 0; i < Count(); ++i)
        if (m_sel.at(i))
            r.append(i);
    return r;
}

Dico::Resultat Dico::Ajouter(const QString &champ, const QString &selectionTexte)
{
    Resultat res;
    const QString mot = Normaliser(champ.isEmpty() ? selectionTexte : champ);
    if (mot.isEmpty()) {
        // Nothing to add, or a word that would match every message.
        res.beep = true;
        return res;
    }

    // Each entry that is equal to the word (case ignored), or that holds it or is held by it, is
    // selected; every other entry is deselected, and dernier keeps the last matching row. With
    // "sex" and "viagra", adding "Sexy" gives "sexy", which holds "sex": "sexy" is appended,
    // TuutTuut plays and the list scrolls to row 0. Adding "drug" matches nothing: Bop plays and
    // the list scrolls to Count(), past the end.
    const int n = Count();
    int dernier = -1;
    bool egal = false;
    for (int r = 0; r < n; ++r) {
        const QString &e = m_entrees.at(r);
        if (e.compare(mot, Qt::CaseInsensitive) == 0) {
            m_sel[r] = true;
            egal = true;
            dernier = r;
        } else if (Contient(mot, e) || Contient(e, mot)) {
            m_sel[r] = true;
            dernier = r;
        } else {
            m_sel[r] = false;
        }
    }
    // An equal entry means nothing is appended; the similar rows stay selected beside it.
    if (egal) {
        emit SelectionChanged();
        res.beep = true;
        res.defiler = dernier;
        return res;
    }

    emit AboutToAppend(n, n);
    m_entrees.append(mot);
    m_sel.append(true);
    Modifie();
    emit Appended(n, n);
    emit SelectionChanged();

    if (dernier < 0) {
        res.son = QStringLiteral("Bop");
        res.defiler = Count();
    } else {
        res.son = QStringLiteral("TuutTuut");
        res.defiler = dernier;
    }
    res.viderChamp = true;
    res.reclasser = true;
    return res;
}

Dico::Resultat Dico::Supprimer()
{
    Resultat res;
    if (!m_sel.contains(true)) {
        res.beep = true;
        return res;
    }
    emit AboutToReset();
    int suivant = -1;
    // Removes from the last row down so earlier indices stay valid; suivant ends as the new index
    // of the row after the last one removed. With A B C D E and B, D selected, D goes (suivant 3),
    // then B goes (suivant 2), which leaves A C E with E selected. When the last row was removed,
    // the min picks the new last row; an emptied list selects nothing.
    for (int r = Count() - 1; r >= 0; --r) {
        if (!m_sel.at(r))
            continue;
        m_entrees.removeAt(r);
        m_sel.removeAt(r);
        suivant = suivant < 0 ? r : suivant - 1;
    }
    Modifie();
    const int cible = std::min(suivant, Count() - 1);
    if (cible >= 0)
        m_sel[cible] = true;
    emit Reset();
    emit SelectionChanged();
    res.son = QStringLiteral("Whit");
    res.reclasser = true;
    return res;
}

void Dico::Trier()
{
    QCollator coll{QLocale()};
    QList<int> ordre(Count());
    // Indices are sorted rather than the entries, so each selection flag moves with its entry;
    // stable_sort keeps entries that collate equal in their old order.
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](int a, int b) { return coll.compare(m_entrees.at(a), m_entrees.at(b)) < 0; });
    emit AboutToReset();
    QStringList e;
    QList<bool> s;
    for (int i : ordre) {
        e.append(m_entrees.at(i));
        s.append(m_sel.at(i));
    }
    m_entrees = e;
    m_sel = s;
    // The order matters only to the colours of a shown message; the verdict
    // does not depend on it, but the search is rebuilt all the same.
    Modifie();
    emit Reset();
}

Dico::Resultat Dico::Elaguer()
{
    emit AboutToReset();
    int i = 0;
    // For each row i, any later row that holds it is removed. If row i holds a later row, row i
    // itself goes and the new row i is examined afresh. With "money", "make money" and "mon",
    // "make money" goes, then "money" gives way to "mon". Every surviving row ends deselected.
    while (i < Count()) {
        m_sel[i] = false;
        int j = i + 1;
        bool recommencer = false;
        while (j < Count()) {
            if (Contient(m_entrees.at(j), m_entrees.at(i))) {
                m_entrees.removeAt(j);
                m_sel.removeAt(j);
            } else if (Contient(m_entrees.at(i), m_entrees.at(j))) {
                m_entrees.removeAt(i);
                m_sel.removeAt(i);
                recommencer = true;
                break;
            } else {
                ++j;
            }
        }
        if (!recommencer)
            ++i;
    }
    Modifie();
    emit Reset();
    emit SelectionChanged();
    Resultat res;
    res.defiler = Count();
    res.reclasser = true;
    return res;
}

int Dico::LigneFleche(int step) const
{
    const int dernier = Count() - 1;
    int premier = -1, der = -1, nb = 0;
    for (int r = 0; r <= dernier; ++r) {
        if (!m_sel.at(r))
            continue;
        if (premier < 0)
            premier = r;
        der = r;
        ++nb;
    }
    int r = 0;
    // With a single selection, the move is clamped to the list, so row 0 with step -1 stays 0. An
    // empty list gives dernier -1, and the final check returns 0.
    if (nb == 1)
        r = std::clamp(premier + step, 0, std::max(dernier, 0));
    else if (nb > 1)
        r = step < 0 ? premier : der;
    return (r < 0 || r > dernier) ? 0 : r;
}

QString Dico::ToucheFleche(int step, bool raccourci, bool libre, bool *beep) const
{
    // The beep flag depends only on libre, even when the text is null for another reason.
    if (beep)
        *beep = !libre;
    if (!libre || raccourci || Count() == 0 || (step != -1 && step != 1))
        return QString();
    return m_entrees.at(LigneFleche(step));
}
