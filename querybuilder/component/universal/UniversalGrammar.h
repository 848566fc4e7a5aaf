#pragma once

class TvqSyntax;

// SQL-92 with the extensions that many servers share.
const TvqSyntax& UniversalSyntax();
