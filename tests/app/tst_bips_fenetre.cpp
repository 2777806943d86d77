// The real program's main window, with the real boxes, while a box waits
// for the beeps that announce it: a click on the purge button, keys on the
// message list, the purge shortcut and an input method's text reach nothing
// (no purge starts, the selection and the fields stay), as under the box
// itself; the box then opens, after the last beep. A box opened meanwhile
// (from a timer, as a socket's would) takes its keys as usual.
#include "ScriptPop3.h"
#include "app/App.h"
#include "app/QtUiServices.h"
#include "core/FileTypes.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "runs/RunsMess.h"
#include "support/ScriptedServer.h"
#include "support/TestEnv.h"
#include "ui/common/Controles.h"
#include "ui/main/MenuBar1.h"
#include "ui/main/MoteurRunsWinMain.h"
#include "ui/main/VuesListes.h"
#include "ui/main/WinMain.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

using testsupport::ScriptedServer;

namespace {

MyDialogBoxWidget *boxShowing()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<MyDialogBoxWidget *>(w))
            if (box->isVisible())
                return box;
    return nullptr;
}

QList<bool> selection(LignesMess &lignes)
{
    QList<bool> s;
    for (int r = 0; r < lignes.ListCount(); ++r)
        s << lignes.Selected(r);
    return s;
}

const QString Annoncee = QStringLiteral("Trois bips, puis la boîte");

// What a box announced by three beeps met.
struct Attente {
    qint16 reponse = -1;
    // What ran while it waited found the beeps due and no box showing.
    bool pendantLesBips = false;
    // The messages of the boxes that showed, in order, and whether beeps
    // were still due when each did.
    QStringList boites;
    QList<bool> bipsDus;
};

} // namespace

class TstBipsFenetre : public QObject
{
    Q_OBJECT

    App *app() const { return TheApp(); }
    WinMain *win() const { return WinMain::Instance(); }
    MoteurRunsWinMain *moteur() const { return dynamic_cast<MoteurRunsWinMain *>(&WinMain::Moteur()); }

    // The program on a preferences folder of its own, with its own boxes,
    // its window listing three messages retrieved from `srv`, one of them
    // to purge ("loterie" is a word to block); a purge, were one to start,
    // would find its server.
    void demarrer(ScriptedServer &srv)
    {
        const QByteArray spam = Message(QStringLiteral("Gros lot loterie"), 1);
        srv.repeatScriptForEachConnection(false);
        Ouverture(srv, "+OK 3 600");
        srv.expect("^TOP 1 \\d+$").sendRaw(ReponseTop(spam));
        srv.expect("^TOP 2 \\d+$").sendRaw(ReponseTop(Message(QStringLiteral("Bonjour"), 2)));
        srv.expect("^TOP 3 \\d+$").sendRaw(ReponseTop(Message(QStringLiteral("Rendez-vous"), 3)));
        srv.expect("^QUIT$").send("+OK bye").cut();
        srv.send("+OK ready").expect("^USER u$").send("+OK").expect("^PASS secret$").send("+OK")
            .expect("^TOP 1 20$").sendRaw(ReponseTop(spam)).expect("^DELE 1$").send("+OK").expect("^QUIT$")
            .send("+OK bye").cut();
        QVERIFY(srv.listen());

        m_dossier = std::make_unique<QTemporaryDir>();
        QVERIFY(!EcrireDossierEssai(m_dossier->path(), PrefsEssai({Compte(QStringLiteral("S"), srv.port())}, false, false))
                     .isEmpty());
        app()->initProg = false;
        app()->DrapOkQuit = false;
        Fncts::DrapMenu = false;
        WinMain::SetLieuxPrefs(m_dossier->path(), QString());
        app()->StartUp();
        QVERIFY(moteur());
        // The program's own boxes, not a recorder's.
        QVERIFY(dynamic_cast<QtUiServices *>(&platform::Ui()));

        QSignalSpy finReleve(&moteur()->Runs(), &RunsMess::FinReleve);
        QTRY_VERIFY_WITH_TIMEOUT(app()->initProg && Fncts::DrapMenu, 15000);
        MenuBar1::Fich_Relever()->trigger();
        QVERIFY(finReleve.wait(60000));
        QTRY_VERIFY_WITH_TIMEOUT(Fncts::DrapMenu && !win()->Etat.BtnReleverMessOn, 15000);
        QCOMPARE(win()->Liste().Lignes().ListCount(), 3);
        QCOMPARE(win()->Liste().NbSpam, 1);
    }

    // Three beeps, then the program's box: `pendant` runs from the event
    // loop while the box waits for them. Each box that shows, then or
    // meanwhile, is answered by `repondre` (by default its action button).
    Attente boiteApresBips(const std::function<void()> &pendant,
                           const std::function<void(MyDialogBoxWidget *)> &repondre = {})
    {
        Attente a;
        QObject contexte;
        QTimer::singleShot(0, &contexte, [&] {
            a.pendantLesBips = platform::BeepsDueUntil() > 0 && !boxShowing();
            pendant();
        });
        QTimer sonde;
        connect(&sonde, &QTimer::timeout, &contexte, [&] {
            MyDialogBoxWidget *box = boxShowing();
            if (!box)
                return;
            const QString texte = box->messageLabel()->text();
            if (a.boites.isEmpty() || a.boites.last() != texte) {
                a.boites << texte;
                a.bipsDus << (platform::BeepsDueUntil() > 0);
            }
            if (repondre)
                repondre(box);
            else
                box->actionButton()->click();
        });
        sonde.start(10);
        Fncts::BeepNbT(3);
        a.reponse = Fncts::MyDialogBox(Annoncee, QString(), Localisation::Btn_Ok(), QString(), QString(), 1);
        QTest::qWait(300);
        return a;
    }

private Q_SLOTS:
    void cleanup()
    {
        if (WinMain::Exists())
            delete WinMain::Instance();
        m_dossier.reset();
    }

    void saisieTenueALEcart()
    {
        ScriptedServer srv;
        demarrer(srv);
        if (QTest::currentTestFailed())
            return;
        QSignalSpy finPurge(&moteur()->Runs(), &RunsMess::FinPurge);
        LignesMess &lignes = win()->Liste().Lignes();
        QPushButton *purger = win()->BevButtPurger();
        QVERIFY(purger->isVisible() && purger->isEnabled());
        const QString legende = purger->text();
        const QList<bool> avant = selection(lignes);
        QVERIFY(avant.contains(true));

        // While the box waits for its beeps: a click on the purge button and
        // keys on the list, each as the window system hands them over.
        const Attente a = boiteApresBips([&] {
            QTest::mouseClick(purger, Qt::LeftButton);
            QWidget *liste = win()->ListBoxMessages();
            QTest::keyClick(liste, Qt::Key_Up);
            QTest::keyClick(liste, Qt::Key_Home);
        });

        QVERIFY(a.pendantLesBips);
        QCOMPARE(int(a.reponse), 1);
        QCOMPARE(a.boites, QStringList{Annoncee});
        // No purge started, the list as it was.
        QVERIFY(!win()->Etat.BtnSupprMessOn);
        QCOMPARE(finPurge.count(), 0);
        QCOMPARE(srv.connectionCount(), 1);
        QCOMPARE(purger->text(), legende);
        QCOMPARE(lignes.ListCount(), 3);
        QCOMPARE(selection(lignes), avant);
        QVERIFY(Fncts::DrapMenu);

        // Once the box has closed, the window takes the user's input again.
        QTest::keyClick(win()->ListBoxMessages(), Qt::Key_Up);
        QVERIFY(selection(lignes) != avant);
        QVERIFY2(srv.failures().isEmpty(), qPrintable(srv.failures().join('\n')));
    }

    // Keyboard input that is no key event of the window: a menu shortcut
    // (the shortcut map consulted as for a key from the window system) and
    // an input method's text (sent to the focused control, as an input
    // method does). While the box waits, neither reaches anything; once it
    // has closed, the same input does what it does.
    void raccourciEtMethodeDeSaisie_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::newRow("purge shortcut") << "raccourci";
        QTest::newRow("input method text") << "methode";
    }

    void raccourciEtMethodeDeSaisie()
    {
        QFETCH(QString, saisie);
        ScriptedServer srv;
        demarrer(srv);
        if (QTest::currentTestFailed())
            return;
        QSignalSpy finPurge(&moteur()->Runs(), &RunsMess::FinPurge);
        LignesMess &lignes = win()->Liste().Lignes();
        TextField *champ = win()->EditFieldBloquer();
        const QString texte = champ->text();
        // The shortcut from the list (a text field would take Ctrl+K as a
        // key of its own), the text into the word field; the window active,
        // as the user's is (no window manager gives it back after a box here).
        QWidget *focus = saisie == QLatin1String("raccourci") ? static_cast<QWidget *>(win()->ListBoxMessages()) : champ;
        const auto activer = [&] {
            win()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(win(), 15000));
            focus->setFocus();
            QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusObject(), focus, 15000);
        };
        activer();
        if (QTest::currentTestFailed())
            return;
        const auto saisir = [&] {
            if (saisie == QLatin1String("raccourci")) {
                QTest::keyClick(win()->windowHandle(), Qt::Key_K, Qt::ControlModifier);
            } else {
                QInputMethodEvent e;
                e.setCommitString(QStringLiteral("loto"));
                QCoreApplication::sendEvent(QGuiApplication::focusObject(), &e);
            }
        };

        const Attente a = boiteApresBips(saisir);

        QVERIFY(a.pendantLesBips);
        QCOMPARE(int(a.reponse), 1);
        QCOMPARE(a.boites, QStringList{Annoncee});
        QVERIFY(!win()->Etat.BtnSupprMessOn);
        QCOMPARE(finPurge.count(), 0);
        QCOMPARE(srv.connectionCount(), 1);
        QCOMPARE(lignes.ListCount(), 3);
        QCOMPARE(champ->text(), texte);

        // Once the box has closed: the purge, or the text in the field.
        activer();
        if (QTest::currentTestFailed())
            return;
        saisir();
        if (saisie == QLatin1String("raccourci")) {
            QTRY_COMPARE_WITH_TIMEOUT(finPurge.count(), 1, 60000);
            QCOMPARE(srv.connectionCount(), 2);
        } else {
            QCOMPARE(champ->text(), texte + QStringLiteral("loto"));
            QCOMPARE(srv.connectionCount(), 1);
        }
        QVERIFY2(srv.failures().isEmpty(), qPrintable(srv.failures().join('\n')));
    }

    // A box asked for while another waits for its beeps (from a timer, as
    // the session's server error is from its socket) opens once they have
    // sounded, inside that wait, and takes its keys as usual, sent to its
    // window as the window system does or straight to its focused control;
    // the first box opens once it has closed.
    void boiteOuverteEnAttendant_data()
    {
        QTest::addColumn<bool>("aLaFenetre");
        QTest::addColumn<int>("touche");
        QTest::addColumn<int>("reponse"); // 1 "Continuer", 2 "Arrêter"
        QTest::newRow("Return to its window") << true << int(Qt::Key_Return) << 1;
        QTest::newRow("Escape to its window") << true << int(Qt::Key_Escape) << 2;
        QTest::newRow("Return to its focused control") << false << int(Qt::Key_Return) << 1;
    }

    void boiteOuverteEnAttendant()
    {
        QFETCH(bool, aLaFenetre);
        QFETCH(int, touche);
        QFETCH(int, reponse);
        ScriptedServer srv;
        demarrer(srv);
        if (QTest::currentTestFailed())
            return;
        const QString question = QStringLiteral("Message d'erreur du serveur sur le compte S");
        qint16 reponseQuestion = -1;
        bool toucheDonnee = false;
        // The key once; a box that does not take it is closed past this
        // bound (its answer then 0), so that the test goes on.
        QDeadlineTimer limite;

        const Attente a = boiteApresBips(
            [&] {
                reponseQuestion = Fncts::MyDialogBox(question, QStringLiteral("Code erreur 7 : -ERR"),
                                                     Localisation::Btn_Continuer(), Localisation::Btn_Arreter(),
                                                     QString(), 0);
            },
            [&](MyDialogBoxWidget *box) {
                if (box->messageLabel()->text() != question) {
                    box->actionButton()->click();
                } else if (!toucheDonnee) {
                    toucheDonnee = true;
                    limite.setRemainingTime(10000);
                    if (aLaFenetre)
                        QTest::keyClick(box->windowHandle(), Qt::Key(touche));
                    else
                        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(touche));
                } else if (limite.hasExpired()) {
                    box->closeWithoutAnswer();
                }
            });

        QVERIFY(a.pendantLesBips);
        QVERIFY(toucheDonnee);
        QCOMPARE(int(reponseQuestion), reponse);
        // The first box after the second, both after the beeps.
        QCOMPARE(a.boites, (QStringList{question, Annoncee}));
        QCOMPARE(a.bipsDus, (QList<bool>{false, false}));
        QCOMPARE(int(a.reponse), 1);
        QVERIFY(Fncts::DrapMenu);
        QVERIFY(!Fncts::DrapDiagBox);
        QVERIFY2(srv.failures().isEmpty(), qPrintable(srv.failures().join('\n')));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dossier;
};

int main(int argc, char **argv)
{
    FileTypes::_Initialize();
    App app(argc, argv);
    Ressources::SetFolder(testsupport::ResourceDir());
    TstBipsFenetre test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bips_fenetre.moc"
