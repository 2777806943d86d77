// The history window, offscreen, beside a real main window: what it shows,
// its frame, the export in encodings of the encoding list (one of them
// served by iconv, outside the converter names Qt knows) read back, the
// refusals that leave a file untouched, the clearing, the size limit, the
// records a purge appends, and its close rules; a record with a huge field
// shown cut while the history and its export stay whole.
#include "core/AppState.h"
#include "core/FileTypes.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "prefs/PrefsModel.h"
#include "support/TestEnv.h"
#include "textcodec/Encodages.h"
#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/history/ReglesWinLog.h"
#include "ui/history/WinLog.h"
#include "ui/main/MoteurRuns.h"
#include "ui/main/WinMain.h"
#include "util/TexteAffiche.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The record separator, 89 asterisks then CRLF; every record ends with it, and the shown-text
// checks count records by the asterisk run alone, since the window shows LF line ends.
const QByteArray kSep = QByteArray(89, '*') + "\r\n";

// Builds one history record in its CRLF layout: size line, sender, subject, blank line, a fixed
// body, blank line, separator. The sender starts at offset 20, after the 15 characters of "Taille
// : 2 Ko\r\n" and the 5 of "De : ".
QString enreg(const QString &de, const QString &objet)
{
    return QStringLiteral("Taille : 2 Ko\r\nDe : ") + de + QStringLiteral("\r\nObjet : ") + objet
           + QStringLiteral("\r\n\r\nCorps.\r\n\r\n") + QString::fromLatin1(kSep);
}

// Two records with letters of Latin 1 and of the Icelandic sets.
const QString kHistoire = enreg(QStringLiteral("Þóra <t@x.is>"), QStringLiteral("Réunion à 9 h"))
                          + enreg(QStringLiteral("Ása <a@x.is>"), QStringLiteral("Þakka þér"));

// Gives an empty array when the file cannot be opened, so a missing export fails the comparisons
// instead of stopping the run.
QByteArray lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so the file holds exactly these bytes; tests use it to seed a file whose
// later content shows whether an export replaced it or left it alone.
void ecrire(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// Counts emergency stops, so the key test can tell whether Escape reached the run engine.
class MoteurTest : public MoteurRuns
{
public:
    int arrets = 0;
    void TraitArretUrg() override { ++arrets; }
};

} // namespace

// Each test function gets its own main window, created in init and deleted in cleanup. The
// application state and both temporary folders live for the whole run, so init resets every state
// field the history window reads or writes.
class TstWinLog : public QObject
{
    Q_OBJECT

    WinMain *win() const { return WinMain::Instance(); }
    // The folder for exports, kept apart from the portable preferences folder.
    QString dossier() const { return m_tmp.path(); }

private Q_SLOTS:
    // Runs once, before any main window exists. The preferences file with one account is written
    // so that start-up finds an existing setup.
    void initTestCase()
    {
        FileTypes::_Initialize();
        Ressources::SetFolder(testsupport::ResourceDir());
        QVERIFY(m_portable.isValid() && m_tmp.isValid());
        QVERIFY(QDir(m_portable.path()).mkdir(QStringLiteral("SordanePrefs")));
        // Not a first start: nothing waits for an answer at the end of start-up.
        Prefs::PrefsModel m;
        m.Comptes << Prefs::CompteDefaut(QStringLiteral("Compte 1"));
        ecrire(m_portable.filePath(QStringLiteral("SordanePrefs/Sordane Prefs.txt")), m.Ecrire());
        // The encoding list is built here once; its 106 entries are the count the pop-up tests
        // compare against.
        m_app.CreerTabEncod();
        QCOMPARE(m_app.EncodFich.size(), 106);
    }

    // Each test starts from a finished start-up, with the history, limit, encoding choice, export
    // path and frame at known values.
    void init()
    {
        // Cleared first so that the wait below sees this window's own end of start-up, not a flag
        // left set by the test before.
        Fncts::DrapMenu = false;
        WinMain::SetMoteurRuns(&m_moteur);
        WinMain::SetLieuxPrefs(m_portable.path(), QString());
        win();
        QTRY_VERIFY(Fncts::DrapMenu);
        m_app.DrapOkQuit = false;
        m_app.AffHelpTag = true;
        m_app.HistMessSupp = kHistoire;
        m_app.HistMaxTaille = 200;
        m_app.HistEncIndex = 0;
        m_app.FichLog.clear();
        m_app.WlogEcrEnCours = false;
        // -1 stands for no stored frame, so the window opens at its default of 20, 60, 770, 400.
        m_app.WLogL = m_app.WLogT = m_app.WLogW = m_app.WLogH = -1;
        m_moteur.arrets = 0;
    }

    void cleanup()
    {
        if (WinMain::Exists())
            delete WinMain::Instance();
        WinMain::SetMoteurRuns(nullptr);
    }

    // The stored encoding index is set before opening, so the pop-up's starting row shows that it
    // is read at opening.
    void ouverture()
    {
        m_app.HistEncIndex = 25;
        WinLog *w = WinLog::Instance();
        QVERIFY(w->isVisible());
        QCOMPARE(WinLog::Instance(), w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Messages supprimés"));
        QVERIFY(win()->BevButtAffLog()->Value());
        QCOMPARE(w->geometry(), QRect(20, 60, 770, 400));
        // Opening also writes the frame it used back into the state.
        QCOMPARE((QList<int>{m_app.WLogL, m_app.WLogT, m_app.WLogW, m_app.WLogH}), (QList<int>{20, 60, 770, 400}));
        // The window shows the history with CRLF turned into LF, scrolled to its end.
        QCOMPARE(w->EditFieldLog()->toPlainText(), QString(kHistoire).replace(QStringLiteral("\r\n"), "\n"));
        QScrollBar *barre = w->EditFieldLog()->verticalScrollBar();
        QCOMPARE(barre->value(), barre->maximum());

        // The pop-up: the 106 names in list order, the placeholder gone.
        QComboBox *p = w->PopupEncodSrc();
        QCOMPARE(p->count(), 106);
        QCOMPARE(p->itemText(0), QStringLiteral("UTF8"));
        QCOMPARE(p->itemText(25), QStringLiteral("ISOLatin1"));
        QCOMPARE(p->itemText(68), QStringLiteral("MacRoman"));
        QCOMPARE(p->itemText(105), QStringLiteral("EBCDIC_CP037"));
        QCOMPARE(p->findText(QStringLiteral("MacRoman")), 68);
        QCOMPARE(p->currentIndex(), 25);

        // The size limit: 200 shows 2, with its help tag.
        QCOMPARE(w->SliderHistMaxTaille()->value(), 2);
        QCOMPARE(w->SliderHistMaxTaille()->toolTip(),
                 QStringLiteral("200 ko (≈ caractères)\nTaille maximum de l'historique"));
        QVERIFY(w->InitLog);
        // The offscreen platform may not activate the window, so focus is only required when it is
        // active.
        QTRY_VERIFY(w->CanvFocus()->hasFocus() || !w->isActiveWindow());

        // The slider sets the limit in steps of 100 ko.
        w->SliderHistMaxTaille()->setValue(1);
        QCOMPARE(m_app.HistMaxTaille, 100);
        w->SliderHistMaxTaille()->setValue(99);
        QCOMPARE(m_app.HistMaxTaille, 9900);
        QCOMPARE(w->SliderHistMaxTaille()->toolTip(),
                 QStringLiteral("9 900 ko (≈ caractères)\nTaille maximum de l'historique"));
    }

    // A stored frame is kept only if its top is at least 38, its right edge fits the 800-pixel
    // screen (30 + 770 = 800 fits, 31 + 770 = 801 does not) and its height is at least 400;
    // otherwise the default replaces it.
    void cadre_data()
    {
        QTest::addColumn<QRect>("memorise");
        QTest::addColumn<QRect>("cadre");
        const QRect defaut(20, 60, 770, 400);
        QTest::newRow("top 37") << QRect(10, 37, 770, 400) << defaut;
        QTest::newRow("top 38") << QRect(10, 38, 770, 400) << QRect(10, 38, 770, 400);
        QTest::newRow("right edge on the screen's") << QRect(30, 50, 770, 400) << QRect(30, 50, 770, 400);
        QTest::newRow("one pixel past it") << QRect(31, 50, 770, 400) << defaut;
        QTest::newRow("height 399") << QRect(10, 50, 770, 399) << defaut;
    }
    void cadre()
    {
        QFETCH(QRect, memorise);
        QFETCH(QRect, cadre);
        // The rows assume an 800-pixel-wide primary screen.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().width(), 800);
        m_app.WLogL = qint16(memorise.x());
        m_app.WLogT = qint16(memorise.y());
        m_app.WLogW = qint16(memorise.width());
        m_app.WLogH = qint16(memorise.height());
        QCOMPARE(WinLog::Instance()->geometry(), cadre);
    }

    // The export in three encodings, one of them served by iconv: the file
    // holds the history in that encoding and decodes back to it.
    void exporter_data()
    {
        QTest::addColumn<int>("rang");
        QTest::addColumn<QByteArray>("debut"); // the bytes of "Þóra"
        QTest::newRow("UTF8") << 0 << QByteArray("\xC3\x9E\xC3\xB3ra");
        QTest::newRow("ISOLatin1") << 25 << QByteArray("\xDE\xF3ra");
        QTest::newRow("MacIcelandic, through iconv") << 59 << QByteArray("\xDE\x97ra");
    }
    void exporter()
    {
        QFETCH(int, rang);
        QFETCH(QByteArray, debut);
        const TextEncod &encod = m_app.EncodFich.at(rang);
        // Each row's encoding must have a converter, and only index 59 may be served by iconv.
        QVERIFY(encod.HasConverter());
        QCOMPARE(encod.ParIconv, rang == 59);
        const QString fichier = QDir(dossier()).filePath(QStringLiteral("export %1.txt").arg(rang));
        // Old content is seeded so that the exact decode below proves the export replaced the file
        // rather than appended to it.
        ecrire(fichier, "ancien contenu");

        // The recorder captures choosers, dialogs, messages and beeps, and answers the next save
        // chooser with the queued path.
        platform::UiRecorder ui;
        ui.chooserAnswers = {fichier};
        WinLog *w = WinLog::Instance();
        w->PopupEncodSrc()->setCurrentIndex(rang);
        w->BoutonEnreg()->click();

        QCOMPARE(ui.choosers.size(), 1);
        QVERIFY(ui.choosers.first().save);
        QCOMPARE(ui.choosers.first().title, QStringLiteral("Sélectionner le dossier de sauvegarde :"));
        QCOMPARE(ui.choosers.first().suggestedName, QStringLiteral("Log Sordane.txt"));
        QVERIFY2(ui.plainMessages.isEmpty(), qPrintable(ui.plainMessages.join('\n')));
        const QByteArray octets = lire(fichier);
        // Offset 20 holds in all three encodings because everything before the name is ASCII, one
        // byte per character.
        QCOMPARE(octets.indexOf(debut), 20); // after "Taille : 2 Ko\r\nDe : "
        // Decoding the whole file gives back the history with its CRLF line ends, so the export
        // writes the history as stored.
        QCOMPARE(textcodec::DecodeOctets(encod, octets), kHistoire);
        QCOMPARE(m_app.FichLog, fichier);
        // Choosing in the pop-up does not store the index; fermeture checks the store at close.
        QCOMPARE(m_app.HistEncIndex, qint16(0)); // stored when the window closes

        // The next export starts from that file.
        ui.chooserAnswers = {};
        w->BoutonEnreg()->click();
        QCOMPARE(ui.choosers.last().startFolder, dossier());
        QCOMPARE(ui.choosers.last().suggestedName, QStringLiteral("export %1.txt").arg(rang));
    }

    // Refusals leave the chosen file as it was.
    void exportRefuse_data()
    {
        QTest::addColumn<int>("rang");
        QTest::addColumn<bool>("dossierChoisi");
        QTest::addColumn<QString>("message");
        QTest::newRow("an encoding this system cannot write")
            << 39 << false << QStringLiteral("Le jeu de caractères « MacArabic » ne peut pas être écrit sur ce système");
        QTest::newRow("a folder chosen") << 0 << true << QString();
    }
    void exportRefuse()
    {
        QFETCH(int, rang);
        QFETCH(bool, dossierChoisi);
        QFETCH(QString, message);
        // Checked in both rows, so the first row's premise stays true whatever row runs.
        QVERIFY(!m_app.EncodFich.at(39).HasConverter());
        const QString fichier = QDir(dossier()).filePath(QStringLiteral("garde.txt"));
        const QString sousDossier = QDir(dossier()).filePath(QStringLiteral("un dossier"));
        QVERIFY(QDir().mkpath(sousDossier));
        ecrire(fichier, "à garder");
        // A known previous export path, to show that a refused export does not replace it.
        m_app.FichLog = QDir(dossier()).filePath(QStringLiteral("avant.txt"));

        platform::UiRecorder ui;
        ui.chooserAnswers = {dossierChoisi ? sousDossier : fichier};
        WinLog *w = WinLog::Instance();
        w->PopupEncodSrc()->setCurrentIndex(rang);
        w->BoutonEnreg()->click();

        QCOMPARE(lire(fichier), QByteArray("à garder"));
        QVERIFY(QFileInfo(sousDossier).isDir());
        QCOMPARE(m_app.FichLog, QDir(dossier()).filePath(QStringLiteral("avant.txt")));
        QCOMPARE(m_app.HistMessSupp, kHistoire);
        QCOMPARE(ui.beeps, 1);
        if (dossierChoisi) {
            QCOMPARE(ui.dialogs.size(), 1);
            QCOMPARE(ui.dialogs.first().message, QStringLiteral("Remplacement impossible !"));
            QCOMPARE(ui.dialogs.first().action, QStringLiteral("Annuler"));
            QVERIFY(ui.dialogs.first().cancel.isEmpty());
            QCOMPARE(ui.dialogs.first().icon, qint16(1));
        } else {
            QCOMPARE(ui.plainMessages.size(), 1);
            QVERIFY2(ui.plainMessages.first().startsWith(message), qPrintable(ui.plainMessages.first()));
        }
    }

    // The export cuts the history to its limit; the window keeps showing
    // what it showed.
    void exportCoupe()
    {
        // 150 records of about 1 045 characters each, some 157 000 in all, well past a limit of
        // 100 that allows at most 100 000 bytes, so the oldest records must go.
        QString longue;
        for (int i = 0; i < 150; ++i)
            longue += enreg(QStringLiteral("n%1@x.test").arg(i), QString(900, QLatin1Char('x')));
        m_app.HistMessSupp = longue;
        m_app.HistMaxTaille = 100;
        const QString fichier = QDir(dossier()).filePath(QStringLiteral("coupe.txt"));
        platform::UiRecorder ui;
        ui.chooserAnswers = {fichier};
        WinLog *w = WinLog::Instance();
        w->BoutonEnreg()->click();
        const QByteArray octets = lire(fichier);
        QVERIFY(octets.size() <= 100000);
        QVERIFY(octets.endsWith(kSep));
        QVERIFY(!octets.contains("n0@x.test"));
        // The history itself is cut to what was written; the text is ASCII, so bytes and
        // characters match.
        QCOMPARE(m_app.HistMessSupp, QString::fromUtf8(octets));
        // The window still shows the first record: cutting the history does not redraw it.
        QVERIFY(w->EditFieldLog()->toPlainText().contains(QStringLiteral("n0@x.test")));
    }

    // What a huge subject or body costs the window is bounded: each record
    // is shown cut, closing line kept; the history and its export are whole.
    void champEnorme()
    {
        // Records with a chosen subject and body, everything else fixed.
        auto avecCorps = [](const QString &objet, const QString &corps) {
            return QStringLiteral("Taille : 2 Ko\r\nDe : a@x.test\r\nObjet : ") + objet
                + QStringLiteral("\r\n\r\n") + corps + QStringLiteral("\r\n\r\n") + QString::fromLatin1(kSep);
        };
        const QString fin = QStringLiteral("FinDuChamp");
        // A one-million-character subject made of words, a one-million-character body with no
        // space, and a body of 500 000 empty lines; each field ends with a marker that must not be
        // shown.
        const QString mots = avecCorps(QStringLiteral("des mots ordinaires ").repeated(50000) + fin, QStringLiteral("x"));
        const QString mot = avecCorps(QStringLiteral("x"), QStringLiteral("abcdefghij").repeated(100000) + fin);
        const QString lignes = avecCorps(QStringLiteral("x"), QStringLiteral("\r\n").repeated(500000) + fin);
        const QString entier = kHistoire + mots + mot + lignes;
        m_app.HistMessSupp = entier;
        // A limit of 9 900 000 is above the roughly five million characters used here, so nothing
        // is cut from the history or its export.
        m_app.HistMaxTaille = 9900;
        auto verifier = [&](WinLog *w, int enregistrements) {
            const QString montre = w->EditFieldLog()->toPlainText();
            QVERIFY(!montre.contains(fin));
            QCOMPARE(montre.count(QString::fromLatin1(kSep.chopped(2))), enregistrements);
            QVERIFY(montre.startsWith(QString(kHistoire).replace(QStringLiteral("\r\n"), "\n")));
            // The shown text is bounded per record, and no line exceeds the longest line allowed
            // plus one.
            QVERIFY(montre.size() < enregistrements * (TexteAffiche::MaxTexte + 200));
            for (const QStringView ligne : QStringView(montre).split(u'\n'))
                QVERIFY(ligne.size() <= TexteAffiche::MaxLigne + 1);
        };
        WinLog *w = WinLog::Instance();
        // Two ordinary records plus the three huge ones give five separator lines.
        verifier(w, 5);
        QCOMPARE(m_app.HistMessSupp, entier);

        // A purge's records.
        m_app.HistMessSupp += mot + mots;
        w->Ajouter(mot + mots);
        verifier(w, 7);
        QCOMPARE(w->EditFieldLog()->verticalScrollBar()->value(), w->EditFieldLog()->verticalScrollBar()->maximum());

        const QString fichier = QDir(dossier()).filePath(QStringLiteral("entier.txt"));
        platform::UiRecorder ui;
        ui.chooserAnswers = {fichier};
        w->BoutonEnreg()->click();
        // The export holds every character of the history, huge fields included.
        QCOMPARE(QString::fromUtf8(lire(fichier)), entier + mot + mots);
    }

    void effacer_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::addColumn<bool>("efface");
        // Dialog answer 1 is the Supprimer button and clears both the history and the display; 2
        // is Annuler and keeps both.
        QTest::newRow("Supprimer") << 1 << true;
        QTest::newRow("Annuler") << 2 << false;
    }
    void effacer()
    {
        QFETCH(int, reponse);
        QFETCH(bool, efface);
        platform::UiRecorder ui;
        ui.dialogAnswers = {qint16(reponse)};
        WinLog *w = WinLog::Instance();
        w->BoutonEffacer()->click();
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(ui.dialogs.size(), 1);
        QCOMPARE(ui.dialogs.first().message, QStringLiteral("Êtes vous sûr de vouloir supprimer l'historique ?"));
        QCOMPARE(ui.dialogs.first().action, QStringLiteral("Supprimer"));
        QCOMPARE(ui.dialogs.first().cancel, QStringLiteral("Annuler"));
        QCOMPARE(ui.dialogs.first().icon, qint16(0));
        QCOMPARE(m_app.HistMessSupp.isEmpty(), efface);
        QCOMPARE(w->EditFieldLog()->toPlainText().isEmpty(), efface);
    }

    // A purge's records, appended at the end; none while the deletion
    // worker's append is under way at the opening (they are in the history
    // shown once it has done).
    void ajouts()
    {
        WinLog *w = WinLog::Instance();
        const QString nouveau = enreg(QStringLiteral("nouveau@x.test"), QStringLiteral("Nouveau"));
        m_app.HistMessSupp += nouveau;
        w->Ajouter(nouveau);
        // Ajouter adds to the display only; the shown text equals the history the test built, with
        // no record twice.
        QCOMPARE(w->EditFieldLog()->toPlainText(), QString(m_app.HistMessSupp).replace(QStringLiteral("\r\n"), "\n"));
        QCOMPARE(w->EditFieldLog()->verticalScrollBar()->value(), w->EditFieldLog()->verticalScrollBar()->maximum());
        Fenetres::Close(w);
        QTRY_VERIFY(!WinLog::Ouverte());

        // The worker has appended and posted; the window opens meanwhile.
        m_app.WlogEcrEnCours = true;
        w = WinLog::Instance();
        QVERIFY(w->EditFieldLog()->toPlainText().isEmpty());
        QVERIFY(!w->InitLog);
        // Lets the window's pending load attempt run while the worker's flag still holds it back.
        QTest::qWait(20);
        // Ajouter called during that wait is dropped, so the record is not shown twice once the
        // load takes place.
        w->Ajouter(nouveau);          // the dispatcher
        m_app.WlogEcrEnCours = false; // the worker resumed
        QTRY_VERIFY(w->InitLog);
        // One occurrence only: the record comes from the history loaded after the worker's flag
        // drops.
        QCOMPARE(w->EditFieldLog()->toPlainText().count(QStringLiteral("nouveau@x.test")), 1);
    }

    // The window closes when the interface is free, or during a purge even with the interface
    // held; otherwise it refuses with a beep and stores nothing.
    void fermeture_data()
    {
        QTest::addColumn<bool>("drapMenu");
        QTest::addColumn<bool>("purge");
        QTest::addColumn<bool>("ferme");
        QTest::newRow("interface free") << true << false << true;
        QTest::newRow("interface held outside a run") << false << false << false;
        QTest::newRow("during a purge") << false << true << true;
    }
    void fermeture()
    {
        QFETCH(bool, drapMenu);
        QFETCH(bool, purge);
        QFETCH(bool, ferme);
        WinLog *w = WinLog::Instance();
        w->setGeometry(30, 70, 780, 420);
        w->PopupEncodSrc()->setCurrentIndex(84);
        platform::UiRecorder ui;
        Fncts::DrapMenu = drapMenu;
        win()->Etat.BtnSupprMessOn = purge;
        QCOMPARE(Fenetres::Close(w), ferme);
        // Both flags are restored at once so that later closes in this test are not refused.
        win()->Etat.BtnSupprMessOn = false;
        Fncts::DrapMenu = true;
        QCOMPARE(ui.beeps, ferme ? 0 : 1);
        QVERIFY(ui.plainMessages.isEmpty());
        QCOMPARE(win()->BevButtAffLog()->Value(), !ferme);
        // A close stores the pop-up's index and the frame; a refusal leaves the index at the 0 set
        // by init.
        QCOMPARE(m_app.HistEncIndex, qint16(ferme ? 84 : 0));
        if (ferme)
            QCOMPARE((QList<int>{m_app.WLogL, m_app.WLogT, m_app.WLogW, m_app.WLogH}),
                     (QList<int>{30, 70, 780, 420}));
    }

    // A limit from the preferences that is no step of the slider: reported
    // at a user's close, which goes on.
    void limiteHorsPas()
    {
        // 250 is no multiple of 100: the slider shows 2 while the help tag and the state keep 250,
        // and opening does not rewrite it.
        m_app.HistMaxTaille = 250;
        WinLog *w = WinLog::Instance();
        QCOMPARE(w->SliderHistMaxTaille()->value(), 2);
        QCOMPARE(w->SliderHistMaxTaille()->toolTip(),
                 QStringLiteral("250 ko (≈ caractères)\nTaille maximum de l'historique"));
        QCOMPARE(m_app.HistMaxTaille, 250);
        platform::UiRecorder ui;
        QVERIFY(Fenetres::Close(w));
        // The mismatch is reported in a plain message at close, and the close still goes through.
        QCOMPARE(ui.plainMessages, QStringList{"Error ! Please contact the authors.\nWinLog.Close\n"
                                               "HistMaxTaille = 250\nSliderHistMaxTaille = 2"});
        QCOMPARE(m_app.HistMaxTaille, 250);
    }

    // At the confirmed quit: the frame is stored, not the encoding; the
    // toggle stays down.
    void fermetureAuQuit()
    {
        WinLog *w = WinLog::Instance();
        w->PopupEncodSrc()->setCurrentIndex(84);
        // During a confirmed quit the frame is stored (770 wide, the default), the encoding index
        // is not, and the toggle stays down.
        m_app.DrapOkQuit = true;
        QVERIFY(Fenetres::Close(w));
        QCOMPARE(m_app.HistEncIndex, qint16(0));
        QVERIFY(win()->BevButtAffLog()->Value());
        QCOMPARE(m_app.WLogW, qint16(770));
    }

    void touches()
    {
        WinLog *w = WinLog::Instance();
        // Escape does nothing while no fetch runs; with the fetch flag set it asks the engine for
        // one emergency stop and leaves the window open.
        QTest::keyClick(w, Qt::Key_Escape);
        QCOMPARE(m_moteur.arrets, 0);
        QVERIFY(WinLog::Ouverte());
        win()->Etat.BtnReleverMessOn = true;
        QTest::keyClick(w, Qt::Key_Escape);
        QCOMPARE(m_moteur.arrets, 1);
        QVERIFY(WinLog::Ouverte());
        // Return closes the window, which the wait below observes.
        QTest::keyClick(w, Qt::Key_Return);
        win()->Etat.BtnReleverMessOn = false;
        QTRY_VERIFY(!WinLog::Ouverte());
    }

    // The pop-up fill checks its row count against the encoding list.
    void listeDe105()
    {
        const QList<TextEncod> avant = m_app.EncodFich;
        // The list is one entry short only while the window opens, then restored.
        m_app.EncodFich.removeLast();
        platform::UiRecorder ui;
        WinLog *w = WinLog::Instance();
        m_app.EncodFich = avant;
        // The pop-up holds 106 rows although the list held 105 when it was filled; the mismatch is
        // reported with both counts.
        QCOMPARE(w->PopupEncodSrc()->count(), 106);
        QCOMPARE(ui.plainMessages, QStringList{"Error ! Please contact the authors. FairePopupEnc\n"
                                               "PopupEncodSrc.ListCount = 106\nUbound(EncodFich) + 1 = 105"});
    }

    void grouper_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("texte");
        // Digits are grouped in threes with a space, the sign kept in front: -1234 gives "-1 234",
        // and 0 stays "0".
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("200") << qint64(200) << "200";
        QTest::newRow("9900") << qint64(9900) << "9 900";
        QTest::newRow("1234567") << qint64(1234567) << "1 234 567";
        QTest::newRow("negative") << qint64(-1234) << "-1 234";
    }
    void grouper()
    {
        QFETCH(qint64, n);
        QFETCH(QString, texte);
        QCOMPARE(ReglesWinLog::Grouper(n), texte);
    }

private:
    // One state for the whole run; init resets the fields the tests touch.
    AppState m_app;
    MoteurTest m_moteur;
    // The portable preferences folder, holding the one-account preferences file.
    QTemporaryDir m_portable;
    QTemporaryDir m_tmp;
};

QTEST_MAIN(TstWinLog)
#include "tst_winlog.moc"
