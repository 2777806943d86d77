#include "core/AppState.h"
#include "platform/UiServices.h"
#include "prefs/AvisNonSauves.h"
#include "prefs/Historique.h"
#include "prefs/PrefsFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// While set, reading the accounts one by one fails as a broken directory
// service would, before its end: whoever else might share a group cannot
// be known.
static bool g_comptesIllisibles = false;

// Takes the place of the C library's getpwent_r in this test program.
extern "C" int getpwent_r(struct passwd *pw, char *tampon, size_t taille, struct passwd **lu)
{
    using Fonction = int (*)(struct passwd *, char *, size_t, struct passwd **);
    static const auto vraie = reinterpret_cast<Fonction>(::dlsym(RTLD_NEXT, "getpwent_r"));
    if (g_comptesIllisibles) {
        *lu = nullptr;
        return EIO;
    }
    return vraie(pw, tampon, taille, lu);
}

using Prefs::PrefsModel;

namespace {

const QDateTime kLancement(QDate(2024, 3, 5), QTime(14, 7, 9));

// The people in a group: those it lists, and the accounts whose own group it is.
QStringList GensDuGroupe(gid_t gid)
{
    QStringList gens;
    if (const group *g = ::getgrgid(gid))
        for (char **m = g->gr_mem; m && *m; ++m)
            gens << QString::fromLocal8Bit(*m);
    ::setpwent();
    while (const passwd *p = ::getpwent())
        if (p->pw_gid == gid)
            gens << QString::fromLocal8Bit(p->pw_name);
    ::endpwent();
    gens.removeDuplicates();
    return gens;
}

QString MonNom()
{
    const passwd *p = ::getpwuid(::getuid());
    return p ? QString::fromLocal8Bit(p->pw_name) : QString();
}

// A group this user may give a folder of theirs to (any group, for root),
// with `seul`: the user alone in it, else with someone else. -1 when there is none.
long GroupeOu(bool seul)
{
    QList<gid_t> candidats{::getegid()};
    if (::geteuid() == 0) {
        ::setgrent();
        while (const group *g = ::getgrent())
            candidats << g->gr_gid;
        ::endgrent();
    } else {
        gid_t groupes[256];
        const int n = ::getgroups(256, groupes);
        for (int i = 0; i < n; ++i)
            candidats << groupes[i];
    }
    const QString moi = MonNom();
    for (const gid_t g : std::as_const(candidats)) {
        const QStringList gens = GensDuGroupe(g);
        const bool aveclui = gens.isEmpty() || gens == QStringList{moi};
        if (::getgrgid(g) && aveclui == seul)
            return long(g);
    }
    return -1;
}

// A uid that is not this user's (none needs to exist).
uid_t AutreQueMoi()
{
    return ::getuid() == 65534 ? 65533 : 65534;
}

// Gives user `qui` every right on `chemin` through an access ACL, written as
// the kernel keeps it (little-endian entries, sorted by tag); the mask
// shows in the group bits. 0, or the errno of the failure.
int DonnerAcces(const QString &chemin, uid_t qui)
{
    struct Entree
    {
        quint16 tag;
        quint16 droits;
        quint32 id;
    };
    constexpr quint32 personne = 0xffffffffu;
    const Entree entrees[] = {
        {0x01, 7, personne}, // the owner
        {0x02, 7, quint32(qui)}, // someone else, by name
        {0x04, 7, personne}, // the owning group
        {0x10, 7, personne}, // the mask
        {0x20, 5, personne}, // others
    };
    QByteArray acl;
    const auto ajouter = [&acl](quint64 v, int octets) {
        for (int i = 0; i < octets; ++i)
            acl.append(char((v >> (8 * i)) & 0xff));
    };
    ajouter(2, 4); // the format's version
    for (const Entree &e : entrees) {
        ajouter(e.tag, 2);
        ajouter(e.droits, 2);
        ajouter(e.id, 4);
    }
    return ::setxattr(QFile::encodeName(chemin).constData(), "system.posix_acl_access", acl.constData(),
                      size_t(acl.size()), 0) == 0
               ? 0
               : errno;
}

// The permission bits as the system holds them (0600, 0700 …).
int Mode(const QString &chemin)
{
    struct stat st;
    return ::stat(QFile::encodeName(chemin).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

QByteArray Contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

FicheCpte Compte(const QString &nom, const QString &passe)
{
    FicheCpte c;
    c.UserCpte = nom;
    c.UserNameIn = nom.toLower();
    c.UserPassIn = passe;
    c.UserPassOut = passe;
    c.PopServer = QStringLiteral("pop.exemple.test");
    return c;
}

// Windows as a test sees them: records what it is given and hands back fixed values.
class FenetresTest : public Prefs::PrefsFenetres
{
public:
    void NoterPrefs(PrefsModel &m) const override
    {
        m.FenetreWinMain = {20, 60, 800, 600};
        m.Separator = 321;
        m.ReleverAuto = true;
        m.VolSon = 42;
        m.Comptes = comptes;
    }
    void AppliquerPrefs(const PrefsModel &m) override
    {
        appels << QStringLiteral("AppliquerPrefs");
        recu = m;
    }
    void AffCpteMess(bool globale, bool afficher) override
    {
        appels << QStringLiteral("AffCpteMess %1 %2").arg(globale).arg(afficher);
    }
    QList<FicheCpte> comptes;
    QStringList appels;
    PrefsModel recu;
};

class AppTest : public AppState
{
public:
    explicit AppTest(const QString &dossier)
    {
        DossierPref = dossier;
        DateDuJour = kLancement;
        SetSavedDefaults();
    }
};

} // namespace

class TstPrefsFichier : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;

    QString Dossier(const QString &nom)
    {
        const QString d = QDir(m_tmp.path()).filePath(nom);
        QDir().mkpath(d);
        return d;
    }

private Q_SLOTS:
    void sauverPuisCharger()
    {
        platform::UiRecorder ui;
        const QString dossier = Dossier(QStringLiteral("aller-retour"));
        const QString fichier = QDir(dossier).filePath(QStringLiteral("Sordane Prefs.txt"));

        AppTest app(dossier);
        app.AutoCheckUpdt = true;
        app.HistMaxTaille = 555;
        app.WLogL = 7;
        app.AppPassW = QStringLiteral("Sésame");
        app.MemParamSauv = {QStringLiteral("True"), QStringLiteral("1,2,292,134"), QStringLiteral("3,4,64,64")};
        FenetresTest fen;
        fen.comptes = {Compte(QStringLiteral("Un"), QStringLiteral("p1")), Compte(QStringLiteral("Deux"), QString())};
        PrefsModel m;
        Prefs::PrefsSauver(app, m, &fen);
        const QByteArray premier = Contenu(fichier);
        QCOMPARE(premier, m.Ecrire());
        QVERIFY(premier.startsWith("Date Launch :@: 2024-03-05 14:07:09\r\n"));
        QVERIFY(premier.contains("Aff CpteMess :@: True\r\nFenetre CpteMess"));
        QVERIFY(premier.contains("Fenetre Details :@: 1,2,292,134\r\n"));
        QVERIFY(premier.contains("Separator :@: 321\r\n"));
        QCOMPARE(Mode(fichier), 0600);
        QVERIFY(!QFileInfo::exists(fichier + QStringLiteral(".bak")));

        // The next save keeps the previous file as .bak.
        app.AutoCheckUpdt = false;
        Prefs::PrefsSauver(app, m, &fen);
        QCOMPARE(Contenu(fichier + QStringLiteral(".bak")), premier);
        QVERIFY(Contenu(fichier).contains("Auto Check Update :@: False\r\n"));
        QCOMPARE(Mode(fichier + QStringLiteral(".bak")), 0600);
        QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // Read back into a fresh application state and fresh windows.
        AppTest lu(dossier);
        FenetresTest fen2;
        PrefsModel m2;
        QVERIFY(!Prefs::PrefsCharger(lu, m2, &fen2));
        QCOMPARE(fen2.appels, (QStringList{QStringLiteral("AppliquerPrefs"), QStringLiteral("AffCpteMess 0 1")}));
        QCOMPARE(fen2.recu.Comptes.size(), 2);
        QCOMPARE(fen2.recu.Comptes[0].UserPassIn, QStringLiteral("p1"));
        QCOMPARE(fen2.recu.Separator, qint16(321));
        QCOMPARE(fen2.recu.VolSon, qint16(42));
        QVERIFY(fen2.recu.ReleverAuto);
        QVERIFY(fen2.recu.Lecture.FenetreDetailsLue);
        QCOMPARE(lu.HistMaxTaille, 555);
        QCOMPARE(lu.WLogL, qint16(7));
        QCOMPARE(lu.AppPassW, QStringLiteral("Sésame"));
        QCOMPARE(lu.DateDerLaunch, kLancement);
        QCOMPARE(ui.beeps, 0);
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void sansDossierRienNEstEcrit()
    {
        platform::UiRecorder ui;
        const QString absent = QDir(m_tmp.path()).filePath(QStringLiteral("absent"));
        for (const QString &d : {QString(), absent}) {
            AppTest app(d);
            PrefsModel m;
            ReglesApp::BilanSauvegarde bilan;
            QVERIFY(Prefs::PrefsSauver(app, m, nullptr, &bilan));
            QVERIFY(bilan.Ecrits.isEmpty() && bilan.Echoues.isEmpty());
        }
        QVERIFY(!QFileInfo::exists(absent));
        QTest::qWait(400);
        QCOMPARE(ui.beeps, 0);
        QVERIFY(ui.plainMessages.isEmpty());
    }

    // The saves say which file they wrote or could not write, by the path
    // they used: the quit's list of files not saved is fed from this. A
    // folder in place of the file cannot be replaced, for root too.
    void bilanDesSauvegardes_data()
    {
        QTest::addColumn<bool>("historique"); // the history's save, else the preferences'
        QTest::addColumn<bool>("dossierALaPlace");
        QTest::newRow("preferences written") << false << false;
        QTest::newRow("preferences: a folder in place of the file") << false << true;
        QTest::newRow("history written") << true << false;
        QTest::newRow("history: a folder in place of the file") << true << true;
    }
    void bilanDesSauvegardes()
    {
        QFETCH(bool, historique);
        QFETCH(bool, dossierALaPlace);
        platform::UiRecorder ui;
        const QString dossier = Dossier(QStringLiteral("bilan-%1-%2").arg(historique).arg(dossierALaPlace));
        AppTest app(dossier);
        const QString fichier = historique ? Prefs::CheminHist(app) : Prefs::CheminPrefs(app);
        QCOMPARE(fichier, QDir(dossier).filePath(historique ? QStringLiteral("Historic Removed Mess.txt")
                                                            : QStringLiteral("Sordane Prefs.txt")));
        if (dossierALaPlace)
            QVERIFY(QDir().mkpath(fichier));

        ReglesApp::BilanSauvegarde bilan;
        PrefsModel m;
        const bool ok = historique ? Prefs::HistSauver(app, fichier, "UTF-8", &bilan)
                                   : Prefs::PrefsSauver(app, m, nullptr, &bilan);
        QCOMPARE(ok, !dossierALaPlace);
        QCOMPARE(bilan.Ecrits, dossierALaPlace ? QStringList() : QStringList{fichier});
        QCOMPARE(bilan.Echoues, dossierALaPlace ? QStringList{fichier} : QStringList());
        QCOMPARE(QFileInfo(fichier).isDir(), dossierALaPlace);
        QTRY_COMPARE(ui.plainMessages.size(), dossierALaPlace ? 1 : 0);
    }

    void sansFichier()
    {
        platform::UiRecorder ui;
        AppTest app(Dossier(QStringLiteral("vide")));
        app.AffHelpTag = false;
        app.HistMaxTaille = 1;
        FenetresTest fen;
        PrefsModel m;
        QVERIFY(Prefs::PrefsCharger(app, m, &fen));
        QCOMPARE(m.Comptes.size(), 1);
        QCOMPARE(m.Comptes[0].UserCpte, QStringLiteral("Compte par défaut"));
        QCOMPARE(m.Comptes[0].UserEmail, QStringLiteral("moi@exemple.test moi.aussi@exemple.test"));
        QCOMPARE(m.Comptes[0].UserNameIn, QStringLiteral("moi"));
        QCOMPARE(m.Comptes[0].PopServer, QStringLiteral("pop.exemple.test"));
        QVERIFY(app.AffHelpTag);
        QCOMPARE(app.HistMaxTaille, 200);
        QCOMPARE(app.DateDerLaunch, kLancement);
        // A frame never read goes to the default place at the minimum size.
        QCOMPARE(fen.recu.FenetreWinMain, (Prefs::Cadre{10, 50, 500, 300}));
        QVERIFY(!fen.recu.Lecture.FenetreDetailsLue);
        QCOMPARE(fen.appels.last(), QStringLiteral("AffCpteMess 0 0"));
        QCOMPARE(ui.beeps, 0);
        QVERIFY(ui.plainMessages.isEmpty());
        QVERIFY(ui.dialogs.isEmpty());
    }

    void fichierIllisibleMisDeCote()
    {
        platform::UiRecorder ui;
        const QString dossier = Dossier(QStringLiteral("illisible"));
        // Something that exists under the file's name and cannot be read as a file.
        const QString fichier = QDir(dossier).filePath(QStringLiteral("Sordane Prefs.txt"));
        QVERIFY(QDir().mkpath(fichier));
        QFile garde(QDir(fichier).filePath(QStringLiteral("contenu")));
        QVERIFY(garde.open(QIODevice::WriteOnly));
        garde.write("à garder");
        garde.close();

        AppTest app(dossier);
        PrefsModel m;
        QVERIFY(Prefs::PrefsCharger(app, m));
        QCOMPARE(m.Comptes.size(), 1); // never an empty account table
        QTRY_COMPARE(ui.events, (QStringList{"beep", "beep", "beep", "plain"}));
        QVERIFY(ui.plainMessages[0].startsWith(
            QStringLiteral("Error ! Please contact the authors.\nPrefsCharger, problem while reading file!")));

        // The first save puts the unreadable item aside and writes a new file.
        Prefs::PrefsSauver(app, m);
        QVERIFY(QFileInfo(fichier).isFile());
        QCOMPARE(Contenu(QDir(dossier).filePath(QStringLiteral("Sordane Prefs (illisible).txt/contenu"))),
                 QByteArray("à garder"));
        QCOMPARE(ui.plainMessages.size(), 1);
        // Only once.
        Prefs::PrefsSauver(app, m);
        QVERIFY(!QFileInfo::exists(QDir(dossier).filePath(QStringLiteral("Sordane Prefs (illisible 2).txt"))));
    }

    void bakSeulementApresUneLecture_data()
    {
        QTest::addColumn<QByteArray>("octets"); // null: no file
        QTest::addColumn<bool>("lu");
        PrefsModel deux;
        deux.DateLaunch = QStringLiteral("2024-03-05 14:07:09");
        deux.Comptes = {Compte(QStringLiteral("Un"), QStringLiteral("p1")), Compte(QStringLiteral("Deux"), QString())};
        const QByteArray valide = deux.Ecrire();
        QByteArray lf = valide;
        lf.replace("\r\n", "\n");
        QTest::newRow("valid file: the .bak rolls") << valide << true;
        QTest::newRow("LF line ends and no start-up password line: the .bak rolls")
            << "\xEF\xBB\xBF" + lf.left(lf.indexOf("Lancement Passe")) + lf.mid(lf.indexOf("Nom Compte")) << true;
        QTest::newRow("cut inside the first account") << valide.left(valide.indexOf("Nom Serveur") + 4) << false;
        QTest::newRow("no file") << QByteArray() << false;
    }

    void bakSeulementApresUneLecture()
    {
        // A start-up reading, then the two saves of a run (the preferences
        // window's close, the quit). The .bak may be the only copy of the
        // user's accounts: it follows only a file that was read.
        QFETCH(QByteArray, octets);
        QFETCH(bool, lu);
        platform::UiRecorder ui;
        const QString dossier = Dossier(QStringLiteral("bak-%1").arg(QTest::currentDataTag()).replace(u' ', u'-').left(40));
        const QString fichier = QDir(dossier).filePath(QStringLiteral("Sordane Prefs.txt"));
        if (!octets.isNull()) {
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(octets);
        }
        QFile bak(fichier + QStringLiteral(".bak"));
        QVERIFY(bak.open(QIODevice::WriteOnly));
        bak.write("the backup of an earlier run");
        bak.close();

        AppTest app(dossier);
        PrefsModel m;
        QCOMPARE(Prefs::PrefsCharger(app, m), !lu);
        if (lu)
            QCOMPARE(m.Comptes.size(), 2);
        Prefs::PrefsSauver(app, m);
        const QByteArray premier = Contenu(fichier);
        Prefs::PrefsSauver(app, m);
        if (lu) {
            QCOMPARE(Contenu(fichier + QStringLiteral(".bak")), premier);
            QVERIFY(ui.plainMessages.isEmpty());
        } else {
            QCOMPARE(Contenu(fichier + QStringLiteral(".bak")), QByteArray("the backup of an earlier run"));
        }
        const QString aCote = QDir(dossier).filePath(QStringLiteral("Sordane Prefs (illisible).txt"));
        if (!lu && !octets.isNull()) {
            QCOMPARE(Contenu(aCote), octets);
            QTRY_COMPARE(ui.plainMessages.size(), 1);
            QVERIFY(ui.plainMessages[0].contains(QStringLiteral("PrefsCharger, problem while reading file!")));
        } else {
            QVERIFY(!QFileInfo::exists(aCote));
        }
    }

    void avisDeFichiersNonSauves()
    {
        // The notice goes to the first place that takes it: here the first
        // "folder" is a plain file, where nothing can be written, even by root.
        const QString bouchon = QDir(m_tmp.path()).filePath(QStringLiteral("pas-un-dossier"));
        QFile f(bouchon);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString second = QDir(m_tmp.path()).filePath(QStringLiteral("etat/Sordane"));
        const QStringList lieux{bouchon, second};
        const QDateTime quand(QDate(2024, 3, 5), QTime(18, 0));
        const QString ecrit = Prefs::EcrireAvisNonSauves(lieux, {QStringLiteral("/p/Sordane Prefs.txt")}, quand);
        QCOMPARE(ecrit, QDir(second).filePath(Prefs::NomAvisNonSauves.toString()));
        QCOMPARE(Mode(ecrit), 0600);
        // A second one before any start: both are kept.
        Prefs::EcrireAvisNonSauves(lieux, {QStringLiteral("/p/Dico Block Word.txt"), QStringLiteral("/p/Dico LetPass Word.txt")},
                                   quand.addDays(1));
        const QString texte = Prefs::LireAvisNonSauves(lieux);
        QVERIFY(texte.startsWith(QStringLiteral("When the system asked Sordane to quit (2024-03-05 18:00:00)")));
        QVERIFY(texte.contains(QStringLiteral(":\n/p/Sordane Prefs.txt\n\nWhen the system asked Sordane to quit (2024-03-06")));
        QVERIFY(texte.endsWith(QStringLiteral(":\n/p/Dico Block Word.txt\n/p/Dico LetPass Word.txt")));
        // Read once, then gone.
        QVERIFY(!QFileInfo::exists(ecrit));
        QCOMPARE(Prefs::LireAvisNonSauves(lieux), QString());
        // No place takes it: nothing written, and said so by the empty answer.
        QCOMPARE(Prefs::EcrireAvisNonSauves({bouchon}, {QStringLiteral("/p/x")}, quand), QString());
        // A link under the notice's name (as someone could leave in the
        // temporary folder) is neither followed nor read.
        const QString cible = QDir(m_tmp.path()).filePath(QStringLiteral("cible"));
        QVERIFY(QFile::link(cible, QDir(second).filePath(Prefs::NomAvisNonSauves.toString())));
        QCOMPARE(Prefs::EcrireAvisNonSauves({second}, {QStringLiteral("/p/x")}, quand), QString());
        QVERIFY(!QFileInfo::exists(cible));
        QCOMPARE(Prefs::LireAvisNonSauves({second}), QString());
    }

    // A link put under the notice's name between the choice of the place and
    // the write (as someone could in a shared folder) is replaced by the
    // notice, never written through: what it points to stays as it was.
    void avisJamaisEcritParUnLien_data()
    {
        QTest::addColumn<bool>("cibleExiste");
        QTest::addColumn<bool>("ancienAvis"); // a notice not shown yet lies there
        QTest::newRow("link to a file") << true << false;
        QTest::newRow("link to a file, over a notice not shown yet") << true << true;
        QTest::newRow("link to nothing") << false << false;
    }
    void avisJamaisEcritParUnLien()
    {
        QFETCH(bool, cibleExiste);
        QFETCH(bool, ancienAvis);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString lieu = tmp.filePath(QStringLiteral("lieu"));
        const QString cible = tmp.filePath(QStringLiteral("ailleurs.txt"));
        if (cibleExiste) {
            QFile f(cible);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("someone else's file");
        }
        const QDateTime quand(QDate(2024, 3, 5), QTime(18, 0));
        if (ancienAvis)
            QVERIFY(!Prefs::EcrireAvisNonSauves({lieu}, {QStringLiteral("/p/avant")}, quand.addDays(-1)).isEmpty());
        int appels = 0;
        const auto planter = [&](const QString &chemin) {
            ++appels;
            QFile::remove(chemin);
            QFile::link(cible, chemin);
        };
        const QString ecrit = Prefs::EcrireAvisNonSauves({lieu}, {QStringLiteral("/p/x")}, quand, planter);
        QCOMPARE(appels, 1);
        const QString avis = QDir(lieu).filePath(Prefs::NomAvisNonSauves.toString());
        QCOMPARE(ecrit, avis);
        if (cibleExiste)
            QCOMPARE(Contenu(cible), QByteArray("someone else's file"));
        else
            QVERIFY(!QFileInfo::exists(cible) && !QFileInfo(cible).isSymLink());
        const QFileInfo fi(avis);
        QVERIFY(fi.isFile() && !fi.isSymLink());
        QCOMPARE(Mode(avis), 0600);
        // Written whole, after the notice not shown yet; nothing else left beside it.
        const QByteArray texte = Prefs::TexteAvisNonSauves({QStringLiteral("/p/x")}, quand).toUtf8();
        QCOMPARE(Contenu(avis),
                 ancienAvis ? Prefs::TexteAvisNonSauves({QStringLiteral("/p/avant")}, quand.addDays(-1)).toUtf8()
                                  + "\r\n" + texte
                            : texte);
        QCOMPARE(QDir(lieu).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{Prefs::NomAvisNonSauves.toString()});
    }

    // Likewise a link put under the notice's name just before it is read at
    // the start: neither read through nor removed, nor what it points to.
    void avisJamaisLuParUnLien()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString lieu = tmp.filePath(QStringLiteral("lieu"));
        QVERIFY(QDir().mkpath(lieu));
        const QString cible = tmp.filePath(QStringLiteral("ailleurs.txt"));
        const QByteArray leurre = Prefs::TexteAvisNonSauves({QStringLiteral("/p/leurre")}, kLancement).toUtf8();
        QFile f(cible);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(leurre) == leurre.size());
        f.close();
        // A notice of the user's was there when the place was looked at.
        QVERIFY(!Prefs::EcrireAvisNonSauves({lieu}, {QStringLiteral("/p/x")}, kLancement).isEmpty());
        int appels = 0;
        const auto planter = [&](const QString &chemin) {
            ++appels;
            QFile::remove(chemin);
            QFile::link(cible, chemin);
        };
        QCOMPARE(Prefs::LireAvisNonSauves({lieu}, planter), QString());
        QCOMPARE(appels, 1);
        QCOMPARE(Contenu(cible), leurre);
        QVERIFY(QFileInfo(QDir(lieu).filePath(Prefs::NomAvisNonSauves.toString())).isSymLink());
    }

    // The places the notice refuses, for writing as for reading: a folder
    // that others may write (even with the sticky bit of a shared temporary
    // folder), a link in place of the folder, anything but a plain file under
    // the notice's name. The next place takes the notice. None of these is
    // got past by root's rights.
    void avisLieuxRefuses_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("folder others may write") << "ouvert";
        QTest::newRow("shared folder with the sticky bit") << "partage";
        QTest::newRow("link in place of the folder") << "lienDossier";
        QTest::newRow("folder under the notice's name") << "dossierAvis";
        QTest::newRow("pipe under the notice's name") << "tubeAvis";
        QTest::newRow("link under the notice's name") << "lienAvis";
    }
    void avisLieuxRefuses()
    {
        QFETCH(QString, cas);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString nom = Prefs::NomAvisNonSauves.toString();
        const QString premier = tmp.filePath(QStringLiteral("premier"));
        const QString second = tmp.filePath(QStringLiteral("second"));
        const QString vrai = tmp.filePath(QStringLiteral("vrai"));
        QVERIFY(QDir().mkpath(cas == QLatin1String("lienDossier") ? vrai : premier));
        const QByteArray ancien = Prefs::TexteAvisNonSauves({QStringLiteral("/p/a")}, kLancement).toUtf8();
        const auto poser = [&](const QString &dossier) {
            QFile f(QDir(dossier).filePath(nom));
            return f.open(QIODevice::WriteOnly) && f.write(ancien) == ancien.size();
        };
        const QString cible = tmp.filePath(QStringLiteral("ailleurs.txt"));
        if (cas == QLatin1String("ouvert") || cas == QLatin1String("partage")) {
            QVERIFY(poser(premier));
            QVERIFY(QFile::setPermissions(premier, QFileDevice::Permissions(0x7777)));
            if (cas == QLatin1String("partage"))
                QVERIFY(::chmod(QFile::encodeName(premier).constData(), 01777) == 0);
        } else if (cas == QLatin1String("lienDossier")) {
            QVERIFY(poser(vrai));
            QVERIFY(QFile::link(vrai, premier));
        } else if (cas == QLatin1String("dossierAvis")) {
            QVERIFY(QDir(premier).mkdir(nom));
        } else if (cas == QLatin1String("tubeAvis")) {
            QVERIFY(::mkfifo(QFile::encodeName(QDir(premier).filePath(nom)).constData(), 0600) == 0);
        } else if (cas == QLatin1String("lienAvis")) {
            QFile f(cible);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(ancien) == ancien.size());
            f.close();
            QVERIFY(QFile::link(cible, QDir(premier).filePath(nom)));
        }
        const QString dossierVu = cas == QLatin1String("lienDossier") ? vrai : premier;
        const QStringList avant =
            QDir(dossierVu).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

        // Nothing read there, nothing removed.
        QCOMPARE(Prefs::LireAvisNonSauves({premier}), QString());
        // Written to the next place, nothing written there.
        QCOMPARE(Prefs::EcrireAvisNonSauves({premier, second}, {QStringLiteral("/p/x")}, kLancement),
                 QDir(second).filePath(nom));
        QCOMPARE(QDir(dossierVu).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 avant);
        if (cas == QLatin1String("lienAvis") || cas == QLatin1String("lienDossier")
            || cas == QLatin1String("ouvert") || cas == QLatin1String("partage"))
            QCOMPARE(Contenu(cas == QLatin1String("lienAvis") ? cible : QDir(dossierVu).filePath(nom)), ancien);
        ::chmod(QFile::encodeName(premier).constData(), 0700);
    }

    // A folder its group may write, as a umask of 002 leaves the user's
    // folders: used when the user is alone in that group (a group of their
    // own); refused when someone else is in it, when an access ACL lets
    // someone else write it (the group bits then show the ACL's mask), and
    // when the accounts cannot be read to their end to tell.
    void avisSelonLeGroupeDuDossier_data()
    {
        QTest::addColumn<bool>("seul");
        QTest::addColumn<bool>("acl");
        QTest::addColumn<bool>("comptesIllisibles");
        QTest::newRow("a group of the user's own may write: used") << true << false << false;
        QTest::newRow("a group with someone else may write: refused") << false << false << false;
        QTest::newRow("a group of the user's own, an ACL lets someone else write: refused") << true << true << false;
        QTest::newRow("a group of the user's own, the accounts fail to be read: refused") << true << false << true;
    }
    void avisSelonLeGroupeDuDossier()
    {
        QFETCH(bool, seul);
        QFETCH(bool, acl);
        QFETCH(bool, comptesIllisibles);
        const long groupe = GroupeOu(seul);
        if (groupe < 0)
            QSKIP(seul ? "this user has no group of their own" : "this user is in no group with someone else");
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString premier = tmp.filePath(QStringLiteral("premier"));
        const QString second = tmp.filePath(QStringLiteral("second"));
        QVERIFY(QDir().mkpath(premier));
        QVERIFY(::chown(QFile::encodeName(premier).constData(), ::getuid(), gid_t(groupe)) == 0);
        QVERIFY(::chmod(QFile::encodeName(premier).constData(), 0775) == 0);
        if (acl) {
            const int err = DonnerAcces(premier, AutreQueMoi());
            if (err == ENOTSUP || err == EOPNOTSUPP)
                QSKIP("the file system of the temporary folder keeps no ACLs");
            QCOMPARE(err, 0);
            // What a careless look at the mode shows: the group alone may write.
            QCOMPARE(Mode(premier), 0775);
        }
        g_comptesIllisibles = comptesIllisibles;
        const QString nom = Prefs::NomAvisNonSauves.toString();
        const QString ecrit = Prefs::EcrireAvisNonSauves({premier, second}, {QStringLiteral("/p/x")}, kLancement);
        const bool utilise = seul && !acl && !comptesIllisibles;
        const QString lu = Prefs::LireAvisNonSauves({premier});
        g_comptesIllisibles = false;
        QCOMPARE(ecrit, QDir(utilise ? premier : second).filePath(nom));
        // Read back where it was written, and nothing read from a refused place.
        QVERIFY(lu.endsWith(QStringLiteral(":\n/p/x")) == utilise);
        QVERIFY(!QFileInfo::exists(QDir(premier).filePath(nom)));
    }

    // A notice file of another user's is neither read, removed nor added to.
    // Only root can give a file away.
    void avisDUnAutre()
    {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user takes root");
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString lieu = tmp.path();
        const QString avis = QDir(lieu).filePath(Prefs::NomAvisNonSauves.toString());
        QFile f(avis);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not Sordane's");
        f.close();
        QVERIFY(::chown(QFile::encodeName(avis).constData(), 65534, 65534) == 0);
        QCOMPARE(Prefs::LireAvisNonSauves({lieu}), QString());
        QCOMPARE(Prefs::EcrireAvisNonSauves({lieu}, {QStringLiteral("/p/x")}, kLancement), QString());
        QCOMPARE(Contenu(avis), QByteArray("not Sordane's"));
    }

    // The last place is a folder of the user's own inside the temporary
    // folder, made private when missing; one already there in another shape
    // (a link, as someone could leave) is not used.
    void avisDansLeDossierTemporaire()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QByteArray tmpdirAvant = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        const QStringList lieux = Prefs::LieuxAvis(AppTest(QString()));
        if (tmpdirAvant.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpdirAvant);
        const QString prive = QDir(tmp.path()).filePath(QStringLiteral("Sordane-%1").arg(::getuid()));
        QCOMPARE(QDir::cleanPath(lieux.last()), QDir::cleanPath(prive));

        const QString ailleurs = tmp.filePath(QStringLiteral("ailleurs"));
        QVERIFY(QDir().mkpath(ailleurs));
        QVERIFY(QFile::link(ailleurs, prive));
        QCOMPARE(Prefs::EcrireAvisNonSauves({prive}, {QStringLiteral("/p/x")}, kLancement), QString());
        QVERIFY(QDir(ailleurs).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

        QVERIFY(QFile::remove(prive));
        const QString ecrit = Prefs::EcrireAvisNonSauves({prive}, {QStringLiteral("/p/x")}, kLancement);
        QCOMPARE(ecrit, QDir(prive).filePath(Prefs::NomAvisNonSauves.toString()));
        QCOMPARE(Mode(prive), 0700);
        QVERIFY(Prefs::LireAvisNonSauves({prive}).endsWith(QStringLiteral(":\n/p/x")));
    }

    void ecritureQuiEchoueGardeLAncien()
    {
        platform::UiRecorder ui;
        const QString dossier = Dossier(QStringLiteral("disque-plein"));
        const QString fichier = QDir(dossier).filePath(QStringLiteral("Sordane Prefs.txt"));
        AppTest app(dossier);
        PrefsModel m;
        m.Comptes = {Compte(QStringLiteral("Un"), QStringLiteral("p1"))};
        Prefs::PrefsSauver(app, m);
        const QByteArray avant = Contenu(fichier);
        QVERIFY(!avant.isEmpty());

        // The file grows beyond what the process may write: the write fails
        // half-way, as on a full disk.
        for (int i = 0; i < 200; ++i)
            m.Comptes << Compte(QStringLiteral("Compte %1").arg(i), QStringLiteral("passe"));
        struct rlimit ancienne;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &ancienne), 0);
        struct rlimit petite = ancienne;
        petite.rlim_cur = 8192;
        const auto signalAvant = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &petite), 0);
        Prefs::PrefsSauver(app, m);
        setrlimit(RLIMIT_FSIZE, &ancienne);
        std::signal(SIGXFSZ, signalAvant);

        QCOMPARE(Contenu(fichier), avant);
        QTRY_COMPARE(ui.plainMessages,
                     QStringList{QStringLiteral("Error ! Please contact the authors.\nPrefsSauver, problem while writing file!")});
        QCOMPARE(ui.beeps, 3);
        // No half-written file is left beside it.
        const QStringList restes = QDir(dossier).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(restes.size() <= 2, qPrintable(restes.join(u',')));

        // With room again, the save goes through.
        Prefs::PrefsSauver(app, m);
        QCOMPARE(Contenu(fichier), m.Ecrire());
    }

    void noticeDeVersionBeta()
    {
        platform::UiRecorder ui;
        ui.defaultAnswer = 2;
        const QString dossier = Dossier(QStringLiteral("beta"));
        QFile f(QDir(dossier).filePath(QStringLiteral("Sordane Prefs.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Code Createur Clef :@: \r\ncode createur clef :@: x\r\nNom Compte :@: A\r\n"
                "@##@ @##@ @##@ @##@ @##@ @##@ :@: @##@\r\n");
        f.close();
        AppTest app(dossier);
        FenetresTest fen;
        PrefsModel m;
        ui.whileShowing = [&] { QCOMPARE(fen.appels, QStringList{QStringLiteral("AppliquerPrefs")}); };
        QVERIFY(!Prefs::PrefsCharger(app, m, &fen));
        QCOMPARE(ui.dialogs.size(), 1);
        QCOMPARE(ui.dialogs[0].message,
                 QStringLiteral("Sorry, you used beta version of Sordane and you should read this Web page."));
        QCOMPARE(ui.dialogs[0].action, QStringLiteral("Open Web page"));
        QCOMPARE(ui.dialogs[0].cancel, QStringLiteral("I don't care"));
        QCOMPARE(ui.dialogs[0].icon, qint16(1));
        QCOMPARE(fen.appels.size(), 2); // the count window comes after the notice
    }

    void lienVersLeDossier()
    {
        platform::UiRecorder ui;
        const QString reel = Dossier(QStringLiteral("reel"));
        const QString lien = QDir(m_tmp.path()).filePath(QStringLiteral("lien"));
        QVERIFY(QFile::link(reel, lien));
        AppTest app(lien);
        PrefsModel m;
        m.Comptes = {Compte(QStringLiteral("Un"), QString())};
        Prefs::PrefsSauver(app, m);
        QVERIFY(QFileInfo(QDir(reel).filePath(QStringLiteral("Sordane Prefs.txt"))).isFile());
        QVERIFY(QFileInfo(lien).isSymLink());
    }

    void fichierLogEtTrousseau()
    {
        platform::UiRecorder ui;
        const QString dossier = Dossier(QStringLiteral("log"));
        const QString log = QDir(dossier).filePath(QStringLiteral("Log Sordane.txt"));
        QFile(log).open(QIODevice::WriteOnly);
        AppTest app(dossier);
        app.FichLog = log;
        app.UtilTroussAcces = true; // no keychain here: passwords stay in the file
        PrefsModel m;
        m.Comptes = {Compte(QStringLiteral("Un"), QStringLiteral("p"))};
        QVERIFY(!Prefs::ModeTrousseau(app, QCoreApplication::applicationDirPath()));
        Prefs::PrefsSauver(app, m);
        const QByteArray ecrit = Contenu(QDir(dossier).filePath(QStringLiteral("Sordane Prefs.txt")));
        QVERIFY(ecrit.contains("Mot de Passe :@: "));
        QVERIFY(ecrit.contains("Mot Smtp de Passe :@: "));
        QVERIFY(ecrit.contains("Fichier Log :@: " + QString(log.mid(1)).replace(u'/', u'\\').toUtf8() + "\r\n"));

        AppTest lu(dossier);
        PrefsModel m2;
        Prefs::PrefsCharger(lu, m2);
        QCOMPARE(lu.FichLog, log);
        QCOMPARE(m2.Comptes[0].UserPassIn, QStringLiteral("p"));

        // An export file that is gone is written as the empty value.
        QFile::remove(log);
        Prefs::PrefsSauver(app, m);
        QVERIFY(Contenu(QDir(dossier).filePath(QStringLiteral("Sordane Prefs.txt"))).contains("Fichier Log :@: \r\n"));
    }

    void dossierPortable()
    {
        QVERIFY(Prefs::EstDossierPortable(QStringLiteral("/opt/s/SordanePrefs"), QStringLiteral("/opt/s")));
        QVERIFY(Prefs::EstDossierPortable(QStringLiteral("/opt/s/./SordanePrefs/"), QStringLiteral("/opt/s/")));
        // Letter case is ignored.
        QVERIFY(Prefs::EstDossierPortable(QStringLiteral("/opt/s/sordaneprefs"), QStringLiteral("/opt/s")));
        QVERIFY(Prefs::EstDossierPortable(QStringLiteral("/OPT/S/SordanePrefs"), QStringLiteral("/opt/s")));
        QVERIFY(!Prefs::EstDossierPortable(QStringLiteral("/opt/s/SordanePrefs2"), QStringLiteral("/opt/s")));
        QVERIFY(!Prefs::EstDossierPortable(QStringLiteral("/home/a/.config/Sordane"), QStringLiteral("/opt/s")));
    }
};

QTEST_MAIN(TstPrefsFichier)
#include "tst_prefsfichier.moc"
