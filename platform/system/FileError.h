#pragma once

#include "platform/system/Exception.h"

// A file or folder that cannot be made, read, written, renamed or deleted; the message names it and says why.
class EFileError : public Exception {
public:
    using Exception::Exception;
};
