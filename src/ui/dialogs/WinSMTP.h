#pragma once

// The outgoing-server dialog: the SMTP settings and the signature of the
// account the preferences window shows, edited in that window's working copy
// TampSmtp, never in the account itself. A sheet of the preferences window
// (507 x 262, no title, no close box, not resizable); its only way out is
// "Fermer", which writes all nine values back into the working copy, changed
// or not. Every field is cleaned as it changes (ui/dialogs/ReglesChamps.h),
// with a beep for each correction. The user name and the password are
// enabled exactly while "Authentification" is ticked; "§" copies the
// preferences window's incoming user name and password into them.

#include "ui/common/FenetreModale.h"
#include "ui/dialogs/TampSmtp.h"

#include <QPushButton>

class QCheckBox;
class BevelButton;
class StaticText;
class TextArea;
class TextField;

class WinSMTP : public FenetreModale
{
    Q_OBJECT
public:
    // Shows the dialog on `tamp`, modal within `parent`, and returns once
    // "Fermer" has written the values back into `tamp`. `aideBulles`: the
    // preferences window's help-tag box as it stands (the tags follow it, not
    // the stored option); `userIn`, `passIn`: the texts of its incoming user
    // name and password fields, for the copy button.
    static void Montrer(QWidget *parent, TampSmtp &tamp, bool aideBulles, const QString &userIn,
                        const QString &passIn);

    // The dialog built, not yet opened (Montrer opens and shows it).
    WinSMTP(QWidget *parent, TampSmtp &tamp, bool aideBulles, const QString &userIn, const QString &passIn);
    ~WinSMTP() override;

    void Layout();
    void CreateControls();

    // --- controls ---
    QPushButton *PushButtonFermer() const { return m_PushButtonFermer; }
    StaticText *StaticTextMonSMTP() const { return m_StaticTextMonSMTP; }
    TextField *EditFieldSMTPserver() const { return m_EditFieldSMTPserver; }
    StaticText *StaticTextMonPort() const { return m_StaticTextMonPort; }
    TextField *EditFieldPortOut() const { return m_EditFieldPortOut; }
    StaticText *StaticTextMonIDem() const { return m_StaticTextMonIDem; }
    TextField *EditFieldUserNameOut() const { return m_EditFieldUserNameOut; }
    StaticText *StaticTextMonPasse() const { return m_StaticTextMonPasse; }
    TextField *EditFieldUserPassOut() const { return m_EditFieldUserPassOut; }
    QCheckBox *CheckBoxSSLout() const { return m_CheckBoxSSLout; }
    TextField *EditFieldSSLTypeOut() const { return m_EditFieldSSLTypeOut; }
    TextField *EditFieldSMTPMode() const { return m_EditFieldSMTPMode; }
    QCheckBox *CheckBoxAuthentif() const { return m_CheckBoxAuthentif; }
    TextArea *TextAreaSignat() const { return m_TextAreaSignat; }
    StaticText *StaticTextSignat() const { return m_StaticTextSignat; }
    BevelButton *BevButtIntKey() const { return m_BevButtIntKey; }
    StaticText *LabBlockUI(int index) const;

    // --- handlers ---
    void PushButtonFermer_Action();
    void CheckBoxAuthentif_Action();
    void BevButtIntKey_Action();

    // The dialog's help-tag switch (ui/common/AideBulles.h), kind "WinSMTP".
    void AffMasqHelpTag(const QString &nom, const QString &tag);

protected:
    void Event_Open() override;

private:
    TampSmtp &m_tamp;
    bool m_aideBulles;
    QString m_userIn;
    QString m_passIn;

    QPushButton *m_PushButtonFermer = nullptr;
    StaticText *m_StaticTextMonSMTP = nullptr;
    TextField *m_EditFieldSMTPserver = nullptr;
    StaticText *m_StaticTextMonPort = nullptr;
    TextField *m_EditFieldPortOut = nullptr;
    StaticText *m_StaticTextMonIDem = nullptr;
    TextField *m_EditFieldUserNameOut = nullptr;
    StaticText *m_StaticTextMonPasse = nullptr;
    TextField *m_EditFieldUserPassOut = nullptr;
    QCheckBox *m_CheckBoxSSLout = nullptr;
    TextField *m_EditFieldSSLTypeOut = nullptr;
    TextField *m_EditFieldSMTPMode = nullptr;
    QCheckBox *m_CheckBoxAuthentif = nullptr;
    TextArea *m_TextAreaSignat = nullptr;
    StaticText *m_StaticTextSignat = nullptr;
    BevelButton *m_BevButtIntKey = nullptr;
};
