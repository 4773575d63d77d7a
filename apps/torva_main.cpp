#include <cstdio>

#include "torva/torva.hpp"

int main() { return torva::runFromNamesFile(torva::RunOptions{}); }
