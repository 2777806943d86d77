#include "message/EnregHist.h"

#include "prefs/Historique.h"
#include "util/Localisation.h"

namespace {

const QString kFinLigne = QStringLiteral("\r\n");

// What a person reads in the history: every control character of the
// message (NUL included, and the C1 range some charsets leave behind) is a
// blank. A body keeps its line ends and tabs; a one-line field keeps none.
QString Lisible(const QString &texte, bool corps)
{
    QString r = texte;
    for (QChar &c : r) {
        const char16_t u = c.unicode();
        const bool controle = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        if (controle && !(corps && (u == u'\r' || u == u'\n' || u == u'\t')))
            c = QLatin1Char(' ');
    }
    return r;
}

} // namespace

QString SepHist()
{
    return QString(Prefs::LongSepHist, QLatin1Char('*'));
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
        if (Prefs::EstSepHist(ligne))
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
    r += Localisation::StText_Exped() + Lisible(de, false) + kFinLigne;
    r += Localisation::StText_Destinat() + Lisible(fiche.EmailDestA, false) + kFinLigne;
    if (!fiche.EmailDestCC.isEmpty())
        r += Localisation::StText_DestCc() + Lisible(fiche.EmailDestCC, false) + kFinLigne;
    r += Localisation::StText_Objet() + Lisible(objet, false) + kFinLigne;
    r += Localisation::Txt_Taille() + fiche.EmailTaille + Localisation::Txt_octets() + kFinLigne;
    r += Localisation::Txt_PiecesJointes()
        + (fiche.EmailPJ.isEmpty() ? Localisation::Txt_Aucune() : Lisible(fiche.EmailPJ, false)) + kFinLigne;
    r += ProtegeSepHist(Lisible(!fiche.EmailTHtml.isEmpty() ? fiche.EmailTHtml : fiche.EmailPText, true));
    r += kFinLigne + SepHist() + kFinLigne;
    return r;
}
