#pragma once

#include <QtGlobal>

// The cam records of an upload, in the order and widths in which the upload result file
// holds them. The upload reader fills them; the cam editor takes them in.
struct UploadedCamProperty
{
    quint8 camId = 0;
    qint8 tableCount = 0;
    qint16 nodeCount = 0;
    qint16 tappetCount = 0; // not 0: the upload carries a tappet list for this table
    float masterMax = 0;
    float pitch = 0;
    float initialVelocity = 0;
    float initialAcceleration = 0;
    float cycleTime = 0;
};

struct UploadedCamNode
{
    qint8 index = 0;
    quint8 curveCode = 0; // controller curve code: 1 line, 2 third order, 3 fifth order
    bool speedGiven = false;
    bool accelerationGiven = false;
    float masterPos = 0;
    float slavePos = 0;
    float speed = 0;
    float acceleration = 0;
};

struct UploadedCamTappet
{
    qint8 index = 0;
    quint8 forwardAction = 0;
    quint8 reverseAction = 0;
    float masterPos = 0;
    float slavePos = 0;
};
