#pragma once

#include <QObject>
#include <QString>

// The model of the one open project. For now it carries the controller model fields
// that the model tables need; opening, saving and the name lists extend it.
class project : public QObject
{
    Q_OBJECT
public:
    static void createInstance();
    static project *instance();
    static void destroyInstance();

    QString plcType() const { return m_plcType; }
    QString pointCount() const { return m_pointCount; }
    QString plcUID() const { return m_plcUID; }

    // Switches the project to another controller model; QV model names map onto a
    // type code and point count and set the QV-series UID.
    void setPLCModel(const QString &model, const QString &points);

    bool isRZ50Family() const;

private:
    project() = default;
    ~project() override = default;

    QString m_plcType{QLatin1String("")};
    QString m_pointCount{QLatin1String("")};
    QString m_plcUID{QLatin1String("")};
};
