#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Which controller models an open project may change to, and what counts as no change.
namespace modelchange {

// The controller the project runs on, as the model object reports it.
struct Current
{
    QString model;         // model code ("RZ30"; a QV controller's RZ code)
    bool qvSeries = false; // the project's controller is of the QV series
    bool qvKnown = false;  // a QV20, QV35-16, QV30 or QV35
};

// Reads an environment variable; a null text when it is not set.
using EnvReader = std::function<QByteArray(const char *name)>;
QByteArray processEnvironment(const char *name);

// A flag variable is set when it holds a text that reads as true: anything but empty,
// "0" and "false" in any letter case.
bool flagSet(const QByteArray &value);

// The models offered, in order; the QV models beyond QV35-16 only when their flag is set.
QStringList offers(const Current &current, const EnvReader &env = processEnvironment);

// The point-count choices of a target model on the RZ50-series form, and whether the
// user may choose among them.
QStringList pointChoices(const QString &type);
bool pointsChoosable(const QString &type);

// The offer selected first: in a QV project the first whose text the controller UID
// holds, otherwise the one equal to the model; 0 when none matches.
int preselection(const QStringList &offers, bool qvProject, const QString &uid,
                 const QString &model);

// True when the choice is the project's own model (and point count).
bool isNoChange(bool qvProject, const QString &uid, const QString &projectType,
                const QString &projectPoints, const QString &type, const QString &points);

} // namespace modelchange
