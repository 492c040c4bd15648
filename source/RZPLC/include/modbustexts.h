// The mode and function texts of the Modbus master tables. The tables store them as
// shown, translated; a table saved in one language is read in the other, so every
// comparison takes the English text, its Chinese form and the current translation.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace modbustexts {

inline const char *const kModes[] = {QT_TRANSLATE_NOOP("QObject", "circle"),
                                     QT_TRANSLATE_NOOP("QObject", "trigger")};
inline const char *const kModesZh[] = {"循环", "触发"};
inline const char *const kFunctions[] = {QT_TRANSLATE_NOOP("QObject", "Coil readout"),
                                         QT_TRANSLATE_NOOP("QObject", "Input readout"),
                                         QT_TRANSLATE_NOOP("QObject", "Keep register readout"),
                                         QT_TRANSLATE_NOOP("QObject", "Input register readout"),
                                         QT_TRANSLATE_NOOP("QObject", "Single coil writing"),
                                         QT_TRANSLATE_NOOP("QObject", "Single register write"),
                                         QT_TRANSLATE_NOOP("QObject", "Batch coil writing"),
                                         QT_TRANSLATE_NOOP("QObject", "Batch Register Writing")};
inline const char *const kFunctionsZh[] = {"读线圈",       "读输入",      "读保持寄存器",
                                           "读输入寄存器", "写单个线圈",  "写单个寄存器",
                                           "写多个线圈",   "写多个寄存器"};
// The Modbus function code of each function text.
inline const int kFunctionCodes[] = {1, 2, 3, 4, 5, 6, 15, 16};

inline bool sameText(const QString &text, const char *english, const char *chinese)
{
    return text == QLatin1String(english) || text == QString::fromUtf8(chinese) ||
           text == QCoreApplication::translate("QObject", english);
}

// 0 circle, 1 trigger, -1 another text.
inline int modeIndex(const QString &text)
{
    for (int i = 0; i < 2; ++i)
        if (sameText(text, kModes[i], kModesZh[i]))
            return i;
    return -1;
}

// 0..7 in the function editor's order, -1 another text.
inline int functionIndex(const QString &text)
{
    for (int i = 0; i < 8; ++i)
        if (sameText(text, kFunctions[i], kFunctionsZh[i]))
            return i;
    return -1;
}

} // namespace modbustexts
