// A Qt-free library's file that reaches past its layers twice: the check must find both.
#include "lowlayer.h"
#include "core/result.h"
#include "toolkit/picturebox.h"

#include <QString>
#include <vector>
