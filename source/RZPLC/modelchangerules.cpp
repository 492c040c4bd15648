/*
 * Decides which controller models a model change offers and whether a choice changes anything.
 * offers builds the list, preselection finds the project's entry in it, pointChoices and
 * pointsChoosable settle the point variants, and isNoChange compares the outcome with the project.
 * QV projects are matched through their uid text, the others by model name. Nothing is cached:
 * flags are read through the EnvReader at each call.
 */
#include "modelchangerules.h"

namespace modelchange {

namespace {

struct Flagged
{
    const char *model;
    const char *variable;
};
const Flagged kFlagged[] = {{"QV35-32", "ui.PLCType.QV.PLC_QV35_32.visible"},
                            {"QV35-60", "ui.PLCType.QV.PLC_QV35_60.visible"},
                            {"QV30-16", "ui.PLCType.QV.PLC_QV30_16.visible"},
                            {"QV30-32", "ui.PLCType.QV.PLC_QV30_32.visible"},
                            {"QV30-60", "ui.PLCType.QV.PLC_QV30_60.visible"},
                            {"QV20-32", "ui.PLCType.QV.PLC_QV20_32.visible"},
                            {"QV20-60", "ui.PLCType.QV.PLC_QV20_60.visible"}};

QStringList smallModels(const EnvReader &env)
{
    QStringList out{QStringLiteral("RZ10"), QStringLiteral("RZ12"), QStringLiteral("RZ15"),
                    QStringLiteral("RZ20"), QStringLiteral("RZ30"), QStringLiteral("QV35-16")};
    for (const Flagged &f : kFlagged) {
        if (flagSet(env(f.variable)))
            out << QLatin1String(f.model);
    }
    return out;
}

} // namespace

QByteArray processEnvironment(const char *name)
{
    return qgetenv(name);
}

bool flagSet(const QByteArray &value)
{
    // An unset variable, blanks, "0" and "FALSE" count as off; other text, even "no", counts as
    // on.
    const QByteArray v = value.trimmed().toLower();
    return !v.isEmpty() && v != "0" && v != "false";
}

QStringList offers(const Current &current, const EnvReader &env)
{
    // A QV project whose model is not known gets an empty list, not the default one.
    if (current.qvSeries)
        return current.qvKnown ? smallModels(env) : QStringList();
    static const QStringList small{QStringLiteral("RZ10"), QStringLiteral("RZ12"),
                                   QStringLiteral("RZ15"), QStringLiteral("RZ20"),
                                   QStringLiteral("RZ30")};
    if (small.contains(current.model))
        return smallModels(env);
    return {QStringLiteral("RZ50"), QStringLiteral("RZ52"), QStringLiteral("RZ60")};
}

QStringList pointChoices(const QString &type)
{
    if (type == QLatin1String("RZ60"))
        return {QStringLiteral("40TD")};
    return {QStringLiteral("32TD"), QStringLiteral("60TD")};
}

bool pointsChoosable(const QString &type)
{
    return type == QLatin1String("RZ50");
}

int preselection(const QStringList &offers, bool qvProject, const QString &uid,
                 const QString &model)
{
    // The first match wins. 0 is also the answer when nothing matches, even for an empty list, so
    // check the list before indexing with it.
    for (int i = 0; i < offers.size(); ++i) {
        if (qvProject ? uid.contains(offers.at(i)) : offers.at(i) == model)
            return i;
    }
    return 0;
}

bool isNoChange(bool qvProject, const QString &uid, const QString &projectType,
                const QString &projectPoints, const QString &type, const QString &points)
{
    // The points are not compared for a QV project; the type's name inside the uid decides alone.
    if (qvProject)
        return uid.contains(type);
    return type == projectType && points == projectPoints;
}

} // namespace modelchange
