#pragma once

#include "platform/system/Bytes.h"

namespace jet {

enum class TAccount : U16 { Admin = 0x0103, Users = 0x0102, Engine = 0x0302, Creator = 0x0402 };

// The first page, of a database without a password. The date is as DateTimeValue gives it.
std::string HeaderPage(double creationDate);

// How the database with that header page stores the id of an account.
U16 SecurityId(std::string_view headerPage, TAccount account);

}  // namespace jet
