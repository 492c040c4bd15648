#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One cell of a function-block network with its element, held by value: what the undo
// commands keep of a network and what the trial push compares.
struct fbCellSnapshot
{
    int network = 0;
    int row = 0;
    int column = 0;
    int height = 0;
    int width = 0;
    int links = 0;
    bool covered = false;
    int rowCount = 0;
    bool hasElement = false;
    int boxLineCount = 0;
    int typeCode = -1;
    QStringList operands;
    QString annotation;
    int stepAddress = 0;

    bool operator==(const fbCellSnapshot &o) const
    {
        return network == o.network && row == o.row && column == o.column && height == o.height &&
               width == o.width && links == o.links && covered == o.covered &&
               rowCount == o.rowCount && hasElement == o.hasElement &&
               boxLineCount == o.boxLineCount && typeCode == o.typeCode && operands == o.operands &&
               annotation == o.annotation && stepAddress == o.stepAddress;
    }
    bool operator!=(const fbCellSnapshot &o) const { return !(*this == o); }
};

using fbCellSnapshots = QList<fbCellSnapshot>;
