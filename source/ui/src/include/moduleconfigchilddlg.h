#pragma once

#include "basedlg.h"

#include <QList>
#include <QString>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The channel settings of one analog-input or temperature module, encoded into its
// settings words: one nibble per channel, channels 1 to 4 in word 1 and 5 to 8 in
// word 2 (a 4RTD keeps its wiring in word 2). The module table owns one and loads it
// with a row before each run.
class moduleConfigChildDlg : public baseDlg
{
    Q_OBJECT
public:
    static constexpr int kChannels = 8;

    explicit moduleConfigChildDlg(QWidget *parent);

    // Sets every widget the confirmation reads from the type and the row's words, so
    // nothing of a previous row carries over.
    void loadSettings(const QString &type, const QList<int> &words);
    void applyModuleType();
    void retranslateUi();

    // The words of the last confirmation.
    const QList<int> &resultWords() const { return m_result; }
    QString moduleType() const { return m_type; }

    // Channel n (0 to 7) as the user sees it.
    QGroupBox *channelBox(int n) const { return m_ch[size_t(n)].box; }
    QRadioButton *bipolarButton(int n) const { return m_ch[size_t(n)].bipolar; }
    QRadioButton *unipolarButton(int n) const { return m_ch[size_t(n)].unipolar; }
    QLabel *rangeLabel(int n) const { return m_ch[size_t(n)].rangeLabel; }
    QComboBox *rangeCombo(int n) const { return m_ch[size_t(n)].range; }
    QLabel *currentLabel(int n) const { return m_ch[size_t(n)].current; }
    // Channels 0 to 3 only; null for the others.
    QComboBox *wiringCombo(int n) const { return m_ch[size_t(n)].wiring; }

public slots:
    void onRadioBtn1Clicked(bool checked) { polarityChanged(0, checked); }
    void onRadioBtn2Clicked(bool checked) { polarityChanged(1, checked); }
    void onRadioBtn3Clicked(bool checked) { polarityChanged(2, checked); }
    void onRadioBtn4Clicked(bool checked) { polarityChanged(3, checked); }
    void combox1ChangeSlot(const QString &text) { rangeChanged(0, text); }
    void combox2ChangeSlot(const QString &text) { rangeChanged(1, text); }
    void combox3ChangeSlot(const QString &text) { rangeChanged(2, text); }
    void combox4ChangeSlot(const QString &text) { rangeChanged(3, text); }
    void onRadioBtn5Clicked(bool checked) { polarityChanged(4, checked); }
    void onRadioBtn6Clicked(bool checked) { polarityChanged(5, checked); }
    void onRadioBtn7Clicked(bool checked) { polarityChanged(6, checked); }
    void onRadioBtn8Clicked(bool checked) { polarityChanged(7, checked); }
    void combox5ChangeSlot(const QString &text) { rangeChanged(4, text); }
    void combox6ChangeSlot(const QString &text) { rangeChanged(5, text); }
    void combox7ChangeSlot(const QString &text) { rangeChanged(6, text); }
    void combox8ChangeSlot(const QString &text) { rangeChanged(7, text); }
    void onConfirmBtnClicked();

private:
    struct Channel
    {
        QGroupBox *box = nullptr;
        QRadioButton *bipolar = nullptr;
        QRadioButton *unipolar = nullptr;
        QLabel *rangeLabel = nullptr;
        QComboBox *range = nullptr;
        QLabel *wiringLabel = nullptr;
        QComboBox *wiring = nullptr;
        QLabel *current = nullptr;
    };

    void setupUi();
    void initConnections();
    void polarityChanged(int channel, bool bipolar);
    void rangeChanged(int channel, const QString &text);
    // An analog channel from its nibble: polarity from bit 3, range from bits 0-2.
    void loadAnalog(int channel, int nibble);
    // A list index from a nibble; one the list lacks shows its first item.
    static void setIndex(QComboBox *combo, int nibble);
    int analogNibble(int channel) const;
    int rangeIndex(int channel) const;
    void setChannelsEnabled(int first, int last, bool on);

    QList<int> m_result;
    std::array<Channel, kChannels> m_ch;
    QString m_type;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};
