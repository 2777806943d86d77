/*
 * Tests moving or copying the preferences folder between the system location and the folder beside
 * the program, and the copying of a folder tree. Before each test, init builds a fresh temporary
 * tree holding a filled "Sordane" folder and records its listing in m_attendu. Each test sets the
 * dialog answer on a platform::UiRecorder, runs Prefs::DeplDossPref on an AppState, and then
 * checks four things: where DossierPref now points, the listings on disk, the dialogs and messages
 * shown, and the beep count.
 */
#include "core/AppState.h"
#include "platform/UiServices.h"
#include "prefs/DeplDossPref.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

namespace {

// Creates missing parent folders first, so a path into a subfolder that does not exist yet still
// works; if the open fails, nothing is written and no error is raised.
void Ecrire(const QString &chemin, const QByteArray &octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly))
        f.write(octets);
}

// A preferences folder as the program leaves it: files, a sound folder, a
// hidden file and a link.
void Remplir(const QString &dossier)
{
    QDir().mkpath(dossier);
    Ecrire(dossier + QStringLiteral("/Sordane Prefs.txt"), "Date Launch :@: 2024-03-05 14:07:09\r\n");
    Ecrire(dossier + QStringLiteral("/Dico Block Word.txt"), "viagra\r\n");
    Ecrire(dossier + QStringLiteral("/SordaneSounds/Bop.wav"), QByteArray(3000, 'w'));
    Ecrire(dossier + QStringLiteral("/.cache"), "x");
    // The link text is relative to the link's own folder; copieDArbre relies on this to check that
    // a copied link points into the copy.
    QFile::link(QStringLiteral("Dico Block Word.txt"), dossier + QStringLiteral("/lien"));
}

// Every entry below a folder with its content (a link as its link text).
QStringList Arbre(const QString &dossier)
{
    QStringList out;
    // Hidden and System are included so the ".cache" file and the link are listed too;
    // NoDotAndDotDot leaves out "." and "..".
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        const QString rel = QDir(dossier).relativeFilePath(fi.filePath());
        if (fi.isSymLink()) {
            // symLinkTarget returns an absolute path, so only its last component is kept; that way
            // a link in the source and one in a copy give the same line.
            out << rel + QStringLiteral(" -> ") + QFile::symLinkTarget(fi.filePath()).section(u'/', -1);
        } else if (fi.isDir()) {
            out << rel + u'/';
        } else {
            QFile f(fi.filePath());
            f.open(QIODevice::ReadOnly);
            // A file is compared by the hash of its bytes, not by its size or date.
            out << rel + QStringLiteral(" ") + QString::number(qHash(f.readAll()));
        }
    }
    // The iterator's order is not fixed, so the list is sorted to make two listings comparable.
    out.sort();
    return out;
}

// Compares the device numbers of two paths; gives false if either stat call fails.
bool AutreSystemeDeFichiers(const QString &a, const QString &b)
{
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev != sb.st_dev;
}

} // namespace

class TstDeplPrefs : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Used only by the cross-file-system rows, to hold the program folder on another device.
    std::unique_ptr<QTemporaryDir> m_shm;
    QString m_systeme;   // holds "Sordane"
    QString m_programme; // holds "SordanePrefs"
    QStringList m_attendu;

private Q_SLOTS:
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        // Despite the field comments, m_systeme is the parent "config" folder and m_programme is
        // the empty "programme" folder; "Sordane" is filled inside config.
        m_systeme = m_tmp->filePath(QStringLiteral("config"));
        m_programme = m_tmp->filePath(QStringLiteral("programme"));
        QDir().mkpath(m_systeme);
        QDir().mkpath(m_programme);
        Remplir(m_systeme + QStringLiteral("/Sordane"));
        m_attendu = Arbre(m_systeme + QStringLiteral("/Sordane"));
        // The six entries are: two text files, the sound folder, its wav file, the hidden file and
        // the link.
        QCOMPARE(m_attendu.size(), 6);
    }

    void cleanup()
    {
        // Removes the temporary folders and their contents, because init runs again before each
        // test function.
        m_tmp.reset();
        m_shm.reset();
    }

    void deplacerOuCopier_data()
    {
        QTest::addColumn<qint16>("reponse");
        QTest::addColumn<bool>("autreFS");
        QTest::addColumn<bool>("ancienEnTravers"); // an older "SordanePrefs" already there
        // The answer values follow the dialog checked below: 1 is the "Déplacer" button and 3 the
        // "Copier" button.
        QTest::newRow("move") << qint16(1) << false << false;
        QTest::newRow("copy") << qint16(3) << false << false;
        QTest::newRow("move across file systems") << qint16(1) << true << false;
        QTest::newRow("copy across file systems") << qint16(3) << true << false;
        QTest::newRow("move over an older folder") << qint16(1) << false << true;
    }

    void deplacerOuCopier()
    {
        QFETCH(qint16, reponse);
        QFETCH(bool, autreFS);
        QFETCH(bool, ancienEnTravers);
        if (autreFS) {
            // If /dev/shm is missing or sits on the same device as the temp folder, this row is
            // skipped rather than failed.
            m_shm = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/sordane-XXXXXX"));
            if (!m_shm->isValid() || !AutreSystemeDeFichiers(m_shm->path(), m_tmp->path()))
                QSKIP("No second file system: /dev/shm is missing or on the same device as the temp folder");
            // Changes m_programme for this row only; init sets it again before the next one.
            m_programme = m_shm->path();
        }
        const QString final = m_programme + QStringLiteral("/SordanePrefs");
        // Leaves an old file in the destination; since the final listing must equal m_attendu,
        // that file must not survive the move.
        if (ancienEnTravers)
            Ecrire(final + QStringLiteral("/vieux.txt"), "ancien");

        platform::UiRecorder ui;
        // The recorder hands out this answer to the single dialog that is shown.
        ui.dialogAnswers = {reponse};
        AppState app;
        const QString src = m_systeme + QStringLiteral("/Sordane");
        app.DossierPref = src;
        Prefs::DeplDossPref(app, m_systeme, QStringLiteral("Sordane"), m_programme, QStringLiteral("SordanePrefs"));

        QCOMPARE(ui.dialogs.size(), 1);
        QCOMPARE(ui.dialogs[0].message, QStringLiteral("Souhaitez-vous déplacer ou copier le dossier préférences ?"));
        QCOMPARE(ui.dialogs[0].action, QStringLiteral("Déplacer"));
        QCOMPARE(ui.dialogs[0].cancel, QStringLiteral("Annuler"));
        QCOMPARE(ui.dialogs[0].alternate, QStringLiteral("Copier"));

        QCOMPARE(app.DossierPref, final);
        QCOMPARE(Arbre(final), m_attendu);
        // The source folder must still exist after a copy (3) and be gone after a move (1).
        QCOMPARE(QFileInfo::exists(src), reponse == 3);
        if (reponse == 3)
            QCOMPARE(Arbre(src), m_attendu);
        // No working copy left behind.
        QCOMPARE(QDir(m_programme).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"SordanePrefs"});
        // Lets queued events run for 400 ms before the beep count is read.
        QTest::qWait(400);
        QCOMPARE(ui.beeps, 1);
        QVERIFY2(ui.plainMessages.isEmpty(), qPrintable(ui.plainMessages.join(u'\n')));
    }

    void rienNeChange_data()
    {
        QTest::addColumn<qint16>("reponse");
        QTest::addColumn<bool>("destAbsente");
        QTest::addColumn<int>("bips");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancel") << qint16(2) << false << 1 << QString();
        // With the destination parent removed, nothing changes, but two beeps are expected instead
        // of one.
        QTest::newRow("destination folder missing") << qint16(1) << true << 2 << QString();
        // An answer that matches no button gives an error message and three beeps.
        QTest::newRow("answer of no button") << qint16(0) << false << 3
                                             << QStringLiteral("Error ! Please contact the authors. DeplDossPref\nrep = 0");
    }

    void rienNeChange()
    {
        QFETCH(qint16, reponse);
        QFETCH(bool, destAbsente);
        QFETCH(int, bips);
        QFETCH(QString, message);
        if (destAbsente)
            QDir(m_programme).removeRecursively();
        platform::UiRecorder ui;
        ui.dialogAnswers = {reponse};
        AppState app;
        const QString src = m_systeme + QStringLiteral("/Sordane");
        app.DossierPref = src;
        Prefs::DeplDossPref(app, m_systeme, QStringLiteral("Sordane"), m_programme, QStringLiteral("SordanePrefs"));
        QCOMPARE(app.DossierPref, src);
        QCOMPARE(Arbre(src), m_attendu);
        QVERIFY(!QFileInfo::exists(m_programme + QStringLiteral("/SordanePrefs")));
        QTest::qWait(400);
        QCOMPARE(ui.beeps, bips);
        QCOMPARE(ui.plainMessages, message.isEmpty() ? QStringList() : QStringList{message});
    }

    void dossierPrefIncoherent()
    {
        platform::UiRecorder ui;
        AppState app;
        // DossierPref points somewhere other than the source folder passed in, so an error is
        // reported before any dialog is shown.
        app.DossierPref = m_tmp->filePath(QStringLiteral("ailleurs"));
        Prefs::DeplDossPref(app, m_systeme, QStringLiteral("Sordane"), m_programme, QStringLiteral("SordanePrefs"));
        QVERIFY(ui.dialogs.isEmpty());
        QCOMPARE(ui.plainMessages.size(), 1);
        QVERIFY(ui.plainMessages[0].startsWith(QStringLiteral("Error ! Please contact the authors. DeplDossPref\nDossierPref : ")));
        QVERIFY(ui.plainMessages[0].contains(QStringLiteral("\n DossPrefSrc+NomPrefSrc : ")));
        QCOMPARE(Arbre(m_systeme + QStringLiteral("/Sordane")), m_attendu);
    }

    void lienVersLeDossier()
    {
        // The portable item is a link to the real folder, kept elsewhere.
        const QString reel = m_tmp->filePath(QStringLiteral("ailleurs/Vrai"));
        QVERIFY(QDir().mkpath(m_tmp->filePath(QStringLiteral("ailleurs"))));
        // Moves the real folder out of config, so the link is now the only way to reach it.
        QVERIFY(QDir().rename(m_systeme + QStringLiteral("/Sordane"), reel));
        const QString lien = m_programme + QStringLiteral("/SordanePrefs");
        QVERIFY(QFile::link(reel, lien));

        platform::UiRecorder ui;
        ui.dialogAnswers = {1};
        AppState app;
        app.DossierPref = lien;
        // The direction is reversed here: the source is the link beside the program and the
        // destination is the system folder.
        Prefs::DeplDossPref(app, m_programme, QStringLiteral("SordanePrefs"), m_systeme, QStringLiteral("Sordane"));
        const QString final = m_systeme + QStringLiteral("/Sordane");
        QCOMPARE(app.DossierPref, final);
        QCOMPARE(Arbre(final), m_attendu);
        // After a move both the real folder and the link that led to it are gone.
        QVERIFY(!QFileInfo::exists(reel));
        // The path may not exist at all afterwards; it only must no longer be a symlink.
        QVERIFY(!QFileInfo(lien).isSymLink());
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void refuseDeSeRemplacer()
    {
        // "SordanePrefs" beside the program is a link to the system folder
        // itself: the item in the way of a move back is the very folder in use.
        const QString reel = m_systeme + QStringLiteral("/Sordane");
        const QString lien = m_programme + QStringLiteral("/SordanePrefs");
        QVERIFY(QFile::link(reel, lien));

        platform::UiRecorder ui;
        ui.dialogAnswers = {1};
        AppState app;
        app.DossierPref = lien;
        Prefs::DeplDossPref(app, m_programme, QStringLiteral("SordanePrefs"), m_systeme, QStringLiteral("Sordane"));
        QCOMPARE(app.DossierPref, lien);
        QCOMPARE(Arbre(reel), m_attendu);
        QVERIFY(QFileInfo(lien).isSymLink());
        QCOMPARE(ui.plainMessages.size(), 1);
        QVERIFY(ui.plainMessages[0].contains(QStringLiteral("cannot replace itself")));
        // Config must hold only the original folder, with no working copy left behind.
        QCOMPARE(QDir(m_systeme).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Sordane"});
        QTest::qWait(400);
        // Two beeps are expected when the move is refused.
        QCOMPARE(ui.beeps, 2);
    }

    void copieDArbre()
    {
        const QString dest = m_tmp->filePath(QStringLiteral("copie"));
        // CopierArbre returns true on success and reproduces the listing exactly.
        QVERIFY(Prefs::CopierArbre(m_systeme + QStringLiteral("/Sordane"), dest));
        QCOMPARE(Arbre(dest), m_attendu);
        // The link stays relative: it points into the copy, not back to the source.
        QCOMPARE(QFile::symLinkTarget(dest + QStringLiteral("/lien")), dest + QStringLiteral("/Dico Block Word.txt"));
        // Fails when the source is missing, and (next line) when the destination already exists.
        QVERIFY(!Prefs::CopierArbre(m_tmp->filePath(QStringLiteral("absent")), m_tmp->filePath(QStringLiteral("x"))));
        QVERIFY(!Prefs::CopierArbre(m_systeme + QStringLiteral("/Sordane"), dest)); // never into an existing one
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstDeplPrefs)
#include "tst_deplprefs.moc"
