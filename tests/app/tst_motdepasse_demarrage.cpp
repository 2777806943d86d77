// The start-up password through the real program, in process: the program's
// own windows are installed by the start-up, so a start-up password kept in
// the preferences is asked by the real prompt at the end of start-up. The
// right password lets the start go on; the third wrong one erases every
// stored password and the start goes on without them, which the next save
// keeps; Quit ends the program without writing anything.
#include "app/App.h"
#include "core/FileTypes.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "prefs/PrefsModel.h"
#include "support/TestEnv.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/common/RepondeurModale.h"
#include "ui/dialogs/WinPassword.h"
#include "ui/main/WinMain.h"
#include "util/Localisation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString NomPrefs = QStringLiteral("Sordane Prefs.txt");

QByteArray lire(const QString &fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A preferences file with a start-up password and one account with both its
// passwords.
QByteArray ecrirePrefs(const QString &dossier)
{
    Prefs::PrefsModel m;
    m.DateLaunch = QStringLiteral("2024-03-05 14:07:09");
    m.AppPassW = QStringLiteral("Secret");
    FicheCpte c = Prefs::CompteDefaut(QStringLiteral("Compte 1"));
    c.UserNameIn = QStringLiteral("anne");
    c.UserPassIn = QStringLiteral("pw-in");
    c.UserPassOut = QStringLiteral("pw-out");
    c.PopServer = QStringLiteral("pop.exemple.test");
    m.Comptes << c;
    const QByteArray octets = m.Ecrire();
    QFile f(QDir(dossier).filePath(NomPrefs));
    if (f.open(QIODevice::WriteOnly))
        f.write(octets);
    return octets;
}

} // namespace

class TstMotDePasseDemarrage : public QObject
{
    Q_OBJECT

    App *app() const { return TheApp(); }
    WinMain *win() const { return WinMain::Instance(); }

private Q_SLOTS:
    void init()
    {
        // No windows of the test's own: the start-up installs the program's.
        WinMain::SetFenetresApp(nullptr);
    }

    void cleanup()
    {
        if (WinMain::Exists())
            delete WinMain::Instance();
        WinMain::SetFenetresApp(nullptr);
    }

    void invite_data()
    {
        QTest::addColumn<QStringList>("saisies"); // "!quit" presses Quitter
        QTest::addColumn<bool>("demarre");
        QTest::addColumn<QString>("AppPassW");
        QTest::addColumn<QString>("passIn");
        QTest::addColumn<int>("avertissements");

        QTest::newRow("right password after a wrong one") << QStringList{"secrete", "SECRET"} << true << "Secret"
                                                          << "pw-in" << 1;
        QTest::newRow("third wrong password") << QStringList{"a", "b", "c"} << true << "" << "" << 2;
        QTest::newRow("Quit") << QStringList{"a", "!quit"} << false << "Secret" << "pw-in" << 1;
    }
    void invite()
    {
        QFETCH(QStringList, saisies);
        QFETCH(bool, demarre);
        QFETCH(QString, AppPassW);
        QFETCH(QString, passIn);
        QFETCH(int, avertissements);

        platform::UiRecorder ui;
        QTemporaryDir d;
        const QString prefs = d.filePath(QStringLiteral("SordanePrefs"));
        QVERIFY(QDir().mkpath(prefs));
        const QByteArray avant = ecrirePrefs(prefs);

        QRect invite;
        QRect principale;
        bool pendantDemarrage = true;
        RepondeurModale r(
            QStringLiteral("WinPassword"),
            [&](FenetreModale *f) {
                auto *w = static_cast<WinPassword *>(f);
                invite = w->geometry();
                principale = win()->geometry();
                pendantDemarrage = !app()->initProg && !Fncts::DrapMenu;
                for (const QString &s : saisies) {
                    if (s == QLatin1String("!quit")) {
                        w->PushButtQuit()->click();
                        return;
                    }
                    QTest::keyClicks(w->EditFieldAppPassW(), s);
                    w->PushButtOk()->click();
                }
            },
            10000);

        app()->initProg = false;
        app()->DrapOkQuit = false;
        Fncts::DrapMenu = false;
        WinMain::SetLieuxPrefs(d.path(), QString());
        app()->StartUp();
        QVERIFY(QTest::qWaitFor([this] { return app()->initProg || app()->DrapOkQuit; }, 15000));
        QVERIFY2(r.Repondu(), "the start-up password prompt was not shown or not answered");

        // Asked at the end of start-up, 30 pixels below the main window's top.
        QVERIFY(pendantDemarrage);
        QCOMPARE(invite.top(), principale.top() + 30);
        QCOMPARE(ui.dialogs.size(), avertissements);
        for (const platform::MessageDialogRequest &q : std::as_const(ui.dialogs))
            QVERIFY(q.message.startsWith(Localisation::Txt_AppPassWpasBon()));

        QCOMPARE(app()->AppPassW, AppPassW);
        QCOMPARE(win()->Comptes.size(), 1);
        QCOMPARE(win()->Comptes.at(0).UserPassIn, passIn);
        if (!demarre) {
            // The program ends, and nothing has been written.
            QTRY_VERIFY(app()->DrapOkQuit);
            QTest::qWait(100);
            QVERIFY(!app()->initProg);
            QVERIFY(!win()->isVisible());
            QCOMPARE(QDir(prefs).entryList(QDir::Files), QStringList{NomPrefs});
            QCOMPARE(lire(QDir(prefs).filePath(NomPrefs)), avant);
            return;
        }
        QVERIFY(app()->initProg);
        QVERIFY(!app()->DrapOkQuit);
        QVERIFY(Fncts::DrapMenu);

        // The quit saves what the prompt left: after the third wrong
        // password no password at all.
        Fenetres::QuitterApplication();
        QVERIFY(QTest::qWaitFor([this] { return app()->DrapOkQuit && !win()->isVisible(); }, 5000));
        const Prefs::PrefsModel relu = Prefs::PrefsModel::Lire(lire(QDir(prefs).filePath(NomPrefs)),
                                                                QStringLiteral("2024-03-06 10:00:00"),
                                                                QStringLiteral("Compte par défaut"));
        QCOMPARE(relu.AppPassW, AppPassW);
        QCOMPARE(relu.Comptes.size(), 1);
        QCOMPARE(relu.Comptes.at(0).UserPassIn, passIn);
        QCOMPARE(relu.Comptes.at(0).UserPassOut, passIn.isEmpty() ? QString() : QStringLiteral("pw-out"));
    }
};

int main(int argc, char **argv)
{
    FileTypes::_Initialize();
    App app(argc, argv);
    Ressources::SetFolder(testsupport::ResourceDir());
    TstMotDePasseDemarrage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_motdepasse_demarrage.moc"
