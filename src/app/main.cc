/*
 * Hands the arguments to run and returns its status as the process's exit status.
 */
#include "app/run.h"

int main(int argc, char** argv) { return marqueth::run(argc, argv); }
