#pragma once
// The main window's field models, named as the controls that show them. TfrmMain holds them
// with its behaviour; a front end's window shows them, also without that behaviour (tests,
// pictures).

#include "FieldModels.h"

struct TMainWindowModels {
    TRadioGroupModel rgInputMode{3};
    TCheckBoxModel cbLVDT;
    TSpinEditModel seIMax, seOffset, seGain, seDitherAmp, seDitherFreq, seLVDTOffset, seP, seI, seD;
    TTextModel lbIMax_MinMax, lbOffset_MinMax, lbGain_MinMax, lbDitherAmp_MinMax, lbDitherFreq_MinMax,
        lbLVDTOffset_MinMax, lbP_MinMax, lbI_MinMax, lbD_MinMax;
    TValueListModel ValueListEditor;
    TTextModel sbStatusBar;

    // The models' events run behind in_guard from here on.
    void SetGuard(THandlerGuard* in_guard)
    {
        rgInputMode.SetGuard(in_guard);
        cbLVDT.SetGuard(in_guard);
        for (TSpinEditModel* field : {&seIMax, &seOffset, &seGain, &seDitherAmp, &seDitherFreq, &seLVDTOffset, &seP,
                                      &seI, &seD})
            field->SetGuard(in_guard);
    }
};
