#pragma once

// The evaluation of the update check's answer: reading the version file and
// telling the user the outcome through the program's message dialog.
//
// The version file, in UTF-8, with CR, LF or CR LF line ends:
//   line 1   a title beginning with "Release Notes"
//   line 2   the download page's address, beginning with "https://"
//   line 3   "v." and the newest version ("v.3.1.8")
//   line 4…  the notes of that version, items introduced by " -- " (the
//            first by "-- "), until "Older versions", where the part for
//            earlier versions begins; that part is never read.

#include <QString>
#include <QUrl>

// What the update check asks of the program around it. The program's own
// opens the pages with the system; tests give one that records them.
class VueVerMaJ
{
public:
    virtual ~VueVerMaJ() = default;
    // Opens a web page with the system: the download page or the versions'
    // history page, after the user chose it in the dialog.
    virtual void OuvrirPage(const QUrl &page);
};

// The system's: QDesktopServices.
VueVerMaJ &VueVerMaJSysteme();

// One answer, read. Reading is linear in the answer's length and never fails:
// anything that is not a version file is `Illisible`.
struct LectureVerMaJ {
    enum Genre {
        ErreurTransport, // no page: `code` holds the client's error code as text
        Illisible,       // a page that is no version file
        AJour,           // line 3 is "v." and the program's version
        Nouvelle,        // any other version, a lower one included
    };
    Genre genre = Illisible;
    QString code;
    QString adresse; // the requested address of the version file
    QString ligne2;  // the download page's address
    QString ligne3;  // "v." and the version named by the file
    QString notes;   // one item a line, each after "• ", lines separated by CR

    // The download page (line 2) and the history page beside the version
    // file ("…/Sordane_V.txt" gives "…/Sordane_AffV.html").
    QUrl PageTelechargement() const;
    QUrl PageHistorique() const;
};

// `reponse` as the update socket's events leave it in Fncts::TexteVerMaJ:
// the requested address, CR, then the page; or an error code alone.
// `version` is the program's short version ("3.1.8").
LectureVerMaJ LireVerMaJ(const QString &reponse, const QString &version);

namespace Fncts {

// Evaluates the waiting answer (Fncts::TexteVerMaJ) and shows its outcome.
// While the interface is busy (DrapMenu False) it does nothing and returns
// true: the caller tries again later. Otherwise it takes the answer, holds
// DrapMenu False while it shows at most one dialog, frees the interface and
// returns false. With AlertVerAjour False (the quiet start-up check) only a
// newer version is shown, after a beep; that evaluation sets AlertVerAjour
// True again. An answer that arrives while the dialog shows is left waiting
// for the next evaluation.
bool VrfVerMaJ(const QString &version, const QString &txtAJour, const QString &txtNouv, const QString &txtImpo,
               const QString &btnOk, const QString &btnHistoric, const QString &btnSiteWeb, const QString &btnFermer,
               VueVerMaJ &vue = VueVerMaJSysteme());

} // namespace Fncts
