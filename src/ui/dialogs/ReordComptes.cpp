#include "ui/dialogs/ReordComptes.h"

#include <numeric>

namespace ReglesDialogues {

namespace {
const QString ErreurNombre = QStringLiteral("Error ! Please contact the authors.\nReorderCpte Pas bon nb de Cpte dans liste.");
const QString ErreurIntrouvable = QStringLiteral("Error ! Please contact the authors.\nReorderCpte jNbre > Nbre de Cpte.");

bool memeNom(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

ResultatReord ReordonnerComptes(const QStringList &lignes, QList<FicheCpte> &comptes)
{
    ResultatReord r;
    if (lignes.size() != comptes.size())
        r.Erreurs << ErreurNombre;

    // Where each account came from, moved alongside the accounts.
    QList<int> origine(comptes.size());
    std::iota(origine.begin(), origine.end(), 0);
    bool change = false;

    // Only the positions both lists have: a row beyond the accounts names
    // nothing that could be moved.
    const qsizetype n = std::min(lignes.size(), comptes.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString &nom = lignes.at(i);
        if (memeNom(nom, comptes.at(i).UserCpte))
            continue;
        qsizetype j = i + 1;
        while (j < comptes.size() && !memeNom(nom, comptes.at(j).UserCpte))
            ++j;
        if (j >= comptes.size()) {
            // No later account bears that name: the position is passed over.
            r.Erreurs << ErreurIntrouvable;
            continue;
        }
        comptes.move(j, i);
        origine.move(j, i);
        change = true;
    }
    if (change)
        r.Permutation = origine;
    return r;
}

QList<int> AnciensVersNouveaux(const QList<int> &permutation)
{
    QList<int> inverse(permutation.size(), -1);
    for (int k = 0; k < permutation.size(); ++k) {
        const int ancien = permutation.at(k);
        if (ancien >= 0 && ancien < inverse.size())
            inverse[ancien] = k;
    }
    return inverse;
}

} // namespace ReglesDialogues
