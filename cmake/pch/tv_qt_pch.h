// Precompiled header for Qt-based targets: only stable, widely used headers.
#pragma once
#ifdef __cplusplus
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QList>
#include <QtCore/QVector>
#include <QtCore/QMap>
#include <QtCore/QHash>
#include <QtCore/QByteArray>
#include <QtCore/QVariant>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QDataStream>
#include <QtCore/QTextStream>
#include <QtCore/QMutex>
#include <QtCore/QSharedPointer>
#include <memory>
#include <vector>
#include <string>
#include <functional>
#include <algorithm>
#endif
