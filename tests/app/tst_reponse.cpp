// The reply reached from the main window, with the program's windows behind
// its seam: the "@" button opens the mailto link of the selected row (with
// the message's To and Cc when Alt is held), the "✎" button opens the compose
// window filled for the row's account, where what is typed at once goes into
// the body; with Ctrl and Alt it puts the list's columns back instead. The
// list here is in another order than its numbers, as after a sort: the
// message is found by its number.
#include "FenetresPremierDemarrage.h"

#include "app/FenetresProgramme.h"
#include "classify/LignesMess.h"
#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "runs/RunsMess.h"
#include "support/TestEnv.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/main/MoteurRunsWinMain.h"
#include "ui/main/VuesListes.h"
#include "ui/main/WinMain.h"
#include "ui/reply/WinMessage.h"
#include "util/Localisation.h"
#include "util/Orthographe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

namespace {

// Each list row: its "No", its account's name, sender and subject; the
// message of that number has the To and Cc given.
struct Ligne {
    QString no, cpte, de, objet, destA, destCC;
};
const QList<Ligne> lignes{
    {"3", "TRAVAIL", "Carl Roux <carl@la.fr>", "Devis", "moi@ici.fr, ann@la.fr", "dan@la.fr"},
    {"1", "Perso", "bob@la.fr", "Re: Salut", "moi@ici.fr", ""},
    {"2", "Ancien compte", "Eve <eve@la.fr>", "Hé ho", "", "fred@la.fr"},
};

// The words of a text area underlined as wrong.
QStringList soulignes(const TextArea *zone)
{
    QStringList out;
    for (QTextBlock b = zone->document()->begin(); b.isValid(); b = b.next()) {
        for (const QTextLayout::FormatRange &f : b.layout()->formats()) {
            if (f.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                out << b.text().mid(f.start, f.length);
        }
    }
    return out;
}

// Right-clicks the word starting at `position` of the area and triggers the
// item `texte` of the menu that opens; false when there is no such item.
bool choisirDansLeMenu(TextArea *zone, int position, const QString &texte)
{
    QTextCursor c(zone->document());
    c.setPosition(position + 1);
    const QPoint p = zone->cursorRect(c).center();
    QContextMenuEvent clic(QContextMenuEvent::Mouse, p, zone->viewport()->mapToGlobal(p));
    QCoreApplication::sendEvent(zone->viewport(), &clic);
    QMenu *menu = zone->findChild<QMenu *>();
    if (!menu)
        return false;
    bool trouve = false;
    for (QAction *a : menu->actions()) {
        if (a->text() == texte && a->isEnabled()) {
            a->trigger();
            trouve = true;
            break;
        }
    }
    menu->close();
    delete menu;
    return trouve;
}

// Lets the compose window go when `garde` fires, `ms` from now.
void lacherApres(QTimer &garde, int ms)
{
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [] {
        if (WinMessage *w = WinMessage::Ouverte()) {
            w->DrapMovableModal = false;
            w->Close();
        }
    });
    garde.start(ms);
}

FicheCpte compte(const QString &nom, const QString &signature)
{
    FicheCpte c;
    c.UserCpte = nom;
    c.UserEmail = QStringLiteral("moi@ici.fr");
    c.Signatur = signature;
    return c;
}

} // namespace

class TstReponse : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void lienOuvert(const QUrl &url) { m_liens << url.toString(QUrl::FullyEncoded); }

private Q_SLOTS:
    void initTestCase()
    {
        platform::UiRecorder demarrage; // the first start's notices
        Ressources::SetFolder(testsupport::ResourceDir());
        QVERIFY(QDir(m_dossier.path()).mkdir(QStringLiteral("SordanePrefs")));
        WinMain::SetLieuxPrefs(m_dossier.path(), QString());
        m_app = new AppState;
        m_fenetres = new FenetresProgramme;
        WinMain::SetFenetresApp(m_fenetres);
        // A first start shows the about and preferences windows.
        FenetresPremierDemarrage premier;
        m_win = WinMain::Instance();
        QTRY_VERIFY(m_app->initProg);
        QCOMPARE(premier.prefs, 1);
        // The spelling dictionary waits for a text that needs it.
        QVERIFY(!Orthographe::EstCharge());
        QVERIFY(Fncts::DrapMenu);
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "lienOuvert");

        m_win->Comptes = {compte(QStringLiteral("Perso"), QStringLiteral("Ann")),
                          compte(QStringLiteral("Travail"), QStringLiteral("A. Dupré\nService"))};
        auto *moteur = dynamic_cast<MoteurRunsWinMain *>(&WinMain::Moteur());
        QVERIFY(moteur);
        QList<FicheMess> fiches(3);
        LignesMess &l = m_win->Liste().Lignes();
        for (const Ligne &x : lignes) {
            const int r = l.AddRow();
            l.SetCell(r, ColNo, x.no);
            l.SetCell(r, ColCpte, x.cpte);
            l.SetCell(r, ColDe, x.de);
            l.SetCell(r, ColObjet, x.objet);
            fiches[x.no.toInt() - 1].EmailDestA = x.destA;
            fiches[x.no.toInt() - 1].EmailDestCC = x.destCC;
        }
        for (const FicheMess &f : std::as_const(fiches))
            moteur->Runs().FicheMessTable().Ajouter(f);
        m_win->Liste().NbTousMess = 3;
        m_win->AppliquerBoutons();
        QVERIFY(m_win->BevButtRepOutApp()->isEnabled());
        QVERIFY(m_win->BevButtRepInApp()->isEnabled());
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        delete m_win;
        WinMain::SetFenetresApp(nullptr);
        delete m_fenetres;
        delete m_app;
    }

    void parLeLogicielDeMessagerie_data()
    {
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QString>("lien"); // empty: a beep, no link
        const QString carl = QStringLiteral("mailto:Carl%20Roux%20%3Ccarl%40la.fr%3E?Subject=Re%3A%20Devis");
        QTest::newRow("one row") << QList<int>{0} << false << carl;
        QTest::newRow("one row, Alt: To and Cc of its own message")
            << QList<int>{0} << true << carl + "&cc=moi%40ici.fr%2C%20ann%40la.fr%20%2C%20dan%40la.fr";
        QTest::newRow("Alt, message without Cc") << QList<int>{1} << true
                                                 << "mailto:bob%40la.fr?Subject=Re%3A%20Re%3A%20Salut&cc=moi%40ici.fr";
        QTest::newRow("no row: beep") << QList<int>{} << false << "";
        QTest::newRow("two rows: beep") << QList<int>{0, 2} << true << "";
    }

    void parLeLogicielDeMessagerie()
    {
        QFETCH(QList<int>, selection);
        QFETCH(bool, alt);
        QFETCH(QString, lien);
        platform::UiRecorder ui;
        m_liens.clear();
        m_win->Liste().Lignes().SetSelection(selection);
        QTest::mouseClick(m_win->BevButtRepOutApp(), Qt::LeftButton, alt ? Qt::AltModifier : Qt::NoModifier);
        QCOMPARE(m_liens, lien.isEmpty() ? QStringList() : QStringList{lien});
        QCOMPARE(ui.beeps, lien.isEmpty() ? 1 : 0);
        QVERIFY(!WinMessage::Exists());
    }

    void dansLeProgramme_data()
    {
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("objet");
        QTest::addColumn<int>("compte");
        QTest::addColumn<QString>("corps");
        const QString travail = QStringLiteral("\nA. Dupré\nService");
        QTest::newRow("row of an account named in other letters")
            << QList<int>{0} << false << "carl@la.fr" << "" << "Re: Devis" << 1 << travail;
        QTest::newRow("Alt: answer to all") << QList<int>{0} << true << "carl@la.fr"
                                            << "moi@ici.fr, ann@la.fr , dan@la.fr" << "Re: Devis" << 1 << travail;
        QTest::newRow("account gone: account 0")
            << QList<int>{2} << false << "eve@la.fr" << "" << "Re: Hé ho" << 0 << "\nAnn";
        QTest::newRow("two rows: empty, account 0") << QList<int>{0, 1} << true << "" << "" << "" << 0 << "\nAnn";
    }

    void dansLeProgramme()
    {
        QFETCH(QList<int>, selection);
        QFETCH(bool, alt);
        QFETCH(QString, a);
        QFETCH(QString, cc);
        QFETCH(QString, objet);
        QFETCH(int, compte);
        QFETCH(QString, corps);
        platform::UiRecorder ui;
        m_win->PopupTailleTextEdField()->setCurrentText(QStringLiteral("14"));
        m_win->Liste().Lignes().SetSelection(selection);

        QStringList vu;
        bool menuLibre = true;
        QTimer::singleShot(0, this, [&] {
            WinMessage *w = WinMessage::Ouverte();
            if (!w)
                return;
            vu << w->EditFieldDestEmail()->text() << w->EditFieldDestEmCc()->text() << w->EditFieldDestEmBcc()->text()
               << w->EditFieldObjet()->text() << QString::number(w->PopupMenuCompte()->currentIndex())
               << QString::number(w->TampIndex) << w->TxtAreaMessage()->toPlainText()
               << QString::number(Fenetres::TextSize(w->TxtAreaMessage()))
               << QString::number(w->TxtAreaMessage()->textCursor().position())
               << QString::number(w->isModal());
            menuLibre = Fncts::DrapMenu;
            w->PushButtonCancel()->click();
        });
        // Whatever happens, the modal window is let go after ten seconds.
        QTimer garde;
        lacherApres(garde, 10000);
        QTest::mouseClick(m_win->BevButtRepInApp(), Qt::LeftButton, alt ? Qt::AltModifier : Qt::NoModifier);
        QVERIFY(garde.isActive());
        QCOMPARE(vu, (QStringList{a, cc, "", objet, QString::number(compte), QString::number(compte), corps, "14", "0",
                                  "1"}));
        QVERIFY(!menuLibre);
        QTRY_VERIFY(!WinMessage::Exists());
        QVERIFY(Fncts::DrapMenu);
        QCOMPARE(ui.beeps, 0);
    }

    // Keys typed as soon as the compose window shows, before any click, go
    // to the start of the body: a space does not press "Envoyer", nothing
    // reaches the account's SMTP server and the window stays open.
    void frappeDesLOuverture()
    {
        platform::UiRecorder ui;
        QTcpServer smtp;
        QVERIFY(smtp.listen(QHostAddress::LocalHost));
        const FicheCpte avant = m_win->Comptes[1];
        m_win->Comptes[1].SmtpServer = QStringLiteral("127.0.0.1");
        m_win->Comptes[1].PortSmtp = smtp.serverPort();
        m_win->Liste().Lignes().SetSelection({0});

        QStringList vu;
        bool active = false;
        QTimer::singleShot(0, this, [&] {
            WinMessage *w = WinMessage::Ouverte();
            if (!w)
                return;
            active = QTest::qWaitForWindowActive(w, 10000);
            // To whatever has the keyboard, as a user's keys go.
            QTest::keyClicks(nullptr, QStringLiteral("Bonjour a vous"));
            const bool connexion = smtp.waitForNewConnection(500);
            vu << w->TxtAreaMessage()->toPlainText() << QString::number(w->TxtAreaMessage()->textCursor().position())
               << QString::number(w->DrapEnvMail) << QString::number(connexion)
               << QString::number(WinMessage::Exists());
            if (WinMessage::Exists())
                w->PushButtonCancel()->click();
        });
        QTimer garde;
        lacherApres(garde, 30000);
        QTest::mouseClick(m_win->BevButtRepInApp(), Qt::LeftButton);
        m_win->Comptes[1] = avant;
        QVERIFY(garde.isActive());
        QVERIFY(active);
        QCOMPARE(vu, (QStringList{"Bonjour a vous\nA. Dupré\nService", "14", "0", "0", "1"}));
        QTRY_VERIFY(!WinMessage::Exists());
        QCOMPARE(ui.dialogs.size(), 0);
        QCOMPARE(ui.beeps, 0);
    }

    void ctrlAltRemetLesColonnes()
    {
        platform::UiRecorder ui;
        m_win->Liste().Lignes().SetSelection({0});
        QVERIFY(m_win->ListBoxMessages()->SetColumnWidths(QStringLiteral("20,30,30,100,100,100,120,70,40,0,0,0,0")));
        QVERIFY(m_win->ListBoxMessages()->ColumnWidths() != m_win->DefLargeColListMessages);
        QTest::mouseClick(m_win->BevButtRepInApp(), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(m_win->ListBoxMessages()->ColumnWidths(), QStringLiteral("20,30,30,*,2*,2*,120,70,40,0,0,0,0"));
        QVERIFY(!WinMessage::Exists());
        QCOMPARE(ui.beeps, 0);
    }

    // The reply's text checks its spelling with the French dictionary: a
    // wrong word is underlined once typed, a suggestion of its menu replaces
    // it, and a word added to the dictionary is no longer marked (and is
    // kept in the preferences folder).
    void orthographeDeLaReponse()
    {
        platform::UiRecorder ui;
        const QLocale avant;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Orthographe::Oublier();
        m_win->Liste().Lignes().SetSelection({1});

        QStringList marques, texte;
        QList<bool> choisi;
        QTimer::singleShot(0, this, [&] {
            WinMessage *w = WinMessage::Ouverte();
            if (!w)
                return;
            TextArea *zone = w->TxtAreaMessage();
            // The word being typed is marked only once the caret leaves it.
            QTest::keyClicks(zone, QStringLiteral("Merci pour le devsi"));
            marques << soulignes(zone).join(QLatin1Char(','));
            QTest::keyClicks(zone, QStringLiteral(", Sordanix. frute"));
            marques << soulignes(zone).join(QLatin1Char(','));
            QTest::keyClick(zone, Qt::Key_Home);
            marques << soulignes(zone).join(QLatin1Char(','));
            choisi << choisirDansLeMenu(zone, 14, QStringLiteral("devis"));
            texte << zone->toPlainText();
            marques << soulignes(zone).join(QLatin1Char(','));
            choisi << choisirDansLeMenu(zone, 21, Localisation::Txt_AjouterAuDico());
            QTest::qWaitFor([&] { return soulignes(zone).size() == 1; }, 10000);
            marques << soulignes(zone).join(QLatin1Char(','));
            w->PushButtonCancel()->click();
        });
        QTimer garde;
        lacherApres(garde, 30000);
        QTest::mouseClick(m_win->BevButtRepInApp(), Qt::LeftButton);
        QLocale::setDefault(avant);
        QVERIFY(garde.isActive());
        QCOMPARE(marques, (QStringList{"", "devsi,Sordanix", "devsi,Sordanix,frute", "Sordanix,frute", "frute"}));
        QCOMPARE(choisi, (QList<bool>{true, true}));
        QCOMPARE(texte, QStringList{"Merci pour le devis, Sordanix. frute\nAnn"});
        QFile liste(QDir(m_app->DossierPref).filePath(Orthographe::NomFichMotsPerso.toString()));
        QVERIFY(liste.open(QIODevice::ReadOnly));
        QCOMPARE(liste.readAll(), QByteArray("Sordanix\n"));
        QTRY_VERIFY(!WinMessage::Exists());
        QCOMPARE(ui.plainMessages, QStringList{});
    }

private:
    QTemporaryDir m_dossier;
    AppState *m_app = nullptr;
    FenetresProgramme *m_fenetres = nullptr;
    WinMain *m_win = nullptr;
    QStringList m_liens;
};

QTEST_MAIN(TstReponse)
#include "tst_reponse.moc"
