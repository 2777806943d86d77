#pragma once

// Putting the accounts into the order of the reordering window's rows,
// without any widget.
//
// The rows hold the account names; an account is known by its name, letter
// case ignored. For each position i in turn, when row i does not name the
// account at i, the first later account j that it names is moved to i (the
// accounts from i to j - 1 move one place down). At most one move per
// position, none when the order is unchanged; accounts whose names are equal
// keep their relative order. Everything an account holds travels with it,
// its count of waiting messages included.

#include "core/FicheCpte.h"

#include <QList>
#include <QStringList>

namespace ReglesDialogues {

struct ResultatReord {
    // new → old: Permutation[k] is the index the account now at k had
    // before. Empty when no account moved.
    QList<int> Permutation;
    // The internal error texts met on the way (rows that do not match the
    // accounts); each is reported and the order is applied as far as it can
    // be, every account kept once.
    QStringList Erreurs;
};

ResultatReord ReordonnerComptes(const QStringList &lignes, QList<FicheCpte> &comptes);

// Puts a list kept in step with the accounts (one entry per account, in the
// accounts' former order) into their new order, given the permutation
// new → old of ReordonnerComptes. An empty permutation leaves it alone; a
// list of another length than the permutation is left alone too.
template <class T>
void SuivreOrdre(QList<T> &liste, const QList<int> &permutation)
{
    if (permutation.isEmpty() || permutation.size() != liste.size())
        return;
    QList<T> r;
    r.reserve(liste.size());
    for (int ancien : permutation)
        r.append(liste.at(ancien));
    liste = std::move(r);
}

// Where each former index went: the inverse of the permutation (old → new).
QList<int> AnciensVersNouveaux(const QList<int> &permutation);

} // namespace ReglesDialogues
