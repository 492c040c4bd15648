#include "aboutdialog.h"

#include <QLabel>
#include <QPushButton>

const char aboutDialog::kVersion[] = "1.60";
// The maker's own site; the address is both the link's target and its text.
const char aboutDialog::kWebAddress[] = "https://tolvex.example.org";

namespace {

void makeWhiteText(QLabel *label, const QRect &geometry)
{
    label->adjustSize();
    // Wrapping has to be on, and the text set, before heightForWidth is asked below, or the height
    // would not be that of the wrapped lines. Only the bottom edge moves: a 320 by 40 box whose
    // text needs 52 px grows by 12 and keeps its top left corner.
    label->setWordWrap(true);
    // Taller where the wrapped text needs more lines in this font and language.
    label->setGeometry(geometry.adjusted(
        0, 0, 0, qMax(0, label->heightForWidth(geometry.width()) - geometry.height())));
    label->setAlignment(Qt::AlignLeft);
    label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    label->setAttribute(Qt::WA_TranslucentBackground);
}

} // namespace

aboutDialog::aboutDialog(QWidget *parent)
    : baseDlg(QObject::tr("About Tolvex"), parent)
{
    setFixedSize(kWidth, kHeight);
    setStyleSheet(QStringLiteral("border-image:url(:/images/about_background.png);"));
    m_versionLabel = new QLabel(this);
    m_noticeLabel = new QLabel(this);
    m_warningLabel = new QLabel(this);

    const QString address = QLatin1String(kWebAddress);
    auto *link = new QLabel(this);
    link->setObjectName(QStringLiteral("aboutLink"));
    // One arg call fills both %1 places, the target and the visible text.
    link->setText(QStringLiteral("<a href=\"%1\"><font color=white>%1</font></a>").arg(address));
    link->setGeometry(170, 205, qMax(220, link->sizeHint().width()), 20);
    link->setOpenExternalLinks(true);
    link->setAttribute(Qt::WA_TranslucentBackground);

    m_closeButton = new QPushButton(this);
    connect(m_closeButton, &QPushButton::released, this, &QDialog::close);

    // The version reads the same in every language.
    m_versionLabel->setText(QStringLiteral("Tolvex ") + QLatin1String(kVersion));
    m_noticeLabel->setText(QObject::tr("Copyright (C) The Tolvex developers"));
    m_warningLabel->setText(
        QObject::tr("Warning: this program is protected by copyright law. Copying or passing "
                    "it on without permission is prohibited."));
    m_closeButton->setText(QObject::tr("Confirm"));

    // 20 px high unless the bold 20 px font needs more.
    QFont versionFont = m_versionLabel->font();
    versionFont.setPixelSize(20);
    versionFont.setBold(true);
    m_versionLabel->setGeometry(26, 20, 400, qMax(20, QFontMetrics(versionFont).height()));
    m_versionLabel->setStyleSheet(
        QStringLiteral("font: bold %1px; color: rgb(255, 0, 0);").arg(20));
    m_versionLabel->setAttribute(Qt::WA_TranslucentBackground);
    makeWhiteText(m_noticeLabel, QRect(26, 78, 320, 40));
    makeWhiteText(m_warningLabel, QRect(26, 100, 280, 60));
    m_closeButton->setGeometry(212, 270, 94, 28);
    m_closeButton->setStyleSheet(
        QStringLiteral("QPushButton{color: rgb(255, 255, 255);border-image: "
                       "url(:/images/about_close.png);}QPushButton:pressed{border-image: "
                       "url(:/images/about_close_press.png);}"));
}

aboutDialog::~aboutDialog() = default;
