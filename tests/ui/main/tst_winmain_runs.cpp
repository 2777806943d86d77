// The runs driven from the real main window: its Retrieve button fills the
// list from a real POP3 server, and its Purge button deletes on the server
// exactly the message marked red, with its history record. The window worked
// with after a retrieval: the Retrieve menu's rows retrieve what they name, a
// clicked row shows its text with the block word in red and the let-pass word
// in green, the list keys correct the marks, unticking the recipient check
// reclassifies at once, and the purge that follows deletes exactly the rows
// then shown red, leaving the text empty and the dot grey. An answer with a
// huge field is shown cut in the row and the text, and kept whole in the
// row's cells, the record and the classification.
#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/SoundPlayer.h"
#include "platform/UiServices.h"
#include "pop3/SessionPop3.h"
#include "runs/RunsMess.h"
#include "support/DovecotFixture.h"
#include "support/MessagesHostiles.h"
#include "support/TestEnv.h"
#include "ui/common/Controles.h"
#include "ui/main/MoteurRunsWinMain.h"
#include "ui/main/VuesListes.h"
#include "ui/main/WinMain.h"
#include "ui/pop3/WinSocket.h"
#include "util/TexteAffiche.h"

#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using testsupport::DovecotFixture;

namespace {

QByteArray Simple(int n)
{
    return QStringLiteral("Message-ID: <m%1@ici.test>\r\nDate: Fri, 14 Jun 2024 10:%2:00 +0000\r\nFrom: Expediteur "
                          "%1 <e%1@ici.test>\r\nTo: moi@ici.test\r\nSubject: Message %1\r\n\r\nCorps du message "
                          "%1.\r\n")
        .arg(n)
        .arg(n, 2, 10, QLatin1Char('0'))
        .toLatin1();
}



QByteArray Message(int n, const QString &objet, const QString &corps)
{
    return QStringLiteral("Message-ID: <m%1@ici.test>\r\nDate: Fri, 14 Jun 2024 10:%2:00 +0000\r\nFrom: Expediteur "
                          "%1 <e%1@ailleurs.test>\r\nTo: moi@ici.test\r\nSubject: %3\r\n\r\n%4\r\n")
        .arg(n)
        .arg(n, 2, 10, QLatin1Char('0'))
        .arg(objet, corps)
        .toLatin1();
}

FicheCpte Compte(const QString &nom, const QString &user, const QString &email, bool inclus, const DovecotFixture &d)
{
    FicheCpte c;
    c.UserCpte = nom;
    c.UserEmail = email;
    c.UserNameIn = user;
    c.UserPassIn = QStringLiteral("secret");
    c.PopServer = d.host();
    c.PortEmail = d.pop3Port();
    c.Include = inclus;
    return c;
}

QStringList colonne(WinMain *w, int col)
{
    QStringList r;
    const LignesMess &l = w->Liste().Lignes();
    for (int i = 0; i < l.ListCount(); ++i)
        r << l.Cell(i, col);
    return r;
}

void cliquerLigne(WinMain *w, int row)
{
    VueListeMessages *v = w->ListBoxMessages();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, ColObjet)).center());
}

// The colour of the shown text at the first occurrence of `mot` in the line
// that begins with `ligne`.
QColor couleur(QTextEdit *t, const QString &ligne, const QString &mot)
{
    const QString texte = t->toPlainText();
    const int l = texte.indexOf(ligne);
    const int i = l < 0 ? -1 : texte.indexOf(mot, l, Qt::CaseInsensitive);
    if (i < 0)
        return QColor();
    QTextCursor c(t->document());
    c.setPosition(i + 1);
    return c.charFormat().foreground().color();
}

} // namespace

class TstWinMainRuns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Ressources::SetFolder(testsupport::ResourceDir());
        platform::SoundPlayer::instance().setSilent(true);
        QVERIFY(m_portable.isValid());
        QVERIFY(QDir(m_portable.path()).mkdir(QStringLiteral("SordanePrefs")));
    }

    void cleanup()
    {
        if (WinMain::Exists())
            delete WinMain::Instance();
    }

    void releverPuisPurgerDepuisLaFenetre()
    {
        if (!DovecotFixture::available())
            QSKIP(qPrintable(DovecotFixture::unavailableReason()));
        DovecotFixture dovecot;
        dovecot.addUser(QStringLiteral("ann"), QStringLiteral("secret"));
        QVERIFY2(dovecot.start(), qPrintable(dovecot.errorString()));
        for (int n = 1; n <= 3; ++n)
            QVERIFY(dovecot.addMessage(QStringLiteral("ann"), Simple(n)));

        platform::UiRecorder ui;
        m_app.ValSlidPause = 1;
        // The program's own runs are installed, and their session is the
        // one the session window stands for.
        WinMain *win = nullptr;
        MoteurRunsWinMain *moteur = nullptr;
        ouvrir(win, moteur);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(win->BevButtRelever()->text(), QStringLiteral("Relever"));

        FicheCpte c;
        c.UserCpte = QStringLiteral("ANN");
        c.UserEmail = QStringLiteral("moi@ici.test");
        c.UserNameIn = QStringLiteral("ann");
        c.UserPassIn = QStringLiteral("secret");
        c.PopServer = dovecot.host();
        c.PortEmail = dovecot.pop3Port();
        win->Comptes = {c};
        win->Liste().VerifDest = false;

        // The "✆" toggle down: the session window shows while a session is
        // open, where it stood; a reset leaves the new one hidden, at the
        // same place.
        win->BevButtConnect()->SetValue(true);
        WinSocket::Instance()->RePosFenetr(false, true);
        const QPoint place = WinSocket::Instance()->geometry().topLeft();
        QList<QPoint> placesMontree;
        QTimer guet;
        connect(&guet, &QTimer::timeout, [&placesMontree] {
            if (WinSocket::Exists() && WinSocket::Instance()->isVisible())
                placesMontree << WinSocket::Instance()->geometry().topLeft();
        });
        guet.start(5);

        QSignalSpy finReleve(&moteur->Runs(), &RunsMess::FinReleve);
        win->BevButtRelever()->click();
        QVERIFY(finReleve.wait(60000));
        QTRY_VERIFY(Fncts::DrapMenu && !win->Etat.BtnReleverMessOn);
        guet.stop();
        QVERIFY(!placesMontree.isEmpty());
        QCOMPARE(placesMontree.first(), place);
        QVERIFY(!WinSocket::Instance()->isVisible());
        QCOMPARE(WinSocket::Instance()->geometry().topLeft(), place);
        QCOMPARE(win->Liste().Lignes().ListCount(), 3);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(win->Liste().Lignes().Cell(r, ColObjet), QStringLiteral("Message %1").arg(r + 1));
        QCOMPARE(win->Comptes.at(0).NbMessage, 3);
        QCOMPARE(win->BevButtRelever()->text(), QStringLiteral("Relever"));
        // The session ended with a session-window reset over the program's session.
        QVERIFY(WinSocket::Exists());
        QCOMPARE(WinSocket::Instance()->Session(), &moteur->Session());

        // The second message marked red, then the Purge button.
        win->Liste().Lignes().SetSelection({1});
        win->Liste().RevertMessages(1, QStringLiteral("spam"));
        QCOMPARE(win->Liste().NbSpam, 1);
        win->AppliquerBoutons();
        QVERIFY(win->BevButtPurger()->isEnabled());
        m_app.HistMessSupp.clear();
        QSignalSpy finPurge(&moteur->Runs(), &RunsMess::FinPurge);
        win->BevButtPurger()->click();
        QVERIFY(finPurge.wait(60000));
        QTRY_VERIFY(Fncts::DrapMenu && !win->Etat.BtnSupprMessOn);

        const QList<QByteArray> restent = dovecot.messages(QStringLiteral("ann"));
        QCOMPARE(restent.size(), 2);
        QVERIFY(restent.at(0).contains("Subject: Message 1"));
        QVERIFY(restent.at(1).contains("Subject: Message 3"));
        QVERIFY(m_app.HistMessSupp.contains(QStringLiteral("Message 2")));
        QVERIFY(!m_app.HistMessSupp.contains(QStringLiteral("Message 1")));
        QVERIFY(!m_app.HistMessSupp.contains(QStringLiteral("Message 3")));
        QVERIFY2(ui.plainMessages.isEmpty(), qPrintable(ui.plainMessages.join(QLatin1Char('\n'))));
    }

    void releverCorrigerPurger()
    {
        if (!DovecotFixture::available())
            QSKIP(qPrintable(DovecotFixture::unavailableReason()));
        DovecotFixture dovecot;
        dovecot.addUser(QStringLiteral("ann"), QStringLiteral("secret"));
        dovecot.addUser(QStringLiteral("bob"), QStringLiteral("secret"));
        QVERIFY2(dovecot.start(), qPrintable(dovecot.errorString()));
        QVERIFY(dovecot.addMessage(QStringLiteral("ann"), Message(1, QStringLiteral("Cheap viagra"), QStringLiteral("Achetez."))));
        QVERIFY(dovecot.addMessage(QStringLiteral("ann"), Message(2, QStringLiteral("Votre facture"), QStringLiteral("Ci-joint."))));
        QVERIFY(dovecot.addMessage(QStringLiteral("ann"), Message(3, QStringLiteral("Bonjour"), QStringLiteral("Salut."))));
        QVERIFY(dovecot.addMessage(QStringLiteral("ann"),
                                   Message(4, QStringLiteral("viagra et facture"), QStringLiteral("Les deux."))));
        // Bob's own address is not among the recipients: red while the check is on.
        QVERIFY(dovecot.addMessage(QStringLiteral("bob"), Message(5, QStringLiteral("Pour Bob"), QStringLiteral("Une facture."))));

        platform::UiRecorder ui;
        m_app.ValSlidPause = 1;
        m_app.MotsGras = true;
        WinMain *win = nullptr;
        MoteurRunsWinMain *moteur = nullptr;
        ouvrir(win, moteur);
        if (QTest::currentTestFailed())
            return;
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win));

        win->Comptes = {Compte(QStringLiteral("ANN"), QStringLiteral("ann"), QStringLiteral("moi@ici.test"), true, dovecot),
                        Compte(QStringLiteral("BOB"), QStringLiteral("bob"), QStringLiteral("bob@ici.test"), false, dovecot)};
        win->InitBevButtRel(true); // the accounts changed: the menu is rebuilt
        win->Liste().Bloquer().Remplacer({QStringLiteral("viagra")});
        win->Liste().Passer().Remplacer({QStringLiteral("facture")});
        if (!win->CheckBoxVerifDest()->isChecked())
            win->CheckBoxVerifDest()->click();
        QVERIFY(win->Liste().VerifDest);

        // The menu of the Retrieve button: "Tous les comptes" retrieves both.
        BevelButtonMenu *relever = win->BevButtRelever();
        QCOMPARE(relever->MenuRows(), (QStringList{"Comptes inclus", "Tous les comptes", "-", "✓ ANN", "   BOB"}));
        QSignalSpy finReleve(&moteur->Runs(), &RunsMess::FinReleve);
        relever->Menu()->actions().at(1)->trigger();
        QVERIFY(finReleve.wait(60000));
        QTRY_VERIFY(Fncts::DrapMenu && !win->Etat.BtnReleverMessOn);
        QCOMPARE(colonne(win, ColCpte), (QStringList{"ANN", "ANN", "ANN", "ANN", "BOB"}));
        QCOMPARE(colonne(win, ColEtat), (QStringList{"spam", "connu", "inco", "connu", "spam"}));

        // A click shows the message: the block word red, the let-pass word green.
        cliquerLigne(win, 3);
        QTextEdit *texte = win->TxtAreaSource();
        QVERIFY(texte->toPlainText().contains(QStringLiteral("Objet : viagra et facture")));
        QCOMPARE(couleur(texte, QStringLiteral("Objet : "), QStringLiteral("viagra")), QColor(0xFF, 0, 0));
        QCOMPARE(couleur(texte, QStringLiteral("Objet : "), QStringLiteral("facture")), QColor(0, 0xC8, 0));
        QCOMPARE(int(win->Liste().PtitRond), int(EtatConnu));

        // The keys correct the marks as the state table says.
        VueListeMessages *liste = win->ListBoxMessages();
        cliquerLigne(win, 2); // "Bonjour", grey
        QTest::keyClick(liste, Qt::Key_Right);
        QCOMPARE(colonne(win, ColEtat).at(2), QStringLiteral("spam"));
        QTest::keyClick(liste, Qt::Key_Space);
        QCOMPARE(colonne(win, ColEtat).at(2), QStringLiteral("inco"));
        QTest::keyClick(liste, Qt::Key_B);
        QCOMPARE(colonne(win, ColEtat).at(2), QStringLiteral("spam"));
        QTest::keyClick(liste, Qt::Key_V);
        QCOMPARE(colonne(win, ColEtat).at(2), QStringLiteral("inco"));
        QTest::keyClick(liste, Qt::Key_Delete);
        QCOMPARE(colonne(win, ColEtat).at(2), QStringLiteral("spam"));
        QTest::keyClick(liste, Qt::Key_Up); // to "Votre facture"
        QCOMPARE(win->Liste().Lignes().FirstSelected(), 1);
        QTest::keyClick(liste, Qt::Key_Up); // to "Cheap viagra"
        QTest::keyClick(liste, Qt::Key_Left); // let pass: grey, the lists block it
        QCOMPARE(colonne(win, ColEtat), (QStringList{"inco", "connu", "spam", "connu", "spam"}));

        // Unticking the recipient check reclassifies at once: Bob's message,
        // the selected row, takes its new verdict.
        cliquerLigne(win, 4);
        win->CheckBoxVerifDest()->click();
        QCOMPARE(colonne(win, ColEtatCalc), (QStringList{"spam", "connu", "inco", "connu", "connu"}));
        QCOMPARE(colonne(win, ColEtat), (QStringList{"inco", "connu", "spam", "connu", "connu"}));
        QCOMPARE(int(win->Liste().PtitRond), int(EtatConnu));

        // The purge deletes the one row now red, whatever the lists said.
        QCOMPARE(win->Liste().NbSpam, 1);
        QVERIFY(win->BevButtPurger()->isEnabled());
        QSignalSpy finPurge(&moteur->Runs(), &RunsMess::FinPurge);
        QTest::mouseClick(win->BevButtPurger(), Qt::LeftButton);
        QVERIFY(finPurge.wait(60000));
        QTRY_VERIFY(Fncts::DrapMenu && !win->Etat.BtnSupprMessOn);
        const QList<QByteArray> ann = dovecot.messages(QStringLiteral("ann"));
        QCOMPARE(ann.size(), 3);
        QVERIFY(ann.at(0).contains("Subject: Cheap viagra"));
        QVERIFY(ann.at(1).contains("Subject: Votre facture"));
        QVERIFY(ann.at(2).contains("Subject: viagra et facture"));
        QCOMPARE(dovecot.messages(QStringLiteral("bob")).size(), 1);
        // Afterwards the text is empty and the dot grey.
        QVERIFY(texte->toPlainText().isEmpty());
        QCOMPARE(int(win->Liste().PtitRond), int(EtatInco));
        QCOMPARE(win->Liste().Lignes().ListCount(), 0);

        // A single account's row retrieves that account only.
        QCOMPARE(relever->MenuRows().value(4), QStringLiteral("   BOB"));
        relever->Menu()->actions().at(4)->trigger();
        QVERIFY(finReleve.wait(60000));
        QTRY_VERIFY(Fncts::DrapMenu && !win->Etat.BtnReleverMessOn);
        QCOMPARE(colonne(win, ColCpte), QStringList{"BOB"});
        QCOMPARE(colonne(win, ColObjet), QStringList{"Pour Bob"});
        QCOMPARE(win->Comptes.at(0).NbMessage, -1);
        QCOMPARE(win->Comptes.at(1).NbMessage, 1);

        // The button's face: the included accounts.
        QTest::mouseClick(relever, Qt::LeftButton, {}, QPoint(10, relever->height() / 2));
        QVERIFY(finReleve.wait(60000));
        QTRY_VERIFY(Fncts::DrapMenu && !win->Etat.BtnReleverMessOn);
        QCOMPARE(colonne(win, ColObjet), (QStringList{"Cheap viagra", "Votre facture", "viagra et facture"}));
        QVERIFY2(ui.plainMessages.isEmpty(), qPrintable(ui.plainMessages.join(QLatin1Char('\n'))));
    }

    void champEnorme_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("colonne"); // the list's column that holds it, or -1
        QTest::newRow("subject of words") << "objet de mots" << int(ColObjet);
        QTest::newRow("subject of one word") << "objet d'un mot" << int(ColObjet);
        QTest::newRow("sender") << "expediteur de mots" << int(ColDe);
        QTest::newRow("recipients") << "destinataires de mots" << -1;
        QTest::newRow("body of one word") << "corps d'un mot" << -1;
    }

    void champEnorme()
    {
        QFETCH(QString, nom);
        QFETCH(int, colonne);
        QByteArray brut;
        for (const testsupport::MessageHostile &m : testsupport::MessagesHostiles(1000 * 1000))
            if (nom == QLatin1String(m.nom))
                brut = m.brut;
        QVERIFY(!brut.isEmpty());
        const QString fin = QString::fromLatin1(testsupport::FinDuChamp);

        platform::UiRecorder ui;
        WinMain *win = nullptr;
        MoteurRunsWinMain *moteur = nullptr;
        ouvrir(win, moteur);
        if (QTest::currentTestFailed())
            return;
        FicheCpte c;
        c.UserCpte = QStringLiteral("ANN");
        c.UserEmail = QStringLiteral("moi@ici.test");
        win->Comptes = {c};
        win->Liste().VerifDest = false;
        // The field's last word, far past what is shown, blocks it.
        win->Liste().Bloquer().Remplacer({fin});
        win->show();

        // The answer to TOP as the session hands it to the intake.
        RunsMess &runs = moteur->Runs();
        win->Etat.ReceptEnCours = true;
        win->Etat.SupprOn = false;
        win->Etat.CpteActuel = 0;
        win->Liste().NoMessage = 1;
        runs.IdMessage = 1;
        runs.TCPSocketPop3_TopLinesRetrieved(1, platform::MimeMessage(brut));
        win->Liste().NbTousMess = 1;
        QCoreApplication::processEvents();
        const LignesMess &l = win->Liste().Lignes();
        QCOMPARE(l.ListCount(), 1);

        // Kept whole: the cells, the record, the classification.
        QCOMPARE(l.Cell(0, ColEtatCalc), QStringLiteral("spam"));
        const FicheMess &f = runs.FicheMessTable().At(0);
        QVERIFY((l.Cell(0, ColDe) + l.Cell(0, ColObjet) + f.EmailDestA + f.EmailPText).contains(fin));
        if (colonne >= 0) {
            QVERIFY(l.Cell(0, colonne).size() > 900 * 1000);
            // Shown cut, with its mark.
            const QString montre = win->ListBoxMessages()->model()->index(0, colonne).data().toString();
            QCOMPARE(montre.size(), TexteAffiche::MaxCellule + 1);
            QVERIFY(l.Cell(0, colonne).startsWith(montre.chopped(1)));
            QCOMPARE(montre.back(), TexteAffiche::Coupure);
        }

        // The row clicked: its text shown cut, each line and the whole.
        cliquerLigne(win, 0);
        const QString texte = win->TxtAreaSource()->toPlainText();
        QVERIFY(texte.size() <= TexteAffiche::MaxTexte + 1);
        QVERIFY(!texte.contains(fin));
        QVERIFY(texte.contains(TexteAffiche::Coupure));
        for (const QStringView ligne : QStringView(texte).split(u'\n'))
            QVERIFY(ligne.size() <= TexteAffiche::MaxLigne + 1);
        // The coloured words before the cut are still coloured.
        if (nom == QLatin1String("objet de mots")) {
            win->Liste().Bloquer().Remplacer({QStringLiteral("ordinaires")});
            cliquerLigne(win, 0);
            QCOMPARE(couleur(win->TxtAreaSource(), QStringLiteral("Objet : "), QStringLiteral("ordinaires")),
                     QColor::fromRgb(CoulMotBloque));
        }
        QVERIFY2(ui.plainMessages.isEmpty(), qPrintable(ui.plainMessages.join(QLatin1Char('\n'))));
    }

private:
    // The program's main window with its own runs, once its start-up has
    // ended.
    void ouvrir(WinMain *&win, MoteurRunsWinMain *&moteur)
    {
        Fncts::ArretUrg = false;
        Fncts::DrapMenu = false;
        WinMain::SetLieuxPrefs(m_portable.path(), QString());
        win = WinMain::Instance();
        moteur = dynamic_cast<MoteurRunsWinMain *>(&WinMain::Moteur());
        QVERIFY(moteur);
        QTRY_VERIFY(Fncts::DrapMenu);
    }

    AppState m_app;
    QTemporaryDir m_portable;
};

QTEST_MAIN(TstWinMainRuns)

#include "tst_winmain_runs.moc"
