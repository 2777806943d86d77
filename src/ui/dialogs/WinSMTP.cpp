/*
 * Shows and edits the outgoing-server settings held in a TampSmtp working copy. Event_Open fills
 * each field from the copy and sets the boxes and the signature. While the dialog is open, the
 * rules bound in CreateControls keep each field's text in shape, and the authentication box
 * enables or disables the user name and password. Fermer writes every field back into the copy,
 * turning the number fields into values and restoring the signature's former line end, then
 * closes.
 */
#include "ui/dialogs/WinSMTP.h"

#include "core/AppState.h"
#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/dialogs/ChampsDialogues.h"
#include "util/Localisation.h"

#include <QCheckBox>
#include <QPushButton>

using ReglesDialogues::RegleChamp;

namespace {

// Used both as the window's object name and as the kind under which its help tags are shown or
// hidden.
const QString Genre = QStringLiteral("WinSMTP");
// Point size shared by every label, field, box and the bevel button.
constexpr int TailleControles = 12;

// Help tag of the SSL box.
const QString BulleSSL = QStringLiteral(
    "\r\nConnectionType :\r\n0 - SSLv2: SSL (Secure Sockets Layer) version 2.\r\n"
    "1 - SSLv23: SSL version 3, but can roll back to 2 if needed.\r\n2- SSLv3: SSL version 3.\r\n"
    "3- TLSv1: TLS (Transport Layer Security) version 1.");
// Help tags of the TLS-kind and mode fields, listing the values their SSLType and SMTPMode rules
// accept.
const QString BulleSSLType = QStringLiteral("1 SSLv2.3\r\n3 TLSv1\r\n4 TLSv1.1\r\n5 TLSv1.2");
const QString BulleSMTPMode = QStringLiteral("0 : ModeSTARTTLS\r\n1 : ModeSSLTLS");

// Right-aligned so each label ends against its field: labels span x 20 to 130 and fields start at
// 135.
StaticText *etiquette(const QString &texte)
{
    auto *l = new StaticText(texte);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Fenetres::SetTextSize(l, TailleControles);
    return l;
}

TextField *champ()
{
    auto *f = new TextField;
    Fenetres::SetTextSize(f, TailleControles);
    return f;
}

// A number field that holds "1", the default TLS kind and mode, until Event_Open writes the copy's
// values.
TextField *champChiffre()
{
    TextField *f = champ();
    f->SetMasqueChiffres(1);
    f->setAlignment(Qt::AlignRight);
    f->setText(QStringLiteral("1"));
    return f;
}

QCheckBox *caseACocher(const QString &texte)
{
    auto *c = new QCheckBox(texte);
    Fenetres::SetTextSize(c, TailleControles);
    return c;
}

} // namespace

// Returns once the dialog has closed; userIn and passIn are the name and password that the §
// button copies into the outgoing fields.
void WinSMTP::Montrer(QWidget *parent, TampSmtp &tamp, bool aideBulles, const QString &userIn,
                      const QString &passIn)
{
    WinSMTP fenetre(parent, tamp, aideBulles, userIn, passIn);
    fenetre.ShowModalWithin(parent);
}

WinSMTP::WinSMTP(QWidget *parent, TampSmtp &tamp, bool aideBulles, const QString &userIn, const QString &passIn)
    : FenetreModale(QSize(507, 262), parent), m_tamp(tamp), m_aideBulles(aideBulles), m_userIn(userIn),
      m_passIn(passIn)
{
    setObjectName(Genre);
    Layout();
    CreateControls();
}

WinSMTP::~WinSMTP() = default;

void WinSMTP::Layout()
{
    setWindowTitle(QString());
    setFixedSize(507, 262);
}

void WinSMTP::CreateControls()
{
    MembresFenetre &m = Membres();
    const Verrous LTR = Verrou::L | Verrou::T | Verrou::R;
    const Verrous LT = Verrou::L | Verrou::T;
    const Verrous TR = Verrou::T | Verrou::R;

    m_PushButtonFermer = m.Controle(new QPushButton(Localisation::Btn_Fermer()), this, QStringLiteral("PushButtonFermer"),
                                    GenreControle::PushButton, {387, 222, 100, 20}, Verrou::R | Verrou::B, 15);
    // Fermer is the only button and answers Return.
    m_PushButtonFermer->setDefault(true);
    m_StaticTextMonSMTP = m.Controle(etiquette(Localisation::StText_ServerOut()), this,
                                     QStringLiteral("StaticTextMonSMTP"), GenreControle::Label, {20, 21, 110, 20}, LT, 10);
    m_EditFieldSMTPserver = m.Controle(champ(), this, QStringLiteral("EditFieldSMTPserver"), GenreControle::TextField,
                                       {135, 20, 352, 21}, LTR, 0);
    m_StaticTextMonPort = m.Controle(etiquette(Localisation::StText_Port()), this, QStringLiteral("StaticTextMonPort"),
                                     GenreControle::Label, {20, 54, 110, 20}, LT, 9);
    m_EditFieldPortOut = m.Controle(champ(), this, QStringLiteral("EditFieldPortOut"), GenreControle::TextField,
                                    {135, 53, 60, 21}, LTR, 1);
    m_StaticTextMonIDem = m.Controle(etiquette(Localisation::StText_NomUser()), this,
                                     QStringLiteral("StaticTextMonIDem"), GenreControle::Label, {20, 87, 110, 20}, LT, 11);
    m_EditFieldUserNameOut = m.Controle(champ(), this, QStringLiteral("EditFieldUserNameOut"),
                                        GenreControle::TextField, {135, 86, 352, 21}, LTR, 6);
    // The user name and password start disabled; the authentication box's handler enables them.
    m_EditFieldUserNameOut->setEnabled(false);
    m_StaticTextMonPasse = m.Controle(etiquette(Localisation::StText_MotPass()), this,
                                      QStringLiteral("StaticTextMonPasse"), GenreControle::Label, {20, 120, 110, 20}, LT,
                                      12);
    // Narrower than the server field (327 against 352) to leave room for the § button at 467,
    // which is 20 wide and so ends at 487, like the other fields.
    m_EditFieldUserPassOut = m.Controle(champ(), this, QStringLiteral("EditFieldUserPassOut"),
                                        GenreControle::TextField, {135, 119, 327, 21}, LTR, 7);
    m_EditFieldUserPassOut->setEchoMode(QLineEdit::Password);
    m_EditFieldUserPassOut->setEnabled(false);
    m_CheckBoxSSLout = m.Controle(caseACocher(Localisation::ChBoxSSL()), this, QStringLiteral("CheckBoxSSLout"),
                                  GenreControle::CheckBox, {207, 54, 60, 21}, TR, 2);
    Fenetres::SetHelpTag(m_CheckBoxSSLout, BulleSSL);
    m_EditFieldSSLTypeOut = m.Controle(champChiffre(), this, QStringLiteral("EditFieldSSLTypeOut"),
                                       GenreControle::TextField, {272, 53, 40, 22}, TR, 3);
    Fenetres::SetHelpTag(m_EditFieldSSLTypeOut, BulleSSLType);
    m_EditFieldSMTPMode = m.Controle(champChiffre(), this, QStringLiteral("EditFieldSMTPMode"),
                                     GenreControle::TextField, {317, 53, 40, 22}, TR, 4);
    Fenetres::SetHelpTag(m_EditFieldSMTPMode, BulleSMTPMode);
    m_CheckBoxAuthentif = m.Controle(caseACocher(Localisation::ChBoxAuthTif()), this,
                                     QStringLiteral("CheckBoxAuthentif"), GenreControle::CheckBox, {362, 54, 125, 21},
                                     TR, 5);
    m_TextAreaSignat = m.Controle(new TextArea, this, QStringLiteral("TextAreaSignat"), GenreControle::TextArea,
                                  {135, 152, 352, 52}, LTR, 8);
    // Plain text only, and Tab moves the focus instead of typing a TAB, which the Signature rule
    // would remove anyway.
    m_TextAreaSignat->setAcceptRichText(false);
    m_TextAreaSignat->setTabChangesFocus(true);
    m_TextAreaSignat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_TextAreaSignat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_TextAreaSignat->SetVerifOrtho(true);
    m_StaticTextSignat = m.Controle(etiquette(Localisation::StText_Signat()), this, QStringLiteral("StaticTextSignat"),
                                    GenreControle::Label, {20, 153, 110, 20}, LT, 13);
    m_BevButtIntKey = m.Controle(new BevelButton(QStringLiteral("§")), this, QStringLiteral("BevButtIntKey"),
                                 GenreControle::BevelButton, {467, 120, 20, 19}, TR, 14);
    Fenetres::SetTextSize(m_BevButtIntKey, TailleControles);
    Fenetres::SetHelpTag(m_BevButtIntKey, Localisation::BevBtn_CopiFprec_HT());
    Dialogues::AjouterLabBlockUI(m, this, 16);
    m.OrdreClavier();

    connect(m_PushButtonFermer, &QPushButton::clicked, this, [this] { PushButtonFermer_Action(); });
    // Each rule runs on every change of its field, including the writes made by Event_Open and by
    // the § button.
    Dialogues::LierRegle(m_EditFieldSMTPserver, RegleChamp::TexteCourt);
    Dialogues::LierRegle(m_EditFieldPortOut, RegleChamp::Port);
    Dialogues::LierRegle(m_EditFieldUserNameOut, RegleChamp::TexteCourt);
    Dialogues::LierRegle(m_EditFieldUserPassOut, RegleChamp::TexteCourt);
    Dialogues::LierRegle(m_EditFieldSSLTypeOut, RegleChamp::SSLType);
    Dialogues::LierRegle(m_EditFieldSMTPMode, RegleChamp::SMTPMode);
    // Connected before Event_Open sets the box, so the opening state already drives the credential
    // fields.
    connect(m_CheckBoxAuthentif, &QCheckBox::toggled, this, [this] { CheckBoxAuthentif_Action(); });
    Dialogues::LierRegle(m_TextAreaSignat, RegleChamp::Signature);
    connect(m_BevButtIntKey, &QPushButton::clicked, this, [this] { BevButtIntKey_Action(); });
}

StaticText *WinSMTP::LabBlockUI(int index) const
{
    return Dialogues::LabBlockUI(const_cast<WinSMTP *>(this)->Membres(), index);
}

void WinSMTP::Event_Open()
{
    PrendreInterface();

    Dialogues::Remplir(m_EditFieldUserNameOut, RegleChamp::TexteCourt, m_tamp.WsmtpUserName);
    Dialogues::Remplir(m_EditFieldUserPassOut, RegleChamp::TexteCourt, m_tamp.WsmtpUserPass);
    Dialogues::Remplir(m_EditFieldSMTPserver, RegleChamp::TexteCourt, m_tamp.WsmtpSMTPserver);
    // Each number is handed over as text to its rule, so a stored value out of range shows as the
    // rule's fallback: port 25, TLS kind and mode 1.
    Dialogues::Remplir(m_EditFieldPortOut, RegleChamp::Port, QString::number(m_tamp.WsmtpPort));
    m_CheckBoxSSLout->setChecked(m_tamp.WsmtpSecureSL);
    Dialogues::Remplir(m_EditFieldSSLTypeOut, RegleChamp::SSLType, QString::number(m_tamp.WsmtpSSLType));
    Dialogues::Remplir(m_EditFieldSMTPMode, RegleChamp::SMTPMode, QString::number(m_tamp.WsmtpSMTPMode));
    // setChecked(true) emits toggled and so enables the user name and password; setChecked(false)
    // on a box unchecked since creation emits nothing, and they stay disabled.
    m_CheckBoxAuthentif->setChecked(m_tamp.WsmtpAuthentif);
    // Shown as stored; Fermer later restores this signature's line end from the copy.
    m_TextAreaSignat->setPlainText(m_tamp.WsmtpSignatur);

    // The tags follow the preferences window's box as it stands now; the
    // stored option keeps its value until that window's OK.
    AppState *app = AppSt();
    // Without an AppState, option is false and the setting is neither changed nor restored.
    const bool option = app && app->AffHelpTag;
    if (app)
        app->AffHelpTag = m_aideBulles;
    // Shows or hides the tags while the box value passed to Montrer is in force, then the stored
    // option is put back.
    AffMasqHelpTag(QString(), QString());
    if (app)
        app->AffHelpTag = option;
}

void WinSMTP::AffMasqHelpTag(const QString &nom, const QString &tag)
{
    Fenetres::AffMasqHelpTag(this, Genre, nom, tag);
}

void WinSMTP::CheckBoxAuthentif_Action()
{
    const bool actif = m_CheckBoxAuthentif->isChecked();
    // Both credential fields are enabled exactly when the box is checked.
    m_EditFieldUserNameOut->setEnabled(actif);
    m_EditFieldUserPassOut->setEnabled(actif);
}

void WinSMTP::BevButtIntKey_Action()
{
    // The copied texts pass through each field's TexteCourt rule, which can cut them to 60
    // characters.
    m_EditFieldUserNameOut->setText(m_userIn);
    m_EditFieldUserPassOut->setText(m_passIn);
}

void WinSMTP::PushButtonFermer_Action()
{
    // Read before the copy's signature is overwritten, because SignatureRendue needs the former
    // line end: a former "A\r\nB" with an untouched area "A\nB" comes back as "A\r\nB", so the
    // copy still equals the account.
    const QString signatureOrigine = m_tamp.WsmtpSignatur;
    m_tamp.WsmtpUserName = m_EditFieldUserNameOut->text();
    m_tamp.WsmtpUserPass = m_EditFieldUserPassOut->text();
    m_tamp.WsmtpSMTPserver = m_EditFieldSMTPserver->text();
    // The rules have already brought the numbers into their ranges.
    m_tamp.WsmtpPort = quint16(ReglesDialogues::ValeurChamp(m_EditFieldPortOut->text()));
    m_tamp.WsmtpSecureSL = m_CheckBoxSSLout->isChecked();
    // TLS kind 1, 3, 4 or 5 and mode 0 or 1 fit in qint16 unchanged.
    m_tamp.WsmtpSSLType = qint16(ReglesDialogues::ValeurChamp(m_EditFieldSSLTypeOut->text()));
    m_tamp.WsmtpSMTPMode = qint16(ReglesDialogues::ValeurChamp(m_EditFieldSMTPMode->text()));
    m_tamp.WsmtpAuthentif = m_CheckBoxAuthentif->isChecked();
    m_tamp.WsmtpSignatur = ReglesDialogues::SignatureRendue(m_TextAreaSignat->toPlainText(), signatureOrigine);
    // Closes only after every value has been written, so the caller finds the whole copy updated.
    Lacher();
}
