#include "update/VrfVerMaJ.h"

#include "util/Fncts.h"
#include "platform/UiServices.h"

#include <QDesktopServices>

void VueVerMaJ::OuvrirPage(const QUrl &page)
{
    QDesktopServices::openUrl(page);
}

VueVerMaJ &VueVerMaJSysteme()
{
    static VueVerMaJ vue;
    return vue;
}

namespace {

constexpr QChar CR = QChar(13);

// A line's beginning, letter case ignored.
bool commencePar(const QString &ligne, QLatin1String debut)
{
    return ligne.startsWith(debut, Qt::CaseInsensitive);
}

// The download page must be a whole https address: the dialog's button opens it.
bool adresseWeb(const QString &ligne)
{
    if (!commencePar(ligne, QLatin1String("https://")))
        return false;
    const QUrl url(ligne, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

} // namespace

QUrl LectureVerMaJ::PageTelechargement() const
{
    return QUrl(ligne2, QUrl::StrictMode);
}

QUrl LectureVerMaJ::PageHistorique() const
{
    return QUrl(adresse.left(qMax<qsizetype>(0, adresse.size() - 6)) + QStringLiteral("_AffV.html"));
}

LectureVerMaJ LireVerMaJ(const QString &reponse, const QString &version)
{
    LectureVerMaJ l;
    QString texte = reponse;
    texte.replace(QStringLiteral("\r\n"), QString(CR));
    texte.replace(QChar(10), CR);

    const qsizetype premierCR = texte.indexOf(CR);
    if (premierCR < 0) {
        l.genre = LectureVerMaJ::ErreurTransport;
        l.code = texte;
        return l;
    }
    l.adresse = texte.left(premierCR);
    QString corps = texte.mid(premierCR + 1);
    // A byte-order mark written by an editor is no part of the title.
    if (corps.startsWith(QChar(0xFEFF)))
        corps.remove(0, 1);
    const qsizetype anciennes = corps.indexOf(QLatin1String("Older versions"), 0, Qt::CaseInsensitive);
    if (anciennes >= 0)
        corps.truncate(anciennes);

    // Lines 1 to 3, then the notes: each line found from where the last ended.
    QString lignes[3];
    qsizetype debut = 0;
    bool reste = true;
    for (QString &ligne : lignes) {
        if (!reste)
            break;
        const qsizetype fin = corps.indexOf(CR, debut);
        if (fin < 0) {
            ligne = corps.mid(debut);
            reste = false;
        } else {
            ligne = corps.mid(debut, fin - debut);
            debut = fin + 1;
        }
    }
    QString notes = reste ? corps.mid(debut) : QString();
    while (notes.endsWith(CR))
        notes.chop(1);
    notes.replace(QStringLiteral(" -- "), QString(CR) + QStringLiteral("\u2022 "));
    const qsizetype premierItem = notes.indexOf(QLatin1String("-- "));
    if (premierItem >= 0)
        notes.replace(premierItem, 3, QStringLiteral("\u2022 "));

    l.ligne2 = lignes[1];
    l.ligne3 = lignes[2];
    l.notes = notes;
    if (!commencePar(lignes[0], QLatin1String("Release Notes")) || !adresseWeb(lignes[1])
        || !commencePar(lignes[2], QLatin1String("v."))) {
        l.genre = LectureVerMaJ::Illisible;
        return l;
    }
    // The whole line, letter case ignored: any difference, a lower version
    // included, is announced.
    l.genre = l.ligne3.compare(QStringLiteral("v.") + version, Qt::CaseInsensitive) == 0 ? LectureVerMaJ::AJour
                                                                                          : LectureVerMaJ::Nouvelle;
    return l;
}

namespace Fncts {

bool VrfVerMaJ(const QString &version, const QString &txtAJour, const QString &txtNouv, const QString &txtImpo,
               const QString &btnOk, const QString &btnHistoric, const QString &btnSiteWeb, const QString &btnFermer,
               VueVerMaJ &vue)
{
    if (!DrapMenu)
        return true;
    if (TexteVerMaJ.isEmpty())
        return false; // nothing waits
    DrapMenu = false;
    // Taken now: an answer that comes while the dialog shows waits for its own turn.
    const LectureVerMaJ l = LireVerMaJ(std::exchange(TexteVerMaJ, QString()), version);
    const bool signaler = AlertVerAjour;
    AlertVerAjour = true; // the quiet mode covers exactly one evaluation

    // The dialog breaks its explanation at line feeds.
    const auto lignes = [](QString texte) { return texte.replace(QChar(13), QChar(10)); };

    switch (l.genre) {
    case LectureVerMaJ::ErreurTransport:
    case LectureVerMaJ::Illisible:
        if (signaler) {
            platform::Ui().Beep();
            const QString explication =
                l.genre == LectureVerMaJ::ErreurTransport ? QStringLiteral("Server Error ") + l.code : QString();
            MyDialogBox(txtImpo, explication, btnOk, QString(), QString(), IconeAttention, nullptr, 0);
        }
        break;
    case LectureVerMaJ::AJour:
        if (signaler) {
            // Escape answers OK: only the history button opens the page.
            if (MyDialogBox(txtAJour, l.ligne3, btnOk, btnHistoric, QString(), IconeNote, nullptr, 0)
                == ReponseAnnuler)
                vue.OuvrirPage(l.PageHistorique());
        }
        break;
    case LectureVerMaJ::Nouvelle: {
        if (!signaler)
            platform::Ui().Beep();
        const qint16 r = MyDialogBox(txtNouv, l.ligne3 + QChar(10) + lignes(l.notes), btnSiteWeb, btnFermer,
                                     btnHistoric, IconeNote, nullptr, ReponseAnnuler);
        if (r == ReponseAction)
            vue.OuvrirPage(l.PageTelechargement());
        else if (r == ReponseAutre)
            vue.OuvrirPage(l.PageHistorique());
        break;
    }
    }

    DrapMenu = true;
    return false;
}

} // namespace Fncts
