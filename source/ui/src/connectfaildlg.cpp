/*
 * Tells the user why a connection to the PLC failed, in a warning box closed with OK. The
 * constructor keeps the reason code and builds the window at once, so the text is fixed from then
 * on. helpLines turns the reason and the link type into text lines, and initUi sets them beside a
 * warning icon, one label per line. The first line serves as the heading and the later ones as the
 * details under it.
 */
#include "connectfaildlg.h"

#include "communication.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const int kEthernetLink = 4;

QString numbered(int n, const QString &text)
{
    // The text is joined on after arg() has run, so a percent sign in a translation is not taken
    // for a place marker. numbered(2, "abc") gives "  2.abc".
    return QStringLiteral("  %1.").arg(n) + text;
}
} // namespace

connectFailDlg::connectFailDlg(int reason, QWidget *parent)
    : baseDlg(tr("Connection Fail"), parent)
    , m_reason(reason)
{
    initUi();
}

connectFailDlg::~connectFailDlg() = default;

// Element 0 of the result is the heading, which initUi relies on. The link type matters for reason
// 0 alone, and an unlisted reason gives just the heading.
QStringList connectFailDlg::helpLines(int reason, int linkType)
{
    const QString timeout =
        tr("Commnucation timeout(cable bolt,the specified speed does not be supported).");
    QStringList lines{
        tr("Unable to communicate with PLC, which may be caused by the following reasons:")};
    switch (reason) {
    case 0:
        if (linkType == kEthernetLink)
            lines << numbered(1, tr("The specified IP error."))
                  << numbered(2, tr("The specified Port error."));
        else
            lines << numbered(1, tr("The specified serial port does not exist."))
                  << numbered(2, tr("The specified serial port has been occupied."));
        break;
    case 1:
        lines << numbered(1,
                          tr("The model of PLC is different between the project and connection."));
        break;
    case 2: lines << numbered(1, tr("Data sending failed.")); break;
    case 3:
        lines << numbered(1, tr("No data received, or the data length is not enough."))
              << numbered(2, timeout);
        break;
    case 4: lines << numbered(1, tr("Incorrect data received.")) << numbered(2, timeout); break;
    case 5:
        // The protected ranges are register names: the same in every language.
        lines[0] = tr("There are encrypted registers, Read and write operations are prohibited. "
                      "The encryption software components are as follows:");
        lines << QStringLiteral("  1. SD8013 ~ SD8019") << QStringLiteral("  2. R30000 ~ R32767")
              << tr("To read and write, clear the password first.");
        break;
    default: break;
    }
    return lines;
}

void connectFailDlg::initUi()
{
    const communication *link = communication::instance();
    // With no communication object the link type counts as 0, which gives the serial port texts
    // for reason 0.
    const QStringList lines = helpLines(m_reason, link ? link->linkType() : 0);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *textArea = new QWidget(this);
    QPalette white = textArea->palette();
    white.setColor(QPalette::Window, Qt::white);
    textArea->setPalette(white);
    // A child widget does not paint its own window colour by default, so the white palette would
    // not show without this.
    textArea->setAutoFillBackground(true);
    auto *textLayout = new QHBoxLayout(textArea);

    auto *icon = new QLabel(textArea);
    icon->setObjectName(QStringLiteral("iconLabel"));
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side, side));
    textLayout->addWidget(icon, 0, Qt::AlignLeft | Qt::AlignTop);

    auto *column = new QWidget(textArea);
    auto *columnLayout = new QVBoxLayout(column);
    for (int i = 0; i < lines.size(); ++i) {
        auto *label = new QLabel(lines.at(i), column);
        label->setObjectName(i == 0 ? QStringLiteral("headingLabel")
                                    : QStringLiteral("reasonLabel"));
        columnLayout->addWidget(label);
    }
    textLayout->addWidget(column);
    layout->addWidget(textArea);

    auto *buttonArea = new QWidget(this);
    auto *buttonLayout = new QHBoxLayout(buttonArea);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, buttonArea);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    buttonLayout->addWidget(buttons);
    layout->addWidget(buttonArea);
}
