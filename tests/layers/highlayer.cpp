// A Qt library's file that keeps to its layers: the check must find nothing here.
#include "highlayer.h"
#include "colour/longcolor.h"
#include "core/result.h"
#include "toolkit/picturebox.h"

#include <QString>
