// The message list after the account table changed under it.
#include "classify/ListeMessages.h"

#include <algorithm>

namespace {

// The leading decimal number of a cell; -1 when it holds none.
int NombreCellule(const QString &texte)
{
    bool ok = false;
    const int n = texte.trimmed().toInt(&ok);
    return ok ? n : -1;
}

} // namespace

QList<int> ListeMessages::RenumeroterComptes(const QList<int> &ancienVersNouveau, const QStringList &noms)
{
    struct Gardee {
        int compte;  // new account index
        int ancienNo; // former list number
        LigneMess ligne;
    };
    QList<Gardee> gardees;
    gardees.reserve(m_lignes.ListCount());
    bool deplace = false;
    for (const LigneMess &l : m_lignes.Rows()) {
        const int ancien = NombreCellule(l.Cell[ColCpteIdx]);
        const int no = NombreCellule(l.Cell[ColNo]);
        const int nouveau = ancien >= 0 && ancien < ancienVersNouveau.size() ? ancienVersNouveau.at(ancien) : -1;
        if (nouveau < 0 || no < 1) {
            deplace = true;
            continue;
        }
        if (nouveau != ancien)
            deplace = true;
        gardees.append({nouveau, no, l});
    }
    // The new account order, and within an account the former numbering.
    std::stable_sort(gardees.begin(), gardees.end(), [](const Gardee &a, const Gardee &b) {
        return a.compte != b.compte ? a.compte < b.compte : a.ancienNo < b.ancienNo;
    });

    QList<int> fiches;
    fiches.reserve(gardees.size());
    QList<LigneMess> lignes;
    lignes.reserve(gardees.size());
    for (qsizetype i = 0; i < gardees.size(); ++i) {
        Gardee &g = gardees[i];
        const int no = int(i) + 1;
        if (g.ancienNo != no)
            deplace = true;
        fiches.append(g.ancienNo - 1);
        g.ligne.Cell[ColNo] = QString::number(no);
        g.ligne.Cell[ColCpteIdx] = QString::number(g.compte);
        if (g.compte < noms.size())
            g.ligne.Cell[ColCpte] = noms.at(g.compte);
        if (deplace)
            g.ligne.Selected = false;
        lignes.append(std::move(g.ligne));
    }

    const int retirees = m_lignes.ListCount() - int(lignes.size());
    m_lignes.Remplacer(lignes);
    NbTousMess = int(lignes.size());
    NbTsMessMem = std::max(0, NbTsMessMem - retirees);
    if (deplace) {
        // The records move with their rows: the long dates kept by record
        // index are made again when asked for.
        m_dates.clear();
        PtitRond = EtatInco;
        Vue().ViderTexte();
        RefreshPtitRond();
    }
    m_lignes.Sort();
    CompterMessages(true);
    return fiches;
}
