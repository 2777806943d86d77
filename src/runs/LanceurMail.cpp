/*
 * Starts the mail program the user chose: a path ending in ".desktop" is read for the first "Exec"
 * and "Path" keys of its "[Desktop Entry]" group, and any other path must be an executable file.
 * LancerProgramme checks the path, resolves the program and starts it detached.
 * RunsMess::LancerMailApp runs LancerProgramme with the stored path and, on failure, beeps, shows
 * a dialog and turns the start-after-purge option off. BevButtSelLapp_Action stores a path picked
 * from a dialog that opens on the applications folder, and turns that option on.
 */
#include "runs/LanceurMail.h"

#include "core/AppState.h"
#include "core/Validateurs.h"
#include "platform/UiServices.h"
#include "runs/RunsMess.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString DossierApplications()
{
    return QStringLiteral("/usr/share/applications");
}

namespace {

// The "Exec" value with its escapes undone and its field codes dropped.
QString ExecSansCodes(const QString &exec)
{
    QString r;
    // A "%" and the character after it are consumed together. For example, "app %U -x %%" becomes
    // "app  -x %"; the double blank is split away later.
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // A "%" that is the last character fails this test and is copied as a plain character.
        if (c == u'%' && i + 1 < exec.size()) {
            const QChar code = exec.at(++i);
            if (code == u'%')
                r += u'%';
            // Every other field code (%f %F %u %U %i %c %k …) stands for
            // files or names that are not given here.
            continue;
        }
        r += c;
    }
    return r;
}

} // namespace

bool LireEntreeBureau(const QString &fichier, QString *programme, QStringList *arguments, QString *dossier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Only keys inside "[Desktop Entry]" count. Any other group header switches this off again, so
    // keys of later groups are ignored.
    bool section = false;
    QString exec;
    QString path;
    while (!f.atEnd()) {
        const QString ligne = QString::fromUtf8(f.readLine()).trimmed();
        if (ligne.startsWith(QLatin1Char('['))) {
            section = ligne == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!section || ligne.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eg = ligne.indexOf(QLatin1Char('='));
        if (eg <= 0)
            continue;
        const QString cle = ligne.left(eg).trimmed();
        const QString valeur = ligne.mid(eg + 1).trimmed();
        // Only the first Exec and the first Path are kept; later duplicates are skipped.
        if (cle == QLatin1String("Exec") && exec.isEmpty())
            exec = valeur;
        else if (cle == QLatin1String("Path") && path.isEmpty())
            path = valeur;
    }
    // When no Exec was found, exec is empty, the word list is empty and the function returns
    // false. Empty words, such as from a quoted "", are dropped first so the program is never an
    // empty string.
    QStringList mots = QProcess::splitCommand(ExecSansCodes(exec));
    mots.removeAll(QString());
    if (mots.isEmpty())
        return false;
    *programme = mots.takeFirst();
    *arguments = mots;
    *dossier = path;
    return true;
}

bool LancerProgramme(const QString &chemin, QString *erreur)
{
    const QFileInfo fi(chemin);
    if (!fi.exists() || fi.isDir()) {
        *erreur = QStringLiteral("not found");
        return false;
    }
    QString programme;
    QStringList arguments;
    QString dossier;
    if (chemin.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)) {
        if (!LireEntreeBureau(chemin, &programme, &arguments, &dossier)) {
            *erreur = QStringLiteral("no command in the desktop entry");
            return false;
        }
        // A bare name with no slash is searched for in PATH. A name containing a slash is used as
        // written.
        if (!programme.contains(QLatin1Char('/'))) {
            const QString trouve = QStandardPaths::findExecutable(programme);
            if (trouve.isEmpty()) {
                *erreur = QStringLiteral("program not found: ") + programme;
                return false;
            }
            programme = trouve;
        }
    } else {
        if (!fi.isExecutable()) {
            *erreur = QStringLiteral("not an executable file");
            return false;
        }
        programme = fi.absoluteFilePath();
    }
    // When Path is missing or names no existing folder, the program runs in the home folder.
    if (dossier.isEmpty() || !QDir(dossier).exists())
        dossier = QDir::homePath();
    qint64 pid = 0;
    if (!QProcess::startDetached(programme, arguments, dossier, &pid)) {
        *erreur = QStringLiteral("could not be started");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The mail program

void RunsMess::LancerMailApp()
{
    const QString texte = ReglesApp::FaireMailAppPath(QString(), m_app.MailAppPath);
    const QString chemin = Fncts::GetFitemAbsPath(texte, true);
    QString erreur;
    // Both a failed existence check and a failed start lead to the same beep and dialog. The
    // dialog shows the stored path, not the reason in erreur.
    if (Fncts::PasNil_Existe_Alias(chemin, true) && LancerProgramme(chemin, &erreur))
        return;
    platform::Ui().Beep();
    Fncts::MyDialogBox(Localisation::Txt_ImpoTrouvAppli(), m_app.MailAppPath, Localisation::Btn_Ok(), QString(),
                       QString(), 0);
    // Turning the option off stops later purges from trying the same program again until a new one
    // is chosen.
    m_fen.SetLappApPurge(false);
}

void RunsMess::BevButtSelLapp_Action()
{
    // Desktop entries and executables alike: no filter.
    const QString choisi = Fncts::MyDialogLoad(DossierApplications(), Localisation::Txt_SelectApplic(), QString());
    // A cancelled dialog leaves the stored path and the option unchanged.
    if (choisi.isEmpty())
        return;
    m_app.MailAppPath = ReglesApp::FaireMailAppPath(Fncts::AbsPath_f(choisi, true), m_app.MailAppPath);
    m_fen.SetTexteLapp(m_app.MailAppPath);
    m_fen.SetLappApPurge(true);
}
