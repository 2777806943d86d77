// The account dialogs on real widgets, offscreen: each built as designed,
// opened on its inputs, worked through its fields and buttons, and left by
// its own buttons only. Every window a test opens is answered from a timer,
// and let go after a bound so that a failing test ends.
#include "core/AppState.h"
#include "core/Fncts.h"
#include "platform/UiServices.h"
#include "support/TestEnv.h"
#include "ui/common/Controles.h"
#include "ui/common/RepondeurModale.h"
#include "ui/common/SnapshotControles.h"
#include "ui/dialogs/ComptesEssai.h"
#include "ui/dialogs/WinNomCpte.h"
#include "ui/dialogs/WinPassword.h"
#include "ui/dialogs/WinReordCpte.h"
#include "ui/dialogs/WinSMTP.h"
#include "util/Localisation.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Registers TampSmtp with Qt's meta-type system. Without this, the data-driven SMTP tests cannot
// carry a whole buffer through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(TampSmtp)

#define REPONDU(r) QVERIFY2((r).Repondu(), "the window was not answered in time")

namespace {

// Compares the control descriptions of a dialog with the stored snapshot file of that name, in the
// test data folder under the source directory. snapshot::Comparer decides how a difference is
// reported.
void comparer(const QStringList &obtenu, const QString &fichier)
{
    snapshot::Comparer(obtenu, testsupport::SourceDir() + QStringLiteral("/tests/ui/dialogs/data/") + fichier);
}

// The names of the controls the Tab key visits, from `premier` round.
QStringList ordreTab(QWidget *premier)
{
    // Only widgets whose focus policy includes Tab focus are named. Labels, and controls set to
    // NoFocus such as the SMTP copy button, are passed over but still followed along the chain.
    QStringList noms;
    QWidget *w = premier;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            noms << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != premier && noms.size() < 50);
    return noms;
}

// A modal window of the program as built: fixed size, no title, no close box.
void verifierCadre(FenetreModale &f, QSize taille)
{
    // Current, minimum and maximum size must all equal `taille`, so the window cannot be resized
    // in either direction.
    QCOMPARE(f.size(), taille);
    QCOMPARE(f.minimumSize(), taille);
    QCOMPARE(f.maximumSize(), taille);
    QVERIFY(f.windowTitle().isEmpty());
    // Both the window flag and the window's own CaseFermeture() must report no close box.
    QVERIFY(!f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!f.CaseFermeture());
}

// A complete outgoing-server setting that every SMTP row starts from and then alters. The
// signature uses CR LF line ends, and the first data row expects them back unchanged after Fermer.
TampSmtp tampExemple()
{
    TampSmtp t;
    t.WsmtpUserName = QStringLiteral("anne");
    t.WsmtpUserPass = QStringLiteral("motdepasse");
    t.WsmtpSMTPserver = QStringLiteral("smtp.exemple.test");
    t.WsmtpPort = 587;
    t.WsmtpSecureSL = true;
    t.WsmtpSSLType = 3;
    t.WsmtpSMTPMode = 0;
    t.WsmtpAuthentif = true;
    t.WsmtpSignatur = QStringLiteral("--\r\nAnne\r\nSordane");
    return t;
}

} // namespace

// A Qt Test object. Each private slot is one test, a slot ending in _data supplies the rows of the
// test with the same name, and init runs before every row.
class TstWinDialogues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // State the dialogs share through m_app and Fncts::DrapMenu is reset before every row. A row
    // that turns help tags off, leaves a name in TampRepText or clears DrapMenu then cannot change
    // the next one.
    void init()
    {
        m_app.AffHelpTag = true;
        m_app.TampRepText.clear();
        Fncts::DrapMenu = true;
    }

    // --- the outgoing-server dialog ------------------------------------------------

    void smtpCommeDessine()
    {
        TampSmtp t;
        // Built directly rather than through Montrer, so the layout can be checked without a modal
        // loop. The window is destroyed at the end of the test, never shown.
        WinSMTP w(nullptr, t, true, QString(), QString());
        verifierCadre(w, QSize(507, 262));
        QVERIFY(w.PushButtonFermer()->isDefault());
        QVERIFY(w.TextAreaSignat()->tabChangesFocus());
        QVERIFY(!w.TextAreaSignat()->acceptRichText());
        QVERIFY(w.TextAreaSignat()->VerifOrtho()); // the signature checks its spelling
        QCOMPARE(w.EditFieldUserPassOut()->echoMode(), QLineEdit::Password);
        QCOMPARE(w.EditFieldSSLTypeOut()->maxLength(), 1);
        QCOMPARE(w.EditFieldSMTPMode()->maxLength(), 1);
        QVERIFY(w.EditFieldSSLTypeOut()->alignment().testFlag(Qt::AlignRight));
        // Because the copy button takes no focus, it is missing from the Tab order expected at the
        // end of this test.
        QCOMPARE(w.BevButtIntKey()->focusPolicy(), Qt::NoFocus);
        // LabBlockUI must give a widget for indexes 0 and 1, and none for index 2.
        QVERIFY(w.LabBlockUI(0) && w.LabBlockUI(1) && !w.LabBlockUI(2));
        comparer(snapshot::Prendre(w.Membres()), QStringLiteral("winsmtp.txt"));
        // Tab goes from the server through the connection settings, the credentials and the
        // signature to Fermer, then back to the server.
        QCOMPARE(ordreTab(w.EditFieldSMTPserver()),
                 (QStringList{"EditFieldSMTPserver", "EditFieldPortOut", "CheckBoxSSLout", "EditFieldSSLTypeOut",
                              "EditFieldSMTPMode", "CheckBoxAuthentif", "EditFieldUserNameOut",
                              "EditFieldUserPassOut", "TextAreaSignat", "PushButtonFermer"}));
    }

    // Columns: the buffer handed to the window, the beeps expected while it opens, and the buffer
    // expected after Fermer.
    void smtpOuvertureEtFermer_data()
    {
        QTest::addColumn<TampSmtp>("tamp");
        QTest::addColumn<int>("bips");
        QTest::addColumn<TampSmtp>("rendu");

        const TampSmtp t = tampExemple();
        QTest::newRow("written back unchanged, signature lines kept") << t << 0 << t;

        TampSmtp sansAuth = t;
        sansAuth.WsmtpAuthentif = false;
        QTest::newRow("authentication off: credentials kept") << sansAuth << 0 << sansAuth;

        // The wrong row breaks five fields at once. SSL kind 7 becomes 1, mode -2 becomes 1, and
        // the CR LF inside the server name is dropped. The 70-character password is cut to 60 and
        // the TAB in the signature is removed, giving five beeps.
        TampSmtp mauvais = t;
        mauvais.WsmtpSSLType = 7;
        mauvais.WsmtpSMTPMode = -2;
        mauvais.WsmtpSMTPserver = QStringLiteral("smtp.\r\nexemple.test");
        mauvais.WsmtpUserPass = QString(70, QLatin1Char('p'));
        mauvais.WsmtpSignatur = QStringLiteral("--\tAnne");
        TampSmtp corrige = mauvais;
        corrige.WsmtpSSLType = 1;
        corrige.WsmtpSMTPMode = 1;
        corrige.WsmtpSMTPserver = QStringLiteral("smtp.exemple.test");
        corrige.WsmtpUserPass = QString(60, QLatin1Char('p'));
        corrige.WsmtpSignatur = QStringLiteral("--Anne");
        QTest::newRow("corrected while it opens, one beep each") << mauvais << 5 << corrige;
    }
    void smtpOuvertureEtFermer()
    {
        QFETCH(TampSmtp, tamp);
        QFETCH(int, bips);
        QFETCH(TampSmtp, rendu);
        // The recorder collects the beeps and message dialogs raised while it exists. The tests
        // read beeps, dialogs and plainMessages from it afterwards.
        platform::UiRecorder ui;
        // A copy taken before opening. Inside the callback it shows that the window has not yet
        // written anything into `tamp`.
        const TampSmtp avant = tamp;
        bool drapMenuPendant = true;
        bool intactAvantFermer = false;
        bool authActifs = false;
        QStringList champs;
        // The callback receives the open window while Montrer is still inside its modal loop.
        // Every read of the dialog and every click has to happen there.
        RepondeurModale r(QStringLiteral("WinSMTP"), [&](FenetreModale *f) {
            auto *w = static_cast<WinSMTP *>(f);
            // DrapMenu is expected to be false while the window is up and true again once Montrer
            // returns.
            drapMenuPendant = Fncts::DrapMenu;
            authActifs = w->EditFieldUserNameOut()->isEnabled() && w->EditFieldUserPassOut()->isEnabled();
            champs = QStringList{w->EditFieldUserNameOut()->text(), w->EditFieldSMTPserver()->text(),
                                 w->EditFieldPortOut()->text(), w->EditFieldSSLTypeOut()->text(),
                                 w->EditFieldSMTPMode()->text()};
            // Nothing reaches the working copy before "Fermer".
            intactAvantFermer = tamp == avant;
            w->PushButtonFermer()->click();
        });
        // The third argument `true` makes the tooltips appear, as smtpBulles shows. "in" and
        // "inpw" are only the values the copy button would use, and this test never presses it.
        WinSMTP::Montrer(nullptr, tamp, true, QStringLiteral("in"), QStringLiteral("inpw"));
        REPONDU(r);
        QVERIFY(intactAvantFermer);
        QCOMPARE(ui.beeps, bips);
        QVERIFY(!drapMenuPendant);
        QVERIFY(Fncts::DrapMenu);
        // The two credential fields are enabled exactly when authentication is on in the corrected
        // buffer.
        QCOMPARE(authActifs, rendu.WsmtpAuthentif);
        // The fields already show the corrected values while open; the numbers appear as decimal
        // text. Example from the wrong row: SSL kind "1", mode "1", server "smtp.exemple.test".
        QCOMPARE(champs, (QStringList{rendu.WsmtpUserName, rendu.WsmtpSMTPserver, QString::number(rendu.WsmtpPort),
                                      QString::number(rendu.WsmtpSSLType), QString::number(rendu.WsmtpSMTPMode)}));
        QCOMPARE(tamp, rendu);
    }

    void smtpChamps()
    {
        platform::UiRecorder ui;
        // Authentication starts off, so the copy button later fills fields that are disabled. The
        // 70-character password handed to Montrer then tests the 60-character limit.
        TampSmtp tamp = tampExemple();
        tamp.WsmtpAuthentif = false;
        QStringList journal;
        QList<bool> refuses;
        RepondeurModale r(QStringLiteral("WinSMTP"), [&](FenetreModale *f) {
            auto *w = static_cast<WinSMTP *>(f);
            auto etape = [&](const QString &quoi, const QString &texte) {
                // Each step logs its label, the text read and the running beep count, so the
                // journal shows which action beeped.
                journal << QStringLiteral("%1 %2 %3").arg(quoi, texte).arg(ui.beeps);
            };
            // The port: a letter typed, the field emptied, 40000.
            w->EditFieldPortOut()->setFocus();
            w->EditFieldPortOut()->end(false);
            // A letter in the port is refused: the text stays 587 and one beep is logged. Clearing
            // the field then shows "0" with a second beep, and typing over the selection gives
            // 40000 with no beep.
            QTest::keyClicks(w->EditFieldPortOut(), QStringLiteral("x"));
            etape(QStringLiteral("port+x"), w->EditFieldPortOut()->text());
            w->EditFieldPortOut()->clear();
            etape(QStringLiteral("port emptied"), w->EditFieldPortOut()->text());
            w->EditFieldPortOut()->selectAll();
            QTest::keyClicks(w->EditFieldPortOut(), QStringLiteral("40000"));
            etape(QStringLiteral("port"), w->EditFieldPortOut()->text());
            // One digit only in the TLS kind; a wrong one becomes 1.
            w->EditFieldSSLTypeOut()->selectAll();
            // "2" is turned into "1" with a beep, so the count reaches 3. With "45", the "4"
            // replaces the selection and the "5" is stopped by the one-character limit without a
            // beep.
            QTest::keyClicks(w->EditFieldSSLTypeOut(), QStringLiteral("2"));
            etape(QStringLiteral("ssl"), w->EditFieldSSLTypeOut()->text());
            w->EditFieldSSLTypeOut()->selectAll();
            QTest::keyClicks(w->EditFieldSSLTypeOut(), QStringLiteral("45"));
            etape(QStringLiteral("ssl"), w->EditFieldSSLTypeOut()->text());
            // Ticking SSL changes no other control.
            w->CheckBoxSSLout()->click();
            // The log reads "40": SSL kind 4 followed by mode 0, neither touched by the checkbox.
            etape(QStringLiteral("ssl box"), w->EditFieldSSLTypeOut()->text() + w->EditFieldSMTPMode()->text());
            // A multi-line text pasted into the server.
            w->EditFieldSMTPserver()->selectAll();
            // The newline inside the pasted server name is dropped with one beep, giving
            // "mail.exemple.test" and a count of 4.
            w->EditFieldSMTPserver()->insert(QStringLiteral("mail.\nexemple.test"));
            etape(QStringLiteral("server"), w->EditFieldSMTPserver()->text());
            // A TAB pasted into the signature goes, its lines stay.
            w->TextAreaSignat()->moveCursor(QTextCursor::End);
            // The TAB is removed with one beep (count 5) and the newline is kept. The stored
            // signature later holds CR LF between its lines.
            w->TextAreaSignat()->insertPlainText(QStringLiteral("\n\tLyon"));
            etape(QStringLiteral("signature"), w->TextAreaSignat()->toPlainText());
            // The copy button fills the disabled credentials, through their rule.
            w->BevButtIntKey()->click();
            etape(QStringLiteral("copy"), w->EditFieldUserNameOut()->text() + QLatin1Char('/')
                                              + QString::number(w->EditFieldUserPassOut()->text().size()));
            // Authentication on and off keeps their texts.
            w->CheckBoxAuthentif()->click();
            etape(QStringLiteral("auth on"), QString::number(w->EditFieldUserNameOut()->isEnabled()));
            w->CheckBoxAuthentif()->click();
            etape(QStringLiteral("auth off"), QString::number(w->EditFieldUserNameOut()->isEnabled())
                                                  + w->EditFieldUserNameOut()->text());
            // Closes from outside and Escape are refused with a beep.
            refuses << !w->close();
            QTest::keyClick(w, Qt::Key_Escape);
            refuses << w->isVisible();
            etape(QStringLiteral("refused"), QString());
            // Return in a one-line field presses "Fermer".
            QTest::keyClick(w->EditFieldSMTPserver(), Qt::Key_Return);
        });
        WinSMTP::Montrer(nullptr, tamp, false, QStringLiteral("copie"), QString(70, QLatin1Char('k')));
        REPONDU(r);
        QCOMPARE(journal, (QStringList{
                              "port+x 587 1",
                              "port emptied 0 2",
                              "port 40000 2",
                              "ssl 1 3",
                              "ssl 4 3",
                              "ssl box 40 3",
                              "server mail.exemple.test 4",
                              "signature --\nAnne\nSordane\nLyon 5",
                              "copy copie/60 6",
                              "auth on 1 6",
                              "auth off 0copie 6",
                              "refused  8",
                          }));
        QCOMPARE(refuses, (QList<bool>{true, true}));
        // The buffer now holds every edit. SecureSL is false because the click unticked the box
        // that tampExemple set. The credentials are the copied ones even with authentication off.
        QCOMPARE(tamp.WsmtpPort, quint16(40000));
        QCOMPARE(tamp.WsmtpSSLType, qint16(4));
        QCOMPARE(tamp.WsmtpSMTPMode, qint16(0));
        QVERIFY(!tamp.WsmtpSecureSL);
        QVERIFY(!tamp.WsmtpAuthentif);
        QCOMPARE(tamp.WsmtpSMTPserver, QStringLiteral("mail.exemple.test"));
        QCOMPARE(tamp.WsmtpUserName, QStringLiteral("copie"));
        QCOMPARE(tamp.WsmtpUserPass, QString(60, QLatin1Char('k')));
        QCOMPARE(tamp.WsmtpSignatur, QStringLiteral("--\r\nAnne\r\nSordane\r\nLyon"));
        QVERIFY(Fncts::DrapMenu);
    }

    // `option` is the AffHelpTag setting and `caseFenetre` the third argument to Montrer. The rows
    // show that the tooltips follow `caseFenetre` alone.
    void smtpBulles_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("caseFenetre");
        QTest::newRow("box ticked, not yet confirmed") << false << true;
        QTest::newRow("box unticked, not yet confirmed") << true << false;
        QTest::newRow("both on") << true << true;
    }
    void smtpBulles()
    {
        QFETCH(bool, option);
        QFETCH(bool, caseFenetre);
        platform::UiRecorder ui;
        m_app.AffHelpTag = option;
        TampSmtp tamp = tampExemple();
        QStringList bulles;
        RepondeurModale r(QStringLiteral("WinSMTP"), [&](FenetreModale *f) {
            auto *w = static_cast<WinSMTP *>(f);
            bulles = QStringList{w->CheckBoxSSLout()->toolTip(), w->EditFieldSSLTypeOut()->toolTip(),
                                 w->EditFieldSMTPMode()->toolTip(), w->BevButtIntKey()->toolTip(),
                                 w->EditFieldSMTPserver()->toolTip()};
            w->PushButtonFermer()->click();
        });
        WinSMTP::Montrer(nullptr, tamp, caseFenetre, QString(), QString());
        REPONDU(r);
        // When shown, four controls carry help texts and the server carries an empty tooltip. When
        // not shown, all five are empty, which is what QStringList(5) holds.
        if (caseFenetre)
            QCOMPARE(bulles, (QStringList{
                                 "\nConnectionType :\n0 - SSLv2: SSL (Secure Sockets Layer) version 2.\n"
                                 "1 - SSLv23: SSL version 3, but can roll back to 2 if needed.\n2- SSLv3: SSL "
                                 "version 3.\n3- TLSv1: TLS (Transport Layer Security) version 1.",
                                 "1 SSLv2.3\n3 TLSv1\n4 TLSv1.1\n5 TLSv1.2",
                                 "0 : ModeSTARTTLS\n1 : ModeSSLTLS",
                                 Localisation::BevBtn_CopiFprec_HT(),
                                 "",
                             }));
        else
            QCOMPARE(bulles, QStringList(5));
        // The window neither changes AffHelpTag nor shows a plain message.
        QCOMPARE(m_app.AffHelpTag, option);
        QVERIFY(ui.plainMessages.isEmpty());
    }

    // --- the account-name dialog -----------------------------------------------------

    void nomCommeDessine()
    {
        // Built directly, the OK button carries the rename label. Demander replaces that label
        // with the one it is given.
        WinNomCpte w(nullptr, m_app);
        verifierCadre(w, QSize(300, 123));
        QVERIFY(w.PushButtonOk()->isDefault());
        QCOMPARE(w.PushButtonOk()->text(), Localisation::Btn_Renomm_Cpte());
        comparer(snapshot::Prendre(w.Membres()), QStringLiteral("winnomcpte.txt"));
        // Tab starts at OK and ends in the name field.
        QCOMPARE(ordreTab(w.PushButtonOk()), (QStringList{"PushButtonOk", "PushButtonAnnul", "EditFieldUserCpte"}));
    }

    // Columns: the proposed name, the gesture made, the answers queued for message dialogs, the
    // expected return, the expected TampRepText, the beeps and the number of questions asked.
    void nomDemander_data()
    {
        QTest::addColumn<QString>("propose");
        QTest::addColumn<QString>("geste");
        QTest::addColumn<QList<qint16>>("reponses");
        QTest::addColumn<bool>("choisi");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("bips");
        QTest::addColumn<int>("questions");

        const QString n40(40, QLatin1Char('n'));
        QTest::newRow("rename: OK keeps the name") << "Bureau" << "ok" << QList<qint16>() << true << "Bureau" << 0 << 0;
        QTest::newRow("typing replaces the selected name")
            << "Nouveau Compte 2" << "taper Perso" << QList<qint16>() << true << "Perso" << 0 << 0;
        QTest::newRow("Return presses OK") << "Bureau" << "retour" << QList<qint16>() << true << "Bureau" << 0 << 0;
        // 45 characters are proposed. The field keeps 40 and beeps once.
        QTest::newRow("proposed name cut to 40") << n40 + "xxxxx" << "ok" << QList<qint16>() << true << n40 << 1 << 0;
        // "Bu" followed by "\treau\r\n" becomes "Bureau". The three dropped characters cost a
        // single beep.
        QTest::newRow("tab and line end pasted")
            << "Bu" << "coller \treau\r\n" << QList<qint16>() << true << "Bureau" << 1 << 0;
        // Three spaces typed into an empty field are accepted as the name as they are.
        QTest::newRow("blanks only are a name") << "" << "taper    " << QList<qint16>() << true << "   " << 0 << 0;
        QTest::newRow("Cancel") << "Bureau" << "annuler" << QList<qint16>() << false << "" << 0 << 0;
        QTest::newRow("Escape") << "Bureau" << "echap" << QList<qint16>() << false << "" << 0 << 0;
        // What a quit the system asks for does to an open box.
        QTest::newRow("let go from outside") << "Bureau" << "lacher" << QList<qint16>() << false << "" << 0 << 0;
        // OK on an empty name asks a question. Answer 1 keeps the dialog open for "Perso"; answer
        // 2 ends it with no name. Either way the question costs one beep.
        QTest::newRow("empty name: Recommencer, then a name")
            << "" << "ok vide" << QList<qint16>{1} << true << "Perso" << 1 << 1;
        QTest::newRow("empty name: Annuler") << "" << "ok vide" << QList<qint16>{2} << false << "" << 1 << 1;
    }
    void nomDemander()
    {
        QFETCH(QString, propose);
        QFETCH(QString, geste);
        QFETCH(QList<qint16>, reponses);
        QFETCH(bool, choisi);
        QFETCH(QString, nom);
        QFETCH(int, bips);
        QFETCH(int, questions);

        platform::UiRecorder ui;
        // The queued answers are what the recorder gives to the question about an empty name.
        ui.dialogAnswers = reponses;
        bool selectionEntiere = false;
        bool focus = false;
        bool drapMenuPendant = true;
        QString legende;
        RepondeurModale r(QStringLiteral("WinNomCpte"), [&](FenetreModale *f) {
            auto *w = static_cast<WinNomCpte *>(f);
            TextField *champ = w->EditFieldUserCpte();
            drapMenuPendant = Fncts::DrapMenu;
            legende = w->PushButtonOk()->text();
            // On opening, the whole proposed name is selected and the field has focus. That is why
            // typed text replaces it in the "typing" row.
            selectionEntiere = champ->selectedText() == champ->text();
            focus = w->focusWidget() == champ;
            if (geste == QLatin1String("ok")) {
                w->PushButtonOk()->click();
            } else if (geste.startsWith(QLatin1String("taper "))) {
                QTest::keyClicks(champ, geste.mid(6));
                w->PushButtonOk()->click();
            } else if (geste == QLatin1String("retour")) {
                QTest::keyClick(champ, Qt::Key_Return);
            } else if (geste.startsWith(QLatin1String("coller "))) {
                champ->end(false);
                champ->insert(geste.mid(7));
                w->PushButtonOk()->click();
            } else if (geste == QLatin1String("annuler")) {
                w->PushButtonAnnul()->click();
            } else if (geste == QLatin1String("echap")) {
                QTest::keyClick(w, Qt::Key_Escape);
            } else if (geste == QLatin1String("lacher")) {
                // The window is ended through Lacher() rather than a button. The row expects false
                // and an empty TampRepText.
                w->Lacher();
            } else if (geste == QLatin1String("ok vide")) {
                w->PushButtonOk()->click();
                // "Recommencer": the dialog stays, for a name.
                if (w->isVisible()) {
                    QTest::keyClicks(champ, QStringLiteral("Perso"));
                    w->PushButtonOk()->click();
                }
            }
        });
        // The create label passed here must appear on the OK button, as checked further down.
        const bool retour = WinNomCpte::Demander(nullptr, Localisation::Btn_Creer_Cpte(), propose, m_app);
        REPONDU(r);
        QCOMPARE(retour, choisi);
        QCOMPARE(m_app.TampRepText, nom);
        QCOMPARE(ui.beeps, bips);
        QCOMPARE(ui.dialogs.size(), questions);
        // Every question must use the empty-name text with Recommencer and Annuler, no third
        // button and icon 0.
        for (const platform::MessageDialogRequest &q : std::as_const(ui.dialogs)) {
            QCOMPARE(q.message, Localisation::Txt_Vous_avez_entre_aucun_nom());
            QCOMPARE(q.action, Localisation::Btn_Recommencer());
            QCOMPARE(q.cancel, Localisation::Btn_Annuler());
            QVERIFY(q.alternate.isEmpty());
            QCOMPARE(q.icon, qint16(0));
        }
        QCOMPARE(legende, Localisation::Btn_Creer_Cpte());
        QVERIFY(selectionEntiere);
        QVERIFY(focus);
        QVERIFY(!drapMenuPendant);
        QVERIFY(Fncts::DrapMenu);
    }

    void nomChampVideEtFermetureRefusee()
    {
        platform::UiRecorder ui;
        QList<bool> okActif;
        bool refuse = false;
        RepondeurModale r(QStringLiteral("WinNomCpte"), [&](FenetreModale *f) {
            auto *w = static_cast<WinNomCpte *>(f);
            // OK is enabled for "Bureau", disabled once the field is empty, and enabled again
            // after "x".
            okActif << w->PushButtonOk()->isEnabled();
            w->EditFieldUserCpte()->clear();
            okActif << w->PushButtonOk()->isEnabled();
            QTest::keyClicks(w->EditFieldUserCpte(), QStringLiteral("x"));
            okActif << w->PushButtonOk()->isEnabled();
            // The refused close is the only beep this test expects.
            refuse = !w->close() && w->isVisible();
            w->PushButtonOk()->click();
        });
        QVERIFY(WinNomCpte::Demander(nullptr, QString(), QStringLiteral("Bureau"), m_app));
        REPONDU(r);
        QCOMPARE(okActif, (QList<bool>{true, false, true}));
        QVERIFY(refuse);
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(m_app.TampRepText, QStringLiteral("x"));
    }

    // --- the account reordering window ----------------------------------------------

    void reordCommeDessine()
    {
        // The tests build accounts from names with ComptesNommes and read the names back with
        // NomsComptes.
        QList<FicheCpte> l = ComptesNommes({"A", "B"});
        WinReordCpte w(nullptr, l, m_app);
        verifierCadre(w, QSize(300, 283));
        QVERIFY(w.PushButtonOk()->isDefault());
        // Rows are reordered by an internal drag, one at a time, with no drop indicator.
        QCOMPARE(w.ListBoxUserCpte()->dragDropMode(), QAbstractItemView::InternalMove);
        QCOMPARE(w.ListBoxUserCpte()->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(!w.ListBoxUserCpte()->showDropIndicator());
        comparer(snapshot::Prendre(w.Membres()), QStringLiteral("winreordcpte.txt"));
        QCOMPARE(ordreTab(w.PushButtonOk()), (QStringList{"PushButtonOk", "PushButtonAnnul", "ListBoxUserCpte"}));
    }

    void reordonner_data()
    {
        QTest::addColumn<QList<QPoint>>("glisses"); // row from → row to
        QTest::addColumn<QString>("sortie");
        QTest::addColumn<QStringList>("ordre");
        // `permutation[k]` is the original index of the account that ends at row k. It is empty
        // whenever the final order is unchanged. Example: moving D to the top gives {3, 0, 1, 2}.
        QTest::addColumn<QList<int>>("permutation");
        QTest::addColumn<QString>("TampRepText");

        const QString refaire = QStringLiteral("Refaire PopupMenuCompte");
        QTest::newRow("D to the top") << QList<QPoint>{{3, 0}} << "ok" << QStringList{"D", "A", "B", "C"}
                                      << QList<int>{3, 0, 1, 2} << refaire;
        QTest::newRow("reversed") << QList<QPoint>{{3, 0}, {3, 1}, {3, 2}} << "ok" << QStringList{"D", "C", "B", "A"}
                                  << QList<int>{3, 2, 1, 0} << refaire;
        QTest::newRow("OK, nothing moved") << QList<QPoint>() << "ok" << QStringList{"A", "B", "C", "D"}
                                           << QList<int>() << "";
        // D is moved to the end and back, then confirmed with Return. The order is unchanged, so
        // the permutation and TampRepText are both empty, as for Cancel and Escape.
        QTest::newRow("moved there and back") << QList<QPoint>{{0, 3}, {3, 0}} << "retour"
                                              << QStringList{"A", "B", "C", "D"} << QList<int>() << "";
        QTest::newRow("Cancel") << QList<QPoint>{{3, 0}} << "annuler" << QStringList{"A", "B", "C", "D"}
                                << QList<int>() << "";
        QTest::newRow("Escape") << QList<QPoint>{{3, 0}} << "echap" << QStringList{"A", "B", "C", "D"}
                                << QList<int>() << "";
    }
    void reordonner()
    {
        QFETCH(QList<QPoint>, glisses);
        QFETCH(QString, sortie);
        QFETCH(QStringList, ordre);
        QFETCH(QList<int>, permutation);
        QFETCH(QString, TampRepText);

        platform::UiRecorder ui;
        QList<FicheCpte> l = ComptesNommes({"A", "B", "C", "D"});
        const QList<FicheCpte> avant = l;
        // Presetting TampRepText shows that the window always overwrites it: with the refresh
        // request after a confirmed change, and with "" otherwise.
        m_app.TampRepText = QStringLiteral("left over");
        QStringList lignes;
        bool selection = true;
        bool refuse = false;
        RepondeurModale r(QStringLiteral("WinReordCpte"), [&](FenetreModale *f) {
            auto *w = static_cast<WinReordCpte *>(f);
            QListWidget *liste = w->ListBoxUserCpte();
            for (int i = 0; i < liste->count(); ++i)
                lignes << liste->item(i)->text();
            // No row may be selected when the window opens.
            selection = !liste->selectedItems().isEmpty();
            refuse = !w->close() && w->isVisible();
            // What a drag does to the rows.
            for (const QPoint &g : glisses)
                liste->insertItem(g.y(), liste->takeItem(g.x()));
            if (sortie == QLatin1String("ok"))
                w->PushButtonOk()->click();
            else if (sortie == QLatin1String("retour"))
                QTest::keyClick(liste, Qt::Key_Return);
            else if (sortie == QLatin1String("annuler"))
                w->PushButtonAnnul()->click();
            else
                QTest::keyClick(w, Qt::Key_Escape);
        });
        // The returned permutation describes how `l` was reordered in place.
        const QList<int> perm = WinReordCpte::Montrer(nullptr, l, m_app);
        REPONDU(r);
        QCOMPARE(lignes, (QStringList{"A", "B", "C", "D"}));
        QVERIFY(!selection);
        QVERIFY(refuse);
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(NomsComptes(l), ordre);
        QCOMPARE(perm, permutation);
        QCOMPARE(m_app.TampRepText, TampRepText);
        // Each account at row k must be the one that was first at perm[k], or at k when nothing
        // moved.
        for (int k = 0; k < l.size(); ++k)
            QCOMPARE(l.at(k), avant.at(perm.isEmpty() ? k : perm.at(k)));
        QVERIFY(Fncts::DrapMenu);
    }

    // --- the start-up password prompt ------------------------------------------------

    void inviteCommeDessinee()
    {
        QString p = QStringLiteral("s");
        QList<FicheCpte> l;
        // WinPassword takes the password string and the account list by reference, so Montrer can
        // change both.
        WinPassword w(p, l, QRect(100, 50, 800, 660), 1280);
        verifierCadre(w, QSize(320, 116));
        QVERIFY(w.PushButtOk()->isDefault());
        // OK stays disabled while the password field is empty.
        QVERIFY(!w.PushButtOk()->isEnabled());
        QCOMPARE(w.EditFieldAppPassW()->echoMode(), QLineEdit::Password);
        comparer(snapshot::Prendre(w.Membres()), QStringLiteral("winpassword.txt"));
        QCOMPARE(ordreTab(w.PushButtOk()), (QStringList{"PushButtOk", "PushButtQuit", "EditFieldAppPassW"}));
    }

    void invite_data()
    {
        QTest::addColumn<QStringList>("saisies"); // "!quit", "!echap" for the Quit button and Escape
        QTest::addColumn<QString>("AppPassW");
        QTest::addColumn<bool>("efface");
        QTest::addColumn<int>("messages");

        // Any case of "Secret" is accepted and leaves the string as "\tSecret". The third wrong
        // entry leaves "\t" and empties the account passwords. Quit and Escape leave the string
        // unchanged.
        QTest::newRow("right") << QStringList{"Secret"} << "\tSecret" << false << 0;
        QTest::newRow("other case") << QStringList{"secret"} << "\tSecret" << false << 0;
        QTest::newRow("wrong twice, then right") << QStringList{"a", "b", "SECRET"} << "\tSecret" << false << 2;
        QTest::newRow("third wrong") << QStringList{"a", "b", "c"} << "\t" << true << 2;
        QTest::newRow("Quit") << QStringList{"a", "!quit"} << "Secret" << false << 1;
        QTest::newRow("Escape") << QStringList{"!echap"} << "Secret" << false << 0;
    }
    void invite()
    {
        QFETCH(QStringList, saisies);
        QFETCH(QString, AppPassW);
        QFETCH(bool, efface);
        QFETCH(int, messages);

        platform::UiRecorder ui;
        QString motDePasse = QStringLiteral("Secret");
        QList<FicheCpte> l = ComptesNommes({"A", "B"});
        const QList<FicheCpte> avant = l;
        QRect cadre;
        QList<qint16> essais;
        QList<bool> okApres;
        bool retourVide = false;
        bool refuse = false;
        bool drapMenuPendant = true;
        RepondeurModale r(QStringLiteral("WinPassword"), [&](FenetreModale *f) {
            auto *w = static_cast<WinPassword *>(f);
            // The expected left edge, 340, equals 100 + (800 − 320) / 2. That is the frame's left
            // plus half the width left beside the 320-wide window.
            cadre = w->geometry();
            drapMenuPendant = Fncts::DrapMenu;
            // Return with an empty field does nothing; the window manager's close only beeps.
            QTest::keyClick(w->EditFieldAppPassW(), Qt::Key_Return);
            retourVide = w->isVisible();
            refuse = !w->close() && w->isVisible();
            for (const QString &s : saisies) {
                if (s == QLatin1String("!quit")) {
                    w->PushButtQuit()->click();
                    break;
                }
                if (s == QLatin1String("!echap")) {
                    QTest::keyClick(w, Qt::Key_Escape);
                    break;
                }
                // EssNo is read before each entry and must run 1, 2, 3 across the real entries.
                essais << w->EssNo();
                QTest::keyClicks(w->EditFieldAppPassW(), s);
                QTest::keyClick(w->EditFieldAppPassW(), Qt::Key_Return);
                if (!w->isVisible())
                    break;
                // After a wrong entry that leaves the window open, OK is disabled and the field is
                // empty.
                okApres << w->PushButtOk()->isEnabled() << w->EditFieldAppPassW()->text().isEmpty();
            }
        });
        WinPassword::Montrer(motDePasse, l, QRect(100, 40, 800, 660), 1280);
        REPONDU(r);
        QCOMPARE(cadre.topLeft(), QPoint(340, 70));
        QVERIFY(retourVide);
        QVERIFY(refuse);
        QVERIFY(!drapMenuPendant);
        QVERIFY(Fncts::DrapMenu);
        QCOMPARE(motDePasse, AppPassW);
        // Each wrong try: a beep and the warning with the next try's number,
        // then an empty field and a disabled OK.
        QCOMPARE(ui.beeps, 1 + messages);
        QCOMPARE(ui.dialogs.size(), messages);
        for (int i = 0; i < messages; ++i) {
            // The warning text ends with the next try's number, so the first warning ends in "2"
            // and the second in "3".
            QCOMPARE(ui.dialogs.at(i).message, Localisation::Txt_AppPassWpasBon() + QString::number(i + 2));
            QCOMPARE(ui.dialogs.at(i).action, Localisation::Btn_Ok());
            QVERIFY(ui.dialogs.at(i).cancel.isEmpty() && ui.dialogs.at(i).alternate.isEmpty());
            QCOMPARE(ui.dialogs.at(i).icon, qint16(1));
        }
        // Expected try numbers: one per entry that is not a "!" command, counting from 1.
        QList<qint16> numeros;
        for (const QString &s : saisies)
            if (!s.startsWith(QLatin1Char('!')))
                numeros << qint16(numeros.size() + 1);
        QCOMPARE(essais, numeros);
        // The two values are recorded only after wrong entries that left the window open, so there
        // are two per warning.
        QCOMPARE(okApres.size(), 2 * messages);
        for (int i = 0; i < okApres.size(); i += 2) {
            QVERIFY(!okApres.at(i));
            QVERIFY(okApres.at(i + 1));
        }
        // After the third wrong entry, every account has lost both UserPassIn and UserPassOut. In
        // every other row the list must be unchanged.
        if (efface) {
            for (const FicheCpte &c : std::as_const(l))
                QVERIFY(c.UserPassIn.isEmpty() && c.UserPassOut.isEmpty());
        } else {
            QCOMPARE(l, avant);
        }
    }

private:
    // Shared with the dialogs, which read AffHelpTag and write TampRepText. init resets it before
    // each row.
    AppState m_app;
};

int main(int argc, char **argv)
{
    // Widget tests need a QApplication. qExec then runs every test slot, with its rows, in order.
    QApplication app(argc, argv);
    TstWinDialogues test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windialogues.moc"
