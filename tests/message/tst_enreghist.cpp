// The history record of a removed message, byte for byte, and how it lives
// with the history file's trim.

#include "message/EnregHist.h"
#include "prefs/Historique.h"

#include <QTest>

namespace {

// The closing line of each record: 89 stars.
const QString kSep = QString(89, QLatin1Char('*'));
const QString kDate = QStringLiteral("lundi 3 juin 2024   10:00:00");

// Builds a message record from the given recipients, attachments and bodies; the size text is
// fixed, so every record reads 'Taille : >1 234 octets'.
FicheMess Fiche(const QString &to, const QString &cc, const QString &pj, const QString &html, const QString &plain)
{
    FicheMess f;
    f.EmailDestA = to;
    f.EmailDestCC = cc;
    f.EmailPJ = pj;
    f.EmailTHtml = html;
    f.EmailPText = plain;
    f.EmailTaille = QStringLiteral(">1 234");
    return f;
}

} // namespace

class TstEnregHist : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void octets_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("pj");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("suite"); // what follows the subject line

        const QString taille = QStringLiteral("Taille : >1 234 octets\r\n");
        // The attachment line reads 'Aucune' when there is none, and the body is followed by CRLF
        // and the star line.
        QTest::newRow("no attachment, no Cc, plain body")
            << "moi@ici.fr" << "" << "" << "" << "Ligne 1\r\nLigne 2" << taille + "Pièces jointes : Aucune\r\nLigne 1\r\nLigne 2\r\n" + kSep + "\r\n";
        // The Cc line appears only when Cc is non-empty and has no blank after its colon, unlike
        // the other header lines.
        QTest::newRow("Cc right after the colon")
            << "moi@ici.fr" << "a@b.fr" << "a.pdf, b.txt" << "" << "x" << taille + "Pièces jointes : a.pdf, b.txt\r\nx\r\n" + kSep + "\r\n";
        QTest::newRow("HTML text wins over the plain body")
            << "moi@ici.fr" << "" << "" << "texte html" << "texte plain" << taille + "Pièces jointes : Aucune\r\ntexte html\r\n" + kSep + "\r\n";
        // The record adds its own CRLF after the body, so a body already ending in CRLF leaves one
        // empty line.
        QTest::newRow("body ending with a line end: one empty line")
            << "moi@ici.fr" << "" << "" << "" << "fin\r\n" << taille + "Pièces jointes : Aucune\r\nfin\r\n\r\n" + kSep + "\r\n";
        QTest::newRow("both bodies empty")
            << "moi@ici.fr" << "" << "" << "" << "" << taille + "Pièces jointes : Aucune\r\n\r\n" + kSep + "\r\n";
        QTest::newRow("empty To")
            << "" << "" << "" << "" << "x" << taille + "Pièces jointes : Aucune\r\nx\r\n" + kSep + "\r\n";
        // A body line of exactly 89 stars gets a trailing blank, so it can never match a record's
        // closing line; lines of 90 or 88 stars are left alone.
        QTest::newRow("a body line of 89 stars gets a blank")
            << "moi@ici.fr" << "" << "" << "" << "avant\r\n" + kSep + "\r\napres"
            << taille + "Pièces jointes : Aucune\r\navant\r\n" + kSep + " \r\napres\r\n" + kSep + "\r\n";
        QTest::newRow("longer and shorter star lines stay")
            << "moi@ici.fr" << "" << "" << "" << kSep + "*\r\n" + kSep.left(88)
            << taille + "Pièces jointes : Aucune\r\n" + kSep + "*\r\n" + kSep.left(88) + "\r\n" + kSep + "\r\n";
    }

    void octets()
    {
        QFETCH(QString, to);
        QFETCH(QString, cc);
        QFETCH(QString, pj);
        QFETCH(QString, html);
        QFETCH(QString, plain);
        QFETCH(QString, suite);
        const QString r = ConstruireEnregHist(Fiche(to, cc, pj, html, plain), QStringLiteral("Ann <ann@a.fr>"),
                                              QStringLiteral("Bonjour"), kDate);
        // Expected header order: Date, De, À, the optional Cc, then Objet, each ending in CRLF.
        QString tete = QStringLiteral("Date : ") + kDate + QStringLiteral("\r\nDe : Ann <ann@a.fr>\r\nÀ : ") + to
            + QStringLiteral("\r\n");
        if (!cc.isEmpty())
            tete += QStringLiteral("Cc :") + cc + QStringLiteral("\r\n");
        tete += QStringLiteral("Objet : Bonjour\r\n");
        QCOMPARE(r, tete + suite);
    }

    void caracteresDeControle()
    {
        // A person reads the history: the message's control characters, NUL
        // and the C1 range included, are blanks; the body keeps its line
        // ends and tabs, a one-line field none.
        const QString nul(QChar(0));
        const QString c1(QChar(0x85));
        const FicheMess f = Fiche(QStringLiteral("moi") + nul + QStringLiteral("@ici.fr"), QStringLiteral("a\r\nb"),
                                  QStringLiteral("x") + QChar(0x1B) + QStringLiteral(".pdf"), QString(),
                                  QStringLiteral("un") + nul + QStringLiteral("\tdeux\r\ntrois") + c1 + QChar(0x7F));
        const QString r = ConstruireEnregHist(f, QStringLiteral("Ann") + QChar(0x07) + QStringLiteral("<a@a.fr>"),
                                              QStringLiteral("Sujet\t") + c1 + QStringLiteral("\rfin"), kDate);
        // Traced: in 'a\r\nb' the CR and LF become two blanks; 'Sujet\t', 0x85 and '\r' become
        // three; in the body 0x85 and 0x7F after 'trois' become two blanks, while its CRLF and tab
        // stay.
        QCOMPARE(r, QStringLiteral("Date : ") + kDate + QStringLiteral("\r\nDe : Ann <a@a.fr>\r\nÀ : moi @ici.fr\r\n"
                                                                       "Cc :a  b\r\nObjet : Sujet   fin\r\n"
                                                                       "Taille : >1 234 octets\r\nPièces jointes : x .pdf\r\n"
                                                                       "un \tdeux\r\ntrois  \r\n")
                        + kSep + QStringLiteral("\r\n"));
    }

    // Two records joined: the first one's closing line is followed directly
    // by the second one's date line; the trim cuts between whole records
    // even when a body held a line of 89 stars.
    void coupeParEnregistrements()
    {
        // The trap body holds a star line followed by a fake date line, which is what a boundary
        // between records looks like.
        const QString piege = QStringLiteral("texte\r\n") + kSep + QStringLiteral("\r\nDate : faux\r\n");
        const QString r1 = ConstruireEnregHist(Fiche("a", "", "", "", piege), "A", "Un", kDate);
        const QString r2 = ConstruireEnregHist(Fiche("b", "", "", "", "deux"), "B", "Deux", kDate);
        // The real boundary: the closing star line, CRLF, then the next record's Date line.
        QVERIFY((r1 + r2).contains(kSep + QStringLiteral("\r\nDate : ") + kDate + QStringLiteral("\r\nDe : B")));

        const QByteArray hist = (r1 + r2).toUtf8();
        // An excess that falls inside the first record's body.
        const qsizetype exces = hist.indexOf("texte") + 1;
        const QByteArray garde = Prefs::CouperHistorique(hist, exces);
        // What is kept starts at the second record's Date line; the fake boundary in the first
        // body was not used, because its star line carries the extra blank.
        QCOMPARE(QString::fromUtf8(garde), r2);
    }
};

QTEST_GUILESS_MAIN(TstEnregHist)
#include "tst_enreghist.moc"
