// Retrievals and purges against real servers: Dovecot for what a server
// does, a scripted server for what it should not do (drop before QUIT, fall
// silent, refuse a DELE).

#include "BancRuns.h"

#include "platform/Pop3Client.h"
#include "support/DovecotFixture.h"
#include "support/ScriptedServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QSignalSpy>
#include <QTest>

using platform::MimeMessage;
using testsupport::DovecotFixture;
using testsupport::ScriptedServer;

namespace {

QByteArray EnCrLf(QByteArray b)
{
    b.replace("\r\n", "\n");
    b.replace("\n", "\r\n");
    return b;
}

// What TOP n 20 hands out of a message file.
QByteArray Top20(const QByteArray &fichier)
{
    const QByteArray m = EnCrLf(fichier);
    const qsizetype fin = m.indexOf("\r\n\r\n");
    QByteArray r = m.left(fin + 4);
    qsizetype pos = fin + 4;
    for (int i = 0; i < 20 && pos < m.size(); ++i) {
        const qsizetype nl = m.indexOf("\r\n", pos);
        const qsizetype suite = nl < 0 ? m.size() : nl + 2;
        r += m.mid(pos, suite - pos);
        pos = suite;
    }
    return r;
}

// The size cell of such an answer, counted here by hand.
QString TailleAttendue(const QByteArray &top)
{
    QString chiffres = QString::number(top.size());
    for (qsizetype i = chiffres.size() - 3; i > 0; i -= 3)
        chiffres.insert(i, QLatin1Char(' '));
    return (top.count("\r\n") >= 19 ? QStringLiteral(">") : QString()) + chiffres;
}

// A multi-line POP3 answer carrying `message`.
QByteArray ReponseTop(const QByteArray &message)
{
    QByteArray r = "+OK\r\n";
    for (const QByteArray &l : EnCrLf(message).split('\n')) {
        if (l.isEmpty())
            continue;
        r += (l.startsWith('.') ? "." : "") + l + "\n";
    }
    return r + ".\r\n";
}

QByteArray Notif(int n, const QString &heure)
{
    return QStringLiteral("Message-ID: <notif-%1@service.test>\nDate: Thu, 13 Jun 2024 %2 +0000\nFrom: Service "
                          "<notif@service.test>\nTo: moi@ici.test\nSubject: Nouvelle alerte\n\nAlerte numero %1.\n")
        .arg(n)
        .arg(heure)
        .toLatin1();
}

QByteArray Simple(int n)
{
    return QStringLiteral("Message-ID: <m%1@ici.test>\nDate: Fri, 14 Jun 2024 10:%2:00 +0000\nFrom: Expediteur %1 "
                          "<e%1@ici.test>\nTo: moi@ici.test\nSubject: Message %1\n\nCorps du message %1.\n")
        .arg(n)
        .arg(n % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

// Another POP3 client deletes message `no` and quits.
bool SupprimerAilleurs(const DovecotFixture &d, const QString &user, qint64 no)
{
    platform::Pop3Client c;
    c.setAddress(d.host());
    c.setPort(d.pop3Port());
    c.setUsername(user);
    c.setPassword(QStringLiteral("secret"));
    QSignalSpy login(&c, &platform::Pop3Client::loginSuccessful);
    QSignalSpy supp(&c, &platform::Pop3Client::messageDeleted);
    QSignalSpy fin(&c, &platform::Pop3Client::disconnected);
    c.connectToServer();
    if (!login.wait(10000))
        return false;
    c.deleteMessage(no);
    if (!supp.wait(10000))
        return false;
    c.disconnectFromServer();
    return fin.wait(10000) && c.quitAcknowledged();
}

struct AttenduLigne {
    const char *fichier;
    const char *cpte;
    int id;
    const char *de;
    const char *objet;
    QDateTime date;
    const char *pj;
    const char *etat;
};

QDateTime Utc(int j, int h, int mn, int s)
{
    return QDateTime(QDate(2024, 6, j), QTime(h, mn, s), Qt::UTC);
}

} // namespace

class TstRunsPop3 : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<DovecotFixture> m_dovecot;
    void Demarrer(const QMap<QString, QList<QByteArray>> &boites);
    void ComptesDovecot(BancRuns &b, const QStringList &users);
    static void Relever(BancRuns &b, int index = 0);
    static void Purger(BancRuns &b);

private Q_SLOTS:
    void init();
    void cleanup();
    void releveDeuxComptes();
    void pauseDepuisLaReponse_data();
    void pauseDepuisLaReponse();
    void purgeExacte();
    void renumerotationAvantPurge_data();
    void renumerotationAvantPurge();
    void arretPendantReleve();
    void arretPendantPurge_data();
    void arretPendantPurge();
    void coupureAvantQuit_data();
    void coupureAvantQuit();
    void serveurMuet();
    void chaineAutomatique();
    void compteAbsurde_data();
    void compteAbsurde();
    void historiqueEcritApresPurge();
};

void TstRunsPop3::init()
{
    m_dovecot.reset();
}

void TstRunsPop3::cleanup()
{
    m_dovecot.reset();
    Fncts::ArretUrg = false;
}

void TstRunsPop3::Demarrer(const QMap<QString, QList<QByteArray>> &boites)
{
    if (!DovecotFixture::available())
        QSKIP(qPrintable(DovecotFixture::unavailableReason()));
    m_dovecot = std::make_unique<DovecotFixture>();
    for (auto it = boites.cbegin(); it != boites.cend(); ++it)
        m_dovecot->addUser(it.key(), QStringLiteral("secret"));
    QVERIFY2(m_dovecot->start(), qPrintable(m_dovecot->errorString()));
    for (auto it = boites.cbegin(); it != boites.cend(); ++it) {
        for (const QByteArray &m : it.value())
            QVERIFY(m_dovecot->addMessage(it.key(), m));
    }
}

void TstRunsPop3::ComptesDovecot(BancRuns &b, const QStringList &users)
{
    b.session.SetCaCertificates(m_dovecot->caCertificates());
    for (int i = 0; i < users.size(); ++i) {
        // The second account over TLS from the first byte.
        const bool tls = i % 2 == 1;
        b.AjouterCompte(users.at(i).toUpper(), QStringLiteral("localhost"),
                        tls ? m_dovecot->pop3sPort() : m_dovecot->pop3Port(), users.at(i), QStringLiteral("secret"),
                        tls);
    }
}

void TstRunsPop3::Relever(BancRuns &b, int index)
{
    QSignalSpy fin(&b.runs, &RunsMess::FinReleve);
    b.runs.BevBtnRelAct(index, false);
    QVERIFY(fin.wait(60000));
    QVERIFY(b.Libre());
}

void TstRunsPop3::Purger(BancRuns &b)
{
    QSignalSpy fin(&b.runs, &RunsMess::FinPurge);
    b.runs.BevBtnPurgAct(false);
    QVERIFY(fin.wait(60000));
}

void TstRunsPop3::releveDeuxComptes()
{
    const QStringList a{"01_plain.eml", "02_qp_latin1.eml", "03_base64_utf8.eml", "04_alternative.eml",
                        "05_html_only.eml", "06_attachments.eml"};
    const QStringList bb{"07_encoded_words.eml", "08_cut_multipart.eml", "09_folded_to.eml", "10_spam.eml"};
    QMap<QString, QList<QByteArray>> boites;
    for (const QString &f : a)
        boites["ann"] << CorpusRuns(f);
    for (const QString &f : bb)
        boites["bob"] << CorpusRuns(f);
    Demarrer(boites);
    if (QTest::currentTestFailed() || !m_dovecot)
        return;

    BancRuns b;
    ComptesDovecot(b, {"ann", "bob"});
    b.liste.VerifDest = true;
    b.liste.Bloquer().Remplacer({QStringLiteral("viagra")});
    b.liste.Passer().Remplacer({QStringLiteral("alice@example.org")});
    Relever(b);

    const QList<AttenduLigne> attendu{
        {"01_plain.eml", "ANN", 1, "Alice Martin <alice@example.org>", "Compte rendu de la reunion", Utc(3, 8, 15, 0), "", "connu"},
        {"02_qp_latin1.eml", "ANN", 2, "François Léger <francois@exemple.fr>", "Café crème au lait", Utc(4, 8, 30, 12), "", "inco"},
        {"03_base64_utf8.eml", "ANN", 3, "Иван Петров <ivan@example.ru>", "Привет из Москвы", Utc(6, 6, 59, 59), "", "inco"},
        {"04_alternative.eml", "ANN", 4, "\"Boutique\" <news@shop.example.com>", "Offre spéciale €", Utc(6, 11, 0, 0), "", "inco"},
        {"05_html_only.eml", "ANN", 5, "Service Factures <factures@example.net>", "Votre facture", Utc(7, 5, 45, 0), "", "inco"},
        {"06_attachments.eml", "ANN", 6, "Paul <paul@bureau.example.com>", "Documents", Utc(8, 14, 20, 0), "Ԏ 1", "inco"},
        {"07_encoded_words.eml", "BOB", 1, "Привет <privet@mail.example.ru>", "Żółwи черепаха et ✓", Utc(9, 6, 0, 0), "", "inco"},
        {"08_cut_multipart.eml", "BOB", 2, "robot@example.com", "Rapport automatique", Utc(10, 11, 11, 11), "", "inco"},
        {"09_folded_to.eml", "BOB", 3, "Liste <liste@example.org>", "Message de la liste", Utc(11, 12, 0, 0), "", "inco"},
        {"10_spam.eml", "BOB", 4, "\"Cheap Meds\" <promo@cheap.example>", "Cheap VIAGRA now", Utc(12, 3, 3, 3), "", "spam"},
    };
    QCOMPARE(b.Lignes(), int(attendu.size()));
    for (int r = 0; r < attendu.size(); ++r) {
        const AttenduLigne &e = attendu.at(r);
        const QString quoi = QStringLiteral("row %1 (%2)").arg(r).arg(QLatin1String(e.fichier));
        QVERIFY2(b.Cell(r, ColNo) == QString::number(r + 1), qPrintable(quoi));
        QVERIFY2(b.Cell(r, ColID) == QString::number(e.id), qPrintable(quoi));
        QVERIFY2(b.Cell(r, ColCpte) == QString::fromUtf8(e.cpte), qPrintable(quoi));
        QCOMPARE(b.Cell(r, ColDe), QString::fromUtf8(e.de));
        QCOMPARE(b.Cell(r, ColObjet), QString::fromUtf8(e.objet));
        QCOMPARE(b.Cell(r, ColDate), b.runs.Decodage().Date_ft(e.date.toLocalTime(), false, true));
        QCOMPARE(b.Cell(r, ColTaille), TailleAttendue(Top20(CorpusRuns(QString::fromLatin1(e.fichier)))));
        QCOMPARE(b.Cell(r, ColPJ), QString::fromUtf8(e.pj));
        QVERIFY2(b.Cell(r, ColEtat) == QLatin1String(e.etat), qPrintable(quoi + " " + b.Cell(r, ColEtat)));
        QCOMPARE(b.Cell(r, ColEtatCalc), QString::fromLatin1(e.etat));
        QCOMPARE(b.liste.Lignes().RowPicture(r), CodeEtat(QString::fromLatin1(e.etat)));
    }
    QCOMPARE(b.comptes.NbMessage(0), 6);
    QCOMPARE(b.comptes.NbMessage(1), 4);
    QCOMPARE(b.liste.NbTousMess, 10);
    QCOMPARE(b.liste.NbSpam, 1);
    QCOMPARE(b.liste.NbConnu, 1);
    QCOMPARE(b.liste.NbTsMessMem, 10);
    QCOMPARE(b.fen.fins.last(), QStringLiteral("10 message(s)"));
    QCOMPARE(b.fen.sons, QStringList{"RadioBeep_t"});
    QCOMPARE(b.fen.boutonRelever.last(), QStringLiteral("Relever"));
    QCOMPARE(b.fen.tests.last(), true);
    QVERIFY(b.liste.Lignes().Selected(9));
    QVERIFY(b.fen.boites.isEmpty());
    QCOMPARE(b.runs.FicheMessTable().Count(), 10);
}

namespace {

// The runs' clock, on which an answer's intake can be made to last as long
// as a test wants, and the pause after an answer to last longer than it is
// designed to.
class HorlogeIntake : public HorlogeRuns
{
public:
    qint64 avanceNs = 0;  // added to the monotonic clock
    int pauseMs = -1;     // this designed wait...
    int pauseReelleMs = 0; // ...lasts that long
    qint64 Ns() const override { return HorlogeRuns::Ns() + avanceNs; }
    int Ms(int ms) const override { return ms == pauseMs ? pauseReelleMs : ms; }
};

} // namespace

void TstRunsPop3::pauseDepuisLaReponse_data()
{
    QTest::addColumn<bool>("intakeLongue");
    // The intake takes a second of the pause's 1500 ms: the next command
    // never leaves sooner than the pause.
    QTest::newRow("intake shorter than the pause") << false;
    // The intake takes an hour of a ten-minute pause: the pause is over
    // when it ends, and the next command leaves at once (were the pause
    // added to the intake, the run would outlast its bound by far).
    QTest::newRow("intake longer than the pause") << true;
}

void TstRunsPop3::pauseDepuisLaReponse()
{
    // The pause after an answer runs from its arrival: a slow intake is part
    // of it, not added to it.
    QFETCH(bool, intakeLongue);
    Demarrer({{QStringLiteral("ann"), {Simple(1), Simple(2), Simple(3)}}});
    if (QTest::currentTestFailed() || !m_dovecot)
        return;
    HorlogeIntake horloge; // the designed waits as they are, but the pause; outlives the bench
    BancRuns b(600);       // a silence bound far beyond the slow intake
    b.runs.SetHorloge(&horloge);
    b.app.ValSlidPause = 96; // (96 + 4) x 15 = 1500 ms after each answer
    if (intakeLongue) {
        horloge.pauseMs = 1500;
        horloge.pauseReelleMs = 10 * 60 * 1000;
        b.fen.afficherHook = [&horloge] { horloge.avanceNs += qint64(3600) * 1000000000; };
    } else {
        b.fen.afficherHook = [] { QThread::msleep(1000); };
    }
    ComptesDovecot(b, {"ann"});
    QElapsedTimer chrono;
    chrono.start();
    QList<QPair<qint64, QString>> moments;
    b.fen.idsHook = [&](const QString &ids) { moments.append({chrono.nsecsElapsed(), ids}); };
    Relever(b);
    QCOMPARE(b.Lignes(), 3);

    // "k|k" when answer k came in; "k+1|" when message k+1 is asked for,
    // just before its TOP leaves.
    for (int k = 1; k <= 2; ++k) {
        qint64 reponse = -1, demande = -1;
        for (const auto &m : std::as_const(moments)) {
            if (m.second == QStringLiteral("%1|%1").arg(k))
                reponse = m.first;
            else if (m.second == QStringLiteral("%1|").arg(k + 1))
                demande = m.first;
        }
        QVERIFY2(reponse >= 0 && demande > reponse, qPrintable(QString::number(k)));
        const double ms = double(demande - reponse) / 1e6;
        if (!intakeLongue)
            QVERIFY2(ms >= 1500, qPrintable(QString::number(ms)));
    }
}

void TstRunsPop3::purgeExacte()
{
    QMap<QString, QList<QByteArray>> boites;
    for (const char *f : {"01_plain.eml", "02_qp_latin1.eml", "03_base64_utf8.eml", "04_alternative.eml", "05_html_only.eml"})
        boites["ann"] << CorpusRuns(QString::fromLatin1(f));
    for (const char *f : {"09_folded_to.eml", "10_spam.eml"})
        boites["bob"] << CorpusRuns(QString::fromLatin1(f));
    Demarrer(boites);
    if (QTest::currentTestFailed() || !m_dovecot)
        return;

    BancRuns b;
    ComptesDovecot(b, {"ann", "bob"});
    b.liste.Bloquer().Remplacer({QStringLiteral("viagra")});
    b.fen.fenLog = true;
    b.app.HistMessSupp = QStringLiteral("ancien\r\n") + SepHist() + QStringLiteral("\r\n");
    const QString avant = b.app.HistMessSupp;
    Relever(b);
    QCOMPARE(b.Lignes(), 7);
    // Red rows: the spam found (row 6), and two set by hand in the first account.
    b.liste.RevertMessages(2, QStringLiteral("spam"));
    b.liste.RevertMessages(4, QStringLiteral("spam"));
    QCOMPARE(b.liste.NbSpam, 3);

    // The expected records, from the rows and records as they stand now.
    auto enreg = [&b](int r) {
        const FicheMess &f = b.runs.FicheMessTable().At(r);
        QString s = QStringLiteral("Date : ") + b.runs.Decodage().Date_ft(f.EmailDate, true, true)
            + QStringLiteral("\r\nDe : ") + b.Cell(r, ColDe) + QStringLiteral("\r\nÀ : ") + f.EmailDestA
            + QStringLiteral("\r\nObjet : ") + b.Cell(r, ColObjet) + QStringLiteral("\r\nTaille : ") + f.EmailTaille
            + QStringLiteral(" octets\r\nPièces jointes : Aucune\r\n")
            + (f.EmailTHtml.isEmpty() ? f.EmailPText : f.EmailTHtml) + QStringLiteral("\r\n") + QString(89, u'*')
            + QStringLiteral("\r\n");
        return s;
    };
    const QString hA = enreg(2) + enreg(4);
    const QString hB = enreg(6);
    QVERIFY(hA.contains(QStringLiteral("Привет! Это сообщение в UTF-8.\r\nВторая строка с ёлкой.\r\n\r\n*****")));

    Purger(b);
    QCOMPARE(b.app.HistMessSupp, avant + hA + hB);
    QCOMPARE(b.fen.logs, QStringList({hA, hB}));
    const QList<QByteArray> resteA = m_dovecot->messages("ann");
    QCOMPARE(resteA.size(), 3);
    QVERIFY(resteA.at(0).contains("plain-0001"));
    QVERIFY(resteA.at(1).contains("qp-0002"));
    QVERIFY(resteA.at(2).contains("alt-0004"));
    const QList<QByteArray> resteB = m_dovecot->messages("bob");
    QCOMPARE(resteB.size(), 1);
    QVERIFY(resteB.at(0).contains("to-0009"));

    // The end of the purge: the list emptied, the remembered total lowered
    // by what was deleted, the interface free.
    QCOMPARE(b.Lignes(), 0);
    QCOMPARE(b.liste.NbTsMessMem, 4);
    QVERIFY(b.Libre());
    QVERIFY(!b.etat.SupprOn);
    QCOMPARE(b.fen.fins.last(), QStringLiteral("Attente Relevé"));
    QCOMPARE(b.fen.sons.last(), QStringLiteral("Msg"));
    QCOMPARE(b.fen.boutonPurger, QStringList({"Arrêter", "Purger"}));
    QVERIFY(b.runs.TampAlerte.isEmpty());
    QVERIFY(b.ui.dialogs.isEmpty());
}

void TstRunsPop3::renumerotationAvantPurge_data()
{
    QTest::addColumn<int>("supprimeAilleurs"); // the message another client deletes
    QTest::addColumn<int>("rouge");            // the red row
    // The message before a red notification goes: under the red row's number
    // now stands the next notification, same sender and same subject.
    QTest::newRow("same-sender same-subject neighbour") << 1 << 1;
    // The red message itself goes: its number now names the last message.
    QTest::newRow("the red message is gone") << 3 << 2;
}

void TstRunsPop3::renumerotationAvantPurge()
{
    QFETCH(int, supprimeAilleurs);
    QFETCH(int, rouge);
    Demarrer({{"ann", {Simple(1), Notif(1, "08:00:00"), Notif(2, "09:00:00"), Simple(4)}}});
    if (QTest::currentTestFailed() || !m_dovecot)
        return;
    BancRuns b;
    ComptesDovecot(b, {"ann"});
    Relever(b);
    QCOMPARE(b.Lignes(), 4);
    b.liste.RevertMessages(rouge, QStringLiteral("spam"));
    QVERIFY(SupprimerAilleurs(*m_dovecot, QStringLiteral("ann"), supprimeAilleurs));
    b.app.HistMessSupp.clear();

    Purger(b);
    // Nothing deleted, nothing recorded, and the alert.
    QCOMPARE(m_dovecot->messages("ann").size(), 3);
    QVERIFY(b.app.HistMessSupp.isEmpty());
    QCOMPARE(b.runs.TampAlerte,
             QStringList({"Il y a un problème, ce n'est pas le bon mail à effacer.", "Compte Actuel : ANN"}));
    QCOMPARE(b.ui.dialogs.size(), 1);
    QCOMPARE(b.ui.dialogs.first().message, b.runs.TampAlerte.at(0));
    QCOMPARE(b.ui.dialogs.first().explanation, b.runs.TampAlerte.at(1));
    QCOMPARE(b.ui.dialogs.first().action, QStringLiteral("Arrêter"));
    QTRY_COMPARE(b.ui.beeps, 4); // the stop, then three for the alert
    QVERIFY(b.Libre());
}

void TstRunsPop3::arretPendantReleve()
{
    QList<QByteArray> beaucoup;
    for (int i = 1; i <= 12; ++i)
        beaucoup << Simple(i);
    Demarrer({{"ann", beaucoup}, {"bob", {Simple(50)}}});
    if (QTest::currentTestFailed() || !m_dovecot)
        return;
    BancRuns b;
    ComptesDovecot(b, {"ann", "bob"});
    b.fen.idsHook = [&b](const QString &ids) {
        // The stop comes once message 5 has been taken in.
        if (ids == QLatin1String("5|5"))
            QTimer::singleShot(0, &b.session, [&b] { b.session.TraitArretUrg(); });
    };
    Relever(b);
    QCOMPARE(b.Lignes(), 5);
    QCOMPARE(b.comptes.NbMessage(0), 5);
    QCOMPARE(b.comptes.NbMessage(1), -1); // not visited
    QCOMPARE(b.liste.NbTousMess, 5);
    QVERIFY(b.fen.infos.contains(QStringLiteral("Le relever des messages a été annulé")));
    QVERIFY(!b.fen.sons.contains(QStringLiteral("Bop")));
    QVERIFY(!b.fen.sons.contains(QStringLiteral("RadioBeep_t")));
    QVERIFY(!Fncts::ArretUrg);
    QCOMPARE(m_dovecot->messages("ann").size(), 12);
    QCOMPARE(m_dovecot->messages("bob").size(), 1);
}

void TstRunsPop3::arretPendantPurge_data()
{
    QTest::addColumn<QString>("moment"); // the numbers shown when the stop comes
    QTest::addColumn<int>("supprimes");
    QTest::addColumn<int>("memoire"); // messages remembered for the next alert (6 before)
    // Once the first red message is confirmed: it is still deleted and
    // recorded; the other red rows are not asked for; what is left on the
    // server is not known any more.
    QTest::newRow("after the first confirmation") << "2|2" << 1 << 0;
    // While the first answer is awaited: nothing of the account goes, and
    // the account counts as a mismatch, which leaves the memory alone.
    QTest::newRow("while the first answer is awaited") << "2|" << 0 << 6;
}

void TstRunsPop3::arretPendantPurge()
{
    QFETCH(QString, moment);
    QFETCH(int, supprimes);
    QFETCH(int, memoire);
    QList<QByteArray> boite;
    for (int i = 1; i <= 6; ++i)
        boite << Simple(i);
    Demarrer({{"ann", boite}});
    if (QTest::currentTestFailed() || !m_dovecot)
        return;
    BancRuns b;
    ComptesDovecot(b, {"ann"});
    Relever(b);
    for (int r : {1, 2, 4})
        b.liste.RevertMessages(r, QStringLiteral("spam"));
    b.fen.idsHook = [&b, moment](const QString &ids) {
        if (b.etat.SupprOn && ids == moment)
            QTimer::singleShot(0, &b.session, [&b] { b.session.TraitArretUrg(); });
    };
    b.app.HistMessSupp.clear();
    Purger(b);
    const QList<QByteArray> reste = m_dovecot->messages("ann");
    QCOMPARE(reste.size(), 6 - supprimes);
    QCOMPARE(!reste.join().contains("<m2@ici.test>"), supprimes == 1);
    QCOMPARE(b.app.HistMessSupp.count(SepHist()), supprimes);
    if (supprimes)
        QVERIFY(b.app.HistMessSupp.contains(QStringLiteral("Objet : Message 2\r\n")));
    // A stop is no mismatch: no alert.
    QVERIFY(b.runs.TampAlerte.isEmpty());
    QCOMPARE(b.liste.NbTsMessMem, memoire);
    QVERIFY(b.ui.dialogs.isEmpty());
    QVERIFY(b.fen.infos.contains(QStringLiteral("La suppression des messages a été annulée")));
    QVERIFY(!b.fen.sons.contains(QStringLiteral("Msg")));
    QCOMPARE(b.Lignes(), 0);
    QVERIFY(b.Libre());
}

void TstRunsPop3::coupureAvantQuit_data()
{
    QTest::addColumn<QString>("fin");        // how the purge session ends
    QTest::addColumn<int>("enregistres");    // records kept
    QTest::addColumn<QString>("pasEnvoye");  // a command that must not have been sent
    // The messages remembered for the next retrieval's alert (2 before):
    // fewer by those deleted when the deletions ran their course on a live
    // session; none known when the session broke off.
    QTest::addColumn<int>("memoire");
    QTest::newRow("cut before QUIT is answered") << "cut-quit" << 0 << "" << 2;
    QTest::newRow("cut after the first DELE: no further command") << "cut-dele" << 0 << "DELE 1" << 0;
    QTest::newRow("one DELE refused, QUIT answered") << "err-dele" << 1 << "" << 0;
    QTest::newRow("all answered") << "ok" << 2 << "" << 0;
}

void TstRunsPop3::coupureAvantQuit()
{
    QFETCH(QString, fin);
    QFETCH(int, enregistres);
    QFETCH(QString, pasEnvoye);
    const QByteArray m1 = Simple(1), m2 = Simple(2);
    ScriptedServer srv;
    srv.repeatScriptForEachConnection(false);
    // The retrieval.
    srv.send("+OK ready").expect("^USER u$").send("+OK").expect("^PASS p$").send("+OK").expect("^STAT$")
        .send("+OK 2 400").expect("^TOP 1 20$").sendRaw(ReponseTop(m1)).expect("^TOP 2 20$").sendRaw(ReponseTop(m2))
        .expect("^QUIT$").send("+OK bye").cut();
    // The purge: both checked, then DELE from the highest number.
    srv.send("+OK ready").expect("^USER u$").send("+OK").expect("^PASS p$").send("+OK").expect("^TOP 1 20$")
        .sendRaw(ReponseTop(m1)).expect("^TOP 2 20$").sendRaw(ReponseTop(m2)).expect("^DELE 2$").send("+OK");
    if (fin == QLatin1String("cut-dele"))
        srv.cut();
    else if (fin == QLatin1String("err-dele"))
        srv.expect("^DELE 1$").send("-ERR cannot").expect("^QUIT$").send("+OK bye").cut();
    else if (fin == QLatin1String("ok"))
        srv.expect("^DELE 1$").send("+OK").expect("^QUIT$").send("+OK bye").cut();
    else
        srv.expect("^DELE 1$").send("+OK").expect("^QUIT$").cut();
    QVERIFY(srv.listen());

    BancRuns b;
    b.AjouterCompte(QStringLiteral("S"), QStringLiteral("127.0.0.1"), srv.port(), QStringLiteral("u"),
                    QStringLiteral("p"));
    b.ui.defaultAnswer = 1; // "Continuer" in the server-error dialog
    Relever(b);
    QCOMPARE(b.Lignes(), 2);
    b.liste.RevertMessages(0, QStringLiteral("spam"));
    b.liste.RevertMessages(1, QStringLiteral("spam"));
    b.app.HistMessSupp = QStringLiteral("avant");
    QCOMPARE(b.liste.NbTsMessMem, 2);
    Purger(b);
    QTRY_VERIFY(b.Libre());

    QCOMPARE(b.app.HistMessSupp.count(SepHist()), enregistres);
    QVERIFY(b.app.HistMessSupp.startsWith(QStringLiteral("avant")));
    if (enregistres == 1)
        QVERIFY(b.app.HistMessSupp.contains(QStringLiteral("Objet : Message 2\r\n")));
    QTEST(b.liste.NbTsMessMem, "memoire");
    if (!pasEnvoye.isEmpty())
        QVERIFY(!srv.received().contains(pasEnvoye));
    // Never a new connection in the middle of the purge.
    QCOMPARE(srv.connectionCount(), 2);
    QVERIFY2(srv.failures().isEmpty(), qPrintable(srv.failures().join('\n')));
}

void TstRunsPop3::serveurMuet()
{
    // The server answers the first TOP and then says nothing: the wait is
    // bounded, the account keeps the message taken in, the run ends.
    const QByteArray m1 = Simple(1);
    ScriptedServer srv;
    srv.send("+OK ready").expect("^USER u$").send("+OK").expect("^PASS p$").send("+OK").expect("^STAT$")
        .send("+OK 3 400").expect("^TOP 1 20$").sendRaw(ReponseTop(m1)).expect("^TOP 2 20$").silence();
    QVERIFY(srv.listen());
    BancRuns b(30); // half a second of silence
    b.AjouterCompte(QStringLiteral("S"), QStringLiteral("127.0.0.1"), srv.port(), QStringLiteral("u"),
                    QStringLiteral("p"));
    QElapsedTimer t;
    t.start();
    Relever(b);
    QVERIFY(t.elapsed() < 20000);
    QCOMPARE(b.Lignes(), 1);
    QCOMPARE(b.comptes.NbMessage(0), 1);
    QCOMPARE(b.liste.NbTousMess, 1);
    // No command after the connection was given up.
    QVERIFY(!srv.received().contains(QStringLiteral("TOP 3 20")));
    QCOMPARE(srv.connectionCount(), 1);
}

void TstRunsPop3::chaineAutomatique()
{
    // An automatic retrieval of one account lists a spam: the automatic
    // purge follows, then a retrieval of that same account, which finds
    // nothing to purge and frees the interface.
    Demarrer({{"ann", {CorpusRuns("10_spam.eml"), Simple(1)}}, {"bob", {Simple(2)}}});
    if (QTest::currentTestFailed() || !m_dovecot)
        return;
    BancRuns b;
    ComptesDovecot(b, {"ann", "bob"});
    b.liste.Bloquer().Remplacer({QStringLiteral("viagra")});
    b.fen.autoRel = b.fen.autoPurg = b.fen.relApPurge = true;
    QSignalSpy finRel(&b.runs, &RunsMess::FinReleve);
    QSignalSpy finPurge(&b.runs, &RunsMess::FinPurge);
    b.runs.BevBtnRelAct(3, true);
    QTRY_VERIFY_WITH_TIMEOUT(finRel.count() == 2 && b.Libre(), 60000);
    QCOMPARE(finPurge.count(), 1);
    QCOMPARE(m_dovecot->messages("ann").size(), 1);
    QCOMPARE(m_dovecot->messages("bob").size(), 1);
    QCOMPARE(b.comptes.NbMessage(0), 1);
    QCOMPARE(b.comptes.NbMessage(1), -1); // the other account was never visited
    QCOMPARE(b.Lignes(), 1);
    QVERIFY(b.ui.dialogs.isEmpty());
    QCOMPARE(b.app.HistMessSupp.count(SepHist()), 1);
}

void TstRunsPop3::compteAbsurde_data()
{
    QTest::addColumn<int>("maxLignes");
    QTest::addColumn<qint64>("maxOctets");
    QTest::addColumn<qint64>("annonce");
    QTest::addColumn<int>("listes");
    QTest::addColumn<QString>("alerte");
    const QString pleine = QStringLiteral(
        "La liste des messages est pleine : le compte “S” annonce 2147483647 message(s), seuls les %1 premiers sont listés.");
    // The list holds 3 rows here: the fourth message is refused.
    QTest::newRow("rows") << 3 << qint64(1) << qint64(2147483647) << 3 << pleine.arg(3);
    // Its records hold 2 answers' bytes here: the third is refused.
    QTest::newRow("bytes") << 1000 << qint64(0) << qint64(2147483647) << 2 << pleine.arg(2);
    // The list fills with the first account's last message: the next
    // account is not asked, and the user is told so.
    QTest::newRow("full at an account's end")
        << 3 << qint64(1) << qint64(3) << 3
        << QStringLiteral("La liste des messages est pleine : le compte “T” n'a pas été relevé.");
}

void TstRunsPop3::compteAbsurde()
{
    // A server announces 2147483647 messages and answers every TOP: the
    // list stops at its bound with a clear message, keeps what it holds, and
    // the next account is not asked.
    QFETCH(int, maxLignes);
    QFETCH(qint64, maxOctets);
    QFETCH(qint64, annonce);
    QFETCH(int, listes);
    QFETCH(QString, alerte);
    ScriptedServer srv;
    srv.send("+OK ready").expect("^USER u$").send("+OK").expect("^PASS p$").send("+OK").expect("^STAT$")
        .send("+OK " + QByteArray::number(annonce) + " 9999999999");
    for (int k = 1; k <= std::min<qint64>(6, annonce); ++k)
        srv.expect(QStringLiteral("^TOP %1 20$").arg(k)).sendRaw(ReponseTop(Simple(k)));
    QVERIFY(srv.listen());
    ScriptedServer autre;
    autre.send("+OK ready");
    QVERIFY(autre.listen());

    BancRuns b;
    b.AjouterCompte(QStringLiteral("S"), QStringLiteral("127.0.0.1"), srv.port(), QStringLiteral("u"),
                    QStringLiteral("p"));
    b.AjouterCompte(QStringLiteral("T"), QStringLiteral("127.0.0.1"), autre.port(), QStringLiteral("u"),
                    QStringLiteral("p"));
    const qint64 uneReponse = MimeMessage(EnCrLf(Simple(1))).rawSource().size();
    b.runs.SetLimitesListe(maxLignes, maxOctets == 1 ? qint64(1) << 40 : 2 * uneReponse);
    Relever(b);
    QCOMPARE(b.Lignes(), listes);
    QCOMPARE(b.comptes.NbMessage(0), listes);
    QCOMPARE(b.comptes.NbMessage(1), -1);
    QCOMPARE(autre.connectionCount(), 0);
    QVERIFY(!srv.received().contains(QStringLiteral("TOP %1 20").arg(listes + 1)));
    QTRY_VERIFY(srv.received().contains(QStringLiteral("QUIT")));
    // The user is told, once, with the numbers.
    QCOMPARE(b.ui.dialogs.size(), 1);
    QCOMPARE(b.ui.dialogs.first().message, alerte);
    QCOMPARE(b.Cell(listes - 1, ColObjet), QStringLiteral("Message %1").arg(listes));
    QVERIFY(b.Libre());
}

void TstRunsPop3::historiqueEcritApresPurge()
{
    // The records of the deletions the server committed are on disk as soon
    // as the purge has them, not only at quit.
    Demarrer({{"ann", {Simple(1), Simple(2), Simple(3)}}});
    if (QTest::currentTestFailed() || !m_dovecot)
        return;
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    BancRuns b;
    b.app.DossierPref = dossier.path();
    b.app.HistMaxTaille = 200;
    ComptesDovecot(b, {"ann"});
    Relever(b);
    b.liste.RevertMessages(1, QStringLiteral("spam"));
    b.app.HistMessSupp = QStringLiteral("avant\r\n");
    QSignalSpy fin(&b.runs, &RunsMess::FinPurge);
    b.runs.BevBtnPurgAct(false);
    // Once the server no longer holds the message, its record is written.
    QTRY_COMPARE_WITH_TIMEOUT(m_dovecot->messages("ann").size(), 2, 30000);
    QVERIFY(fin.wait(30000));
    QFile f(QDir(dossier.path()).filePath(QStringLiteral("Historic Removed Mess.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(f.readAll());
    QCOMPARE(texte, b.app.HistMessSupp);
    QVERIFY(texte.startsWith(QStringLiteral("avant\r\n")));
    QCOMPARE(texte.count(SepHist()), 1);
    QVERIFY(texte.contains(QStringLiteral("Objet : Message 2\r\n")));
}

QTEST_GUILESS_MAIN(TstRunsPop3)
#include "tst_runs_pop3.moc"
