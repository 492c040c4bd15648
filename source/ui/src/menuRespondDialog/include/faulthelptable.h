#pragma once

#include <QList>
#include <QString>

// One row of the error-code help: register (without "SD"), lookup key, error text and
// remedy in English and Chinese (a remedy may be empty).
struct faultHelpInfo
{
    QString reg;
    int code = 0;
    QString errorEn;
    QString errorZh;
    QString remedyEn;
    QString remedyZh;
};

// The help rows of a model, in build order: SD8060, SD8061; on the RZ50 family the
// serial ports SD8301/8321/8341, otherwise SD8062 and SD8063; SD8064 to SD8067; then
// SD8420 on the RZ50 family and SD8461 on the RZ60.
QList<faultHelpInfo> buildFaultHelpTable(bool rz50Family, bool rz60);

// The lookup of the help window: key and placeholder number from register and code,
// the first matching row, texts in the language asked for, the placeholder N replaced.
// False (both texts empty) when no row matches.
bool lookupFaultHelp(const QList<faultHelpInfo> &table, const QString &reg, int code, bool chinese,
                     QString &error, QString &remedy);
