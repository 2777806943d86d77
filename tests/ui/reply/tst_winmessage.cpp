// The compose window, offscreen: its controls and how they follow a resize,
// its opening and its close guard, the signature exchange, the field filters
// and the refusals of Send; then sending through it to a real SMTP server
// (aiosmtpd on loopback): a send is delivered as written and closes the
// window, Stop then Send delivers exactly one message, a refusal and a
// failed connection leave the window editable with their message.
#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/SmtpClient.h"
#include "platform/UiServices.h"
#include "support/SmtpFixture.h"
#include "support/TestEnv.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/reply/RepEnvEmail.h"
#include "ui/reply/WinMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

using testsupport::SmtpFixture;

// Drives the compose window WinMessage offscreen through platform::UiRecorder, which counts beeps
// and records dialogs instead of showing them. The helpers open a window from a reply Commande and
// two accounts, as the reply command would. etat() reduces the window's state to a short string
// such as "FC Annuler" or "-C Arrêter busy". All tests share one AppState: init() resets its frame
// and copy-to-me choice before each test, and cleanup() closes any window left open. The send
// tests start a loopback SMTP server through SmtpFixture and check the message the server records.
Q_DECLARE_METATYPE(SmtpFixture::Mode)
Q_DECLARE_METATYPE(SmtpFixture::Auth)

namespace {

// Each account points at the loopback address, so a send reaches the test's SMTP server. Each test
// sets the port and security itself.
FicheCpte compte(const QString &nom, const QString &email, const QString &signature)
{
    FicheCpte c;
    c.UserCpte = nom;
    c.UserEmail = email;
    c.Signatur = signature;
    c.SmtpServer = QStringLiteral("127.0.0.1");
    return c;
}

QList<FicheCpte> deuxComptes()
{
    // Perso's address field holds an alias after its first address, which shows that the sender is
    // only the first word. The two signatures differ, so swapping accounts visibly changes the
    // body.
    return {compte(QStringLiteral("Perso"), QStringLiteral("moi@ici.fr alias@ici.fr"), QStringLiteral("Ann\n--")),
            compte(QStringLiteral("Travail"), QStringLiteral("ann@travail.fr"), QStringLiteral("A. Dupré\nService"))};
}

// Builds the Commande that the reply command produces for the compose window. Only the sending
// account, To and Copies vary between tests.
Reponse::Commande reponse(qint16 compteEnvoi, const QString &a = QStringLiteral("Bob <bob@la.fr>"),
                          const QString &cc = QString())
{
    Reponse::Commande c;
    c.issue = Reponse::Issue::Fenetre;
    c.Destinataire = a;
    c.Copies = cc;
    c.Objet = QStringLiteral("Re: Réunion");
    c.Compte = compteEnvoi;
    return c;
}

// Opens the compose window as the reply command fills it, shown (not modal:
// the test drives it from here).
WinMessage *ouvrir(const QList<FicheCpte> &comptes, const Reponse::Commande &c)
{
    WinMessage *w = RemplirWinMessage(c, comptes, 0, nullptr);
    w->show();
    return w;
}

// Returns the enabled state of the first form control. It warns about any other control whose
// state differs, so a half-disabled form shows up in the log.
bool formulaireActif(WinMessage *w)
{
    const QList<QWidget *> formulaire{w->PopupMenuCompte(), w->CheckBoxExpCc(),   w->EditFieldDestEmail(),
                                      w->EditFieldDestEmCc(), w->EditFieldDestEmBcc(), w->EditFieldObjet(),
                                      w->TxtAreaMessage(),  w->PushButtonSend()};
    bool actif = formulaire.first()->isEnabled();
    for (QWidget *c : formulaire)
        if (c->isEnabled() != actif)
            qWarning() << "form control" << c->objectName() << "differs";
    return actif;
}

// "F" form enabled, "C" Cancel enabled, then Cancel's caption and the bar.
QString etat(WinMessage *w)
{
    // For example, "FC Annuler" means editing, "-C Arrêter busy" means a send is on, and "F-
    // Annuler" means the mail was sent and the window is closing.
    return QStringLiteral("%1%2 %3%4")
        .arg(formulaireActif(w) ? 'F' : '-')
        .arg(w->PushButtonCancel()->isEnabled() ? 'C' : '-')
        .arg(w->PushButtonCancel()->text())
        .arg(w->ProgressBarSend()->isVisible() ? QStringLiteral(" busy") : QString());
}

} // namespace

class TstWinMessage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Ressources::SetFolder(testsupport::ResourceDir());
        QCoreApplication::setApplicationName(QStringLiteral("Sordane"));
        QCoreApplication::setApplicationVersion(QStringLiteral("3.1.8"));
        // A single AppState serves every test. It is created once here and deleted in
        // cleanupTestCase.
        m_app = new AppState;
        m_app->SetSavedDefaults();
    }

    void init()
    {
        // A start of -1 in WinMessC asks for the default frame, so each test opens the window at a
        // known place unless it sets its own.
        Fncts::DrapMenu = true;
        m_app->WinMessC = {-1, -1, 500, 540};
        m_app->EmCcMoi = false;
    }

    void cleanup()
    {
        // A failing test leaves no window behind.
        if (WinMessage *w = WinMessage::Ouverte()) {
            // The flag is cleared before Close(), because ouvertureEtFermeture shows that while
            // the window is open, a close from outside is refused.
            w->DrapMovableModal = false;
            w->Close();
        }
        // Closing happens through the event loop, so the test waits until no compose window exists
        // before the next test starts.
        QTRY_VERIFY(!WinMessage::Exists());
    }

    void cleanupTestCase() { delete m_app; }

    void geometrie_data()
    {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QRect>("bornes");
        // From design to minimum size, the width shrinks by 140 and the height by 65. The expected
        // frames follow these two numbers.
        const QSize dessin(590, 425), mini(450, 360);
        QTest::newRow("To, as built") << dessin << "EditFieldDestEmail" << QRect(102, 36, 468, 22);
        QTest::newRow("body, as built") << dessin << "TxtAreaMessage" << QRect(20, 153, 550, 220);
        // The progress bar sits 3 pixels below Cancel's top (388 against 385).
        QTest::newRow("bar, nudged down 3") << dessin << "ProgressBarSend" << QRect(20, 388, 364, 16);
        QTest::newRow("Cancel, as built") << dessin << "PushButtonCancel" << QRect(396, 385, 90, 20);
        // Fields that stretch lose the full 140 pixels: To goes from 468 to 328 wide.
        QTest::newRow("To, smallest") << mini << "EditFieldDestEmail" << QRect(102, 36, 328, 22);
        QTest::newRow("Bcc, smallest") << mini << "EditFieldDestEmBcc" << QRect(102, 92, 328, 22);
        // The body loses 140 in width and 65 in height (220 to 155), so it ends above the buttons.
        QTest::newRow("body, smallest: above the buttons") << mini << "TxtAreaMessage" << QRect(20, 153, 410, 155);
        QTest::newRow("popup, smallest: left of the box") << mini << "PopupMenuCompte" << QRect(104, 9, 200, 20);
        QTest::newRow("box, smallest") << mini << "CheckBoxExpCc" << QRect(370, 9, 60, 20);
        QTest::newRow("bar, smallest: left of Cancel") << mini << "ProgressBarSend" << QRect(20, 323, 224, 16);
        // Cancel moves left by 140, from 396 to 256.
        QTest::newRow("Cancel, smallest") << mini << "PushButtonCancel" << QRect(256, 320, 90, 20);
        QTest::newRow("Send, smallest") << mini << "PushButtonSend" << QRect(358, 320, 72, 20);
        QTest::newRow("label, smallest: never moves") << mini << "StaticTextObj" << QRect(20, 121, 80, 20);
    }

    void geometrie()
    {
        QFETCH(QSize, taille);
        QFETCH(QString, controle);
        QFETCH(QRect, bornes);
        platform::UiRecorder ui;
        WinMessage *w = ouvrir(deuxComptes(), reponse(0));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(taille);
        // The resize is applied asynchronously, so the test waits until the recorded member size
        // matches.
        QTRY_COMPARE(w->Membres().Taille(), taille);
        auto *c = w->findChild<QWidget *>(controle);
        QVERIFY(c);
        const Bornes b = w->Membres().BornesDe(c);
        QCOMPARE(QRect(b.Left, b.Top, b.Width, b.Height), bornes);
        // The recorded bounds and the real widget geometry must agree. A layout that only updated
        // one of them would fail here.
        QCOMPARE(c->geometry(), bornes);
    }

    void construction()
    {
        platform::UiRecorder ui;
        WinMessage *w = ouvrir(deuxComptes(), reponse(0));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->windowTitle(), QStringLiteral("Envoyer Message"));
        QCOMPARE(w->minimumSize(), QSize(450, 360));
        // A resize below the minimum size is clamped to 450 x 360.
        w->resize(300, 200);
        QTRY_COMPARE(w->size(), QSize(450, 360));
        QCOMPARE(w->StaticTextExped()->text(), QStringLiteral("De : "));
        QCOMPARE(w->StaticTextDestinat()->text(), QStringLiteral("À : "));
        QCOMPARE(w->CheckBoxExpCc()->text(), w->StaticTextDestCc()->text());
        QCOMPARE(w->StaticTextDestBcc()->text(), QStringLiteral("Cci :"));
        QCOMPARE(w->StaticTextObj()->text(), QStringLiteral("Objet : "));
        QCOMPARE(w->PushButtonSend()->text(), QStringLiteral("Envoyer"));
        QVERIFY(w->PushButtonSend()->isDefault());
        QVERIFY(!w->ProgressBarSend()->isVisible());
        QCOMPARE(w->ProgressBarSend()->maximum(), 0);
        QVERIFY(!w->LabBlockUI(0)->isVisible());
        QCOMPARE(w->TimerClose()->interval(), 100);
        QVERIFY(w->TxtAreaMessage()->tabChangesFocus());
        // No control in the window carries a tooltip.
        for (QWidget *c : w->findChildren<QWidget *>())
            QVERIFY2(c->toolTip().isEmpty(), qPrintable(c->objectName()));

        // Tab walks the form in its order, then comes back.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->EditFieldDestEmail()->setFocus();
        QStringList ordre{QApplication::focusWidget()->objectName()};
        // Nine Tab presses visit every control in the form and return to the first one.
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ordre << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(ordre, (QStringList{"EditFieldDestEmail", "EditFieldDestEmCc", "EditFieldDestEmBcc",
                                     "EditFieldObjet", "TxtAreaMessage", "PopupMenuCompte", "CheckBoxExpCc",
                                     "PushButtonCancel", "PushButtonSend", "EditFieldDestEmail"}));
    }

    void ouvertureEtFermeture()
    {
        platform::UiRecorder ui;
        m_app->WinMessC = {100, 60, 600, 450};
        m_app->EmCcMoi = true;
        // The display names and quotes in To are removed on opening, while the ", " separator is
        // kept as typed.
        WinMessage *w = ouvrir(deuxComptes(), reponse(1, QStringLiteral("Bob <bob@la.fr>, \"x\" <x@la.fr>")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->geometry(), QRect(100, 60, 600, 450));
        QVERIFY(w->CheckBoxExpCc()->isChecked());
        // While the window is open, the application menu flag is off and the window records that
        // it turned it off.
        QVERIFY(w->DrapMovableModal);
        QVERIFY(w->DrapMenuTemp);
        QVERIFY(!Fncts::DrapMenu);
        QCOMPARE(Fenetres::TextSize(w->EditFieldObjet()), 12);
        QCOMPARE(Fenetres::TextSize(w->PushButtonCancel()), 12);

        // The fields as the reply command leaves them.
        QCOMPARE(w->PopupMenuCompte()->count(), 2);
        QCOMPARE(w->PopupMenuCompte()->itemText(1), QStringLiteral("Travail"));
        QCOMPARE(w->PopupMenuCompte()->currentIndex(), 1);
        QCOMPARE(int(w->TampIndex), 1);
        QCOMPARE(w->EditFieldDestEmail()->text(), QStringLiteral("bob@la.fr, x@la.fr"));
        QCOMPARE(w->EditFieldObjet()->text(), QStringLiteral("Re: Réunion"));
        // The body opens as an empty line above the chosen account's signature, with the cursor at
        // the start.
        QCOMPARE(w->TxtAreaMessage()->toPlainText(), QStringLiteral("\nA. Dupré\nService"));
        QCOMPARE(w->TxtAreaMessage()->textCursor().position(), 0);
        QVERIFY(!w->TxtAreaMessage()->textCursor().hasSelection());
        QCOMPARE(etat(w), QStringLiteral("FC Annuler"));

        // Closes from outside are refused with a beep, and change nothing.
        const int bips = ui.beeps;
        // A close request and an application quit are each refused with one beep, hence two beeps
        // in total.
        QVERIFY(!w->close());
        QVERIFY(!Fenetres::QuitterApplication());
        QCOMPARE(ui.beeps, bips + 2);
        QVERIFY(w->isVisible());
        // A refused close saves nothing: the stored frame is still the one the window opened with.
        QCOMPARE(m_app->WinMessC, (QList<qint16>{100, 60, 600, 450}));
        QVERIFY(!Fncts::DrapMenu);

        // Cancel closes it; the frame and the copy-to-me choice are kept.
        w->setGeometry(120, 80, 620, 470);
        w->CheckBoxExpCc()->setChecked(false);
        // Cancel closes the window without a beep. It saves the current frame and the checkbox
        // choice, and turns the menu flag back on.
        w->PushButtonCancel()->click();
        QTRY_VERIFY(!WinMessage::Exists());
        QCOMPARE(m_app->WinMessC, (QList<qint16>{120, 80, 620, 470}));
        QVERIFY(!m_app->EmCcMoi);
        QVERIFY(Fncts::DrapMenu);
        QCOMPARE(ui.beeps, bips + 2);

        // The next one opens there, fresh.
        WinMessage *w2 = ouvrir(deuxComptes(), reponse(0));
        // The next window opens on the saved frame and the saved copy choice. Its account comes
        // from its own Commande, so TampIndex is 0.
        QCOMPARE(w2->geometry(), QRect(120, 80, 620, 470));
        QVERIFY(!w2->CheckBoxExpCc()->isChecked());
        QCOMPARE(int(w2->TampIndex), 0);
    }

    void cadreNonValide()
    {
        platform::UiRecorder ui;
        WinMessage *w = ouvrir(deuxComptes(), reponse(0));
        const QSize ecran = QGuiApplication::primaryScreen()->geometry().size();
        // The default frame is centred on the real primary screen, and it is written back into
        // WinMessC as soon as the window opens.
        const QList<qint16> attendu{qint16((ecran.width() - 590) / 2), 150, 590, 425};
        QCOMPARE(m_app->WinMessC, attendu);
        QCOMPARE(w->geometry(), QRect(attendu[0], 150, 590, 425));
    }

    void signature()
    {
        platform::UiRecorder ui;
        WinMessage *w = ouvrir(deuxComptes(), reponse(0));
        QTextEdit *corps = w->TxtAreaMessage();
        QCOMPARE(corps->toPlainText(), QStringLiteral("\nAnn\n--"));

        // Changing the account swaps the signature in the body and moves the cursor back to the
        // start.
        w->PopupMenuCompte()->setCurrentIndex(1);
        QCOMPARE(corps->toPlainText(), QStringLiteral("\nA. Dupré\nService"));
        QCOMPARE(int(w->TampIndex), 1);
        QCOMPARE(corps->textCursor().position(), 0);
        w->PopupMenuCompte()->setCurrentIndex(0);
        QCOMPARE(corps->toPlainText(), QStringLiteral("\nAnn\n--"));

        // Text written above the signature stays; an edited signature stays
        // and the new one comes below it.
        corps->setPlainText(QStringLiteral("Merci.\nANN\n--"));
        w->PopupMenuCompte()->setCurrentIndex(1);
        QCOMPARE(corps->toPlainText(), QStringLiteral("Merci.\nA. Dupré\nService"));
        // An edited signature no longer matches, so it stays and the new one is appended below it.
        corps->setPlainText(QStringLiteral("Merci.\nA. Dupré\nAilleurs"));
        w->PopupMenuCompte()->setCurrentIndex(0);
        QCOMPARE(corps->toPlainText(), QStringLiteral("Merci.\nA. Dupré\nAilleurs\nAnn\n--"));
        QCOMPARE(ui.beeps, 0);
    }

    void filtres()
    {
        platform::UiRecorder ui;
        WinMessage *w = ouvrir(deuxComptes(), reponse(0));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->EditFieldDestEmCc()->clear();
        // Each filtered change beeps once. Here the typed quote is dropped from Cc.
        QTest::keyClicks(w->EditFieldDestEmCc(), QStringLiteral("a\"b"));
        QCOMPARE(w->EditFieldDestEmCc()->text(), QStringLiteral("ab"));
        QCOMPARE(ui.beeps, 1);
        // The subject filter drops the tab but keeps the quote.
        w->EditFieldObjet()->setText(QStringLiteral("x\ty\"z"));
        QCOMPARE(w->EditFieldObjet()->text(), QStringLiteral("xy\"z"));
        QCOMPARE(ui.beeps, 2);
        // The field is cut to 300 characters, with a third beep.
        w->EditFieldDestEmBcc()->setText(QString(301, QLatin1Char('b')));
        QCOMPARE(w->EditFieldDestEmBcc()->text().size(), 300);
        QCOMPARE(ui.beeps, 3);
    }

    void refus_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("objet");
        QTest::addColumn<QString>("userEmail");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("aAffiche");
        QTest::addColumn<QString>("ccAffiche");
        const QString moi = QStringLiteral("moi@ici.fr");
        QTest::newRow("empty To") << "" << "c@d.fr" << "x" << moi << "L'adresse email n'est pas valide." << ""
                                  << "c@d.fr";
        // The lists are cleaned before they are checked, and they stay shown cleaned after a
        // refusal. For example, ",x@," becomes "x@", which is still not a valid address.
        QTest::newRow("bad Cc, lists shown cleaned")
            << "Bob <b@la.fr> c@la.fr" << ",x@," << "x" << moi << "L'adresse email n'est pas valide."
            << "b@la.fr , c@la.fr" << "x@";
        QTest::newRow("empty subject") << "b@la.fr" << "" << "" << moi << "Il n'y a pas d'objet." << "b@la.fr" << "";
        // The message names the account and the sender as Expediteur takes it: only the first
        // word, "moi@@ici.fr".
        QTest::newRow("sender not valid, named with its account")
            << "b@la.fr" << "" << "x" << "moi@@ici.fr moi@ici.fr"
            << "L'adresse email du compte « Perso » n'est pas valide : « moi@@ici.fr »." << "b@la.fr" << "";
        QTest::newRow("no sender address") << "b@la.fr" << "" << "x" << ""
                                           << "L'adresse email du compte « Perso » n'est pas valide : «  »."
                                           << "b@la.fr" << "";
    }

    void refus()
    {
        QFETCH(QString, a);
        QFETCH(QString, cc);
        QFETCH(QString, objet);
        QFETCH(QString, userEmail);
        QFETCH(QString, message);
        QFETCH(QString, aAffiche);
        QFETCH(QString, ccAffiche);
        platform::UiRecorder ui;
        QList<FicheCpte> comptes = deuxComptes();
        comptes[0].UserEmail = userEmail;
        // Perso is account 0, so the sender under test is the address just written into it.
        WinMessage *w = ouvrir(comptes, reponse(0, a, cc));
        w->EditFieldObjet()->setText(objet);
        const int bips = ui.beeps;
        // A refusal shows one Ok dialog with icon 0 and one beep. It starts no send and leaves the
        // form editable.
        w->PushButtonSend()->click();
        QCOMPARE(ui.dialogs.size(), 1);
        QCOMPARE(ui.dialogs[0].message, message);
        QCOMPARE(ui.dialogs[0].action, QStringLiteral("Ok"));
        QCOMPARE(ui.dialogs[0].icon, qint16(0));
        QCOMPARE(ui.beeps, bips + 1);
        QCOMPARE(w->EditFieldDestEmail()->text(), aAffiche);
        QCOMPARE(w->EditFieldDestEmCc()->text(), ccAffiche);
        QVERIFY(!w->DrapEnvMail);
        QCOMPARE(etat(w), QStringLiteral("FC Annuler"));
        QVERIFY(!w->WM_SocketSMTP()->isBusy());
    }

    void listeLongueGardeSesAdresses()
    {
        // 300 characters typed without blanks grow past 300 once spaced at
        // Send: the list is shown and sent whole, its last address intact.
        platform::UiRecorder ui;
        QStringList adresses;
        // Each address is 10 characters. Joined by commas, 27 of them make 296 characters, just
        // within the field. With " , " they grow to 348.
        for (int i = 0; i < 27; ++i)
            adresses << QStringLiteral("u%1@ex.com").arg(i, 2, 10, QLatin1Char('0'));
        const QString tapee = adresses.join(QLatin1Char(','));
        QVERIFY(tapee.size() <= 300);
        WinMessage *w = ouvrir(deuxComptes(), reponse(0));
        w->EditFieldDestEmail()->setText(tapee);
        w->EditFieldObjet()->setText(QString());
        // The subject is emptied so that Send is refused only after the lists have been cleaned
        // and shown.
        w->PushButtonSend()->click(); // refused for its subject, after cleaning
        QCOMPARE(w->EditFieldDestEmail()->text(), adresses.join(QStringLiteral(" , ")));
        QCOMPARE(ui.dialogs.size(), 1);
        QCOMPARE(ui.dialogs[0].message, QStringLiteral("Il n'y a pas d'objet."));
    }

    void evenementsHorsEnvoi()
    {
        platform::UiRecorder ui;
        WinMessage *w = ouvrir(deuxComptes(), reponse(0));
        // An error while no send is on: nothing said, the form stays editable.
        Q_EMIT w->WM_SocketSMTP()->error(101, QStringLiteral("x"));
        QVERIFY(ui.dialogs.isEmpty());
        QCOMPARE(ui.beeps, 0);
        QCOMPARE(etat(w), QStringLiteral("FC Annuler"));
        // Mail sent while no send is on: no sound, yet the window closes.
        Q_EMIT w->WM_SocketSMTP()->mailSent();
        QCOMPARE(etat(w), QStringLiteral("F- Annuler"));
        QTRY_VERIFY(!WinMessage::Exists());
        QVERIFY(Fncts::DrapMenu);
    }

    void envoi_data()
    {
        QTest::addColumn<SmtpFixture::Mode>("mode");
        QTest::addColumn<SmtpFixture::Auth>("auth");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("smtpMode");
        QTest::addColumn<QString>("authVue");
        QTest::addColumn<int>("typeSSL");
        QTest::addColumn<QString>("versionVue"); // the TLS version the server saw
        using M = SmtpFixture::Mode;
        using A = SmtpFixture::Auth;
        // The plain row uses no TLS and no login, so the server sees no TLS version and no
        // authentication.
        QTest::newRow("plain, no login") << M::Plain << A::None << false << 0 << "" << 1 << "";
        QTest::newRow("STARTTLS, AUTH PLAIN, SSL type 5") << M::StartTls << A::Plain << true << 0 << "PLAIN" << 5
                                                          << "TLSv1.2";
        QTest::newRow("TLS from the start, AUTH LOGIN, SSL type 1") << M::Tls << A::Login << true << 1 << "LOGIN" << 1
                                                                    << "TLSv1.3";
    }

    void envoi()
    {
        QFETCH(SmtpFixture::Mode, mode);
        QFETCH(SmtpFixture::Auth, auth);
        QFETCH(bool, tls);
        QFETCH(int, smtpMode);
        QFETCH(QString, authVue);
        QFETCH(int, typeSSL);
        QFETCH(QString, versionVue);
        // The fixture needs python3 with aiosmtpd and openssl. Without them the test fails with
        // this message instead of skipping.
        QVERIFY2(SmtpFixture::available(), "/usr/bin/python3 with python3-aiosmtpd and openssl are needed");
        SmtpFixture smtp;
        smtp.setMode(mode);
        smtp.setAuth(auth, QStringLiteral("alice"), QStringLiteral("s3cret"));
        QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));

        platform::UiRecorder ui;
        QList<FicheCpte> comptes = deuxComptes();
        // Account 1 (Travail) sends. Its address field is replaced so that it includes an alias.
        FicheCpte &c = comptes[1];
        c.UserEmail = QStringLiteral("moi@ici.fr alias@ici.fr");
        c.PortSmtp = smtp.port();
        c.SecureSLout = tls;
        c.SmtpMode = qint16(smtpMode);
        c.SSLTypeOut = qint16(typeSSL);
        c.Authentif = auth != SmtpFixture::Auth::None;
        c.UserNameOut = QStringLiteral("alice");
        c.UserPassOut = QStringLiteral("s3cret");
        m_app->EmCcMoi = true;
        WinMessage *w = ouvrir(comptes, reponse(1, QStringLiteral("Bob <bob@la.fr> carl@la.fr"),
                                                QStringLiteral("dan@la.fr")));
        // The client trusts the fixture's own CA, so the TLS rows can verify the server's
        // certificate.
        w->WM_SocketSMTP()->setCaCertificates(smtp.caCertificates());
        w->EditFieldDestEmBcc()->setText(QStringLiteral("cache@la.fr"));
        w->EditFieldObjet()->setText(QString::fromUtf8("Re: Réunion à 15 h"));
        // The lone "." line and the line starting with "From" must reach the server exactly as
        // typed above the signature.
        w->TxtAreaMessage()->setPlainText(QString::fromUtf8("Bonjour Zoé,\n.\nFrom here on.\n") +
                                          w->TxtAreaMessage()->toPlainText());

        w->PushButtonSend()->click();
        // Once Send is clicked, the form locks, Cancel becomes "Arrêter" and the bar shows at
        // once, before any server reply.
        QVERIFY(w->DrapEnvMail);
        QCOMPARE(etat(w), QStringLiteral("-C Arrêter busy"));
        QVERIFY(ui.dialogs.isEmpty());
        // The mail-sent event, the close timer's two ticks, and the window is gone.
        QTRY_VERIFY_WITH_TIMEOUT(!WinMessage::Exists(), 15000);
        QVERIFY2(ui.dialogs.isEmpty(), ui.dialogs.isEmpty() ? "" : qPrintable(ui.dialogs[0].explanation));
        QVERIFY(Fncts::DrapMenu);
        QVERIFY(m_app->EmCcMoi);

        QTRY_COMPARE(smtp.messages().size(), 1);
        const QJsonObject info = smtp.messages().at(0).info;
        // The account's first address sends, and gets the copy to oneself.
        QCOMPARE(info.value("mail_from").toString(), QStringLiteral("moi@ici.fr"));
        QStringList rcpt;
        for (const QJsonValue &v : info.value("rcpt_tos").toArray())
            rcpt << v.toString();
        // Envelope recipients follow the order To, Cc, the copy to oneself, then Bcc.
        QCOMPARE(rcpt, (QStringList{"bob@la.fr", "carl@la.fr", "dan@la.fr", "moi@ici.fr", "cache@la.fr"}));
        QCOMPARE(info.value("from").toString(), QStringLiteral("moi@ici.fr"));
        QCOMPARE(info.value("to").toString(), QStringLiteral("bob@la.fr, carl@la.fr"));
        QCOMPARE(info.value("cc").toString(), QStringLiteral("dan@la.fr, moi@ici.fr"));
        // Bcc goes only into the envelope. The header never shows it.
        QVERIFY(!info.value("bcc_header").toBool());
        QCOMPARE(info.value("subject").toString(), QString::fromUtf8("Re: Réunion à 15 h"));
        QString corps = info.value("body").toString();
        corps.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // The server's CR LF line ends are turned back into LF before comparing. Trimming removes
        // the line end that ends the message.
        QCOMPARE(corps.trimmed(), QString::fromUtf8("Bonjour Zoé,\n.\nFrom here on.\n\nA. Dupré\nService"));
        QCOMPARE(info.value("tls").toBool(), tls);
        QCOMPARE(info.value("auth").toString(), authVue);
        QCOMPARE(info.value("tls_version").toString(), versionVue);
    }

    void arretPuisEnvoi()
    {
        QVERIFY2(SmtpFixture::available(), "/usr/bin/python3 with python3-aiosmtpd and openssl are needed");
        const int retenueMs = 2500;
        SmtpFixture smtp;
        // The server holds the RCPT for bob for 2500 ms, which leaves time to stop the send while
        // it is still on.
        smtp.slowRecipient(QStringLiteral("bob@la.fr"), retenueMs);
        QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));

        platform::UiRecorder ui;
        QList<FicheCpte> comptes = deuxComptes();
        comptes[0].PortSmtp = smtp.port();
        WinMessage *w = ouvrir(comptes, reponse(0));
        platform::SmtpClient *client = w->WM_SocketSMTP();

        w->PushButtonSend()->click();
        QCOMPARE(etat(w), QStringLiteral("-C Arrêter busy"));
        // Stopped while the server holds the recipient.
        QTest::qWait(500);
        QVERIFY(client->isBusy());
        // While sending, Cancel acts as Stop. The client goes idle with nothing queued, and the
        // form becomes editable again.
        w->PushButtonCancel()->click();
        QVERIFY(!client->isBusy());
        QCOMPARE(client->queued(), 0);
        QTRY_COMPARE(etat(w), QStringLiteral("FC Annuler"));
        QVERIFY(!w->DrapEnvMail);
        QVERIFY(WinMessage::Exists());

        // Sent again: one message reaches the server, and only one.
        w->PushButtonSend()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!WinMessage::Exists(), 15000);
        QCOMPARE(smtp.messages().size(), 1);
        // Waiting out the hold shows that the stopped send never completes later. Only the second
        // send arrives.
        QTest::qWait(retenueMs);
        QCOMPARE(smtp.messages().size(), 1);
        QVERIFY(ui.dialogs.isEmpty());
    }

    void refusDuServeur()
    {
        QVERIFY2(SmtpFixture::available(), "/usr/bin/python3 with python3-aiosmtpd and openssl are needed");
        SmtpFixture smtp;
        // The server rejects bob with code 550, which the client reports through serverError.
        smtp.refuseRecipient(QStringLiteral("bob@la.fr"));
        QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));

        platform::UiRecorder ui;
        QList<FicheCpte> comptes = deuxComptes();
        comptes[0].PortSmtp = smtp.port();
        WinMessage *w = ouvrir(comptes, reponse(0));
        QSignalSpy refus(w->WM_SocketSMTP(), &platform::SmtpClient::serverError);
        w->PushButtonSend()->click();
        QTRY_COMPARE(ui.dialogs.size(), 1);
        QCOMPARE(refus.size(), 1);
        QCOMPARE(refus[0][0].toInt(), 550);
        // The dialog shows "Erreur " with icon 1. Its explanation is "Server Error 550" followed
        // by the server's text.
        QCOMPARE(ui.dialogs[0].message, QStringLiteral("Erreur "));
        QCOMPARE(ui.dialogs[0].explanation, QStringLiteral("Server Error 550") + refus[0][1].toString());
        QCOMPARE(ui.dialogs[0].icon, qint16(1));
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(etat(w), QStringLiteral("FC Annuler"));
        QVERIFY(WinMessage::Exists());
        QVERIFY(smtp.messages().isEmpty());
    }

    void connexionImpossible()
    {
        platform::UiRecorder ui;
        QList<FicheCpte> comptes = deuxComptes();
        // Nothing listens on this port, so the connection fails.
        comptes[0].PortSmtp = testsupport::FreePort();
        WinMessage *w = ouvrir(comptes, reponse(0));
        w->PushButtonSend()->click();
        QTRY_COMPARE(ui.dialogs.size(), 1);
        // The dialog names the client and gives the connection error number in its explanation.
        QCOMPARE(ui.dialogs[0].message, QStringLiteral("Erreur  WM_SocketSMTP"));
        QCOMPARE(ui.dialogs[0].explanation, QStringLiteral("n° %1").arg(platform::SmtpClient::ErrConnection));
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(etat(w), QStringLiteral("FC Annuler"));
    }

private:
    // The application state shared by every test. init() resets its frame and copy choice before
    // each test.
    AppState *m_app = nullptr;
};

QTEST_MAIN(TstWinMessage)
#include "tst_winmessage.moc"
