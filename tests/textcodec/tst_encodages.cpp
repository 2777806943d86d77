/*
 * Checks the textcodec encoding list and its helpers against fixed expectations. The cached list
 * is compared row by row with k_liste. Data-driven slots then pass bytes and texts through
 * DecodeOctets, EncodeTexte and DecodeCharset, and pass header or encoded-word strings through
 * ChercheEncod, CherchEncod2 and NettoieIso, comparing each result with an expected string or row
 * index. Most slots index the list by the row numbers written in k_liste, so those numbers must
 * match the order EncodingList returns. QtTest runs each _data slot first to build the table its
 * partner slot reads.
 */
#include "textcodec/Encodages.h"

#include <QtTest>

using namespace textcodec;

namespace {

// The converter a row is expected to use. Qt means HasConverter is true and ParIconv is false,
// Iconv means both are true, and Aucun means HasConverter is false; lesCentSixLignes checks both
// flags against this value.
enum Convertisseur { Qt, Iconv, Aucun };

struct LigneAttendue {
    // Index into the list; lesCentSixLignes reads l[rang], so every value must stay below 106.
    int rang;
    const char *nom;
    const char *internet;
    // Compared with HasConverter and ParIconv, not with the Converter text, which only appears in
    // the failure message.
    Convertisseur conv;
};

// The whole list as this system gives it: the display names and their order
// are fixed (stored row indices depend on them); which rows have a converter
// is what ICU and glibc iconv offer on Debian 12.
const LigneAttendue k_liste[] = {
        {0, "UTF8", "UTF-8", Qt},
        {1, "UTF16", "UTF-16", Qt},
        {2, "UTF16BE", "UTF-16BE", Qt},
        {3, "UTF16LE", "UTF-16LE", Qt},
        {4, "UTF32", "UTF-32", Qt},
        {5, "UTF32BE", "UTF-32BE", Qt},
        {6, "UTF32LE", "UTF-32LE", Qt},
        {7, "ASCII", "US-ASCII", Qt},
        {8, "DOSArabic", "IBM864", Qt},
        {9, "DOSBalticRim", "IBM775", Qt},
        {10, "DOSCanadianFrench", "IBM863", Qt},
        {11, "DOSChineseSimplif", "GBK", Qt},
        {12, "DOSCyrillic", "IBM855", Qt},
        {13, "DOSGreek", "cp737", Qt},
        {14, "DOSGreek1", "IBM851", Qt},
        {15, "DOSGreek2", "IBM869", Qt},
        {16, "DOSHebrew", "IBM862", Qt},
        {17, "DOSIcelandic", "IBM861", Qt},
        {18, "DOSLatin1", "IBM850", Qt},
        {19, "DOSLatin2", "IBM852", Qt},
        {20, "DOSLatinUS", "IBM437", Qt},
        {21, "DOSNordic", "IBM865", Qt},
        {22, "DOSPortuguese", "IBM860", Qt},
        {23, "DOSRussian", "IBM866", Qt},
        {24, "DOSTurkish", "IBM857", Qt},
        {25, "ISOLatin1", "ISO-8859-1", Qt},
        {26, "ISOLatin2", "ISO-8859-2", Qt},
        {27, "ISOLatin3", "ISO-8859-3", Qt},
        {28, "ISOLatin4", "ISO-8859-4", Qt},
        {29, "ISOLatin5", "ISO-8859-9", Qt},
        {30, "ISOLatin6", "ISO-8859-10", Qt},
        {31, "ISOLatin7", "ISO-8859-13", Qt},
        {32, "ISOLatin8", "ISO-8859-14", Qt},
        {33, "ISOLatin9", "ISO-8859-15", Qt},
        {34, "ISOLatinArabic", "ISO-8859-6", Qt},
        {35, "ISOLatinCyrillic", "ISO-8859-5", Qt},
        {36, "ISOLatinGreek", "ISO-8859-7", Qt},
        {37, "ISOLatinHebrew", "ISO-8859-8", Qt},
        {38, "KOI8_R", "KOI8-R", Qt},
        {39, "MacArabic", "x-mac-arabic", Aucun},
        {40, "MacArmenian", "x-mac-armenian", Aucun},
        {41, "MacBengali", "x-mac-bengali", Aucun},
        {42, "MacBurmese", "x-mac-burmese", Aucun},
        {43, "MacCeltic", "x-mac-celtic", Aucun},
        {44, "MacCentralEurRoman", "x-mac-ce", Qt},
        {45, "MacChineseSimp", "x-mac-simp-chinese", Aucun},
        {46, "MacChineseTrad", "x-mac-trad-chinese", Aucun},
        {47, "MacCroatian", "x-mac-croatian", Aucun},
        {48, "MacCyrillic", "x-mac-cyrillic", Qt},
        {49, "MacDevanagari", "x-mac-devanagari", Aucun},
        {50, "MacDingbats", "x-mac-dingbats", Aucun},
        {51, "MacEthiopic", "x-mac-ethiopic", Aucun},
        {52, "MacExtArabic", "x-mac-extarabic", Aucun},
        {53, "MacGaelic", "x-mac-gaelic", Aucun},
        {54, "MacGeorgian", "x-mac-georgian", Aucun},
        {55, "MacGreek", "x-mac-greek", Qt},
        {56, "MacGujarati", "x-mac-gujarati", Aucun},
        {57, "MacGurmukhi", "x-mac-gurmukhi", Aucun},
        {58, "MacHebrew", "x-mac-hebrew", Aucun},
        {59, "MacIcelandic", "x-mac-icelandic", Iconv},
        {60, "MacJapanese", "x-mac-japanese", Aucun},
        {61, "MacKannada", "x-mac-kannada", Aucun},
        {62, "MacKhmer", "x-mac-khmer", Aucun},
        {63, "MacKorean", "x-mac-korean", Aucun},
        {64, "MacLaotian", "x-mac-laotian", Aucun},
        {65, "MacMalayalam", "x-mac-malayalam", Aucun},
        {66, "MacMongolian", "x-mac-mongolian", Aucun},
        {67, "MacOriya", "x-mac-oriya", Aucun},
        {68, "MacRoman", "macintosh", Qt},
        {69, "MacRomanian", "x-mac-romanian", Aucun},
        {70, "MacSinhalese", "x-mac-sinhalese", Aucun},
        {71, "MacSymbol", "x-mac-symbol", Aucun},
        {72, "MacTamil", "x-mac-tamil", Aucun},
        {73, "MacTelugu", "x-mac-telugu", Aucun},
        {74, "MacThai", "x-mac-thai", Aucun},
        {75, "MacTibetan", "x-mac-tibetan", Aucun},
        {76, "MacTurkish", "x-mac-turkish", Qt},
        {77, "MacVietnamese", "x-mac-vietnamese", Aucun},
        {78, "WindowsArabic", "windows-1256", Qt},
        {79, "WindowsBalticRim", "windows-1257", Qt},
        {80, "WindowsCyrillic", "windows-1251", Qt},
        {81, "WindowsGreek", "windows-1253", Qt},
        {82, "WindowsHebrew", "windows-1255", Qt},
        {83, "WindowsKoreanJohab", "Johab", Iconv},
        {84, "WindowsLatin1", "windows-1252", Qt},
        {85, "WindowsLatin2", "windows-1250", Qt},
        {86, "WindowsLatin5", "windows-1254", Qt},
        {87, "WindowsVietnamese", "windows-1258", Qt},
        {88, "MacFarsi", "x-mac-farsi", Aucun},
        {89, "UnicodeV1_1", "ISO-10646-UCS-2", Qt},
        {90, "JIS_X0201_76", "JIS_X0201", Aucun},
        {91, "JIS_X0208_90", "JIS_X0208-1990", Aucun},
        {92, "JIS_X0212_90", "JIS_X0212-1990", Aucun},
        {93, "JIS_C6226_78", "JIS_C6226-1978", Aucun},
        {94, "GB_2312_80", "GB2312", Qt},
        {95, "KSC_5601_87", "KS_C_5601-1987", Qt},
        {96, "ISO_2022_JP", "ISO-2022-JP", Qt},
        {97, "ISO_2022_JP_2", "ISO-2022-JP-2", Qt},
        {98, "ISO_2022_CN", "ISO-2022-CN", Qt},
        {99, "ISO_2022_CN_EXT", "ISO-2022-CN-EXT", Qt},
        {100, "ISO_2022_KR", "ISO-2022-KR", Qt},
        {101, "EUC_JP", "EUC-JP", Qt},
        {102, "EUC_TW", "EUC-TW", Qt},
        {103, "HZ_GB_2312", "HZ-GB-2312", Qt},
        {104, "NextStepLatin", "x-nextstep", Aucun},
        {105, "EBCDIC_CP037", "IBM037", Qt},
};

// Builds the list once, on the first call, through a function-local static that the language
// initialises once even under threads. Every later call returns a reference to that same list, so
// all slots that index it share one copy; horsDeLaListe calls EncodingList itself instead.
const QList<TextEncod> &Liste()
{
    static const QList<TextEncod> liste = EncodingList();
    return liste;
}

} // namespace

// QtTest runs each private slot as a test function; a slot ending in _data fills the table that
// the slot of the same name without the suffix then reads row by row through QFETCH or QTEST.
class TstEncodages : public QObject
{
    Q_OBJECT

private slots:
    void lesCentSixLignes();
    void conversions_data();
    void conversions();
    void sansTraceDuTextePrecedent_data();
    void sansTraceDuTextePrecedent();
    void sansConvertisseur();
    void horsDeLaListe_data();
    void horsDeLaListe();
    void ecriture_data();
    void ecriture();
    void chercheEncod_data();
    void chercheEncod();
    void cherchEncod2_data();
    void cherchEncod2();
    void nettoieIso_data();
    void nettoieIso();
};

// Checks that the list and NbEncodages both count 106. For every k_liste row it checks the display
// name, the internet name, whether a converter exists, the iconv flag, and that the row answers
// Nomme for its own InternetName. Each failure message carries the row index, so a shift in order
// points to the first row that moved.
void TstEncodages::lesCentSixLignes()
{
    const QList<TextEncod> &l = Liste();
    QCOMPARE(l.size(), 106);
    QCOMPARE(int(NbEncodages), 106);
    for (const LigneAttendue &a : k_liste) {
        const TextEncod &e = l[a.rang];
        const QByteArray ou = QByteArray("row ") + QByteArray::number(a.rang);
        QVERIFY2(e.Name == QLatin1String(a.nom), ou + " " + e.Name.toLatin1());
        QVERIFY2(e.InternetName == QLatin1String(a.internet), ou + " " + e.InternetName.toLatin1());
        QVERIFY2(e.HasConverter() == (a.conv != Aucun), ou + " converter " + e.Converter);
        QVERIFY2(e.ParIconv == (a.conv == Iconv), ou + " iconv");
        QVERIFY2(e.Nomme(e.InternetName), ou);
    }
    // RangLatin1 must point at the ISO-8859-1 row, which k_liste places at index 25, the row other
    // slots expect when no charset is found.
    QCOMPARE(l[RangLatin1].InternetName, QStringLiteral("ISO-8859-1"));
}

void TstEncodages::conversions_data()
{
    // Each row gives a list index, bytes in that row's set and the text they must decode to; rows
    // whose text holds U+FFFD are checked for decoding only.
    QTest::addColumn<int>("rang");
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("texte");
    QTest::newRow("UTF-8") << 0 << QByteArray("caf\xc3\xa9") << QStringLiteral("café");
    QTest::newRow("UTF-16LE") << 3 << QByteArray("c\0a\0f\0\xe9\0", 8) << QStringLiteral("café");
    QTest::newRow("UTF-32BE") << 5 << QByteArray("\0\0\x20\xac", 4) << QStringLiteral("€");
    QTest::newRow("ISO Latin 1") << 25 << QByteArray("caf\xe9 \xa4") << QStringLiteral("café ¤");
    QTest::newRow("ISO Latin 9 has the euro") << 33 << QByteArray("\xa4") << QStringLiteral("€");
    QTest::newRow("Windows 1252") << 84 << QByteArray("\x80\x93x\x94") << QStringLiteral("€“x”");
    QTest::newRow("KOI8-R") << 38 << QByteArray("\xc1") << QStringLiteral("а");
    QTest::newRow("Mac Roman") << 68 << QByteArray("\x8e") << QStringLiteral("é");
    QTest::newRow("Mac Icelandic through iconv") << 59 << QByteArray("\xde") << QStringLiteral("Þ");
    QTest::newRow("Johab through iconv") << 83 << QByteArray("\x88\x61") << QStringLiteral("가");
    QTest::newRow("ISO-2022-JP") << 96 << QByteArray("\x1b$B$3$s\x1b(B") << QStringLiteral("こん");
    QTest::newRow("GB 2312") << 94 << QByteArray("\xc4\xe3\xba\xc3") << QStringLiteral("你好");
    QTest::newRow("EBCDIC 037") << 105 << QByteArray("\xc1\xc2") << QStringLiteral("AB");
    // The invalid byte becomes U+FFFD and the bytes on both sides are still read normally.
    QTest::newRow("broken UTF-8 gives U+FFFD") << 0 << QByteArray("a\xffz") << QStringLiteral("a\uFFFDz");
    // After the bad byte, the valid two-byte Johab pair that follows must still give its one
    // character.
    QTest::newRow("broken Johab gives U+FFFD, the rest stays") << 83 << QByteArray("a\xff\x88\x61")
                                                               << QStringLiteral("a\uFFFD가");
}

void TstEncodages::conversions()
{
    QFETCH(int, rang);
    QFETCH(QByteArray, octets);
    QFETCH(QString, texte);
    // Decoding must give exactly the expected text for every row, broken input included.
    QCOMPARE(DecodeOctets(Liste()[rang], octets), texte);
    // Text holding U+FFFD is not a faithful reading of its bytes, so it is not written back.
    if (!texte.contains(QChar(0xFFFD))) {
        QByteArray ecrit;
        QString erreur;
        // EncodeTexte reports success as its return value and writes its bytes and any message
        // through the pointers.
        QVERIFY(EncodeTexte(Liste()[rang], texte, &ecrit, &erreur));
        // Round trip: only the decoded text is compared, not the written bytes with the input, so
        // any byte form that reads back the same passes.
        QCOMPARE(DecodeOctets(Liste()[rang], ecrit), texte);
    }
}

// A text cut inside a sequence, or leaving a shift state open, changes
// nothing in how the next text of that set is read.
void TstEncodages::sansTraceDuTextePrecedent_data()
{
    // avant is decoded first and its result dropped; octets must then give texte exactly as if it
    // were decoded alone.
    QTest::addColumn<int>("rang");
    QTest::addColumn<QByteArray>("avant");
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("texte");
    // The leading continuation byte gives U+FFFD instead of completing the sequence that avant
    // left open.
    QTest::newRow("UTF-8 cut in a sequence") << 0 << QByteArray("caf\xc3") << QByteArray("\xa9t")
                                             << QStringLiteral("\uFFFDt");
    // The odd byte left over from avant must not pair with the first byte of octets.
    QTest::newRow("UTF-16LE cut in a unit") << 3 << QByteArray("c\0a", 3) << QByteArray("b\0", 2)
                                            << QStringLiteral("b");
    // avant switches into the double-byte set and never switches back, yet ab must still read as
    // ab.
    QTest::newRow("ISO-2022-JP left in its double-byte set")
        << 96 << QByteArray("\x1b$B$3") << QByteArray("ab") << QStringLiteral("ab");
}

void TstEncodages::sansTraceDuTextePrecedent()
{
    QFETCH(int, rang);
    QFETCH(QByteArray, avant);
    QFETCH(QByteArray, octets);
    // The result is discarded; only whatever state this call could leave behind matters.
    DecodeOctets(Liste()[rang], avant);
    // QTEST fetches the texte column itself and compares it with the decoded result.
    QTEST(DecodeOctets(Liste()[rang], octets), "texte");
}

void TstEncodages::sansConvertisseur()
{
    // A row no converter handles stays in the list: reading falls back to
    // ISO Latin 1, writing is refused rather than done in another set.
    const TextEncod &mac = Liste()[60];
    // Row 60 is MacJapanese, marked Aucun in k_liste.
    QVERIFY(!mac.HasConverter());
    // Under Latin 1 each byte maps to the code point of the same value, so the byte E9 gives é.
    QCOMPARE(DecodeOctets(mac, QByteArray("caf\xe9")), QStringLiteral("café"));
    // The buffer is filled beforehand so the test can show that a refused write leaves it
    // unchanged.
    QByteArray octets("avant");
    QString erreur;
    QVERIFY(!EncodeTexte(mac, QStringLiteral("texte"), &octets, &erreur));
    // The error message must carry the row's display name.
    QVERIFY(erreur.contains(QStringLiteral("MacJapanese")));
    QCOMPARE(octets, QByteArray("avant"));
}

void TstEncodages::horsDeLaListe_data()
{
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("texte");
    // Charsets mail uses that the fixed list does not name: the system's
    // converter reads them, not ISO Latin 1 (whose C1 controls would reach
    // the list and the history).
    QTest::newRow("Shift_JIS") << "Shift_JIS" << QByteArray("\x82\xb1\x82\xf1") << QStringLiteral("こん");
    QTest::newRow("Big5") << "big5" << QByteArray("\xa4\xa4\xa4\xe5") << QStringLiteral("中文");
    QTest::newRow("GB18030") << "GB18030" << QByteArray("\xc4\xe3\xba\xc3") << QStringLiteral("你好");
    // A charset that matches a row's internet name, here in lower case, decodes through that row,
    // so A4 gives the Latin 9 euro, as in conversions.
    QTest::newRow("a row of the list still goes through its row") << "iso-8859-15" << QByteArray("\xa4")
                                                                   << QStringLiteral("€");
    // A name no converter knows falls back to Latin 1, byte for byte.
    QTest::newRow("a name no converter knows: ISO Latin 1") << "x-inconnu-42" << QByteArray("caf\xe9")
                                                            << QStringLiteral("café");
    // A value that is not a charset name at all takes the same Latin 1 path, so each A4 byte gives
    // ¤.
    QTest::newRow("no charset name: ISO Latin 1") << "big5\"; rm -rf" << QByteArray("\xa4\xa4")
                                                   << QStringLiteral("¤¤");
}

void TstEncodages::horsDeLaListe()
{
    QFETCH(QString, charset);
    QFETCH(QByteArray, octets);
    // Built fresh for each row instead of taken from Liste(); the size check after the call is
    // made on the very list DecodeCharset received.
    const QList<TextEncod> liste = EncodingList();
    QTEST(DecodeCharset(liste, charset, octets), "texte");
    // The list is the same 106 rows.
    QCOMPARE(liste.size(), 106);
}

void TstEncodages::ecriture_data()
{
    QTest::addColumn<int>("rang");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QByteArray>("octets");
    // Whether EncodeTexte must report that some character could not be written; such a character
    // is written as ?.
    QTest::addColumn<bool>("perte");
    QTest::newRow("Windows 1252") << 84 << QStringLiteral("€") << QByteArray("\x80") << false;
    QTest::newRow("Johab through iconv") << 83 << QStringLiteral("가") << QByteArray("\x88\x61") << false;
    // The euro is missing from Mac Icelandic, which goes through iconv, and from Latin 1, which
    // does not, so both ways of reporting a loss are checked.
    QTest::newRow("iconv: a character the set lacks") << 59 << QStringLiteral("a€b") << QByteArray("a?b") << true;
    QTest::newRow("Latin 1: a character the set lacks") << 25 << QStringLiteral("a€b") << QByteArray("a?b") << true;
}

void TstEncodages::ecriture()
{
    QFETCH(int, rang);
    QFETCH(QString, texte);
    QFETCH(QByteArray, octets);
    QFETCH(bool, perte);
    QByteArray ecrit;
    QString erreur;
    // Starts as the opposite of the expected answer, so the check below fails unless EncodeTexte
    // actually wrote the flag.
    bool perdu = !perte;
    QVERIFY(EncodeTexte(Liste()[rang], texte, &ecrit, &erreur, &perdu));
    QCOMPARE(ecrit, octets);
    QCOMPARE(perdu, perte);
}

void TstEncodages::chercheEncod_data()
{
    // html asks for the charset of the HTML part instead of the plain part. fallback is a second
    // text whose charset is used when source gives none for the kind asked. rang is the row
    // ChercheEncod must return.
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<int>("rang");

    // A two-part message whose plain part says utf-8 and whose HTML part says windows-1252, so the
    // html flag alone decides between rows 0 and 84.
    const QString alt = "Content-Type: multipart/alternative; boundary=b\r\n\r\n--b\r\n"
                        "Content-Type: text/plain; charset=\"utf-8\"\r\n\r\nx\r\n--b\r\n"
                        "Content-Type: text/html; charset=windows-1252\r\n\r\n<p>x</p>\r\n--b--\r\n";
    QTest::newRow("plain part, quoted name") << false << alt << "" << 0;
    QTest::newRow("HTML part") << true << alt << "" << 84;
    // In quoted-printable bodies the = sign is written =3D; the search must read past that prefix,
    // whether the name is quoted or not.
    QTest::newRow("QP meta tag, 3D prefix") << true << "<meta content=3D\"text/html; charset=3Diso-8859-1\">" << ""
                                            << 25;
    QTest::newRow("QP meta tag, 3D and quote") << true << "<meta charset=3D\"utf-8\">" << "" << 0;
    QTest::newRow("iso-8859-15 is Latin 9, not Latin 1")
        << false << "Content-Type: text/plain; charset=iso-8859-15\r\n" << "" << 33;
    QTest::newRow("iso-8859-10") << false << "Content-Type: text/plain; charset=ISO-8859-10\r\n" << "" << 30;
    QTest::newRow("utf-16le is its own row") << false << "Content-Type: text/plain; charset=utf-16le\r\n" << "" << 3;
    // The name must stop at the line end. The test expects us to give row 7, US-ASCII, and not the
    // utf-8 written on the next header line.
    QTest::newRow("name window running into the next header line")
        << false << "Content-Type: text/plain; charset=us\r\nX-Note: utf-8\r\n" << "" << 7;
    // The name ends at the semicolon that starts the next parameter.
    QTest::newRow("parameters after the name") << false << "Content-Type: text/plain; charset=us-ascii; format=flowed"
                                               << "" << 7;
    QTest::newRow("letter case of markers") << true << "Content-Type: Text/HTML; Charset=UTF-8\r\n" << "" << 0;
    QTest::newRow("single quotes") << false << "Content-Type: text/plain; charset='windows-1252'\r\n" << "" << 84;
    // An unknown name, an empty value at the very end of the text, and no charset at all each give
    // row 25, Latin 1.
    QTest::newRow("unknown name") << false << "Content-Type: text/plain; charset=x-unknown\r\n" << "" << 25;
    QTest::newRow("charset= at the very end") << false << "Content-Type: text/plain; charset=" << "" << 25;
    QTest::newRow("no charset anywhere") << false << "Subject: x\r\n\r\nbody" << "" << 25;
    const QString htmlAvant = "Content-Type: text/html; charset=koi8-r\r\n\r\n<p>x</p>";
    // When plain is asked and only an HTML charset is present, that charset is not used; the
    // result is 25 unless fallback holds a plain charset.
    QTest::newRow("plain asked, only an HTML charset, empty fallback") << false << htmlAvant << "" << 25;
    QTest::newRow("plain asked, only an HTML charset, fallback read")
        << false << htmlAvant << "Content-Type: text/plain; charset=utf-8" << 0;
    // When HTML is asked and no text/html header exists, the expected row is 38, from the second
    // charset= (koi8-r), not from the first.
    QTest::newRow("HTML asked, no HTML header, second charset used")
        << true << "X-A: charset=utf-8\r\nX-B: charset=koi8-r\r\n" << "" << 38;
}

void TstEncodages::chercheEncod()
{
    QFETCH(bool, html);
    QFETCH(QString, source);
    QFETCH(QString, fallback);
    QFETCH(int, rang);
    // The result is cast to int so it compares directly with the row index column.
    QCOMPARE(int(ChercheEncod(Liste(), html, source, fallback)), rang);
}

void TstEncodages::cherchEncod2_data()
{
    // texte is a header value or a bare charset name; rang is the row CherchEncod2 must return, 25
    // when no charset is found.
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("rang");
    QTest::newRow("encoded word, Latin 9") << "=?ISO-8859-15?Q?caf=E9?=" << 33;
    // The language suffix after * (the RFC 2231 form) must be ignored when the name is looked up.
    QTest::newRow("encoded word with a language") << "Re: =?utf-8*fr?B?Y2Fmw6k=?=" << 0;
    // latin1 is not an internet name in k_liste, yet it must map to row 25.
    QTest::newRow("alias") << "=?latin1?Q?x?=" << 25;
    QTest::newRow("bare name") << "windows-1251" << 80;
    QTest::newRow("no charset") << "Jean <jean@example.fr>" << 25;
    QTest::newRow("empty") << "" << 25;
}

void TstEncodages::cherchEncod2()
{
    QFETCH(QString, texte);
    QFETCH(int, rang);
    QCOMPARE(int(CherchEncod2(Liste(), texte)), rang);
}

void TstEncodages::nettoieIso_data()
{
    // The expected outputs show that NettoieIso removes only each =?charset?encoding? opening. The
    // payload stays undecoded and each closing ?= is kept.
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("one word") << "=?utf-8?Q?caf=C3=A9?=" << "caf=C3=A9?=";
    QTest::newRow("two words, blank kept") << "=?utf-8?Q?a?= =?iso-8859-1?B?Yg==?=" << "a?= Yg==?=";
    // The ?= that closes one word runs straight into the =? that opens the next, and the second
    // opening is still found.
    QTest::newRow("words back to back") << "=?a?Q?x?==?b?Q?y?=" << "x?=y?=";
    // An =? followed by too few question marks is not an opening and is left as it is.
    QTest::newRow("not an opening") << "x=?y" << "x=?y";
    QTest::newRow("no question mark after") << "a =? b" << "a =? b";
    QTest::newRow("empty") << "" << "";
}

void TstEncodages::nettoieIso()
{
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(NettoieIso(texte), attendu);
}

// Runs all slots with a core application object and no GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TstEncodages)
#include "tst_encodages.moc"
