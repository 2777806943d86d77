// The word lists: their files and their editing.

#include "classify/Dico.h"
#include "classify/DicosFichiers.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Tests the block list and the let-pass list. DicosCharger reads their files, handling line ends,
// case, blanks, encodings, a missing file and a read failure. DicosSauver writes them back byte
// for byte and reports which paths it wrote and which failed, and a Dico is edited by adding,
// deleting, pruning, sorting and arrow keys. File tests write bytes into a QTemporaryDir with
// Ecrire, run the load or save on that folder and read the result with Lire, which gives the text
// <missing> for a file it cannot open. platform::UiRecorder collects the beeps, dialogs and
// messages.
QByteArray Lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Ecrire(const QString &chemin, const QByteArray &octets)
{
    // QFile closes and flushes when f leaves scope, so the bytes are on disk once Ecrire returns;
    // a failed QVERIFY here ends only this helper, though the test is still marked failed.
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

QList<int> Selection(const Dico &d)
{
    return d.SelectedRows();
}

} // namespace

// Qt Test runs each private slot as a test; a slot named x_data supplies rows that x reads with
// QFETCH, and x runs once per row.
class TstDicos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // --- files ---

    void lecture_data()
    {
        // The same bytes go into both files, so each row checks that both lists follow the same
        // reading rules.
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QStringList>("entrees");
        QTest::newRow("CR LF lines") << QByteArray("sex\r\nviagra\r\n") << QStringList{"sex", "viagra"};
        QTest::newRow("capitals read lower case") << QByteArray("VIAGRA\r\n") << QStringList{"viagra"};
        QTest::newRow("blanks inside and at the ends stay") << QByteArray(" make  money \r\n")
                                                            << QStringList{" make  money "};
        QTest::newRow("empty and blank lines are no entries")
            << QByteArray("a\r\n\r\n   \r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("last line without line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        // LF, a lone CR and CR LF each end a line, and the byte-order mark does not become part of
        // the first entry.
        QTest::newRow("LF and CR line ends, byte-order mark")
            << QByteArray("\xEF\xBB\xBF" "a\nb\rc\r\n") << QStringList{"a", "b", "c"};
        QTest::newRow("UTF-8 accents") << QByteArray("R\xC3\x89UNION\r\n") << QStringList{"réunion"};
        QTest::newRow("not UTF-8: read as Latin-1") << QByteArray("caf\xE9\r\n") << QStringList{"café"};
        // The middle line is not valid UTF-8, so only it falls back to Latin-1; the lines around
        // it still decode as UTF-8, and all three come out lower case.
        QTest::newRow("one stray byte: only its line is read as Latin-1")
            << QByteArray("voil\xC3\xA0\r\nCAF\xC9\r\ncaf\xC3\xA9\r\n") << QStringList{"voilà", "café", "café"};
        // An empty file is a successful load of zero entries, not a missing file.
        QTest::newRow("empty file") << QByteArray() << QStringList();
    }
    void lecture()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QStringList, entrees);
        QTemporaryDir dir;
        Ecrire(dir.filePath(DicosFichiers::NomBloquer), octets);
        Ecrire(dir.filePath(DicosFichiers::NomPasser), octets);
        Dico bl, lp;
        // Both files were read, so the load reports success.
        QVERIFY(DicosCharger(bl, lp, dir.path()));
        QCOMPARE(bl.Entrees(), entrees);
        QCOMPARE(lp.Entrees(), entrees);
    }

    void defautsPourUnFichierManquant()
    {
        QTemporaryDir dir;
        // Only the let-pass file exists: the block list falls back to DefautsBloquer's 14 entries,
        // and the load still succeeds.
        Ecrire(dir.filePath(DicosFichiers::NomPasser), "facture\r\n");
        Dico bl, lp;
        QVERIFY(DicosCharger(bl, lp, dir.path()));
        QCOMPARE(bl.Count(), 14);
        QCOMPARE(bl.Entrees(), DicosFichiers::DefautsBloquer());
        QCOMPARE(bl.Entree(0), QStringLiteral("*** spam ***"));
        QCOMPARE(lp.Entrees(), QStringList{"facture"});
    }

    // Loading and saving again without edits gives the same bytes; an
    // emptied list stays empty.
    void allerRetour()
    {
        QTemporaryDir dir;
        // A trailing blank, a double blank and a UTF-8 accent must all survive a load and a save
        // with no edits, byte for byte.
        const QByteArray bloc("*** spam ***\r\nr\xC3\xA9union \r\n  deux  blancs\r\nxxx\r\n");
        Ecrire(dir.filePath(DicosFichiers::NomBloquer), bloc);
        // An empty let-pass file is written back empty and reloads as zero entries.
        Ecrire(dir.filePath(DicosFichiers::NomPasser), QByteArray());
        Dico bl, lp;
        QVERIFY(DicosCharger(bl, lp, dir.path()));
        QVERIFY(DicosSauver(bl, lp, dir.path()));
        QCOMPARE(Lire(dir.filePath(DicosFichiers::NomBloquer)), bloc);
        QCOMPARE(Lire(dir.filePath(DicosFichiers::NomPasser)), QByteArray());
        QVERIFY(DicosCharger(bl, lp, dir.path()));
        QCOMPARE(lp.Count(), 0);

        // A last line without its line end is written with one.
        Ecrire(dir.filePath(DicosFichiers::NomBloquer), "a\r\nb");
        QVERIFY(DicosCharger(bl, lp, dir.path()));
        QVERIFY(DicosSauver(bl, lp, dir.path()));
        // Every entry is written with a CR LF after it, so the missing line end is added.
        QCOMPARE(Lire(dir.filePath(DicosFichiers::NomBloquer)), QByteArray("a\r\nb\r\n"));
    }

    void octetsInvalidesGardes_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("ajout"); // an edit before the save; empty: none
        QTest::addColumn<QByteArray>("ecrit");
        // Lines one and three are valid UTF-8, and lines two and four are not, so those two load
        // as Latin-1.
        const QByteArray fichier("voil\xC3\xA0\r\nd\xE9j\xE0 vu\r\ncaf\xC3\xA9\r\n\x80uro\r\n");
        QTest::newRow("saved without an edit: the same bytes") << fichier << QString() << fichier;
        // The added entry is written in UTF-8 after the kept bytes of the others.
        QTest::newRow("an entry added: the others keep their bytes")
            << fichier << QStringLiteral("très") << fichier + "tr\xC3\xA8s\r\n";
        // The entry loads lower case, yet a save without edits writes the capital bytes back, so
        // each loaded line keeps its raw bytes instead of being re-encoded from the entry.
        QTest::newRow("only the stray byte's line, capitals") << QByteArray("ACH\xC8TE\r\n") << QString()
                                                              << QByteArray("ACH\xC8TE\r\n");
    }
    void octetsInvalidesGardes()
    {
        // A stray byte on one line (a list edited by hand in another
        // encoding) neither turns the other lines' accents into mojibake nor
        // loses its own byte.
        QFETCH(QByteArray, octets);
        QFETCH(QString, ajout);
        QFETCH(QByteArray, ecrit);
        QTemporaryDir dir;
        Ecrire(dir.filePath(DicosFichiers::NomBloquer), octets);
        Dico bl, lp;
        QVERIFY(DicosCharger(bl, lp, dir.path()));
        // An empty ajout means no edit; a false beep means Ajouter accepted the entry.
        if (!ajout.isEmpty())
            QVERIFY(!bl.Ajouter(ajout, QString()).beep);
        QVERIFY(DicosSauver(bl, lp, dir.path()));
        QCOMPARE(Lire(dir.filePath(DicosFichiers::NomBloquer)), ecrit);
        // And it reads back as the same entries.
        const QStringList avant = bl.Entrees();
        QVERIFY(DicosCharger(bl, lp, dir.path()));
        QCOMPARE(bl.Entrees(), avant);
    }

    void echecDeLecture()
    {
        platform::UiRecorder ui;
        QTemporaryDir dir;
        Ecrire(dir.filePath(DicosFichiers::NomBloquer), "sex\r\n");
        // A folder with the let-pass file's name exists where the file should be, so opening it as
        // a file fails.
        QVERIFY(QDir(dir.path()).mkdir(DicosFichiers::NomPasser)); // cannot be read as a file
        Dico bl, lp;
        // The failed load still keeps the block list already read, leaves the let-pass list empty
        // and raises one beep and one Quitter-only dialog.
        QVERIFY(!DicosCharger(bl, lp, dir.path()));
        QCOMPARE(bl.Entrees(), QStringList{"sex"});
        QCOMPARE(lp.Count(), 0);
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(ui.dialogs.size(), 1);
        QCOMPARE(ui.dialogs.at(0).message,
                 QStringLiteral("Erreur pendant le chargement de “Dico LetPass Word.txt”.\nL'application va quitter."));
        QCOMPARE(ui.dialogs.at(0).action, QStringLiteral("Quitter"));
        QVERIFY(ui.dialogs.at(0).cancel.isEmpty() && ui.dialogs.at(0).alternate.isEmpty());
        QCOMPARE(ui.dialogs.at(0).icon, qint16(1));

        // No preferences folder at all.
        QVERIFY(!DicosCharger(bl, lp, dir.filePath("absent")));
        QCOMPARE(ui.dialogs.size(), 2);
    }

    void sansDossierRienNEstEcrit()
    {
        platform::UiRecorder ui;
        QTemporaryDir dir;
        Dico bl, lp;
        bl.Remplacer({"a"});
        ReglesApp::BilanSauvegarde bilan;
        // Saving into a folder that does not exist succeeds without creating it, shows nothing and
        // leaves both lists in the report empty.
        QVERIFY(DicosSauver(bl, lp, dir.filePath("absent"), &bilan));
        QVERIFY(!QFileInfo::exists(dir.filePath("absent")));
        QCOMPARE(ui.beeps + ui.plainMessages.size() + ui.dialogs.size(), 0);
        QVERIFY(bilan.Ecrits.isEmpty() && bilan.Echoues.isEmpty());
    }

    // The save says which files it wrote and which it could not: the quit's
    // list of files not saved is fed from this. A folder in place of a file
    // cannot be replaced, for root too.
    void bilanDeSauvegarde_data()
    {
        // dossierALaPlace names the file to replace with a folder before the save; empty means
        // none.
        QTest::addColumn<QString>("dossierALaPlace");
        QTest::addColumn<QStringList>("ecrits");
        QTest::addColumn<QStringList>("echoues");
        const QString bl = DicosFichiers::NomBloquer;
        const QString lp = DicosFichiers::NomPasser;
        QTest::newRow("both written") << QString() << QStringList{bl, lp} << QStringList{};
        // Once the block list fails, the let-pass list is not attempted and is reported as failed
        // too.
        QTest::newRow("block list fails: the let-pass list is left too") << bl << QStringList{} << QStringList{bl, lp};
        QTest::newRow("let-pass list fails") << lp << QStringList{bl} << QStringList{lp};
    }
    void bilanDeSauvegarde()
    {
        QFETCH(QString, dossierALaPlace);
        QFETCH(QStringList, ecrits);
        QFETCH(QStringList, echoues);
        platform::UiRecorder ui;
        QTemporaryDir dir;
        if (!dossierALaPlace.isEmpty())
            QVERIFY(QDir(dir.path()).mkdir(dossierALaPlace));
        Dico bl, lp;
        bl.Remplacer({"sex"});
        lp.Remplacer({"@ami.example"});
        // The report holds full paths, so the expected names are joined to the folder.
        const auto chemins = [&dir](const QStringList &noms) {
            QStringList r;
            for (const QString &nom : noms)
                r << dir.filePath(nom);
            return r;
        };
        QCOMPARE(DicosFichiers::CheminBloquer(dir.path()), dir.filePath(DicosFichiers::NomBloquer));
        QCOMPARE(DicosFichiers::CheminPasser(dir.path()), dir.filePath(DicosFichiers::NomPasser));

        ReglesApp::BilanSauvegarde bilan;
        // DicosSauver returns true only when no file failed.
        QCOMPARE(DicosSauver(bl, lp, dir.path(), &bilan), echoues.isEmpty());
        QCOMPARE(bilan.Ecrits, chemins(ecrits));
        QCOMPARE(bilan.Echoues, chemins(echoues));
        for (const QString &f : bilan.Ecrits)
            QVERIFY(QFileInfo(f).isFile());
        // QTRY_COMPARE keeps retrying until its timeout, so the single failure message may arrive
        // later through the event loop.
        QTRY_COMPARE(ui.plainMessages.size(), echoues.isEmpty() ? 0 : 1);
    }

    // A save cut short (here: the file-size limit makes the write fail, as a
    // full disk would) leaves the previous file whole and the next file
    // unwritten, and says so.
    void sauvegardeInterrompue_data()
    {
        QTest::addColumn<int>("nbEntrees");
        QTest::newRow("through the write buffer") << 500;
        QTest::newRow("larger than the buffer") << 5000;
    }
    void sauvegardeInterrompue()
    {
        QFETCH(int, nbEntrees);
        platform::UiRecorder ui;
        QTemporaryDir dir;
        const QByteArray ancien("ancien\r\nmot\r\n");
        Ecrire(dir.filePath(DicosFichiers::NomBloquer), ancien);
        Ecrire(dir.filePath(DicosFichiers::NomPasser), ancien);
        Dico bl, lp;
        QStringList beaucoup;
        // Each entry takes roughly 20 bytes, so even 500 entries come to about 10 kB, well past
        // the 1024-byte limit set below.
        for (int i = 0; i < nbEntrees; ++i)
            beaucoup.append(QStringLiteral("entrée numéro %1").arg(i));
        bl.Remplacer(beaucoup);
        lp.Remplacer({"nouveau"});

        // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending
        // the test process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit avant{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &avant), 0);
        rlimit limite = avant;
        // The 13-byte old files fit under this limit, but the new block list does not.
        limite.rlim_cur = 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
        const bool ok = DicosSauver(bl, lp, dir.path());
        // The limit is restored before any check, because a failing QCOMPARE returns from the test
        // and would leave it in force.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &avant), 0);

        QVERIFY(!ok);
        QCOMPARE(Lire(dir.filePath(DicosFichiers::NomBloquer)), ancien);
        // The let-pass file also keeps its old bytes: its save never ran after the block list
        // failed.
        QCOMPARE(Lire(dir.filePath(DicosFichiers::NomPasser)), ancien);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left behind
        // Three beeps must come before the single plain message, in that order.
        QTRY_COMPARE(ui.events, (QStringList{"beep", "beep", "beep", "plain"}));
        QCOMPARE(ui.plainMessages,
                 QStringList{"Error ! Please contact the authors.\nEnregistrerDicos, problem while writing file!"});
    }

    // --- editing ---

    void ajouter_data()
    {
        // defiler is the row to scroll to, or -1 for none; choisies are the rows selected
        // afterwards.
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("apres");
        QTest::addColumn<QList<int>>("choisies");
        QTest::addColumn<bool>("beep");
        QTest::addColumn<QString>("son");
        QTest::addColumn<int>("defiler");

        // Sexy is stored lower case and contains the existing entry sex, so both rows are selected
        // and TuutTuut plays; in both similar-entry rows the scroll target is row 0.
        QTest::newRow("similar entry inside the word")
            << QStringList{"sex", "viagra"} << "Sexy" << "" << QStringList{"sex", "viagra", "sexy"}
            << QList<int>{0, 2} << false << "TuutTuut" << 0;
        QTest::newRow("word inside a similar entry") << QStringList{"make money"} << "money" << ""
                                                     << QStringList{"make money", "money"} << QList<int>{0, 1}
                                                     << false << "TuutTuut" << 0;
        // An entry equal apart from case is refused with a beep, no sound and no change.
        QTest::newRow("equal entry refuses") << QStringList{"viagra"} << "VIAGRA" << "" << QStringList{"viagra"}
                                             << QList<int>{0} << true << "" << 0;
        // With no similar entry, the new row alone is selected, Bop plays and the scroll target is
        // the new count, here 2.
        QTest::newRow("selected text when the field is empty")
            << QStringList{"viagra"} << "" << "Prix CHOC" << QStringList{"viagra", "prix choc"} << QList<int>{1}
            << false << "Bop" << 2;
        QTest::newRow("the field wins over the selection") << QStringList() << "promo" << "autre" << QStringList{"promo"}
                                                           << QList<int>{0} << false << "Bop" << 1;
        // Each line end, CR LF or LF, becomes one blank.
        QTest::newRow("a selection over two lines becomes one line")
            << QStringList() << "" << "Gros\r\nGains\nici" << QStringList{"gros gains ici"} << QList<int>{0} << false
            << "Bop" << 1;
        QTest::newRow("nothing to add") << QStringList{"a"} << "" << "" << QStringList{"a"} << QList<int>{} << true
                                        << "" << -1;
        QTest::newRow("blanks only: would match every message")
            << QStringList{"a"} << "   " << "" << QStringList{"a"} << QList<int>{} << true << "" << -1;
        QTest::newRow("blanks inside are kept") << QStringList() << " du cash " << "" << QStringList{" du cash "}
                                                << QList<int>{0} << false << "Bop" << 1;
    }
    void ajouter()
    {
        QFETCH(QStringList, avant);
        QFETCH(QString, champ);
        QFETCH(QString, selection);
        QFETCH(QStringList, apres);
        QFETCH(QList<int>, choisies);
        QFETCH(bool, beep);
        QFETCH(QString, son);
        QFETCH(int, defiler);
        Dico d;
        d.Remplacer(avant);
        // Version is compared below to prove the list changes exactly when the add is accepted.
        const quint64 version = d.Version();
        const Dico::Resultat r = d.Ajouter(champ, selection);
        QCOMPARE(d.Entrees(), apres);
        QCOMPARE(Selection(d), choisies);
        QCOMPARE(r.beep, beep);
        QCOMPARE(r.son, son);
        QCOMPARE(r.defiler, defiler);
        // An accepted add asks for the field to be cleared and the messages reclassified, and a
        // refusal asks for neither.
        QCOMPARE(r.viderChamp, !beep);
        QCOMPARE(r.reclasser, !beep);
        QCOMPARE(d.Version() != version, !beep);
    }

    void supprimer_data()
    {
        QTest::addColumn<QList<int>>("choisies");
        QTest::addColumn<QStringList>("apres");
        QTest::addColumn<QList<int>>("selection");
        // After the deletion, the row that followed the last deleted one is selected: r5, now row
        // 3; with nothing after it, as when rows 4 and 5 go, the new last row is selected.
        QTest::newRow("rows 2 and 4") << QList<int>{2, 4} << QStringList{"r0", "r1", "r3", "r5"} << QList<int>{3};
        QTest::newRow("rows 4 and 5") << QList<int>{4, 5} << QStringList{"r0", "r1", "r2", "r3"} << QList<int>{3};
        QTest::newRow("every row") << QList<int>{0, 1, 2, 3, 4, 5} << QStringList() << QList<int>{};
    }
    void supprimer()
    {
        QFETCH(QList<int>, choisies);
        QFETCH(QStringList, apres);
        QFETCH(QList<int>, selection);
        Dico d;
        d.Remplacer({"r0", "r1", "r2", "r3", "r4", "r5"});
        for (int r : choisies)
            d.SetSelected(r, true);
        const Dico::Resultat res = d.Supprimer();
        QCOMPARE(d.Entrees(), apres);
        QCOMPARE(Selection(d), selection);
        // Every successful deletion plays Whit and asks for a reclassification.
        QCOMPARE(res.son, QStringLiteral("Whit"));
        QVERIFY(res.reclasser && !res.beep);
    }

    void supprimerSansSelection()
    {
        Dico d;
        d.Remplacer({"a", "b"});
        d.SetSelected(1, true);
        // With nothing selected, Supprimer beeps, removes nothing and asks for no
        // reclassification.
        d.FocusChamp(); // a click into the field clears the selection
        const Dico::Resultat res = d.Supprimer();
        QVERIFY(res.beep && !res.reclasser && res.son.isEmpty());
        QCOMPARE(d.Count(), 2);
    }

    void elaguer_data()
    {
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<QStringList>("apres");
        // An entry is removed when it contains another entry, wherever that entry stands in the
        // list, and the second copy of a duplicate is removed too.
        QTest::newRow("longer entries go") << QStringList{"sex", "sexy", "unisex", "viagra", "sex"}
                                           << QStringList{"sex", "viagra"};
        QTest::newRow("shorter later entry stays") << QStringList{"make money", "money"} << QStringList{"money"};
        QTest::newRow("nothing to prune") << QStringList{"a", "b"} << QStringList{"a", "b"};
    }
    void elaguer()
    {
        QFETCH(QStringList, avant);
        QFETCH(QStringList, apres);
        Dico d;
        d.Remplacer(avant);
        // A row selected before pruning does not survive it.
        d.SetSelected(0, true);
        const Dico::Resultat res = d.Elaguer();
        QCOMPARE(d.Entrees(), apres);
        QVERIFY(res.reclasser && !res.beep && res.son.isEmpty());
        // After pruning, the scroll target is the new count.
        QCOMPARE(res.defiler, d.Count());
        QVERIFY(Selection(d).isEmpty());
    }

    void trier()
    {
        Dico d;
        d.Remplacer({"xxx", "drug", "sex"});
        // Trier emits Reset exactly once for the whole reorder.
        QSignalSpy reset(&d, &Dico::Reset);
        d.Trier();
        QCOMPARE(d.Entrees(), (QStringList{"drug", "sex", "xxx"}));
        QCOMPARE(reset.count(), 1);
    }

    // Empty and blank entries never get in, whatever the source of the list.
    void jamaisDEntreeVide()
    {
        Dico d;
        // Remplacer applies the loading rules: empty and blank-only entries are dropped, a line
        // end becomes a blank and capitals become lower case.
        d.Remplacer({"", "  ", "\t", "A\r\nB", "ok"});
        QCOMPARE(d.Entrees(), (QStringList{"a b", "ok"}));
    }

    void fleches_data()
    {
        // pas is -1 for up and 1 for down; texte is the entry of the row selected after the key.
        QTest::addColumn<QList<int>>("choisies");
        QTest::addColumn<int>("pas");
        QTest::addColumn<QString>("texte");
        QTest::newRow("up from row 3") << QList<int>{3} << -1 << "r2";
        // With nothing selected, either direction starts at row 0.
        QTest::newRow("up, nothing selected") << QList<int>{} << -1 << "r0";
        QTest::newRow("down, nothing selected") << QList<int>{} << 1 << "r0";
        // With several rows selected, down keeps the last selected row and up keeps the first,
        // instead of moving past them.
        QTest::newRow("down, rows 1 and 4") << QList<int>{1, 4} << 1 << "r4";
        QTest::newRow("up, rows 1 and 4") << QList<int>{1, 4} << -1 << "r1";
        // Down on the last row stays on it.
        QTest::newRow("down from the last row") << QList<int>{5} << 1 << "r5";
    }
    void fleches()
    {
        QFETCH(QList<int>, choisies);
        QFETCH(int, pas);
        QFETCH(QString, texte);
        Dico d;
        d.Remplacer({"r0", "r1", "r2", "r3", "r4", "r5"});
        for (int r : choisies)
            d.SetSelected(r, true);
        bool beep = true;
        // The second and third arguments are the shortcut key and the interface-free flag; an
        // accepted key clears beep.
        QCOMPARE(d.ToucheFleche(pas, false, true, &beep), texte);
        QVERIFY(!beep);
        QVERIFY(d.ToucheFleche(pas, true, true, &beep).isNull()); // with the shortcut key
        QVERIFY(d.ToucheFleche(pas, false, false, &beep).isNull()); // interface busy
        // After the two refused calls, beep is set.
        QVERIFY(beep);
        Dico vide;
        // An empty list has no row to move to and gives a null string.
        QVERIFY(vide.ToucheFleche(pas, false, true, &beep).isNull());
    }
};

// QTEST_GUILESS_MAIN builds main around a QCoreApplication, and the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstDicos)
#include "tst_dicos.moc"
