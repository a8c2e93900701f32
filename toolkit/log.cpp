/*
 * Defines the logging category that log.h declares for the program's warnings.
 */
#include "log.h"

Q_LOGGING_CATEGORY(lcPicker, "zorbelcolorpicker")
