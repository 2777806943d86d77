/*
 * Stores the FicheMess records and serves them to the classification. Fiche copies the fields that
 * classification needs, and SourceMess gives the message text. An index outside the table yields
 * false or an empty array.
 */
#include "runs/TableMess.h"

bool TableMess::Fiche(qsizetype index, FicheClassif &fiche) const
{
    if (!Existe(index))
        return false;
    const FicheMess &f = m_fiches.at(index);
    fiche.EmailTHtml = f.EmailTHtml;
    fiche.EmailPText = f.EmailPText;
    fiche.EmailDestA = f.EmailDestA;
    fiche.EmailDestCC = f.EmailDestCC;
    fiche.EmailTaille = f.EmailTaille;
    fiche.EmailPJ = f.EmailPJ;
    fiche.EmailDate = f.EmailDate;
    return true;
}

QByteArray TableMess::SourceMess(qsizetype index, bool brute) const
{
    if (!Existe(index))
        return QByteArray();
    const platform::MimeMessage &m = m_fiches.at(index).EmailNo;
    // `brute` chooses between rawSource and source.
    return brute ? m.rawSource() : m.source();
}

void TableMess::Garder(const QList<int> &anciens)
{
    QList<FicheMess> gardees;
    gardees.reserve(anciens.size());
    for (const int i : anciens)
        gardees.append(Existe(i) ? std::move(m_fiches[i]) : FicheMess{});
    m_fiches = std::move(gardees);
}
