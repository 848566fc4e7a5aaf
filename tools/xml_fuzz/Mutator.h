#pragma once

#include <QByteArray>

// A sound document for the mutator to start from. Each fuzzer defines it.
QByteArray SampleDocument(unsigned seed);
