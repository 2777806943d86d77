#include "runs/LanceurMail.h"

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
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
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
        if (cle == QLatin1String("Exec") && exec.isEmpty())
            exec = valeur;
        else if (cle == QLatin1String("Path") && path.isEmpty())
            path = valeur;
    }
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
    if (dossier.isEmpty() || !QDir(dossier).exists())
        dossier = QDir::homePath();
    qint64 pid = 0;
    if (!QProcess::startDetached(programme, arguments, dossier, &pid)) {
        *erreur = QStringLiteral("could not be started");
        return false;
    }
    return true;
}
