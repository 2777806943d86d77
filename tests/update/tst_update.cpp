// The update check: reading the version file and the dialogs of its
// outcomes, then the whole path against a real HTTPS server on loopback
// (tests/support/https_server.py) in both the asked and the quiet mode.
#include "update/VerifMaJ.h"
#include "update/VrfVerMaJ.h"

#include "core/Fncts.h"
#include "platform/UiServices.h"
#include "support/HttpsFixture.h"
#include "support/TestEnv.h"

#include <QtTest>

namespace {

// Expected dialog texts. lecture passes these same strings to VrfVerMaJ, so each comparison checks
// which of the three messages was chosen, not how it is worded.
const QString kAJour = QStringLiteral("Cette version est à jour.");
const QString kNouv = QStringLiteral("Une nouvelle mise à jour est disponible.");
const QString kImpo = QStringLiteral("Impossible de vérifier les mises à jour pour le moment, veuillez vérifier "
                                     "votre connexion internet ou réessayer plus tard.");
// boutons() joins the labels as action|cancel|alternate. An empty slot leaves two bars next to
// each other: the up-to-date dialog has no alternate button, and the failure dialog has only its
// action button.
const QString kBtnsAJour = QStringLiteral("Ok|Historique|");
const QString kBtnsNouv = QStringLiteral("Site Web|Fermer|Historique");
const QString kBtnsImpo = QStringLiteral("Ok||");

// kAdresse is put in front of answers that are fed in directly. kHistorique is the page the
// history button is expected to open in either dialog.
const QString kAdresse = QStringLiteral("https://serveur.test/prg/Sordane/Sordane_V.txt");
const QString kHistorique = QStringLiteral("https://serveur.test/prg/Sordane/Sordane_AffV.html");
const QString kTelechargement = QStringLiteral("https://sordane.invalid/telechargement");

// A version file naming `ligne3`, with two notes on line 4.
QByteArray fichier(const QString &ligne3, const QString &fin = QStringLiteral("\n"))
{
    // Example: fichier("v.3.2") gives the title, the download address, "v.3.2", then one notes
    // line. `fin` replaces only the last newline, so rows can append extra blank lines after the
    // notes.
    return (QStringLiteral("Release Notes Sordane\n") + kTelechargement + QStringLiteral("\n") + ligne3
            + QStringLiteral("\n-- Premier point -- Second point") + fin)
        .toUtf8();
}

// Collects the pages it is asked to open instead of opening them. Tests can then assert which URL
// a button produced, and that evaluation alone opens none.
class VueEnreg : public VueVerMaJ
{
public:
    QList<QUrl> pages;
    void OuvrirPage(const QUrl &page) override { pages << page; }
};

// Flattens the three button labels into one string, so a single QCOMPARE checks both their slots
// and their order.
QString boutons(const platform::MessageDialogRequest &d)
{
    return d.action + QLatin1Char('|') + d.cancel + QLatin1Char('|') + d.alternate;
}

// What a row expects: `message` empty for no dialog at all.
void verifierIssue(const platform::UiRecorder &ui, int beeps, const QString &message, const QString &explication,
                   const QString &btns, int icone)
{
    // Beeps are checked even when no dialog is expected. In the quiet rows a failure must produce
    // neither a beep nor a dialog.
    QCOMPARE(ui.beeps, beeps);
    if (message.isEmpty()) {
        QCOMPARE(ui.dialogs.size(), 0);
    } else {
        QCOMPARE(ui.dialogs.size(), 1);
        const platform::MessageDialogRequest &d = ui.dialogs.first();
        QCOMPARE(d.message, message);
        QCOMPARE(d.explanation, explication);
        QCOMPARE(boutons(d), btns);
        // Compared as an int because the rows store the icon in an int column. The rows use 0 for
        // both version outcomes and 1 for failures.
        QCOMPARE(int(d.icon), icone);
    }
    // Quiet or not, the next evaluation reports every outcome; the interface
    // is free again and the answer consumed.
    QVERIFY(Fncts::AlertVerAjour);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(Fncts::TexteVerMaJ.isEmpty());
}

// A check counts as finished only when the socket is idle, the timer is stopped and the answer
// text is consumed. Tests poll this until all three hold together.
bool fini(const VerifMaJ &v)
{
    return !v.Socket()->EnCours() && !v.Timer()->isActive() && Fncts::TexteVerMaJ.isEmpty();
}

} // namespace

// The HTTPS fixture is shared by every test. A QSKIP in initTestCase skips the whole class when
// the fixture cannot run.
class TstUpdate : public QObject
{
    Q_OBJECT

    testsupport::HttpsFixture m_https;

    // A check of `url` that trusts the fixture's certificate only.
    void preparer(VerifMaJ &v, const QUrl &url, VueVerMaJ *vue = nullptr)
    {
        v.SetUrl(url);
        // 3.1.8 is the version that a_jour_V.txt announces, so that file evaluates as up to date,
        // while 3.1.10 and 3.1.7 both count as new.
        v.SetShortVersion(QStringLiteral("3.1.8"));
        v.SetVue(vue);
        v.Socket()->SetCaCertificates(m_https.caCertificates());
    }

private slots:
    void initTestCase()
    {
        if (!testsupport::HttpsFixture::available())
            QSKIP("needs /usr/bin/python3 and openssl");
        // Each file served here is named by a reseau row in its `cible` column. absent_V.txt is
        // deliberately never set, which gives the 404 row.
        QVERIFY(m_https.setFile(QStringLiteral("a_jour_V.txt"), fichier(QStringLiteral("v.3.1.8"))));
        QVERIFY(m_https.setFile(QStringLiteral("nouvelle_V.txt"), fichier(QStringLiteral("v.3.1.10"))));
        // A lower version is still announced as new. The rows below show that any textual
        // difference from the running version counts, not only a higher number.
        QVERIFY(m_https.setFile(QStringLiteral("inferieure_V.txt"), fichier(QStringLiteral("v.3.1.7"))));
        // Served as a successful answer, so its failure must come from the format check rather
        // than from the transport.
        QVERIFY(m_https.setFile(QStringLiteral("page_V.txt"), "<html><body>Bienvenue</body></html>"));
        // A true version file, but past the size bound.
        QVERIFY(m_https.setFile(QStringLiteral("grand_V.txt"),
                                fichier(QStringLiteral("v.3.2")) + QByteArray(1024 * 1024 + 10, 'x')));
        // Started only after all files are registered. On failure the fixture's error text is
        // shown.
        QVERIFY2(m_https.start(), qPrintable(m_https.errorString()));
    }

    // Every test starts with the interface free, reports enabled and no answer pending.
    // verifierIssue expects the first two to be true again afterwards.
    void init()
    {
        Fncts::DrapMenu = true;
        Fncts::AlertVerAjour = true;
        Fncts::TexteVerMaJ.clear();
    }

    // The evaluation of answers in hand: the version comparison, the file's
    // format and the texts of the dialogs.
    void lecture_data()
    {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("explication");
        QTest::addColumn<QString>("btns");
        QTest::addColumn<int>("icone");

        // A direct answer is the page address, a separator character, then the body. A bare number
        // such as "103" is read instead as a transport error, as the last row shows.
        const auto page = [](const QByteArray &contenu) { return kAdresse + QChar(13) + QString::fromUtf8(contenu); };
        const QString notes = QStringLiteral("\n• Premier point\n• Second point");

        QTest::newRow("same version") << page(fichier("v.3.1.8")) << 0 << kAJour << "v.3.1.8" << kBtnsAJour << 0;
        QTest::newRow("capital V") << page(fichier("V.3.1.8")) << 0 << kAJour << "V.3.1.8" << kBtnsAJour << 0;
        QTest::newRow("3.1.10 after 3.1.8")
            << page(fichier("v.3.1.10")) << 0 << kNouv << QString("v.3.1.10" + notes) << kBtnsNouv << 0;
        QTest::newRow("lower version announced")
            << page(fichier("v.3.1.7")) << 0 << kNouv << QString("v.3.1.7" + notes) << kBtnsNouv << 0;
        QTest::newRow("trailing blank differs")
            << page(fichier("v.3.1.8 ")) << 0 << kNouv << QString("v.3.1.8 " + notes) << kBtnsNouv << 0;
        QTest::newRow("garbage after v.")
            << page(fichier("v.#?!")) << 0 << kNouv << QString("v.#?!" + notes) << kBtnsNouv << 0;
        // Every failure beeps once, shows no explanation unless there was a transport error, and
        // uses icon 1.
        QTest::newRow("garbage version line") << page(fichier("3.1.8")) << 1 << kImpo << "" << kBtnsImpo << 1;
        QTest::newRow("no title")
            << page("Notes\nhttps://x.test/t\nv.3.1.8\n") << 1 << kImpo << "" << kBtnsImpo << 1;
        QTest::newRow("plain http download")
            << page("Release Notes\nhttp://x.test/t\nv.3.2\n") << 1 << kImpo << "" << kBtnsImpo << 1;
        QTest::newRow("no download host")
            << page("Release Notes\nhttps://\nv.3.2\n") << 1 << kImpo << "" << kBtnsImpo << 1;
        QTest::newRow("empty page") << page("") << 1 << kImpo << "" << kBtnsImpo << 1;
        QTest::newRow("html page") << page("<html>Not Found</html>") << 1 << kImpo << "" << kBtnsImpo << 1;
        // Without a notes line, the explanation is the version line followed by a single newline.
        QTest::newRow("three lines only")
            << page("Release Notes\nhttps://x.test/t\nv.3.2") << 0 << kNouv << "v.3.2\n" << kBtnsNouv << 0;
        // Trailing empty lines with mixed endings are dropped, so the explanation is the same as
        // with one newline.
        QTest::newRow("trailing empty lines dropped")
            << page(fichier("v.3.2", "\n\r\n\r\r\n")) << 0 << kNouv << QString("v.3.2" + notes) << kBtnsNouv << 0;
        // \r\n, \r and \n are all accepted as line ends. Everything from the OLDER VERSIONS line
        // onward is cut, and each "-- " note becomes a bullet line.
        QTest::newRow("older versions cut")
            << page("Release Notes\r\nhttps://x.test/t\rv.3.2\n-- Un\nOLDER VERSIONS\n-- Vieux\nv.1.0") << 0 << kNouv
            << "v.3.2\n• Un" << kBtnsNouv << 0;
        QTest::newRow("older versions before line 3")
            << page("Release Notes\nhttps://x.test/t\nOlder versions\nv.3.2\n") << 1 << kImpo << "" << kBtnsImpo << 1;
        // A byte-order mark before the title is skipped, so the title is still recognised.
        QTest::newRow("byte-order mark")
            << page("\xEF\xBB\xBFRelease Notes\nhttps://x.test/t\nv.3.1.8\n") << 0 << kAJour << "v.3.1.8" << kBtnsAJour
            << 0;
        QTest::newRow("transport error 103") << "103" << 1 << kImpo << "Server Error 103" << kBtnsImpo << 1;
    }

    void lecture()
    {
        QFETCH(QString, reponse);
        QFETCH(int, beeps);
        QFETCH(QString, message);
        QFETCH(QString, explication);
        QFETCH(QString, btns);
        QFETCH(int, icone);

        platform::UiRecorder ui;
        VueEnreg vue;
        bool libreEnDialogue = true;
        // The recorder calls this hook while a dialog shows. It samples DrapMenu at that moment,
        // to prove the interface is marked busy during the dialog.
        ui.whileShowing = [&] { libreEnDialogue = Fncts::DrapMenu; };
        Fncts::TexteVerMaJ = reponse;
        // Every row expects false. No button answers are set in the recorder, so no page may be
        // opened.
        QVERIFY(!Fncts::VrfVerMaJ(QStringLiteral("3.1.8"), kAJour, kNouv, kImpo, QStringLiteral("Ok"),
                                  QStringLiteral("Historique"), QStringLiteral("Site Web"), QStringLiteral("Fermer"),
                                  vue));
        verifierIssue(ui, beeps, message, explication, btns, icone);
        QVERIFY(!libreEnDialogue);
        QVERIFY(vue.pages.isEmpty());
    }

    // What each button opens; Escape never opens a page.
    void boutons_data()
    {
        QTest::addColumn<QString>("ligne3");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<int>("echap");
        QTest::addColumn<QString>("ouverte");

        // reponse is the button index the recorder returns, and echap is the escape answer the
        // dialog must declare. Up to date: 1 Ok, 2 history, escape 0. New: 1 web site, 2 close, 3
        // history, escape 2, so Escape acts as Fermer.
        QTest::newRow("up to date, Ok") << "v.3.1.8" << 1 << 0 << "";
        QTest::newRow("up to date, history") << "v.3.1.8" << 2 << 0 << kHistorique;
        QTest::newRow("up to date, closed") << "v.3.1.8" << 0 << 0 << "";
        QTest::newRow("new, web site") << "v.3.2" << 1 << 2 << kTelechargement;
        QTest::newRow("new, close") << "v.3.2" << 2 << 2 << "";
        QTest::newRow("new, history") << "v.3.2" << 3 << 2 << kHistorique;
    }

    void boutons()
    {
        QFETCH(QString, ligne3);
        QFETCH(int, reponse);
        QFETCH(int, echap);
        QFETCH(QString, ouverte);

        platform::UiRecorder ui;
        ui.dialogAnswers = {qint16(reponse)};
        VueEnreg vue;
        VerifMaJ v;
        v.SetShortVersion(QStringLiteral("3.1.8"));
        v.SetVue(&vue);
        // The slot is called directly with status 200 and no headers, bypassing the network. The
        // outcome is awaited with fini() rather than checked at once.
        v.SocketVerMaJ_PageReceived(kAdresse, 200, {}, fichier(ligne3));
        QTRY_VERIFY_WITH_TIMEOUT(fini(v), 20000);
        QCOMPARE(ui.dialogs.size(), 1);
        QCOMPARE(int(ui.dialogs.first().escapeAnswer), echap);
        QCOMPARE(vue.pages, ouverte.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(ouverte)});
    }

    // The whole path: GET over TLS, the answer, the evaluation, the dialog.
    void reseau_data()
    {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<bool>("discret");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("explication");
        QTest::addColumn<QString>("btns");
        QTest::addColumn<int>("icone");

        const QString notes = QStringLiteral("\n• Premier point\n• Second point");
        // Each case is generated twice, and the row names get an " asked" or " quiet" suffix.
        for (const bool discret : {false, true}) {
            const auto row = [discret](const char *nom) {
                return &QTest::newRow(qPrintable(QString::fromLatin1(nom) + (discret ? " quiet" : " asked")));
            };
            // Failures and an up-to-date version pass in silence when quiet.
            const auto siDemande = [discret](const QString &texte) { return discret ? QString() : texte; };
            // In the quiet mode, failures must not even beep.
            const int bip = discret ? 0 : 1;

            *row("up to date") << "a_jour_V.txt" << discret << 0 << siDemande(kAJour) << siDemande("v.3.1.8")
                               << siDemande(kBtnsAJour) << 0;
            // A newer version shows in both modes, after a beep when quiet.
            *row("newer") << "nouvelle_V.txt" << discret << (discret ? 1 : 0) << kNouv
                          << QString("v.3.1.10" + notes) << kBtnsNouv << 0;
            *row("lower") << "inferieure_V.txt" << discret << (discret ? 1 : 0) << kNouv
                          << QString("v.3.1.7" + notes) << kBtnsNouv << 0;
            *row("not a version file") << "page_V.txt" << discret << bip << siDemande(kImpo) << "" << siDemande(kBtnsImpo)
                                       << 1;
            *row("404") << "absent_V.txt" << discret << bip << siDemande(kImpo) << siDemande("Server Error 404")
                        << siDemande(kBtnsImpo) << 1;
            *row("untrusted certificate") << "untrusted" << discret << bip << siDemande(kImpo)
                                          << siDemande("Server Error 6") << siDemande(kBtnsImpo) << 1;
            *row("refused connection") << "refused" << discret << bip << siDemande(kImpo)
                                       << siDemande("Server Error 1") << siDemande(kBtnsImpo) << 1;
            *row("oversized file") << "grand_V.txt" << discret << bip << siDemande(kImpo)
                                   << siDemande("Server Error 1001") << siDemande(kBtnsImpo) << 1;
            *row("endless answer without length") << "endless/" << discret << bip << siDemande(kImpo)
                                                  << siDemande("Server Error 1001") << siDemande(kBtnsImpo) << 1;
            *row("plain http") << "http" << discret << bip << siDemande(kImpo) << siDemande("Server Error 301")
                               << siDemande(kBtnsImpo) << 1;
        }
    }

    void reseau()
    {
        QFETCH(QString, cible);
        QFETCH(bool, discret);
        QFETCH(int, beeps);
        QFETCH(QString, message);
        QFETCH(QString, explication);
        QFETCH(QString, btns);
        QFETCH(int, icone);

        // Three targets are not served files. "untrusted" uses the fixture's second URL, "refused"
        // a loopback port from FreePort(), and "http" the same server addressed with the http
        // scheme.
        QUrl url = m_https.url(cible);
        if (cible == QLatin1String("untrusted"))
            url = m_https.untrustedUrl(QStringLiteral("a_jour_V.txt"));
        else if (cible == QLatin1String("refused"))
            url = QUrl(QStringLiteral("https://127.0.0.1:%1/Sordane_V.txt").arg(testsupport::FreePort()));
        else if (cible == QLatin1String("http"))
            url.setScheme(QStringLiteral("http"));

        platform::UiRecorder ui;
        VueEnreg vue;
        VerifMaJ v;
        preparer(v, url, &vue);
        // Clearing AlertVerAjour makes this a quiet check. verifierIssue then expects it to be set
        // again by the evaluation.
        Fncts::AlertVerAjour = !discret;
        v.Get();
        // The request is still running right after Get(), so the outcome can only arrive later
        // through the event loop.
        QVERIFY(v.Socket()->EnCours());
        QTRY_VERIFY_WITH_TIMEOUT(fini(v), 20000);
        verifierIssue(ui, beeps, message, explication, btns, icone);
        // After every outcome the timer interval is back to 1. reporteTantQueOccupe shows it
        // rising to 1000 only while the evaluation waits.
        QCOMPARE(v.Timer()->interval(), 1);
    }

    // A server that trickles its answer is cut at the time bound.
    void serveurLent()
    {
        platform::UiRecorder ui;
        VerifMaJ v;
        preparer(v, m_https.slowUrl());
        // A much shorter bound than the default, so the cut happens well inside the 20 s wait.
        v.Socket()->SetDelaiMax(700);
        v.Get();
        // Done within 20 s, short of the 30 s bound a check has by default
        // and of the 200 s the server would trickle for.
        QTRY_VERIFY_WITH_TIMEOUT(fini(v), 20000);
        verifierIssue(ui, 1, kImpo, QStringLiteral("Server Error 4"), kBtnsImpo, 1);
    }

    // A busy interface postpones the evaluation (a newer answer replacing
    // the waiting one) until it is free, then evaluates within a second.
    void reporteTantQueOccupe()
    {
        platform::UiRecorder ui;
        VerifMaJ v;
        v.SetShortVersion(QStringLiteral("3.1.8"));
        // Marks the interface as busy, so the evaluation of the answer below must wait.
        Fncts::DrapMenu = false;
        v.SocketVerMaJ_PageReceived(kAdresse, 200, {}, fichier(QStringLiteral("v.3.2")));
        // While the evaluation waits, the timer runs at a 1000 interval and stays active.
        QTRY_COMPARE_WITH_TIMEOUT(v.Timer()->interval(), 1000, 20000);
        QVERIFY(v.Timer()->isActive());
        // This second answer takes the place of the first. After more than a second, nothing has
        // been shown and text is still pending. Once the interface is free, only the 3.1.8 outcome
        // appears, not the 3.2 one.
        v.SocketVerMaJ_PageReceived(kAdresse, 200, {}, fichier(QStringLiteral("v.3.1.8")));
        QTest::qWait(1200);
        QVERIFY(ui.dialogs.isEmpty());
        QVERIFY(!Fncts::TexteVerMaJ.isEmpty());

        Fncts::DrapMenu = true;
        QTRY_VERIFY_WITH_TIMEOUT(fini(v), 20000);
        verifierIssue(ui, 0, kAJour, QStringLiteral("v.3.1.8"), kBtnsAJour, 0);
        QCOMPARE(v.Timer()->interval(), 1);
    }

    // An answer that comes while the dialog shows is evaluated after it,
    // not thrown away with the one shown.
    void reponsePendantLeDialogue()
    {
        platform::UiRecorder ui;
        VerifMaJ v;
        v.SetShortVersion(QStringLiteral("3.1.8"));
        // Runs only during the first dialog. It injects a transport error and lets the timer fire
        // before that dialog closes.
        ui.whileShowing = [&] {
            if (ui.dialogs.size() == 1) {
                v.SocketVerMaJ_Error(103);
                QCoreApplication::processEvents(); // the timer fires while the dialog shows
            }
        };
        v.SocketVerMaJ_PageReceived(kAdresse, 200, {}, fichier(QStringLiteral("v.3.1.8")));
        // Both dialogs must appear in order: first up to date, then the failure, and the interface
        // must be free at the end.
        QTRY_VERIFY_WITH_TIMEOUT(fini(v) && ui.dialogs.size() == 2, 20000);
        QCOMPARE(ui.dialogs[0].message, kAJour);
        QCOMPARE(ui.dialogs[1].explanation, QStringLiteral("Server Error 103"));
        QVERIFY(Fncts::DrapMenu);
    }

    // The menu asked while a check was already under way: a quiet one stays
    // quiet, and a second request then reports the outcome; an asked one
    // answers both at once.
    void demandeEnCours_data()
    {
        QTest::addColumn<bool>("discret");
        QTest::newRow("during the quiet start-up check") << true;
        QTest::newRow("during an asked check") << false;
    }

    void demandeEnCours()
    {
        QFETCH(bool, discret);
        platform::UiRecorder ui;
        VerifMaJ v;
        preparer(v, m_https.url(QStringLiteral("a_jour_V.txt")));
        // Counts the answers received. The quiet start-up check plus the menu request fetch twice,
        // while during an asked check the second Get adds no fetch.
        QSignalSpy pages(v.Socket(), &SocketVerMaJ::PageReceived);
        Fncts::AlertVerAjour = !discret;
        v.Get();
        v.Get(); // the menu command
        QTRY_VERIFY_WITH_TIMEOUT(fini(v) && pages.size() == (discret ? 2 : 1), 20000);
        // In both cases the outcome is exactly one up-to-date dialog, without a beep.
        verifierIssue(ui, 0, kAJour, QStringLiteral("v.3.1.8"), kBtnsAJour, 0);
    }
};

// Runs under a QCoreApplication, which is the event loop that the QTRY waits and processEvents
// rely on.
QTEST_GUILESS_MAIN(TstUpdate)
#include "tst_update.moc"
