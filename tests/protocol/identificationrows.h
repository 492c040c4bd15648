// The controllers the connection test is checked against: what the controller is, what
// the project expects, and what the test must find.
#pragma once

#include "vl408/vl408types.h"

#include <QTest>

// Fills the QTest data table of the connection test, one row for a combination of controller,
// project and uid text. The columns are declared first, and a row then streams its values in that
// same order: the controller's model, firmware and points, the project's model, the uid text, and
// after them what the test must find. The result is cast to int because its column is declared
// int, and QTest checks a streamed value against its column's type. Reported model, info and old
// flag are filled for a mismatch too, so a refused controller is still expected to be identified.
inline void addIdentificationRows()
{
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("reportedModel");
    QTest::addColumn<QString>("info");
    QTest::addColumn<bool>("old");
    // With the next row this brackets the old flag of the RZ10: v1.07 is expected as current and
    // v1.06 as old.
    QTest::newRow("RZ10 v1.07") << "RZ10"
                                << "v1.07" << 32 << "RZ10"
                                << "" << int(COMM_OK) << "RZ10"
                                << "RZ10-32" << false;
    QTest::newRow("RZ10 v1.06 old") << "RZ10"
                                    << "v1.06" << 32 << "RZ10"
                                    << "" << int(COMM_OK) << "RZ10"
                                    << "RZ10-32" << true;
    // A sub-model is reported as RZ10, and the info text joins that reported model with the points
    // (RZ10-16), yet the project names RZ12 and still matches.
    QTest::newRow("RZ12 sub-model") << "RZ12"
                                    << "v1.10" << 16 << "RZ12"
                                    << "" << int(COMM_OK) << "RZ10"
                                    << "RZ10-16" << false;
    QTest::newRow("RZ15 sub-model") << "RZ15"
                                    << "v1.10" << 24 << "RZ15"
                                    << "" << int(COMM_OK) << "RZ10"
                                    << "RZ10-24" << false;
    // The reported model equals the project's RZ10 here and the result is still a mismatch, so the
    // comparison cannot rest on the reported model alone.
    QTest::newRow("RZ15 is not RZ10") << "RZ15"
                                      << "v1.10" << 24 << "RZ10"
                                      << "" << int(PLC_NOT_MATCH) << "RZ10"
                                      << "RZ10-24" << false;
    QTest::newRow("RZ20 v1.34 old") << "RZ20"
                                    << "v1.34" << 40 << "RZ20"
                                    << "" << int(COMM_OK) << "RZ20"
                                    << "RZ20-40" << true;
    // One step above the v1.34 of the RZ20 row, which is expected as old; v1.35 is not.
    QTest::newRow("RZ30 current") << "RZ30"
                                  << "v1.35" << 60 << "RZ30"
                                  << "" << int(COMM_OK) << "RZ30"
                                  << "RZ30-60" << false;
    QTest::newRow("RZ50 old firmware") << "RZ50"
                                       << "v1.09" << 24 << "RZ50"
                                       << "" << int(COMM_OK) << "RZ50"
                                       << "RZ50-24" << false;
    QTest::newRow("RZ52") << "RZ52"
                          << "v1.20" << 32 << "RZ52"
                          << "" << int(COMM_OK) << "RZ52"
                          << "RZ52-32" << false;
    QTest::newRow("RZ60") << "RZ60"
                          << "v2.01" << 64 << "RZ60"
                          << "" << int(COMM_OK) << "RZ60"
                          << "RZ60-64" << false;
    // The project names RZ30 although the controller is a QV35; the uid text carries the model and
    // points that make this a match.
    QTest::newRow("QV35-16 as RZ30") << "QV35"
                                     << "v1.00" << 16 << "RZ30"
                                     << "QV series QV35-16" << int(COMM_OK) << "QV35"
                                     << "QV35-16" << false;
    QTest::newRow("QV35-16 wrong uid") << "QV35"
                                       << "v1.00" << 16 << "RZ30"
                                       << "QV series QV35-32" << int(PLC_NOT_MATCH) << "QV35"
                                       << "QV35-16" << false;
    // Same controller and points as the row before, but the uid names QV20 with 16 points and is
    // accepted, whereas QV35 with 32 points was not.
    QTest::newRow("QV35-16 under QV20 uid") << "QV35"
                                            << "v1.00" << 16 << "RZ30"
                                            << "QV series QV20-16" << int(COMM_OK) << "QV35"
                                            << "QV35-16" << false;
    QTest::newRow("QV35-32 as RZ10") << "QV35"
                                     << "v1.00" << 32 << "RZ10"
                                     << "QV series QV35-32" << int(COMM_OK) << "QV35"
                                     << "QV35-32" << false;
    QTest::newRow("QV35-60 as RZ10") << "QV35"
                                     << "v1.00" << 60 << "RZ10"
                                     << "QV series QV35-60" << int(COMM_OK) << "QV35"
                                     << "QV35-60" << false;
    QTest::newRow("QV30") << "QV30"
                          << "v1.00" << 32 << "RZ30"
                          << "QV series QV30-32" << int(COMM_OK) << "QV30"
                          << "QV30-32" << false;
    // The model in the uid fits; the points differ, 24 in the controller against 32 in the uid.
    QTest::newRow("QV30 other points") << "QV30"
                                       << "v1.00" << 24 << "RZ30"
                                       << "QV series QV30-32" << int(PLC_NOT_MATCH) << "QV30"
                                       << "QV30-24" << false;
    QTest::newRow("QV20") << "QV20"
                          << "v1.00" << 16 << "RZ30"
                          << "QV series QV20-16" << int(COMM_OK) << "QV20"
                          << "QV20-16" << false;
    QTest::newRow("RZ uid") << "RZ30"
                            << "v1.35" << 32 << "RZ30"
                            << "RZ30 controller" << int(COMM_OK) << "RZ30"
                            << "RZ30-32" << false;
    // Project and controller agree on RZ30, so the mismatch comes from the uid text alone.
    QTest::newRow("RZ uid other model") << "RZ30"
                                        << "v1.35" << 32 << "RZ30"
                                        << "RZ20 controller" << int(PLC_NOT_MATCH) << "RZ30"
                                        << "RZ30-32" << false;
    // The old flag is true for v1.10 under an RZ30 project, while the RZ50 row with the lower
    // v1.09 and a matching project expects false.
    QTest::newRow("model mismatch") << "RZ50"
                                    << "v1.10" << 32 << "RZ30"
                                    << "" << int(PLC_NOT_MATCH) << "RZ50"
                                    << "RZ50-32" << true;
}
