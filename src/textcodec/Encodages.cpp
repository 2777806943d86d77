/*
 * Builds the fixed list of 106 character sets and converts bytes and text through it. EncodingList
 * ties each row to a Qt (ICU) converter when Qt knows the name in both directions, else to a glibc
 * iconv one. DecodeOctets and EncodeTexte use the row's ParIconv flag to pick the path. The iconv
 * path goes through PasseParIconv, which writes a replacement for each sequence it cannot convert.
 * RangDuCharset, CherchEncod2 and ChercheEncod turn a charset name found in a header or a message
 * source into a row index, using the Latin 1 row when no row matches. Qt decoders for list rows
 * are cached per thread.
 */
#include "textcodec/Encodages.h"

#include "textcodec/TexteCi.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <map>

// A row matches when its internet name or any alias equals the charset whole, letter case ignored;
// an empty charset matches no row.
bool TextEncod::Nomme(QStringView charset) const
{
    if (charset.isEmpty())
        return false;
    if (textcodec::EgalCi(InternetName, charset))
        return true;
    for (const QString &alias : Aliases) {
        if (textcodec::EgalCi(alias, charset))
            return true;
    }
    return false;
}

namespace textcodec {

namespace {

// One row of the fixed table as C strings. An empty alias string gives no aliases, and a null
// converter name means that path is not tried in EncodingList.
struct Ligne {
    const char *nom;       // display name
    const char *internet;  // internet name
    const char *alias;     // other names, separated by '|'
    const char *nomQt;     // converter name tried through Qt (ICU)
    const char *nomIconv;  // converter name tried through glibc iconv
};

// The fixed list. Rows 0 to 6 are the Unicode forms, rows 7 to 87 the other
// named encodings in the alphabetical order of their names, rows 88 to 105
// the sets known by number, in ascending order. Stored row indices (the
// history export's encoding) depend on this order: never reorder it.
// A Mac set that neither ICU nor iconv knows keeps its row without a converter.
const Ligne k_lignes[NbEncodages] = {
    {"UTF8", "UTF-8", "utf8", "UTF-8", nullptr},
    {"UTF16", "UTF-16", "", "UTF-16", nullptr},
    {"UTF16BE", "UTF-16BE", "", "UTF-16BE", nullptr},
    {"UTF16LE", "UTF-16LE", "", "UTF-16LE", nullptr},
    {"UTF32", "UTF-32", "", "UTF-32", nullptr},
    {"UTF32BE", "UTF-32BE", "", "UTF-32BE", nullptr},
    {"UTF32LE", "UTF-32LE", "", "UTF-32LE", nullptr},
    {"ASCII", "US-ASCII", "ascii|us|ANSI_X3.4-1968|ANSI_X3.4-1986|iso-ir-6|ISO646-US|ISO_646.irv:1991|csASCII|cp367|IBM367",
     "US-ASCII", nullptr},
    {"DOSArabic", "IBM864", "cp864|csIBM864", "IBM864", "IBM864"},
    {"DOSBalticRim", "IBM775", "cp775|csPC775Baltic", "IBM775", "IBM775"},
    {"DOSCanadianFrench", "IBM863", "cp863|863|csIBM863", "IBM863", "IBM863"},
    {"DOSChineseSimplif", "GBK", "CP936|MS936|windows-936", "GBK", "GBK"},
    {"DOSCyrillic", "IBM855", "cp855|855|csIBM855", "IBM855", "IBM855"},
    {"DOSGreek", "cp737", "ibm737|ibm-737", "ibm-737", "CP737"},
    {"DOSGreek1", "IBM851", "cp851|851|csIBM851", "IBM851", "IBM851"},
    {"DOSGreek2", "IBM869", "cp869|869|cp-gr|csIBM869", "IBM869", "IBM869"},
    {"DOSHebrew", "IBM862", "cp862|862|csPC862LatinHebrew", "IBM862", "IBM862"},
    {"DOSIcelandic", "IBM861", "cp861|861|cp-is|csIBM861", "IBM861", "IBM861"},
    {"DOSLatin1", "IBM850", "cp850|850|csPC850Multilingual", "IBM850", "IBM850"},
    {"DOSLatin2", "IBM852", "cp852|852|csPCp852", "IBM852", "IBM852"},
    {"DOSLatinUS", "IBM437", "cp437|437|csPC8CodePage437", "IBM437", "IBM437"},
    {"DOSNordic", "IBM865", "cp865|865|csIBM865", "IBM865", "IBM865"},
    {"DOSPortuguese", "IBM860", "cp860|860|csIBM860", "IBM860", "IBM860"},
    {"DOSRussian", "IBM866", "cp866|866|csIBM866", "IBM866", "IBM866"},
    {"DOSTurkish", "IBM857", "cp857|857|csIBM857", "IBM857", "IBM857"},
    {"ISOLatin1", "ISO-8859-1", "iso8859-1|iso_8859-1|ISO_8859-1:1987|latin1|l1|iso-ir-100|IBM819|CP819|csISOLatin1",
     "ISO-8859-1", nullptr},
    {"ISOLatin2", "ISO-8859-2", "iso8859-2|iso_8859-2|ISO_8859-2:1987|latin2|l2|iso-ir-101|csISOLatin2", "ISO-8859-2",
     "ISO-8859-2"},
    {"ISOLatin3", "ISO-8859-3", "iso8859-3|iso_8859-3|ISO_8859-3:1988|latin3|l3|iso-ir-109|csISOLatin3", "ISO-8859-3",
     "ISO-8859-3"},
    {"ISOLatin4", "ISO-8859-4", "iso8859-4|iso_8859-4|ISO_8859-4:1988|latin4|l4|iso-ir-110|csISOLatin4", "ISO-8859-4",
     "ISO-8859-4"},
    {"ISOLatin5", "ISO-8859-9", "iso8859-9|iso_8859-9|ISO_8859-9:1989|latin5|l5|iso-ir-148|csISOLatin5", "ISO-8859-9",
     "ISO-8859-9"},
    {"ISOLatin6", "ISO-8859-10", "iso8859-10|iso_8859-10|ISO_8859-10:1992|latin6|l6|iso-ir-157|csISOLatin6",
     "ISO-8859-10", "ISO-8859-10"},
    {"ISOLatin7", "ISO-8859-13", "iso8859-13|iso_8859-13|latin7|l7|csISO885913", "ISO-8859-13", "ISO-8859-13"},
    {"ISOLatin8", "ISO-8859-14", "iso8859-14|iso_8859-14|ISO_8859-14:1998|latin8|l8|iso-celtic|iso-ir-199|csISO885914",
     "ISO-8859-14", "ISO-8859-14"},
    {"ISOLatin9", "ISO-8859-15", "iso8859-15|iso_8859-15|latin-9|latin9|csISO885915", "ISO-8859-15", "ISO-8859-15"},
    {"ISOLatinArabic", "ISO-8859-6",
     "iso8859-6|iso_8859-6|ISO_8859-6:1987|arabic|iso-ir-127|ECMA-114|ASMO-708|csISOLatinArabic", "ISO-8859-6",
     "ISO-8859-6"},
    {"ISOLatinCyrillic", "ISO-8859-5", "iso8859-5|iso_8859-5|ISO_8859-5:1988|cyrillic|iso-ir-144|csISOLatinCyrillic",
     "ISO-8859-5", "ISO-8859-5"},
    {"ISOLatinGreek", "ISO-8859-7",
     "iso8859-7|iso_8859-7|ISO_8859-7:1987|greek|greek8|iso-ir-126|ELOT_928|ECMA-118|csISOLatinGreek", "ISO-8859-7",
     "ISO-8859-7"},
    {"ISOLatinHebrew", "ISO-8859-8",
     "iso8859-8|iso_8859-8|ISO_8859-8:1988|hebrew|iso-ir-138|csISOLatinHebrew|ISO-8859-8-I|ISO_8859-8-I", "ISO-8859-8",
     "ISO-8859-8"},
    {"KOI8_R", "KOI8-R", "koi8r|csKOI8R", "KOI8-R", "KOI8-R"},
    {"MacArabic", "x-mac-arabic", "", "x-mac-arabic", nullptr},
    {"MacArmenian", "x-mac-armenian", "", "x-mac-armenian", nullptr},
    {"MacBengali", "x-mac-bengali", "", "x-mac-bengali", nullptr},
    {"MacBurmese", "x-mac-burmese", "", "x-mac-burmese", nullptr},
    {"MacCeltic", "x-mac-celtic", "", "x-mac-celtic", nullptr},
    {"MacCentralEurRoman", "x-mac-ce", "x-mac-centraleurroman|x-MacCentralEurope|maccentraleurope",
     "x-mac-centraleurroman", "MAC-CENTRALEUROPE"},
    {"MacChineseSimp", "x-mac-simp-chinese", "", "x-mac-simp-chinese", nullptr},
    {"MacChineseTrad", "x-mac-trad-chinese", "", "x-mac-trad-chinese", nullptr},
    {"MacCroatian", "x-mac-croatian", "", "x-mac-croatian", nullptr},
    {"MacCyrillic", "x-mac-cyrillic", "x-MacCyrillic|mac-cyrillic", "x-mac-cyrillic", "MAC-CYRILLIC"},
    {"MacDevanagari", "x-mac-devanagari", "", "x-mac-devanagari", nullptr},
    {"MacDingbats", "x-mac-dingbats", "", "x-mac-dingbats", nullptr},
    {"MacEthiopic", "x-mac-ethiopic", "", "x-mac-ethiopic", nullptr},
    {"MacExtArabic", "x-mac-extarabic", "", "x-mac-extarabic", nullptr},
    {"MacGaelic", "x-mac-gaelic", "", "x-mac-gaelic", nullptr},
    {"MacGeorgian", "x-mac-georgian", "", "x-mac-georgian", nullptr},
    {"MacGreek", "x-mac-greek", "x-MacGreek", "x-mac-greek", nullptr},
    {"MacGujarati", "x-mac-gujarati", "", "x-mac-gujarati", nullptr},
    {"MacGurmukhi", "x-mac-gurmukhi", "", "x-mac-gurmukhi", nullptr},
    {"MacHebrew", "x-mac-hebrew", "", "x-mac-hebrew", nullptr},
    {"MacIcelandic", "x-mac-icelandic", "x-MacIcelandic|mac-is", "x-mac-icelandic", "MAC-IS"},
    {"MacJapanese", "x-mac-japanese", "", "x-mac-japanese", nullptr},
    {"MacKannada", "x-mac-kannada", "", "x-mac-kannada", nullptr},
    {"MacKhmer", "x-mac-khmer", "", "x-mac-khmer", nullptr},
    {"MacKorean", "x-mac-korean", "", "x-mac-korean", nullptr},
    {"MacLaotian", "x-mac-laotian", "", "x-mac-laotian", nullptr},
    {"MacMalayalam", "x-mac-malayalam", "", "x-mac-malayalam", nullptr},
    {"MacMongolian", "x-mac-mongolian", "", "x-mac-mongolian", nullptr},
    {"MacOriya", "x-mac-oriya", "", "x-mac-oriya", nullptr},
    {"MacRoman", "macintosh", "mac|csMacintosh|x-mac-roman|macroman", "macintosh", "MACINTOSH"},
    {"MacRomanian", "x-mac-romanian", "", "x-mac-romanian", nullptr},
    {"MacSinhalese", "x-mac-sinhalese", "", "x-mac-sinhalese", nullptr},
    {"MacSymbol", "x-mac-symbol", "", "x-mac-symbol", nullptr},
    {"MacTamil", "x-mac-tamil", "", "x-mac-tamil", nullptr},
    {"MacTelugu", "x-mac-telugu", "", "x-mac-telugu", nullptr},
    {"MacThai", "x-mac-thai", "", "x-mac-thai", nullptr},
    {"MacTibetan", "x-mac-tibetan", "", "x-mac-tibetan", nullptr},
    {"MacTurkish", "x-mac-turkish", "x-MacTurkish", "x-mac-turkish", nullptr},
    {"MacVietnamese", "x-mac-vietnamese", "", "x-mac-vietnamese", nullptr},
    {"WindowsArabic", "windows-1256", "cp1256|x-cp1256", "windows-1256", "CP1256"},
    {"WindowsBalticRim", "windows-1257", "cp1257|x-cp1257", "windows-1257", "CP1257"},
    {"WindowsCyrillic", "windows-1251", "cp1251|x-cp1251", "windows-1251", "CP1251"},
    {"WindowsGreek", "windows-1253", "cp1253|x-cp1253", "windows-1253", "CP1253"},
    {"WindowsHebrew", "windows-1255", "cp1255|x-cp1255", "windows-1255", "CP1255"},
    {"WindowsKoreanJohab", "Johab", "windows-1361|cp1361|x-johab", "windows-1361", "JOHAB"},
    {"WindowsLatin1", "windows-1252", "cp1252|x-cp1252", "windows-1252", "CP1252"},
    {"WindowsLatin2", "windows-1250", "cp1250|x-cp1250", "windows-1250", "CP1250"},
    {"WindowsLatin5", "windows-1254", "cp1254|x-cp1254", "windows-1254", "CP1254"},
    {"WindowsVietnamese", "windows-1258", "cp1258|x-cp1258", "windows-1258", "CP1258"},
    {"MacFarsi", "x-mac-farsi", "", "x-mac-farsi", nullptr},
    {"UnicodeV1_1", "ISO-10646-UCS-2", "UCS-2|csUnicode", "ISO-10646-UCS-2", "UCS-2BE"},
    {"JIS_X0201_76", "JIS_X0201", "X0201|csHalfWidthKatakana", "JIS_X0201", nullptr},
    {"JIS_X0208_90", "JIS_X0208-1990", "", "JIS_X0208-1990", nullptr},
    {"JIS_X0212_90", "JIS_X0212-1990", "x0212|iso-ir-159|csISO159JISX02121990", "JIS_X0212-1990", nullptr},
    {"JIS_C6226_78", "JIS_C6226-1978", "iso-ir-42|csISO42JISC62261978", "JIS_C6226-1978", nullptr},
    {"GB_2312_80", "GB2312", "GB_2312-80|csGB2312|EUC-CN|x-euc-cn|chinese|iso-ir-58|csISO58GB231280", "GB2312",
     "GB2312"},
    {"KSC_5601_87", "KS_C_5601-1987", "EUC-KR|csEUCKR|ks_c_5601-1989|KSC_5601|korean|iso-ir-149|csKSC56011987",
     "windows-949", "EUC-KR"},
    {"ISO_2022_JP", "ISO-2022-JP", "csISO2022JP", "ISO-2022-JP", "ISO-2022-JP"},
    {"ISO_2022_JP_2", "ISO-2022-JP-2", "csISO2022JP2", "ISO-2022-JP-2", "ISO-2022-JP-2"},
    {"ISO_2022_CN", "ISO-2022-CN", "", "ISO-2022-CN", "ISO-2022-CN"},
    {"ISO_2022_CN_EXT", "ISO-2022-CN-EXT", "", "ISO-2022-CN-EXT", "ISO-2022-CN-EXT"},
    {"ISO_2022_KR", "ISO-2022-KR", "csISO2022KR", "ISO-2022-KR", "ISO-2022-KR"},
    {"EUC_JP", "EUC-JP", "Extended_UNIX_Code_Packed_Format_for_Japanese|csEUCPkdFmtJapanese|x-euc-jp|eucjp", "EUC-JP",
     "EUC-JP"},
    {"EUC_TW", "EUC-TW", "x-euc-tw|eucTW", "EUC-TW", "EUC-TW"},
    {"HZ_GB_2312", "HZ-GB-2312", "hz", "HZ-GB-2312", nullptr},
    {"NextStepLatin", "x-nextstep", "", "x-nextstep", "NEXTSTEP"},
    {"EBCDIC_CP037", "IBM037", "cp037|ebcdic-cp-us|ebcdic-cp-ca|ebcdic-cp-wt|ebcdic-cp-nl|csIBM037", "IBM037", "IBM037"},
};

// Both directions are required because the same row serves to decode and to encode.
bool QtConnait(const char *nom)
{
    QStringDecoder dec(nom);
    QStringEncoder enc(nom);
    return dec.isValid() && enc.isValid();
}

// Both handles are closed at once. A name that iconv opens in only one direction counts as
// unknown.
bool IconvConnait(const char *nom)
{
    iconv_t versUtf8 = iconv_open("UTF-8", nom);
    if (versUtf8 == iconv_t(-1))
        return false;
    iconv_close(versUtf8);
    iconv_t depuisUtf8 = iconv_open(nom, "UTF-8");
    if (depuisUtf8 == iconv_t(-1))
        return false;
    iconv_close(depuisUtf8);
    return true;
}

// Runs the whole input through iconv. On a byte sequence that is no character
// `surErreur` is told how many input bytes to skip and what to write instead.
QByteArray PasseParIconv(iconv_t cd, QByteArrayView entree, const QByteArray &remplacement, int sautEnErreur(QByteArrayView),
                    bool *erreur)
{
    QByteArray sortie;
    // Output starts at four bytes per input byte, at least 64. For example, 10 input bytes give 64
    // and 100 give 400; E2BIG grows it later.
    sortie.resize(qMax<qsizetype>(64, entree.size() * 4));
    char *in = const_cast<char *>(entree.data());
    size_t inLeft = size_t(entree.size());
    qsizetype ecrit = 0;
    while (true) {
        char *out = sortie.data() + ecrit;
        size_t outLeft = size_t(sortie.size() - ecrit);
        // Once the input is used up, the call with null input writes what the encoder still holds,
        // such as a shift back to the initial state.
        const size_t r = iconv(cd, inLeft ? &in : nullptr, inLeft ? &inLeft : nullptr, &out, &outLeft);
        // outLeft shrank by exactly what this call wrote. The resize keeps the bytes already
        // written, so ecrit stays the running total.
        ecrit = sortie.size() - qsizetype(outLeft);
        if (r != size_t(-1)) {
            if (inLeft == 0)
                break; // the final call above flushed the shift state
            continue;
        }
        // The output buffer ran out. `in`, `inLeft` and `ecrit` already record the progress, so
        // the same call resumes after the growth.
        if (errno == E2BIG) {
            sortie.resize(sortie.size() * 2 + 16);
            continue;
        }
        // EILSEQ: not a character; EINVAL: cut off at the end.
        if (erreur)
            *erreur = true;
        // Room is made for the replacement plus a margin, so the memcpy below stays inside the
        // buffer.
        if (sortie.size() - ecrit < remplacement.size() + 16)
            sortie.resize(sortie.size() * 2 + remplacement.size() + 16);
        memcpy(sortie.data() + ecrit, remplacement.constData(), size_t(remplacement.size()));
        ecrit += remplacement.size();
        // The skip is clamped to at least one byte and at most what remains, so every error moves
        // the input forward and the loop ends.
        const size_t saut = size_t(qMax(1, sautEnErreur(QByteArrayView(in, qsizetype(inLeft)))));
        const size_t pas = qMin(saut, inLeft);
        in += pas;
        inLeft -= pas;
        // After the skip, the converter must not carry a half-read shift state into the next
        // bytes.
        iconv(cd, nullptr, nullptr, nullptr, nullptr); // back to the initial shift state
    }
    // The buffer is cut to what was written.
    sortie.resize(ecrit);
    return sortie;
}

// Used when decoding: each bad byte is skipped alone and gets its own replacement.
int UnOctet(QByteArrayView)
{
    return 1;
}

// Length of the UTF-8 sequence that starts the view (at least 1).
int UnCaractereUtf8(QByteArrayView v)
{
    if (v.isEmpty())
        return 1;
    const uchar c = uchar(v[0]);
    // The length comes from the lead byte: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4.
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // Clamped to the view's length, so a sequence cut off at the end skips only the bytes that
    // remain.
    return int(qMin<qsizetype>(n, v.size()));
}

// Opening a converter by name costs more than decoding most texts: one per
// name of the encodings list (a bounded set) is kept for each thread, its
// state cleared before each use so that every text decodes as with a new one.
QStringDecoder &DecodeurDeLaListe(const QByteArray &nom)
{
    // Each thread has its own map, so no lock is needed, and a decoder's state is never shared
    // between threads.
    thread_local std::map<QByteArray, QStringDecoder> decodeurs;
    auto it = decodeurs.find(nom);
    if (it == decodeurs.end())
        it = decodeurs.try_emplace(nom, nom.constData()).first;
    return it->second;
}

} // namespace

// Each call probes the converters again for every row. The list's index equals the table row,
// which is the stored row index.
QList<TextEncod> EncodingList()
{
    QList<TextEncod> liste;
    liste.reserve(NbEncodages);
    for (const Ligne &l : k_lignes) {
        TextEncod e;
        e.Name = QString::fromLatin1(l.nom);
        e.InternetName = QString::fromLatin1(l.internet);
        const QString alias = QString::fromLatin1(l.alias);
        if (!alias.isEmpty())
            e.Aliases = alias.split(u'|');
        // Qt is preferred; ParIconv is set only when falling back to iconv. When neither knows the
        // name, Converter stays empty and HasConverter is false.
        if (l.nomQt && QtConnait(l.nomQt)) {
            e.Converter = l.nomQt;
        } else if (l.nomIconv && IconvConnait(l.nomIconv)) {
            e.Converter = l.nomIconv;
            e.ParIconv = true;
        }
        liste.append(e);
    }
    return liste;
}

QString DecodeOctets(const TextEncod &encod, QByteArrayView octets)
{
    // Empty input returns an empty string before any converter is looked up.
    if (octets.isEmpty())
        return QString();
    // Latin 1 maps every byte to one character, so a row without a converter still yields text of
    // the same length.
    if (!encod.HasConverter())
        return QString::fromLatin1(octets);
    if (!encod.ParIconv) {
        QStringDecoder &dec = DecodeurDeLaListe(encod.Converter);
        if (dec.isValid()) {
            // The cached decoder may hold state from the previous text, such as half a multibyte
            // sequence; the reset makes each text decode as if by a new decoder.
            dec.resetState();
            return dec.decode(octets);
        }
        return QString::fromLatin1(octets);
    }
    // An iconv handle is opened and closed on each call, unlike the cached Qt decoders.
    iconv_t cd = iconv_open("UTF-8", encod.Converter.constData());
    if (cd == iconv_t(-1))
        return QString::fromLatin1(octets);
    const QByteArray utf8 = PasseParIconv(cd, octets, QByteArrayLiteral("\xEF\xBF\xBD"), UnOctet, nullptr);
    iconv_close(cd);
    return QString::fromUtf8(utf8);
}

// Tries three sources in order: the list's row with a converter; the system converter of that
// name; then Latin 1.
QString DecodeCharset(const QList<TextEncod> &encodFich, QStringView charset, QByteArrayView octets)
{
    if (octets.isEmpty())
        return QString();
    const qint16 rang = RangDuCharset(encodFich, charset);
    // A list row that names the charset and has a converter wins over the system's own converters.
    if (rang >= 0 && rang < encodFich.size() && encodFich.at(rang).HasConverter())
        return DecodeOctets(encodFich.at(rang), octets);
    // A charset the list does not name (Shift_JIS, Big5, GB18030, …): the
    // system's own converter of that name, when the name is a charset name.
    const QByteArray nom = charset.toLatin1().trimmed();
    // The name must be 1 to 64 bytes of letters, digits and "-_.:+" before Qt or iconv sees it.
    // "Shift_JIS" passes and "utf 8" fails because of the blank. Blanks at either end are already
    // trimmed.
    bool nomValide = !nom.isEmpty() && nom.size() <= 64;
    for (char c : nom) {
        nomValide = nomValide
            && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
                || c == '.' || c == ':' || c == '+');
    }
    if (nomValide) {
        // A new decoder on each call; these names are not from the bounded list, so they are not
        // cached.
        QStringDecoder dec(nom.constData());
        if (dec.isValid())
            return dec.decode(octets);
        iconv_t cd = iconv_open("UTF-8", nom.constData());
        if (cd != iconv_t(-1)) {
            const QByteArray utf8 = PasseParIconv(cd, octets, QByteArrayLiteral("\xEF\xBF\xBD"), UnOctet, nullptr);
            iconv_close(cd);
            return QString::fromUtf8(utf8);
        }
    }
    if (rang >= 0 && rang < encodFich.size())
        return DecodeOctets(encodFich.at(rang), octets);
    return QString::fromLatin1(octets);
}

// `perte` starts false. The function returns false only when no converter can be used; lost
// characters still give true.
bool EncodeTexte(const TextEncod &encod, QStringView texte, QByteArray *octets, QString *erreur, bool *perte)
{
    if (perte)
        *perte = false;
    if (!encod.HasConverter()) {
        if (erreur)
            *erreur = QStringLiteral("Le jeu de caractères « %1 » ne peut pas être écrit sur ce système : "
                                     "aucun convertisseur ne le prend en charge.")
                          .arg(encod.Name);
        return false;
    }
    if (!encod.ParIconv) {
        // The encoder is created on each call; only decoders are cached.
        QStringEncoder enc(encod.Converter.constData());
        if (!enc.isValid()) {
            if (erreur)
                *erreur = QStringLiteral("Le convertisseur « %1 » n'est pas disponible.")
                              .arg(QString::fromLatin1(encod.Converter));
            return false;
        }
        *octets = enc.encode(texte);
        // hasError reports that characters the set lacks were written as substitutes.
        if (perte)
            *perte = enc.hasError();
        return true;
    }
    iconv_t cd = iconv_open(encod.Converter.constData(), "UTF-8");
    if (cd == iconv_t(-1)) {
        if (erreur)
            *erreur = QStringLiteral("Le convertisseur « %1 » n'est pas disponible.")
                          .arg(QString::fromLatin1(encod.Converter));
        return false;
    }
    bool err = false;
    *octets = PasseParIconv(cd, texte.toUtf8(), QByteArrayLiteral("?"), UnCaractereUtf8, &err);
    iconv_close(cd);
    if (perte)
        *perte = err;
    return true;
}

// A linear scan in list order, so a name that two rows carry resolves to the lower row.
qint16 RangDuCharset(const QList<TextEncod> &encodFich, QStringView charset)
{
    if (charset.isEmpty())
        return -1;
    for (qsizetype i = 0; i < encodFich.size(); ++i) {
        if (encodFich[i].Nomme(charset))
            return qint16(i);
    }
    return -1;
}

namespace {

// The characters that end a charset name in header or HTML text.
bool FinDeNom(QChar c)
{
    switch (c.unicode()) {
    case u';':
    case u'"':
    case u'\'':
    case u' ':
    case u'\t':
    case u'\r':
    case u'\n':
    case u'>':
    case u',':
        return true;
    default:
        return false;
    }
}

// The charset name that starts at `k`: everything up to ";", a quote, a
// blank, ">" or the line end.
QStringView NomDepuis(QStringView texte, qsizetype k)
{
    // For example, from k=0 in `utf-8"; x` the scan stops at the quote and gives "utf-8".
    qsizetype fin = k;
    while (fin < texte.size() && !FinDeNom(texte[fin]))
        ++fin;
    return texte.mid(k, fin - k);
}

// An empty name or one that no row matches gives the Latin 1 row.
qint16 RangOuLatin1(const QList<TextEncod> &encodFich, QStringView nom)
{
    const qint16 r = RangDuCharset(encodFich, nom);
    return r >= 0 ? r : RangLatin1;
}

} // namespace

// The encoded word, when present, takes precedence over the leading token.
qint16 CherchEncod2(const QList<TextEncod> &encodFich, QStringView texte)
{
    // An encoded word names its charset between "=?" and the next "?"; an
    // RFC 2231 language ("*fr") after the name is not part of it.
    const qsizetype ew = texte.indexOf(u"=?");
    if (ew >= 0) {
        const qsizetype fin = texte.indexOf(u'?', ew + 2);
        // `fin > ew + 2` requires a non-empty name between "=?" and "?".
        if (fin > ew + 2) {
            QStringView nom = texte.mid(ew + 2, fin - ew - 2);
            // For example, "utf-8*fr" becomes "utf-8".
            const qsizetype etoile = nom.indexOf(u'*');
            if (etoile >= 0)
                nom = nom.left(etoile);
            // A name holding a separator, as in "=?a b?", is not taken as a charset; the leading
            // token is used instead.
            bool propre = true;
            for (QChar c : nom) {
                if (FinDeNom(c))
                    propre = false;
            }
            if (propre)
                return RangOuLatin1(encodFich, nom);
        }
    }
    // Leading blanks and one opening quote are skipped. For example, ` "iso-8859-2"` gives
    // "iso-8859-2", since the closing quote ends the name.
    qsizetype k = 0;
    while (k < texte.size() && (texte[k] == u' ' || texte[k] == u'\t'))
        ++k;
    if (k < texte.size() && (texte[k] == u'"' || texte[k] == u'\''))
        ++k;
    return RangOuLatin1(encodFich, NomDepuis(texte, k));
}

// Each part searches for "charset=" after its own Content-type header. A charset that has the
// other part's header between them is rejected. Headers are matched regardless of letter case.
qint16 ChercheEncod(const QList<TextEncod> &encodFich, bool html, QStringView source, QStringView fallback)
{
    static const QString k_html = QStringLiteral("Content-type: text/html");
    static const QString k_plain = QStringLiteral("Content-type: text/plain");
    static const QString k_charset = QStringLiteral("charset=");

    const qsizetype h = IndexCi(source, k_html);
    const qsizetype p = IndexCi(source, k_plain);
    qsizetype c = -1;
    if (!html) {
        // With no text/plain header, the search starts at the source's beginning.
        const qsizetype s = p >= 0 ? p + k_plain.size() : 0;
        c = IndexCi(source, k_charset, s);
        if (c >= 0) {
            // An HTML header between them: that charset belongs to the HTML part.
            const bool entre = p >= 0 ? (s < h && h < c) : (h >= 0 && h < c);
            if (entre)
                c = -1;
        }
    } else if (h >= 0) {
        const qsizetype s = h + k_html.size();
        c = IndexCi(source, k_charset, s);
        // A text/plain header between the HTML header and the charset means the charset belongs to
        // the plain part.
        if (c >= 0 && s < p && p < c)
            c = -1;
    } else {
        // HTML was asked for but no HTML header exists: the second "charset=" is taken when there
        // is one, else the first.
        c = IndexCi(source, k_charset);
        if (c >= 0) {
            const qsizetype second = IndexCi(source, k_charset, c + k_charset.size());
            if (second >= 0)
                c = second;
        }
    }
    QStringView lu = source;
    // The fallback text is searched only when the source gave nothing usable for this part.
    if (c < 0) {
        c = IndexCi(fallback, k_charset);
        lu = fallback;
    }
    if (c < 0)
        return RangLatin1;

    // The value may be quoted, and in a quoted-printable body "=" stands as "=3D".
    qsizetype k = c + k_charset.size();
    // Longer prefixes come first. If "=3D" matched before `=3D"`, the quote would be left in front
    // of the name and NomDepuis would return an empty name. At most one prefix is removed.
    static const char16_t *const k_prefixes[] = {u"=3D\"", u"=3D", u"3D\"", u"3D", u"\"", u"'"};
    for (const char16_t *prefixe : k_prefixes) {
        const QStringView pv(prefixe);
        if (EstA(lu, k, pv)) {
            k += pv.size();
            break;
        }
    }
    return RangOuLatin1(encodFich, NomDepuis(lu, k));
}

// Removes only the openings. The encoded text and the closing "?=" stay, so "=?utf-8?Q?abc?="
// gives "abc?=".
QString NettoieIso(QStringView texte)
{
    QString res;
    qsizetype copie = 0; // input copied up to here
    qsizetype i = texte.indexOf(u"=?");
    while (i >= 0) {
        const qsizetype n = texte.indexOf(u'?', i + 2);
        // An opening needs exactly one character between its second and third "?"; the text before
        // it is copied and the opening skipped.
        if (n >= 0 && n + 2 < texte.size() && texte[n + 2] == u'?') {
            res.append(texte.mid(copie, i - copie));
            copie = n + 3;
            i = texte.indexOf(u"=?", copie);
        } else {
            // Not an opening: it stays in the text, and the search resumes after this "=?".
            i = texte.indexOf(u"=?", i + 2);
        }
    }
    res.append(texte.mid(copie));
    return res;
}

} // namespace textcodec
