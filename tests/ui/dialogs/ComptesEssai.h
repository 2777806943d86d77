#pragma once

// Accounts for the dialogs' tests: one per name, each with its own passwords
// and its index as its count of waiting messages, so that a moved or erased
// value shows which account it belonged to.

#include "core/FicheCpte.h"

#include <QStringList>

inline QList<FicheCpte> ComptesNommes(const QStringList &noms)
{
    QList<FicheCpte> l;
    for (int i = 0; i < noms.size(); ++i) {
        FicheCpte c;
        c.UserCpte = noms.at(i);
        c.UserPassIn = noms.at(i) + QStringLiteral("-in");
        c.UserPassOut = noms.at(i) + QStringLiteral("-out");
        c.NbMessage = i;
        l << c;
    }
    return l;
}

inline QStringList NomsComptes(const QList<FicheCpte> &comptes)
{
    QStringList r;
    for (const FicheCpte &c : comptes)
        r << c.UserCpte;
    return r;
}
