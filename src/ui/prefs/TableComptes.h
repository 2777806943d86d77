#pragma once

// The account table as the preferences window edits it, without any widget:
// the main window's accounts, edited in place, and the window's two change
// flags per account (UserPassInChgt, UserPassOutChgt), kept in step with the
// accounts by every operation that adds, removes or moves one.
//
// The message list's rows name their account by index: after a removal, a
// reset or a reorder (and a rename, for the name they show) the hook
// ComptesChanges tells what became of each former index, so that the rows
// follow their accounts (WinMain::ComptesRenumerotes).

#include "core/FicheCpte.h"

#include <QList>
#include <QString>

#include <functional>

class TableComptes
{
public:
    // At most this many accounts.
    static constexpr int MaxComptes = 1000;

    explicit TableComptes(QList<FicheCpte> &comptes);

    int Nombre() const { return int(m_comptes.size()); }
    const FicheCpte &Compte(int i) const { return m_comptes.at(i); }
    const QList<FicheCpte> &Comptes() const { return m_comptes; }
    bool Valide(int i) const { return i >= 0 && i < m_comptes.size(); }

    // One false change flag per account, whatever they held (the opening).
    void InitFlags();

    // Writes account i (a commit: the name and the message count are the
    // caller's to keep).
    void Ecrire(int i, const FicheCpte &c);
    // Appends an account with false change flags; false (nothing added) at
    // the limit.
    bool Ajouter(const FicheCpte &c);
    // Removes account k with its flags.
    void Supprimer(int k);
    // Puts `c` in place of account k, flags false: another account, whose
    // messages are none of the listed ones.
    void Reinitialiser(int k, const FicheCpte &c);
    // The accounts in a new order: entry p of `ordre` is the former index of
    // the account now at p. False (nothing moved) when `ordre` is not a
    // permutation of the indices.
    bool Permuter(const QList<int> &ordre);
    // Gives account k its name.
    void Renommer(int k, const QString &nom);

    // The change flags, one per account.
    QList<bool> UserPassInChgt;
    QList<bool> UserPassOutChgt;

    // After a removal, reset, reorder or rename: entry a is the new index of
    // the account that had index a, -1 for one whose messages belong to none.
    std::function<void(const QList<int> &ancienVersNouveau)> ComptesChanges;

    // Whether `ordre` is a permutation of 0 .. n - 1.
    static bool EstPermutation(const QList<int> &ordre, int n);

private:
    void signaler(const QList<int> &ancienVersNouveau);
    QList<int> identite() const;

    QList<FicheCpte> &m_comptes;
};
