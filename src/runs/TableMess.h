#pragma once

// The table of the message records of the current retrieval. Entry i belongs
// to the list row whose "No" cell holds i + 1.

#include "classify/ListeMessages.h"
#include "message/FicheMess.h"

#include <QList>

// The records of the current retrieval. The classification reads them as
// its message source.
class TableMess : public SourceMessages
{
public:
    // Emptied when a retrieval starts, before its first account.
    void Vider() { m_fiches.clear(); }
    void Ajouter(FicheMess fiche) { m_fiches.append(std::move(fiche)); }
    // Keeps the records `anciens` names (former indices), in that order, and
    // drops the others: the list's rows were numbered again after the account
    // table changed (ListeMessages::RenumeroterComptes). An index that names
    // no record keeps an empty one in its place, so numbers stay in step.
    void Garder(const QList<int> &anciens);
    int Count() const { return int(m_fiches.size()); }
    bool Existe(qsizetype index) const { return index >= 0 && index < m_fiches.size(); }
    const FicheMess &At(qsizetype index) const { return m_fiches.at(index); }

    // SourceMessages
    bool Fiche(qsizetype index, FicheClassif &fiche) const override;
    QByteArray SourceMess(qsizetype index, bool brute) const override;

private:
    QList<FicheMess> m_fiches;
};
