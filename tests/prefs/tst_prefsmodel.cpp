/*
 * Tests the PrefsModel preferences file by writing models with Ecrire and reading files with
 * PrefsModel::Lire. Each model is built in memory, written, and compared byte for byte with a
 * golden file kept in the source tree. It is then read back and compared with the form a write
 * keeps. The anonymous-namespace helpers build models and bring them to their read-back form. They
 * also build raw "key :@: value" lines and block terminators, and load or save files. Data-driven
 * slots feed malformed files, single lines and window frames to the reader. They check the
 * accounts, settings and Lecture flags it reports, always against the fixed date and default
 * account name defined at the top.
 */
#include "prefs/CoDec.h"
#include "prefs/PrefsModel.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>

using Prefs::PrefsModel;

// Registers Cadre as a metatype so regleCadre_data can declare it as a column type in its QTest
// table.
Q_DECLARE_METATYPE(Prefs::Cadre)

namespace {

// Launch date that every model is written with and every read is given. passeDeDemarrage shows
// that changing it in the file, even by one second, makes the reader refuse the start-up password.
const QString kDate = QStringLiteral("2024-03-05 14:07:09");
// Name the reader gives an account block that has no name key, and the default account it adds
// when a file yields no closed block.
const QString kDefaut = QStringLiteral("Compte par défaut");

// Loads a golden file from tests/prefs/data under the source tree. An absent or unreadable file
// returns an empty array, which the golden tests turn into a "golden file missing" failure instead
// of a comparison with nothing.
QByteArray Golden(const QString &nom)
{
    QFile f(QDir(testsupport::SourceDir()).filePath(QStringLiteral("tests/prefs/data/") + nom));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Keeps what was written, for a look when a golden comparison fails.
void GarderEcrit(const QString &nom, const QByteArray &octets)
{
    // Saved under the build tree as tests/<name>.actual. If the file cannot be opened, nothing is
    // written and the test goes on.
    QFile f(QDir(testsupport::BuildDir()).filePath(QStringLiteral("tests/") + nom + QStringLiteral(".actual")));
    if (f.open(QIODevice::WriteOnly))
        f.write(octets);
}

// Splits on LF only, so each line keeps its CR. For example, "a\r\nb\r\n" gives "a\r", "b\r" and a
// final empty piece, which is dropped so the count equals the number of line ends.
QList<QByteArray> LignesCrLf(const QByteArray &octets)
{
    QList<QByteArray> l = octets.split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// Builds a model with the fixed dates, the given accounts and an optional start-up password.
// DateDerLaunch is derived from the same text so the two date fields agree.
PrefsModel Modele(const QList<FicheCpte> &comptes, const QString &passe = QString())
{
    PrefsModel m;
    m.DateLaunch = kDate;
    m.DateDerLaunch = Prefs::DateDeTexteSQL(kDate);
    m.AppPassW = passe;
    m.PathMailApp = QStringLiteral(":Mail.app"); // a stored relative form, written as it is
    m.Comptes = comptes;
    return m;
}

// Three accounts covering different cases. The first has SSL on both sides, two addresses
// separated by a blank, and a CR LF signature. The second has non-ASCII name and password, the
// PassCrypt flag, Include off and the default incoming port. The third has ports above 32767, with
// 65535 the top of the 16-bit range, an empty signature and no user names.
QList<FicheCpte> TroisComptes()
{
    FicheCpte a;
    a.UserCpte = QStringLiteral("Perso");
    a.UserEmail = QStringLiteral("ann@perso.test ann.b@perso.test");
    a.UserNameIn = QStringLiteral("ann");
    a.UserPassIn = QStringLiteral("s3cr3t");
    a.PopServer = QStringLiteral("pop.perso.test");
    a.PortEmail = 995;
    a.SecureSLin = true;
    a.SSLTypeIn = 5;
    a.UserNameOut = QStringLiteral("ann");
    a.UserPassOut = QStringLiteral("s3cr3t");
    a.SmtpServer = QStringLiteral("smtp.perso.test");
    a.PortSmtp = 465;
    a.SecureSLout = true;
    a.SSLTypeOut = 5;
    a.SmtpMode = 1;
    a.Authentif = true;
    a.Signatur = QStringLiteral("--\r\nAnn");

    FicheCpte b;
    b.UserCpte = QStringLiteral("Travail élargi");
    b.UserEmail = QStringLiteral("bo@travail.test");
    b.UserNameIn = QStringLiteral("bo");
    b.UserPassIn = QStringLiteral("pässwörd€");
    b.PassCrypt = true;
    b.PopServer = QStringLiteral("pop.travail.test");
    b.Include = false;
    b.UserNameOut = QStringLiteral("bo.smtp");
    b.UserPassOut = QStringLiteral("autre");
    b.SmtpServer = QStringLiteral("smtp.travail.test");
    b.PortSmtp = 587;
    b.SSLTypeOut = 3;
    b.SmtpMode = 0;
    b.Signatur = QStringLiteral("Bo\r\nTravail");

    FicheCpte c;
    c.UserCpte = QStringLiteral("Ports hauts");
    c.UserEmail = QStringLiteral("cy@haut.test");
    c.UserNameIn = QStringLiteral("cy");
    c.UserPassIn = QStringLiteral("x");
    c.PopServer = QStringLiteral("pop.haut.test");
    c.PortEmail = 40000;
    c.UserPassOut = QStringLiteral("y");
    c.PortSmtp = 65535;
    c.Signatur = QString();
    return {a, b, c};
}

// What a model becomes once written and read back: the signature's line ends
// come back as CR LF, and so does a TAB, since the file keeps a signature on
// one line with a TAB for each line end.
PrefsModel Normalise(PrefsModel m)
{
    // Worked trace of the signature rewrite on "a\r\nb\nc\rd\te". It first becomes
    // "a\tb\nc\rd\te", then "a\tb\tc\td\te", then "a\r\nb\r\nc\r\nd\r\ne". CR LF must be replaced
    // first, or it would turn into two TABs and then two line ends.
    for (FicheCpte &c : m.Comptes) {
        QString s = c.Signatur;
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\t"));
        s.replace(u'\r', u'\t');
        s.replace(u'\n', u'\t');
        s.replace(QStringLiteral("\t"), QStringLiteral("\r\n"));
        c.Signatur = s;
        // The reader gives -1 to every account's NbMessage, as fichiersMalformes checks, so the
        // expected model must match.
        c.NbMessage = -1;
    }
    // DrBadgeIcon is written but never read, so a model read back always has it false.
    m.DrBadgeIcon = false;
    return m;
}

// Reads with the fixed date and default account name, so results can be compared with kDate and
// kDefaut.
PrefsModel Lire(const QByteArray &octets)
{
    return PrefsModel::Lire(octets, kDate, kDefaut);
}

// One raw file line as Ecrire lays it out: key, the separator with a blank on each side, the UTF-8
// value and CR LF.
QByteArray Ligne(const char *cle, const QString &valeur)
{
    return QByteArray(cle) + " :@: " + valeur.toUtf8() + "\r\n";
}

// Line that closes an account block. The reader counts each one in Lecture.NbBlocsFermes and only
// keeps accounts whose block it closes.
QByteArray Terminateur()
{
    return "@##@ @##@ @##@ @##@ @##@ @##@ :@: @##@\r\n";
}

} // namespace

// QtTest runs each private slot as a test function. A slot ending in _data fills the table rows
// that the slot of the same name fetches with QFETCH.
class TstPrefsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldenSansCompte()
    {
        // With no accounts the file holds only the global lines, ending with the start-up password
        // line and with no terminator at all.
        const QByteArray ecrit = Modele({}).Ecrire();
        GarderEcrit(QStringLiteral("prefs_0_comptes.txt"), ecrit);
        const QByteArray attendu = Golden(QStringLiteral("prefs_0_comptes.txt"));
        QVERIFY2(!attendu.isEmpty(), "golden file missing");
        QCOMPARE(ecrit, attendu);

        const QList<QByteArray> lignes = LignesCrLf(ecrit);
        // The global part is 44 lines. goldenTroisComptes and passeDeDemarrage rely on this count
        // to find the first block and the start-up line at index 43.
        QCOMPARE(lignes.size(), 44);
        QVERIFY(ecrit.startsWith("Date Launch :@: 2024-03-05 14:07:09\r\n"));
        QVERIFY(lignes.last().startsWith("Lancement Passe v3 :@: "));
        QVERIFY(!ecrit.contains("@##@"));
    }

    void goldenTroisComptes()
    {
        const QByteArray ecrit = Modele(TroisComptes(), QStringLiteral("Sésame")).Ecrire();
        GarderEcrit(QStringLiteral("prefs_3_comptes.txt"), ecrit);
        const QByteArray attendu = Golden(QStringLiteral("prefs_3_comptes.txt"));
        QVERIFY2(!attendu.isEmpty(), "golden file missing");
        QCOMPARE(ecrit, attendu);

        // The layout, independently of the golden file: UTF-8 without BOM,
        // CR LF after every line, 44 + 3 × 20 lines, the terminators in place.
        QVERIFY(!ecrit.startsWith("\xEF\xBB\xBF"));
        QVERIFY(ecrit.endsWith("\r\n"));
        QCOMPARE(ecrit.count("\r\n"), ecrit.count('\n'));
        QCOMPARE(ecrit.count('\r'), ecrit.count('\n'));
        const QList<QByteArray> lignes = LignesCrLf(ecrit);
        // 44 global lines plus 3 blocks of 20 lines gives 104.
        QCOMPARE(lignes.size(), 104);
        for (int n : {64, 84, 104})
            QCOMPARE(lignes[n - 1], QByteArray("@##@ @##@ @##@ @##@ @##@ @##@ :@: @##@\r"));
        // Index 44 is the first line after the globals: the first block starts with its account
        // name.
        QCOMPARE(lignes[44], QByteArray("Nom Compte :@: Perso\r"));
        // The password is stored scrambled, so only the key is checked here; its exact bytes are
        // fixed by the golden file.
        QVERIFY(lignes[47].startsWith("Mot de Passe :@: "));
        QCOMPARE(lignes[50], QByteArray("Port Email :@: 995\r"));
        // The signature "--\r\nAnn" is written on one line, with a TAB in place of its line end.
        QCOMPARE(lignes[62], QByteArray("Signature Email :@: --\tAnn\r"));
        // Ports above 32767 are written as they are.
        QVERIFY(ecrit.contains("Port Email :@: 40000\r\n"));
        QVERIFY(ecrit.contains("Port Smtp :@: 65535\r\n"));
    }

    void goldenLuDonneLeModele()
    {
        // Any file this format produced reads back: the golden file gives its model.
        const PrefsModel m = Lire(Golden(QStringLiteral("prefs_3_comptes.txt")));
        QCOMPARE(m.AppPassW, QStringLiteral("Sésame"));
        // One closed block for each of the three accounts; PremierDemarrage stays false once a
        // block has closed.
        QCOMPARE(m.Lecture.NbBlocsFermes, 3);
        QVERIFY(!m.Lecture.PremierDemarrage);
        PrefsModel attendu = Normalise(Modele(TroisComptes(), QStringLiteral("Sésame")));
        // Lecture holds what the reader observed, which a model built in memory lacks, so it is
        // copied before comparing.
        attendu.Lecture = m.Lecture;
        // Accounts are compared first so that a mismatch shows field by field in QCOMPARE's output
        // before the whole-model check.
        QCOMPARE(m.Comptes, attendu.Comptes);
        QVERIFY(m == attendu);
    }

    void modeTrousseau()
    {
        QList<FicheCpte> comptes = TroisComptes();
        comptes[1].UserPassOut = comptes[1].UserPassIn.toUpper(); // differs in case only: not equal
        // Passing true selects the keychain layout: incoming passwords get no line at all.
        const QByteArray ecrit = Modele(comptes).Ecrire(true);
        QVERIFY(!ecrit.contains("Mot de Passe :@: "));
        // Equal passwords: the marker; different ones: no line at all.
        QCOMPARE(ecrit.count("Mot Smtp de Passe :@: "), 1);
        // The expected marker is MarqueTrousseau scrambled with CoDec, the form in which the file
        // stores it.
        const QByteArray marque =
            Fncts::CoDec(Prefs::MarqueTrousseau.toString(), Fncts::QuRavDixOna, true, 1).toUtf8();
        QVERIFY(ecrit.contains("Mot Smtp de Passe :@: " + marque + "\r\n"));
        // Each 20-line block loses its incoming password line. The first keeps its marker line and
        // has 19 lines. The other two also lose their outgoing line, leaving 18 lines each.
        QCOMPARE(LignesCrLf(ecrit).size(), 44 + 19 + 18 + 18);
        // Outside keychain mode every block has its incoming password line,
        // empty or not, and an empty outgoing password has no line.
        comptes[2].UserPassIn.clear();
        // Emptying both passwords of the third account checks how empty values are written in the
        // normal layout.
        comptes[2].UserPassOut.clear();
        const QByteArray normal = Modele(comptes).Ecrire(false);
        // One incoming line per block, even for the third account whose password is now empty.
        QCOMPARE(normal.count("Mot de Passe :@: "), 3);
        // The empty value still gets its line, in its place between the user name and the Passe
        // Crypt line.
        QVERIFY(normal.contains("Nom Util :@: cy\r\nMot de Passe :@: \r\nPasse Crypt"));
        // The first two accounts have outgoing passwords and the third has none, so there are two
        // outgoing lines.
        QCOMPARE(normal.count("Mot Smtp de Passe :@: "), 2);
    }

    void allerRetour()
    {
        QList<FicheCpte> comptes = TroisComptes();
        FicheCpte d;
        // Name with non-BMP characters and a TAB. A TAB is kept in single-line values; only
        // signatures turn it into a line end.
        d.UserCpte = QStringLiteral("Ünïcødé 😀 \t tab");
        d.UserEmail = QStringLiteral("dé@exemple.test");
        d.UserPassIn = QString();
        d.UserPassOut = QString();
        // Signature mixing CR LF, LF, lone CR and a TAB, plus a final line end. After the round
        // trip all of them come back as CR LF, as Normalise predicts.
        d.Signatur = QStringLiteral("ligne 1\r\nligne 2\nligne 3\rligne\t4\r\n");
        d.PortEmail = 1;
        d.SSLTypeIn = 4;
        comptes << d;
        // Account with an empty name and a TAB inside its password. Passwords must keep their TAB
        // through the scramble and back.
        FicheCpte e;
        e.UserCpte = QString();
        e.UserPassIn = QStringLiteral("tab\tdans le passe");
        e.UserPassOut = QStringLiteral("😀");
        comptes << e;

        PrefsModel m = Modele(comptes, QStringLiteral("passé, with blanks"));
        m.AutoCheckUpdt = true;
        m.AffHelpTag = false;
        m.FenetreWinMain = {12, 60, 900, 700};
        // Negative and zero frame fields must survive as written.
        m.FenetreWinLog = {-1, 5, 0, 7};
        m.Separator = 300;
        m.TabPanelMessFiltr = 1;
        m.FichierLog = QStringLiteral("home\\ann\\Log Sordane.txt");
        m.HistMaxTaille = 1000000;
        m.EncodageHist = 105;
        m.PathMailApp = QStringLiteral("/usr/bin/thunder bird");
        m.ReleverAuto = true;
        // A non-numeric delay is kept as text.
        m.DelaiTempo = QStringLiteral("abc");
        m.LargColonnesListeMess = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13");
        m.LBmessSortCol = 5;
        m.LBmessSortDir = -1;
        m.TailleTexteListe = 7;
        m.TailleTexteEdField = 10;
        m.AffCpteMess = true;
        m.FenetreCpteMess = {1, 2, 3, 4};
        m.FenetreDetails = QStringLiteral("10,20,292,134");
        m.FenetreSocket = QStringLiteral("30,40,64,64");
        m.VolSon = 250;
        m.PasSuppSiIDdiff = false;
        m.UtilTroussAcces = true;
        // Expected to differ after reading; Normalise clears it in the expected model.
        m.DrBadgeIcon = true; // written, never read back

        const QByteArray ecrit = m.Ecrire();
        PrefsModel lu = Lire(ecrit);
        PrefsModel attendu = Normalise(m);
        attendu.Lecture = lu.Lecture;
        // Five accounts, five closed blocks.
        QCOMPARE(lu.Lecture.NbBlocsFermes, 5);
        // Both frames are present in the file, so the reader flags them as read.
        QVERIFY(lu.Lecture.FenetreDetailsLue && lu.Lecture.FenetreSocketLue);
        for (int i = 0; i < attendu.Comptes.size(); ++i)
            QCOMPARE(lu.Comptes[i], attendu.Comptes[i]);
        QCOMPARE(lu.AppPassW, attendu.AppPassW);
        QVERIFY(lu == attendu);
        // Written again, the same bytes (but for the option that is never read).
        QCOMPARE(lu.Ecrire(), attendu.Ecrire());
        // A true boolean is written as "True".
        QVERIFY(ecrit.contains("Dess Badge Icon :@: True\r\n"));
    }

    void valeursSurUneLigne()
    {
        // A line end inside a single-line value would split its line and
        // could bring in a key of its own.
        PrefsModel m = Modele(TroisComptes());
        // Each value tries to inject a key line of its own.
        m.PathMailApp = QStringLiteral("x\r\nAuto Check Update :@: True");
        m.Comptes[0].UserCpte = QStringLiteral("a\nNom Compte :@: pirate");
        m.FenetreDetails = QStringLiteral("1,2\r3,4");
        const QByteArray ecrit = m.Ecrire();
        // Still 104 lines: the embedded line ends were not written as line ends.
        QCOMPARE(LignesCrLf(ecrit).size(), 104);
        const PrefsModel lu = Lire(ecrit);
        // The injected global key was not taken as a key.
        QVERIFY(!lu.AutoCheckUpdt);
        // Each CR and each LF becomes one blank, so CR LF gives two blanks here and the lone LF
        // and lone CR below give one.
        QCOMPARE(lu.PathMailApp, QStringLiteral("x  Auto Check Update :@: True"));
        QCOMPARE(lu.Comptes[0].UserCpte, QStringLiteral("a Nom Compte :@: pirate"));
        QCOMPARE(lu.FenetreDetails, QStringLiteral("1,2 3,4"));
    }

    void fichiersMalformes_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QStringList>("noms"); // the accounts expected, in order
        // Nothing usable: kept aside and reported at start.
        QTest::addColumn<bool>("inutilisable");

        // A block naming an account and giving one port, then a second block with only a name;
        // many rows combine these two.
        const QByteArray bloc1 = Ligne("Nom Compte", QStringLiteral("Un")) + Ligne("Port Email", QStringLiteral("995"))
                                 + Terminateur();
        const QByteArray bloc2 = Ligne("Nom Compte", QStringLiteral("Deux")) + Terminateur();

        // An empty file means a first start: the default account, and the file is not flagged
        // unusable.
        QTest::newRow("empty") << QByteArray() << QStringList{kDefaut} << false;
        // No line has the separator, so nothing is usable and the file is flagged.
        QTest::newRow("no separator anywhere") << QByteArray("just some text\r\nand more\r\n") << QStringList{kDefaut} << true;
        // Without blanks around ":@:" the line is no key line. The closed block therefore keeps
        // the default name.
        QTest::newRow("separator without blanks") << QByteArray("Nom Compte:@:X\r\n") + Terminateur()
                                                  << QStringList{kDefaut} << false;
        // Six markers with a value other than the terminator's do not close the block. The block
        // runs on to the real terminator and gives one account, "A".
        QTest::newRow("terminator with another value")
            << Ligne("Nom Compte", QStringLiteral("A")) + "@##@ @##@ @##@ @##@ @##@ @##@ :@: fin\r\n"
                   + Ligne("Adr Email", QStringLiteral("a@b.test")) + Terminateur()
            << QStringList{QStringLiteral("A")} << false;
        // The only block is never closed. Its account is still reported, but the file is flagged
        // unusable.
        QTest::newRow("no terminator") << Ligne("Nom Compte", QStringLiteral("Seul")) << QStringList{QStringLiteral("Seul")} << true;
        // A later account begun and never closed: a file cut inside it.
        QTest::newRow("keys after the last terminator") << bloc1 + Ligne("Nom Compte", QStringLiteral("Perdu"))
                                                        << QStringList{QStringLiteral("Un")} << true;
        // Global keys after the last block do not open a block, so nothing is lost and the file is
        // usable.
        QTest::newRow("global keys after the last terminator") << bloc1 + Ligne("Volume Sonore", QStringLiteral("3"))
                                                               << QStringList{QStringLiteral("Un")} << false;
        // The second terminator closes an empty block, which gets the default account name.
        QTest::newRow("two terminators in a row") << bloc1 + Terminateur() << QStringList{QStringLiteral("Un"), kDefaut} << false;
        // Oversized numbers leave both blocks readable; fichiersMalformes also checks that the
        // ports stay at 1 or more.
        QTest::newRow("huge numbers")
            << bloc1 + Ligne("Port Email", QStringLiteral("99999999999999999999999999"))
                   + Ligne("Volume Sonore", QStringLiteral("-99999999999999999999999"))
                   + Ligne("Hist Max Taille", QStringLiteral("123456789012345678901234567890")) + bloc2
            << QStringList{QStringLiteral("Un"), QStringLiteral("Deux")} << false;
        // Odd-length stored values for a password and the start-up line do not stop the blocks
        // from being read.
        QTest::newRow("odd-length scrambled values")
            << Ligne("Mot de Passe", QStringLiteral("K|I")) + Ligne("Lancement Passe v3", QStringLiteral("K|I3!"))
                   + bloc1
            << QStringList{QStringLiteral("Un")} << false;
        // A UTF-8 byte-order mark at the start is skipped and both blocks are read.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + bloc1 + bloc2
                                         << QStringList{QStringLiteral("Un"), QStringLiteral("Deux")} << false;
        // The same two blocks with LF, CR-only and mixed line ends must all give both accounts.
        QByteArray lf = bloc1 + bloc2;
        lf.replace("\r\n", "\n");
        QTest::newRow("LF line ends") << lf << QStringList{QStringLiteral("Un"), QStringLiteral("Deux")} << false;
        QByteArray cr = bloc1 + bloc2;
        cr.replace("\r\n", "\r");
        QTest::newRow("CR-only lines") << cr << QStringList{QStringLiteral("Un"), QStringLiteral("Deux")} << false;
        QByteArray mixte = bloc1;
        mixte.replace("\r\n", "\n");
        QTest::newRow("mixed line ends") << mixte + bloc2 << QStringList{QStringLiteral("Un"), QStringLiteral("Deux")} << false;
        // A 10 MB line without a separator is skipped without making the file unusable.
        QTest::newRow("a 10 MB line") << bloc1 + QByteArray(10 * 1024 * 1024, 'x') + "\r\n" + bloc2
                                      << QStringList{QStringLiteral("Un"), QStringLiteral("Deux")} << false;
        QTest::newRow("a 10 MB value") << bloc1 + "Signature Email :@: " + QByteArray(10 * 1024 * 1024, 'y') + "\r\n" + bloc2
                                       << QStringList{QStringLiteral("Un"), QStringLiteral("Deux")} << false;
        // The length 14 keeps the embedded NULs, which the const char * constructor would stop at:
        // 2 NULs, "Nom", 1 NUL, " :@: ", "x", CR LF.
        QTest::newRow("NUL bytes") << bloc1 + QByteArray("\0\0Nom\0 :@: x\r\n", 14) + QByteArray(100, '\0') + "\r\n" + bloc2
                                   << QStringList{QStringLiteral("Un"), QStringLiteral("Deux")} << false;
        // The byte 0xE9 alone is invalid UTF-8. The expected name "café" shows it is read as
        // Latin-1.
        QTest::newRow("not UTF-8") << QByteArray("Nom Compte :@: caf\xE9\r\n") + Terminateur() + bloc2
                                   << QStringList{QStringLiteral("café"), QStringLiteral("Deux")} << false;
        // A final terminator without a line end still closes its block, here an empty one that
        // gets the default name.
        QTest::newRow("no line end at the end") << bloc1 + "@##@ @##@ @##@ @##@ @##@ @##@ :@: @##@"
                                                << QStringList{QStringLiteral("Un"), kDefaut} << false;
        // The trailing name line opens a block that is never closed, like "keys after the last
        // terminator", so the file is flagged.
        QTest::newRow("truncated UTF-8 at the end") << bloc1 + "Nom Compte :@: \xC3"
                                                    << QStringList{QStringLiteral("Un")} << true;
    
        // Every other byte of UTF-16 is NUL, so no key line is recognised: the default account is
        // used and the file is flagged unusable.
        const QString texte = QString::fromUtf8(bloc1 + bloc2);
        QTest::newRow("UTF-16 with its byte-order mark")
            << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(texte.utf16()), texte.size() * 2)
            << QStringList{kDefaut} << true;
        // Whitespace-only lines count like an empty file: not flagged.
        QTest::newRow("blank lines only") << QByteArray(" \r\n\t\r\n\r\n") << QStringList{kDefaut} << false;
        // Pseudo-random bytes from a fixed seed, keeping the top byte of each step, so the row is
        // the same on every run.
        QByteArray hasard(4096, '\0');
        quint32 graine = 12345;
        for (char &c : hasard)
            c = char((graine = graine * 1103515245u + 12345u) >> 24);
        QTest::newRow("random bytes") << hasard << QStringList{kDefaut} << true;
    }

    void fichiersMalformes()
    {
        // Whatever the input, the reader must report the expected account names in order, the
        // unusable flag, NbMessage -1 and nonzero ports.
        QFETCH(QByteArray, octets);
        QFETCH(QStringList, noms);
        QFETCH(bool, inutilisable);
        const PrefsModel m = Lire(octets);
        QCOMPARE(m.Lecture.Inutilisable, inutilisable);
        QStringList lus;
        for (const FicheCpte &c : m.Comptes)
            lus << c.UserCpte;
        QCOMPARE(lus, noms);
        for (const FicheCpte &c : m.Comptes) {
            QCOMPARE(c.NbMessage, qint16(-1));
            QVERIFY(c.PortEmail >= 1 && c.PortSmtp >= 1);
        }
    }

    // Each row is one file line followed, in valeursLues, by a terminator. The row names a field
    // and gives its read value as text.
    void valeursLues_data()
    {
        QTest::addColumn<QByteArray>("ligne");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("attendu");

        auto row = [](const char *nom, const char *ligne, const char *champ, const char *attendu) {
            QTest::newRow(nom) << QByteArray(ligne) + "\r\n" << QString::fromUtf8(champ) << QString::fromUtf8(attendu);
        };
        // Only "True" in any case is true. "yes", a trailing blank or an empty value give false.
        row("Boolean TRUE", "Auto Check Update :@: TRUE", "AutoCheckUpdt", "1");
        row("Boolean yes", "Auto Check Update :@: yes", "AutoCheckUpdt", "0");
        row("Boolean with a blank", "Auto Check Update :@: True ", "AutoCheckUpdt", "0");
        row("Boolean empty", "Afficher HelpTag :@: ", "AffHelpTag", "0");
        // Keys match whatever their case, but a leading blank makes the line unknown, so the
        // setting keeps its default.
        row("key in lower case", "date launch :@: 2020-01-02 03:04:05", "DateLaunch", "2020-01-02 03:04:05");
        row("key with a leading blank", " Auto Check Update :@: True", "AutoCheckUpdt", "0");
        // The value starts after the first separator and keeps any later separator and its
        // trailing blanks.
        row("value holding the separator", "Path Mail App :@: a :@: b", "PathMailApp", "a :@: b");
        row("value with trailing blanks", "Path Mail App :@: app  ", "PathMailApp", "app  ");
        // Missing frame fields are read as 0.
        row("frame of two fields", "Fenetre WinLog :@: 100,200", "FenetreWinLog", "100,200,0,0");
        row("frame of three fields", "Fenetre WinMessage :@: 10,40,600", "FenetreWinMessage", "10,40,600,0");
        // A frame field is a signed 16-bit number: 65535 - 65536 = -1.
        row("frame field 65535", "Fenetre WinLog :@: 65535,1,2,3", "FenetreWinLog", "-1,1,2,3");
        // Low 16 bits kept: 70000 - 65536 = 4464.
        row("splitter 16 bits", "Separator :@: 70000", "Separator", "4464");
        // The history limit has a floor of 100, and text that is no number falls to the floor as
        // well.
        row("history limit below 100", "Hist Max Taille :@: 50", "HistMaxTaille", "100");
        row("history limit of a million", "Hist Max Taille :@: 1000000", "HistMaxTaille", "1000000");
        row("history limit in letters", "Hist Max Taille :@: abc", "HistMaxTaille", "100");
        // The encoding index is clamped to the range 0 to 105.
        row("encoding above the list", "Encodage Hist :@: 200", "EncodageHist", "105");
        row("encoding below 0", "Encodage Hist :@: -3", "EncodageHist", "0");
        // Fewer than 13 widths replace the whole list with the default widths.
        row("column widths of two fields", "Larg Colonnes Liste Mess :@: 1,2", "LargColonnesListeMess",
            "20,30,30,*,2*,2*,120,70,40,0,0,0,0");
        row("column widths of 13 fields", "Larg Colonnes Liste Mess :@: 1,2,3,4,5,6,7,8,9,10,11,12,13",
            "LargColonnesListeMess", "1,2,3,4,5,6,7,8,9,10,11,12,13");
        // Column and direction are separated by a TAB; without one the direction is 0.
        row("sort without TAB", "Tri ListeMess Col et Dir apres Rel :@: 3", "Tri", "3,0");
        row("sort with TAB", "Tri ListeMess Col et Dir apres Rel :@: 4\t-1", "Tri", "4,-1");
        // 7 is accepted for the list text size, while 8 and -1 fall back to 2.
        row("list text size 7", "Taille Texte Liste :@: 7", "TailleTexteListe", "7");
        row("list text size 8", "Taille Texte Liste :@: 8", "TailleTexteListe", "2");
        row("list text size -1", "Taille Texte Liste :@: -1", "TailleTexteListe", "2");
        row("field text size 10", "Taille Texte EdField :@: 10", "TailleTexteEdField", "10");
        row("volume 250", "Volume Sonore :@: 250", "VolSon", "250");
        row("badge never read", "Dess Badge Icon :@: True", "DrBadgeIcon", "0");
        // This flag takes "true" but not "1".
        row("count window kind true", "Fenetre CpteMess Globale :@: true", "WinCptMessGlobal", "1");
        row("count window kind 1", "Fenetre CpteMess Globale :@: 1", "WinCptMessGlobal", "0");
        row("details frame", "Fenetre Details :@: 100,200", "FenetreDetails", "100,200 lue");
        row("date that is no date", "Date Launch :@: hier", "DateLaunch", "hier");
        // The integer part of "995.7" is kept. Text falls back to the default of 110, and 0 falls
        // back to the SMTP default of 25.
        row("port 995.7", "Port Email :@: 995.7", "PortEmail", "995");
        row("port in letters", "Port Email :@: abc", "PortEmail", "110");
        row("port 0", "Port Smtp :@: 0", "PortSmtp", "25");
        // Unlike Separator, a port above 65535 is not cut to 16 bits: it falls back to the
        // default.
        row("port 70000", "Port Email :@: 70000", "PortEmail", "110");
        // A port written as a signed 16-bit number comes back unsigned: -25536 + 65536 = 40000.
        row("port written signed", "Port Email :@: -25536", "PortEmail", "40000");
        row("port 65535", "Port Smtp :@: 65535", "PortSmtp", "65535");
        // The incoming SSL type 2 is not kept and reads as 1, while an outgoing type of 5 is kept.
        row("SSL type 2", "SSL Type :@: 2", "SSLTypeIn", "1");
        row("SSL type 5", "SSL Smtp Type :@: 5", "SSLTypeOut", "5");
        row("SMTP mode 0", "Smtp Mode :@: 0", "SmtpMode", "0");
        // A SMTP mode of 7 reads as 1.
        row("SMTP mode 7", "Smtp Mode :@: 7", "SmtpMode", "1");
        // A 16-bit setting keeps the low 16 bits of the number stored.
        row("SSL type 65539", "SSL Type :@: 65539", "SSLTypeIn", "3");
        // Low 16 bits of 65536 are 0.
        row("SMTP mode 65536", "Smtp Mode :@: 65536", "SmtpMode", "0");
        row("APOP true in lower case", "Passe Crypt :@: true", "PassCrypt", "1");
        row("include anything else", "Inclure ds Relever :@: oui", "Include", "0");
        // A TAB in the stored signature becomes CR LF.
        row("signature", "Signature Email :@: a\tb", "Signatur", "a\r\nb");
        row("name in lower case", "nom compte :@: Minuscule", "UserCpte", "Minuscule");
    }

    void valeursLues()
    {
        QFETCH(QByteArray, ligne);
        QFETCH(QString, champ);
        QFETCH(QString, attendu);
        // The terminator closes the one block, so account keys land in Comptes[0] and global keys
        // in the model.
        const PrefsModel m = Lire(ligne + Terminateur());
        QCOMPARE(m.Comptes.size(), 1);
        const FicheCpte &c = m.Comptes[0];
        // Booleans as "1" or "0", so every field compares as text.
        const auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
        // Maps each field name to its read value. Tri joins column and direction, and
        // FenetreDetails gets " lue" when the reader flags the frame as read.
        const QHash<QString, QString> valeurs = {
            {"AutoCheckUpdt", b(m.AutoCheckUpdt)},
            {"AffHelpTag", b(m.AffHelpTag)},
            {"DateLaunch", m.DateLaunch},
            {"PathMailApp", m.PathMailApp},
            {"FenetreWinLog", Prefs::TexteCadre(m.FenetreWinLog)},
            {"FenetreWinMessage", Prefs::TexteCadre(m.FenetreWinMessage)},
            {"Separator", QString::number(m.Separator)},
            {"HistMaxTaille", QString::number(m.HistMaxTaille)},
            {"EncodageHist", QString::number(m.EncodageHist)},
            {"LargColonnesListeMess", m.LargColonnesListeMess},
            {"Tri", QStringLiteral("%1,%2").arg(m.LBmessSortCol).arg(m.LBmessSortDir)},
            {"TailleTexteListe", QString::number(m.TailleTexteListe)},
            {"TailleTexteEdField", QString::number(m.TailleTexteEdField)},
            {"VolSon", QString::number(m.VolSon)},
            {"DrBadgeIcon", b(m.DrBadgeIcon)},
            {"WinCptMessGlobal", b(m.WinCptMessGlobal)},
            {"FenetreDetails", m.FenetreDetails + (m.Lecture.FenetreDetailsLue ? " lue" : "")},
            {"PortEmail", QString::number(c.PortEmail)},
            {"PortSmtp", QString::number(c.PortSmtp)},
            {"SSLTypeIn", QString::number(c.SSLTypeIn)},
            {"SSLTypeOut", QString::number(c.SSLTypeOut)},
            {"SmtpMode", QString::number(c.SmtpMode)},
            {"PassCrypt", b(c.PassCrypt)},
            {"Include", b(c.Include)},
            {"Signatur", c.Signatur},
            {"UserCpte", c.UserCpte},
        };
        // Catches a misspelled field name in a row, which would otherwise compare an empty string.
        QVERIFY(valeurs.contains(champ));
        QCOMPARE(valeurs.value(champ), attendu);
    }

    void defautsSansFichier()
    {
        const PrefsModel m = Lire(QByteArray());
        // No bytes at all means a first start.
        QVERIFY(m.Lecture.PremierDemarrage);
        QCOMPARE(m.Comptes.size(), 1);
        const FicheCpte &c = m.Comptes[0];
        QCOMPARE(c.UserCpte, kDefaut);
        QVERIFY(c.Include);
        QCOMPARE(c.SSLTypeIn, qint16(1));
        QCOMPARE(c.SSLTypeOut, qint16(1));
        QCOMPARE(c.SmtpMode, qint16(1));
        QCOMPARE(c.PortEmail, quint16(110));
        QCOMPARE(c.PortSmtp, quint16(25));
        // The default signature uses a bare LF, not the CR LF a read signature gets.
        QCOMPARE(c.Signatur, QStringLiteral("--\nSent from Sordane"));
        QCOMPARE(c.NbMessage, qint16(-1));
        QCOMPARE(m.DateLaunch, kDate);
        // Without the key the history limit is 200, unlike the 100 a bad value gets.
        QCOMPARE(m.HistMaxTaille, 200);
        // The mail program a file without one gets: the one given (the
        // system's mail client), nothing by default.
        QCOMPARE(m.PathMailApp, QString());
        // The fourth argument of Lire gives the mail program path used when the file has none.
        QCOMPARE(Prefs::PrefsModel::Lire(QByteArray(), kDate, QStringLiteral("x"), QStringLiteral(":mail.desktop")).PathMailApp,
                 QStringLiteral(":mail.desktop"));
        // A position of -1, -1 marks the frame as never placed.
        QCOMPARE(m.FenetreWinMain, (Prefs::Cadre{-1, -1, 0, 0}));
        QCOMPARE(m.FenetreWinMessage, (Prefs::Cadre{-1, -1, 500, 540}));
        QCOMPARE(m.FenetreCpteMess, (Prefs::Cadre{-1, -1, -1, -1}));
        QVERIFY(!m.Lecture.FenetreDetailsLue && !m.Lecture.FenetreSocketLue);
    }

    void blocs()
    {
        // A key given twice keeps the later value; a block without a key
        // takes the default, never the value of the block before it.
        const QByteArray octets = Ligne("Nom Compte", QStringLiteral("A")) + Ligne("Nom Util", QStringLiteral("u1"))
                                  + Ligne("Nom Util", QStringLiteral("u2")) + Ligne("Nom Serveur", QStringLiteral("srv"))
                                  + Ligne("Auto Check Update", QStringLiteral("True")) // between account keys
                                  + Terminateur() + Ligne("Nom Compte", QStringLiteral("B")) + Terminateur();
        const PrefsModel m = Lire(octets);
        QCOMPARE(m.Comptes.size(), 2);
        QCOMPARE(m.Comptes[0].UserNameIn, QStringLiteral("u2"));
        QCOMPARE(m.Comptes[0].PopServer, QStringLiteral("srv"));
        // The second block has no server key and gets the default account's server, not "srv".
        QCOMPARE(m.Comptes[1].PopServer, Prefs::CompteDefaut(QString()).PopServer);
        QVERIFY(m.AutoCheckUpdt);

        // 1200 blocks all come back as accounts.
        QByteArray beaucoup;
        for (int i = 0; i < 1200; ++i)
            beaucoup += Ligne("Nom Compte", QString::number(i)) + Terminateur();
        QCOMPARE(Lire(beaucoup).Comptes.size(), 1200);
    }

    void passeDeDemarrage_data()
    {
        QTest::addColumn<QString>("passe");      // start-up password saved
        QTest::addColumn<QString>("dateLue");    // the "Date Launch" value in the file
        QTest::addColumn<bool>("ligneApres");    // start-up line after the account blocks
        QTest::addColumn<bool>("seulCoupe");     // one account, its terminator line deleted
        QTest::addColumn<QString>("passeLu");    // start-up password after reading
        QTest::addColumn<bool>("comptesLus");    // the account passwords come back

        // No start-up password: the account passwords still come back.
        QTest::newRow("none") << QString() << kDate << false << false << QString() << true;
        QTest::newRow("accepted") << QStringLiteral("Sésame") << kDate << false << false << QStringLiteral("Sésame")
                                  << true;
        // A start-up password with TABs is not restored, and the account passwords stored under it
        // do not come back.
        QTest::newRow("holding TABs") << QStringLiteral("a\tb\t") << kDate << false << false << QString() << false;
        // One second's difference in the launch date is enough to refuse the password.
        QTest::newRow("date changed") << QStringLiteral("Sésame") << QStringLiteral("2024-03-05 14:07:10") << false
                                      << false << QString() << false;
        // The start-up line may stand after the account blocks.
        QTest::newRow("line after the blocks") << QStringLiteral("Sésame") << kDate << true << false
                                               << QStringLiteral("Sésame") << true;
        // With its only block cut, the file counts as a first start and the password is lost.
        QTest::newRow("only account cut") << QStringLiteral("Sésame") << kDate << false << true << QString() << false;
        QTest::newRow("only account cut, no password") << QString() << kDate << false << true << QString() << true;
    }

    void passeDeDemarrage()
    {
        QFETCH(QString, passe);
        QFETCH(QString, dateLue);
        QFETCH(bool, ligneApres);
        QFETCH(bool, seulCoupe);
        QFETCH(QString, passeLu);
        QFETCH(bool, comptesLus);
        QList<FicheCpte> comptes = TroisComptes();
        if (seulCoupe)
            comptes = comptes.mid(0, 1);
        QByteArray ecrit = Modele(comptes, passe).Ecrire();
        // Replaces every occurrence of the date text, which passes the row's date through the
        // file.
        ecrit.replace(kDate.toUtf8(), dateLue.toUtf8());
        if (ligneApres) {
            // Moves the start-up line (index 43) after the blocks. Rejoining with LF keeps each
            // line's CR, so the line ends stay CR LF.
            QList<QByteArray> lignes = LignesCrLf(ecrit);
            const QByteArray l44 = lignes.takeAt(43);
            lignes.append(l44);
            ecrit = lignes.join('\n') + '\n';
        }
        // Removes the last terminator, so the single account's block is left unclosed.
        if (seulCoupe) {
            QVERIFY(ecrit.endsWith(Terminateur()));
            ecrit.chop(Terminateur().size());
        }
        const PrefsModel m = Lire(ecrit);
        QCOMPARE(m.AppPassW, passeLu);
        QCOMPARE(m.Lecture.PremierDemarrage, seulCoupe);
        // Even an unclosed block gives its account.
        QCOMPARE(m.Comptes.size(), comptes.size());
        QCOMPARE(m.Comptes[0].UserCpte, QStringLiteral("Perso"));
        if (comptesLus) {
            QCOMPARE(m.Lecture.NbPassNonDecodes, 0);
            QCOMPARE(m.Comptes[0].UserPassIn, QStringLiteral("s3cr3t"));
            QCOMPARE(m.Comptes[0].UserPassOut, QStringLiteral("s3cr3t"));
            if (m.Comptes.size() > 1)
                QCOMPARE(m.Comptes[1].UserPassIn, QStringLiteral("pässwörd€"));
        } else {
            // A start-up password refused takes the passwords stored under
            // it along: they are read with the program's own key, and come
            // back as meaningless text (or kept as stored, never usable).
            QVERIFY(m.Comptes[0].UserPassIn != QStringLiteral("s3cr3t"));
            QVERIFY(m.Comptes[0].UserPassOut != QStringLiteral("s3cr3t"));
            // A refused password's account password either decodes to something other than the
            // original or is kept in its stored form.
            QVERIFY(!m.Comptes[0].UserPassIn.isEmpty() || !m.Comptes[0].PassInStocke.isEmpty());
            if (m.Comptes.size() > 1)
                QVERIFY(m.Comptes[1].UserPassIn != QStringLiteral("pässwörd€"));
        }
    }

    void passeDeDemarrageSansCompte()
    {
        // A start-up password survives only with at least one closed block.
        QByteArray ecrit = Modele({}, QStringLiteral("Sésame")).Ecrire();
        const PrefsModel m = Lire(ecrit);
        // With no closed block the file counts as a first start, the password is dropped, and the
        // default account is added.
        QVERIFY(m.Lecture.PremierDemarrage);
        QCOMPARE(m.AppPassW, QString());
        QCOMPARE(m.Comptes.size(), 1);
    }

    void passeIndecodableRestePareil()
    {
        // A start-up line that cannot be read leaves the key unknown: the
        // account passwords that do not unscramble are kept as stored and
        // written back unchanged; the others come back.
        QByteArray ecrit = Modele(TroisComptes(), QStringLiteral("Sésame")).Ecrire();
        QList<QByteArray> lignes = LignesCrLf(ecrit);
        // Index 43 is the start-up line in a three-account file.
        QVERIFY(lignes[43].startsWith("Lancement Passe v3 :@: "));
        // An unreadable value; the CR is kept so the line end stays CR LF once rejoined.
        lignes[43] = "Lancement Passe v3 :@: garbage!\r";
        ecrit = lignes.join('\n') + '\n';

        const PrefsModel m = Lire(ecrit);
        QCOMPARE(m.AppPassW, QString());
        QVERIFY(m.Lecture.NbPassNonDecodes > 0);
        // The stored value of the first incoming password line: the 17 bytes of key and separator
        // are skipped and the trailing CR is chopped.
        const QByteArray stocke = [&] {
            for (const QByteArray &l : lignes)
                if (l.startsWith("Mot de Passe :@: "))
                    return l.mid(17).chopped(1);
            return QByteArray();
        }();
        const FicheCpte &a = m.Comptes[0];
        // Only checked when the first account's password failed to unscramble and was kept as
        // stored.
        if (!a.PassInStocke.isEmpty()) {
            QCOMPARE(a.UserPassIn, QString());
            QCOMPARE(a.PassInStocke.toUtf8(), stocke);
        }
        // Written back: every stored form that was kept is there unchanged.
        const QByteArray reecrit = m.Ecrire();
        for (const FicheCpte &c : m.Comptes) {
            if (!c.PassInStocke.isEmpty())
                QVERIFY(reecrit.contains("Mot de Passe :@: " + c.PassInStocke.toUtf8() + "\r\n"));
            if (!c.PassOutStocke.isEmpty())
                QVERIFY(reecrit.contains("Mot Smtp de Passe :@: " + c.PassOutStocke.toUtf8() + "\r\n"));
        }
        // Once a password is set again, it is stored afresh.
        PrefsModel change = m;
        // Setting a new password and clearing the stored form makes the next write scramble the
        // new value.
        for (FicheCpte &c : change.Comptes) {
            c.UserPassIn = QStringLiteral("neuf");
            c.PassInStocke.clear();
        }
        const PrefsModel relu = Lire(change.Ecrire());
        for (const FicheCpte &c : relu.Comptes)
            QCOMPARE(c.UserPassIn, QStringLiteral("neuf"));
    }

    void passeIndecodableEfface()
    {
        // A password that could not be read is kept as stored; once the
        // user sets it, then clears it, the file has no password any more.
        const QByteArray octets = Ligne("Mot de Passe", QStringLiteral("K|I")) + Ligne("Mot Smtp de Passe", QStringLiteral("K|I"))
            + Terminateur();
        PrefsModel m = Lire(octets);
        FicheCpte &c = m.Comptes[0];
        QCOMPARE(c.PassInStocke, QStringLiteral("K|I"));
        // After a password is set and then cleared, the stored form must not come back on writing.
        PoserPassIn(c, QStringLiteral("neuf"));
        PoserPassIn(c, QString());
        PoserPassOut(c, QString());
        const QByteArray ecrit = m.Ecrire();
        // The incoming line stays with an empty value, while the outgoing line disappears.
        QVERIFY(ecrit.contains("Mot de Passe :@: \r\n"));
        QVERIFY(!ecrit.contains("K|I"));
        QVERIFY(!ecrit.contains("Mot Smtp de Passe"));
    }

    void passeStockeMalforme()
    {
        // An odd-length stored password is no scrambled text: kept as it is.
        const QByteArray octets = Ligne("Mot de Passe", QStringLiteral("K|I")) + Terminateur();
        const PrefsModel m = Lire(octets);
        QCOMPARE(m.Comptes[0].UserPassIn, QString());
        QCOMPARE(m.Comptes[0].PassInStocke, QStringLiteral("K|I"));
        // Written back exactly as read.
        QVERIFY(m.Ecrire().contains("Mot de Passe :@: K|I\r\n"));
    }

    void cleAncienne()
    {
        // The key appears twice, once in lower case; either is enough to set CleAncienne.
        const PrefsModel m = Lire(Ligne("Code Createur Clef", QString()) + Ligne("code createur clef", "x"));
        QVERIFY(m.Lecture.CleAncienne);
        // The key is read but never written back.
        QVERIFY(!m.Ecrire().contains("Code Createur Clef"));
    }

    void regleCadre_data()
    {
        QTest::addColumn<Prefs::Cadre>("lu");
        QTest::addColumn<Prefs::Cadre>("attendu");
        // A refused frame is replaced by this one.
        const Prefs::Cadre refuse{10, 50, 500, 300};
        // On a 1024 × 768 screen a frame needs left ≥ 0, top ≥ 38 and width ≥ 500, and its right
        // edge may reach 1024: 524 + 500 = 1024 fits, 525 + 500 does not.
        QTest::newRow("smallest that fits") << Prefs::Cadre{0, 38, 500, 300} << Prefs::Cadre{0, 38, 500, 300};
        QTest::newRow("top 37") << Prefs::Cadre{0, 37, 500, 300} << refuse;
        QTest::newRow("left -1") << Prefs::Cadre{-1, 38, 500, 300} << refuse;
        QTest::newRow("width 499") << Prefs::Cadre{0, 38, 499, 300} << refuse;
        QTest::newRow("right edge on the screen's") << Prefs::Cadre{524, 38, 500, 300} << Prefs::Cadre{524, 38, 500, 300};
        QTest::newRow("one pixel beyond") << Prefs::Cadre{525, 38, 500, 300} << refuse;
        QTest::newRow("never read") << Prefs::Cadre{-1, -1, 0, 0} << refuse;
    }

    void regleCadre()
    {
        QFETCH(Prefs::Cadre, lu);
        QFETCH(Prefs::Cadre, attendu);
        QCOMPARE(Prefs::RegleCadre(lu, 1024, 768), attendu);
    }
};

// Runs the tests with a QCoreApplication, no GUI. The moc include that follows is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstPrefsModel)
#include "tst_prefsmodel.moc"
