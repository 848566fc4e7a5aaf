#pragma once

class TvqSyntax;

namespace msaccess {

const TvqSyntax& Syntax();

}  // namespace msaccess
