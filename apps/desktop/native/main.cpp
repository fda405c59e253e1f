/*
 * Hands the arguments and service host to `run`, whose result becomes the exit code.
 */
#include "app/run.h"
#include "core/live_client/service.h"

int main(int argc, char** argv) { return mirel::run(argc, argv, mirel::kServiceHost); }
