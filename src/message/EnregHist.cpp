#include "message/EnregHist.h"

#include "util/Localisation.h"

namespace {

const QString kFinLigne = QStringLiteral("\r\n");
constexpr int kLongSep = 89;

bool EstSep(QStringView ligne)
{
    if (ligne.size() != kLongSep)
        return false;
    for (QChar c : ligne) {
        if (c != u'*')
            return false;
    }
    return true;
}

} // namespace

QString SepHist()
{
    return QString(kLongSep, QLatin1Char('*'));
}

QString ProtegeSepHist(const QString &corps)
{
    if (!corps.contains(SepHist()))
        return corps;
    QString r;
    r.reserve(corps.size() + 8);
    qsizetype debut = 0;
    while (debut <= corps.size()) {
        qsizetype fin = debut;
        while (fin < corps.size() && corps.at(fin) != u'\r' && corps.at(fin) != u'\n')
            ++fin;
        const QStringView ligne = QStringView(corps).sliced(debut, fin - debut);
        r += ligne;
        if (EstSep(ligne))
            r += QLatin1Char(' ');
        if (fin >= corps.size())
            break;
        // The line end as it stands (CR LF, CR or LF).
        qsizetype apres = fin + 1;
        if (corps.at(fin) == u'\r' && apres < corps.size() && corps.at(apres) == u'\n')
            ++apres;
        r += QStringView(corps).sliced(fin, apres - fin);
        debut = apres;
    }
    return r;
}

QString ConstruireEnregHist(const FicheMess &fiche, const QString &de, const QString &objet,
                            const QString &dateLongue)
{
    QString r;
    r += Localisation::Txt_Date() + dateLongue + kFinLigne;
    r += Localisation::StText_Exped() + de + kFinLigne;
    r += Localisation::StText_Destinat() + fiche.EmailDestA + kFinLigne;
    if (!fiche.EmailDestCC.isEmpty())
        r += Localisation::StText_DestCc() + fiche.EmailDestCC + kFinLigne;
    r += Localisation::StText_Objet() + objet + kFinLigne;
    r += Localisation::Txt_Taille() + fiche.EmailTaille + Localisation::Txt_octets() + kFinLigne;
    r += Localisation::Txt_PiecesJointes() + (fiche.EmailPJ.isEmpty() ? Localisation::Txt_Aucune() : fiche.EmailPJ)
        + kFinLigne;
    r += ProtegeSepHist(!fiche.EmailTHtml.isEmpty() ? fiche.EmailTHtml : fiche.EmailPText);
    r += kFinLigne + SepHist() + kFinLigne;
    return r;
}
