#pragma once

#include "platform/system/Exception.h"

/* Raised with a message where an export cannot begin or go on. */
class EExportEngineError : public Exception {
public:
    using Exception::Exception;
};
