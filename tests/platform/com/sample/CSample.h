/*
 * Declares a small exported COM-style class whose living objects can be counted through a static
 * method.
 */
#pragma once

#include "vyxcomsample_export.h"

#include <ComObject.h>

#include <QString>

namespace VyxComSample {

class VYXCOMSAMPLE_EXPORT CSample : public platform::com::ComObject
{
public:
    CSample();
    ~CSample() override;
    QString Name() const;
    static int instances();
};

} // namespace VyxComSample
