#pragma once
// The device simulator's behaviour for each device mode of the front-end cases
// (FrontEndCases.h), for tests that run the simulator in-process. Under Wine each mode is a
// simulator program of its own on a COM port, with the options of the same meaning.

#include "DeviceSimulator.h"
#include "FrontEndCases.h"

inline devsim::TBehaviour BehaviourOf(front_end_cases::TDeviceMode in_mode)
{
    using front_end_cases::TDeviceMode;
    devsim::TBehaviour behaviour;
    behaviour.IgnoreWrites = in_mode == TDeviceMode::IgnoresWrites; // --ignore-writes
    behaviour.Silent = in_mode == TDeviceMode::Silent;              // --silent
    behaviour.AnswerLimit = in_mode == TDeviceMode::AnswersOnce ? 1 : -1; // --answers 1
    behaviour.HangUpAfter = in_mode == TDeviceMode::HangsUp ? 5 : -1;     // --hang-up-after 5
    return behaviour;
}
