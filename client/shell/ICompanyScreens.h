#pragma once

#include <QString>
#include <cstdint>
#include <memory>

// The screens of the companies subsystem that the shell opens: the company choice (from which a
// new company is made), the operator register, the company information and the month locks. The
// program opens the real screens; tests install doubles.
class ICompanyScreens {
public:
    virtual ~ICompanyScreens() = default;
    // The company choice for the accounting system (DBType "経理"). When it has opened a company it
    // restarts the frame's start-up (MDIMain_Kaimo::MDIForm_Load).
    virtual void openCompanyChoice() = 0;
    // The operator register, for an operator with that administration value.
    virtual void openOperators(int16_t 入力者権限管理) = 0;
    virtual void openCompanyInformation() = 0;
    virtual void openMonthLocks() = 0;
};

ICompanyScreens& companyScreens();
// Installs the screens in use; nullptr brings back the real ones.
void setCompanyScreens(std::shared_ptr<ICompanyScreens> screens);

// Tells the user that the screen of the caption is not built yet (OK only); nothing changes.
void showNotBuilt(const QString& caption);
