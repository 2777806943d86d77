/*
 * Keeps account setting codes and ports within their accepted values, reads numbers out of field
 * text, and converts the mail program's path between its full path text and its stored
 * ":"-relative form. It also finds the system's default "mailto" handler by reading the desktop's
 * association files, picks the row an arrow key leads to in a list, and checks how many windows
 * are open at start-up. Every function works only on its arguments, except the system variants:
 * those look up the folders, standard locations and windows anew on each call and then pass them
 * to the testable overloads.
 */
#include "core/Validateurs.h"

#include "platform/UiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

namespace ReglesApp {

namespace {

// Joins the names of a path text, in place of "/".
const QChar Sep = QLatin1Char('\\');

// The path text of a folder of the "/" volume, ending in a backslash; empty
// when the folder is not there.
QString texteDossier(const QString &dossier)
{
    if (!QFileInfo(dossier).isDir())
        return QString();
    // Splitting on "/" and skipping empty parts drops the leading root, e.g. "/usr/bin" gives
    // "usr\bin\".
    return dossier.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(Sep) + Sep;
}

bool estEntreeBureau(const QString &texte)
{
    return texte.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

// Returns a reference into `d`, so the result is valid only while that structure lives.
const QString &dossierDe(const QString &texte, const DossiersApplis &d)
{
    return estEntreeBureau(texte) ? d.Bureau : d.Executables;
}

// Where the digits of a field's number begin: after blanks and an optional
// sign (`negatif` tells which).
qsizetype debutChiffres(const QString &texte, bool *negatif)
{
    // Only spaces and tabs are skipped; a "+" sign leaves `negatif` false, e.g. " -12" returns 2
    // with `negatif` true.
    qsizetype i = 0;
    const qsizetype n = texte.size();
    while (i < n && (texte.at(i) == QLatin1Char(' ') || texte.at(i) == QLatin1Char('\t')))
        ++i;
    *negatif = false;
    if (i < n && (texte.at(i) == QLatin1Char('-') || texte.at(i) == QLatin1Char('+'))) {
        *negatif = texte.at(i) == QLatin1Char('-');
        ++i;
    }
    return i;
}

// A code as a field holds it: the number's integer part narrowed to signed
// 16 bits by keeping its low 16 bits (a typed 65539 is 3, 40000 is -25536),
// however long the number.
qint16 codeChamp(const QString &texte)
{
    const qsizetype n = texte.size();
    bool negatif = false;
    qsizetype i = debutChiffres(texte, &negatif);
    quint16 v = 0;
    for (; i < n; ++i) {
        const QChar c = texte.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Wraps modulo 65536 at each digit, so any length is fine: "65539" runs 6, 65, 655, 6553,
        // then 65539 wraps to 3.
        v = quint16(v * 10u + quint16(c.unicode() - '0'));
    }
    // Negation in unsigned arithmetic, then the cast: "-3" gives 65533, read back as -3, and
    // "40000" reads back as -25536.
    return qint16(negatif ? quint16(0u - v) : v);
}

} // namespace

qint16 VrifSSLtype(qint16 type)
{
    // Any other code, such as 2 or 0, falls back to 1.
    return (type == 1 || type == 3 || type == 4 || type == 5) ? type : qint16(1);
}

qint16 VrifSMTPmode(qint16 mode)
{
    return (mode == 0 || mode == 1) ? mode : qint16(1);
}

quint16 VrifPort(qint64 port, quint16 defaultPort)
{
    return (port >= 0 && port <= 65535) ? quint16(port) : defaultPort;
}

qint64 NombreChamp(const QString &texte)
{
    const qsizetype n = texte.size();
    bool negatif = false;
    qsizetype i = debutChiffres(texte, &negatif);
    // Far beyond every accepted value, far from overflowing.
    constexpr qint64 Plafond = qint64(1) << 40;
    qint64 v = 0;
    for (; i < n; ++i) {
        const QChar c = texte.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // "99999999999999" stops growing at 1099511627776, which VrifPort then turns into the
        // default port.
        v = std::min(Plafond, v * 10 + (c.unicode() - '0'));
    }
    return negatif ? -v : v;
}

QString VrifPortTexte(const QString &texte, quint16 defaultPort)
{
    // Text with no digits reads as 0 and comes back as "0"; "70000" comes back as the default
    // port.
    return QString::number(VrifPort(NombreChamp(texte), defaultPort));
}

QString VrifSSLtypeTexte(const QString &texte)
{
    return QString::number(VrifSSLtype(codeChamp(texte)));
}

QString VrifSMTPmodeTexte(const QString &texte)
{
    return QString::number(VrifSMTPmode(codeChamp(texte)));
}

DossiersApplis DossiersApplisSysteme()
{
    return DossiersApplis{texteDossier(QStringLiteral("/usr/share/applications")),
                          texteDossier(QStringLiteral("/usr/bin"))};
}

QString FaireMailAppPath(const QString &path, const QString &mailAppPath, const DossiersApplis &dossiers)
{
    if (!path.isEmpty()) {
        const QString &a = dossierDe(path, dossiers);
        // A folder that is not there is empty and never matches, so the path is kept whole; e.g.
        // "usr\bin\x" with "usr\bin\" gives ":x".
        if (!a.isEmpty() && path.startsWith(a, Qt::CaseInsensitive))
            return QLatin1Char(':') + path.mid(a.size());
        return path;
    }
    if (mailAppPath.startsWith(QLatin1Char(':'))) {
        const QString reste = mailAppPath.mid(1);
        // The name after ":" picks the folder, e.g. ":x.desktop" gives
        // "usr\share\applications\x.desktop"; with that folder empty, just "x.desktop".
        return dossierDe(reste, dossiers) + reste;
    }
    return mailAppPath;
}

QString FaireMailAppPath(const QString &path, const QString &mailAppPath)
{
    return FaireMailAppPath(path, mailAppPath, DossiersApplisSysteme());
}

namespace {

// The desktop entries named by `cle` in the `[groupe]` of an ini-like file
// ("a.desktop;b.desktop;"), in their order.
QStringList EntreesDe(const QString &fichier, QStringView groupe, QStringView cle)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList entrees;
    bool dansGroupe = false;
    while (!f.atEnd()) {
        // Trimmed, so indented headers and keys still match.
        const QString ligne = QString::fromUtf8(f.readLine(64 * 1024)).trimmed();
        if (ligne.startsWith(QLatin1Char('['))) {
            // A group is entered only by an exact "[name]" header; any other header line leaves
            // it.
            dansGroupe = ligne.size() == groupe.size() + 2 && ligne.endsWith(QLatin1Char(']'))
                && QStringView(ligne).sliced(1, groupe.size()) == groupe;
            continue;
        }
        const qsizetype egal = ligne.indexOf(QLatin1Char('='));
        // Lines before the first header, lines without "=", and other keys are passed over.
        if (!dansGroupe || egal < 0 || QStringView(ligne).first(egal).trimmed() != cle)
            continue;
        for (const QString &e : ligne.mid(egal + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            entrees << e.trimmed();
    }
    return entrees;
}

} // namespace

QString MailAppParDefaut(const QStringList &config, const QStringList &applications, const DossiersApplis &dossiers)
{
    const QString mailto = QStringLiteral("x-scheme-handler/mailto");
    // Where an entry's file is: the first folder of desktop entries that has it.
    const auto fichierDe = [&applications](const QString &entree) -> QString {
        // Only a bare ".desktop" name is looked up; a name with a folder in it is refused.
        if (entree.contains(QLatin1Char('/')) || !estEntreeBureau(entree))
            return QString();
        for (const QString &d : applications) {
            const QString f = QDir(d).filePath(entree);
            if (QFileInfo(f).isFile())
                return f;
        }
        return QString();
    };
    // Candidates in precedence order: the user's and the system's mimeapps.list, then
    // defaults.list, then mimeinfo.cache; the first one whose file exists wins.
    QStringList candidats;
    for (const QString &d : config)
        candidats << EntreesDe(QDir(d).filePath(QStringLiteral("mimeapps.list")), u"Default Applications", mailto);
    for (const QString &d : applications)
        candidats << EntreesDe(QDir(d).filePath(QStringLiteral("mimeapps.list")), u"Default Applications", mailto);
    for (const QString &d : applications)
        candidats << EntreesDe(QDir(d).filePath(QStringLiteral("defaults.list")), u"Default Applications", mailto);
    for (const QString &d : applications)
        candidats << EntreesDe(QDir(d).filePath(QStringLiteral("mimeinfo.cache")), u"MIME Cache", mailto);
    for (const QString &entree : std::as_const(candidats)) {
        const QString f = fichierDe(entree);
        if (!f.isEmpty())
            return FaireMailAppPath(QFileInfo(f).absoluteFilePath().split(QLatin1Char('/'), Qt::SkipEmptyParts).join(Sep),
                                    QString(), dossiers);
    }
    return QString();
}

QString MailAppParDefaut()
{
    QStringList applications;
    // Each data folder's "applications" subfolder, in the platform's precedence order.
    for (const QString &d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        applications << QDir(d).filePath(QStringLiteral("applications"));
    return MailAppParDefaut(QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation), applications,
                            DossiersApplisSysteme());
}

qint16 SelLignListe(const QList<int> &lignesSel, qint16 nNbre, qint16 lastRow)
{
    // `bas` starts past the last row and `haut` before the first, so they can be equal only when
    // exactly one distinct valid row is selected.
    int bas = int(lastRow) + 1;
    int haut = -1;
    for (int r : lignesSel) {
        if (r < 0 || r > lastRow)
            continue;
        bas = std::min(bas, r);
        haut = std::max(haut, r);
    }
    if (bas == haut)
        return qint16(std::clamp(bas + int(nNbre), 0, std::max(0, int(lastRow))));

    int pris;
    if (nNbre == -1) {
        pris = bas;
    } else if (nNbre == 1) {
        pris = haut;
    } else {
        platform::Ui().Beep();
        platform::Ui().PlainMessage(QStringLiteral("Error ! Please contact the authors.\nSelLignListe\nnNbre = ")
                                    + QString::number(nNbre));
        pris = nNbre;
    }
    // With nothing selected, up takes `lastRow` + 1 and down -1, and both fall back to row 0 here.
    return (pris < 0 || pris > lastRow) ? qint16(0) : qint16(pris);
}

QString CtrlOuvFenetresTexte(const QStringList &titres)
{
    // One open window, the main one, is the expected case.
    if (titres.size() <= 1)
        return QString();
    QStringList lignes{
        QStringLiteral("Error ! Please contact the authors, PrefsCharger, Windows launched before read AffHelpTag !"),
        QStringLiteral(" "),
        QString::number(titres.size()) + QStringLiteral(" windows :"),
    };
    for (const QString &t : titres)
        lignes.append(QStringLiteral(" \u2022 '") + t + QLatin1Char('\''));
    return lignes.join(QLatin1Char('\n'));
}

QStringList TitresFenetresOuvertes()
{
    QStringList titres;
    // Without a GUI application object there is no window list to read.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return titres;
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        // Only these window types count; popups and other helper windows are left out.
        switch (w->type()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Drawer:
        case Qt::Tool:
            titres.append(w->title());
            break;
        default: // menus, tooltips, splash screens, the desktop
            break;
        }
    }
    return titres;
}

void CtrlOuvFenetres(const QStringList &titres)
{
    const QString texte = CtrlOuvFenetresTexte(titres);
    if (!texte.isEmpty())
        platform::Ui().PlainMessage(texte);
}

void CtrlOuvFenetres()
{
    CtrlOuvFenetres(TitresFenetresOuvertes());
}

} // namespace ReglesApp
