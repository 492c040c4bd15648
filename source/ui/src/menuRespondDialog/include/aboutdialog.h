#pragma once

#include "basedlg.h"

class QLabel;
class QPushButton;

// Help > About: product name and version over the background picture, the rights
// notice, the copying warning, the web link and a close button. No layout: every child
// sits at a fixed place of the 520 x 323 picture.
class aboutDialog : public baseDlg
{
    Q_OBJECT
public:
    explicit aboutDialog(QWidget *parent);
    ~aboutDialog() override;

    static constexpr int kWidth = 520;
    static constexpr int kHeight = 323;
    static const char kVersion[];
    static const char kWebAddress[];

    QLabel *versionLabel() const { return m_versionLabel; }
    QLabel *noticeLabel() const { return m_noticeLabel; }
    QLabel *warningLabel() const { return m_warningLabel; }
    QPushButton *closeButton() const { return m_closeButton; }

private:
    QLabel *m_versionLabel;
    QLabel *m_noticeLabel;
    QLabel *m_warningLabel;
    QPushButton *m_closeButton;
};
