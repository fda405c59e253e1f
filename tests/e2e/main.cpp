// The shipped program, except that it talks to the stand-in speech service.
#include <cstdlib>
#include <iostream>

#include "app/run.h"

int main(int argc, char** argv) {
  const char* host = std::getenv("STAND_IN_HOST");
  if (!host) {
    std::cerr << "STAND_IN_HOST must hold the address of the stand-in service\n";
    return 2;
  }
  return mirel::run(argc, argv, host);
}
