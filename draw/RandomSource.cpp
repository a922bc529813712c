#include "draw/RandomSource.h"

#include <cstdlib>

void CLibraryGenerator::seed(unsigned value) { std::srand(value); }

int CLibraryGenerator::next() { return std::rand(); }

namespace {
// Stateless: the sequence itself lives in the C library.
CLibraryGenerator cLibrary;
}  // namespace

RandomSource::RandomSource() : generator(&cLibrary) {}
