#pragma once

#include "basedlg.h"

class QComboBox;
class QLineEdit;

// Asks for the name, number and type of a new SFC program block, or a new name and
// number of an existing one. A key ("NNN:name") whose number or name another block has
// is refused on OK (through the interaction seam) and the dialog stays open.
class newBlockDlg : public baseDlg
{
    Q_OBJECT
public:
    newBlockDlg(const QString &title, QWidget *parent = nullptr);

    void setOldName(const QString &name);
    void setBlockNumber(int number);
    // The block type cannot change when a block is renamed.
    void setTypeEnabled(bool enabled);
    QString blockName() const;
    int blockNumber() const;
    // 1 SFC block, 2 ladder block.
    int blockType() const;
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *numberEdit() const { return m_number; }
    // The key the receiver checks: the number with at least three digits, ":", the name.
    static QString blockKey(int number, const QString &name);

signals:
    // repeat comes preset to false; the receiver sets it when the key is taken.
    void checkRepeatName(int type, QString name, bool *repeat);

public slots:
    void comfirSlot();
    // OK's path, for callers that accept the dialog themselves.
    void accept() override { comfirSlot(); }

private:
    QLineEdit *m_name;
    QLineEdit *m_number;
    QComboBox *m_type;
    QString m_oldName;
    int m_oldNumber = -1;
};
