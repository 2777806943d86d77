// The account half of the preferences window without its window: showing and
// switching accounts, the input filters, the save-or-discard check and its
// commit with the keychain calls, adding, deleting, renaming and reordering,
// with fakes for the dialogs, beeps, keychain and modifier keys.
#include "ComptesTest.h"

#include "platform/UiServices.h"
#include "util/Localisation.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <numeric>

using platform::UiRecorder;

namespace {

// An account editing over its own table, opened on it.
struct Banc {
    // Declaration order matters: `comptes` is built before `table`, which works over it, and
    // `table`, `services` and `vue` are built before `e`, which takes the first two. The test
    // bodies read `comptes` directly to see what the editing wrote.
    QList<FicheCpte> comptes;
    TableComptes table{comptes};
    ServicesFaux services;
    VueFausse vue;
    // The editing works only through the table and the fake services. Dialogs, beeps and plain
    // boxes go to whatever `UiRecorder` is alive in the test body.
    EditionComptes e{table, services};
    // Each map has one entry per old account index: that account's new index, or -1 when it was
    // deleted. For example, deleting B from A, B, C gives {0, -1, 1}.
    QList<QList<int>> cartes; // what the message list was told

    // `comptes` is filled after `table` exists. `InitFlags` then sizes both change-flag lists to
    // the account count, all false, so three accounts give three false flags in each list.
    explicit Banc(const QList<FicheCpte> &c)
    {
        comptes = c;
        table.InitFlags();
        // The hook is replaced here so that every map the editing sends is kept in `cartes` and
        // can be compared later.
        table.ComptesChanges = [this](const QList<int> &carte) { cartes << carte; };
        // The view is set before `Ouvrir`, so the opening's list of names and its first selection
        // reach the fake view.
        e.SetVue(&vue);
        e.Ouvrir();
        // This pins the shown account to the first one, whatever `Ouvrir` chose.
        e.TampIndex = 0;
    }
    // Returns the text the editing holds for a field, which has already passed through that
    // field's input filter.
    QString T(Champ c) const { return e.Texte(c); }
};

// A and B share a POP server, while C uses another one. The login checks compare user and server
// together, so only A and B can clash.
QList<FicheCpte> ABC()
{
    return {CompteTest(QStringLiteral("A"), QStringLiteral("anne")), CompteTest(QStringLiteral("B"), QStringLiteral("bob")),
            CompteTest(QStringLiteral("C"), QStringLiteral("chloe"), QStringLiteral("pop.ailleurs.test"))};
}

// The account names, in list order. The tests use it to compare against the rows the editing
// shows.
QStringList Noms(const QList<FicheCpte> &l)
{
    QStringList n;
    for (const FicheCpte &c : l)
        n << c.UserCpte;
    return n;
}

// The warning shown when a new account's name is already used by another account, compared without
// letter case.
const QString kAvertNomPris = QStringLiteral("Un compte existe déjà avec ce nom, le compte n'a pas été créé.");

} // namespace

class TstEditionComptes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Opening on the first account: its fields, its boxes, its SMTP buffer taken from
    // `TampSmtp::De`, both change-flag lists all false, and no beep, dialog or box.
    void ouvertureMontreLePremier()
    {
        UiRecorder ui;
        QList<FicheCpte> l = ABC();
        // These values differ from the defaults, so each shown field and box can be told apart
        // from an untouched account.
        l[0].SecureSLin = true;
        l[0].SSLTypeIn = 4;
        l[0].PortEmail = 995;
        l[0].Include = false;
        l[0].PassCrypt = true;
        l[0].Signatur = QStringLiteral("--\nAnne");
        Banc b(l);
        QCOMPARE(b.e.Lignes(), (QStringList{"A", "B", "C"}));
        QCOMPARE(b.vue.lignes, b.e.Lignes());
        QCOMPARE(b.e.Selection(), 0);
        QCOMPARE(b.vue.selection, 0);
        QCOMPARE(b.T(Champ::UserEmail), QStringLiteral("anne@ici.test"));
        QCOMPARE(b.T(Champ::UserNameIn), QStringLiteral("anne"));
        QCOMPARE(b.T(Champ::UserPassIn), QStringLiteral("secret-anne"));
        QCOMPARE(b.T(Champ::PopServer), QStringLiteral("pop.ici.test"));
        QCOMPARE(b.T(Champ::PortIn), QStringLiteral("995"));
        QCOMPARE(b.T(Champ::SSLTypeIn), QStringLiteral("4"));
        // The SSL type field is active only while the SSL box is ticked, and the view is told the
        // same thing.
        QVERIFY(b.e.Coche(Case::SSLin) && b.e.SSLTypeActif() && b.vue.sslType);
        QVERIFY(b.e.Coche(Case::PassCrypt));
        QVERIFY(!b.e.Coche(Case::Include));
        QCOMPARE(b.e.Tamp, TampSmtp::De(l[0]));
        QCOMPARE(b.table.UserPassInChgt, QList<bool>(3, false));
        QCOMPARE(b.table.UserPassOutChgt, QList<bool>(3, false));
        QCOMPARE(ui.beeps, 0);
        QVERIFY(ui.dialogs.isEmpty() && ui.plainMessages.isEmpty());
    }

    // Each row gives a field, the typed text, the text kept and the beeps. Lengths count
    // characters, not UTF-16 units: 59 `x` plus one emoji is kept whole at 60. A refused port
    // falls back to the stored 110, an empty or lettered port to 0, and a trailing letter is cut
    // off.
    void filtres_data()
    {
        QTest::addColumn<int>("champ");
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<QString>("montre");
        QTest::addColumn<int>("bips");
        const int user = int(Champ::UserNameIn), mail = int(Champ::UserEmail), port = int(Champ::PortIn),
                  type = int(Champ::SSLTypeIn);
        QTest::newRow("tab between two words") << user << "ab\tcd" << "abcd" << 1;
        QTest::newRow("two lines") << int(Champ::UserPassIn) << "ab\r\ncd" << "abcd" << 1;
        QTest::newRow("61 characters") << int(Champ::PopServer) << QString(61, 'x') << QString(60, 'x') << 1;
        QTest::newRow("60 characters") << user << QString(60, 'x') << QString(60, 'x') << 0;
        QTest::newRow("60 characters, one outside the 16-bit plane")
            << user << QString(59, 'x') + QStringLiteral("😀") << QString(59, 'x') + QStringLiteral("😀") << 0;
        QTest::newRow("61 characters, the last outside the 16-bit plane")
            << user << QString(60, 'x') + QStringLiteral("😀") << QString(60, 'x') << 1;
        QTest::newRow("leading blanks stay") << user << "  ab" << "  ab" << 0;
        // The start-up password field drops tabs with a beep, just like the account fields.
        QTest::newRow("start-up password likewise") << int(Champ::AppPassW) << "p\tw" << "pw" << 1;
        QTest::newRow("e-mail: doubled blank") << mail << "a@b.fr  c@d.fr" << "a@b.fr c@d.fr" << 1;
        QTest::newRow("e-mail: quotes and commas") << mail << "\"a\"@b.fr," << "a@b.fr" << 1;
        // A comma between blanks costs two beeps: one for the comma and one for the blank it
        // leaves doubled.
        QTest::newRow("e-mail: comma between blanks") << mail << "a@b.fr , c@d.fr" << "a@b.fr c@d.fr" << 2;
        QTest::newRow("e-mail: 301 characters") << mail << QString(301, 'e') << QString(300, 'e') << 1;
        QTest::newRow("e-mail: outer blanks stay") << mail << " a@b.fr " << " a@b.fr " << 0;
        // For the port, anything other than a clean run of digits from 0 to 65535 beeps once.
        // Leading zeros are dropped, and a value too large even to read is treated like 70000.
        QTest::newRow("port: empty") << port << "" << "0" << 1;
        QTest::newRow("port: 0") << port << "0" << "0" << 0;
        QTest::newRow("port: 1") << port << "1" << "1" << 0;
        QTest::newRow("port: leading zero") << port << "0110" << "110" << 1;
        QTest::newRow("port: above 65535") << port << "70000" << "110" << 1;
        QTest::newRow("port: 65535 is a port") << port << "65535" << "65535" << 0;
        QTest::newRow("port: 65536") << port << "65536" << "110" << 1;
        QTest::newRow("port: letters") << port << "pop" << "0" << 1;
        QTest::newRow("port: letters after digits") << port << "995s" << "995" << 1;
        QTest::newRow("port: huge number saturates") << port << "999999999999999999999999" << "110" << 1;
        QTest::newRow("port: 110") << port << "110" << "110" << 0;
        QTest::newRow("type: empty") << type << "" << "1" << 1;
        // Here 2 and 9 fall back to "1" with a beep, while 5 stays, as 4 does elsewhere.
        QTest::newRow("type: 2") << type << "2" << "1" << 1;
        QTest::newRow("type: 9") << type << "9" << "1" << 1;
        QTest::newRow("type: 5") << type << "5" << "5" << 0;
    }
    // The same row runs twice, first as typed text and then as the program's own write. The beep
    // count is reset in between so both must match.
    void filtres()
    {
        QFETCH(int, champ);
        QFETCH(QString, saisi);
        QFETCH(QString, montre);
        QFETCH(int, bips);
        UiRecorder ui;
        Banc b(ABC());
        b.e.TexteSaisi(Champ(champ), saisi);
        QCOMPARE(b.T(Champ(champ)), montre);
        QCOMPARE(ui.beeps, bips);
        // The program's own writes go through the same filter.
        ui.beeps = 0;
        b.e.SetTexte(Champ(champ), saisi);
        QCOMPARE(b.T(Champ(champ)), montre);
        QCOMPARE(ui.beeps, bips);
    }

    // Unticking SSL disables the type field and resets it to "1". Ticking it again enables the
    // field but keeps "1".
    void caseSSL()
    {
        UiRecorder ui;
        QList<FicheCpte> l = ABC();
        l[0].SecureSLin = true;
        l[0].SSLTypeIn = 4;
        Banc b(l);
        b.e.CocheSaisie(Case::SSLin, false);
        QVERIFY(!b.e.SSLTypeActif() && !b.vue.sslType);
        QCOMPARE(b.T(Champ::SSLTypeIn), QStringLiteral("1"));
        b.e.CocheSaisie(Case::SSLin, true);
        QVERIFY(b.e.SSLTypeActif());
        QCOMPARE(b.T(Champ::SSLTypeIn), QStringLiteral("1"));
        QCOMPARE(ui.beeps, 0);
        // Showing an account without SSL disables the field, which shows the stored type.
        b.comptes[1].SSLTypeIn = 3;
        b.e.TexteSaisi(Champ::SSLTypeIn, QStringLiteral("4"));
        b.e.LigneChoisie(1);
        QVERIFY(ui.dialogs.isEmpty());
        QVERIFY(!b.e.SSLTypeActif());
        QCOMPARE(b.T(Champ::SSLTypeIn), QStringLiteral("3"));
    }

    // Answer 1 is Enregistrer, 2 Annuler, 3 Ne pas enregistrer, and 0 a dialog closed some other
    // way. Only Annuler stays on A, and only Enregistrer writes to A.
    void changerDeCompte_data()
    {
        QTest::addColumn<QList<qint16>>("reponses");
        QTest::addColumn<int>("montre");    // the account shown afterwards
        QTest::addColumn<bool>("enregistre"); // A holds the edit
        QTest::newRow("Enregistrer") << QList<qint16>{1} << 1 << true;
        QTest::newRow("Annuler") << QList<qint16>{2} << 0 << false;
        QTest::newRow("Ne pas enregistrer") << QList<qint16>{3} << 1 << false;
        QTest::newRow("dialog closed otherwise") << QList<qint16>{0} << 1 << false;
    }
    void changerDeCompte()
    {
        QFETCH(QList<qint16>, reponses);
        QFETCH(int, montre);
        QFETCH(bool, enregistre);
        UiRecorder ui;
        Banc b(ABC());
        // One edit in a field and one in the SMTP buffer, so a save is seen to cover both and a
        // discard to drop both.
        b.e.TexteSaisi(Champ::PopServer, QStringLiteral("pop.nouveau.test"));
        b.e.Tamp.WsmtpSignatur = QStringLiteral("-- Anne");
        ui.dialogAnswers = reponses;
        // The focus count before the switch. The canvas must get the focus back whatever the
        // answer.
        const int focus = b.vue.focus;
        b.e.LigneChoisie(1);
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(ui.dialogs.size(), 1);
        const platform::MessageDialogRequest &d = ui.dialogs.at(0);
        QCOMPARE(d.message, QStringLiteral("Les paramètres du compte “A” ont été changés, voulez-vous enregistrer les modifications ?"));
        QCOMPARE(d.action, QStringLiteral("Enregistrer"));
        QCOMPARE(d.cancel, QStringLiteral("Annuler"));
        QCOMPARE(d.alternate, QStringLiteral("Ne pas enregistrer"));
        QCOMPARE(b.e.TampIndex, montre);
        QCOMPARE(b.e.Selection(), montre);
        // On Annuler the view is told to select row 0 again, undoing the click on B.
        if (montre == 0)
            QCOMPARE(b.vue.selection, 0); // put back on screen
        QCOMPARE(b.comptes[0].PopServer, enregistre ? QStringLiteral("pop.nouveau.test") : QStringLiteral("pop.ici.test"));
        // `CompteTest` leaves the signature as `CompteDefaut` set it, so that default is what an
        // unsaved A still holds.
        QCOMPARE(b.comptes[0].Signatur, enregistre ? QStringLiteral("-- Anne") : Prefs::CompteDefaut({}).Signatur);
        if (montre == 0) {
            // Stayed: the edits are still there.
            QCOMPARE(b.T(Champ::PopServer), QStringLiteral("pop.nouveau.test"));
            QCOMPARE(b.e.Tamp.WsmtpSignatur, QStringLiteral("-- Anne"));
        } else {
            QCOMPARE(b.T(Champ::UserNameIn), QStringLiteral("bob"));
            QCOMPARE(b.e.Tamp, TampSmtp::De(b.comptes[1]));
        }
        QVERIFY(b.vue.focus > focus);
        // B itself is never touched by the switch, whatever the answer.
        QCOMPARE(b.comptes[1], ABC()[1]);
    }

    // Characters 30 and 31 move the selection up and down and stop at the ends. Starting at 0, up
    // stays at 0; two downs from 1 reach 2, and a third stays at 2. Any other character is
    // ignored, and with no edits nothing asks or beeps.
    void fleches()
    {
        UiRecorder ui;
        Banc b(ABC());
        QCOMPARE(b.e.CanvFocus_KeyDown(QChar(30)), false);
        QCOMPARE(b.e.Selection(), 0);
        QCOMPARE(b.e.CanvFocus_KeyDown(QChar(31)), false);
        QCOMPARE(b.e.Selection(), 1);
        QCOMPARE(b.T(Champ::UserNameIn), QStringLiteral("bob"));
        b.e.CanvFocus_KeyDown(QChar(31));
        b.e.CanvFocus_KeyDown(QChar(31));
        QCOMPARE(b.e.TampIndex, 2);
        b.e.CanvFocus_KeyDown(QLatin1Char('x'));
        QCOMPARE(b.e.TampIndex, 2);
        QVERIFY(ui.dialogs.isEmpty());
        QCOMPARE(ui.beeps, 0);
    }

    // User name and server compare without letter case, and addresses also ignore doubled and
    // outer blanks. The port compares as a number, so 0110 equals 110. Password and signature
    // compare exactly, and a newline between addresses is a change. A field of -1 means no field
    // is typed.
    void inchangeOuChange_data()
    {
        QTest::addColumn<int>("champ");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<bool>("change");
        const QString sig = Prefs::CompteDefaut({}).Signatur;
        QTest::newRow("nothing") << -1 << QString() << sig << false;
        QTest::newRow("user name letter case") << int(Champ::UserNameIn) << "ANNE" << sig << false;
        QTest::newRow("server letter case") << int(Champ::PopServer) << "POP.Ici.test" << sig << false;
        QTest::newRow("addresses, doubled and outer blanks") << int(Champ::UserEmail) << " ANNE@ici.test " << sig << false;
        QTest::newRow("port written otherwise") << int(Champ::PortIn) << "0110" << sig << false;
        QTest::newRow("password letter case") << int(Champ::UserPassIn) << "SECRET-anne" << sig << true;
        QTest::newRow("signature letter case") << -1 << QString() << sig.toUpper() << true;
        QTest::newRow("addresses run together") << int(Champ::UserEmail) << "anne@ici.test\nx@y.fr" << sig << true;
    }
    void inchangeOuChange()
    {
        QFETCH(int, champ);
        QFETCH(QString, texte);
        QFETCH(QString, signature);
        QFETCH(bool, change);
        UiRecorder ui;
        Banc b(ABC());
        // Only fields typed through the filter. The signature goes straight into the buffer.
        if (champ >= 0)
            b.e.TexteSaisi(Champ(champ), texte);
        b.e.Tamp.WsmtpSignatur = signature;
        // The beeps of the typing are cleared, so only the check's own beep is counted.
        ui.beeps = 0;
        // Answer 2 is Annuler: the check returns false when it asked and true when nothing had
        // changed, so the stored accounts never move.
        ui.defaultAnswer = 2;
        QCOMPARE(b.e.DiagSiModif(0), !change);
        QCOMPARE(ui.dialogs.size(), change ? 1 : 0);
        QCOMPARE(ui.beeps, change ? 1 : 0);
        QCOMPARE(b.comptes, ABC());
    }

    // An invalid field, or the login of another account on the same server compared without letter
    // case, brings up a different question. It offers only "Ne pas enregistrer" and "Annuler",
    // with no third button.
    void invalideOuLoginPris_data()
    {
        QTest::addColumn<int>("champ");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("message");
        const QString invalide = Localisation::Txt_EmailChamps_pas_valides();
        const QString pris = QStringLiteral("Les paramètres du compte “A” ont été changés, mais un compte existe déjà "
                                            "avec cet utilisateur, les modifications ne seront pas enregistrées.\r"
                                            "Continuer sans enregistrer ?");
        QTest::newRow("empty password") << int(Champ::UserPassIn) << "" << invalide;
        QTest::newRow("empty addresses") << int(Champ::UserEmail) << "" << invalide;
        QTest::newRow("invalid address") << int(Champ::UserEmail) << "anne@ici" << invalide;
        QTest::newRow("empty server") << int(Champ::PopServer) << "" << invalide;
        QTest::newRow("login of another account, other case") << int(Champ::UserNameIn) << "BOB" << pris;
    }
    void invalideOuLoginPris()
    {
        QFETCH(int, champ);
        QFETCH(QString, texte);
        QFETCH(QString, message);
        // Answer 1 (Ne pas enregistrer) lets the check pass and answer 2 (Annuler) holds it. In
        // neither case is anything written.
        for (const qint16 reponse : {1, 2}) {
            UiRecorder ui;
            Banc b(ABC());
            b.e.TexteSaisi(Champ(champ), texte);
            ui.dialogAnswers = {reponse};
            // "Ne pas enregistrer" goes on, "Annuler" stays; nothing is written.
            QCOMPARE(b.e.DiagSiModif(0), reponse == 1);
            QCOMPARE(ui.dialogs.size(), 1);
            QCOMPARE(ui.dialogs.at(0).message, message);
            QCOMPARE(ui.dialogs.at(0).action, QStringLiteral("Ne pas enregistrer"));
            QCOMPARE(ui.dialogs.at(0).cancel, QStringLiteral("Annuler"));
            QVERIFY(ui.dialogs.at(0).alternate.isEmpty());
            QCOMPARE(b.comptes, ABC());
        }
    }

    // The value 65536 is filtered back to the stored 110, so no change is seen and no question
    // asked. An emptied field and letters become 0, a real change that is saved as 0.
    void portEnregistre_data()
    {
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("port");
        QTest::newRow("emptied") << "" << true << 0;
        QTest::newRow("0") << "0" << true << 0;
        QTest::newRow("1") << "1" << true << 1;
        QTest::newRow("65535") << "65535" << true << 65535;
        QTest::newRow("65536 gives the default, the stored 110") << "65536" << false << 110;
        QTest::newRow("letters") << "pop" << true << 0;
    }
    void portEnregistre()
    {
        // Whatever the port field shows is a port the account takes: the
        // check asks whether to save it and never blames the address.
        QFETCH(QString, saisi);
        QFETCH(bool, change);
        QFETCH(int, port);
        UiRecorder ui;
        Banc b(ABC());
        b.e.TexteSaisi(Champ::PortIn, saisi);
        ui.dialogAnswers = {1};
        QVERIFY(b.e.DiagSiModif(0));
        QCOMPARE(ui.dialogs.size(), change ? 1 : 0);
        if (change) {
            QCOMPARE(ui.dialogs.at(0).message,
                     QStringLiteral("Les paramètres du compte “A” ont été changés, voulez-vous enregistrer les modifications ?"));
            QCOMPARE(ui.dialogs.at(0).action, QStringLiteral("Enregistrer"));
        }
        QCOMPARE(int(b.comptes.at(0).PortEmail), port);
    }

    // The keychain items of the old stored login are erased when that login or its port changes:
    // "Sordane user server", then the same with the port. A password change only sets the flag. A
    // change of letter case in the user name erases nothing and sets no flag.
    void commitEtTrousseau_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QStringList>("clefs");
        QTest::addColumn<bool>("flagIn");
        QTest::addColumn<bool>("flagOut");
        // Here the user name "Anne" only differs in letter case from "anne", yet it is still
        // written because the Include box change makes the account changed.
        QTest::newRow("signature only") << "sig" << QStringList{} << false << false;
        QTest::newRow("incoming password only") << "passIn" << QStringList{} << true << false;
        QTest::newRow("incoming port 110 to 995")
            << "portIn" << QStringList{"Sordane anne pop.ici.test", "Sordane anne pop.ici.test 110"} << true << false;
        QTest::newRow("incoming login and password together")
            << "loginPassIn" << QStringList{"Sordane anne pop.ici.test", "Sordane anne pop.ici.test 110"} << true
            << false;
        QTest::newRow("outgoing login")
            << "loginOut" << QStringList{"Sordane anne smtp.ici.test", "Sordane anne smtp.ici.test 25"} << false
            << true;
        QTest::newRow("outgoing password") << "passOut" << QStringList{} << false << true;
        QTest::newRow("user name case with another change") << "casse" << QStringList{} << false << false;
    }
    void commitEtTrousseau()
    {
        QFETCH(QString, edition);
        QFETCH(QStringList, clefs);
        QFETCH(bool, flagIn);
        QFETCH(bool, flagOut);
        UiRecorder ui;
        QList<FicheCpte> l = ABC();
        // An outgoing login is needed, so the outgoing key name can be built from "anne", the SMTP
        // server and the port 25.
        l[0].UserNameOut = QStringLiteral("anne");
        l[0].SmtpServer = QStringLiteral("smtp.ici.test");
        l[0].UserPassOut = QStringLiteral("sortie");
        Banc b(l);
        FicheCpte attendu = l[0];
        if (edition == QLatin1String("sig")) {
            b.e.Tamp.WsmtpSignatur = QStringLiteral("--\nA.");
            attendu.Signatur = QStringLiteral("--\nA.");
        } else if (edition == QLatin1String("passIn")) {
            b.e.TexteSaisi(Champ::UserPassIn, QStringLiteral("neuf"));
            attendu.UserPassIn = QStringLiteral("neuf");
        } else if (edition == QLatin1String("portIn")) {
            b.e.TexteSaisi(Champ::PortIn, QStringLiteral("995"));
            attendu.PortEmail = 995;
        } else if (edition == QLatin1String("loginPassIn")) {
            b.e.TexteSaisi(Champ::UserNameIn, QStringLiteral("anne2"));
            b.e.TexteSaisi(Champ::UserPassIn, QStringLiteral("neuf"));
            attendu.UserNameIn = QStringLiteral("anne2");
            attendu.UserPassIn = QStringLiteral("neuf");
        } else if (edition == QLatin1String("loginOut")) {
            // The SMTP server is changed through the buffer, which stands for the outgoing login.
            // The old items are named with the old server.
            b.e.Tamp.WsmtpSMTPserver = QStringLiteral("smtp2.ici.test");
            attendu.SmtpServer = QStringLiteral("smtp2.ici.test");
        } else if (edition == QLatin1String("passOut")) {
            b.e.Tamp.WsmtpUserPass = QStringLiteral("Sortie");
            attendu.UserPassOut = QStringLiteral("Sortie");
        } else if (edition == QLatin1String("casse")) {
            b.e.TexteSaisi(Champ::UserNameIn, QStringLiteral("Anne"));
            b.e.CocheSaisie(Case::Include, false);
            attendu.UserNameIn = QStringLiteral("Anne");
            attendu.Include = false;
        }
        ui.dialogAnswers = {1};
        QVERIFY(b.e.DiagSiModif(0));
        QCOMPARE(b.services.clefs, clefs);
        QCOMPARE(b.comptes[0], attendu);
        QCOMPARE(b.table.UserPassInChgt, (QList<bool>{flagIn, false, false}));
        QCOMPARE(b.table.UserPassOutChgt, (QList<bool>{flagOut, false, false}));
        // Committed: the same fields are now unchanged.
        QVERIFY(b.e.DiagSiModif(0));
        QCOMPARE(ui.dialogs.size(), 1);
    }

    // The stored incoming user name is empty, so there is no complete old login to erase, yet
    // filling it still sets the incoming flag.
    void loginIncompletNEffaceRien()
    {
        UiRecorder ui;
        QList<FicheCpte> l = ABC();
        l[0].UserNameIn.clear();
        Banc b(l);
        b.e.TexteSaisi(Champ::UserNameIn, QStringLiteral("anne"));
        ui.dialogAnswers = {1};
        QVERIFY(b.e.DiagSiModif(0));
        QVERIFY(b.services.clefs.isEmpty());
        QCOMPARE(b.table.UserPassInChgt.at(0), true);
    }

    // `VerifTampIndex` compares the shown index with the selection (2 against 0 here) and reports
    // a mismatch in the internal error box.
    void gardeIndex()
    {
        UiRecorder ui;
        Banc b(ABC());
        b.e.TampIndex = 2;
        b.e.VerifTampIndex();
        QCOMPARE(ui.plainMessages, QStringList{QStringLiteral(
                                       "Error ! Please contact the authors.\nShould be =\nTampIndex = 2\n"
                                       "PopupMenuCompte.ListIndex = 0")});
    }

    // --- adding --------------------------------------------------------------------------

    void ajoutParDefaut()
    {
        // With neither modifier held, an add makes an account from the example values. The name
        // dialog proposes "Nouveau Compte" plus the count plus one.
        UiRecorder ui;
        Banc b(ABC());
        // Two names are queued, and each add takes the next one. The second add gets "Deux",
        // though its proposal is still checked.
        b.services.noms = {QStringLiteral("Nouveau Compte 4"), QStringLiteral("Deux")};
        b.e.BevButtAdd_Action();
        QCOMPARE(b.services.nomsDemandes, QStringList{QStringLiteral("Nouveau Compte 4|Créer Compte")});
        QCOMPARE(b.comptes.size(), 4);
        const FicheCpte &c = b.comptes.at(3);
        QCOMPARE(c.UserCpte, QStringLiteral("Nouveau Compte 4"));
        // The example values, the user name the address's part before "@",
        // both numbered alike.
        QCOMPARE(c.UserEmail, QStringLiteral("moi@exemple.test moi.aussi@exemple.test1"));
        QCOMPARE(c.UserNameIn, QStringLiteral("moi1"));
        QCOMPARE(c.PopServer, QStringLiteral("pop.exemple.test"));
        QVERIFY(c.UserPassIn.isEmpty() && c.UserNameOut.isEmpty() && c.UserPassOut.isEmpty() && c.SmtpServer.isEmpty());
        QCOMPARE(c.PortEmail, quint16(110));
        QCOMPARE(c.PortSmtp, quint16(25));
        QVERIFY(c.Include && !c.PassCrypt && !c.SecureSLin && !c.SecureSLout && !c.Authentif);
        QCOMPARE(c.SSLTypeIn, qint16(1));
        QCOMPARE(c.SSLTypeOut, qint16(1));
        QCOMPARE(c.SmtpMode, qint16(1));
        QCOMPARE(c.Signatur, QStringLiteral("--\nSent from Sordane"));
        QCOMPARE(c.NbMessage, -1);
        QCOMPARE(b.e.Lignes().last(), QStringLiteral("Nouveau Compte 4"));
        QCOMPARE(b.e.Selection(), 3);
        QCOMPARE(b.vue.selection, 3);
        QCOMPARE(b.e.TampIndex, 3);
        QCOMPARE(b.T(Champ::UserNameIn), c.UserNameIn);
        QCOMPARE(b.T(Champ::PortIn), QStringLiteral("110"));
        QVERIFY(b.e.Coche(Case::Include));
        QCOMPARE(b.e.Tamp, TampSmtp::De(c));
        QCOMPARE(b.table.UserPassInChgt.size(), 4);
        QCOMPARE(b.table.UserPassOutChgt.size(), 4);
        // No question is asked, since the shown A was never edited before the add.
        QVERIFY(ui.dialogs.isEmpty());
        QCOMPARE(ui.beeps, 0);

        // A second default add while the first keeps its login: number 2.
        b.e.BevButtAdd_Action();
        QCOMPARE(b.services.nomsDemandes.last(), QStringLiteral("Nouveau Compte 5|Créer Compte"));
        QCOMPARE(b.comptes.at(4).UserNameIn, QStringLiteral("moi2"));
        QCOMPARE(b.comptes.at(4).UserEmail, QStringLiteral("moi@exemple.test moi.aussi@exemple.test2"));
        // Nothing asked about the new account's unsaved state: it is as stored.
        QVERIFY(ui.dialogs.isEmpty());
        // No map is sent, because adding moves no existing index.
        QVERIFY(b.cartes.isEmpty());
    }

    // The proposal is the count plus one, raised while that name exists in any letter case. A free
    // lower number such as 1 is not looked for.
    void proposition_data()
    {
        QTest::addColumn<QStringList>("noms");
        QTest::addColumn<QString>("propose");
        QTest::newRow("three accounts") << QStringList{"A", "B", "C"} << "Nouveau Compte 4";
        QTest::newRow("that name taken in another case") << QStringList{"A", "nouveau compte 4", "C"} << "Nouveau Compte 5";
        QTest::newRow("1 never proposed") << QStringList{"A", "B", "Nouveau Compte 1"} << "Nouveau Compte 4";
    }
    void proposition()
    {
        QFETCH(QStringList, noms);
        QFETCH(QString, propose);
        UiRecorder ui;
        QList<FicheCpte> l;
        for (const QString &n : noms)
            l << CompteTest(n, n.toLower().remove(QLatin1Char(' ')));
        Banc b(l);
        b.e.BevButtAdd_Action();
        QCOMPARE(b.services.nomsDemandes, QStringList{propose + QStringLiteral("|Créer Compte")});
        // The fake's queue is empty, so the name dialog returns "", which cancels the add.
        QCOMPARE(b.comptes.size(), 3); // cancelled
        QCOMPARE(b.e.TampIndex, 0);
    }

    // Cancelling beeps nothing. A name taken in another letter case beeps once and warns. When the
    // check before the add is answered Annuler (2), the name dialog never opens.
    void ajoutRefuse_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<qint16>("reponseCheck"); // answer to the check (none when 0)
        QTest::addColumn<int>("demandes");
        QTest::addColumn<int>("bips");
        QTest::newRow("cancelled") << "" << qint16(0) << 1 << 0;
        QTest::newRow("name of another account, other case") << "b" << qint16(0) << 1 << 1;
        QTest::newRow("check answered Annuler") << "D" << qint16(2) << 0 << 1;
    }
    void ajoutRefuse()
    {
        QFETCH(QString, nom);
        QFETCH(qint16, reponseCheck);
        QFETCH(int, demandes);
        QFETCH(int, bips);
        UiRecorder ui;
        Banc b(ABC());
        // An edit to the shown account makes the check ask. The beeps of the typing are cleared,
        // so only the check's beep counts.
        if (reponseCheck) {
            b.e.TexteSaisi(Champ::PopServer, QStringLiteral("pop.autre.test"));
            ui.beeps = 0;
            ui.dialogAnswers = {reponseCheck};
        }
        b.services.noms = {nom};
        b.e.BevButtAdd_Action();
        QCOMPARE(b.services.nomsDemandes.size(), demandes);
        QCOMPARE(ui.beeps, bips);
        QCOMPARE(Noms(b.comptes), (QStringList{"A", "B", "C"}));
        QCOMPARE(b.e.TampIndex, 0);
        QCOMPARE(b.e.Lignes().size(), 3);
        if (nom == QLatin1String("b")) {
            QCOMPARE(ui.dialogs.size(), 1);
            QCOMPARE(ui.dialogs.at(0).message, kAvertNomPris);
            QCOMPARE(ui.dialogs.at(0).action, QStringLiteral("Annuler"));
            QVERIFY(ui.dialogs.at(0).cancel.isEmpty());
        }
    }

    // With Ctrl or Alt held the add copies the shown account, and Alt is only read when Ctrl is
    // not held.
    void duplique_data()
    {
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("alt");
        QTest::newRow("Ctrl held") << true << false;
        QTest::newRow("Alt held") << false << true;
    }
    void duplique()
    {
        QFETCH(bool, ctrl);
        QFETCH(bool, alt);
        UiRecorder ui;
        QList<FicheCpte> l = ABC();
        l[0].PassCrypt = true;
        l[0].SecureSLin = true;
        l[0].SSLTypeIn = 5;
        l[0].PortEmail = 995;
        l[0].UserNameOut = QStringLiteral("anne.out");
        l[0].UserPassOut = QStringLiteral("pw-out");
        l[0].Authentif = true;
        // Another account already has "anne1" on that server: the copy takes 2.
        l[2].UserNameIn = QStringLiteral("ANNE1");
        l[2].PopServer = QStringLiteral("pop.ici.test");
        Banc b(l);
        b.services.ctrl = ctrl;
        b.services.alt = alt;
        b.services.noms = {QStringLiteral("Copie")};
        b.e.BevButtAdd_Action();
        // Alt is not read while Ctrl is held.
        QCOMPARE(b.services.altLus, ctrl ? 0 : 1);
        QCOMPARE(b.comptes.size(), 4);
        FicheCpte attendu = l[0];
        attendu.UserCpte = QStringLiteral("Copie");
        attendu.UserNameIn = QStringLiteral("anne2");
        // The copy's addresses get the same number appended at their very end.
        attendu.UserEmail = QStringLiteral("anne@ici.test2");
        attendu.NbMessage = -1;
        QCOMPARE(b.comptes.at(3), attendu);
        QCOMPARE(b.T(Champ::UserNameIn), QStringLiteral("anne2"));
        QCOMPARE(b.T(Champ::UserEmail), QStringLiteral("anne@ici.test2"));
        QCOMPARE(b.T(Champ::PortIn), QStringLiteral("995"));
        QCOMPARE(b.e.TampIndex, 3);
        // The copy starts with clear change flags, like every other account here.
        QCOMPARE(b.table.UserPassInChgt, QList<bool>(4, false));
    }

    // Answer 3, Ne pas enregistrer, leaves A as stored, but the copy is made from the shown fields
    // and buffer. It therefore carries the edits, and numbering starts at 1 for its new login.
    void dupliqueApresNePasEnregistrer()
    {
        UiRecorder ui;
        Banc b(ABC());
        b.e.TexteSaisi(Champ::PopServer, QStringLiteral("pop.edite.test"));
        b.e.Tamp.WsmtpSignatur = QStringLiteral("édité");
        b.services.ctrl = true;
        b.services.noms = {QStringLiteral("Copie")};
        ui.dialogAnswers = {3};
        b.e.BevButtAdd_Action();
        QCOMPARE(b.comptes.at(0), ABC().at(0));
        QCOMPARE(b.comptes.at(3).PopServer, QStringLiteral("pop.edite.test"));
        QCOMPARE(b.comptes.at(3).Signatur, QStringLiteral("édité"));
        QCOMPARE(b.comptes.at(3).UserNameIn, QStringLiteral("anne1"));
    }

    // Numbers are fitted to the field limit by cutting characters from the end. For example, 60
    // `u` become 59 `u` plus "1", and the 300-character addresses keep 300 characters, ending in
    // "x1".
    void nomsNumerotesTiennentDansLeChamp()
    {
        // A 60-character user name: the number replaces its end, so the field
        // keeps it and the login differs from the copied one.
        UiRecorder ui;
        QList<FicheCpte> l = ABC();
        l[0].UserNameIn = QString(60, QLatin1Char('u'));
        l[0].UserEmail = QStringLiteral("a@b.fr ") + QString(293, QLatin1Char('x'));
        Banc b(l);
        b.services.ctrl = true;
        b.services.noms = {QStringLiteral("Copie")};
        b.e.BevButtAdd_Action();
        const FicheCpte &c = b.comptes.at(3);
        QCOMPARE(c.UserNameIn, QString(59, QLatin1Char('u')) + QStringLiteral("1"));
        QCOMPARE(c.UserEmail.size(), 300);
        QVERIFY(c.UserEmail.endsWith(QStringLiteral("x1")));
        QCOMPARE(b.T(Champ::UserNameIn), c.UserNameIn);
        QCOMPARE(ui.beeps, 0);
        // Shown as stored: switching away asks nothing.
        b.e.LigneChoisie(0);
        QVERIFY(ui.dialogs.isEmpty());
        // Here 59 `u` plus one emoji make 60 characters. "12" needs two, so 58 `u` are kept and
        // the emoji goes.
        QCOMPARE(EditionComptes::Numeroter(QString(59, QLatin1Char('u')) + QStringLiteral("😀"), 12, 60),
                 QString(58, QLatin1Char('u')) + QStringLiteral("12"));
    }

    // The limit is 1000 accounts: from 999 the add goes through, and at 1000 it is refused before
    // the name dialog.
    void limiteDesComptes_data()
    {
        QTest::addColumn<int>("avant");
        QTest::addColumn<bool>("ajoute");
        QTest::newRow("999 accounts: the 1000th is made") << 999 << true;
        QTest::newRow("1000 accounts: refused") << 1000 << false;
    }
    void limiteDesComptes()
    {
        QFETCH(int, avant);
        QFETCH(bool, ajoute);
        UiRecorder ui;
        QList<FicheCpte> l;
        for (int i = 0; i < avant; ++i)
            l << CompteTest(QStringLiteral("C%1").arg(i), QStringLiteral("u%1").arg(i));
        Banc b(l);
        b.services.noms = {QStringLiteral("Encore un")};
        b.e.BevButtAdd_Action();
        QCOMPARE(b.comptes.size(), ajoute ? avant + 1 : avant);
        if (ajoute) {
            QCOMPARE(b.e.TampIndex, avant);
            QCOMPARE(b.comptes.last().UserCpte, QStringLiteral("Encore un"));
            QVERIFY(ui.plainMessages.isEmpty());
        } else {
            QVERIFY(b.services.nomsDemandes.isEmpty());
            // `QTRY_COMPARE` keeps the event loop turning until the box has been recorded, and the
            // order check below requires the three beeps to come first.
            QTRY_COMPARE(ui.plainMessages,
                         QStringList{QStringLiteral("Error ! Please contact the authors.\nWinPref, 1000 Accounts max!")});
            // The three beeps, then the box.
            QCOMPARE(ui.events, (QStringList{"beep", "beep", "beep", "plain"}));
            QCOMPARE(b.e.TampIndex, 0);
        }
    }

    // --- deleting -------------------------------------------------------------------------

    void suppression_data()
    {
        // After a delete the same index is shown, which is now the next account, unless the last
        // account went. Then the one before it is shown, as for C: index 1.
        QTest::addColumn<int>("montre");
        QTest::addColumn<QStringList>("restent");
        QTest::addColumn<int>("ensuite");
        QTest::addColumn<QList<int>>("carte");
        QTest::newRow("B of A, B, C") << 1 << QStringList{"A", "C"} << 0 << QList<int>{0, -1, 1};
        QTest::newRow("A of A, B, C") << 0 << QStringList{"B", "C"} << 0 << QList<int>{-1, 0, 1};
        QTest::newRow("C of A, B, C") << 2 << QStringList{"A", "B"} << 1 << QList<int>{0, 1, -1};
    }
    void suppression()
    {
        QFETCH(int, montre);
        QFETCH(QStringList, restent);
        QFETCH(int, ensuite);
        QFETCH(QList<int>, carte);
        UiRecorder ui;
        QList<FicheCpte> l = ABC();
        // Only B has a count, so a count can be seen to follow its account or go with it.
        l[1].NbMessage = 7;
        Banc b(l);
        // A and C flagged, B not, so the remaining flags can be seen to follow their accounts.
        b.table.UserPassInChgt = {true, false, true};
        if (montre)
            b.e.LigneChoisie(montre);
        // This unsaved edit goes with the delete without a save question. Only the delete question
        // appears.
        b.e.TexteSaisi(Champ::PopServer, QStringLiteral("non enregistré"));
        // The question's action is Annuler and its cancel is Supprimer, so answer 2 deletes.
        ui.dialogAnswers = {2};
        b.e.BevButtSupp_Action();
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(ui.dialogs.size(), 1);
        const platform::MessageDialogRequest &d = ui.dialogs.at(0);
        QCOMPARE(d.message, QStringLiteral("Êtes vous sûr de vouloir supprimer le compte\r“%1” ?").arg(l[montre].UserCpte));
        QCOMPARE(d.action, QStringLiteral("Annuler"));
        QCOMPARE(d.cancel, QStringLiteral("Supprimer"));
        // Escape and a close of the question answer "Annuler".
        QCOMPARE(d.escapeAnswer, qint16(1));
        QCOMPARE(Noms(b.comptes), restent);
        QCOMPARE(b.e.Lignes(), restent);
        QCOMPARE(b.e.TampIndex, ensuite);
        QCOMPARE(b.e.Selection(), ensuite);
        QCOMPARE(b.T(Champ::UserNameIn), b.comptes.at(ensuite).UserNameIn);
        QCOMPARE(b.cartes, QList<QList<int>>{carte});
        // Each remaining account keeps its count and flags.
        QList<bool> flags;
        for (int a = 0; a < 3; ++a)
            if (carte.at(a) >= 0)
                flags << (a != 1);
        QCOMPARE(b.table.UserPassInChgt, flags);
        QCOMPARE(b.table.UserPassOutChgt.size(), 2);
        for (const FicheCpte &c : b.comptes)
            QCOMPARE(c.NbMessage, c.UserCpte == QLatin1String("B") ? 7 : -1);
        // The keychain items of the deleted account's stored logins, incoming first.
        const FicheCpte &sup = l[montre];
        // The key names are built from the deleted account's stored login and its stored port 110,
        // never from the unsaved edit.
        QCOMPARE(b.services.clefs, (QStringList{"Sordane " + sup.UserNameIn + " " + sup.PopServer,
                                                "Sordane " + sup.UserNameIn + " " + sup.PopServer + " 110"}));
    }

    // Answer 1 (Annuler) and 0 (closed some other way) both keep everything. The question still
    // beeps once.
    void suppressionNonConfirmee_data()
    {
        QTest::addColumn<qint16>("reponse");
        QTest::newRow("Annuler") << qint16(1);
        QTest::newRow("closed otherwise") << qint16(0);
    }
    void suppressionNonConfirmee()
    {
        QFETCH(qint16, reponse);
        UiRecorder ui;
        Banc b(ABC());
        ui.dialogAnswers = {reponse};
        b.e.BevButtSupp_Action();
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(b.comptes, ABC());
        QCOMPARE(b.e.TampIndex, 0);
        QVERIFY(b.services.clefs.isEmpty());
        QVERIFY(b.cartes.isEmpty());
    }

    // Incoming items are erased only when there is an incoming user name, and outgoing ones only
    // when there is an outgoing one. A gives all four with ports 110 and 25, and B only its
    // outgoing pair with port 587.
    void trousseauALaSuppression()
    {
        UiRecorder ui;
        QList<FicheCpte> l = ABC();
        l[0].UserNameIn = QStringLiteral("u");
        l[0].PopServer = QStringLiteral("s");
        l[0].UserNameOut = QStringLiteral("u");
        l[0].SmtpServer = QStringLiteral("t");
        l[1].UserNameIn.clear();
        l[1].UserNameOut = QStringLiteral("v");
        l[1].SmtpServer = QStringLiteral("w");
        l[1].PortSmtp = 587;
        Banc b(l);
        // Answer 2 (Supprimer) for both questions. After A goes, B sits at index 0 and is the one
        // shown.
        ui.defaultAnswer = 2;
        b.e.BevButtSupp_Action();
        QCOMPARE(b.services.clefs,
                 (QStringList{"Sordane u s", "Sordane u s 110", "Sordane u t", "Sordane u t 25"}));
        b.services.clefs.clear();
        b.e.BevButtSupp_Action();
        QCOMPARE(b.services.clefs, (QStringList{"Sordane v w", "Sordane v w 587"}));
    }

    // Deleting the only account replaces it with `CompteReinitialise`, whose example values carry
    // no number. Its flag is cleared and its count is -1.
    void dernierCompteReinitialise()
    {
        UiRecorder ui;
        QList<FicheCpte> l{CompteTest(QStringLiteral("Seul"), QStringLiteral("seul"))};
        l[0].NbMessage = 4;
        Banc b(l);
        b.table.UserPassInChgt = {true};
        ui.dialogAnswers = {2};
        b.e.BevButtSupp_Action();
        QCOMPARE(b.comptes.size(), 1);
        QCOMPARE(b.comptes.at(0), EditionComptes::CompteReinitialise());
        QCOMPARE(b.comptes.at(0).UserCpte, QStringLiteral("Compte par défaut"));
        QCOMPARE(b.comptes.at(0).NbMessage, -1);
        QCOMPARE(b.e.Lignes(), QStringList{QStringLiteral("Compte par défaut")});
        QCOMPARE(b.e.Selection(), 0);
        QCOMPARE(b.T(Champ::UserEmail), QStringLiteral("moi@exemple.test moi.aussi@exemple.test"));
        QCOMPARE(b.T(Champ::UserNameIn), QStringLiteral("moi"));
        QCOMPARE(b.T(Champ::UserPassIn), QString());
        QCOMPARE(b.T(Champ::PortIn), QStringLiteral("110"));
        QCOMPARE(b.T(Champ::SSLTypeIn), QStringLiteral("1"));
        QVERIFY(!b.e.Coche(Case::SSLin) && b.e.Coche(Case::Include));
        QCOMPARE(b.table.UserPassInChgt, QList<bool>{false});
        // Its listed messages belong to the account it was.
        QCOMPARE(b.cartes, QList<QList<int>>{{-1}});
    }

    // --- renaming ---------------------------------------------------------------------------

    void renommer_data()
    {
        // A change of letter case only, or the same name, is accepted. Another account's name in a
        // different case is refused with a beep, and "" cancels.
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QStringList>("noms");
        QTest::addColumn<int>("bips");
        QTest::newRow("same name") << "B" << QStringList{"A", "B", "C"} << 0;
        QTest::newRow("letter case only") << "b" << QStringList{"A", "b", "C"} << 0;
        QTest::newRow("new name") << "Bureau" << QStringList{"A", "Bureau", "C"} << 0;
        QTest::newRow("another's name") << "c" << QStringList{"A", "B", "C"} << 1;
        QTest::newRow("cancelled") << "" << QStringList{"A", "B", "C"} << 0;
    }
    void renommer()
    {
        QFETCH(QString, nom);
        QFETCH(QStringList, noms);
        QFETCH(int, bips);
        UiRecorder ui;
        Banc b(ABC());
        // B is shown with an unsaved edit, and the beeps of the switch and typing are cleared.
        b.e.LigneChoisie(1);
        b.e.TexteSaisi(Champ::PopServer, QStringLiteral("pop.en.cours.test"));
        ui.beeps = 0;
        b.services.noms = {nom};
        b.e.BevButtRenom_Action();
        // The dialog proposes the current name, with "Renommer Compte" as its OK caption.
        QCOMPARE(b.services.nomsDemandes, QStringList{QStringLiteral("B|Renommer Compte")});
        QCOMPARE(Noms(b.comptes), noms);
        QCOMPARE(b.e.Lignes(), noms);
        QCOMPARE(b.e.Selection(), 1);
        QCOMPARE(b.e.TampIndex, 1);
        QCOMPARE(ui.beeps, bips);
        QCOMPARE(ui.dialogs.size(), bips);
        if (bips)
            QCOMPARE(ui.dialogs.at(0).message,
                     QStringLiteral("Un compte existe déjà avec ce nom, le compte n'a pas été renommé."));
        // A map is sent for every accepted name, even the unchanged "B". Only the refused and
        // cancelled rows send none.
        const bool inchange = noms == QStringList{"A", "B", "C"} && nom != QLatin1String("B");
        QCOMPARE(b.cartes.size(), inchange ? 0 : 1);
        // The unsaved edit is still there, and the check names the new name.
        QCOMPARE(b.T(Champ::PopServer), QStringLiteral("pop.en.cours.test"));
        // Answer 2 stays on B. The question names B by whatever name it now has.
        ui.dialogAnswers = {2};
        b.e.LigneChoisie(0);
        QCOMPARE(ui.dialogs.last().message,
                 QStringLiteral("Les paramètres du compte “%1” ont été changés, voulez-vous enregistrer les modifications ?")
                     .arg(noms.at(1)));
    }

    // --- reordering -------------------------------------------------------------------------

    void reordonner()
    {
        // The reorder dialog returns, for each new place, the old index: {1, 2, 0} gives B, C, A.
        // The message list then gets old-to-new {2, 0, 1}, and the shown A follows to index 2 with
        // its count and outgoing flag.
        UiRecorder ui;
        QList<FicheCpte> l = ABC();
        l[0].NbMessage = 2;
        Banc b(l);
        b.table.UserPassOutChgt = {true, false, false};
        // A, B, C dragged into B, C, A.
        b.services.ordre = [](const QList<FicheCpte> &c) {
            return Noms(c) == QStringList{"A", "B", "C"} ? QList<int>{1, 2, 0} : QList<int>{};
        };
        b.e.BevButtReord_Action();
        QCOMPARE(Noms(b.comptes), (QStringList{"B", "C", "A"}));
        QCOMPARE(b.e.Lignes(), (QStringList{"B", "C", "A"}));
        QCOMPARE(b.e.Selection(), 2);
        QCOMPARE(b.e.TampIndex, 2);
        QCOMPARE(b.T(Champ::UserNameIn), QStringLiteral("anne"));
        QCOMPARE(b.comptes.at(2).NbMessage, 2);
        QCOMPARE(b.table.UserPassOutChgt, (QList<bool>{false, false, true}));
        QCOMPARE(b.cartes, (QList<QList<int>>{{2, 0, 1}}));
        QVERIFY(ui.dialogs.isEmpty());
    }

    // An empty order cancels, the identity changes nothing, and {0, 0, 1} is not a permutation and
    // brings one internal box. None of the three touches the edit or sends a map.
    void reordonnerSansChangement()
    {
        UiRecorder ui;
        Banc b(ABC());
        b.e.TexteSaisi(Champ::PopServer, QStringLiteral("pop.edite.test"));
        for (const QList<int> &ordre : {QList<int>{}, QList<int>{0, 1, 2}, QList<int>{0, 0, 1}}) {
            b.services.ordre = [ordre](const QList<FicheCpte> &) { return ordre; };
            b.e.BevButtReord_Action();
        }
        QCOMPARE(b.comptes, ABC());
        QVERIFY(ui.dialogs.isEmpty());
        QCOMPARE(ui.plainMessages.size(), 1); // the order that is none
        QCOMPARE(b.T(Champ::PopServer), QStringLiteral("pop.edite.test"));
        QVERIFY(b.cartes.isEmpty());
    }

    // With an unsaved edit the reorder asks about the shown A. Answer 1 saves the edit into A at
    // its new place: under {2, 0, 1}, new place 1 holds old 0.
    void reordonnerAvecEditionsDemande()
    {
        UiRecorder ui;
        Banc b(ABC());
        b.e.TexteSaisi(Champ::PopServer, QStringLiteral("pop.edite.test"));
        b.services.ordre = [](const QList<FicheCpte> &) { return QList<int>{2, 0, 1}; };
        ui.dialogAnswers = {1};
        b.e.BevButtReord_Action();
        // The question about the shown account, now at index 1, which it saves.
        QCOMPARE(ui.dialogs.size(), 1);
        QVERIFY(ui.dialogs.at(0).message.contains(QStringLiteral("“A”")));
        QCOMPARE(b.comptes.at(1).UserCpte, QStringLiteral("A"));
        QCOMPARE(b.comptes.at(1).PopServer, QStringLiteral("pop.edite.test"));
        QCOMPARE(b.e.TampIndex, 1);
    }

    // After {1, 0} "Maison" sits at index 1. The shown account is followed by index, not by name,
    // so the other "MAISON" is never mistaken for it.
    void nomsEgauxSaufCasse()
    {
        // Two accounts whose names differ only in letter case: the shown one
        // is followed by its index, never confused with the other.
        UiRecorder ui;
        QList<FicheCpte> l{CompteTest(QStringLiteral("Maison"), QStringLiteral("m1")),
                           CompteTest(QStringLiteral("MAISON"), QStringLiteral("m2"))};
        Banc b(l);
        b.services.ordre = [](const QList<FicheCpte> &) { return QList<int>{1, 0}; };
        b.e.BevButtReord_Action();
        QCOMPARE(b.e.TampIndex, 1);
        QCOMPARE(b.T(Champ::UserNameIn), QStringLiteral("m1"));
        QCOMPARE(b.comptes.at(1).UserNameIn, QStringLiteral("m1"));
        QVERIFY(ui.dialogs.isEmpty());
        // An edit then saved goes to that account.
        b.e.TexteSaisi(Champ::PopServer, QStringLiteral("pop.m1.test"));
        ui.dialogAnswers = {1};
        b.e.LigneChoisie(0);
        QCOMPARE(b.comptes.at(1).PopServer, QStringLiteral("pop.m1.test"));
        QCOMPARE(b.comptes.at(0).PopServer, QStringLiteral("pop.ici.test"));
    }

    // --- the outgoing server ------------------------------------------------------------------

    void serveurEnvoi()
    {
        // The outgoing server dialog gets the help-bubble flag and the incoming user and password
        // as typed, not as stored. It only changes the buffer.
        UiRecorder ui;
        Banc b(ABC());
        b.e.TexteSaisi(Champ::UserPassIn, QStringLiteral("tapé"));
        b.services.smtp = [](TampSmtp &t) { t.WsmtpSMTPserver = QStringLiteral("smtp.ici.test"); };
        b.e.BevButtWsmtp_Action(true);
        QCOMPARE(b.services.smtpVus, QStringList{QStringLiteral("1|anne|tapé")});
        QCOMPARE(b.e.Tamp.WsmtpSMTPserver, QStringLiteral("smtp.ici.test"));
        // Nothing reaches the account before the check saves it.
        QVERIFY(b.comptes.at(0).SmtpServer.isEmpty());
        // Answer 3, Ne pas enregistrer: the server set in the dialog is dropped and the buffer is
        // reloaded from B.
        ui.dialogAnswers = {3};
        b.e.LigneChoisie(1);
        QVERIFY(b.comptes.at(0).SmtpServer.isEmpty());
        QCOMPARE(b.e.Tamp, TampSmtp::De(b.comptes.at(1)));
    }

    // --- a long random session --------------------------------------------------------------

    void sequenceAleatoire()
    {
        // Adds, deletes and reorders at random: every account keeps its own
        // values and flags, and the message list's rows (followed through the
        // maps it is given) still name the account they were listed from.
        UiRecorder ui;
        // Every question answered 2 deletes. Any other question would fail the final loop.
        ui.defaultAnswer = 2; // "Supprimer"
        QList<FicheCpte> l;
        for (int i = 0; i < 4; ++i)
            l << CompteTest(QStringLiteral("K%1").arg(i), QStringLiteral("k%1").arg(i));
        Banc b(l);
        // Each account's flag is the parity of the number in its name, so it can be checked after
        // any move.
        for (int i = 0; i < 4; ++i)
            b.table.UserPassInChgt[i] = i % 2;
        // A listed row per account, by its key.
        struct Ligne {
            int compte;
            QString cle;
        };
        QList<Ligne> lignes;
        for (int i = 0; i < 4; ++i)
            lignes << Ligne{i, b.comptes.at(i).UserCpte};
        // This hook replaces the recorder. It moves each listed row to its account's new index and
        // drops the rows whose account was deleted or lies outside the map.
        b.table.ComptesChanges = [&lignes](const QList<int> &carte) {
            QList<Ligne> suite;
            for (const Ligne &r : std::as_const(lignes))
                if (r.compte < carte.size() && carte.at(r.compte) >= 0)
                    suite << Ligne{carte.at(r.compte), r.cle};
            lignes = suite;
        };
        // A fixed seed, so every run makes the same 300 steps.
        QRandomGenerator alea(1234);
        int suivant = 4;
        for (int pas = 0; pas < 300; ++pas) {
            const int n = b.comptes.size();
            switch (alea.bounded(3)) {
            case 0: {
                const QString nom = QStringLiteral("K%1").arg(suivant++);
                b.services.noms = {nom};
                // At random, the add either copies the shown account or uses the example values.
                b.services.ctrl = alea.bounded(2);
                b.e.BevButtAdd_Action();
                // Its own values, so that it stays recognisable.
                FicheCpte &c = b.comptes.last();
                QCOMPARE(c.UserCpte, nom);
                c.UserNameIn = nom.toLower();
                c.UserEmail = nom.toLower() + QStringLiteral("@ici.test");
                c.UserPassIn = QStringLiteral("secret-") + nom.toLower();
                // `suivant` has already moved on, so `suivant - 1` is this account's number.
                b.table.UserPassInChgt.last() = (suivant - 1) % 2;
                b.e.AffCpteChamps(b.e.TampIndex);
                lignes << Ligne{int(b.comptes.size()) - 1, nom};
                break;
            }
            case 1:
                // With one account left a delete would reset it to "Compte par défaut", whose name
                // breaks the checks below, so it is skipped.
                if (n > 1) {
                    b.e.LigneChoisie(int(alea.bounded(n)));
                    b.e.BevButtSupp_Action();
                }
                break;
            case 2: {
                // A random permutation of the indices. It may be the identity, which changes
                // nothing.
                QList<int> ordre(n);
                std::iota(ordre.begin(), ordre.end(), 0);
                std::shuffle(ordre.begin(), ordre.end(), alea);
                b.services.ordre = [ordre](const QList<FicheCpte> &) { return ordre; };
                b.e.BevButtReord_Action();
                break;
            }
            }
            // After each step, the flag lists, the shown names, the shown index and the fields
            // must all still match the stored accounts.
            QVERIFY(!b.comptes.isEmpty());
            QCOMPARE(b.table.UserPassInChgt.size(), b.comptes.size());
            QCOMPARE(b.table.UserPassOutChgt.size(), b.comptes.size());
            QCOMPARE(b.e.Lignes(), Noms(b.comptes));
            QCOMPARE(b.e.TampIndex, b.e.Selection());
            for (int i = 0; i < b.comptes.size(); ++i) {
                const FicheCpte &c = b.comptes.at(i);
                // The number after the leading "K", which fixes the expected flag parity.
                const int num = c.UserCpte.mid(1).toInt();
                QCOMPARE(c.UserNameIn, c.UserCpte.toLower());
                QCOMPARE(c.UserPassIn, QStringLiteral("secret-") + c.UserCpte.toLower());
                QCOMPARE(b.table.UserPassInChgt.at(i), bool(num % 2));
            }
            for (const Ligne &r : std::as_const(lignes))
                QCOMPARE(b.comptes.at(r.compte).UserCpte, r.cle);
            QCOMPARE(b.T(Champ::UserNameIn), b.comptes.at(b.e.TampIndex).UserNameIn);
        }
        // No internal box was ever raised: no step made a bad order, hit the account limit or
        // found an index mismatch.
        QVERIFY(ui.plainMessages.isEmpty());
        // Every question was a delete question.
        for (const platform::MessageDialogRequest &d : std::as_const(ui.dialogs))
            QVERIFY(d.message.startsWith(QStringLiteral("Êtes vous sûr")));
    }
};

// The editing runs without any window, so no widget application is needed.
QTEST_GUILESS_MAIN(TstEditionComptes)
#include "tst_editioncomptes.moc"
