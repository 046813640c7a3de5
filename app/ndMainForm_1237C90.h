// TClassMainForm_1237C90: the scheme of the calculator. Its constructor
// creates the 38 components in their fixed order (each windowed one complete
// with Init before the next), wires the rectifier network, attaches (no)
// tooltip and layout services and switches on Tab navigation; its destructor
// destroys them in reverse order, the main window last. It owns every
// component; it does not start the window or run the message loop.
#pragma once

#include "app/ndMainForm.h"
#include "calc/ndHub.h"
#include "calc/ndMath.h"
#include "controls/ndButton.h"
#include "controls/ndEdit.h"
#include "controls/ndImage.h"
#include "controls/ndLabel.h"

#include <memory>
#include <string_view>
#include <vector>

class TClassMainForm_1237C90 : public TObject {
  public:
    TClassMainForm_1237C90();
    ~TClassMainForm_1237C90() override;

    // A component as created: its name in the scheme and the object.
    struct TComponentRef {
        const char* Name;
        TObject* Object;
    };
    // All components in order of creation.
    std::vector<TComponentRef> Components() const;
    // The windowed component of that name (the main window or a control of
    // the layout), or nullptr.
    TNDWin* FindWindowed(std::string_view name) const;

    // The components, in order of creation. Each points into the owned list
    // below; none is empty while the scheme exists.
    TNDMainForm* MainForm = nullptr;
    TNDMath* Math1 = nullptr;
    TNDMath* Math2 = nullptr;
    TNDMath* Math3 = nullptr;
    TNDEdit* EditRipple = nullptr;
    TNDEdit* EditFrequency = nullptr;
    TNDEdit* EditCurrent = nullptr;
    TNDEdit* EditVoltage = nullptr;
    TNDMath* Math4 = nullptr;
    TNDButton* ButtonCalc = nullptr;
    TNDHub* Hub = nullptr;
    TNDEdit* EditCapacitance = nullptr;
    TNDMath* Math5 = nullptr;
    TNDMath* Math6 = nullptr;
    TNDMath* Math7 = nullptr;
    TNDMath* Math8 = nullptr;
    TNDEdit* EditDiodeCurrent = nullptr;
    TNDEdit* EditDiodeVoltage = nullptr;
    TNDEdit* EditCapacitorVoltage = nullptr;
    TNDLabel* LabelVoltage = nullptr;
    TNDLabel* LabelRipple = nullptr;
    TNDLabel* LabelFrequency = nullptr;
    TNDLabel* LabelCurrent = nullptr;
    TNDLabel* UnitVoltage = nullptr;
    TNDLabel* UnitRipple = nullptr;
    TNDLabel* UnitFrequency = nullptr;
    TNDLabel* UnitCurrent = nullptr;
    TNDLabel* UnitCapacitorVoltage = nullptr;
    TNDLabel* UnitDiodeCurrent = nullptr;
    TNDLabel* UnitDiodeVoltage = nullptr;
    TNDLabel* UnitCapacitance = nullptr;
    TNDLabel* LabelCapacitorVoltage = nullptr;
    TNDLabel* LabelDiodeCurrent = nullptr;
    TNDLabel* LabelDiodeVoltage = nullptr;
    TNDLabel* LabelCapacitance = nullptr;
    TNDImage* Schematic = nullptr;
    TNDLabel* LabelTitle = nullptr;
    TNDLabel* LabelCredit = nullptr;

  private:
    template <class T, class... A> T* Make(const char* name, A&&... args);
    void SetUpMainForm();
    TNDMath* MakeMath(const char* name, int number);
    TNDEdit* MakeEdit(const char* name);
    TNDButton* MakeButton(const char* name);
    TNDLabel* MakeLabel(const char* name);
    TNDImage* MakePicture(const char* name);
    void Wire();
    void Finish();

    struct TOwned {
        const char* Name;
        std::unique_ptr<TObject> Object;
        TNDWin* Windowed; // the same object when it is windowed, else nullptr
    };
    // Owns every component, in order of creation; destroyed from the back.
    std::vector<TOwned> owned_;
};

// The scheme object of the running program. Its constructor sets it first
// thing, and the program entry sets it again from the constructor's result.
extern TClassMainForm_1237C90* SchemeInstance;
