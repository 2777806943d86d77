/*
 * Tests OuvrirDossierPref, which picks the preferences folder from the program's folder and the
 * system's config folder, and SeparateurCourt, which reads a separator from a short date or time
 * text. A "SordanePrefs" folder, or a link to one, beside the program wins and nothing is made in
 * the system's folder. Otherwise "Sordane" is made under the system's folder with owner-only
 * permissions, or "SordanePrefs" beside the program when no system folder is given. An empty
 * string means no folder could be had.
 */
#include "core/Ouverture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ReglesApp;

class TstOuverture : public QObject
{
    Q_OBJECT
private:
    // Each instance owns its own temporary folder, so every test starts clean; only prog is
    // created, and sys is just a path that does not exist yet.
    struct Lieux {
        QTemporaryDir tmp;
        QString prog, sys;
        Lieux()
        {
            prog = tmp.filePath("prog");
            sys = tmp.filePath("config");
            QDir().mkpath(prog);
        }
    };
    // QVERIFY inside a helper returns from the helper only, so a failed open is recorded but the
    // calling test goes on.
    static void fichier(const QString &p) { QFile f(p); QVERIFY(f.open(QIODevice::WriteOnly)); }

private Q_SLOTS:
    void portableFolderWins()
    {
        Lieux l;
        QDir().mkpath(l.prog + "/SordanePrefs");
        QDir().mkpath(l.sys + "/Sordane");
        QCOMPARE(OuvrirDossierPref(l.prog, l.sys), l.prog + "/SordanePrefs");
        // Nothing is made in the system's folder.
        Lieux m;
        QDir().mkpath(m.prog + "/SordanePrefs");
        QCOMPARE(OuvrirDossierPref(m.prog, m.sys), m.prog + "/SordanePrefs");
        QVERIFY(!QFileInfo::exists(m.sys));
    }

    void portableLinkKeptAsLink()
    {
        Lieux l;
        QDir().mkpath(l.tmp.filePath("ailleurs"));
        // The link leads to a real folder, and the answer is the link's own path, not its target,
        // unlike the system's link below.
        QVERIFY(QFile::link(l.tmp.filePath("ailleurs"), l.prog + "/SordanePrefs"));
        QCOMPARE(OuvrirDossierPref(l.prog, l.sys), l.prog + "/SordanePrefs");
        QVERIFY(!QFileInfo::exists(l.sys));
    }

    void notPortable_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::newRow("nothing beside the program") << "rien";
        QTest::newRow("a plain file named SordanePrefs") << "fichier";
        QTest::newRow("a dangling link named SordanePrefs") << "lien";
    }
    // "rien" adds nothing; a plain file or a link to nothing named SordanePrefs must not count as
    // the portable folder.
    void notPortable()
    {
        QFETCH(QString, genre);
        Lieux l;
        if (genre == "fichier")
            fichier(l.prog + "/SordanePrefs");
        else if (genre == "lien")
            QVERIFY(QFile::link(l.tmp.filePath("absent"), l.prog + "/SordanePrefs"));
        // A first start: the system's folder and ours are made.
        const QString d = OuvrirDossierPref(l.prog, l.sys);
        // sys did not exist, so both it and Sordane inside it were made.
        QCOMPARE(d, l.sys + "/Sordane");
        QVERIFY(QFileInfo(d).isDir());
        // It will hold the passwords: the user's alone.
        QCOMPARE(QFileInfo(d).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::WriteOther
                                               | QFileDevice::WriteGroup | QFileDevice::ExeOther | QFileDevice::ExeGroup),
                 QFileDevice::Permissions());
        // The owner keeps read, write and enter rights while the group and others have none.
        QVERIFY(QFileInfo(d).permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // A second start finds it and keeps it.
        QCOMPARE(OuvrirDossierPref(l.prog, l.sys), d);
    }

    void systemLinkFollowed()
    {
        Lieux l;
        QDir().mkpath(l.sys);
        QDir().mkpath(l.tmp.filePath("cible"));
        QVERIFY(QFile::link(l.tmp.filePath("cible"), l.sys + "/Sordane"));
        // Under the system's folder a link is resolved, so the target's path is handed back.
        QCOMPARE(OuvrirDossierPref(l.prog, l.sys), l.tmp.filePath("cible"));
    }

    void noSystemFolder()
    {
        Lieux l;
        // An empty system path falls back to making SordanePrefs beside the program.
        QCOMPARE(OuvrirDossierPref(l.prog, QString()), l.prog + "/SordanePrefs");
        QVERIFY(QFileInfo(l.prog + "/SordanePrefs").isDir());
    }

    // A folder that cannot be made gives nothing: the program ends there.
    void cannotBeMade()
    {
        Lieux l;
        fichier(l.tmp.filePath("unfichier"));
        // The "system folder" is a plain file, so nothing can be made under it and the answer is
        // empty.
        QCOMPARE(OuvrirDossierPref(l.prog, l.tmp.filePath("unfichier")), QString());
        fichier(l.prog + "/SordanePrefs");
        QCOMPARE(OuvrirDossierPref(l.prog, QString()), QString());
        // The file standing in the way is left as it is, not replaced by a folder.
        QVERIFY(QFileInfo(l.prog + "/SordanePrefs").isFile());
    }

    void separateurs_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("full stops") << "10.12.2024" << ".";
        QTest::newRow("hyphens") << "2024-12-10" << "-";
        QTest::newRow("slashes") << "12/10/24" << "/";
        QTest::newRow("time") << "14:05" << ":";
        // With no separator in the text, the second argument of SeparateurCourt comes back
        // unchanged.
        QTest::newRow("no separator keeps the former one") << "20241210" << "ancien";
        QTest::newRow("empty") << "" << "ancien";
    }
    void separateurs()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QCOMPARE(SeparateurCourt(texte, "ancien"), attendu);
    }
};

QTEST_GUILESS_MAIN(TstOuverture)
#include "tst_ouverture.moc"
