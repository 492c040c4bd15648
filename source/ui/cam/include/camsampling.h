#pragma once

#include "camrecords.h"

struct CamTablePoint
{
    double masterPos = 0;
    double slavePos = 0;
    double speed = 0;
    double acceleration = 0;
};

// Input and output of one sampling run. The caller owns both arrays; the run allocates
// nothing. `nodes` holds kNodeStore entries, ended by an entry at master position 0.
struct CamCalcInput
{
    CamTablePoint *table = nullptr;
    int capacity = 0; // entries of `table`, at most cam::kMaxSamples are used
    _sMC_CamProperty property;
    _sMC_CamNode *nodes = nullptr;
    // Set by the run: index of the terminating entry (master position 0).
    int end = 0;
    // Set by the run: the profile did not fit and was cut at the capacity.
    bool truncated = false;
};

// Samples the profile into `table` and writes every segment's computed end speed and
// acceleration back into `nodes`. Returns 0.
int camCalculate(CamCalcInput &in);

// Entries (start sample and terminator included) the profile of `nodes` can need at most,
// capped to cam::kMaxSamples; for sizing the table before a run.
int camSampleBound(const _sMC_CamNode *nodes);
