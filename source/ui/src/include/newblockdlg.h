#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

// Asks for the number, name and type of a new or renamed SFC block. A name already
// used is refused on OK (through the interaction seam) and the dialog stays open.
class newBlockDlg : public QDialog
{
    Q_OBJECT
public:
    newBlockDlg(const QString &title, QWidget *parent = nullptr);

    void setBlockNumber(int number);
    void setOldName(const QString &name);
    // The block type cannot change when a block is renamed.
    void setTypeEnabled(bool enabled);
    QString blockName() const;
    int blockNumber() const;
    // 1 SFC block, 2 ladder block.
    int blockType() const;

signals:
    // repeat comes preset to true; the receiver clears it when the name is free.
    void checkRepeatName(int kind, QString name, bool *repeat);

public slots:
    void accept() override;

private:
    QSpinBox *m_number;
    QLineEdit *m_name;
    QComboBox *m_type;
    QString m_oldName;
};
