/*
 * Wraps the account list with two per-account change flags and keeps all three the same length and
 * order through add, delete, reset and reorder. Delete, reset, reorder and rename report an
 * old-to-new index map through ComptesChanges, where -1 marks an account gone or replaced. Ecrire
 * and Ajouter report nothing.
 */
#include "ui/prefs/TableComptes.h"

#include "ui/dialogs/ReordComptes.h"

TableComptes::TableComptes(QList<FicheCpte> &comptes) : m_comptes(comptes)
{
    InitFlags();
}

void TableComptes::InitFlags()
{
    UserPassInChgt = QList<bool>(m_comptes.size(), false);
    UserPassOutChgt = QList<bool>(m_comptes.size(), false);
}

QList<int> TableComptes::identite() const
{
    QList<int> l(m_comptes.size());
    for (int i = 0; i < l.size(); ++i)
        l[i] = i;
    return l;
}

void TableComptes::signaler(const QList<int> &ancienVersNouveau)
{
    if (ComptesChanges)
        ComptesChanges(ancienVersNouveau);
}

void TableComptes::Ecrire(int i, const FicheCpte &c)
{
    m_comptes[i] = c;
}

bool TableComptes::Ajouter(const FicheCpte &c)
{
    // At MaxComptes nothing is appended and false is returned, leaving the caller to refuse.
    if (m_comptes.size() >= MaxComptes)
        return false;
    m_comptes.append(c);
    UserPassInChgt.append(false);
    UserPassOutChgt.append(false);
    return true;
}

void TableComptes::Supprimer(int k)
{
    QList<int> carte = identite();
    // Example: deleting index 1 of four accounts reports [0, -1, 1, 2].
    carte[k] = -1;
    for (int a = k + 1; a < carte.size(); ++a)
        carte[a] = a - 1;
    m_comptes.removeAt(k);
    UserPassInChgt.removeAt(k);
    UserPassOutChgt.removeAt(k);
    signaler(carte);
}

void TableComptes::Reinitialiser(int k, const FicheCpte &c)
{
    QList<int> carte = identite();
    // The account stays at k, but -1 tells listeners that its former content is gone.
    carte[k] = -1;
    m_comptes[k] = c;
    UserPassInChgt[k] = false;
    UserPassOutChgt[k] = false;
    signaler(carte);
}

bool TableComptes::EstPermutation(const QList<int> &ordre, int n)
{
    if (ordre.size() != n)
        return false;
    QList<bool> vu(n, false);
    for (const int a : ordre) {
        if (a < 0 || a >= n || vu.at(a))
            return false;
        vu[a] = true;
    }
    return true;
}

bool TableComptes::Permuter(const QList<int> &ordre)
{
    const int n = Nombre();
    if (!EstPermutation(ordre, n))
        return false;
    QList<FicheCpte> comptes;
    QList<bool> in, out;
    comptes.reserve(n);
    for (const int a : ordre) {
        // Each source index is read exactly once, because ordre was checked to be a permutation.
        // Moving out of m_comptes therefore loses nothing before it is replaced.
        comptes.append(std::move(m_comptes[a]));
        in.append(UserPassInChgt.at(a));
        out.append(UserPassOutChgt.at(a));
    }
    m_comptes = std::move(comptes);
    UserPassInChgt = std::move(in);
    UserPassOutChgt = std::move(out);
    signaler(ReglesDialogues::AnciensVersNouveaux(ordre));
    return true;
}

void TableComptes::Renommer(int k, const QString &nom)
{
    m_comptes[k].UserCpte = nom;
    // A rename keeps every index, so the identity map is sent only so that listeners refresh the
    // names.
    signaler(identite());
}
