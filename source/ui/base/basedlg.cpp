#include "basedlg.h"

#include <QPalette>

baseDlg::baseDlg(const QString &title, QWidget *parent)
    : QDialog(parent, frameFlags())
{
    setWindowTitle(title);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(240, 240, 240)));
    setPalette(pal);
}

baseDlg::~baseDlg() = default;
