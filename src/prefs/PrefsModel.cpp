#include "prefs/PrefsModel.h"

#include "core/Validateurs.h"

#include "prefs/CoDec.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Prefs {

namespace {

// The keys, in the order in which the file holds them.
enum Cle : int {
    // global keys 1 to 44
    kDateLaunch, kAutoCheckUpdate, kAfficherHelpTag, kFenetrMainVisibl, kFenetreWinMain, kFenetreWinLog,
    kFenetreWinMessage, kEmailCopieMoi, kSeparator, kTabPanel, kFichierLog, kHistMaxTaille, kEncodageHist,
    kPathMailApp, kLaunchAppApresPurge, kReleverApresPurge, kReleverAuto, kPurgerAuto, kDelaiTempo,
    kNbreLigneACharger, kVerifierDestinataires, kLargColonnes, kTri, kTailleTexteListe, kTailleTexteEdField,
    kFenetreCpteMessGlobale, kAffCpteMess, kFenetreCpteMess, kAffDetails, kFenetreDetails, kAffSocket,
    kFenetreSocket, kMotsGras, kPasQuitQdClose, kAutoActivWin, kAutoHideWin, kDessBadgeIcon, kBounceDock,
    kQueSiNouvMess, kVolumeSonore, kPasSuppSiIDdiff, kUtiliserTrousseau, kSauvPortDsNomClef, kLancementPasse,
    // account block keys 1 to 19
    kNomCompte, kAdrEmail, kNomUtil, kMotDePasse, kPasseCrypt, kNomServeur, kPortEmail, kSecureSL, kSSLType,
    kInclure, kNomSmtpUtil, kMotSmtpDePasse, kNomSmtpServeur, kPortSmtp, kSecureSmtpSL, kSSLSmtpType,
    kSmtpMode, kSmtpAuthentification, kSignatureEmail,
    // the block terminator and the key of a beta version
    kTerminateur, kAncienne,
    kNbCles
};

const QStringView kNoms[kNbCles] = {
    u"Date Launch", u"Auto Check Update", u"Afficher HelpTag", u"Fenetr Main Visibl", u"Fenetre WinMain",
    u"Fenetre WinLog", u"Fenetre WinMessage", u"Email Copie Moi", u"Separator", u"TabPanel Mess-Filtr",
    u"Fichier Log", u"Hist Max Taille", u"Encodage Hist", u"Path Mail App", u"Launch App apres Purge",
    u"Relever apres Purge", u"Relever Auto", u"Purger Auto", u"Delai Tempo", u"Nbre Ligne a Charger",
    u"Verifier Destinataires", u"Larg Colonnes Liste Mess", u"Tri ListeMess Col et Dir apres Rel",
    u"Taille Texte Liste", u"Taille Texte EdField", u"Fenetre CpteMess Globale", u"Aff CpteMess",
    u"Fenetre CpteMess", u"Aff Details", u"Fenetre Details", u"Aff Socket", u"Fenetre Socket",
    u"Mots Filtres en Gras", u"Pas Quit quand Close", u"Auto Activ WinMain", u"Auto Hide WinMain",
    u"Dess Badge Icon", u"Bounce Dock", u"Que Si Nouv Mess", u"Volume Sonore", u"Pas Supp si ID diff",
    u"Utiliser Trousseau d'acces", u"Sauv Port ds Nom Clef", u"Lancement Passe v3",
    u"Nom Compte", u"Adr Email", u"Nom Util", u"Mot de Passe", u"Passe Crypt", u"Nom Serveur", u"Port Email",
    u"Secure SL", u"SSL Type", u"Inclure ds Relever", u"Nom Smtp Util", u"Mot Smtp de Passe",
    u"Nom Smtp Serveur", u"Port Smtp", u"Secure Smtp SL", u"SSL Smtp Type", u"Smtp Mode",
    u"Smtp Authentification", u"Signature Email",
    CleTerminateur, CleAncienne,
};

// Keys are matched ignoring letter case.
const QHash<QString, int> &IndexCles()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < kNbCles; ++i)
            h.insert(kNoms[i].toString().toCaseFolded(), i);
        return h;
    }();
    return index;
}

// Example values of an account made from defaults: they show the form of each field.
const QString kAdrExemple = QStringLiteral("moi@exemple.test moi.aussi@exemple.test");
// The user name is the first address's part before "@", as most servers want it.
const QString kUtilExemple = kAdrExemple.section(u' ', 0, 0).section(u'@', 0, 0);
const QString kServeurExemple = QStringLiteral("pop.exemple.test");
const QString kSignatureDefaut = QStringLiteral("--\nSent from Sordane");

const QString kFinLigne = QStringLiteral("\r\n");

// A single-line value never holds a line end: it would split its line and
// could bring in a key of its own.
QString UneLigne(QString v)
{
    for (QChar &c : v)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return v;
}

// The signature keeps its lines: each line end becomes one TAB.
QString SignaturEnLigne(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\r') {
            out.append(u'\t');
            if (i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out.append(u'\t');
        } else {
            out.append(c);
        }
    }
    return out;
}

QString SignaturDeLigne(const QString &v)
{
    QString out = v;
    out.replace(u'\t', kFinLigne);
    return out;
}

QString TexteBool(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

class Redacteur
{
public:
    void Ligne(int cle, const QString &valeur)
    {
        m_texte.append(kNoms[cle]);
        m_texte.append(Separateur);
        m_texte.append(valeur);
        m_texte.append(kFinLigne);
    }
    void Texte(int cle, const QString &v) { Ligne(cle, UneLigne(v)); }
    void Bool(int cle, bool b) { Ligne(cle, TexteBool(b)); }
    void Nombre(int cle, qint64 n) { Ligne(cle, QString::number(n)); }
    void Terminateur()
    {
        m_texte.append(CleTerminateur);
        m_texte.append(Separateur);
        m_texte.append(ValTerminateur);
        m_texte.append(kFinLigne);
    }
    QString &Texte() { return m_texte; }

private:
    QString m_texte;
};

// The stored form of a password: scrambled, or kept as it was read when it
// could not be unscrambled and nobody has set it since (setting it, even to
// nothing, drops the kept form: PoserPassIn, PoserPassOut).
QString PassAStocker(const QString &clair, const QString &stocke, const QString &clef)
{
    if (clair.isEmpty() && !stocke.isEmpty())
        return stocke;
    return Fncts::CoDec(clair, clef, true, 1);
}

// Cuts the bytes into lines at CR LF, LF or CR, and decodes them as UTF-8. A
// line that is not valid UTF-8 is taken byte for byte (Latin-1) rather than
// losing its characters.
QList<QString> Lignes(QByteArray octets)
{
    if (octets.startsWith("\xEF\xBB\xBF"))
        octets.remove(0, 3);
    QList<QString> lignes;
    QStringDecoder entier(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texte = entier.decode(octets);
    const bool toutUtf8 = !entier.hasError();

    auto decoder = [&](qsizetype debut, qsizetype fin) {
        if (toutUtf8)
            return QString();
        const QByteArrayView b(octets.constData() + debut, fin - debut);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString s = utf8.decode(b);
        if (utf8.hasError())
            s = QString::fromLatin1(b);
        return s;
    };

    if (toutUtf8) {
        qsizetype debut = 0;
        const qsizetype n = texte.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = texte[i];
            if (c == u'\r' || c == u'\n') {
                lignes.append(texte.mid(debut, i - debut));
                if (c == u'\r' && i + 1 < n && texte[i + 1] == u'\n')
                    ++i;
                debut = i + 1;
            }
        }
        if (debut < n)
            lignes.append(texte.mid(debut));
    } else {
        qsizetype debut = 0;
        const qsizetype n = octets.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char c = octets[i];
            if (c == '\r' || c == '\n') {
                lignes.append(decoder(debut, i));
                if (c == '\r' && i + 1 < n && octets[i + 1] == '\n')
                    ++i;
                debut = i + 1;
            }
        }
        if (debut < n)
            lignes.append(decoder(debut, n));
    }
    return lignes;
}

// Nothing but a UTF-8 byte-order mark and blanks: as good as an empty file.
bool Vierge(const QByteArray &octets)
{
    const qsizetype debut = octets.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (qsizetype i = debut; i < octets.size(); ++i)
        if (!std::strchr(" \t\r\n\f\v", octets[i]) || octets[i] == '\0')
            return false;
    return true;
}

// A byte-order mark of UTF-16 or UTF-32 (UTF-32 LE begins as UTF-16 LE).
bool BomEtranger(const QByteArray &octets)
{
    return octets.startsWith("\xFF\xFE") || octets.startsWith("\xFE\xFF")
        || octets.startsWith(QByteArray("\x00\x00\xFE\xFF", 4));
}

// Unscrambles the passwords read as stored forms. A stored form that does
// not unscramble into text stays stored, to be written back unchanged.
void DecoderPass(FicheCpte &c, const QString &clef, int *nbNonDecodes)
{
    auto un = [&](QString &clair, QString &stocke) {
        clair.clear();
        if (stocke.isEmpty())
            return;
        if (auto t = Fncts::DecoderStrict(stocke, clef, 1)) {
            clair = *t;
            stocke.clear();
        } else {
            ++*nbNonDecodes;
        }
    };
    un(c.UserPassIn, c.PassInStocke);
    un(c.UserPassOut, c.PassOutStocke);
}

} // namespace

// --- value forms -------------------------------------------------------------

qint64 ValNombre(QStringView t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && (t[i] == u' ' || t[i] == u'\t'))
        ++i;
    bool negatif = false;
    if (i < n && (t[i] == u'-' || t[i] == u'+')) {
        negatif = t[i] == u'-';
        ++i;
    }
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 v = 0;
    for (; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i) {
        const int d = t[i].unicode() - u'0';
        if (v > (kMax - d) / 10) {
            v = kMax;
            // the rest of the digits changes nothing
            while (i < n && t[i] >= u'0' && t[i] <= u'9')
                ++i;
            break;
        }
        v = v * 10 + d;
    }
    return negatif ? -v : v;
}

qint16 Val16(QStringView t)
{
    return qint16(quint16(quint64(ValNombre(t)) & 0xFFFF));
}

bool ValBool(QStringView t)
{
    return t.compare(u"True", Qt::CaseInsensitive) == 0;
}

quint16 ValPort(QStringView t, quint16 defaut)
{
    const qint64 v = ValNombre(t);
    if (v >= 1 && v <= 65535)
        return quint16(v);
    if (v >= -32768 && v <= -1)
        return quint16(v + 65536);
    return defaut;
}

QString Champ(const QString &texte, QChar sep, int n)
{
    qsizetype debut = 0;
    for (int k = 1; k < n; ++k) {
        const qsizetype p = texte.indexOf(sep, debut);
        if (p < 0)
            return QString();
        debut = p + 1;
    }
    const qsizetype fin = texte.indexOf(sep, debut);
    return fin < 0 ? texte.mid(debut) : texte.mid(debut, fin - debut);
}

Cadre ValCadre(const QString &texte)
{
    return Cadre{Val16(Champ(texte, u',', 1)), Val16(Champ(texte, u',', 2)), Val16(Champ(texte, u',', 3)),
                 Val16(Champ(texte, u',', 4))};
}

QString TexteCadre(const Cadre &c)
{
    return QStringLiteral("%1,%2,%3,%4").arg(c.L).arg(c.T).arg(c.W).arg(c.H);
}

Cadre RegleCadre(const Cadre &c, int largeurEcran, int hauteurEcran)
{
    bool refuse = c.L < 0 || c.T < 38 || c.W < MinLargeurMain || c.H < MinHauteurMain;
    if (largeurEcran > 0 && hauteurEcran > 0)
        refuse = refuse || int(c.L) + c.W > largeurEcran || int(c.T) + c.H > hauteurEcran;
    if (refuse)
        return Cadre{10, 50, MinLargeurMain, MinHauteurMain};
    return c;
}

QString TexteDateSQL(const QDateTime &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime DateDeTexteSQL(const QString &texte)
{
    QDateTime d = QDateTime::fromString(texte, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime::fromString(texte, QStringLiteral("yyyy-MM-dd"));
    return d;
}

FicheCpte CompteDefaut(const QString &nom)
{
    FicheCpte c;
    c.UserCpte = nom;
    c.UserEmail = kAdrExemple;
    c.UserNameIn = kUtilExemple;
    c.PopServer = kServeurExemple;
    c.PortEmail = 110;
    c.PortSmtp = 25;
    c.Include = true;
    // -1 until checked on the terminator
    c.SSLTypeIn = -1;
    c.SSLTypeOut = -1;
    c.SmtpMode = -1;
    c.Signatur = kSignatureDefaut;
    c.NbMessage = -1;
    return c;
}

// --- writing -----------------------------------------------------------------

QByteArray PrefsModel::Ecrire(bool modeTrousseau) const
{
    Redacteur r;
    r.Texte().reserve(2048 + Comptes.size() * 700);
    r.Texte(kDateLaunch, DateLaunch);
    r.Bool(kAutoCheckUpdate, AutoCheckUpdt);
    r.Bool(kAfficherHelpTag, AffHelpTag);
    r.Bool(kFenetrMainVisibl, WMvisible);
    r.Ligne(kFenetreWinMain, TexteCadre(FenetreWinMain));
    r.Ligne(kFenetreWinLog, TexteCadre(FenetreWinLog));
    r.Ligne(kFenetreWinMessage, TexteCadre(FenetreWinMessage));
    r.Bool(kEmailCopieMoi, EmCcMoi);
    r.Nombre(kSeparator, Separator);
    r.Nombre(kTabPanel, TabPanelMessFiltr);
    r.Texte(kFichierLog, FichierLog);
    r.Nombre(kHistMaxTaille, HistMaxTaille);
    r.Nombre(kEncodageHist, EncodageHist);
    r.Texte(kPathMailApp, PathMailApp);
    r.Bool(kLaunchAppApresPurge, LaunchAppApresPurge);
    r.Bool(kReleverApresPurge, ReleverApresPurge);
    r.Bool(kReleverAuto, ReleverAuto);
    r.Bool(kPurgerAuto, PurgerAuto);
    r.Texte(kDelaiTempo, DelaiTempo);
    r.Texte(kNbreLigneACharger, NbreLigneACharger);
    r.Bool(kVerifierDestinataires, VerifierDestinataires);
    r.Texte(kLargColonnes, LargColonnesListeMess);
    r.Ligne(kTri, QString::number(LBmessSortCol) + u'\t' + QString::number(LBmessSortDir));
    r.Nombre(kTailleTexteListe, TailleTexteListe);
    r.Nombre(kTailleTexteEdField, TailleTexteEdField);
    r.Bool(kFenetreCpteMessGlobale, WinCptMessGlobal);
    r.Bool(kAffCpteMess, AffCpteMess);
    r.Ligne(kFenetreCpteMess, TexteCadre(FenetreCpteMess));
    r.Bool(kAffDetails, AffDetails);
    r.Texte(kFenetreDetails, FenetreDetails);
    r.Bool(kAffSocket, AffSocket);
    r.Texte(kFenetreSocket, FenetreSocket);
    r.Bool(kMotsGras, MotsGras);
    r.Bool(kPasQuitQdClose, PasQuitQdClose);
    r.Bool(kAutoActivWin, AutoActivWin);
    r.Bool(kAutoHideWin, AutoHideWin);
    r.Bool(kDessBadgeIcon, DrBadgeIcon);
    r.Bool(kBounceDock, BounceDock);
    r.Bool(kQueSiNouvMess, QueSiNouvMess);
    r.Nombre(kVolumeSonore, VolSon);
    r.Bool(kPasSuppSiIDdiff, PasSuppSiIDdiff);
    r.Bool(kUtiliserTrousseau, UtilTroussAcces);
    r.Bool(kSauvPortDsNomClef, PortDsNomClef);
    // The start-up password travels with the launch date of the same save.
    r.Ligne(kLancementPasse, Fncts::CoDec(AppPassW + u'\t' + UneLigne(DateLaunch), Fncts::kTarVex, true, 1));

    const QString clef = Fncts::ClefCoDec(AppPassW);
    for (const FicheCpte &c : Comptes) {
        r.Texte(kNomCompte, c.UserCpte);
        r.Texte(kAdrEmail, c.UserEmail);
        r.Texte(kNomUtil, c.UserNameIn);
        if (!modeTrousseau)
            r.Texte(kMotDePasse, PassAStocker(c.UserPassIn, c.PassInStocke, clef));
        r.Bool(kPasseCrypt, c.PassCrypt);
        r.Texte(kNomServeur, c.PopServer);
        r.Nombre(kPortEmail, c.PortEmail);
        r.Bool(kSecureSL, c.SecureSLin);
        r.Nombre(kSSLType, c.SSLTypeIn);
        r.Bool(kInclure, c.Include);
        r.Texte(kNomSmtpUtil, c.UserNameOut);
        QString smtp;
        if (!modeTrousseau)
            smtp = PassAStocker(c.UserPassOut, c.PassOutStocke, clef);
        else if (c.UserPassOut == c.UserPassIn) // passwords compare exactly
            smtp = Fncts::CoDec(MarqueTrousseau.toString(), clef, true, 1);
        if (!smtp.isEmpty())
            r.Texte(kMotSmtpDePasse, smtp);
        r.Texte(kNomSmtpServeur, c.SmtpServer);
        r.Nombre(kPortSmtp, c.PortSmtp);
        r.Bool(kSecureSmtpSL, c.SecureSLout);
        r.Nombre(kSSLSmtpType, c.SSLTypeOut);
        r.Nombre(kSmtpMode, c.SmtpMode);
        r.Bool(kSmtpAuthentification, c.Authentif);
        r.Ligne(kSignatureEmail, SignaturEnLigne(c.Signatur));
        r.Terminateur();
    }
    return r.Texte().toUtf8();
}

// --- reading -----------------------------------------------------------------

PrefsModel PrefsModel::Lire(const QByteArray &octets, const QString &dateDuJour, const QString &nomCompteDefaut,
                            const QString &mailAppDefaut)
{
    PrefsModel m;
    m.PathMailApp = mailAppDefaut;
    m.DateLaunch = dateDuJour;
    m.DateDerLaunch = DateDeTexteSQL(dateDuJour);

    const QHash<QString, int> &index = IndexCles();
    FicheCpte enCours = CompteDefaut(nomCompteDefaut);

    auto fermer = [&m](FicheCpte c) {
        c.SSLTypeIn = ReglesApp::VrifSSLtype(c.SSLTypeIn);
        c.SSLTypeOut = ReglesApp::VrifSSLtype(c.SSLTypeOut);
        c.SmtpMode = ReglesApp::VrifSMTPmode(c.SmtpMode);
        c.NbMessage = -1;
        m.Comptes.append(std::move(c));
    };

    bool blocOuvert = false; // an account key read since the last terminator
    const QList<QString> lignes = Lignes(octets);
    for (const QString &ligne : lignes) {
        const qsizetype sep = ligne.indexOf(Separateur);
        if (sep <= 0)
            continue;
        const auto it = index.constFind(ligne.left(sep).toCaseFolded());
        if (it == index.constEnd())
            continue;
        const QString v = ligne.mid(sep + Separateur.size());
        if (*it >= kNomCompte && *it <= kSignatureEmail)
            blocOuvert = true;
        switch (*it) {
        case kDateLaunch: {
            m.DateLaunch = v;
            const QDateTime d = DateDeTexteSQL(v);
            if (d.isValid())
                m.DateDerLaunch = d;
            break;
        }
        case kAutoCheckUpdate: m.AutoCheckUpdt = ValBool(v); break;
        case kAfficherHelpTag: m.AffHelpTag = ValBool(v); break;
        case kFenetrMainVisibl: m.WMvisible = ValBool(v); break;
        case kFenetreWinMain: m.FenetreWinMain = ValCadre(v); break;
        case kFenetreWinLog: m.FenetreWinLog = ValCadre(v); break;
        case kFenetreWinMessage: m.FenetreWinMessage = ValCadre(v); break;
        case kEmailCopieMoi: m.EmCcMoi = ValBool(v); break;
        case kSeparator: m.Separator = Val16(v); break;
        case kTabPanel: m.TabPanelMessFiltr = Val16(v); break;
        case kFichierLog: m.FichierLog = v; break;
        case kHistMaxTaille:
            m.HistMaxTaille = qint32(std::clamp<qint64>(ValNombre(v), 100, std::numeric_limits<qint32>::max()));
            break;
        case kEncodageHist: m.EncodageHist = qint16(std::clamp<qint64>(ValNombre(v), 0, DerniereLigneEncod)); break;
        case kPathMailApp: m.PathMailApp = v; break;
        case kLaunchAppApresPurge: m.LaunchAppApresPurge = ValBool(v); break;
        case kReleverApresPurge: m.ReleverApresPurge = ValBool(v); break;
        case kReleverAuto: m.ReleverAuto = ValBool(v); break;
        case kPurgerAuto: m.PurgerAuto = ValBool(v); break;
        case kDelaiTempo: m.DelaiTempo = v; break;
        case kNbreLigneACharger: m.NbreLigneACharger = v; break;
        case kVerifierDestinataires: m.VerifierDestinataires = ValBool(v); break;
        case kLargColonnes:
            if (v.count(u',') + 1 == 13)
                m.LargColonnesListeMess = v;
            break;
        case kTri:
            m.LBmessSortCol = Val16(Champ(v, u'\t', 1));
            m.LBmessSortDir = Val16(Champ(v, u'\t', 2));
            break;
        case kTailleTexteListe: {
            const qint16 n = Val16(v);
            if (n >= 0 && n < 8)
                m.TailleTexteListe = n;
            break;
        }
        case kTailleTexteEdField: {
            const qint16 n = Val16(v);
            if (n >= 0 && n < 11)
                m.TailleTexteEdField = n;
            break;
        }
        case kFenetreCpteMessGlobale: m.WinCptMessGlobal = ValBool(v); break;
        case kAffCpteMess: m.AffCpteMess = ValBool(v); break;
        case kFenetreCpteMess: m.FenetreCpteMess = ValCadre(v); break;
        case kAffDetails: m.AffDetails = ValBool(v); break;
        case kFenetreDetails:
            m.FenetreDetails = v;
            m.Lecture.FenetreDetailsLue = true;
            break;
        case kAffSocket: m.AffSocket = ValBool(v); break;
        case kFenetreSocket:
            m.FenetreSocket = v;
            m.Lecture.FenetreSocketLue = true;
            break;
        case kMotsGras: m.MotsGras = ValBool(v); break;
        case kPasQuitQdClose: m.PasQuitQdClose = ValBool(v); break;
        case kAutoActivWin: m.AutoActivWin = ValBool(v); break;
        case kAutoHideWin: m.AutoHideWin = ValBool(v); break;
        case kDessBadgeIcon: break; // no badge on this platform: the option stays off
        case kBounceDock: m.BounceDock = ValBool(v); break;
        case kQueSiNouvMess: m.QueSiNouvMess = ValBool(v); break;
        case kVolumeSonore: m.VolSon = Val16(v); break;
        case kPasSuppSiIDdiff: m.PasSuppSiIDdiff = ValBool(v); break;
        case kUtiliserTrousseau: m.UtilTroussAcces = ValBool(v); break;
        case kSauvPortDsNomClef: m.PortDsNomClef = ValBool(v); break;
        case kLancementPasse: {
            // "password TAB date", exactly two fields: a start-up password
            // holding a TAB is refused, and so is one whose "Date Launch"
            // line was changed since the save.
            m.AppPassW.clear();
            const std::optional<QString> t = Fncts::DecoderStrict(v, Fncts::kTarVex, 1);
            if (!t || t->count(u'\t') != 1)
                break;
            const qsizetype tab = t->indexOf(u'\t');
            if (t->mid(tab + 1) == m.DateLaunch)
                m.AppPassW = t->left(tab);
            break;
        }
        case kNomCompte: enCours.UserCpte = v; break;
        case kAdrEmail: enCours.UserEmail = v; break;
        case kNomUtil: enCours.UserNameIn = v; break;
        case kMotDePasse: enCours.PassInStocke = v; break;
        case kPasseCrypt: enCours.PassCrypt = ValBool(v); break;
        case kNomServeur: enCours.PopServer = v; break;
        case kPortEmail: enCours.PortEmail = ValPort(v, 110); break;
        case kSecureSL: enCours.SecureSLin = ValBool(v); break;
        case kSSLType: enCours.SSLTypeIn = Val16(v); break;
        case kInclure: enCours.Include = ValBool(v); break;
        case kNomSmtpUtil: enCours.UserNameOut = v; break;
        case kMotSmtpDePasse: enCours.PassOutStocke = v; break;
        case kNomSmtpServeur: enCours.SmtpServer = v; break;
        case kPortSmtp: enCours.PortSmtp = ValPort(v, 25); break;
        case kSecureSmtpSL: enCours.SecureSLout = ValBool(v); break;
        case kSSLSmtpType: enCours.SSLTypeOut = Val16(v); break;
        case kSmtpMode: enCours.SmtpMode = Val16(v); break;
        case kSmtpAuthentification: enCours.Authentif = ValBool(v); break;
        case kSignatureEmail: enCours.Signatur = SignaturDeLigne(v); break;
        case kTerminateur:
            if (v.compare(ValTerminateur, Qt::CaseInsensitive) == 0) {
                fermer(std::exchange(enCours, CompteDefaut(nomCompteDefaut)));
                ++m.Lecture.NbBlocsFermes;
                blocOuvert = false;
            }
            break;
        case kAncienne: m.Lecture.CleAncienne = true; break;
        }
    }

    // No closed block: the account being read (defaults and whatever keys the
    // file gave) becomes the one account, and the start is a first start.
    if (m.Lecture.NbBlocsFermes == 0) {
        fermer(std::move(enCours));
        m.Lecture.PremierDemarrage = true;
    }

    // A file without a closed block is a first start, and a first start asks
    // for no start-up password: it is dropped before the passwords are read.
    if (m.Lecture.PremierDemarrage)
        m.AppPassW.clear();

    // The passwords are unscrambled once every line is read, whatever the
    // order of the lines, with the start-up password only when it is kept,
    // else with the program's own key. So a start-up password that is not
    // applied (its line fails its check, or the file lost the end of its only
    // account) takes the passwords stored under it along: editing the file
    // cannot lift the lock and keep the accounts working.
    const QString clef = Fncts::ClefCoDec(m.AppPassW);
    for (FicheCpte &c : m.Comptes)
        DecoderPass(c, clef, &m.Lecture.NbPassNonDecodes);
    // A block begun after a closed one and never closed is a file cut in a
    // later account: that account is dropped, so the file is kept aside as
    // well, rather than rolled into the ".bak" by the next save.
    m.Lecture.Inutilisable =
        !Vierge(octets) && (BomEtranger(octets) || m.Lecture.NbBlocsFermes == 0 || blocOuvert);
    return m;
}

} // namespace Prefs
