/*
 * Declares the preferences dialog class and its focus canvas. WinPrefs is a FenetreModale and,
 * privately, a VueComptes: the VueComptes overrides are the window's side of that interface, while
 * the accessors and the Tamp properties hand out references into m_edition and m_table, so a write
 * through them changes those objects' own state. Each control pointer starts null and holds only
 * what the window's construction stores in it. The Qt types used only by pointer are
 * forward-declared, so code that calls into them must include their own headers.
 */
#pragma once

// The preferences window: the accounts in its upper half, one at a time, and
// the general options in its lower half. Movable modal, 560 x 632, fixed;
// built anew each time it is shown and discarded when it closes. Its OK
// button is its only way out: OK settles the shown account and writes the
// options; the close then applies the count-window kind and the place of the
// preferences folder, writes the preferences file and gives the interface
// back.
//
// Each control is reached through the accessor that bears its name; the
// account half's handlers delegate to EditionComptes, which holds its logic.

#include "ui/common/Controles.h"
#include "ui/common/FenetreModale.h"
#include "ui/prefs/EditionComptes.h"
#include "ui/prefs/TableComptes.h"

#include <QTimer>

#include <memory>

class EnvPrefs;
class QCheckBox;
class QComboBox;
class QSlider;

// The focus canvas: takes the keyboard focus, paints nothing, hands its keys
// (the arrows as the characters 30 and 31) to KeyDown.
class CanvasFocus : public Canvas
{
    Q_OBJECT
public:
    // explicit: a QWidget pointer is never turned into a canvas by implicit conversion; the parent
    // defaults to none.
    explicit CanvasFocus(QWidget *parent = nullptr);
    // Empty until something assigns it; CanvFocus_KeyDown has the same signature and can be stored
    // here as it stands.
    std::function<bool(QChar key)> KeyDown;

protected:
    // Qt's key handler, overridden: the point where the canvas's keys reach KeyDown.
    void keyPressEvent(QKeyEvent *e) override;
};

// Private base: outside code cannot convert a WinPrefs to a VueComptes, so only the window itself,
// or its friends, can hand the window over as that view.
class WinPrefs : public FenetreModale, private VueComptes
{
    Q_OBJECT
public:
    // The window is up: a second one is never made.
    static WinPrefs *Courante();

    // env is kept by reference in m_env, so it must outlive the window; the window itself is
    // discarded at each close, so a new one takes env again.
    WinPrefs(EnvPrefs &env, ServicesComptes &services, QWidget *parent = nullptr);
    ~WinPrefs() override;

    // Both return references into the window: they are valid only while this window exists and
    // must not be kept past its close.
    EditionComptes &Edition() { return m_edition; }
    TableComptes &Table() { return m_table; }

    // --- properties -----------------------------------------------------------
    qint16 &TampIndex() { return m_edition.TampIndex; }
    TampSmtp &Tamp() { return m_edition.Tamp; }
    // The same holds for the two lists in m_table, which callers can edit or resize in place.
    QList<bool> &UserPassInChgt() { return m_table.UserPassInChgt; }
    QList<bool> &UserPassOutChgt() { return m_table.UserPassOutChgt; }
    // Public flags that start false at each construction; since the window is rebuilt each time it
    // is shown, they never carry a value from one showing to the next.
    bool TampPortDsNomClef = false;
    bool TampUtilTroussAcces = false;

    // --- controls -------------------------------------------------------------
    StaticText *StaticTextNomUser() const { return m_StaticTextNomUser; }
    StaticText *StaticTextMotPass() const { return m_StaticTextMotPass; }
    StaticText *StaticTextServer() const { return m_StaticTextServer; }
    StaticText *StaticTextPort() const { return m_StaticTextPort; }
    TextField *EditFieldUserNameIn() const { return m_EditFieldUserNameIn; }
    TextField *EditFieldUserPassIn() const { return m_EditFieldUserPassIn; }
    TextField *EditFieldPopServer() const { return m_EditFieldPopServer; }
    TextField *EditFieldPortIn() const { return m_EditFieldPortIn; }
    QCheckBox *CheckBoxSSLin() const { return m_CheckBoxSSLin; }
    TextField *EditFieldSSLTypeIn() const { return m_EditFieldSSLTypeIn; }
    QCheckBox *CheckBoxBounceDock() const { return m_CheckBoxBounceDock; }
    QSlider *SliderVol() const { return m_SliderVol; }
    QCheckBox *CheckBoxMobPref() const { return m_CheckBoxMobPref; }
    QPushButton *PushButtonOk() const { return m_PushButtonOk; }
    StaticText *StaticTextParamMessag() const { return m_StaticTextParamMessag; }
    StaticText *StaticTextCompte() const { return m_StaticTextCompte; }
    QComboBox *PopupMenuCompte() const { return m_PopupMenuCompte; }
    QCheckBox *CheckBoxInclude() const { return m_CheckBoxInclude; }
    BevelButton *BevButtAdd() const { return m_BevButtAdd; }
    BevelButton *BevButtSupp() const { return m_BevButtSupp; }
    BevelButton *BevButtRenom() const { return m_BevButtRenom; }
    StaticText *StaticTextVolume() const { return m_StaticTextVolume; }
    BevelButton *BevButtReord() const { return m_BevButtReord; }
    QCheckBox *CheckBoxPassCrypt() const { return m_CheckBoxPassCrypt; }
    TextField *EditFieldUserEmail() const { return m_EditFieldUserEmail; }
    StaticText *StaticTextEmailAdr() const { return m_StaticTextEmailAdr; }
    QCheckBox *CheckBoxMotsGras() const { return m_CheckBoxMotsGras; }
    QCheckBox *CheckBoxMessCpteG() const { return m_CheckBoxMessCpteG; }
    QCheckBox *CheckBoxPasQuitQdClose() const { return m_CheckBoxPasQuitQdClose; }
    QCheckBox *CheckBoxAutoActivWin() const { return m_CheckBoxAutoActivWin; }
    QCheckBox *CheckBoxAutoHideWin() const { return m_CheckBoxAutoHideWin; }
    QCheckBox *CheckBoxQueSiNouvMess() const { return m_CheckBoxQueSiNouvMess; }
    QCheckBox *CheckBoxAutoUpdt() const { return m_CheckBoxAutoUpdt; }
    StaticText *StaticTextTriCol() const { return m_StaticTextTriCol; }
    QComboBox *PopupMenuTriCol() const { return m_PopupMenuTriCol; }
    QCheckBox *CheckBoxAffHlpTg() const { return m_CheckBoxAffHlpTg; }
    BevelButton *BevButtIntKey() const { return m_BevButtIntKey; }
    StaticText *StTextAppPassW() const { return m_StTextAppPassW; }
    TextField *EditFieldAppPassW() const { return m_EditFieldAppPassW; }
    CanvasFocus *CanvFocus() const { return m_CanvFocus; }
    BevelButton *BevButtLBsortDir() const { return m_BevButtLBsortDir; }
    QTimer *TimerFocus() const { return m_TimerFocus; }
    BevelButton *BevButtWsmtp() const { return m_BevButtWsmtp; }
    QCheckBox *CheckBoxBadgeIcon() const { return m_CheckBoxBadgeIcon; }
    // An element of the input-blocking overlay set; null when there is none.
    StaticText *LabBlockUI(int index) const;

    // --- handlers ---------------------------------------------------------------
    void EditFieldUserNameIn_TextChange(TextField *champ);
    void EditFieldPortIn_TextChange();
    void CheckBoxSSLin_Action();
    void EditFieldSSLTypeIn_TextChange();
    void PushButtonOk_Action();
    void PopupMenuCompte_Change();
    void BevButtAdd_Action();
    void BevButtSupp_Action();
    void BevButtRenom_Action();
    void BevButtReord_Action();
    void EditFieldUserEmail_TextChange();
    void CheckBoxPasQuitQdClose_Action();
    void CheckBoxAutoActivWin_Action() {}
    void CheckBoxAffHlpTg_Action();
    void BevButtIntKey_Action();
    // Same signature as CanvasFocus::KeyDown, so it can be assigned to the canvas directly.
    bool CanvFocus_KeyDown(QChar key);
    void BevButtLBsortDir_Action();
    void TimerFocus_Action();
    void BevButtWsmtp_Action();
    void LabBlockUI_Open();
    bool LabBlockUI_MouseDown(int x, int y);

protected:
    // Overrides of FenetreModale's hooks for the window's opening and its closing work.
    void Event_Open() override;
    void TravailFermeture() override;
    // A window-level key handler beside the canvas's own: under Qt's rules, a key the focused
    // child ignores is passed up to its parent and can arrive here.
    void keyPressEvent(QKeyEvent *e) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void AffMasqHelpTag(const QString &name, const QString &tag);
    // The keychain step of the close: nothing on this platform.
    void EffSauvUserPass(bool erase, bool save);
    void DeplDossPref(const QString &srcParent, const QString &srcName, const QString &dstParent,
                      const QString &dstName);
    bool DossierPortable() const;
    // champ and caseCompte take the same Champ and Case values the VueComptes overrides receive
    // and give back the window's own widget types; lierChamp takes a field and a Champ together.
    TextField *champ(Champ c) const;
    QCheckBox *caseCompte(Case c) const;
    void lierChamp(TextField *f, Champ c);

    // VueComptes
    void MontrerTexte(Champ c, const QString &texte) override;
    void MontrerCoche(Case c, bool coche) override;
    void ActiverSSLType(bool actif) override;
    void MontrerLignes(const QStringList &lignes) override;
    void MontrerSelection(int ligne) override;
    void FocusCanvas() override;

    // A reference member: bound once at construction, never re-seated, and left dangling if the
    // EnvPrefs dies first.
    EnvPrefs &m_env;
    // Declared before m_edition, so it is constructed first and destroyed last; any use of m_table
    // while m_edition is built relies on this order.
    TableComptes m_table;
    EditionComptes m_edition;

    // Every control pointer below starts null; an accessor called before the controls are made
    // returns null.
    StaticText *m_StaticTextNomUser = nullptr;
    StaticText *m_StaticTextMotPass = nullptr;
    StaticText *m_StaticTextServer = nullptr;
    StaticText *m_StaticTextPort = nullptr;
    TextField *m_EditFieldUserNameIn = nullptr;
    TextField *m_EditFieldUserPassIn = nullptr;
    TextField *m_EditFieldPopServer = nullptr;
    TextField *m_EditFieldPortIn = nullptr;
    QCheckBox *m_CheckBoxSSLin = nullptr;
    TextField *m_EditFieldSSLTypeIn = nullptr;
    QCheckBox *m_CheckBoxBounceDock = nullptr;
    QSlider *m_SliderVol = nullptr;
    QCheckBox *m_CheckBoxMobPref = nullptr;
    QPushButton *m_PushButtonOk = nullptr;
    StaticText *m_StaticTextParamMessag = nullptr;
    StaticText *m_StaticTextCompte = nullptr;
    QComboBox *m_PopupMenuCompte = nullptr;
    QCheckBox *m_CheckBoxInclude = nullptr;
    BevelButton *m_BevButtAdd = nullptr;
    BevelButton *m_BevButtSupp = nullptr;
    BevelButton *m_BevButtRenom = nullptr;
    StaticText *m_StaticTextVolume = nullptr;
    BevelButton *m_BevButtReord = nullptr;
    QCheckBox *m_CheckBoxPassCrypt = nullptr;
    TextField *m_EditFieldUserEmail = nullptr;
    StaticText *m_StaticTextEmailAdr = nullptr;
    QCheckBox *m_CheckBoxMotsGras = nullptr;
    QCheckBox *m_CheckBoxMessCpteG = nullptr;
    QCheckBox *m_CheckBoxPasQuitQdClose = nullptr;
    QCheckBox *m_CheckBoxAutoActivWin = nullptr;
    QCheckBox *m_CheckBoxAutoHideWin = nullptr;
    QCheckBox *m_CheckBoxQueSiNouvMess = nullptr;
    QCheckBox *m_CheckBoxAutoUpdt = nullptr;
    StaticText *m_StaticTextTriCol = nullptr;
    QComboBox *m_PopupMenuTriCol = nullptr;
    QCheckBox *m_CheckBoxAffHlpTg = nullptr;
    BevelButton *m_BevButtIntKey = nullptr;
    StaticText *m_StTextAppPassW = nullptr;
    TextField *m_EditFieldAppPassW = nullptr;
    CanvasFocus *m_CanvFocus = nullptr;
    BevelButton *m_BevButtLBsortDir = nullptr;
    QTimer *m_TimerFocus = nullptr;
    BevelButton *m_BevButtWsmtp = nullptr;
    QCheckBox *m_CheckBoxBadgeIcon = nullptr;
    QList<StaticText *> m_LabBlockUI;
};
