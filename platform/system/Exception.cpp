#include "platform/system/Exception.h"

#include <system_error>
#include <utility>

Exception::Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}

QString MessageOf(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

QString SysErrorMessage(int code) {
    return QString::fromStdString(std::generic_category().message(code));
}
